#include "regression/POSTFIT/plot_fit.h"

#include <cmath>
#include <optional>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "files/write_failure.h"
#include "forms/model_form_support.h"
#include "forms/plot_subs.h"
#include "regression/POSTFIT/postfit_state.h"
#include "regression/postfit/plot_panels.h"
#include "regression/postfit/postfit_windows.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"

namespace tav::postfit {

using ui::Kind;

PlotFitWindow::PlotFitWindow(PlotFitWindow::Kind kind)
    : Form(kind == Kind::Fit ? "FPlotFit" : "FPlotTrend"), kind_(kind) {
  const bool fit = kind == Kind::Fit;
  move(0, 0, fit ? 9450 : 9480, fit ? 6435 : 6555);
  setBackColor(kFormBackground);
  Label0 = &add(ui::Kind::Label, "Label0", 0, 0, 9495, 375);
  Command1 = &add(ui::Kind::CommandButton, "Command1", 120, 480, 2055, 375);
  Command1->setCaption("Save this picture");
  Command3 = &add(ui::Kind::CommandButton, "Command3", 2280, 480, 2535, 375);
  Command3->setCaption("How to print pictures");
  Command2 = &add(ui::Kind::CommandButton, "Command2", 4920, 480, 2055, 375);
  Command2->setCaption("Back");
  Command4 = &add(ui::Kind::CommandButton, "Command4", 7080, 480, 2055, 375);
  Command4->setCaption("Restore picture");
  Picture1 = &add(ui::Kind::PictureBox, "Picture1", 120, 960, 9000, 4455);
  Picture1->setBackColor(kWhite);
  Picture1->setBorderStyle(1);
  ObsList = &add(ui::Kind::ListBox, "ObsList", 2400, 480, 2172, 225, Picture1);
  MarginsList = &add(ui::Kind::ListBox, "MarginsList", 4800, 480, 1572, 225, Picture1);
  Label1 = &add(ui::Kind::Label, "Label1", 120, 5520, 8895, fit ? 735 : 975);
  Label1->setCaption(
      "Move the mousepointer over the picture in order to see the observation. Double click the picture to print the "
      "observation");
  Label1->setWordWrap(true);
  Label1->setBackColor(kFormBackground);

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    Label1->setVisible(false);
    ObsList->setVisible(false);
    MarginsList->setVisible(false);
    Command4->setEnabled(false);
    show();
  };
  onActivate = [this] {
    if (!FirstActivation()) return;
    Label0->setCaption(kind_ == Kind::Fit ? " Plot of the model fit and the residuals"
                                          : " Plot of the nonlinear time trend");
    StyleTitleLabel(*this, *Label0);
    savedTitle_ = Label0->caption();
    Plot();
  };
  onMouseMove = [this](int, int, double, double) { Label0->setCaption(" " + std::string(TrimBlanks(savedTitle_))); };
  Picture1->onMouseMove = [this](int, int, double x, double) { MouseReadout(x); };
  Picture1->onDblClick = [this] { PrintObservation(); };
  Command1->onClick = [this] { SavePicture(); };
  Command3->onClick = [] { ShowSideForm("APicPrn"); };
  Command2->onClick = [] { ShowPostfitMenu(); };
  Command4->onClick = [this] { ShowMainForm(kind_ == Kind::Fit ? "FPlotFit" : "FPlotTrend"); };
}

void PlotFitWindow::Plot() {
  const auto giveUp = [](const std::string& why) {
    ShowMessage("The plot cannot be drawn: " + why + ".", 0, "Tavolin module " + ProgramName());
    ShowPostfitMenu();
  };
  const auto obs = ReadObservationFlagsFile(DataFile(kObservationFlagsFile));
  if (!obs) return giveUp("TAVOLIN.DAT/OBS.TMP is missing or damaged");
  const int n = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(DataFile(kYFile), n);
  if (!y || y->values.cols() < 1) return giveUp("TAVOLIN.DAT/Y.TMP is missing, damaged or does not fit OBS.TMP");

  TwoPanelPlot plot;
  plot.route = P().route;
  plot.yName = std::string(TrimBlanks(y->names.back()));
  const Eigen::VectorXd yv = y->values.col(y->values.cols() - 1);
  if (kind_ == Kind::Fit) {
    const auto u = ReadVariableFile(DataFile(kResidualFile), n);
    if (!u || u->values.cols() < 1) return giveUp("TAVOLIN.DAT/U.TMP is missing, damaged or does not fit OBS.TMP");
    plot.secondLegend = "Dotted line: " + P().route + " model";
    plot.bottomCaption = std::string(TrimBlanks(u->names.back()));
    for (int t = 0; t < n; ++t) {
      if (obs->flags[static_cast<size_t>(t)].c != 1) continue;
      const float yt = static_cast<float>(yv(t)), ut = static_cast<float>(u->values(t, u->values.cols() - 1));
      plot.labels.push_back(obs->labels[static_cast<size_t>(t)]);
      plot.top.push_back(yt);
      plot.bottom.push_back(ut);
    }
  } else {
    const auto trend = ReadTrendFile(DataFile(kTrendFile), n);
    if (!trend) return giveUp("TAVOLIN.DAT/NLTREND.TMP is missing, damaged or does not fit OBS.TMP");
    const std::string trendName(TrimBlanks(trend->name));
    plot.secondLegend = "Dotted line: " + trendName + " [" + P().route + " model]";
    plot.bottomCaption = plot.yName + " minus nonlinear trend";
    plot.scaleHeight = 2.4;
    plot.remark = "(The nonlinear trend includes the intercept)";
    const double code = P().header.missingCode;
    for (int t = 0; t < n; ++t) {
      if (code != 0.0 && (yv(t) == code || trend->values(t) == code)) continue;
      const float yt = static_cast<float>(yv(t)), rt = static_cast<float>(trend->values(t));
      plot.labels.push_back(obs->labels[static_cast<size_t>(t)]);
      plot.top.push_back(yt);
      plot.bottom.push_back(yt - rt);
    }
  }
  plot.firstLegend = "Solid line: " + plot.yName;
  const std::string problem = PlotProblem(plot);
  if (!problem.empty()) return giveUp(problem);

  ObsList->clear();
  for (const auto& l : plot.labels) ObsList->addItem(l);
  ScaledPicture pic(*Picture1, 1.0, plot.scaleHeight);
  const PlotMargins m = DrawTwoPanelPlot(pic, plot);
  MarginsList->clear();
  for (double v : {m.xLeft, m.xRight, m.bottom}) MarginsList->addItem(NumToText(v));
  Label1->setVisible(true);
  Picture1->setVisible(true);
  setMousePointer(0);
}

void PlotFitWindow::MouseReadout(double xTwips) {
  if (MarginsList->listCount() < 3 || ObsList->listCount() == 0) return;
  ScaledPicture pic(*Picture1, 1.0, kind_ == Kind::Fit ? 2.2 : 2.4);
  const double x = pic.UnitsX(xTwips);
  const int i = ObservationUnderPointer(x, ReadNumber(MarginsList->list(0)).value,
                                        ReadNumber(MarginsList->list(1)).value, ObsList->listCount());
  Label0->setCaption(" Mousepointer = observation " + ObsList->list(i));
  currentX_ = x;
}

void PlotFitWindow::PrintObservation() {
  Command4->setEnabled(true);
  if (MarginsList->listCount() < 3 || ObsList->listCount() == 0) return;
  ScaledPicture pic(*Picture1, 1.0, kind_ == Kind::Fit ? 2.2 : 2.4);
  const double xLeft = ReadNumber(MarginsList->list(0)).value, xRight = ReadNumber(MarginsList->list(1)).value,
               bottom = ReadNumber(MarginsList->list(2)).value;
  const int i = ObservationUnderPointer(currentX_, xLeft, xRight, ObsList->listCount());
  const std::string label = ObsList->list(i);
  if (currentX_ > xLeft && currentX_ < xRight) MarkUnderFrame(pic, currentX_, bottom, label);
}

void PlotFitWindow::SavePicture() {
  Command1->setEnabled(false);
  setMousePointer(11);
  const auto name = NextPictureName("FIT");
  if (!name || !tav::SavePicture(*Picture1, *name)) {
    setMousePointer(0);
    Command1->setEnabled(true);
    ShowMessage("The picture could not be saved in TAVOLIN.DAT" + WriteFailureSuffix(DataFolderPath()) + ".", 0,
                "Tavolin module " + ProgramName());
    return;
  }
  // Noted only once the picture is on the disk.
  Label0->setCaption(" Plot saved as " + ShownPath(*name));
  if (!AppendToSessionOutput({"", "Insert picture file " + *name, ""})) model_forms::ReportUnwritten(kSessionTextFile);
  setMousePointer(0);
}

}  // namespace tav::postfit

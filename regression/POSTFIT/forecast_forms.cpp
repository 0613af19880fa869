#include "regression/POSTFIT/forecast_forms.h"

#include <algorithm>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "files/forecast_file.h"
#include "files/variable_file.h"
#include "files/write_failure.h"
#include "forms/model_form_support.h"
#include "forms/plot_subs.h"
#include "regression/POSTFIT/postfit_state.h"
#include "regression/postfit/forecasts.h"
#include "regression/postfit/plot_panels.h"
#include "regression/postfit/postfit_menu.h"
#include "regression/postfit/postfit_windows.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"
#include "text/regression/forecast_text.h"

namespace tav::postfit {

using ui::Kind;

namespace {

std::optional<std::vector<ForecastRecord>> ObservedForecasts() {
  const auto records = ReadForecastFile(DataFile(kOneStepForecastFile));
  if (!records) return std::nullopt;
  std::vector<ForecastRecord> observed;
  for (const auto& r : *records)
    if (r.observed == 1) observed.push_back(r);
  return observed;
}

std::string DependentName() {
  const auto y = ReadVariableFile(DataFile(kYFile));
  return y && !y->names.empty() ? y->names.back() : std::string();
}

}  // namespace

SForc1::SForc1() : Form("SForc1") {
  move(0, 0, 9495, 6495);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
  List1 = &add(Kind::ListBox, "List1", 120, 480, 9240, 5175);
  Command1 = &add(Kind::CommandButton, "Command1", 7320, 5760, 2040, 375);
  Command1->setCaption("Continue");
  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    show();
  };
  onActivate = [this] {
    if (FirstActivation()) ComputeForecastTable();
  };
  Command1->onClick = [this] { Continue(); };
}

void SForc1::ComputeForecastTable() {
  Label0->setCaption(" Forecasting");
  StyleTitleLabel(*this, *Label0);
  Label0->setCaption(" " + P().route + " forecasting");
  setMousePointer(11);
  std::string problem;
  const ForecastInputs in = ReadForecastInputs(DataFolder(), P().header.dataType, problem);
  ForecastComputation c;
  if (problem.empty()) {
    c = ComputeForecasts(in);
    problem = c.problem;
  }
  if (problem.empty() && !c.anything) return ShowPostfitMenu();
  if (!problem.empty()) {
    setMousePointer(0);
    ShowMessage("No forecasts can be made: " + problem + ".", 0, "Tavolin module " + ProgramName());
    return ShowPostfitMenu();
  }
  if (!WriteForecastFile(DataFile(kOneStepForecastFile), c.records)) {
    setMousePointer(0);
    ShowMessage("The forecasts could not be written to TAVOLIN.DAT/" + std::string(kOneStepForecastFile) +
                    WriteFailureSuffix(DataFile(kOneStepForecastFile)) + ".",
                0, "Tavolin module " + ProgramName());
    return ShowPostfitMenu();
  }
  List1->clear();
  for (const std::string& line : ForecastTableLines(P().route, in.yName, c.records)) List1->addItem(line);
  setMousePointer(0);
}

void SForc1::Continue() {
  setMousePointer(11);
  std::vector<std::string> lines = {""};
  for (int i = 0; i < List1->listCount(); ++i) lines.push_back(List1->list(i));
  if (!AppendToSessionOutput(lines)) model_forms::ReportUnwritten(kSessionTextFile);
  const auto observed = ObservedForecasts();
  if (observed && observed->size() >= 5) return ShowMainForm("SForc2");
  ShowPostfitMenu();
}

ForecastPlotWindow::ForecastPlotWindow(ForecastPlotWindow::Kind kind)
    : Form(kind == Kind::Scatter ? "SForc2" : "SForc3"), kind_(kind) {
  const bool scatter = kind == Kind::Scatter;
  move(0, 0, 9495, 6495);
  setBackColor(kFormBackground);
  Label0 = &add(ui::Kind::Label, "Label0", 0, 0, 9495, 375);
  Command1 = &add(ui::Kind::CommandButton, "Command1", 120, 480, 2055, 375);
  Command1->setCaption(scatter ? "Save picture" : "Save this picture");
  Command3 = &add(ui::Kind::CommandButton, "Command3", 2280, 480, 2535, 375);
  Command4 = &add(ui::Kind::CommandButton, "Command4", 4920, 480, 2055, 375);
  Command2 = &add(ui::Kind::CommandButton, "Command2", 7080, 480, 2055, 375);
  Command2->setCaption("Continue");
  if (scatter) {
    Command3->setCaption("How to print pictures");
    Command4->setVisible(false);
  } else {
    Command3->setCaption("Restore picture");
    Command4->setCaption("How to print pictures");
    Command3->move(4920, 480, 2055, 375);
    Command4->move(2280, 480, 2535, 375);
  }
  Picture1 = &add(ui::Kind::PictureBox, "Picture1", 120, 960, 9000, scatter ? 5055 : 4695);
  Picture1->setBackColor(kWhite);
  Picture1->setBorderStyle(1);
  ObsList = &add(ui::Kind::ListBox, "ObsList", 2400, 480, 2172, 225, Picture1);
  MarginsList = &add(ui::Kind::ListBox, "MarginsList", 4800, 480, 1572, 225, Picture1);

  onLoad = [this, scatter] {
    ApplyStandardFontToForm(*this);
    ObsList->setVisible(false);
    MarginsList->setVisible(false);
    if (!scatter) Command3->setEnabled(false);
    show();
  };
  onActivate = [this] {
    if (FirstActivation()) Draw();
  };
  Command1->onClick = [this] { Save(); };
  (scatter ? Command3 : Command4)->onClick = [] { ShowSideForm("APicPrn"); };
  if (!scatter) Command3->onClick = [] { ShowMainForm("SForc3"); };
  Command2->onClick = [this, scatter] {
    setMousePointer(11);
    if (scatter && !IsGarchRoute(P().route) && P().header.dataType >= 1) return ShowMainForm("SForc3");
    ShowPostfitMenu();
  };
  if (!scatter) {
    Picture1->onMouseMove = [this](int, int, double x, double) {
      if (MarginsList->listCount() < 2 || ObsList->listCount() == 0) return;
      ScaledPicture pic(*Picture1, 1.0, 2.2);
      currentX_ = pic.UnitsX(x);
      const int i = ObservationUnderPointer(currentX_, ReadNumber(MarginsList->list(0)).value,
                                            ReadNumber(MarginsList->list(1)).value, ObsList->listCount());
      Label0->setCaption(" Mousepointer = observation " + ObsList->list(i));
    };
    Picture1->onDblClick = [this] {
      Command3->setEnabled(true);
      if (MarginsList->listCount() < 3 || ObsList->listCount() == 0) return;
      ScaledPicture pic(*Picture1, 1.0, 2.2);
      const double xl = ReadNumber(MarginsList->list(0)).value, xr = ReadNumber(MarginsList->list(1)).value,
                   b = ReadNumber(MarginsList->list(2)).value;
      const std::string label = ObsList->list(ObservationUnderPointer(currentX_, xl, xr, ObsList->listCount()));
      if (currentX_ > xl && currentX_ < xr) MarkUnderFrame(pic, currentX_, b, label);
    };
  }
}

void ForecastPlotWindow::Draw() {
  Label0->setCaption(kind_ == Kind::Scatter ? " Scatter diagram of " + P().route + " forecasts and realizations:"
                                            : " Plot of forecasts, realizations, and forecast errors");
  StyleTitleLabel(*this, *Label0);
  const auto observed = ObservedForecasts();
  if (!observed || observed->empty()) return ShowPostfitMenu();
  const std::string yName = DependentName();
  if (kind_ == Kind::Scatter) {
    std::vector<float> y, f;
    for (const auto& r : *observed) {
      y.push_back(static_cast<float>(r.realization));
      f.push_back(static_cast<float>(r.forecast));
    }
    const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
    const auto [flo, fhi] = std::minmax_element(f.begin(), f.end());
    if (std::max(*hi, *fhi) <= std::min(*lo, *flo)) {
      ShowMessage("The scatter diagram cannot be drawn: the forecasts and realizations do not vary.", 0,
                  "Tavolin module " + ProgramName());
      return ShowPostfitMenu();
    }
    ScaledPicture pic(*Picture1, 1.0, 1.1);
    DrawForecastScatter(pic, yName, y, f);
  } else {
    ForecastTimePlot plot;
    plot.route = P().route;
    plot.yName = std::string(TrimBlanks(yName));
    ObsList->clear();
    for (const auto& r : *observed) {
      plot.labels.push_back(r.label);
      ObsList->addItem(r.label);
      plot.realizations.push_back(static_cast<float>(r.realization));
      plot.errors.push_back(static_cast<float>(r.realization - r.forecast));
      plot.standardErrors.push_back(static_cast<float>(r.standardError));
    }
    const std::string problem = ForecastPlotProblem(plot);
    if (!problem.empty()) {
      ShowMessage("The plot cannot be drawn: " + problem + ".", 0, "Tavolin module " + ProgramName());
      return ShowPostfitMenu();
    }
    ScaledPicture pic(*Picture1, 1.0, 2.2);
    const PlotMargins m = DrawForecastTimePlot(pic, plot);
    MarginsList->clear();
    for (double v : {m.xLeft, m.xRight, m.bottom}) MarginsList->addItem(NumToText(v));
  }
  setMousePointer(0);
}

void ForecastPlotWindow::Save() {
  Command1->setEnabled(false);
  const auto name = NextPictureName(kind_ == Kind::Scatter ? "FCS" : "FCF");
  if (!name || !SavePicture(*Picture1, *name)) {
    Command1->setEnabled(true);
    ShowMessage("The picture could not be saved in TAVOLIN.DAT" + WriteFailureSuffix(DataFolderPath()) + ".", 0,
                "Tavolin module " + ProgramName());
    return;
  }
  Label0->setCaption((kind_ == Kind::Scatter ? " Scatter diagram saved as " : " Plot saved as ") + ShownPath(*name));
  if (!AppendToSessionOutput({"", "Insert picture file " + *name})) model_forms::ReportUnwritten(kSessionTextFile);
}

}  // namespace tav::postfit

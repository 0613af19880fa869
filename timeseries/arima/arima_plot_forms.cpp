#include "timeseries/arima/arima_plot_forms.h"

#include <Eigen/Core>
#include <memory>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "num/nonparametric/error_density.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/timeseries/forecast_coefficient_text.h"
#include "timeseries/arima/arima_road.h"
#include "timeseries/arima/boxfit_forms.h"

namespace tav {

namespace fs = std::filesystem;

bool WriteDensitySettings(const fs::path& dataFolder, const DensitySettings& settings) {
  return ReplaceWithLines(dataFolder / kDensitySettingsFile,
                          {WrittenNumber(settings.c), settings.unitScale ? "1" : "0"});
}

DensitySettings ReadDensitySettings(const fs::path& dataFolder) {
  DensitySettings s;
  const auto lines = ReadLines(dataFolder / kDensitySettingsFile);
  if (!lines || lines->size() < 2) return s;
  const auto c = NumberOfLine((*lines)[0]);
  const auto choice = NumberOfLine((*lines)[1]);
  if (!c || !(*c > 0) || !choice) return s;
  return {*c, *choice == 1};
}

std::optional<SampleResiduals> ReadSampleResiduals(const fs::path& dataFolder, std::string* failedFile) {
  const auto fail = [&](const char* name) -> std::optional<SampleResiduals> {
    if (failedFile) *failedFile = name;
    return std::nullopt;
  };
  const auto obs = ReadObservationFlagsFile(dataFolder / kObservationFlagsFile);
  if (!obs) return fail(kObservationFlagsFile);
  const int N = static_cast<int>(obs->flags.size());
  const auto u = ReadVariableFile(dataFolder / "U.TMP", N);
  if (!u || u->names.empty() || u->values.rows() != N) return fail("U.TMP");
  SampleResiduals r;
  r.name = u->names.back();
  for (int t = 0; t < N; ++t)
    if (obs->flags[static_cast<size_t>(t)].c == 1) r.values.push_back(u->values(t, u->values.cols() - 1));
  return r;
}

namespace {

using ui::Control;
using ui::Kind;

fs::path DataFolder() { return DataFolderFile(kObservationFlagsFile).parent_path(); }

const std::string kCrLf = "\r\n";

// A saved picture goes into the session text of the run, not the output file.
std::string NoteInSession(const std::string& name) {
  Boxfit().sessionText += kCrLf + "Insert picture file " + name + kCrLf;
  return {};
}

// --- ForCoefficients: the one-step-ahead forecast coefficients -------------------

class ForCoefficients : public ui::Form {
 public:
  ForCoefficients() : Form("ForCoefficients") {
    move(0, 0, 9480, 6615);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Plot of the one-step ahead forecast coefficients a(j)");
    Command1 = &ArimaButton(*this, "Command1", "Save this picture", 120, 480, 2055);
    Command3 = &ArimaButton(*this, "Command3", "How to print pictures", 2400, 480, 2295);
    Command2 = &ArimaButton(*this, "Command2", "Continue", 4800, 480, 2055);
    Command4 = &ArimaButton(*this, "Command4", "Restore picture", 7050, 480, 2055);
    Command4->setEnabled(false);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9000, 3615);
    Picture1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 4680, 9240, 255);
    Label1->setCaption(
        "Move the mousepointer over the picture to see the index j of a(j). Double click the picture to print j.");
    Label1->setVisible(false);
    Label2 = &add(Kind::Label, "Label2", 120, 5040, 5775, 1335);
    Label2->setCaption(
        "The best linear one-step ahead forecast of y(t+1) takes the form: a(0)y(t) + a(1)y(t-1) + a(2)y(t-2) "
        "+............ plus a constant. The picture plots the coefficients a(j). They are also listed at the right.");
    Label2->setWordWrap(true);
    Label2->setBorderStyle(1);
    Label2->setBackColor(kWhite);
    Label2->setForeColor(kTextRed);
    List1 = &add(Kind::ListBox, "List1", 6000, 5040, 3120, 1335);
    List1->setBackColor(kWhite);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
    };
    onActivate = [this] {
      if (FirstActivation()) Draw();
    };
    Command1->onClick = [this] {
      SaveShownPicture(*this, *Label0, *Command1, *Picture1, "INR", 5, " Plot saved as ", NoteInSession);
    };
    Command3->onClick = [] { ShowSideFormByName("APicPrn"); };
    Command2->onClick = [this] { FinishPlot(*Command2, [] { ShowFormByName("ARIMAPOSTFIT"); }); };
    Command4->onClick = [this] { RestoreShownPicture(*this, *Command4, *Picture1); };
    Picture1->onMouseMove = [this](int, int, double x, double y) {
      ShowPointerObservation(x, y, *Label0, *Picture1);
      const int j =
          ObservationOffset((x - PlotSubs().Geometry.LeftX) / (PlotSubs().Geometry.RightX - PlotSubs().Geometry.LeftX),
                            List1->listCount() - 1);
      if (j >= 0 && j < List1->listCount()) List1->setListIndex(j);
    };
    Picture1->onDblClick = [this] {
      MarkObservation(*Picture1);
      Command4->setEnabled(true);
    };
  }

 private:
  void Draw() {
    StyleTitleLabel(*this, *Label0);
    const auto lines = ReadLines(DataFolder() / kForecastCoefficientFile);
    std::vector<double> a;
    if (lines)
      for (const std::string& l : *lines)
        if (const auto v = NumberOfLine(l)) a.push_back(*v);
    const int J = ShownForecastCoefficientCount(a);
    if (J < 2) {
      ShowMessage(
          "TAVOLIN.DAT\\" + std::string(kForecastCoefficientFile) + " holds too few forecast coefficients to plot.", 48,
          "Tavolin module BOXFIT");
      ShowFormByName("ARIMAPOSTFIT");
      return;
    }
    std::string name = "y";
    if (const auto y = ReadVariableFile(DataFolder() / kYFile); y && !y->names.empty()) name = y->names.back();
    for (const std::string& l : ForecastCoefficientLines(a, J)) List1->addItem(l);
    List1->setListIndex(0);
    // The index j of a(j) stands where the plot module writes observation labels.
    PlotSubsState& p = PlotSubs();
    p.SeparateBoxesFlag = 1;
    p.StandardizeFlag = 0;
    p.Label = [](int t) { return std::to_string(t - 1); };
    SeriesPlotData data;
    data.names = {"One-step ahead forecast coefficients of " + name};
    data.values = {std::vector<double>(a.begin(), a.begin() + J)};
    data.t1 = 1;
    data.t2 = J;
    const PlotMessage m = DrawSeriesPlot(*Picture1, data);
    if (!m.empty()) {
      ShowMessage(m, 48, "Tavolin module BOXFIT");
      return;
    }
    Label1->setVisible(true);
  }

  Control *Label0, *Command1, *Command3, *Command2, *Command4, *Picture1, *Label1, *Label2, *List1;
};

// --- Density: the kernel estimate of the error density --------------------------

std::string Decimals4(double v) { return std::string(TrimBlanks(FormatNum(v, "##########0.0000"))); }

class Density : public ui::Form {
 public:
  Density() : Form("Density") {
    move(0, 0, 9480, 6540);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Kernel estimation of the error density f(u)");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 600, 9000, 4095);
    Picture1->setBackColor(kWhite);
    Picture1->setVisible(false);
    Label3 = &add(Kind::Label, "Label3", 2880, 2640, 3375, 495);
    Label3->setCaption("Wait a moment please!");
    Label3->setForeColor(kTextRed);
    Label1 = &add(Kind::Label, "Label1", 120, 4860, 330, 255);
    Label1->setCaption("c =");
    Text1 = &add(Kind::TextBox, "Text1", 480, 4800, 1815, 360);
    Text1->setBackColor(kWhite);
    Label4 = &add(Kind::Label, "Label4", 2520, 4800, 6600, 255);
    Label2 = &add(Kind::Label, "Label2", 2520, 5160, 6600, 495);
    Label2->setCaption(
        "You may change 'c' and/or 's' now, and re-estimate  f(u), or continue. If s is unequal to 1 then s is the "
        "standard error of the residuals.");
    Label2->setWordWrap(true);
    Command4 = &ArimaButton(*this, "Command4", " Set s = ?", 120, 5280, 2175);
    Command1 = &ArimaButton(*this, "Command1", "Re-estimate f(u)", 120, 5760, 2175);
    Command1->setEnabled(false);
    Command5 = &ArimaButton(*this, "Command5", "Save picture", 2520, 5760, 2175);
    Command3 = &ArimaButton(*this, "Command3", "Continue", 4920, 5760, 2055);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
    };
    onActivate = [this] {
      if (FirstActivation()) Estimate();
    };
    Text1->onChange = [this] { Command1->setEnabled(true); };
    Command4->onClick = [this] { ToggleScale(); };
    Command1->onClick = [this] { Reestimate(); };
    Command5->onClick = [this] {
      SaveShownPicture(*this, *Label0, *Command5, *Picture1, "KDE", 5, " Picture saved as ", NoteInSession);
    };
    Command3->onClick = [this] {
      FinishPlot(*Command3, [] {
        std::error_code ec;
        fs::remove(DataFolder() / kDensitySettingsFile, ec);
        ShowFormByName("ARIMAPOSTFIT");
      });
    };
  }

 private:
  void Back(const std::string& message) {
    ShowMessage(message, 48, "Tavolin module BOXFIT");
    ShowFormByName("ARIMAPOSTFIT");
  }

  void ShowScale() {
    Label4->setCaption(unitScale_ ? "s = 1" : "s = " + Decimals4(se_));
    Command4->setCaption(unitScale_ ? "Set s=" + Decimals4(se_) : "Set s=1");
  }

  void Estimate() {
    StyleTitleLabel(*this, *Label0);
    // The estimate takes a moment on a long sample: say so where the plot will be.
    Label3->setVisible(true);
    Label3->refresh();
    settings_ = ReadDensitySettings(DataFolder());
    unitScale_ = settings_.unitScale;
    Text1->setText(std::string(TrimBlanks(NumToText(settings_.c))));
    Command1->setEnabled(false);
    std::string failed;
    const auto r = ReadSampleResiduals(DataFolder(), &failed);
    if (!r) return Back("The residuals cannot be read from TAVOLIN.DAT\\" + failed + ".");
    const Eigen::VectorXd e =
        Eigen::Map<const Eigen::VectorXd>(r->values.data(), static_cast<Eigen::Index>(r->values.size()));
    const ErrorDensity d = EstimateErrorDensity(e, {settings_.c, settings_.unitScale, 101});
    if (!d.ok()) return Back(d.failure);
    se_ = d.se;
    ShowScale();
    const std::string title = "Kernel density estimate of u = " + r->name;
    const std::string line2 =
        "with standard normal kernel and window width h = c.s.n^(-.2), where c =" + NumToText(settings_.c) +
        " and s = " + (unitScale_ ? "1," : std::string(TrimBlanks(FormatNum(d.se, "########0.0000"))) + ",");
    const std::string line3 = std::string(unitScale_ ? "" : "where s is the standard error of u, ") +
                              "compared with the corresponding normal density (dotted curve)";
    Label3->setVisible(false);
    Picture1->setVisible(true);
    refresh();
    const PlotMessage m =
        DrawFunctionPlot(*Picture1, title, line2, line3, d.kernel, d.normal, d.lo, d.hi, d.fmax, 0, true);
    if (!m.empty()) return Back(m);
  }

  void ToggleScale() {
    unitScale_ = !unitScale_;
    ShowScale();
    Command1->setEnabled(true);
  }

  void Reestimate() {
    const NumberReading c = ReadNumber(Text1->text());
    if (!c.valid || !(c.value > 0)) {
      ShowMessage("The window constant c must be a number above 0.", 48, "Tavolin module BOXFIT");
      Text1->setText(std::string(TrimBlanks(NumToText(settings_.c))));
      Text1->setFocus();
      return;
    }
    if (c.value == settings_.c && unitScale_ == settings_.unitScale) {
      Command1->setEnabled(false);
      return;
    }
    if (!WriteDensitySettings(DataFolder(), {c.value, unitScale_})) {
      ShowMessage("Cannot write TAVOLIN.DAT\\" + std::string(kDensitySettingsFile), 48, "Tavolin module BOXFIT");
      return;
    }
    ShowFormByName(kErrorDensityForm);
  }

  DensitySettings settings_;
  bool unitScale_ = false;
  double se_ = 0;
  Control *Label0, *Picture1, *Label3, *Label1, *Text1, *Label4, *Label2, *Command4, *Command1, *Command5, *Command3;
};

}  // namespace

void RegisterArimaPlotForms() {
  ui::RegisterForm(kForecastCoefficientsForm, [] { return std::make_unique<ForCoefficients>(); });
  ui::RegisterForm(kErrorDensityForm, [] { return std::make_unique<Density>(); });
}

}  // namespace tav

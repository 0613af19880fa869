// Quantile6: the kernel estimate of the error density f(u) from the
// residuals of U.TMP, plotted; c and s can be changed to re-estimate the
// density (the form is shown afresh) or the variances (back to Quantile5,
// which reuses the coefficients of QUANTB.TMP); the picture can be saved;
// Continue removes QUANTB.TMP, copies X.TMP to DG.TMP and starts the
// post-estimation menu.
#include <chrono>
#include <filesystem>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/number_entry.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/quantile_coefficients_file.h"
#include "files/quantile_options_file.h"
#include "files/variable_file.h"
#include "forms/function_plot.h"
#include "forms/model_form_support.h"
#include "platform/app.h"
#include "regression/quantile/QUANTILE/start_quantile.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"
#include "text/quantile/quantile_text.h"

namespace tav {
namespace {

using model_forms::Guarded;
using ui::Control;
using ui::Kind;

const char* const kTitle = " Kernel estimation of the quantile regression error density f(u)";
const char* const kHint =
    "You may change 'c' and/or 's' now, and re-estimate  f(u), or  re-estimate the variances of the quantile "
    "regression parameter estimates, or continue. If s is unequal to 1 then s is the mean of the absolute values of "
    "the quantile residuals in deviation of their mean.";

// s has the units of the residuals: four significant digits whatever they are.
std::string SText(double s, const char* pattern) {
  return std::string(TrimBlanks(FormatNumFourSignificant(s, pattern)));
}

// Two sets of choices live side by side here. options_ holds the c and s behind the plot on show,
// while Text1 and sFixed_ hold what the user has picked since. Reestimate compares the two, writes
// the new choice to the options file and opens another form, which reads it from there.
class Quantile6 : public ui::Form {
 public:
  // The residuals are taken by value and moved in, so this form has its own copy and does not
  // depend on the form that opened it.
  Quantile6(const QuantileInputs& in, std::optional<NamedSeries> sampleResiduals)
      : Form("Quantile6"), in_(in), sampleResiduals_(std::move(sampleResiduals)) {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 255);
    Label0->setCaption(kTitle);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 480, 9000, 3975);
    Picture1->setBackColor(kWhite);
    Label3 = &add(Kind::Label, "Label3", 2880, 2640, 3375, 495);
    Label3->setCaption("Wait a moment please!");
    Label3->setForeColor(kTextRed);
    Label1 = &add(Kind::Label, "Label1", 120, 4560, 375, 255);
    Label1->setCaption("c  =");
    Text1 = &add(Kind::TextBox, "Text1", 480, 4560, 1695, 360);
    Label4 = &add(Kind::Label, "Label4", 2400, 4560, 2000, 255);
    Label2 = &add(Kind::Label, "Label2", 2400, 4800, 6735, 1095);
    Label2->setCaption(kHint);
    Label2->setWordWrap(true);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5520, 2175, 375);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 6000, 2100, 375);
    Command1->setCaption("Re-estimate f(u)");
    Command2 = &add(Kind::CommandButton, "Command2", 2400, 6000, 2295, 375);
    Command2->setCaption("Re-estimate variances");
    Command5 = &add(Kind::CommandButton, "Command5", 4800, 6000, 2100, 375);
    Command5->setCaption("Save picture");
    Command3 = &add(Kind::CommandButton, "Command3", 7050, 6000, 2100, 375);
    Command3->setCaption("Continue");

    onLoad = [this] { ApplyStandardFontToForm(*this); };
    onActivate = [this] {
      // Limited to the first activation, because another run would put the file's c and s back
      // over whatever the user has changed in the meantime.
      if (FirstActivation()) Guarded([this] { EstimateResidualDensity(); });
    };
    Command1->onClick = [this] { Guarded([this] { Reestimate(false); }); };
    Command2->onClick = [this] { Guarded([this] { Reestimate(true); }); };
    Command4->onClick = [this] { ToggleS(); };
    Command5->onClick = [this] { Guarded([this] { SavePlot(); }); };
    Command3->onClick = [this] { Guarded([this] { Continue(); }); };
    Text1->onChange = [this] { EnableReestimation(); };
  }

 private:
  // Label0 and Label3 are left out on purpose: the title stays, and Label3 carries the waiting
  // notice while the rest is hidden.
  void SetControlsVisible(bool on) {
    for (Control* c : {Picture1, Command1, Command2, Command3, Command4, Command5, Label1, Label2, Label4, Text1})
      c->setVisible(on);
  }

  // The label tells the present choice and the button offers the other one. With s_ at 0.8312 and
  // s not fixed they read "s = 0.8312" and "Set s=1"; after a toggle, "s = 1" and "Set s=0.8312".
  void ShowS() {
    const std::string s = SText(s_, "##########0.0000");
    Label4->setCaption(sFixed_ ? "s = 1" : "s = " + s);
    Command4->setCaption(sFixed_ ? "Set s=" + s : "Set s=1");
  }

  void EstimateResidualDensity() {
    StyleTitleLabel(*this, *Label0);
    setMousePointer(11);
    // Hiding the buttons matters beyond looks: the estimate below lets events run, and a click on
    // Re-estimate or Continue in the middle of it would leave or restart the form half way.
    SetControlsVisible(false);
    Label3->setVisible(true);
    // Paints the notice now, before the reading and estimating keep this thread busy.
    Label3->refresh();
    const ReadResult<QuantileOptions> options = ReadQuantileOptions(DataFolderFile(kQuantileOptionsFileName));
    // The residuals as the estimation wrote them to U.TMP, else the file.
    std::optional<NamedSeries> u = sampleResiduals_;
    if (!u) u = SampleResidualsOfFile();
    // Without options or residuals there is nothing to plot or re-estimate, so the notice becomes
    // the message and Continue is the one control brought back.
    if (!options || !u) {
      Label3->setCaption("The residuals of the estimation cannot be read.");
      Command3->setVisible(true);
      setMousePointer(0);
      return;
    }
    options_ = *options;
    sFixed_ = options_.sFixedAtOne;
    Text1->setText(std::string(TrimBlanks(NumToText(options_.c))));
    const Eigen::VectorXd& residuals = u->values;
    // The comparison is made on the whole percent, not on q itself, so a rounding difference in
    // the stored fraction cannot hide the median. The estimation road decides in the same way.
    const bool median = QuantilePercent(options_.q) == 50;
    // The events run at most every 50 ms: the density's 101 points take a
    // few milliseconds in all.
    auto lastEvents = std::chrono::steady_clock::now();
    // The callback's answer is true every time, so this form offers no way to break the estimate
    // off; it only keeps the window responsive.
    const ErrorDensityPlot density = EstimateErrorDensity(residuals, median, options_.c, sFixed_, [&lastEvents] {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastEvents >= std::chrono::milliseconds(50)) {
        lastEvents = now;
        ui::DoEvents();
      }
      return true;
    });
    // This is the s found from the residuals, not sUsed, which is what went into the window width.
    // Keeping it lets ShowS offer the value again when the plot was made with s = 1.
    s_ = density.s;
    ShowS();
    std::string name = u->name;
    FunctionPlot plot;
    plot.titles = {"Kernel density estimate of u = " + name,
                   "with standard normal kernel and window width h = c.s.n^(-.2), where c =" + NumToText(options_.c) +
                       " and s = " + (density.sUsed == 1 ? std::string("1") : SText(density.sUsed, "########0.0000"))};
    // Half a line between the titles and the frame.
    plot.firstTitleLines = 1.5;
    plot.low = density.xmin;
    plot.high = density.xmax;
    plot.fmax = 0;
    plot.zeroMark = ZeroMark::Dashed;
    if (density.status == NumericStatus::Success) {
      plot.f.assign(density.f.data(), density.f.data() + density.f.size());
      plot.fmax = density.fmax;
    } else {
      // No window width (s = 0: all residuals equal): the frame only, and a
      // word on what to change.
      plot.titles[1] = "s = 0 (all residuals are equal) gives no window width: set s = 1 and re-estimate f(u)";
    }
    // The notice lies over the picture (2880 to 6255 across, inside the picture's 120 to 9120), so
    // it has to go before the plot is seen.
    Label3->setVisible(false);
    ScaledPicture pic(*Picture1, 1, 1.1);
    (void)DrawFunctionPlotOn(pic, plot);
    SetControlsVisible(true);
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    Command5->setEnabled(true);
    setMousePointer(0);
    show();
  }

  // U.TMP's values at the observations of the estimation sample, and its
  // series' name; nullopt when U.TMP or OBS.TMP cannot be read or they differ
  // in length.
  static std::optional<NamedSeries> SampleResidualsOfFile() {
    const auto u = ReadSingleSeriesFile(DataFolderFile(kResidualFile));
    const auto obs = ReadObservationFlagsFile(DataFolderFile(kObservationFlagsFile));
    // The lengths must agree before the loop, which runs over the flags and uses the same index in
    // the series.
    if (!u || !obs || obs->flags.size() != static_cast<size_t>(u->values.size())) return std::nullopt;
    std::vector<double> inSample;
    // Observations outside the sample may hold the missing value code, which would distort the
    // density. With c flags 0, 1, 1, only the second and third values are kept, in file order.
    for (size_t t = 0; t < obs->flags.size(); ++t)
      if (obs->flags[t].c == 1) inSample.push_back(u->values(static_cast<Eigen::Index>(t)));
    // The Map merely views inSample; the series' own vector copies the values before inSample goes
    // out of scope.
    return NamedSeries{u->name,
                       Eigen::Map<const Eigen::VectorXd>(inSample.data(), static_cast<Eigen::Index>(inSample.size()))};
  }

  void EnableReestimation() {
    Command1->setEnabled(true);
    Command2->setEnabled(true);
  }

  // Changes the pending choice and the captions only. The plot and the options file stay as they
  // are until a re-estimate button is pressed.
  void ToggleS() {
    sFixed_ = !sFixed_;
    ShowS();
    EnableReestimation();
  }

  // Both buttons end here. The new c and s reach the next form through the options file, so it
  // must be written before that form is shown; q is carried over unchanged.
  void Reestimate(bool variances) {
    std::string text = Text1->text();
    const NumberEntry c = TextToNum(text);
    if (c.cancelled) EndModule();
    // A refused entry, NaN included, falls back to the c of the plot on show, not to 1.
    if (!(c.value > 0)) {
      Text1->setText(std::string(TrimBlanks(NumToText(options_.c))));
      Text1->setFocus();
      return;
    }
    // The same c and s would give the same plot, so the button is merely switched off until the
    // user types or toggles. The variances are exempt: after f(u) has been re-estimated with a new
    // c, options_ already equals the entry although the printed variances still rest on the
    // earlier c.
    if (!variances && c.value == options_.c && sFixed_ == options_.sFixedAtOne) {
      Command1->setEnabled(false);
      return;
    }
    const QuantileOptions next{options_.q, c.value, sFixed_};
    if (!WriteQuantileOptions(DataFolderFile(kQuantileOptionsFileName), next)) {
      model_forms::ReportUnwritten(kQuantileOptionsFileName);
      return;
    }
    // The residuals are handed on as they are, since c and s affect the density and the variances
    // but not the coefficients.
    if (variances)
      ShowQuantile5(in_);
    else
      ShowQuantile6(in_, sampleResiduals_);
  }

  void SavePlot() {
    const std::optional<std::string> name = NextPictureName("KDE");
    if (!name) return;
    Label0->setCaption(" Picture saved as " + ShownPath(*name));
    if (!AppendSessionLines(DataFolderFile(kSessionTextFile), {"", "Insert picture file " + *name}))
      model_forms::ReportUnwritten(kSessionTextFile);
    if (!SavePicture(*Picture1, *name)) model_forms::ReportUnwrittenFile(PicturePath(*name));
    // One save per plot: EnableReestimation leaves this button off, and a re-estimated plot comes
    // in a new form that has it on.
    Command5->setEnabled(false);
  }

  // The stored coefficients must not outlive this model. The road checks only their number, so
  // those of another model with as many regressors would be taken for its own. A removal that
  // fails does not hold up the way on.
  void Continue() {
    std::error_code ignored;
    std::filesystem::remove(DataFolderFile(kQuantileCoefficientsFileName), ignored);
    // DG.TMP of the estimation before would give the menu other regressors.
    if (!CopyHandOverFile(DataFolderFile(kXFile), DataFolderFile(kDerivativeFile))) {
      model_forms::ReportUnwritten(kDerivativeFile);
      return;
    }
    StartModule("POSTFIT");
  }

  Control *Label0, *Picture1, *Label3, *Label1, *Text1, *Label4, *Label2;
  Control *Command1, *Command2, *Command3, *Command4, *Command5;
  QuantileInputs in_;
  std::optional<NamedSeries> sampleResiduals_;
  QuantileOptions options_;
  bool sFixed_ = false;
  double s_ = 0;
};

}  // namespace

// The lambda captures copies because Reestimate passes the fields of the very form being left,
// which may be gone by the time the new one is made.
void ShowQuantile6(const QuantileInputs& in, const std::optional<NamedSeries>& sampleResiduals) {
  ShowMainForm("Quantile6", [in, sampleResiduals] { return std::make_unique<Quantile6>(in, sampleResiduals); });
}

}  // namespace tav

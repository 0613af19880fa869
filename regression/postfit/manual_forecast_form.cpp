// ManualForecast: the user types a value for each explanatory variable of
// the last least-squares model (the constant's 1 is filled in) and gets the
// forecast of Y, its standard error and, on request, confidence intervals.
// Intervals are formed from the full-precision forecast and standard error,
// so a variable in small units whose standard error shows as 0.000000 still
// gets its interval.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "num/regression/manual_forecast.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "regression/postfit/handover_inputs.h"
#include "regression/postfit/list_items.h"
#include "regression/postfit/postfit_windows.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/regression/manual_forecast_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// AllValuesIn looks for no title here, but Done does: it trims this caption and saves it as the
// heading above the forecast text, so a change shows in the saved output too.
constexpr const char* kTitle = " Manual forecasting with a linear regression model";
constexpr ui::Color kBlue = ui::Rgb(0, 0, 255);

// The inputs of the forecast from WALDT.TMP, U.TMP and OBS.TMP; nullopt
// when one of them cannot be read.
std::optional<ManualForecastInputs> ReadForecastInputs(const Eigen::VectorXd& x) {
  // The Wald inputs and the observation flags come first, because the number of flags is handed to
  // ReadVariableFile with the residual file. If either is missing, the residuals are not read at
  // all.
  auto wald = ReadLastWaldInputs();
  auto obs = ReadObservationFlagsFile(DataFolderFile(kObservationFlagsFile));
  if (!wald || !obs) return std::nullopt;
  auto u = ReadVariableFile(DataFolderFile(kResidualFile), static_cast<int>(obs->flags.size()));
  // The residuals are taken from column 0, so a file without columns counts as unreadable.
  if (!u || u->values.cols() < 1) return std::nullopt;
  ManualForecastInputs in;
  in.x = x;
  in.b = wald->estimates;
  in.V = wald->V;
  in.n = wald->n;
  // Flags and residual rows run in parallel: row t belongs to flag t. Only rows whose c is 1 take
  // part, so flags 1, 0, 1 with residuals 2, 5, 1 add 4 + 1 = 5 to ssr and 2 to residualCount.
  for (size_t t = 0; t < obs->flags.size(); ++t) {
    if (obs->flags[t].c != 1) continue;
    const double e = u->values(static_cast<Eigen::Index>(t), 0);
    in.ssr += e * e;
    ++in.residualCount;
  }
  return in;
}

// The form has two stages in one window: Frame1 and Frame2 collect the values one by one, then
// AllValuesIn replaces them with Frame3 and the result. Progress is kept in hidden controls.
// Xnumber holds the 1-based position of the variable being asked for and Xvalues the values
// accepted so far, so Xvalues has one item fewer than Xnumber says while a value is awaited.
class ManualForecastForm : public ui::Form {
 public:
  // Builds the controls and wires the handlers only; the variable names are read later, by Reset
  // from onLoad.
  explicit ManualForecastForm(ManualForecastOptions options) : Form(kManualForecastForm), opt_(std::move(options)) {
    move(0, 0, 9480, 6900);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(kTitle);

    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 4500, 5400);
    Frame1->setCaption("Model variables");
    Label5 = &add(Kind::Label, "Label5", 120, 360, 4200, 255, Frame1);
    Label5->setCaption("Dependent variable Y:");
    Yname = &add(Kind::TextBox, "Yname", 120, 660, 4200, 360, Frame1);
    Yname->setLocked(true);
    Label6 = &add(Kind::Label, "Label6", 120, 1140, 4200, 255, Frame1);
    Label6->setCaption("Explanatory variables:");
    List1 = &add(Kind::ListBox, "List1", 120, 1440, 4200, 3780, Frame1);

    Frame2 = &add(Kind::Frame, "Frame2", 4800, 480, 4560, 5400);
    Frame2->setCaption("Explanatory variable");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 4320, 360, Frame2);
    Text1->setLocked(true);
    Label2 = &add(Kind::Label, "Label2", 120, 840, 4320, 735, Frame2);
    Label2->setWordWrap(true);
    Label2->setCaption("Enter the value of this variable and click OK or hit the enter key:");
    Text2 = &add(Kind::TextBox, "Text2", 120, 1680, 4320, 360, Frame2);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 2280, 2100, 375, Frame2);
    Command1->setCaption("OK");
    // As the default button it answers the enter key, which the text of Label2 promises.
    Command1->setDefault(true);
    Command5 = &add(Kind::CommandButton, "Command5", 2340, 2280, 2100, 375, Frame2);
    Command5->setCaption("Cancel");

    // Frame3 starts at the same corner as Frame1 and spreads over Frame2 as well, so the entry
    // frames have to be hidden while it shows.
    Frame3 = &add(Kind::Frame, "Frame3", 120, 480, 9240, 6180);
    Frame3->setCaption("Forecast result");
    Text3 = &add(Kind::TextBox, "Text3", 120, 300, 5400, 2880, Frame3);
    Text3->setMultiLine(true);
    Text3->setScrollBars(2);
    Text3->setLocked(true);
    Frame4 = &add(Kind::Frame, "Frame4", 5640, 300, 3480, 2880, Frame3);
    Frame4->setCaption("Compute confidence intervals");
    Label4 = &add(Kind::Label, "Label4", 120, 300, 3240, 495, Frame4);
    Label4->setWordWrap(true);
    Label4->setCaption("Click a percentage and push the 'Compute' button");
    List2 = &add(Kind::ListBox, "List2", 120, 900, 1200, 1260, Frame4);
    Command7 = &add(Kind::CommandButton, "Command7", 1440, 900, 1920, 375, Frame4);
    Command7->setCaption("Compute");
    Command6 = &add(Kind::CommandButton, "Command6", 1440, 1380, 1920, 375, Frame4);
    Command6->setCaption("Cancel");
    Text4 = &add(Kind::TextBox, "Text4", 120, 3300, 9000, 1500, Frame3);
    Text4->setMultiLine(true);
    Text4->setLocked(true);
    Text4->setForeColor(kBlue);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 4920, 4400, 300, Frame3);
    Check1->setCaption("Save the forecast results when done");
    Check2 = &add(Kind::CheckBox, "Check2", 4680, 4920, 4400, 300, Frame3);
    Check2->setCaption("Save the blue text when done");
    Check2->setForeColor(kBlue);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5520, 3000, 375, Frame3);
    Command4->setCaption("Calculate confidence intervals");
    Command2 = &add(Kind::CommandButton, "Command2", 3960, 5520, 2100, 375, Frame3);
    Command2->setCaption("Cancel");
    Command3 = &add(Kind::CommandButton, "Command3", 6900, 5520, 2100, 375, Frame3);
    Command3->setCaption("Done");

    // The form's state, hidden below the visible area.
    Xnumber = &add(Kind::Label, "Xnumber", 120, 7100, 600, 255);
    Xvalues = &add(Kind::ListBox, "Xvalues", 840, 7100, 1200, 300);
    DFLabel = &add(Kind::Label, "DFLabel", 2160, 7100, 600, 255);
    ForecastLabel = &add(Kind::Label, "ForecastLabel", 2880, 7100, 1500, 255);
    FSELabel = &add(Kind::Label, "FSELabel", 4500, 7100, 1500, 255);

    // The blue of Text4 is set again after the font calls, so that it holds whatever they set.
    // Reset comes last and fills the finished controls.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* c : {Text1, Text2, Text3, Text4}) ApplyListFont(*c);
      Text4->setForeColor(kBlue);
      Reset();
    };
    onActivate = [this] {
      if (FirstActivation()) {
        StyleTitleLabel(*this, *Label0);
        // The focus moves only while the entry box shows; with nothing to ask, the result may
        // already have taken its place.
        if (Text2->visible() && Frame2->visible()) Text2->setFocus();
      }
    };
    Command1->onClick = [this] { AcceptValue(); };
    Command5->onClick = [this] { Back(); };
    Command2->onClick = [this] { Back(); };
    Command3->onClick = [this] { Done(); };
    Command4->onClick = [this] { OfferIntervals(); };
    Command7->onClick = [this] { ComputeInterval(); };
    // OfferIntervals switched Command4 off, so closing the panel without computing has to switch
    // it on again, or no interval could be asked for afterwards.
    Command6->onClick = [this] {
      Command4->setEnabled(true);
      Frame4->setVisible(false);
    };
    // Picking a percentage is what makes Compute available; OfferIntervals and ComputeInterval
    // both switch it off.
    List2->onClick = [this] { Command7->setEnabled(true); };
    List2->onDblClick = [this] { Command7->setEnabled(true); };
    List1->onClick = [this] { KeepSelection(); };
    List1->onDblClick = [this] { KeepSelection(); };
    // The blue text is saved only together with the results, so clearing the first tick clears the
    // second.
    Check1->onClick = [this] {
      if (Check1->value() == 0) Check2->setValue(0);
    };
  }

 private:
  // The position lives as text in the caption of Xnumber; SetCurrent is the counterpart that
  // writes it.
  int Current() const { return static_cast<int>(ReadNumber(Xnumber->caption()).value); }
  void SetCurrent(int i) { Xnumber->setCaption(std::to_string(i)); }
  // The selection in List1 marks the variable being asked for, so a user's click is undone by
  // selecting the current one again. The range check leaves the list alone when the position is
  // past its end, as for a model with a constant only.
  void KeepSelection() {
    const int i = Current();
    if (i >= 1 && i <= List1->listCount()) List1->setListIndex(i - 1);
  }

  void Reset() {
    Frame1->setVisible(true);
    Frame2->setVisible(true);
    Frame3->setVisible(false);
    Frame4->setVisible(false);
    for (Control* c : {Xnumber, Xvalues, DFLabel, ForecastLabel, FSELabel}) c->setVisible(false);
    Check1->setValue(1);
    Check2->setValue(0);
    List1->clear();
    // The last name in the file is taken as the dependent variable. If the file cannot be read,
    // the name box is left as it is.
    if (auto y = ReadVariableFile(DataFolderFile(kYFile)); y && !y->names.empty()) Yname->setText(y->names.back());
    if (auto x = ReadVariableFile(DataFolderFile(kXFile)))
      for (const std::string& name : x->names) List1->addItem(name);
    Xvalues->clear();
    SetCurrent(1);
    // A constant in first place is answered here: its 1 goes into Xvalues and the asking starts at
    // variable 2. A constant further down is filled in by AcceptValue.
    if (List1->listCount() > 0 && TrimBlanks(List1->list(0)) == "1") {
      SetCurrent(2);
      Xvalues->addItem("1");
    }
    const int i = Current();
    // This also holds for an empty list, where position 1 is past 0 items. AllValuesIn goes
    // through ui::Post instead of being called directly, since Reset runs inside onLoad and
    // AllValuesIn can show a message and leave the form.
    if (i > List1->listCount()) {
      // Only the constant: nothing to ask; the forecast follows at once.
      ui::Post([this] { AllValuesIn(); });
      return;
    }
    List1->setListIndex(i - 1);
    Text1->setText(List1->list(i - 1));
    Text2->setText("");
    Text3->setText("");
  }

  void AcceptValue() {
    // An empty box is not taken as zero at once: 0 is put in the box, and a second OK confirms it.
    if (TrimBlanks(Text2->text()).empty()) {
      Text2->setText("0");
      Text2->setFocus();
      return;
    }
    std::string typed = Text2->text();
    const NumberEntry x = TextToNum(typed);
    // A cancelled entry stores nothing, so the same variable is asked for again.
    if (x.cancelled) {
      Text2->setText("");
      Text2->setFocus();
      return;
    }
    // The number is written back through NumToText, and this text is what goes into Xvalues. The
    // forecast therefore uses the value as the box shows it, not the characters typed.
    Text2->setText(Trimmed(NumToText(x.value)));
    // One click can store several values, because the loop runs on through constants. With
    // variables x, 1, z, OK on x stores x, then 1, and stops at z with an empty box. A constant in
    // last place leads straight to AllValuesIn.
    for (;;) {
      int i = Current();
      if (i > List1->listCount()) return AllValuesIn();
      Xvalues->addItem(Trimmed(Text2->text()));
      if (i == List1->listCount()) return AllValuesIn();
      ++i;
      SetCurrent(i);
      List1->setListIndex(i - 1);
      Text1->setText(List1->list(i - 1));
      if (TrimBlanks(List1->list(i - 1)) == "1") {
        Text2->setText("1");
        continue;
      }
      Text2->setText("");
      Text2->setFocus();
      return;
    }
  }

  void AllValuesIn() {
    // Once the last value is in, another OK would append an item beyond the last variable, so the
    // button goes off first.
    Command1->setEnabled(false);
    const std::vector<std::string> values = ListItems(*Xvalues), names = ListItems(*List1);
    Text3->setText(ForecastVariablesText(Yname->text(), values, names));
    Frame3->setVisible(true);
    Frame1->setVisible(false);
    Frame2->setVisible(false);

    // Xvalues has one item for each variable in the order of List1, the constant's 1 included, and
    // x takes over that order.
    Eigen::VectorXd x(static_cast<Eigen::Index>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) x(static_cast<Eigen::Index>(i)) = ReadNumber(values[i]).value;
    const std::optional<ManualForecastInputs> inputs = ReadForecastInputs(x);
    // Without inputs a default-constructed result takes the place of the forecast; the test below
    // relies on its status not being Success.
    const ManualForecast f = inputs ? ComputeManualForecast(*inputs) : ManualForecast{};
    if (f.status != NumericStatus::Success) {
      ShowMessage(f.failure == ManualForecastFailure::SampleMismatch || !inputs
                      ? "Oops!"
                      : "The forecast standard error cannot be computed from the variance matrix of this model.",
                  0, "Fatal error in submodule ManualForecast");
      return Back();
    }
    forecast_ = f.forecast;
    standardError_ = f.standardError;
    df_ = f.df;
    const ForecastFigures figures = FormatForecastFigures(f.forecast, f.standardError);
    // The three hidden labels only mirror the displayed result. ComputeInterval reads the members
    // set above, not these captions.
    DFLabel->setCaption(std::to_string(f.df));
    ForecastLabel->setCaption(Trimmed(figures.forecast));
    FSELabel->setCaption(Trimmed(figures.standardError));
    // Text3 already lists the variables with their values, so the result is appended. Interval
    // lines follow in the same way, and Done saves the whole text.
    Text3->setText(Text3->text() + ForecastResultText(figures));
    Text4->setText(ForecastExplanationText(f.df));
  }

  void OfferIntervals() {
    Command4->setEnabled(false);
    List2->clear();
    // Offers 80, 85, 90 and 95 percent.
    for (int p = 80; p <= 95; p += 5) List2->addItem(std::to_string(p));
    Command7->setEnabled(false);
    Frame4->setVisible(true);
  }

  void ComputeInterval() {
    Command7->setEnabled(false);
    const int i = List2->listIndex();
    // Without a selection the panel stays open, and Compute stays off until a percentage is
    // clicked.
    if (i < 0) return;
    const std::string percent = List2->list(i);
    const ForecastInterval interval =
        ComputeForecastInterval(forecast_, standardError_, df_, ReadNumber(percent).value);
    // An interval that fails adds no line; the panel closes either way and another percentage can
    // be tried.
    if (interval.status == NumericStatus::Success)
      Text3->setText(Text3->text() + ForecastIntervalLine(percent, interval.lower, interval.upper));
    Frame4->setVisible(false);
    Command4->setEnabled(true);
  }

  void Done() {
    if (Check1->value() == 1) {
      std::vector<std::string> out{"", std::string(TrimBlanks(Label0->caption())), Text3->text()};
      if (Check2->value() == 1) {
        out.push_back(Text4->text());
        out.push_back("");
      }
      // A failed write is reported, yet the user still returns to the menu and the results are not
      // kept for a second try.
      if (!AppendToSessionOutput(out)) model_forms::ReportUnwritten(kSessionTextFile);
    }
    Back();
  }

  // Cancel, Done and a failed forecast all leave through here. Without a showMenu callback nothing
  // happens.
  void Back() {
    if (opt_.showMenu) opt_.showMenu();
  }

  ManualForecastOptions opt_;
  // Set by AllValuesIn once a forecast succeeds and read by ComputeInterval, whose button is
  // reached only through the result frame.
  double forecast_ = 0, standardError_ = 0;
  int df_ = 0;

 public:
  Control *Label0, *Label2, *Label4, *Label5, *Label6, *Frame1, *Frame2, *Frame3, *Frame4, *Yname, *List1, *List2;
  Control *Text1, *Text2, *Text3, *Text4, *Check1, *Check2;
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7;
  Control *Xnumber, *Xvalues, *DFLabel, *ForecastLabel, *FSELabel;
};

}  // namespace

// The options are captured by value, so the factory keeps its own copy and each form it makes gets
// another; the caller's object need not outlive the call.
void RegisterManualForecastForm(const ManualForecastOptions& options) {
  ui::RegisterForm(kManualForecastForm, [options] { return std::make_unique<ManualForecastForm>(options); });
}

}  // namespace tav

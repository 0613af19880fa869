/*
 * Carries the VAR forecasting program from the choice of a sample to the written results.
 * StartMultipred takes over the VAR program's selection and sends a sample with nothing after it
 * to ForecastOopsForm, any other on to the estimation and its Wald tests, which end in
 * ForecastForm. That form has the road code write the forecast tables to the data folder as it
 * loads, and afterwards reads them back from there for display and for the output text, so the
 * tables are handed on through files and not in memory. What is to be written on leaving is held
 * in kept_ until then.
 */
#include "timeseries/var/var_forecast_forms.h"

#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/read_failure.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/handover_lines.h"
#include "forms/kept_on_leaving.h"
#include "forms/observation_label.h"
#include "forms/unappended_text.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "timeseries/var/var_forecast_road.h"
#include "timeseries/var/var_forms.h"
#include "timeseries/var/var_wald_form.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// A session value of 0 stands for no code chosen and gives the default, so 0 itself can never
// serve as the missing-value code here.
double MissingCode() {
  const double code = S().MissingValueCode;
  return code == 0.0 ? kDefaultMissingValueCode : code;
}

// A null frame puts the button on the form itself, as ForecastOopsForm does. The height is fixed
// at 375; left and width must fit the parent, as 6960 + 2175 = 9135 does in a frame 9240 wide.
Control& ForecastButton(ui::Form& f, Control* frame, const char* name, const char* caption, int left, int top,
                        int width) {
  Control& b = f.add(Kind::CommandButton, name, left, top, width, 375, frame);
  b.setCaption(caption);
  return b;
}

// --- VARFOREC ---------------------------------------------------------------------

class ForecastForm : public ui::Form {
 public:
  // Only builds the controls and ties the events; reading the model's files and computing wait for
  // onLoad.
  explicit ForecastForm(VarModel model) : Form(kVarForecastForm), model_(std::move(model)) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Forecast results");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 360, 9240, 3600);
    Frame1->setCaption("VAR model and estimation results");
    Text1 = &add(Kind::TextBox, "Text1", 120, 240, 9000, 3240, Frame1);
    // Takes the same rectangle as Frame1, so just one of the two may be visible: Load starts with
    // the estimates, ShowTable swaps to the forecasts and Done swaps back.
    Frame4 = &add(Kind::Frame, "Frame4", 120, 360, 9240, 3600);
    Frame4->setCaption("Forecasts");
    Text2 = &add(Kind::TextBox, "Text2", 120, 240, 9000, 3240, Frame4);
    for (Control* t : {Text1, Text2}) {
      t->setMultiLine(true);
      t->setScrollBars(3);
      t->setLocked(true);
    }
    Frame2 = &add(Kind::Frame, "Frame2", 120, 4080, 9240, 2160);
    Frame2->setCaption("Double-click a variable to show its forecasts");
    List1 = &add(Kind::ListBox, "List1", 120, 240, 2400, 1800, Frame2);
    Option1 = &add(Kind::OptionButton, "Option1", 2640, 240, 3000, 255, Frame2);
    Option1->setCaption("One-step ahead forecasts");
    Option2 = &add(Kind::OptionButton, "Option2", 2640, 600, 3000, 255, Frame2);
    Option2->setCaption("Recursive forecasts");
    Check1 = &add(Kind::CheckBox, "Check1", 2640, 960, 6480, 255, Frame2);
    Check1->setCaption("Write the estimation and forecast results to OUTPUT.TXT when done");
    Command1 = &ForecastButton(*this, Frame2, "Command1", "Done", 6960, 1560, 2175);
    // Shares its rectangle with Frame2 and replaces it when neither kind of forecast could be
    // computed.
    Frame3 = &add(Kind::Frame, "Frame3", 120, 4080, 9240, 2160);
    Frame3->setCaption("Oops!");
    // Room for the reason beside the message, in lines above the button.
    Label1 = &add(Kind::Label, "Label1", 120, 360, 9000, 1095, Frame3);
    Label1->setWordWrap(true);
    Label1->setCaption("The forecasts could not be computed!");
    Command2 = &ForecastButton(*this, Frame3, "Command2", "Cancel", 6960, 1560, 2175);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    List1->onDblClick = [this] { ShowTable(); };
    Command1->onClick = [this] { Done(); };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  // Everything is computed and the frames are settled before show() at the end, so the user first
  // sees the form in its final state.
  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text1, Text2, List1}) ApplyListFont(*c);
    Text1->setText(model_.modelText);
    for (const std::string& name : model_.seriesNames) List1->addItem(name);
    Option1->setValue(1);
    Check1->setValue(1);
    Frame4->setVisible(false);
    Frame3->setVisible(false);
    std::vector<double> periods;
    // Observations count from 1 but the vector from 0: periods[0] is the label of observation 1.
    // There must be one entry for each data row, since the tables look their labels up by row.
    for (int t = 1; t <= model_.data.rows(); ++t) periods.push_back(ReadNumber(ObservationLabel(t)).value);
    const VarForecastRoadResult r =
        WriteVarForecastTables(VarForecastInputsOf(model_, DataFolderPath(), std::move(periods), MissingCode()));
    const bool oneStep = r.refusal.empty() && r.oneStep == VarForecastOutcome::Computed;
    const bool recursive = r.refusal.empty() && r.recursive == VarForecastOutcome::Computed;
    // A file that could not be read is named, with the cause.
    if (!r.refusal.empty())
      Label1->setCaption("The forecasts could not be computed! " + r.refusal +
                         (r.unread ? " " + MessageFor(*r.unread).text + "." : ""));
    // Unwritten tables do not stop the form; the ones that were written can still be shown.
    if (!r.unwritten.empty()) ShowMessage("Not every forecast table could be written.", 0, "Module " + ProgramName());
    // With a single kind computed, its option is set and both options are hidden. The setting
    // still matters, because ChosenKind reads it whether or not the buttons can be seen.
    if (oneStep && !recursive) {
      Option1->setValue(1);
      Frame2->setCaption(Frame2->caption() + " (one-step ahead forecasts only)");
    } else if (!oneStep && recursive) {
      Option2->setValue(1);
      Frame2->setCaption(Frame2->caption() + " (recursive forecasts only)");
    }
    if (oneStep != recursive)
      for (Control* c : {Option1, Option2}) c->setVisible(false);
    // Frame1 stays visible, so the estimates can still be read above the reason and the Cancel
    // button.
    if (!oneStep && !recursive) {
      Frame2->setVisible(false);
      Frame3->setVisible(true);
    }
    // The estimate shown before, with the forecasts when there are any,
    // is written as Done writes it however the form is left: by Cancel
    // when no forecast could be made, by the frame's close.
    kept_.Hold([this, forecasts = oneStep || recursive] {
      // Without forecasts the check box sits in the hidden Frame2, so it is not asked and the
      // estimates are written in any case. Otherwise its value is read when the closure runs, not
      // now, and so follows the user's last choice.
      if (!forecasts)
        WriteResults("");
      else if (Check1->value() == 1)
        WriteResults(
            VarForecastOutputText(DataFolderPath(), model_.seriesNames, MissingCode(), ObservationLabel(model_.last)));
    });
    show();
  }

  // Looks at Option1 alone: unless it is set, the kind is recursive. Setting Option2 therefore has
  // to clear Option1, as option buttons of one group do.
  VarForecastKind ChosenKind() const {
    return Option1->value() == 1 ? VarForecastKind::OneStep : VarForecastKind::Recursive;
  }

  // The list holds the series in model order, so the list index is also the series index from 0.
  // It is negative when no line is selected, and then nothing changes.
  void ShowTable() {
    const int i = List1->listIndex();
    if (i < 0) return;
    const ShownForecastTable t =
        ShowVarForecastTable(DataFolderPath(), model_.seriesNames, i, ChosenKind(), MissingCode());
    // A table that cannot be read puts its message, with the cause when known, in the place of the
    // table.
    Text2->setText(t.shown ? t.text : t.message + (t.unread ? kCrLf + MessageFor(*t.unread).text : "") + kCrLf);
    Frame1->setVisible(false);
    Frame4->setVisible(true);
  }

  // The held closure uses this form's model and check box, so Keep comes before the restart, which
  // leaves the form.
  void Done() {
    Frame1->setVisible(true);
    for (Control* c : {Frame2, Frame3, Frame4}) c->setVisible(false);
    setMousePointer(11);
    kept_.Keep();
    RestartVariableSelection();
  }

  // An empty tables argument leaves the estimation results alone under the heading. The outcome of
  // the append goes to SayUnappendedText, so a failed write is reported to the user.
  void WriteResults(const std::string& tables) {
    const OutputAppend a = AppendSessionText("VAR estimation and forecast results" + kCrLf + kCrLf + model_.modelText +
                                             kCrLf + kCrLf + tables);
    SayUnappendedText(a, "The results", "Module " + ProgramName());
  }

  VarModel model_;
  Control *Label0, *Frame1, *Text1, *Frame4, *Text2, *Frame2, *List1, *Option1, *Option2, *Check1, *Command1;
  Control *Frame3, *Label1, *Command2;
  // Declared last and so destroyed first, while model_, which the held closure reads, still
  // exists.
  KeptOnLeaving kept_{*this};
};

// --- VarForecOops -----------------------------------------------------------------

class ForecastOopsForm : public ui::Form {
 public:
  // n is the number of observations and so also the number of the last one; its label goes into
  // the explanation.
  ForecastOopsForm(std::string resultsText, int dataType, int n)
      : Form(kVarForecastOopsForm), text_(std::move(resultsText)), dataType_(dataType), n_(n) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Nothing to do!");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 9000, 3600);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 120, 4080, 9000, 1080);
    Label1->setBorderStyle(1);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    Label1->setWordWrap(true);
    Command1 = &ForecastButton(*this, nullptr, "Command1", "Add missing values to the data", 120, 5400, 3600);
    Command2 = &ForecastButton(*this, nullptr, "Command2", "Choose a subset of observations", 5520, 5400, 3600);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText(text_);
      Label1->setCaption(NothingToForecastText(dataType_, ObservationLabel(n_)));
      show();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    // ReturnModule must be set before EndModule, as it names the module to go to next.
    Command1->onClick = [] {
      S().ReturnModule = "PREDPREP";
      EndModule();
    };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  std::string text_;
  int dataType_, n_;
  Control *Label0, *Text1, *Label1, *Command1, *Command2;
};

}  // namespace

// For dataType 2 and the label 1990.4 the advice reads "with last quarter less than quarter
// 1990.4". Types other than 1, 2 and 3 say "period".
std::string NothingToForecastText(int dataType, const std::string& lastLabel) {
  const char* w = dataType == 1 ? "year" : dataType == 2 ? "quarter" : dataType == 3 ? "month" : "period";
  return std::string(
             "Because there are no observations beyond the chosen (sub-)set of observations, there is "
             "nothing to do! Either choose a subset of observations with last ") +
         w + " less than " + w + " " + lastLabel + ", or add missing values to the data.";
}

// The lambda holds its own copy of the model, so the caller's reference need not outlive this
// call.
void ShowVarForecasts(const VarModel& model) {
  ShowMainForm(kVarForecastForm, [model] { return std::make_unique<ForecastForm>(model); });
}

void ShowVarForecastOops(const std::string& resultsText, int dataType, int n) {
  ShowMainForm(kVarForecastOopsForm,
               [resultsText, dataType, n] { return std::make_unique<ForecastOopsForm>(resultsText, dataType, n); });
}

// StartMultidyn runs first, so that the title, the Continue step and the estimation role set below
// replace whatever it sets for the VAR program.
void StartMultipred() {
  StartMultidyn();
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select the variables in your VAR model";
  sel.SelObsContinue = [] {
    const int n = SelectedObservationCount();
    // With 100 observations a sample ending at 100 stops here, since 100 < 100 is false; one
    // ending at 99 leaves a period to forecast and goes on.
    if (!ForecastPeriodFollows(Sel().LastChosenObs, n))
      return ShowVarForecastOops(Sel().SelectionSummary, S().DataType, n);
    ContinueVarWithSeries();
  };
  // The estimation form in its forecasting role; the tests of its estimate
  // lead to the forecasts.
  SetVarEstimationRole({true, [](const VarModel& model) {
                          // The inner function is what the Wald tests call when they are finished;
                          // it receives the model as they leave it, which may differ from the one
                          // passed in.
                          ShowVarWaldTests({model, [](const VarModel& m) { ShowVarForecasts(m); }});
                        }});
}

}  // namespace tav

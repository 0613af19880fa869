// SurvivalParameters: the names, start values and bounds of one estimation
// stage, changeable in the first; MLSimplex: the simplex sequence of the
// stage through the suite's engine, off the window's thread (forms/long_work.h),
// then the solution and, after the final stage, the variance, the results
// and the hand-over files.
#include <cmath>
#include <memory>
#include <span>
#include <utility>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "files/handover_lines.h"
#include "forms/long_work.h"
#include "forms/model_form_support.h"
#include "forms/simplex_options.h"
#include "platform/app.h"
#include "regression/duration/hazard_forms.h"
#include "regression/duration/hazard_road.h"
#include "regression/nonlinear/simplex_runner.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/duration/hazard_text.h"
#include "text/nonlinear/nonlinear_results_text.h"
#include "text/optim/iteration_ending.h"

namespace tav {
namespace {

using model_forms::Guarded;
using ui::Control;
using ui::Kind;

// Scientific notation with five decimals and no padding, so 1234.5 reads 1.23450E+03.
std::string Sci(double v) { return Trimmed(FormatNum(v, "0.00000E+00")); }

// Works on its own copy of the stage: an edit changes stage_ alone and reaches the estimation when
// Command2 or the batch timer passes the stage to ShowMLSimplex. A stage that is not final can be
// edited; the final one, which MLSimplex builds from the solution before it, is only shown.
class SurvivalParameters : public ui::Form {
 public:
  SurvivalParameters(HazardInputs in, HazardStage stage, bool batchMode)
      : Form("SurvivalParameters"), in_(std::move(in)), stage_(std::move(stage)), batchMode_(batchMode) {
    move(0, 0, 9360, 6075);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 375);
    Label0->setCaption(" Start values of the parameters");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 3735, 4935);
    Frame1->setCaption("Parameters and their start values");
    List1 = &add(Kind::ListBox, "List1", 120, 300, 3495, 4095, Frame1);
    Label3 = &add(Kind::Label, "Label3", 120, 4560, 3495, 255, Frame1);
    Label3->setCaption("Double-click to change");
    // The edit panels lie over the lower part of their lists and over the hints: Frame4 spans 3240
    // to 4815 and Label3 starts at 4560. Opening a panel therefore hides the hint and closing it
    // brings the hint back; Frame3 and Label4 work the same way.
    Frame4 = &add(Kind::Frame, "Frame4", 120, 3240, 3495, 1575, Frame1);
    Frame4->setVisible(false);
    Text3 = &add(Kind::TextBox, "Text3", 120, 360, 3255, 375, Frame4);
    Command5 = &add(Kind::CommandButton, "Command5", 120, 960, 1500, 375, Frame4);
    Command5->setCaption("Value OK");
    Command6 = &add(Kind::CommandButton, "Command6", 1875, 960, 1500, 375, Frame4);
    Command6->setCaption("Cancel");
    Frame2 = &add(Kind::Frame, "Frame2", 3960, 480, 5295, 4935);
    Frame2->setCaption("Parameter bounds");
    List2 = &add(Kind::ListBox, "List2", 120, 300, 5055, 4095, Frame2);
    Label4 = &add(Kind::Label, "Label4", 120, 4560, 5055, 255, Frame2);
    Label4->setCaption("Double-click to change");
    Frame3 = &add(Kind::Frame, "Frame3", 120, 2760, 5055, 2055, Frame2);
    Frame3->setCaption("Change parameter bounds");
    Frame3->setVisible(false);
    Label5 = &add(Kind::Label, "Label5", 120, 420, 1400, 255, Frame3);
    Label5->setCaption("Lower bound:");
    Text1 = &add(Kind::TextBox, "Text1", 1560, 360, 2535, 375, Frame3);
    Label6 = &add(Kind::Label, "Label6", 120, 900, 1400, 255, Frame3);
    Label6->setCaption("Upper bound:");
    Text2 = &add(Kind::TextBox, "Text2", 1560, 840, 2535, 375, Frame3);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 1440, 1500, 375, Frame3);
    Command4->setCaption("Bounds OK");
    Command3 = &add(Kind::CommandButton, "Command3", 2595, 1440, 1500, 375, Frame3);
    Command3->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5580, 1500, 375);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 5655, 5580, 3600, 375);
    Command2->setCaption("Start SIMPLEX iteration");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* c : {List1, List2, Text1, Text2}) ApplyListFont(*c);
    };
    onActivate = [this] {
      // A form can be activated again whenever it regains the focus. SetUp must run once, or a
      // batch would set a second timer and start the next form twice.
      if (FirstActivation()) Guarded([this] { SetUp(); });
    };
    Command1->onClick = [] { RestartVariableSelection(); };
    Command2->onClick = [this] { ShowMLSimplex(in_, stage_, batchMode_); };
    List1->onDblClick = [this] { EditValue(); };
    Command5->onClick = [this] { ValueOk(); };
    // Nothing is written to stage_ until ValueOk or BoundsOk accepts the input, so cancelling only
    // has to close the panel.
    Command6->onClick = [this] {
      Frame4->setVisible(false);
      Label3->setVisible(true);
    };
    List2->onDblClick = [this] { EditBounds(); };
    Command4->onClick = [this] { BoundsOk(); };
    Command3->onClick = [this] {
      Frame3->setVisible(false);
      Label4->setVisible(true);
    };
  }

  // Tells a batch timer still pending that the form is gone.
  ~SurvivalParameters() override { *alive_ = false; }

 private:
  void SetUp() {
    StyleTitleLabel(*this, *Label0);
    if (stage_.final) Command2->setCaption("Restart SIMPLEX iteration");
    Fill();
    Label3->setVisible(!stage_.final);
    Label4->setVisible(!stage_.final);
    // The stage's parameters stay in view for a beat before the batch goes
    // on: the run before ended on the window's thread a moment ago, and
    // whoever watches the window (a person, a script) sees the form at all.
    if (batchMode_)
      ui::After(static_cast<int>(kLongWorkBeat.count()), [this, alive = alive_, in = in_, stage = stage_] {
        // The flag is tested first because isLoaded reads the form through this, which may be gone
        // by then. The callback carries its own copies of the inputs and the stage, so the call
        // does not depend on members of a form that is being replaced.
        if (*alive && isLoaded()) ShowMLSimplex(in, stage, true);
      });
  }

  // The start values in the data's units; the bounds as they hold there.
  void Fill() {
    // Both lists are rebuilt whole, because line i must stand for parameter i: the edit methods
    // use the list index directly as the index into names, start, lower and upper. These four
    // vectors must have the same length.
    List1->clear();
    List2->clear();
    const HazardStage& s = stage_;
    const DurationUnits units = in_.Units();
    // ToData takes the whole parameter vector, so the conversion is done once ahead of the loop.
    const Eigen::VectorXd start =
        units.ToData(Eigen::Map<const Eigen::VectorXd>(s.start.data(), static_cast<Eigen::Index>(s.start.size())));
    for (size_t i = 0; i < s.names.size(); ++i) {
      List1->addItem(s.names[i] + " = " + Sci(start(static_cast<Eigen::Index>(i))));
      List2->addItem(HazardBoundsLine(units, static_cast<int>(i), s.names[i], s.lower[i], s.upper[i]));
    }
  }

  // Opens the value panel for the selected line. It refuses while the bounds panel is open, and
  // EditBounds refuses while this one is, because both panels share row_ and an OK would otherwise
  // store into the row chosen for the other. A list without a selection gives a negative index and
  // opens nothing.
  void EditValue() {
    if (stage_.final || Frame3->visible()) return;
    row_ = List1->listIndex();
    if (row_ < 0) return;
    Frame4->setCaption("Change value of " + stage_.names[static_cast<size_t>(row_)]);
    Text3->setText(Trimmed(NumToText(stage_.start[static_cast<size_t>(row_)])));
    Frame4->setVisible(true);
    Label3->setVisible(false);
  }

  // Stores the value for row_ only after it reads as a number and passes the bounds. On a refusal
  // the old value returns to the box and the panel stays open for another try.
  void ValueOk() {
    const size_t r = static_cast<size_t>(row_);
    const NumberReading v = ReadNumber(Text3->text());
    if (!v.valid || !IsNumberText(Text3->text())) {
      Text3->setText(Trimmed(NumToText(stage_.start[r])));
      Text3->setFocus();
      return;
    }
    // The bounds themselves are refused: between 0 and 1 a start of 0.5 is taken, while 0 and 1
    // are not.
    if (v.value <= stage_.lower[r] || v.value >= stage_.upper[r]) {
      ShowMessage("New value should be chosen between the lower and upper bounds. Try again!", 16, "Oops!");
      Text3->setText(Trimmed(NumToText(stage_.start[r])));
      Text3->setFocus();
      return;
    }
    stage_.start[r] = v.value;
    Fill();
    Frame4->setVisible(false);
    Label3->setVisible(true);
  }

  void EditBounds() {
    if (stage_.final || Frame4->visible()) return;
    row_ = List2->listIndex();
    if (row_ < 0) return;
    Text1->setText(Trimmed(NumToText(stage_.lower[static_cast<size_t>(row_)])));
    Text2->setText(Trimmed(NumToText(stage_.upper[static_cast<size_t>(row_)])));
    Frame3->setCaption("Change bounds of " + stage_.names[static_cast<size_t>(row_)]);
    Frame3->setVisible(true);
    Label4->setVisible(false);
  }

  // Both texts are checked before either bound is stored, so a refusal leaves the old pair in
  // place and never a new lower bound beside an old upper one.
  void BoundsOk() {
    const size_t r = static_cast<size_t>(row_);
    const std::string lt = Text1->text(), ut = Text2->text();
    if (!IsNumberText(lt)) {
      Text1->setText(Trimmed(NumToText(stage_.lower[r])));
      Text1->setFocus();
      return;
    }
    if (!IsNumberText(ut)) {
      Text2->setText(Trimmed(NumToText(stage_.upper[r])));
      Text2->setFocus();
      return;
    }
    const double lo = ReadNumber(lt).value, up = ReadNumber(ut).value;
    // Equal bounds are refused too, as 2 and 2 would leave no room between them. Both boxes then
    // go back to the stored pair.
    if (lo >= up) {
      Text1->setText(Trimmed(NumToText(stage_.lower[r])));
      Text2->setText(Trimmed(NumToText(stage_.upper[r])));
      Text1->setFocus();
      return;
    }
    stage_.lower[r] = lo;
    stage_.upper[r] = up;
    Fill();
    Frame3->setVisible(false);
    Label4->setVisible(true);
    // Fill has cleared the list and with it the selection, so the edited row is selected again.
    List2->setListIndex(row_);
  }

  HazardInputs in_;
  HazardStage stage_;  // as the user changed it
  bool batchMode_ = false;
  // The parameter whose panel is open, counted from 0; -1 before a line has been chosen.
  int row_ = -1;
  // Shared with the batch timer's callback, so the flag itself outlives the form and can be read
  // after the form's end.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Control *Label0, *Frame1, *List1, *Label3, *Frame4, *Text3, *Command5, *Command6, *Frame2, *List2, *Label4, *Frame3,
      *Label5, *Text1, *Label6, *Text2, *Command4, *Command3, *Command1, *Command2;
};

// Prepare readies the first run, Run sends it to the worker thread, and RunFinished takes the
// result back on the window's thread. The user may then restart from that solution or go on with
// Done, which opens the parameter form for the final stage or, if this was the final stage, offers
// Output. In batch mode Run and Done follow by themselves until the final solution stands.
class MLSimplex : public ui::Form {
 public:
  MLSimplex(HazardInputs in, HazardStage stage, bool batchMode)
      : Form("MLSimplex"), in_(std::move(in)), stage_(std::move(stage)), batchMode_(batchMode) {
    move(0, 0, 9450, 7035);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9465, 375);
    Label1 = &add(Kind::Label, "Label1", 120, 480, 6000, 255);
    Label1->setCaption("SIMPLEX iteration results:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 780, 9195, 4455);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Text4 = &add(Kind::TextBox, "Text4", 120, 780, 9195, 4455);
    Text4->setMultiLine(true);
    Text4->setScrollBars(3);
    Text4->setLocked(true);
    Text4->setVisible(false);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5460, 2200, 300);
    Check1->setCaption("Batch mode");
    Check1->setToolTip("If checked the simplex iteration will automatically be conducted up to the final solution");
    Check4 = &add(Kind::CheckBox, "Check4", 2400, 5460, 2200, 300);
    Check4->setCaption("Auto restart");
    Check4->setToolTip(
        "If checked the simplex iteration will be automatically restarted from the last solution until the "
        "log-likelihood does not change anymore");
    // Several controls share one place and take turns: Check2 lies on Check1, Check3 under
    // Command7, Command3 on Command2 and Text4 on Text1. Whoever shows one of a pair must hide the
    // other.
    Check2 = &add(Kind::CheckBox, "Check2", 120, 5460, 4600, 300);
    Check2->setCaption("Display output in floating point notation");
    Check2->setVisible(false);
    Check3 = &add(Kind::CheckBox, "Check3", 4800, 5460, 4515, 300);
    Check3->setCaption("Display the asymptotic variance matrix");
    Check3->setVisible(false);
    Command7 = &add(Kind::CommandButton, "Command7", 4800, 5400, 4515, 375);
    Command7->setCaption("Simplex method:  How it works, and stopping rules");
    Command7->setVisible(false);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 6180, 1500, 375);
    Command4->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 4200, 6180, 2400, 375);
    Command1->setCaption("Start");
    Command1->setVisible(false);
    Command2 = &add(Kind::CommandButton, "Command2", 7815, 6180, 1500, 375);
    Command2->setCaption("Done");
    Command2->setVisible(false);
    Command2->setDefault(true);
    Command3 = &add(Kind::CommandButton, "Command3", 7815, 6180, 1500, 375);
    Command3->setCaption("Continue");
    Command3->setVisible(false);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      ApplyListFont(*Text4);
    };
    onActivate = [this] {
      if (FirstActivation()) Guarded([this] { Prepare(); });
    };
    Command1->onClick = [this] { Guarded([this] { Run(); }); };
    Command2->onClick = [this] { Guarded([this] { Done(); }); };
    Command3->onClick = [this] { Guarded([this] { Output(); }); };
    Command4->onClick = [this] {
      // The cancel request goes out before the module ends; the run sees it through its
      // interrupted callback.
      work_.Cancel();
      EndModule();
    };
    Command7->onClick = [this] { ShowSimplexOptions(simplex_); };
    Check1->onClick = [this] {
      const bool on = Check1->value() == 1;
      // A batch includes the automatic restarts, so their box is set and then hidden for as long
      // as the batch is on.
      if (on) Check4->setValue(1);
      Check4->setVisible(!on);
      batchMode_ = on;
    };
    Check4->onClick = [this] {
      // Giving up the automatic restarts ends a batch as well, except in the final stage, where
      // RunFinished switches the batch off anyway.
      if (Check4->value() != 1 && !stage_.final) {
        Check1->setValue(0);
        batchMode_ = false;
      }
    };
  }

 private:
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  void Prepare() {
    StyleTitleLabel(*this, *Label0);
    Label0->setCaption(" Simplex iteration");
    Check1->setValue(batchMode_ ? 1 : 0);
    Check4->setValue(1);
    Check4->setVisible(!batchMode_);
    // There must be more observations than parameters: 5 parameters with 5 observations stop here,
    // with 6 they go on. The Start button is still hidden at this point, so no run can follow.
    if (static_cast<int>(stage_.start.size()) >= in_.n()) {
      Text1->setText("Not enough observations. Program aborted");
      Label1->setCaption("Error:");
      return;
    }
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 1;
    simplex_.randomStart = 0;
    // Runs begin from start_ and move it on, while stage_.start keeps the values the stage came
    // with.
    start_ = stage_.start;
    Command1->setCaption("Start");
    Command1->setVisible(true);
    Command7->setVisible(true);
    // Posted, so that the activation is over before the run begins.
    if (batchMode_) ui::Post([this] { Guarded([this] { Run(); }); });
  }

  // Gathers everything the run needs while still on the window's thread, then hands copies to the
  // worker. The buttons that could start a second run or change its rules are off until
  // RunFinished, or until the start is refused.
  void Run() {
    Command2->setVisible(false);
    Command1->setEnabled(false);
    Command7->setEnabled(false);
    ui::SetScreenMousePointer(11);
    const HazardModel model = in_.EstimationModel(stage_.final);
    HazardStageInputs in;
    const auto K = static_cast<Eigen::Index>(start_.size());
    in.start = Eigen::Map<const Eigen::VectorXd>(start_.data(), K);
    in.lower = Eigen::Map<const Eigen::VectorXd>(stage_.lower.data(), K);
    in.upper = Eigen::Map<const Eigen::VectorXd>(stage_.upper.data(), K);
    // The stopping rules and seed as the options form left them.
    in.rules = simplex_.rules;
    in.sequence.seed = simplex_.seed;
    // Without the automatic restarts one run is made; with them, runs from the
    // last solution until a restart no longer improves on it.
    in.sequence.maxRestarts = Check4->value() == 1 ? kDefaultSimplexRestarts : 0;
    // Every order up to the chosen one on the first run of the final stage;
    // a restart improves only the chosen order's solution.
    HazardStageRun run;
    run.units = units_;
    run.allOrders = stage_.final && in_.orderCriteria;
    // The order fits of the previous run in this form go in with the new one; on the first run
    // there are none.
    run.orderFits = result_.orderFits;
    allOrders_ = run.allOrders;
    // The display state of the last run is cleared before the worker can post anything. A leftover
    // ordersShown_ would make Progress drop the notes of the new run.
    order_.clear();
    ordersShown_ = 0;
    iterationShown_ = false;
    // The batch and automatic-restart boxes stay at hand: the end of the run
    // reads them.
    const bool started = work_.Start(
        {Command1, Command2, Command3, Command7},
        [this, model, in, run](StageWork::Task& task) mutable {
          int order = 0;  // the notes of an order, shown only until the next one starts
          // The callbacks are called on the worker, so they touch no control themselves: what
          // concerns the form goes through task.post or task.report to the window's thread.
          in.callbacks.runStarted = [this, &task](double, std::span<const double>) {
            task.post([this] { StartWorkingTime(); });
          };
          in.callbacks.progress = [&task, &order](const SimplexProgress& p) { task.report(SimplexNoteOf(p, order)); };
          in.callbacks.interrupted = [&task] { return task.cancelled(); };
          run.orderStarted = [this, &task, &order](int p) {
            // Counted on the worker, so that notes made from here on carry the new order's number,
            // even before the window has handled the posted start.
            ++order;
            task.post([this, p] { OrderStarted(p); });
          };
          // The callbacks hold references to task and order, which live in this function. They
          // stay valid because the stage runs to its end inside this call.
          return RunHazardSimplexStage(model, in, run);
        },
        {.progress = [this](const SimplexNote& note) { Progress(note); },
         .beat = {},
         .finished = [this](HazardStageResult&& r) { Guarded([&] { RunFinished(std::move(r)); }); }});
    // Never while a run goes: Start and Done are off until its end.
    if (!started) {
      // No run means no RunFinished, so the buttons and the pointer are put back here.
      Command1->setEnabled(true);
      Command7->setEnabled(true);
      ui::SetScreenMousePointer(0);
    }
  }

  void Progress(const SimplexNote& p) {
    // Drops late notes of an order already left behind: once the second order is shown,
    // ordersShown_ is 2 and a note numbered 1 is ignored. Without separate orders both numbers
    // stay 0 and every note passes.
    if (p.run < ordersShown_) return;
    if (p.kind == SimplexProgress::Kind::StartSimplex) {
      Label0->setCaption(" Start simplex done:  " + Trimmed(FormatNum(p.percent, "##0.0")) + "%");
      return;
    }
    const Eigen::VectorXd b = units_.ToData(
        Eigen::Map<const Eigen::VectorXd>(p.bestPoint.data(), static_cast<Eigen::Index>(p.bestPoint.size())));
    // The engine's best value has the opposite sign of the log-likelihood, so it is negated before
    // the conversion to the data's units.
    Text1->setText(order_ + "Iteration " + Trimmed(FormatNum(p.iteration, "####0")) +
                   " Log-Likelihood: " + Trimmed(FormatNum(units_.LogLikelihood(-p.best), "00.000000E+000")) + kCrLf +
                   "Parameters:" + kCrLf + HazardParameterLine(b));
    // Only the first iteration replaces the start simplex title. Later ones leave it alone, or
    // they would wipe out the working time that ShowWorkingTime puts there.
    if (!iterationShown_) Label0->setCaption(" Simplex iteration");
    iterationShown_ = true;
    ShowWorkingTime();
  }

  void OrderStarted(int p) {
    ++ordersShown_;
    order_ = "Order q = " + Whole(p) + " of " + Whole(in_.heterogeneity.order) + kCrLf;
    Text1->setText(order_);
  }

  // Keeps the result for Done and Output, shows it, and makes its solution the start of the next
  // run. A restart thus continues where this run ended, and the improvement shown is counted from
  // that point: from -520.5 to -498.25 it is 22.25.
  void RunFinished(HazardStageResult&& result) {
    result_ = std::move(result);
    const HazardStageResult& r = result_;
    const auto K = static_cast<Eigen::Index>(r.b.size());
    start_ = r.b;
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(r.b.data(), K);
    NonlinearEstimate e;
    e.ending = r.ending;
    e.bounds = r.bounds;
    // Success only for a converged sequence whose estimates are all inside their bounds.
    Label0->setCaption(EstimateEndingTitle(e));
    Text1->setText(HazardSolutionText(r.logLikelihood, units_.ToData(b)) + kCrLf + kCrLf + "Simplex runs: " +
                   Whole(r.runs) + kCrLf + "Improvement of the Log-Likelihood over the start values: " +
                   Trimmed(FormatNum(r.logLikelihood - r.startLogLikelihood, "00.000000E+000")) + kCrLf +
                   IterationEndingText(r.ending, EndingWording::HazardLine) + kCrLf +
                   (allOrders_ ? kCrLf + HeterogeneityOrderTable(r.orderFits, false) : std::string()));
    Command1->setCaption("Restart iteration");
    Command1->setEnabled(true);
    Command7->setEnabled(true);
    Command2->setVisible(true);
    ui::SetScreenMousePointer(0);
    // The batch ends with the final stage, so the post below does not happen there and the user
    // decides between a restart and going on.
    if (stage_.final) {
      batchMode_ = false;
      Check1->setValue(0);
    }
    if (!Check1->value()) Check4->setVisible(true);
    // Leads on to Done, which opens the final stage's parameter form; that form starts the next
    // run after its beat.
    if (batchMode_) ui::Post([this] { Guarded([this] { Done(); }); });
  }

  // The working time of a run in the title, at most once a second: the
  // seconds are summed over the steps of more than one second, so a pause
  // of the clock (a midnight) costs nothing.
  void StartWorkingTime() {
    clockStart_ = ui::SecondsSinceMidnight();
    workingTime_ = 0;
  }
  void ShowWorkingTime() {
    const double now = ui::SecondsSinceMidnight();
    // The clock restarts at midnight. From 86399.5 to 0.4 the start is moved to 0.4, the step
    // becomes 0 and nothing is added.
    if (now < clockStart_) clockStart_ = now;
    if (now - clockStart_ <= 1) return;
    // Steps of up to a second are not lost, because the start stays where it is until the sum is
    // taken: from 100.0, a call at 100.6 adds nothing and one at 101.3 adds the full 1.3.
    workingTime_ += now - clockStart_;
    clockStart_ = now;
    Label0->setCaption(" Simplex iteration: Working time =" + NumToText(std::nearbyint(workingTime_)));
  }

  // Accepts the last solution. The restart controls go first, which also frees the places that the
  // two output boxes take in the final stage.
  void Done() {
    Command2->setEnabled(false);
    for (Control* c : {Command1, Command7, Check1, Check4}) c->setVisible(false);
    Text1->setText(HazardSolutionText(result_.logLikelihood, Solution()));
    Label0->setCaption(" SIMPLEX ITERATION RESULTS");
    if (!stage_.final) {
      // The next stage is built from this stage, with any changed bounds, and from the solution in
      // estimation units; result_.b is not converted here, unlike the values shown.
      ShowSurvivalParameters(in_, FinalHazardStage(in_, stage_, result_.b), batchMode_);
      return;
    }
    Command2->setVisible(false);
    Command3->setVisible(true);
    Check2->setVisible(true);
    Check3->setVisible(true);
  }

  // In the data's units.
  Eigen::VectorXd Solution() const {
    return units_.ToData(
        Eigen::Map<const Eigen::VectorXd>(result_.b.data(), static_cast<Eigen::Index>(result_.b.size())));
  }

  // Computes the variance and the results, writes the hand-over files and starts the next module.
  // The two boxes are switched off first, as their values are read once for the inputs and a later
  // click would no longer count.
  void Output() {
    Command3->setEnabled(false);
    Check2->setEnabled(false);
    Check3->setEnabled(false);
    ui::SetScreenMousePointer(11);
    const HazardHandOverInputs in = HazardHandOverOf(in_, stage_, result_, Check2->value() == 1, Check3->value() == 1);
    Text1->setText(HazardScoresProgressText(result_.logLikelihood, Solution()));
    const HazardOutput out = MakeHazardOutput(in.output);
    // Without a valid estimate the road ends in ShowNoEstimate, and POSTFIT is not started.
    if (!out.estimate) {
      ShowNoEstimate(in, out);
      return;
    }
    // The estimates stand but their variance matrix does not, so the user is asked whether results
    // without t- and p-values are wanted. The text moves to Text4, which takes the place of Text1.
    if (out.reduced) {
      Text1->setText(Text1->text() + out.failureText);
      Text4->setText(Text1->text());
      Text4->setVisible(true);
      Text1->setVisible(false);
      Command3->setVisible(false);
      ui::SetScreenMousePointer(0);
      if (MessageBox("The variance matrix of the ML estimators cannot be computed. Do you want to continue without "
                     "t- and p-values?",
                     1, ProgramName()) != 1)
        EndModule();
    } else {
      Text1->setText(Text1->text() + "Done" + kCrLf + "Making variance matrix: Done" + kCrLf + "Making output: ");
    }
    Label0->setCaption(" Making hazard plot data");
    const std::vector<std::string> unwritten = WriteHazardHandOver(DataFolderFile(""), in, out);
    ui::SetScreenMousePointer(0);
    // Must come before StartModule: the next module is not started when a file it was to receive
    // could not be written.
    if (ReportedUnwritten(unwritten)) return;
    Label0->setCaption(out.results.title);
    Text1->setText(Text1->text() + "Done" + kCrLf);
    StartModule("POSTFIT");
  }

  // The files that could not be handed over, named in one message; false
  // when there are none.
  static bool ReportedUnwritten(const std::vector<std::string>& unwritten) {
    if (unwritten.empty()) return false;
    std::string names;
    for (const std::string& n : unwritten) names += (names.empty() ? "" : ", ") + n;
    model_forms::ReportUnwritten(names);
    return true;
  }

  // The values shown with the note on why they are no estimate, kept in
  // the session text only; the program ends once the user has read it.
  void ShowNoEstimate(const HazardHandOverInputs& in, const HazardOutput& out) {
    // Written before the text is shown, so that the unwritten files are known when the messages
    // come.
    const std::vector<std::string> unwritten = WriteHazardHandOver(DataFolderFile(""), in, out);
    ui::SetScreenMousePointer(0);
    Label0->setCaption(out.results.title);
    Text4->setText(out.results.text);
    Text4->setVisible(true);
    Text1->setVisible(false);
    Command3->setVisible(false);
    // The message about the files takes the place of the closing one, and the module is not ended
    // from here.
    if (ReportedUnwritten(unwritten)) return;
    MessageBox(
        "These values are no maximum likelihood estimates: the iteration did not converge, or a parameter "
        "lies on its bound. They are kept in the session text without t- and p-values, and nothing is "
        "handed to the post-estimation menu.",
        0, ProgramName());
    EndModule();
  }

  // Must stay declared ahead of units_, whose initializer reads it; members are initialized in the
  // order of their declaration.
  HazardInputs in_;
  HazardStage stage_;
  DurationUnits units_ = in_.Units();  // of the stage's estimation
  bool batchMode_ = false;
  HazardStageResult result_;  // of the last run
  // Where the next run begins: the stage's start values at first, then the last solution.
  std::vector<double> start_;
  double clockStart_ = 0, workingTime_ = 0;
  // The run going: whether it estimates every order, the order being run
  // (its line heads the iteration lines), the orders whose start has been
  // shown, and whether an iteration has been shown.
  bool allOrders_ = false;
  std::string order_;
  int ordersShown_ = 0;
  bool iterationShown_ = false;
  Control *Label0, *Label1, *Text1, *Text4, *Check1, *Check4, *Check2, *Check3, *Command7, *Command4, *Command1,
      *Command2, *Command3;
  using StageWork = LongWork<HazardStageResult, SimplexNote>;
  StageWork work_;  // last: it goes first, and takes its run with it
};

}  // namespace

// The factory holds its own copies of the inputs and the stage, so the caller may be a form that
// passes its members and is then replaced. ShowMLSimplex does the same.
void ShowSurvivalParameters(const HazardInputs& in, const HazardStage& stage, bool batchMode) {
  ShowMainForm("SurvivalParameters",
               [in, stage, batchMode] { return std::make_unique<SurvivalParameters>(in, stage, batchMode); });
}
void ShowMLSimplex(const HazardInputs& in, const HazardStage& stage, bool batchMode) {
  ShowMainForm("MLSimplex", [in, stage, batchMode] { return std::make_unique<MLSimplex>(in, stage, batchMode); });
}

}  // namespace tav

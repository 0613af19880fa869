// Simplex: full-information ML of the selection model by the suite's one
// simplex engine (num/optim/nelder_mead.h) with its deterministic axis-search
// start simplex, from the start values, within the bounds, that the model
// form handed on. A click runs the engine's sequence from the last solution,
// off the window's thread (forms/long_work.h): while
// "Auto restart" is ticked (it is at first) the runs restart until a
// restart confirms the maximum, so Start alone reaches it; unticked, a
// click makes one run. A solution on a bound that came from the start
// values widens that bound and runs again; one on the correlation's own
// bounds is kept and reported as on its bound.
#include <atomic>
#include <cmath>
#include <utility>

#include "common/form_display.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "files/handover_lines.h"
#include "files/selection_files.h"
#include "files/simplex_run_records.h"
#include "forms/long_work.h"
#include "forms/model_form_support.h"
#include "forms/simplex_options.h"
#include "platform/app.h"
#include "regression/selection/selfit_forms.h"
#include "regression/selection/selfit_road.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/nonlinear/nonlinear_results_text.h"
#include "text/optim/iteration_ending.h"
#include "text/selection/selection_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr int kMaxWidenings = 5;  // moves of the bounds made from the start values, a click
constexpr int kMaxAutoRestarts = 500;

double Rounded8(double v) { return ReadNumber(TrimBlanks(FormatNum(v, "00.000000E+000"))).value; }

// What the box shows while the runs go on: the best vertex at an iteration,
// or a run's start point with the words after it.
struct SimplexNote {
  double counter = 0;
  double minimized = 0;
  std::vector<double> x;
  bool runStart = false;
};

class SelfitSimplex : public ui::Form {
  using SimplexWork = LongWork<SelectionSimplexOutcome, SimplexNote>;

 public:
  explicit SelfitSimplex(SelfitInputs in)
      : Form("Simplex"), in_(std::move(in)), x_(in_.start), lower_(in_.lower), upper_(in_.upper) {
    move(-15, 195, 9450, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9450, 255);
    Label0->setCaption(" Simplex iteration");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 9195, 4815);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Check2 = &add(Kind::CheckBox, "Check2", 120, 5280, 2415, 255);
    Check2->setCaption("Auto restart");
    SetAutoRestart(true);
    Command7 = &add(Kind::CommandButton, "Command7", 2640, 5280, 6675, 375);
    Command7->setCaption("Simplex method:  How it works, and stopping rules");
    Command4 = &add(Kind::CommandButton, "Command4", 120, 6000, 1935, 375);
    Command4->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 2160, 6000, 3495, 375);
    Command1->setCaption("Start SIMPLEX iteration");
    Command2 = &add(Kind::CommandButton, "Command2", 5760, 6000, 3555, 375);
    Command2->setCaption("Done with SIMPLEX iteration");
    Command2->setVisible(false);
    Command2->setDefault(true);

    onLoad = [this] { model_forms::Guarded([this] { Load(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { model_forms::Guarded([this] { StartOrRestart(); }); };
    Command2->onClick = [this] { model_forms::Guarded([this] { Finish(); }); };
    Command7->onClick = [this] { ShowSimplexOptions(simplex_); };
    // The runs look at the box between two of them: the user may untick it
    // while they go on.
    Check2->onClick = [this] { autoRestart_.store(Check2->value() == 1); };
    Command4->onClick = [this] {
      // A run sees the flag before its next iteration; the program ends once it has stopped.
      if (work_.Running()) {
        work_.Cancel();
        return;
      }
      EndModule();
    };
  }

 private:
  void SetAutoRestart(bool on) {
    Check2->setValue(on ? 1 : 0);
    autoRestart_.store(on);
  }

  // Minus the log-likelihood at the start values, refused (1e30) outside the bounds as the engine refuses it.
  double Objective(const std::vector<double>& x) const {
    Eigen::VectorXd th(static_cast<Eigen::Index>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      if (lower_[i] > x[i] || upper_[i] < x[i]) return 1e30;
      th(static_cast<Eigen::Index>(i)) = x[i];
    }
    return -SelectionLogLikelihood(in_.data, UnpackSelectionParameters(th, in_.data.kx(), in_.data.kz()));
  }

  void ShowState(double counter, double minimized, const std::vector<double>& x, const std::string& tail = "") {
    Text1->setText(SimplexStateText(counter, kSelfitObjectiveName, -minimized, x) + tail);
    Text1->refresh();
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    setMousePointer(11);
    Command2->setVisible(false);
    Command1->setVisible(true);
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    // The simplex maximises the log-likelihood; the options form words its
    // explanation so and offers no random start values.
    simplex_.maximize = 1;
    simplex_.randomStart = 0;
    const double y0 = Objective(x_);
    previous_ = Rounded8(y0);
    ShowState(0, y0, x_, std::string(kCrLf) + kCrLf + "Start values of the parameters");
    if (!ClearSimplexRunRecords(DataFolderFile(kSimplexRunFile))) ReportUnwrittenRecords();
    setMousePointer(0);
    Command1->setFocus();
  }

  SelectionSimplexInputs SequenceInputs() const {
    SelectionSimplexInputs in;
    in.start = x_;
    in.lower = lower_;
    in.upper = upper_;
    in.rules = simplex_.rules;
    // The engine restarts while a run is not yet confirmed by the next, as
    // long as the box stays ticked; unticked, the restarts are the user's clicks.
    in.maxRestarts = kMaxAutoRestarts;
    in.maxWidenings = kMaxWidenings;
    return in;
  }

  // On the worker: the notes go to the box at the beats, each run's record
  // to TEMP.TMP on the window's thread.
  SelectionSimplexOutcome RunSequence(const SelectionSimplexInputs& in, SimplexWork::Task& task) {
    SimplexSequenceCallbacks cb;
    cb.progress = [&task](const SimplexProgress& p) {
      if (p.kind == SimplexProgress::Kind::Iteration)
        task.report({p.iteration, p.best, std::vector<double>(p.bestPoint.begin(), p.bestPoint.end()), false});
    };
    cb.interrupted = [&task] { return task.cancelled(); };
    cb.runStarted = [&task](double f, std::span<const double> x) {
      task.report({0, f, std::vector<double>(x.begin(), x.end()), true});
    };
    cb.runFinished = [this, &task](const SimplexResult& r) {
      task.post([this, record = SimplexRunRecord{r.f, r.b}] { AppendRecord(record); });
    };
    cb.mayRestart = [this] { return autoRestart_.load(); };
    return MaximizeSelectionBySimplex(in_.data, in, cb);
  }

  void ShowNote(const SimplexNote& n) {
    if (n.runStart) {
      ShowState(0, n.minimized, n.x, std::string(kCrLf) + "Start values. Wait for making start simplex.");
      return;
    }
    ShowState(n.counter, n.minimized, n.x);
    Label0->setCaption(" Simplex iteration results");
  }

  // The iterations go on without their record; the user is told once.
  void AppendRecord(const SimplexRunRecord& record) {
    if (!AppendSimplexRunRecord(DataFolderFile(kSimplexRunFile), record)) ReportUnwrittenRecords();
  }
  void ReportUnwrittenRecords() {
    if (recordsUnwrittenSaid_) return;
    recordsUnwrittenSaid_ = true;
    model_forms::ReportUnwritten(kSimplexRunFile);
  }

  void StartOrRestart() {
    const bool first = Command1->caption() != "Restart SIMPLEX iteration";
    setMousePointer(11);
    const std::vector<double> xOld = x_;
    work_.Start(
        {Command1, Command2, Command7},
        [this, in = SequenceInputs()](SimplexWork::Task& task) { return RunSequence(in, task); },
        {.progress = [this](const SimplexNote& n) { ShowNote(n); },
         .beat = {},
         .finished = [this, first, xOld](
                         SelectionSimplexOutcome&& o) { model_forms::Guarded([&] { ShowOutcome(o, first, xOld); }); }});
  }

  void ShowOutcome(const SelectionSimplexOutcome& o, bool first, const std::vector<double>& xOld) {
    // Cancel pressed after the runs' last look at it still ends the program.
    if (work_.Cancelled()) {
      EndModule();
      return;
    }
    const SimplexSequenceResult& r = o.run;
    const std::vector<double>& x = o.x;
    x_ = x;
    lower_ = o.lower;
    upper_ = o.upper;
    const std::string widened =
        o.widenings == 0 ? std::string()
                         : std::string(kCrLf) + kCrLf +
                               "The solution reached a bound made from the start values; that bound was widened and "
                               "the iteration continued from the solution.";
    const double v = r.best.f;
    const double w8 = Rounded8(v);
    change_ = previous_ - w8;
    previous_ = w8;
    result_.x = x;
    result_.logLikelihood = -v;
    result_.ending = r.ending;
    result_.bounds = o.bounds;
    ShowState(r.best.iterations, v, x);
    Label0->setCaption(r.lastStop == IterationEnding::IterationLimit
                           ? " WARNING: SIMPLEX procedure exceeds maximum number of iterations. Solution is not optimal"
                           : " SIMPLEX iteration results");
    // The axis-search start simplex draws no random numbers: no seed to name.
    const std::string runs = "; " + std::to_string(r.runs) + (r.runs == 1 ? " run" : " runs");
    std::string t =
        widened + kCrLf + kCrLf +
        (r.ending == IterationEnding::Converged
             ? "Simplex: converged (" + IterationEndingText(r.ending, EndingWording::SelectionReason) + ")" + runs
             : "Simplex: stopped without convergence (" +
                   IterationEndingText(r.ending, EndingWording::SelectionReason) + "). Solution is not optimal" + runs);
    for (size_t i = 0; i < o.bounds.size(); ++i)
      if (o.bounds[i] != BoundSide::Interior)
        t += std::string(kCrLf) + "WARNING: " + in_.parameterNames[i] + " lies on its " +
             (o.bounds[i] == BoundSide::Lower ? "lower" : "upper") + " bound: the solution is not the ML estimate.";
    Command2->setVisible(true);
    if (first) {
      Command1->setCaption("Restart SIMPLEX iteration");
      if (r.ending == IterationEnding::StillImproving)
        t += std::string(kCrLf) + kCrLf + "It is possible that the current solution is not yet optimal. " +
             AutoRestartNote();
      else
        SetAutoRestart(false);
    } else {
      double maxChange = 0;
      for (size_t j = 0; j < x.size(); ++j) maxChange = std::max(maxChange, std::fabs(x[j] - xOld[j]));
      t += std::string(kCrLf) + kCrLf + "Increase of the value of " + kSelfitObjectiveName +
           " relative to the previous value: " +
           std::string(TrimBlanks(FormatNum(change_, "#########################0.0000000000"))) + kCrLf +
           "Corresponding maximum absolute difference of the parameters: " +
           std::string(TrimBlanks(FormatNum(maxChange, "#########################0.0000000000"))) + kCrLf;
      if (r.ending != IterationEnding::StillImproving)
        SetAutoRestart(false);
      else
        t += "The current solution is not yet optimal. " + AutoRestartNote();
    }
    Text1->setText(Text1->text() + t);
    setMousePointer(0);
  }

  std::string AutoRestartNote() const {
    return std::string("Restart the simplex iteration starting from the above solution and see whether the value of ") +
           kSelfitObjectiveName + " increases. If so, restart again. If you check \"Auto restart\" and click on \"" +
           Command1->caption() +
           "\" then the simplex iteration will be automatically restarted from the last solution until a restart "
           "confirms the maximum.";
  }

  void Finish() {
    setMousePointer(11);
    Command7->setVisible(false);
    Command1->setVisible(false);
    Check2->setVisible(false);
    Command2->setEnabled(false);
    result_.solutionText = SimplexSolutionText(kSelfitObjectiveName, result_.logLikelihood, x_);
    result_.methodNote = SimplexMethodNote(ObjectiveMode::NegativeLogLikelihood, 75);
    Text1->setText(result_.solutionText);
    Label0->setCaption(" Simplex iteration results");
    const bool a = WriteSimplexSolutionFile(DataFolderFile(kSimplexSolutionFile), result_.solutionText);
    const bool b = WriteSimplexMethodNoteFile(DataFolderFile(kSimplexMethodNoteFile), result_.methodNote);
    if (!a) model_forms::ReportUnwritten(kSimplexSolutionFile);
    if (!b) model_forms::ReportUnwritten(kSimplexMethodNoteFile);
    Command2->setVisible(false);
    setMousePointer(0);
    ShowSelfitFiml(in_, result_);
  }

  Control *Label0, *Text1, *Check2, *Command7, *Command4, *Command1, *Command2;
  SelfitInputs in_;
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  // The last solution (the start values at first) and the bounds in force.
  std::vector<double> x_, lower_, upper_;
  SelfitSimplexResult result_;  // of the last click
  double previous_ = 0, change_ = 0;
  bool recordsUnwrittenSaid_ = false;
  std::atomic<bool> autoRestart_{true};  // Check2 as the runs on the worker see it
  // Last, so that it goes first: runs still going stop before the inputs do.
  SimplexWork work_;
};

}  // namespace

void ShowSelfitSimplex(const SelfitInputs& in) {
  ShowMainForm("Simplex", [in] { return std::make_unique<SelfitSimplex>(in); });
}

}  // namespace tav

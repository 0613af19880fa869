// Simplex: full-information ML of the selection model by the suite's one
// simplex engine (num/optim/nelder_mead.h) with its deterministic axis-search
// start simplex, from the start values, within the bounds, of the simplex
// stores. A click runs the engine's sequence from the last solution: while
// "Auto restart" is ticked (it is at first) the runs restart until a
// restart confirms the maximum, so Start alone reaches it; unticked, a
// click makes one run. A solution on a bound that came from the start
// values widens that bound and runs again; one on the correlation's own
// bounds is kept and reported as on its bound.
#include <chrono>
#include <cmath>

#include "common/form_display.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "forms/model_form_support.h"
#include "forms/simplex_options.h"
#include "forms/simplex_stores.h"
#include "platform/app.h"
#include "regression/selection/selfit_forms.h"
#include "regression/selection/selfit_road.h"
#include "text/core/numtext.h"
#include "text/nonlinear/nonlinear_results_text.h"
#include "text/optim/iteration_ending.h"
#include "text/selection/selection_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kCrLf = "\r\n";
constexpr int kMaxWidenings = 5;  // moves of the bounds made from the start values, a click
constexpr int kMaxAutoRestarts = 500;

double Rounded8(double v) { return ReadNumber(TrimBlanks(FormatNum(v, "00.000000E+000"))).value; }

class SelfitSimplex : public ui::Form {
 public:
  SelfitSimplex() : Form("Simplex") {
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
    Check2->setValue(1);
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
    Command4->onClick = [this] {
      // A run sees the flag before its next iteration; the program ends once it has stopped.
      if (running_) {
        cancelRequested_ = true;
        return;
      }
      EndModule();
    };
  }

 private:
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  double Objective(std::span<const double> x) const {
    const SelfitState& s = Selfit();
    const int kx = s.data.kx(), kz = s.data.kz();
    Eigen::VectorXd th(static_cast<Eigen::Index>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      const int pos = static_cast<int>(i) + 1;
      if (SimplexBound(pos, SimplexBoundSide::Lower) > x[i] || SimplexBound(pos, SimplexBoundSide::Upper) < x[i])
        return 1e30;
      th(static_cast<Eigen::Index>(i)) = x[i];
    }
    return -SelectionLogLikelihood(s.data, UnpackSelectionParameters(th, kx, kz));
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
    const std::vector<double> x = SimplexSubs().values.Get();
    const double y0 = Objective(x);
    previous_ = Rounded8(y0);
    ShowState(0, y0, x, std::string(kCrLf) + kCrLf + "Start values of the parameters");
    temp_.clear();
    WriteTemp();
    setMousePointer(0);
    Command1->setFocus();
  }

  SelectionSimplexOutcome RunSequence(const std::vector<double>& start) {
    SelectionSimplexInputs in;
    in.start = start;
    in.lower = SimplexSubs().bounds.Lower();
    in.upper = SimplexSubs().bounds.Upper();
    in.rules = simplex_.rules;
    // The engine restarts while a run is not yet confirmed by the next, as
    // long as the box stays ticked; unticked, the restarts are the user's clicks.
    in.maxRestarts = kMaxAutoRestarts;
    in.maxWidenings = kMaxWidenings;
    SimplexSequenceCallbacks cb;
    auto last = std::chrono::steady_clock::now();
    cb.progress = [&](const SimplexProgress& p) {
      const auto now = std::chrono::steady_clock::now();
      const bool due = now - last > std::chrono::milliseconds(100);
      if (p.kind == SimplexProgress::Kind::Iteration && (p.iteration == 1 || due)) {
        ShowState(p.iteration, p.best, std::vector<double>(p.bestPoint.begin(), p.bestPoint.end()));
        Label0->setCaption(" Simplex iteration results");
      }
      if (due || p.iteration == 1) {
        last = now;
        ui::DoEvents();
      }
    };
    cb.interrupted = [this] { return cancelRequested_; };
    cb.runStarted = [&](double f, std::span<const double> x) {
      ShowState(0, f, std::vector<double>(x.begin(), x.end()),
                std::string(kCrLf) + "Start values. Wait for making start simplex.");
      ui::DoEvents();
    };
    cb.runFinished = [&](const SimplexResult& r) {
      std::string block = NumToFileText(r.f) + kCrLf;
      for (double v : r.b) block += NumToFileText(v) + kCrLf;
      AppendToTemp(block);
    };
    cb.mayRestart = [this] { return Check2->value() == 1; };
    return MaximizeSelectionBySimplex(Selfit().data, in, cb);
  }

  void AppendToTemp(const std::string& block) {
    temp_ += block;
    WriteTemp();
  }

  // The iterations go on without their record; the user is told once.
  void WriteTemp() {
    if (ReplaceHandOverFileContents(DataFolderFile("TEMP.TMP"), temp_) || tempUnwrittenSaid_) return;
    tempUnwrittenSaid_ = true;
    model_forms::ReportUnwritten("TEMP.TMP");
  }

  void StartOrRestart() {
    const bool first = Command1->caption() != "Restart SIMPLEX iteration";
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command7->setEnabled(false);
    setMousePointer(11);
    running_ = true;
    const std::vector<double> xOld = SimplexSubs().values.Get();
    const SelectionSimplexOutcome o = RunSequence(xOld);
    running_ = false;
    if (cancelRequested_) {
      EndModule();
      return;
    }
    const SimplexSequenceResult& r = o.run;
    const std::vector<double>& x = o.x;
    SimplexSubs().values.Set(x);
    SimplexSubs().bounds.Set(o.lower, o.upper);
    const std::string widened =
        o.widenings == 0 ? std::string()
                         : std::string(kCrLf) + kCrLf +
                               "The solution reached a bound made from the start values; that bound was widened and "
                               "the iteration continued from the solution.";
    const double v = r.best.f;
    const double w8 = Rounded8(v);
    change_ = previous_ - w8;
    previous_ = w8;
    SelfitState& s = Selfit();
    s.bestObjective = -v;
    s.ending = r.ending;
    s.bounds = o.bounds;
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
    for (size_t i = 0; i < s.bounds.size(); ++i)
      if (s.bounds[i] != BoundSide::Interior)
        t += std::string(kCrLf) + "WARNING: " + SimplexSubs().names.Get()[i] + " lies on its " +
             (s.bounds[i] == BoundSide::Lower ? "lower" : "upper") + " bound: the solution is not the ML estimate.";
    Command2->setVisible(true);
    Command1->setEnabled(true);
    Command7->setEnabled(true);
    if (first) {
      Command1->setCaption("Restart SIMPLEX iteration");
      if (r.ending == IterationEnding::StillImproving)
        t += std::string(kCrLf) + kCrLf + "It is possible that the current solution is not yet optimal. " +
             AutoRestartNote();
      else
        Check2->setValue(0);
    } else {
      double maxChange = 0;
      for (size_t j = 0; j < x.size(); ++j) maxChange = std::max(maxChange, std::fabs(x[j] - xOld[j]));
      t += std::string(kCrLf) + kCrLf + "Increase of the value of " + kSelfitObjectiveName +
           " relative to the previous value: " +
           std::string(TrimBlanks(FormatNum(change_, "#########################0.0000000000"))) + kCrLf +
           "Corresponding maximum absolute difference of the parameters: " +
           std::string(TrimBlanks(FormatNum(maxChange, "#########################0.0000000000"))) + kCrLf;
      if (r.ending != IterationEnding::StillImproving)
        Check2->setValue(0);
      else
        t += "The current solution is not yet optimal. " + AutoRestartNote();
    }
    Text1->setText(Text1->text() + t);
    setMousePointer(0);
    Command2->setEnabled(true);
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
    const std::vector<double> x = SimplexSubs().values.Get();
    const std::string solution = SimplexSolutionText(kSelfitObjectiveName, Selfit().bestObjective, x);
    Text1->setText(solution);
    Label0->setCaption(" Simplex iteration results");
    const bool a = ReplaceHandOverFileContents(DataFolderFile("SIMPLEX.TMP"), solution + kCrLf);
    const std::string note = SimplexMethodNote(ObjectiveMode::NegativeLogLikelihood, 75);
    const bool b = ReplaceHandOverFileContents(DataFolderFile("NELDERMEAD.TMP"), note + kCrLf);
    if (!a) model_forms::ReportUnwritten("SIMPLEX.TMP");
    if (!b) model_forms::ReportUnwritten("NELDERMEAD.TMP");
    Command2->setVisible(false);
    setMousePointer(0);
    ShowMainForm(Selfit().nextForm);
  }

  Control *Label0, *Text1, *Check2, *Command7, *Command4, *Command1, *Command2;
  std::string temp_;  // the log of the runs, one block a run
  double previous_ = 0, change_ = 0;
  bool running_ = false, cancelRequested_ = false, tempUnwrittenSaid_ = false;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelfitSimplex() { return std::make_unique<SelfitSimplex>(); }

}  // namespace tav

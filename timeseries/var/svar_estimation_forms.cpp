// VBernanke2, the identification of the structural model with the estimates
// of method 1, and VBernanke3, the likelihood estimate of method 2 by the
// simplex with its run log and final output. Both run their road (the
// structural road leaves no arithmetic here) and show what it returned;
// each way on writes the form's text to the output text first.
#include <memory>
#include <string>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "common/session_header.h"
#include "common/simplex_stopping.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/output_text_file.h"
#include "files/regular_file.h"
#include "files/write_failure.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "forms/simplex_options.h"
#include "forms/unappended_text.h"
#include "num/optim/nelder_mead.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/svar/svar_text.h"
#include "timeseries/var/svar_forms.h"
#include "timeseries/var/svar_road.h"
#include "timeseries/var/var_wald_form.h"
#include "timeseries/var/var_working_time.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The name this form is shown under in ShowMainForm; the names of the other two structural forms
// stand in svar_forms.h.
constexpr const char* kSvarEstimationForm = "VBernanke3";

void Say(const std::string& text) { ShowMessage(text, 48, "Module " + ProgramName()); }

// Built afresh at each call, so the data folder's path is the current one and the pattern A and
// the route come from the inputs the form was given.
SvarRoadInputs RoadOf(const SvarInputs& in) { return {DataFolderPath(), in.hub.model.seriesNames, in.A, in.route}; }

// An empty list stays silent, so callers hand over the list of every run without testing it first.
void SayUnwritten(const std::vector<std::string>& unwritten) {
  if (unwritten.empty()) return;
  Say("These hand-over files could not be written: " + UnwrittenNames(DataFolderPath(), unwritten) + ".");
}

// The outcome of the append goes to the user and not to the caller: a form that calls this goes on
// to its next step whether or not the text was written.
void AppendOutput(const std::string& bytes) {
  const OutputAppend a = AppendOutputText(OutputTextPath(), bytes);
  SayUnappendedText(a, "The results", "Module " + ProgramName(), 48);
}

// After the structural estimate: its Wald tests when the file offers two
// coefficients or more, else the responses to the structural innovations.
void ShowAfterStructuralEstimate(const SvarInputs& in) {
  // Both ways end at the responses: directly here, or through the "next" step of the Wald form.
  // The lambdas capture the inputs by copy, because they are called after this function has
  // returned and its reference parameter may be gone.
  if (SvarOffersWaldTests(RoadOf(in))) {
    VarWaldInputs w;
    w.model = in.hub.model;
    w.next = [hub = in.hub](const VarModel&) { ShowVarResponses(hub); };
    w.respecifyStructure = [in] { ShowSvarModel(in); };
    ShowVarWaldTests(w);
    return;
  }
  ShowVarResponses(in.hub);
}

Control& SvarButton(ui::Form& f, const char* name, const char* caption, int left, int top, int width) {
  Control& b = f.add(Kind::CommandButton, name, left, top, width, 375);
  b.setCaption(caption);
  return b;
}

// Locked, so the text can be read and scrolled but not typed over. That matters because the forms
// read this text back from the box when they write it to the output.
Control& TextBox(ui::Form& f, const char* name, int left, int top, int width, int height) {
  Control& t = f.add(Kind::TextBox, name, left, top, width, height);
  t.setMultiLine(true);
  t.setLocked(true);
  t.setScrollBars(3);
  t.setBackColor(kWhite);
  return t;
}

// --- VBernanke2 -------------------------------------------------------------------

class SvarIdentificationForm : public ui::Form {
 public:
  explicit SvarIdentificationForm(SvarInputs in) : Form(kSvarIdentificationForm), in_(std::move(in)) {
    move(-30, 255, 9255, 7320);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9135, 375);
    Text1 = &TextBox(*this, "Text1", 120, 600, 8800, 5055);
    Command2 = &SvarButton(*this, "Command2", "Respecify model", 120, 5760, 2055);
    Command4 = &SvarButton(*this, "Command4", "Method 2", 4680, 5760, 2055);
    Command1 = &SvarButton(*this, "Command1", "Continue", 6840, 5760, 2055);
    // Neither way on exists before the check has ended; Identified decides which of the two
    // buttons appear.
    Command1->setVisible(false);
    Command4->setVisible(false);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      // Before the showing: its first activation runs the check, which
      // places the method buttons.
      AlignRightEdges(*Command1, *Text1);
      show();
    };
    // Activation comes again whenever the window regains the focus, and without the guard each
    // return would start the check anew.
    onActivate = [this] {
      if (FirstActivation()) Identify();
    };
    // The caption carries the state: it reads "Method 1" only when Identified offered a choice.
    // Otherwise the button still says "Continue", and the empty string makes Leave add no line
    // about a method.
    Command1->onClick = [this] { Leave(Command1->caption() == "Method 1" ? "Method 1 has been chosen." : ""); };
    Command4->onClick = [this] { Leave("Method 2 has been chosen."); };
    // This button writes the text itself together with its closing remark, so the held write is
    // released first; left in place it could add the same text a second time.
    Command2->onClick = [this] {
      kept_.Release();
      AppendOutput(kCrLf + Text1->text() + kCrLf + kCrLf + "Model will be respecified or abandoned!" + kCrLf);
      setMousePointer(11);
      ShowVarHub(in_.hub);
    };
  }

 private:
  // The check off the window's thread, each stage named in the title as
  // it begins.
  void Identify() {
    setMousePointer(11);
    Label0->setCaption(" Checking the identification of the structural model. Please wait ...");
    StyleTitleLabel(*this, *Label0);
    // Blocked until Identified enables it again, so the model cannot be respecified while its
    // check is running.
    Command2->setEnabled(false);
    refresh();
    work_.Start({Command1, Command2, Command4},
                [this, road = RoadOf(in_)](Work::Task& task) {
                  return IdentifySvar(road, [this, &task](const std::string& caption) {
                    // The stages are announced from the working thread, but a label may be changed
                    // only on the window's thread, so each caption is posted there. The caption is
                    // captured by copy because the reference ends with the callback.
                    task.post([this, caption] { Label0->setCaption(caption); });
                  });
                },
                {.progress = {}, .beat = {}, .finished = [this](SvarIdentificationRun&& run) { Identified(run); }});
  }

  void Identified(const SvarIdentificationRun& run) {
    Text1->setText(run.text);
    // Written as the buttons write it, the frame's close too.
    kept_.Hold([this] { AppendOutput(kCrLf + Text1->text() + kCrLf); });
    Label0->setCaption(run.caption);
    Command2->setEnabled(true);
    if (run.end == SvarIdentificationEnd::ChooseMethod) {
      Command1->setCaption("Method 1");
      // "Method 1" takes the middle, "Method 2" the right edge.
      const double right = Command1->left();
      // The left edge of Command1 is saved before it is overwritten, which makes this a swap. With
      // the edges of the constructor, Command1 goes from 6840 to 4680 and Command4 from 4680 to
      // 6840; the alignment at load may have shifted the right-hand one a little. It must happen
      // once only, which the guard on the first activation ensures.
      Command1->setLeft(Command4->left());
      Command4->setLeft(right);
      Command4->setVisible(true);
    }
    // Shown for each end but Respecify, where "Respecify model" remains the only button.
    Command1->setVisible(run.end != SvarIdentificationEnd::Respecify);
    setMousePointer(0);
    Text1->setFocus();
    SayUnwritten(run.unwritten);
  }

  // The text to both output files, with the chosen method's line.
  void Leave(const std::string& chosen) {
    setMousePointer(11);
    kept_.Release();
    // For the text T and method 2 the body is T, a line break, an empty line, "Method 2 has been
    // chosen." and a final line break. With no method chosen it is T and the line break.
    const std::string body = Text1->text() + (chosen.empty() ? "" : kCrLf + kCrLf + chosen) + kCrLf;
    AppendOutput(kCrLf + body);
    // The last two characters, the final line break, are cut off because the body is passed on as
    // a line without its end. The estimation form reads this file back as the text above its own
    // results.
    if (!ReplaceWithLines(DataFolderFile(kSessionTextFile), {body.substr(0, body.size() - 2)}))
      Say("The file TAVOLIN.DAT/" + std::string(kSessionTextFile) + " cannot be written" +
          WriteFailureSuffix(DataFolderFile(kSessionTextFile)) + ".");
    // rfind with position 0 can match only at the very start, so this asks whether the line begins
    // with "Method 2". "Method 1 has been chosen." and the empty string both go on to the step
    // after the estimate.
    if (chosen.rfind("Method 2", 0) == 0) {
      std::error_code ec;
      // The solution of method 1 becomes the start of the simplex. Without overwrite_existing the
      // start file of an earlier model would make the copy fail. The error code keeps a file error
      // from being thrown; the form then stays open and says so.
      std::filesystem::copy_file(DataFolderFile(kStructuralSolutionFile), DataFolderFile(kStructuralStartFile),
                                 std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) {
        setMousePointer(0);
        return Say("The start values cannot be copied to TAVOLIN.DAT/" + std::string(kStructuralStartFile) + ".");
      }
      return ShowSvarEstimation(in_);
    }
    ShowAfterStructuralEstimate(in_);
  }

  SvarInputs in_;
  Control *Label0, *Text1, *Command1, *Command2, *Command4;
  KeptOnLeaving kept_{*this};
  using Work = LongWork<SvarIdentificationRun>;
  Work work_;  // last: a form that goes away takes its work with it
};

// --- VBernanke3 -------------------------------------------------------------------

class SvarEstimationForm : public ui::Form {
 public:
  explicit SvarEstimationForm(SvarInputs in) : Form(kSvarEstimationForm), in_(std::move(in)) {
    move(0, 0, 9525, 6495);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9525, 375);
    Label1 = &add(Kind::Label, "Label1", 120, 540, 4000, 255);
    Label1->setCaption("SIMPLEX iteration results:");
    Command6 = &SvarButton(*this, "Command6", "Simplex options", 6420, 420, 2500);
    Text1 = &TextBox(*this, "Text1", 120, 840, 8800, 4935);
    Command3 = &SvarButton(*this, "Command3", "Respecify model", 120, 5880, 2500);
    Command4 = &SvarButton(*this, "Command4", "Done with Simplex iteration", 3480, 5880, 2500);
    Command2 = &SvarButton(*this, "Command2", "Start Simplex iteration", 6420, 5880, 2500);
    // Placed exactly on Command2: Finish hides the start button before Finished shows this one, so
    // the two are not seen together.
    Command5 = &SvarButton(*this, "Command5", "Continue", 6420, 5880, 2500);
    onLoad = [this] { Load(); };
    // Only the first activation sets the title; later ones would wipe out the log-likelihood that
    // Ran puts there.
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" Maximum likelihood estimation of the structural VAR model");
      StyleTitleLabel(*this, *Label0);
    };
    Command2->onClick = [this] { Run(); };
    Command6->onClick = [this] { ShowSimplexOptions(simplex_); };
    Command4->onClick = [this] { Finish(); };
    Command3->onClick = [this] {
      setMousePointer(11);
      ShowVarHub(in_.hub);
    };
    Command5->onClick = [this] {
      setMousePointer(11);
      ShowAfterStructuralEstimate(in_);
    };
  }

 private:
  std::filesystem::path Log() const { return DataFolderFile(kStructuralRunLogFile); }

  // The form's text before the runs: the identification's, as it left it.
  std::string SessionText() const {
    // When the file cannot be read the text is just one line break, and the form works without the
    // identification's text.
    const auto lines = ReadLines(DataFolderFile(kSessionTextFile));
    std::string text;
    if (lines)
      for (const std::string& line : *lines) text += line + kCrLf;
    return text + kCrLf;
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    // There is nothing to finish until a run has been logged; Ran enables the button.
    Command4->setEnabled(false);
    Command5->setVisible(false);
    Label1->setVisible(false);
    Text1->setText(SessionText());
    model_ = StructuralModel::FromPattern(in_.A);
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 1;
    simplex_.seed = kDefaultSimplexSeed;
    // The log is begun anew with the number of unknowns of this model, so that Run and Finish do
    // not pick a best solution that belongs to another pattern. A failure is reported but does not
    // keep the form from opening.
    if (!StartStructuralRunLog(Log(), model_.unknownCount()))
      Say("The run log TAVOLIN.DAT/" + std::string(kStructuralRunLogFile) + " cannot be written" +
          WriteFailureSuffix(Log()) + ".");
    show();
    Text1->setFocus();
    AlignRightEdges(*Command2, *Text1);
    AlignRightEdges(*Command5, *Text1);
  }

  // One simplex run from the best logged solution, or from the moment
  // solution while the log is empty; its seed goes to the log with it.
  void Run() {
    setMousePointer(11);
    // Read again before every run, with each refusal checked before the text box is cleared, so a
    // refused start leaves the earlier results on screen.
    const SvarNonstructural ns = ReadSvarNonstructural(RoadOf(in_));
    if (!ns.refusal.empty()) {
      setMousePointer(0);
      return Say(ns.refusal);
    }
    const auto log = ReadStructuralRunLog(Log());
    if (!log) {
      setMousePointer(0);
      return Say("The run log cannot be read: " + log.failure().cause);
    }
    SvarSimplexSpecification spec;
    spec.model = model_;
    spec.sigma = ns.sigma;
    spec.n = ns.n;
    // The pointer leads into the log, which must stay alive until the values are taken. The Map
    // only views them; the assignment to spec.start makes the copy that the search keeps.
    if (const StructuralRun* best = BestStructuralRun(*log)) {
      spec.start = Eigen::Map<const Eigen::VectorXd>(best->b.data(), static_cast<Eigen::Index>(best->b.size()));
    } else {
      const auto start = ReadStructuralStartFile(DataFolderFile(kStructuralStartFile));
      // One value is needed for each unknown: a pattern with 3 unknowns refuses a file of 2 or 4
      // values.
      if (!start || static_cast<int>(start->size()) != model_.unknownCount()) {
        setMousePointer(0);
        return Say("The start values in TAVOLIN.DAT/" + std::string(kStructuralStartFile) + " cannot be read.");
      }
      spec.start.resize(static_cast<Eigen::Index>(start->size()));
      // The values pass through single precision, so 0.1 starts as about 0.1000000015. A start
      // taken from the log is not rounded this way.
      for (size_t i = 0; i < start->size(); ++i)
        spec.start(static_cast<Eigen::Index>(i)) = static_cast<double>(static_cast<float>((*start)[i]));
    }
    // Rules and seed are fixed for the run here; what the options form changes afterwards counts
    // from the next run on.
    spec.rules = simplex_.rules;
    spec.seed = simplex_.seed;
    Text1->setText("");
    Label1->setVisible(true);
    Label0->setCaption(" Simplex iteration");
    // The specification is moved into the task, so the search works on its own data and does not
    // touch the form's members from its thread.
    search_.Start(
        {Command2, Command3, Command4, Command6},
        [spec = std::move(spec)](Search::Task& task) {
          SvarSimplexCallbacks callbacks;
          // The line is written on the window's thread, for the
          // iterations shown only.
          callbacks.progress = [&task](const SimplexProgress& p) {
            // The simplex minimises the negative log-likelihood, so the sign is turned back for
            // the display: a best value of 250.5 is reported as -250.5. The point is copied, since
            // the note is read later on another thread.
            if (p.kind == SimplexProgress::Kind::Iteration)
              task.report({p.iteration, -p.best, std::vector<double>(p.bestPoint.begin(), p.bestPoint.end())});
          };
          // The search asks this as it goes, which is how a cancelled task comes to an end early.
          callbacks.interrupted = [&task] { return task.cancelled(); };
          return EstimateSvarBySimplex(spec, callbacks);
        },
        {.progress =
             [this](const SearchNote& note) {
               // Each note replaces the one before, so the box shows the latest reported iteration
               // and not a growing list.
               Text1->setText(SvarSimplexProgressLine(note.iteration, note.logLikelihood, note.b));
             },
         .beat = {},
         .finished = [this, ns](SvarMlEstimate&& e) { Ran(e, ns); }});
  }

  void Ran(const SvarMlEstimate& e, const SvarNonstructural& ns) {
    // An input the search refuses leaves no trace: nothing is logged, no ending is added and the
    // seed stays as it was.
    if (e.status == NumericStatus::InvalidInput) {
      setMousePointer(0);
      return Say("The simplex cannot start from these values.");
    }
    const StructuralRun run{e.logLikelihood, e.maxAbsDeviation, e.seed,
                            std::vector<double>(e.b.data(), e.b.data() + e.b.size())};
    if (!AppendStructuralRun(Log(), run)) Say("The run could not be added to the run log.");
    // Added once per run in the order of the log, since Finish finds the ending of the chosen run
    // by its position there.
    endings_.push_back(e.ending);
    // A restart draws its start simplex from the next seed of the stream,
    // so that a session's restarts repeat too; the log keeps each seed.
    simplex_.seed = SimplexSeedOf(simplex_.seed, 1);
    const Eigen::MatrixXd B = StructuralB(model_, e.b);
    std::string text = StructuralSolutionText(e.b, e.logLikelihood, NonstructuralLogLikelihood(ns.sigma, ns.n));
    // An inverse of size 0 is the sign that Var(u) has none; the text then says so in place of the
    // matrix.
    text += "Matrix B'B:" + kCrLf + StructuralMatrixRows(B.transpose() * B) + "which should be close to:" + kCrLf +
            (ns.sigmaInverse.size() > 0 ? StructuralMatrixRows(ns.sigmaInverse)
                                        : "(Var(u) is singular: it has no inverse)" + kCrLf) +
            kCrLf;
    text += "Seed of the start simplex: " + std::to_string(e.seed) + kCrLf;
    text += "It is recommended to restart the simplex iteration until the" + kCrLf +
            "log-likelihood and the ML estimates do not change anymore." + kCrLf;
    Text1->setText(text);
    Label0->setCaption(e.converged() ? " Log-Likelihood = " +
                                           std::string(TrimBlanks(FormatNum(e.logLikelihood, "##########.000000")))
                                     : " Not converged: " + EndingWords(e.ending));
    Command2->setCaption("Restart Simplex iteration");
    // Enabled after a run that did not converge too: it is in the log and may be the best one
    // there.
    Command4->setEnabled(true);
    setMousePointer(0);
    Text1->setFocus();
  }

  // The default covers each ending without words of its own. Converged would land there as well,
  // so callers ask only about searches that did not converge.
  static std::string EndingWords(IterationEnding ending) {
    switch (ending) {
      case IterationEnding::IterationLimit:
        return "iteration limit reached";
      case IterationEnding::Flat:
        return "flat simplex";
      case IterationEnding::StillImproving:
        return "still improving at the last restart";
      default:
        return "the search ended early";
    }
  }

  // The final output off the window's thread, its working time counting
  // in the title meanwhile.
  void Finish() {
    setMousePointer(11);
    clock_.Start(" Structural VAR model: Wait for output", ". Working time");
    // The caption is optional. It is taken as present here because the clock has just been
    // started; the beat below tests it each time.
    Label0->setCaption(*clock_.Caption());
    for (Control* c : {Command4, Command3, Command5}) c->setEnabled(false);
    Command2->setVisible(false);
    refresh();
    const auto log = ReadStructuralRunLog(Log());
    // A log that cannot be read and a log without a run both give null and end in the same
    // message.
    const StructuralRun* best = log ? BestStructuralRun(*log) : nullptr;
    if (!best) {
      SvarFinalRun run;
      run.text = "The run log holds no run." + kCrLf;
      run.caption = " Try again";
      // Converged is passed because no search was chosen, which keeps the remark about a failed
      // search out of the text.
      return Finished(run, IterationEnding::Converged);
    }
    // The log was begun by this form, so its runs are this form's runs.
    const auto at = static_cast<size_t>(best - log->runs.data());
    // The distance from the first run is the index: if the third run is the best, at is 2 and
    // endings_[2] belongs to it. An index beyond the list counts as Converged and adds no remark.
    const IterationEnding ending = at < endings_.size() ? endings_[at] : IterationEnding::Converged;
    // The chosen run is copied into the task, because best points into the log, a local that is
    // gone when Finish returns while the work still runs.
    work_.Start({Command3, Command4, Command5},
                [this, road = RoadOf(in_), chosen = *best, ending](Work::Task& task) {
                  return FinishSvarEstimate(road, chosen, ending, [this, &task](const std::string& caption) {
                    // Posted like the captions of the identification: the clock is also read by
                    // the beat, so both use it on the window's thread.
                    task.post([this, caption] { clock_.Retitle(caption); });
                  });
                },
                {.progress = {},
                 .beat =
                     [this] {
                       if (const auto shown = clock_.Caption()) Label0->setCaption(*shown);
                     },
                 .finished = [this, ending](SvarFinalRun&& run) { Finished(run, ending); }});
  }

  // ending: how the search of the chosen run ended.
  void Finished(SvarFinalRun& run, IterationEnding ending) {
    // Added before the text is shown and written, so the screen and the output file carry the same
    // remark.
    if (ending != IterationEnding::Converged)
      run.text += "The simplex search of this solution did not converge: " + EndingWords(ending) + "." + kCrLf;
    Text1->setText(SessionText() + run.text);
    Label0->setCaption(run.caption);
    Command3->setEnabled(true);
    // A run that is not complete writes nothing to the output and offers no "Continue"; "Respecify
    // model" is enabled either way.
    if (run.complete) {
      // The identification text reached the output text when method 2 was
      // chosen; only the results follow it.
      AppendOutput(kCrLf + run.text);
      Command5->setVisible(true);
      Command5->setEnabled(true);
    }
    setMousePointer(0);
    Text1->setFocus();
    SayUnwritten(run.unwritten);
  }

  SvarInputs in_;
  StructuralModel model_;
  SimplexSettings simplex_;               // outlives the options form opened over this one
  std::vector<IterationEnding> endings_;  // how each logged run ended
  VarWorkingTime clock_;
  Control *Label0, *Label1, *Text1, *Command2, *Command3, *Command4, *Command5, *Command6;
  struct SearchNote {
    double iteration = 0, logLikelihood = 0;
    std::vector<double> b;  // the best vertex
  };
  using Search = LongWork<SvarMlEstimate, SearchNote>;
  using Work = LongWork<SvarFinalRun>;
  // Members are destroyed in reverse order, so the two tasks go while the clock and the other
  // members they use still exist. New members belong above this line.
  Search search_;  // with work_ last: a form that goes away takes its work with it
  Work work_;
};

}  // namespace

// The inputs are captured by copy because the reference may lead into the form that is being left;
// the new form then owns its own set.
void ShowSvarIdentification(const SvarInputs& in) {
  ShowMainForm(kSvarIdentificationForm, [in] { return std::make_unique<SvarIdentificationForm>(in); });
}

// Expects the session text and the start values on disk, both written when method 2 is chosen:
// Load shows the first, and the first run starts from the second.
void ShowSvarEstimation(const SvarInputs& in) {
  ShowMainForm(kSvarEstimationForm, [in] { return std::make_unique<SvarEstimationForm>(in); });
}

}  // namespace tav

// NLMODEL3: the estimation form of the nonlinear programs. It offers start
// values (random draws inside the bounds, or the first-stage estimates in
// the second GMM stage), runs the Nelder-Mead simplex on the objective of
// the running program's mode as often as the user wants, by hand or by
// automatic restarts from the last solution, takes the best run as the
// solution (Done) and hands it to the results of the mode (Continue).
//
// The form works on the run the model review prepared (or, in CURVMOM's
// second stage, the run the first stage handed on). The simplex runs off the
// window's thread (regression/nonlinear/simplex_runner.h), so the window
// stays responsive: "Interrupt simplex iteration", offered in every run, and
// the auto-restart box act at once, and the progress reaches Label0 and
// Text1 on the window's thread at most every 50 ms. One click on
// Start runs the engine's sequence, restarted until a restart confirms the
// minimum; the title says "successfully completed" only then, and else why
// the runs stopped, and the seed of the runs is shown (Label1) and handed on
// with the solution to the session text.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/integration_grid.h"
#include "common/model_session.h"
#include "common/nonlinear_run.h"
#include "common/number_entry.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "common/session_header.h"
#include "common/simplex_stopping.h"
#include "files/codepage.h"
#include "files/debug_log_files.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "files/session_file_names.h"
#include "files/simplex_run_records.h"
#include "forms/model_form_support.h"
#include "forms/simplex_options.h"
#include "forms/unappended_text.h"
#include "num/nonlinear/nonlinear_estimate.h"
#include "platform/app.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "regression/nonlinear/nl_side_forms.h"
#include "regression/nonlinear/nonlinear_forms.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "regression/nonlinear/nonlinear_results.h"
#include "regression/nonlinear/simplex_runner.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/nonlinear/evaluation_messages.h"
#include "text/optim/simplex_ending.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;
namespace fs = std::filesystem;

constexpr int kHourglass = 11;
const char* const kStartWarning = "WARNING: If the start values are too far off, the simplex iteration may get stuck!";

// One value per line, each line ending in CR LF.
std::string ValueLines(const std::vector<double>& b) {
  std::string text;
  for (double v : b) text += Whole(v) + kCrLf;
  return text;
}

std::string ObjectiveText(double v) { return FormatNum(v, "00.000000E+000"); }

std::string Coordinates(std::span<const double> b) {
  std::string text;
  for (double v : b) text += FormatNum(v, "00.0000000E+000 ");
  return text;
}

// The iteration line: the counter, the objective as shown and the point.
std::string IterationLine(double c, const std::string& label, double shown, std::span<const double> b) {
  return "Iteration " + FormatNum(c, "####0") + " " + label + ": " + ObjectiveText(shown) + " Parameters:  " + kCrLf +
         Coordinates(b);
}

// The lines of a text, a line ending at CR LF, CR or LF; a last line
// without an end counts, and so does the empty line after a final end.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

// How a run of a sequence ended while the sequence goes on, as Label0 says it.
std::string RunCaption(const SimplexResult& r) {
  if (r.stop == IterationEnding::Converged)
    return " SIMPLEX run met the stopping rule; restarting from its best vertex to confirm it";
  return " SIMPLEX run ended; restarting from its best vertex";
}

// How the runs of one start ended, as Label0 says it: success only where a
// restart confirmed the minimum and it lies inside the bounds.
std::string SequenceCaption(const SimplexSequenceResult& r) {
  return SimplexSequenceCaption(OnBoundIf(r.ending, SolutionOnBound(r)), r.singularHereOnly);
}

ObjectiveMode ObjectiveModeOf(const NonlinearMode& mode) {
  if (mode.likelihood()) return ObjectiveMode::NegativeLogLikelihood;
  if (mode.leastSquares()) return ObjectiveMode::SumOfSquares;
  if (mode.moments()) return ObjectiveMode::Moments;
  return ObjectiveMode::None;
}

class NLModel3 : public ui::Form {
 public:
  explicit NLModel3(NonlinearRunState run) : Form("NLMODEL3"), run_(std::move(run)) {
    move(0, 0, 9480, 6900);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Simplex iteration");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 7680, 255);
    Text1 = &add(Kind::TextBox, "Text1", 120, 750, 7680, 1335);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Label4 = &add(Kind::Label, "Label4", 120, 2200, 3120, 255);
    Label4->setCaption("Start values of the parameters:");
    Text4 = &add(Kind::TextBox, "Text4", 120, 2470, 3120, 2040);
    Text4->setMultiLine(true);
    Text4->setScrollBars(2);
    Text4->setForeColor(kTextRed);
    Label2 = &add(Kind::Label, "Label2", 3360, 2200, 4440, 2040);
    Label2->setForeColor(kTextNavy);
    Label2->setWordWrap(true);
    Check1 = &add(Kind::CheckBox, "Check1", 3360, 4290, 4440, 255);
    Check1->setCaption("New start values are consistent estimates");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 4620, 2055, 375);
    Command1->setCaption("Start iteration");
    Command5 = &add(Kind::CommandButton, "Command5", 2280, 4620, 2295, 375);
    Command5->setCaption("Random start values");
    Command6 = &add(Kind::CommandButton, "Command6", 4680, 4620, 2295, 375);
    Command6->setCaption("Redo model / bounds");
    Command6->setEnabled(false);
    Command7 = &add(Kind::CommandButton, "Command7", 120, 5100, 4455, 375);
    Command7->setCaption("Simplex method:  How it works, and stopping rules");
    Check3 = &add(Kind::CheckBox, "Check3", 4680, 5100, 2895, 375);
    Check3->setCaption("Debug (make log file)");
    Check4 = &add(Kind::CheckBox, "Check4", 120, 5580, 3855, 375);
    Check4->setCaption("Auto restart until manual interruption");
    Command8 = &add(Kind::CommandButton, "Command8", 4080, 5580, 2895, 375);
    Command8->setCaption("Interrupt simplex iteration");
    Command2 = &add(Kind::CommandButton, "Command2", 7920, 4620, 1335, 375);
    Command2->setCaption("Done");
    Command2->setDefault(true);
    Command3 = &add(Kind::CommandButton, "Command3", 7920, 5100, 1335, 375);
    Command3->setCaption("Continue");
    Command4 = &add(Kind::CommandButton, "Command4", 7920, 5580, 1335, 375);
    Command4->setCaption("Cancel");
    Check2 = &add(Kind::CheckBox, "Check2", 120, 6060, 4740, 255);
    Check2->setCaption("Display estimation results in floating point notation");
    Check5 = &add(Kind::CheckBox, "Check5", 120, 6360, 4740, 255);
    Check5->setCaption("Display the asymptotic variance matrix");
    Command9 = &add(Kind::CommandButton, "Command9", 4920, 6060, 3480, 375);
    Command9->setCaption("Open this text in a text editor");
    Command10 = &add(Kind::CommandButton, "Command10", 4920, 6450, 3480, 375);
    Command10->setCaption("Write this text to TAVOLIN\\OUTPUT.TXT");
    Text2 = &add(Kind::TextBox, "Text2", 8400, 6060, 400, 315);
    Text3 = &add(Kind::TextBox, "Text3", 8880, 6060, 400, 315);
    List2 = &add(Kind::ListBox, "List2", 8400, 6420, 400, 400);
    StartValues = &add(Kind::ListBox, "StartValues", 8880, 6420, 400, 400);

    onLoad = [this] { Load(); };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      if (!FirstActivation()) return;
      if (run_.modelHasIntegral)
        ShowIntegrationGridChoice([this, alive = alive_](int16_t m) {
          if (*alive) run_.integrationGridSize = m;
        });
    };
    onUnload = [this] { work_.Cancel(); };
    Command1->onClick = [this] { StartIteration(); };
    Command5->onClick = [this] { RandomOrUndo(); };
    Check1->onClick = [this] { ConsistentClicked(); };
    Check4->onClick = [this] { AutoRestartClicked(); };
    Command8->onClick = [this] { InterruptClicked(); };
    Command2->onClick = [this] { ShowSolution(); };
    Command3->onClick = [this] { ContinueClicked(); };
    Command6->onClick = [] { ShowFormByName("NLMODEL2"); };
    Command7->onClick = [this] { ShowSimplexOptions(simplex_); };
    Command9->onClick = [this] { OpenTextInEditor(); };
    Command10->onClick = [this] { AppendTextToOutput(); };
    Command4->onClick = [this] {
      work_.Cancel();
      EndModule();
    };
    Text4->onChange = [this] { StartValuesEdited(); };
  }

  ~NLModel3() override { *alive_ = false; }

  Control *Label0, *Label1, *Text1, *Label4, *Text4, *Label2, *Check1, *Command1, *Command5, *Command6, *Command7,
      *Check3, *Check4, *Command8, *Command2, *Command3, *Command4, *Check2, *Check5, *Command9, *Command10, *Text2,
      *Text3, *List2, *StartValues;

 private:
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  const NonlinearMode& Mode() const { return NL(); }
  int K() const { return run_.parameterCount; }
  bool SecondGmmStage() const { return Mode().moments() && run_.gmmRound >= 2; }
  double Shown(double f) const { return Mode().objectiveIsNegated ? -f : f; }
  fs::path RunFile() const { return DataFolderFile(kSimplexRunFile); }

  void Busy(bool on) {
    busy_ = on;
    setMousePointer(on ? kHourglass : 0);
  }

  std::vector<double> DrawStartValues() {
    std::vector<double> b(static_cast<size_t>(K()));
    for (size_t i = 0; i < b.size(); ++i) {
      const float u = UniformRandom(0);
      b[i] = run_.lower[i] + (run_.upper[i] - run_.lower[i]) * TriangularFraction(u);
    }
    return b;
  }

  void SetStartValues(const std::vector<double>& b) {
    StartValues->clear();
    StartValues->addItem(NumToText(static_cast<double>(b.size())));
    for (double v : b) StartValues->addItem(NumToText(v));
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text4);
    ApplyListFont(*Text2);
    ApplyListFont(*Text1);
    Check4->setValue(0);
    for (Control* c : {Command8, Command9, Command10, Check4, Text2, Text3, List2, StartValues, Check1, Check2, Check5,
                       Command5, Command2, Command3})
      c->setVisible(false);
    switches_.autoRestart.store(false);
    switches_.interrupt.store(false);
    Busy(true);
    Label2->setVisible(true);
    std::string note;
    if (SecondGmmStage())
      note =
          "The initial values of the parameters are the previous GMM parameter estimates on the basis of the weight "
          "matrix W = I. You may change them now. If you repeat the iterations, starting either from the last GMM "
          "results or randomly drawn start values, the best solution of all the iteration runs will be chosen. ";
    else
      note =
          "The initial values of the parameters have been drawn randomly from the triangular distribution on the "
          "hypercube formed by the lower- and upperbounds of the parameters. You may change them now. If you repeat "
          "the iterations, the best solution of all the iteration runs will be chosen. ";
    Label2->setCaption(note + kCrLf + kStartWarning);
    Command1->setCaption("Start");
    Command1->setVisible(true);

    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.randomStart = 1;
    simplex_.seed = kDefaultSimplexSeed;
    // The random start values come from the same seed, so that a session
    // repeats from its first draw on.
    if (!ProgramRandomState().runSeed) ProgramRandomState().runSeed = simplex_.seed;
    // A default that cannot be read only means the standard grid.
    const ReadResult<int16_t> grid = ReadNumericalIntegrationGrid();
    run_.integrationGridSize = grid ? *grid : kDefaultIntegrationGrid;

    Text1->setText("");
    Label1->setCaption("SIMPLEX iteration results:");
    const NonlinearRunState& run = run_;
    Text2->setText(NumToText(run.variableCount));
    Text3->setText(NumToText(K()));
    List2->clear();
    List2->addItem(NumToText(run.variableCount));
    List2->addItem(NumToText(K()));
    for (int i = 0; i < K(); ++i) {
      List2->addItem(NumToText(run.lower[static_cast<size_t>(i)]));
      List2->addItem(NumToText(run.upper[static_cast<size_t>(i)]));
    }
    std::vector<double> b;
    if (SecondGmmStage() && run.startValues.size() == static_cast<size_t>(K())) {
      b = run.startValues;
      startValuesRandom_ = false;
    } else {
      b = DrawStartValues();
      startValuesRandom_ = true;
    }
    SetStartValues(b);
    Text4->setText(ValueLines(b));
    if (!ClearSimplexRunRecords(RunFile())) model_forms::ReportUnwrittenFile(RunFile());
    sequences_.clear();
    Busy(false);
    Command1->setFocus();
  }

  // The start values: StartValues, overridden line by line by Text4 as
  // written to STARTVAL.TMP and read back. false when the user cancelled
  // the entry of a value that is no number (the program then ends).
  std::vector<double> ReadStartValues() {
    std::vector<double> b(static_cast<size_t>(K()), 0.0);
    for (int i = 0; i < K() && i + 1 < StartValues->listCount(); ++i)
      b[static_cast<size_t>(i)] = ReadNumber(StartValues->list(i + 1)).value;
    const std::string text = Text4->text() + kCrLf;
    if (!ReplaceHandOverFileContents(DataFolderFile(kStartValuesFile), Utf8ToCp1252(text)))
      model_forms::ReportUnwrittenFile(DataFolderFile(kStartValuesFile));
    std::string bytes;
    if (!ReadFileContents(DataFolderFile(kStartValuesFile), bytes)) bytes = text;
    std::vector<std::string> lines = SplitLines(Cp1252ToUtf8(bytes));
    // The line break after the last line ends it and starts no line of its own.
    if (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) lines.pop_back();
    for (size_t j = 0; j < lines.size() && j < b.size(); ++j) {
      const NumberEntry e = TextToNum(lines[j]);
      if (e.cancelled) EndModule();
      b[j] = e.value;
    }
    return b;
  }

  NonlinearObjectiveInputs ObjectiveInputs() const {
    const NonlinearRunState& run = run_;
    NonlinearObjectiveInputs in;
    in.program = run.program;
    in.data = run.data;
    in.lower = run.lower;
    in.upper = run.upper;
    in.mode = ObjectiveModeOf(Mode());
    in.weight = run.gmmWeight;
    in.options = run.evaluation;
    in.options.integrationGridSize = run.integrationGridSize;
    in.options.treatmentGridSize = run.integrationGridSize;
    return in;
  }

  void StartIteration() {
    Busy(true);
    debug_ = Check3->value() == 1;
    Check3->setEnabled(false);
    Command2->setVisible(false);
    for (Control* c : {Command5, Command6, Command1, Command7, Text4}) c->setEnabled(false);
    // Whatever the stopping rules, a run can always be stopped.
    Command8->setCaption("Interrupt simplex iteration");
    Command8->setEnabled(true);
    Command8->setVisible(true);
    std::vector<double> b = ReadStartValues();

    if (Check1->visible()) {
      Check1->setVisible(false);
      if (Mode().moments() && !SecondGmmStage()) {
        startValuesRandom_ = Check1->value() != 1;
        if (Check1->value() == 1) {
          ConsistentStart(b);
          return;
        }
      }
    }
    StartRuns(std::move(b));
  }

  void ConsistentStart(const std::vector<double>& b) {
    Text1->setText("");
    NonlinearObjective objective(ObjectiveInputs());
    const double f = objective(b);
    Text1->setText(IterationLine(0, Mode().objectiveLabel, Shown(f), b) + " Consistent initial estimates");
    if (!AppendSimplexRunRecord(RunFile(), {f, b})) model_forms::ReportUnwrittenFile(RunFile());
    ShowSolution();
    Command7->setEnabled(true);
  }

  void StartRuns(std::vector<double> b) {
    SimplexRunRequest request;
    request.objective = ObjectiveInputs();
    request.start = std::move(b);
    request.rules = simplex_.rules;
    request.seed = simplex_.seed;
    // Least squares (CURVFIT) from several seeds, so that a local minimum
    // one seed settles in is found out and named; the likelihood and the
    // moments keep their one sequence, and OPTLIK its time.
    request.seeds = Mode().leastSquares() ? kDefaultSimplexSeeds : 1;
    if (debug_) {
      const fs::path definitions = DataFolderFile(kDebugDefinitionsFile);
      const fs::path log = DataFolderFile(kDebugLogFile);
      const DisplayStyle style{Mode().createdLetter, run_.program.initialVariables};
      request.failed = [definitions, log, style](const NonlinearObjective& objective, std::span<const double> b,
                                                 const ModelValueResult& r) {
        if (r.failure.kind == EvaluationFailureKind::None || r.failure.kind == EvaluationFailureKind::InvalidInput)
          return;
        const EvaluationMessage m = EvaluationFailureMessage(objective.inputs().program, r.failure, style);
        if (!WriteEvaluationDebugLog(definitions, log, r.observation, b, objective.workspace().Values(),
                                     r.failure.variable, m.logText))
          model_forms::ReportUnwrittenFile(definitions);
      };
    }
    SimplexRunView view;
    view.runStarted = [this](double f, const std::vector<double>& start) { RunStarted(f, start); };
    view.progress = [this](const SimplexNote& note) { Progress(note); };
    view.runFinished = [this](const SimplexResult& r) { RunFinished(r); };
    view.finished = [this](SimplexSequenceResult&& r) { RunsFinished(r); };
    switches_.autoRestart.store(Check4->value() == 1);
    // The interrupt (Command8) and the automatic restart (Check4) stay at
    // hand while the runs go.
    if (!StartSimplexRuns(work_, {Command1, Command2, Command3, Command5, Command6, Command7, Text4},
                          std::move(request), switches_, std::move(view))) {
      // Runs still going cannot be joined here without freezing the
      // window; the controls come back so that nothing is left unclickable.
      ShowRunsEnded(ReadNumbers(*StartValues));
      ShowMessage("The simplex iteration before is still ending. Please click the button again.", 0,
                  "Simplex iteration");
    }
  }

  void RunStarted(double f, const std::vector<double>& b) {
    Text1->setText(IterationLine(0, Mode().objectiveLabel, Shown(f), b) +
                   " Start values. Wait for making start simplex.");
    simplexBuilt_ = false;
  }

  void Progress(const SimplexNote& note) {
    if (note.kind == SimplexProgress::Kind::StartSimplex) {
      Label0->setCaption(" Start simplex done:  " + FormatNum(note.percent, "##0.0") + "%");
      return;
    }
    if (!simplexBuilt_) {
      simplexBuilt_ = true;
      Check4->setVisible(true);
      runStart_ = ui::SecondsSinceMidnight();
      shownSeconds_ = 0;
    }
    Text1->setText(IterationLine(note.iteration, Mode().objectiveLabel, Shown(note.best), note.bestPoint));
    // The working time, at most once a second, between the iteration captions.
    double elapsed = ui::SecondsSinceMidnight() - runStart_;
    if (elapsed < 0) elapsed += 86400;
    const int seconds = static_cast<int>(std::lround(elapsed));
    if (elapsed > 1 && seconds != shownSeconds_) {
      shownSeconds_ = seconds;
      Label0->setCaption(" Simplex iteration: Working time =" + NumToText(seconds));
    } else {
      Label0->setCaption(" Simplex iteration");
    }
  }

  void RunFinished(const SimplexResult& r) {
    if (!simplexBuilt_) Check4->setVisible(true);
    Text1->setText(IterationLine(r.iterations + 1, Mode().objectiveLabel, Shown(r.f), r.b));
    Label0->setCaption(RunCaption(r));
  }

  // The end of the runs of one start: its best run is the one record of
  // TEMP.TMP it adds, and the title says whether it converged.
  void RunsFinished(const SimplexSequenceResult& r) {
    const bool valid = r.ending != IterationEnding::InvalidInput;
    if (valid) {
      Text1->setText(IterationLine(r.best.iterations + 1, Mode().objectiveLabel, Shown(r.best.f), r.best.b));
      if (!AppendSimplexRunRecord(RunFile(), {r.best.f, r.best.b})) model_forms::ReportUnwrittenFile(RunFile());
      sequences_.push_back(r);
    }
    Label0->setCaption(SequenceCaption(r));
    Label1->setCaption("SIMPLEX iteration results: " + std::to_string(r.runs) + (r.runs == 1 ? " run" : " runs") +
                       ", seed " + std::to_string(r.seed));
    ShowRunsEnded(valid ? r.best.b : ReadNumbers(*StartValues));
  }

  void ShowRunsEnded(const std::vector<double>& b) {
    SetStartValues(b);
    Text4->setEnabled(true);
    Text4->setText(ValueLines(b));
    Label4->setCaption("Start values = Iteration results");
    Command5->setCaption("Random start values");
    Command5->setEnabled(true);
    Command5->setVisible(true);
    Command2->setVisible(true);
    Command1->setCaption("Restart iteration");
    Command1->setEnabled(true);
    Command6->setEnabled(true);
    Command7->setEnabled(true);
    Label2->setCaption(
        std::string("It is recommended to restart the simplex iteration from different random start values, in "
                    "order to avoid flats or getting stuck in a local optimum. The best solution of all the "
                    "iteration runs will be chosen. ") +
        kCrLf + kStartWarning);
    std::string lines;
    for (double v : b) lines += Whole(v) + kCrLf;
    if (!ReplaceHandOverFileContents(DataFolderFile(kLastResultFile), lines))
      model_forms::ReportUnwrittenFile(DataFolderFile(kLastResultFile));
    Busy(false);
    Check4->setValue(0);
    if (!Mode().leastSquares()) Check4->setVisible(false);
    if (Mode().leastSquares()) Command8->setVisible(false);
  }

  static std::vector<double> ReadNumbers(const Control& list) {
    std::vector<double> b;
    for (int i = 1; i < list.listCount(); ++i) b.push_back(ReadNumber(list.list(i)).value);
    return b;
  }

  void RandomOrUndo() {
    if (Command5->caption() == "Random start values") {
      const std::vector<double> b = DrawStartValues();
      SetStartValues(b);
      Text4->setText(ValueLines(b));
      Label4->setCaption("Random start values:");
      startValuesRandom_ = true;
      Command5->setCaption("Undo");
      Command2->setVisible(true);
      return;
    }
    std::string bytes;
    std::string text;
    if (ReadFileContents(DataFolderFile(kLastResultFile), bytes)) {
      std::vector<std::string> lines = SplitLines(bytes);
      if (!bytes.empty()) lines.pop_back();
      for (const std::string& line : lines) text += StripQuotesCopy(line, 0) + kCrLf;
    }
    Text4->setText(text);
    Label4->setCaption("Start values = Iteration results");
    Command5->setCaption("Random start values");
    startValuesRandom_ = true;
  }

  void ConsistentClicked() {
    if (Check1->value() == 1) {
      keptNote_ = Label2->caption();
      Label2->setCaption(
          "The start values are consistent estimates. Therefore, the first GMM iteration round on the basis of the "
          "weight matrix W=I will be skipped when you click the 'Start' button!");
    } else {
      Label2->setCaption(keptNote_);
    }
  }

  void StartValuesEdited() {
    if (busy_) return;
    if (Mode().moments() && !SecondGmmStage() && startValuesRandom_) Check1->setVisible(true);
  }

  void AutoRestartClicked() {
    const bool on = Check4->value() == 1;
    switches_.interrupt.store(false);
    switches_.autoRestart.store(on);
    if (work_.Running()) {
      // During a run the interrupt stays offered, ticked or not.
      Command8->setCaption("Interrupt simplex iteration");
      Command8->setVisible(true);
      Command8->setEnabled(true);
      return;
    }
    if (Mode().leastSquares()) {
      if (!on) Command8->setVisible(false);
      return;
    }
    Command8->setCaption("Interrupt simplex iteration");
    Command8->setVisible(true);
    Command8->setEnabled(on);
  }

  void InterruptClicked() {
    Check4->setValue(0);  // runs AutoRestartClicked when the box was ticked
    switches_.autoRestart.store(false);
    switches_.interrupt.store(true);
    if (Mode().leastSquares()) {
      Command8->setVisible(false);
      return;
    }
    Command8->setVisible(true);
    Command8->setEnabled(false);
    Command8->setCaption("Trying to interrupt");
  }

  // The best run of TEMP.TMP becomes the solution. A run that found no
  // point where the model can be evaluated never does.
  void ShowSolution() {
    Busy(true);
    const int k = K();
    const auto records = ReadSimplexRunRecords(RunFile(), k);
    const std::optional<SimplexRunRecord> best =
        records ? BestSimplexRun(*records, kFailedObjective) : std::optional<SimplexRunRecord>{};
    if (!best) {
      Busy(false);
      ShowMessage(
          "No simplex run has reached parameter values at which the model can be evaluated. Try other start values, "
          "or change the model or its bounds.",
          0, "Simplex iteration");
      return;
    }
    for (Control* c : {Label1, Label4, Label2, Command7, Command8, Check3, Check4, Text4, Command6, Command5})
      c->setVisible(false);
    Text1->setHeight(Command8->top() + Command8->height() - Text1->top());
    const double v = Shown(best->f);
    Label0->setCaption(" SIMPLEX ITERATION RESULTS");
    Text1->setText(Mode().objectiveLabel + ": " + ObjectiveText(v) + " Parameters:  " + kCrLf + Coordinates(best->b));
    List2->clear();
    List2->addItem(NumToText(v));
    for (double x : best->b) List2->addItem(NumToText(x));
    solution_ = *best;
    solutionOutcome_ = OutcomeOf(*best);
    for (Control* c : {Command1, Command2}) c->setVisible(false);
    Command3->setVisible(true);
    Check5->setLeft(Check2->left());
    Busy(false);
    Check2->setVisible(true);
    Check5->setVisible(true);
  }

  // The sequence that found the solution: the last one whose best value it
  // is. Consistent start values were not iterated: no sequence, converged.
  SimplexSolution OutcomeOf(const SimplexRunRecord& best) const {
    SimplexSolution outcome;
    outcome.b = best.b;
    outcome.objective = best.f;
    outcome.rule = simplex_.rules.r;
    for (const SimplexSequenceResult& r : sequences_) {
      if (r.best.f != best.f) continue;
      outcome.runsKnown = true;
      outcome.ending = r.ending;
      outcome.stop = r.lastStop;
      outcome.converged = r.converged();
      outcome.runs = r.runs;
      outcome.seed = r.seed;
      outcome.otherEnds = OtherSimplexEnds(r, simplex_.rules.r);
      outcome.singularHereOnly = r.singularHereOnly;
      outcome.flat = r.flatCoordinates;
    }
    return outcome;
  }

  void ContinueClicked() {
    Check2->setEnabled(false);
    Check5->setEnabled(false);
    if (Mode().functions() || !solution_) return;
    ContinueNonlinearEstimation(*this, run_, solutionOutcome_,
                                [](NonlinearRunState next) { ShowEstimationForm(std::move(next)); });
  }

  void OpenTextInEditor() {
    Command9->setEnabled(false);
    Busy(true);
    const fs::path log = DataFolderFile(kDebugLogFile);
    if (!ReplaceFileContents(log, Utf8ToCp1252(Text4->text()))) model_forms::ReportUnwrittenFile(log);
    // The log stays in the data folder when no editor can show it.
    ShowInTextEditor(log.string());
    Busy(false);
  }

  void AppendTextToOutput() {
    Command10->setEnabled(false);
    Busy(true);
    const OutputAppend appended = AppendSessionText(Utf8ToCp1252(Text4->text()) + kCrLf);
    Busy(false);
    SayUnappendedText(appended, "The text", "Module " + ProgramName());
  }

  NonlinearRunState run_;
  bool debug_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<SimplexSequenceResult> sequences_;  // of this showing of the form, in order
  std::optional<SimplexRunRecord> solution_;
  SimplexSolution solutionOutcome_;  // the solution Continue hands on, and how its runs ended
  std::string keptNote_;
  bool busy_ = false;
  bool startValuesRandom_ = true;
  bool simplexBuilt_ = false;
  double runStart_ = 0;
  int shownSeconds_ = 0;
  SimplexRunSwitches switches_;
  SimplexWork work_;  // last: it goes first, and takes its runs with it
};

}  // namespace

void ShowEstimationForm(NonlinearRunState run) {
  ShowMainForm("NLMODEL3", [run = std::move(run)] { return std::make_unique<NLModel3>(run); });
}

}  // namespace tav

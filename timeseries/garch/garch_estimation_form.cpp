// GARCH2: the estimation form. Its load turns the hand-over files and the
// chosen lags into the sample and start values; Start and Restart run the
// simplex on the likelihood inside the click handler, keeping the window
// drawn; Done makes the results and files and shows the menu.
//
// The long handlers never leave the program under their own feet: a click
// on Cancel while one runs only raises a flag, which the simplex reads
// before every iteration and the results step between its steps; the
// handler then restores the back-ups and leaves.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "forms/observation_label.h"
#include "forms/simplex_options.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/optim/iteration_ending.h"
#include "timeseries/garch/garch_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kCrLf = "\r\n";

std::string DataPath(const char* name) { return std::string(kDataFolder) + "/" + name; }

class Garch2 : public ui::Form {
 public:
  Garch2() : Form("GARCH2") {
    move(0, 0, 9480, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 300);
    Label0->setCaption(" GARCH model estimation");
    Text5 = &add(Kind::TextBox, "Text5", 120, 400, 9240, 1500);
    Text5->setMultiLine(true);
    Text5->setLocked(true);
    Text5->setScrollBars(2);
    Text5->setBackColor(kWhite);
    Text1 = &add(Kind::TextBox, "Text1", 120, 2000, 5880, 3240);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Text1->setBackColor(kWhite);
    Frame1 = &add(Kind::Frame, "Frame1", 6120, 1940, 3240, 2880);
    Frame1->setCaption("Parameter values");
    Frame1txt = &add(Kind::TextBox, "Frame1txt", 120, 300, 3000, 2460, Frame1);
    Frame1txt->setMultiLine(true);
    Frame1txt->setScrollBars(2);
    Frame1txt->setBackColor(kWhite);
    Check1 = &add(Kind::CheckBox, "Check1", 6120, 4920, 3240, 300);
    Check1->setCaption("Auto restart");
    Check2 = &add(Kind::CheckBox, "Check2", 120, 5320, 5880, 300);
    Check2->setCaption("Write variance matrix to output");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5760, 3000, 375);
    Command1->setCaption("Start SIMPLEX iteration");
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5760, 3000, 375);
    Command2->setCaption("Restart SIMPLEX iteration");
    Command3 = &add(Kind::CommandButton, "Command3", 3240, 5760, 3000, 375);
    Command3->setCaption("Done with SIMPLEX iteration");
    Command5 = &add(Kind::CommandButton, "Command5", 120, 6200, 6120, 375);
    Command5->setCaption("Simplex method: How it works, and stopping rules");
    Command4 = &add(Kind::CommandButton, "Command4", 7560, 6200, 1800, 375);
    Command4->setCaption("Cancel");
    Command7 = &add(Kind::CommandButton, "Command7", 120, 6200, 3600, 375);
    Command7->setCaption("Plot the in-sample variances");
    Command8 = &add(Kind::CommandButton, "Command8", 7560, 6200, 1800, 375);
    Command8->setCaption("Done");

    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { Run(false); };
    Command2->onClick = [this] { Run(true); };
    Command3->onClick = [this] { Done(); };
    Command4->onClick = [this] { Cancel(); };
    Command5->onClick = [this] { ShowSimplexOptions(simplex_); };
    Check1->onClick = [this] { autoRestart_ = Check1->value() == 1; };
    Command7->onClick = [this] { PlotVariances(); };
    Command8->onClick = [] { LeaveGarchProgram(); };
  }

 private:
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Frame1txt);
    ApplyListFont(*Text5);
    ApplyListFont(*Text1);
    Frame1->setVisible(false);
    Check1->setVisible(false);
    Check1->setValue(1);
    autoRestart_ = true;
    Command2->setVisible(false);
    Command3->setVisible(false);
    Text1->setText("");
    Command7->setVisible(false);
    Command8->setVisible(false);
    GarchProgramState& g = Garch();
    auto lags = ReadGarchLagFile(DataPath(kGarchLagFile));
    if (lags) g.lags = *lags;
    if (g.role == GarchRole::RegressionErrors) {
      LoadRegression();
      return;
    }
    const std::string label = GarchModelLabel(g.lags);
    const std::string spec = GarchSpecificationText(g.lags);
    // MODEL.TMP: the model's variables, then its specification.
    std::string yName = "Y";
    if (auto y = ReadVariableFile(DataPath(kYFile)); y && !y->names.empty()) yName = y->names.back();
    std::vector<std::string> model = {"Model variables: ", "Y = " + yName, "X(1) = 1", "", label + " specification:"};
    std::istringstream specLines(spec);
    for (std::string line; std::getline(specLines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      model.push_back(line);
    }
    EndUnlessWritten(WriteModelDescriptionFile(DataPath(kModelDescriptionFile), model), kModelDescriptionFile);
    Text5->setText(label + " specification:" + kCrLf + spec + kCrLf);
    EndUnlessWritten(AppendSessionLines(DataPath(kSessionTextFile), {"", "Model type: " + label, "", Text5->text()}),
                     kSessionTextFile);

    std::string failed;
    g.sample = LoadConstantMeanSample(kDataFolder, S().MissingValueCode, &failed);
    if (!g.sample) {
      ShowMessage("File TAVOLIN.DAT\\" + failed + " is missing or invalid. Tavolin cannot continue.", 16,
                  "Model with GARCH errors");
      RestoreGarchBackupsOrSay(g.backups);
      EndModule();
    }
    g.b = ConstantMeanStartValues(*g.sample, g.lags);
    g.estimated = false;
    std::string start = "Start values of the parameters:" + std::string(kCrLf);
    for (double v : g.b) start += FormatNum(v, "00.0000000E+000 ");
    Text1->setText(start + kCrLf);
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 0;
    simplex_.randomStart = 0;
    simplex_.seed = FreshSeed();
    show();
    Command1->setFocus();
  }

  // A file the estimation starts from that cannot be written ends the
  // program with the previous model's files back.
  static void EndUnlessWritten(bool written, const char* file) {
    if (written) return;
    ShowMessage("File TAVOLIN.DAT\\" + std::string(file) + " cannot be written. Tavolin cannot continue.", 16,
                "Model with GARCH errors");
    RestoreGarchBackupsOrSay(Garch().backups);
    EndModule();
  }

  // The regression read back from its hand-over files. A route keyword
  // this program does not re-estimate goes back to the menu before any
  // file but the lags and the back-ups is written.
  void LoadRegression() {
    GarchProgramState& g = Garch();
    const auto route = ReadModelRoute(DataPath(kRouteFileName));
    if (!route || !IsGarchRegressionRoute(route.value())) {
      RestoreGarchBackupsOrSay(g.backups);
      EndModule();
    }
    std::string failed;
    g.regression =
        LoadGarchRegressionSample(kDataFolder, S().MissingValueCode, std::max<int>(1, S().PeriodsPerYear), &failed);
    if (!g.regression) {
      ShowMessage("File TAVOLIN.DAT\\" + failed + " is missing or invalid. Tavolin cannot continue.", 16,
                  "Model with GARCH errors");
      RestoreGarchBackupsOrSay(g.backups);
      EndModule();
    }
    const GarchRegressionSample& r = *g.regression;
    g.sample = r.base;
    Label0->setCaption(" Simplex iteration");
    const std::string spec = RegressionGarchSpecText(g.lags, r.season, r.route);
    EndUnlessWritten(WriteGarchRegressionModelFile(kDataFolder, r, spec), kModelDescriptionFile);
    Text5->setText("GARCH specification:" + std::string(kCrLf) + spec + kCrLf);
    EndUnlessWritten(AppendSessionLines(DataPath(kSessionTextFile),
                                        {"", "Model type: " + r.route + " with GARCH errors", "", Text5->text()}),
                     kSessionTextFile);
    g.b = RegressionGarchStartValues(r, g.lags);
    g.estimated = false;
    ShowParameters();
    std::string start = std::string(kCrLf) + "Start values of the parameters:";
    for (double v : g.b) start += FormatNum(v, "00.0000000E+000 ");
    Text1->setText(start + kCrLf);
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 0;
    simplex_.randomStart = 0;
    simplex_.seed = FreshSeed();
    show();
    Command1->setFocus();
  }

  GarchModel CurrentModel() const {
    const GarchProgramState& g = Garch();
    if (g.role == GarchRole::RegressionErrors) return RegressionGarchModel(*g.regression, g.lags);
    return ConstantMeanGarchModel(*g.sample, g.lags);
  }

  void PlotVariances() {
    Garch().plotKind = 1;
    ShowFormFullSize("Plot1");
    Command7->setEnabled(false);
  }

  // Each line goes into the box at once, but the form is drawn and the events run at
  // most every 50 ms: the completion says a dozen lines within a few
  // milliseconds, and drawing each one cost more than making it.
  void Say(const std::string& text) {
    Text1->setText(Text1->text() + text);
    Text1->setSelStart(static_cast<int>(Text1->text().size()));
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSaid_ < std::chrono::milliseconds(50)) return;
    lastSaid_ = now;
    ui::DoEvents();
  }

  // The values in the parameter box, when the user changed them; else the
  // vector at full precision that the box shows rounded.
  std::vector<double> RestartValues() {
    GarchProgramState& g = Garch();
    const auto b = GarchRestartValues(Frame1txt->text(), g.shownParameters, g.b);
    if (b) return *b;
    ShowMessage("The parameter values must be numbers, one for each parameter. The last estimates are used.", 0,
                "Model with GARCH errors");
    return g.b;
  }

  void ShowParameters() {
    GarchProgramState& g = Garch();
    g.shownParameters = ShowSimplexParameters(*Frame1txt, g.b);
  }

  void Run(bool restart) {
    if (busy_) return;
    GarchProgramState& g = Garch();
    busy_ = true;
    cancelRequested_ = false;
    for (Control* c : {Command1, Command2, Command3, Command5}) c->setEnabled(false);
    setMousePointer(11);
    const std::vector<double> start = restart ? RestartValues() : g.b;
    Text1->setText(restart ? "Restarting the simplex iteration" + std::string(kCrLf)
                           : "Simplex iteration: the lag parameters one at a time," + std::string(kCrLf) +
                                 "then all together" + std::string(kCrLf));
    ui::DoEvents();
    GarchRunOptions o;
    o.rules = simplex_.rules;
    o.seed = simplex_.seed;
    o.staged = !restart;
    // A regression's ARMA coefficients have no bounds to draw trial points
    // within: its start simplices search along each coordinate.
    if (g.role == GarchRole::RegressionErrors) o.startSimplex = SimplexStart::CoordinateLineSearch;
    auto last = std::chrono::steady_clock::now();
    o.progress = [&](const SimplexProgress& p) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last < std::chrono::milliseconds(50)) return;
      last = now;
      if (p.kind == SimplexProgress::Kind::Iteration)
        Label0->setCaption(" GARCH model estimation. Iteration " + Trimmed(NumToText(p.iteration)) +
                           " Log-Likelihood: " + Trimmed(FormatNum(-p.best, "0.000000000E+00")));
      ui::DoEvents();
    };
    o.interrupted = [this] { return cancelRequested_; };
    o.keepRestarting = [] { return false; };
    const GarchModel model = CurrentModel();
    GarchRun run = EstimateGarch(model, start, o);
    if (restart && !cancelRequested_ && autoRestart_ && run.ending == IterationEnding::Converged) {
      // The automatic restart of a Restart: on while a fresh run still raises the likelihood.
      for (int i = 0; i < 100 && !cancelRequested_; ++i) {
        o.staged = false;
        GarchRun next = EstimateGarch(model, run.b, o);
        const bool better = next.logLikelihood - run.logLikelihood > 1e-10;
        if (next.logLikelihood >= run.logLikelihood) run = next;
        if (!better) break;
      }
    }
    busy_ = false;
    setMousePointer(0);
    Label0->setCaption(g.role == GarchRole::RegressionErrors ? " Simplex iteration results"
                                                             : " GARCH model estimation");
    if (cancelRequested_) {
      CancelAndLeave();
      return;
    }
    g.b = run.b;
    g.logLikelihood = run.logLikelihood;
    g.ending = run.ending;
    g.estimated = run.ending != IterationEnding::EvaluationFailed && run.ending != IterationEnding::InvalidInput;
    ShowParameters();
    std::string note = IterationEndingText(run.ending, EndingWording::Garch);
    Say((note.empty() ? "The simplex iteration has converged." : note) + kCrLf +
        " Log-Likelihood: " + Trimmed(FormatNum(run.logLikelihood, "0.000000000E+00")) + kCrLf);
    Frame1->setVisible(true);
    Check1->setVisible(true);
    Command1->setVisible(false);
    Command2->setVisible(true);
    Command3->setVisible(g.estimated);
    for (Control* c : {Command2, Command3, Command5}) c->setEnabled(true);
  }

  void Done() {
    if (busy_) return;
    GarchProgramState& g = Garch();
    busy_ = true;
    cancelRequested_ = false;
    Frame1->setVisible(false);
    Check1->setVisible(false);
    Check2->setVisible(false);
    Command2->setVisible(false);
    Command5->setVisible(false);
    Command3->setEnabled(false);
    setMousePointer(11);
    Text1->setText("");
    GarchDoneInputs in;
    in.lags = g.lags;
    in.b = g.b;
    in.logLikelihood = g.logLikelihood;
    in.ending = g.ending;
    in.showVariance = Check2->value() == 1;
    in.specificationText = Text5->text();
    in.progress = [this](const std::string& t) { Say(t); };
    in.cancelled = [this] { return cancelRequested_; };
    if (g.role == GarchRole::RegressionErrors) {
      DoneRegression(in);
      return;
    }
    const GarchDoneOutcome out = FinishConstantMeanGarch(kDataFolder, *g.sample, in);
    busy_ = false;
    setMousePointer(0);
    if (cancelRequested_ || out.stage == GarchDoneStage::Cancelled) {
      CancelAndLeave();
      return;
    }
    if (out.stage == GarchDoneStage::WriteFailed) ShowUnwritten(out.unwritten);
    if (out.stage != GarchDoneStage::Done) {
      if (out.stage == GarchDoneStage::ScoresFailed) Say("Error");
      Command3->setVisible(false);
      Command4->setVisible(true);
      return;
    }
    ShowFormByName("GARCHPOSTFIT");
  }

  // The end of a regression's re-estimation: the results stay on this form,
  // with the plot of the variances and the way back to the menu.
  void DoneRegression(GarchDoneInputs in) {
    GarchProgramState& g = Garch();
    in.criteriaShift = kGaussianCriteriaShift;
    GarchRegressionDoneInputs ri;
    ri.common = std::move(in);
    ri.dataType = S().DataType;
    ri.label = [](int t) { return ObservationLabel(t); };
    const GarchRegressionDoneOutcome out = FinishRegressionGarch(kDataFolder, *g.regression, ri);
    busy_ = false;
    setMousePointer(0);
    if (cancelRequested_ || out.common.stage == GarchDoneStage::Cancelled) {
      CancelAndLeave();
      return;
    }
    if (out.common.stage == GarchDoneStage::WriteFailed) ShowUnwritten(out.common.unwritten);
    if (out.common.stage != GarchDoneStage::Done) {
      Command3->setVisible(false);
      Command4->setVisible(true);
      Command4->setEnabled(true);
      return;
    }
    Label0->setCaption(" Simplex iteration results");
    Text5->setText(Text5->text() + kCrLf + out.resultsBox);
    Text5->move(Text5->left(), Text1->top() > Text5->top() ? Text5->top() : Text1->top(), Text5->width(),
                Command1->top() - 120 - Text5->top());
    for (Control* c : {Text1, Check1, Check2, Command1, Command2, Command3, Command4, Command5}) c->setVisible(false);
    Command7->setVisible(true);
    Command7->setEnabled(true);
    Command8->setVisible(true);
    Command8->setDefault(true);
  }

  // The estimate is not handed over; Cancel brings back the previous model's files.
  static void ShowUnwritten(const std::vector<std::string>& files) {
    std::string names;
    for (const std::string& f : files) names += (names.empty() ? "" : ", ") + ("TAVOLIN.DAT\\" + f);
    ShowMessage("These files could not be written: " + names +
                    ". The estimates are not handed over; Cancel restores the files of the previous model.",
                16, "Model with GARCH errors");
  }

  void Cancel() {
    if (busy_) {
      cancelRequested_ = true;
      return;
    }
    CancelAndLeave();
  }

  void CancelAndLeave() {
    RestoreGarchBackupsOrSay(Garch().backups);
    LeaveGarchProgram();
  }

  bool busy_ = false;
  bool cancelRequested_ = false;
  std::chrono::steady_clock::time_point lastSaid_;  // when Say last let the events run
  bool autoRestart_ = true;
  Control *Label0, *Text5, *Text1, *Frame1, *Frame1txt, *Check1, *Check2, *Command1, *Command2, *Command3, *Command4,
      *Command5, *Command7, *Command8;
};

}  // namespace

std::string ShowSimplexParameters(Control& box, std::span<const double> b) {
  std::string shown, file;
  for (double v : b) {
    shown += FormatNum(v, "##########0.000000") + kCrLf;
    file += NumToFileText(v) + kCrLf;
  }
  box.setText(shown);
  // Only a record of the shown values: a failed write is said, and the run goes on.
  if (!ReplaceHandOverFileContents(DataPath("SIMPLPAR.TMP"), file))
    ShowMessage("File TAVOLIN.DAT\\SIMPLPAR.TMP cannot be written.", 48, "Model with GARCH errors");
  return box.text();
}

std::unique_ptr<ui::Form> MakeGarch2() { return std::make_unique<Garch2>(); }

}  // namespace tav

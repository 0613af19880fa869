// GARCH2: the estimation form. Its load turns the hand-over files and the
// chosen lags into the sample and start values; Start and Restart run the
// simplex on the likelihood, and Done makes the results and files, each as
// the form's long work (forms/long_work.h); Done then shows the menu.
//
// The long work never leaves the program under its own feet: a click on
// Cancel while it runs only raises the work's flag, which the simplex reads
// before every iteration and the results step between its steps; once the
// work is back the form restores the back-ups and leaves.
#include <cmath>
#include <filesystem>
#include <sstream>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "files/simplex_parameter_file.h"
#include "files/write_failure.h"
#include "forms/long_work.h"
#include "forms/observation_label.h"
#include "forms/simplex_options.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "timeseries/garch/garch_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// What the simplex reports while it runs: the caption's iteration and log-likelihood.
struct GarchIterationNote {
  double iteration = 0.0;
  double best = 0.0;
};

class Garch2 : public ui::Form {
 public:
  explicit Garch2(GarchInputs in) : Form("GARCH2"), in_(std::move(in)) {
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
  using RunWork = LongWork<GarchRun, GarchIterationNote>;
  using DoneWork = LongWork<GarchRegressionDoneOutcome>;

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
    ShowStatus("");
    Command7->setVisible(false);
    Command8->setVisible(false);
    if (in_.role == GarchRole::RegressionErrors) {
      LoadRegression();
      return;
    }
    const std::string label = GarchModelLabel(in_.lags);
    const std::string spec = GarchSpecificationText(in_.lags);
    // MODEL.TMP: the model's variables, then its specification.
    std::string yName = "Y";
    if (auto y = ReadVariableFile(InDataFolder(kYFile)); y && !y->names.empty()) yName = y->names.back();
    std::vector<std::string> model = {"Model variables: ", "Y = " + yName, "X(1) = 1", "", label + " specification:"};
    std::istringstream specLines(spec);
    for (std::string line; std::getline(specLines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      model.push_back(line);
    }
    modelHead_ = std::move(model);
    Text5->setText(label + " specification:" + kCrLf + spec + kCrLf);
    sessionHead_ = {"", "Model type: " + label, "", Text5->text()};

    ReadFailure failed;
    auto sample = LoadConstantMeanSample(kDataFolder, S().MissingValueCode, &failed);
    if (!sample) {
      ShowMessage(HandOverFileRefusal(failed), 16, "Model with GARCH errors");
      RestoreGarchBackupsOrSay(in_.backups);
      EndModule();
    }
    if (const std::string flat = GarchNoVarianceMessage(*sample); !flat.empty()) {
      ShowMessage(flat, 16, "Model with GARCH errors");
      RestoreGarchBackupsOrSay(in_.backups);
      EndModule();
    }
    sample_ = std::move(*sample);
    b_ = ConstantMeanStartValues(sample_, in_.lags);
    ShowStatus(GarchStartValuesText(b_, false));
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 0;
    simplex_.randomStart = 0;
    simplex_.seed = kGarchDefaultSeed;
    show();
    Command1->setFocus();
  }

  // The regression read back from its hand-over files. A route keyword
  // this program does not re-estimate goes back to the menu before any
  // file but the lags and the back-ups is written.
  void LoadRegression() {
    const auto route = ReadModelRoute(InDataFolder(kRouteFileName));
    if (!route) {
      // A route that cannot be read is no model to go back to silently.
      ShowMessage(HandOverFileRefusal(route.failure()), 16, "Model with GARCH errors");
      RestoreGarchBackupsOrSay(in_.backups);
      EndModule();
    }
    if (!IsGarchRegressionRoute(route.value())) {
      RestoreGarchBackupsOrSay(in_.backups);
      EndModule();
    }
    ReadFailure failed;
    regression_ =
        LoadGarchRegressionSample(kDataFolder, S().MissingValueCode, std::max<int>(1, S().PeriodsPerYear), &failed);
    if (!regression_) {
      ShowMessage(HandOverFileRefusal(failed), 16, "Model with GARCH errors");
      RestoreGarchBackupsOrSay(in_.backups);
      EndModule();
    }
    const GarchRegressionSample& r = *regression_;
    sample_ = r.base;
    Label0->setCaption(" Simplex iteration");
    const std::string spec = RegressionGarchSpecText(in_.lags, r.season, r.route);
    modelHead_ = GarchRegressionModelHead(r, spec);
    Text5->setText("GARCH specification:" + std::string(kCrLf) + spec + kCrLf);
    sessionHead_ = {"", "Model type: " + r.route + " with GARCH errors", "", Text5->text()};
    b_ = RegressionGarchStartValues(r, in_.lags);
    ShowParameters();
    ShowStatus(GarchStartValuesText(b_, true));
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 0;
    simplex_.randomStart = 0;
    simplex_.seed = kGarchDefaultSeed;
    show();
    Command1->setFocus();
  }

  GarchModel CurrentModel() const {
    if (in_.role == GarchRole::RegressionErrors) return RegressionGarchModel(*regression_, in_.lags);
    return ConstantMeanGarchModel(sample_, in_.lags);
  }

  // The plot lies over this form, which keeps its results.
  void PlotVariances() {
    GarchPlotInputs plot;
    plot.sample = sample_;
    plot.regression = regression_;
    ShowGarchPlot(plot);
    Command7->setEnabled(false);
  }

  // The status box, its lines wrapped to its width (GarchStatusText), at
  // its last line.
  void ShowStatus(std::string text) {
    status_ = std::move(text);
    Text1->setText(GarchStatusText(status_));
    Text1->setSelStart(static_cast<int>(Text1->text().size()));
  }
  void Say(const std::string& text) { ShowStatus(status_ + text); }

  // The values in the parameter box, when the user changed them; else the
  // vector at full precision that the box shows rounded.
  std::vector<double> RestartValues() {
    const auto b = GarchRestartValues(Frame1txt->text(), shownParameters_, b_);
    if (b) return *b;
    ShowMessage("The parameter values must be numbers, one for each parameter. The last estimates are used.", 0,
                "Model with GARCH errors");
    return b_;
  }

  void ShowParameters() { shownParameters_ = ShowSimplexParameters(*Frame1txt, b_); }

  bool Working() const { return runWork_.Running() || doneWork_.Running(); }

  void Run(bool restart) {
    if (Working()) return;
    for (Control* c : {Command1, Command2, Command3, Command5}) c->setEnabled(false);
    setMousePointer(11);
    const std::vector<double> start = restart ? RestartValues() : b_;
    ShowStatus(GarchRunStartText(restart));
    GarchRunOptions o;
    o.rules = simplex_.rules;
    o.seed = simplex_.seed;
    o.staged = !restart;
    // A Restart goes on from the values it is given: one start, no others.
    if (restart) o.seeds = 1;
    // A regression's ARMA coefficients have no bounds to draw trial points
    // within: its start simplices search along each coordinate.
    if (in_.role == GarchRole::RegressionErrors) o.startSimplex = SimplexStart::CoordinateLineSearch;
    // The automatic restart of a Restart: fresh sequences while one still
    // raises the likelihood.
    if (restart && autoRestart_) o.freshSequences = kGarchAutoRestarts;
    runWork_.Start({Command1, Command2, Command3, Command5},
                   [model = CurrentModel(), start, o](RunWork::Task& task) mutable {
                     o.progress = [&task](const SimplexProgress& p) {
                       if (p.kind == SimplexProgress::Kind::Iteration) task.report({p.iteration, p.best});
                     };
                     o.interrupted = [&task] { return task.cancelled(); };
                     return EstimateGarch(model, start, o);
                   },
                   {.progress = [this](const GarchIterationNote& n) { ShowIteration(n); },
                    .beat = {},
                    .finished = [this](GarchRun&& run) { ShowRun(run); }});
  }

  void ShowIteration(const GarchIterationNote& n) {
    Label0->setCaption(" GARCH model estimation. Iteration " + Trimmed(NumToText(n.iteration)) +
                       " Log-Likelihood: " + Trimmed(FormatNum(-n.best, "0.000000000E+00")));
  }

  void ShowRun(const GarchRun& run) {
    setMousePointer(0);
    Label0->setCaption(in_.role == GarchRole::RegressionErrors ? " Simplex iteration results"
                                                               : " GARCH model estimation");
    if (runWork_.Cancelled()) {
      CancelAndLeave();
      return;
    }
    b_ = run.b;
    logLikelihood_ = run.logLikelihood;
    ending_ = run.ending;
    search_ = run.search;
    ShowParameters();
    const std::vector<std::string> labels = in_.role == GarchRole::RegressionErrors
                                                ? RegressionGarchLabels(regression_->k, regression_->armaLags, in_.lags)
                                                : ConstantMeanGarchLabels(in_.lags);
    Say(GarchRunReport(run, labels, kGarchStatusWidth));
    Frame1->setVisible(true);
    Check1->setVisible(true);
    Command1->setVisible(false);
    Command2->setVisible(true);
    // Values that are no estimate are not taken on to the results.
    Command3->setVisible(run.finishes());
    for (Control* c : {Command2, Command3, Command5}) c->setEnabled(true);
  }

  void Done() {
    if (Working()) return;
    Frame1->setVisible(false);
    Check1->setVisible(false);
    Check2->setVisible(false);
    Command2->setVisible(false);
    Command5->setVisible(false);
    Command3->setEnabled(false);
    setMousePointer(11);
    ShowStatus("");
    GarchRegressionDoneInputs ri;
    GarchDoneInputs& in = ri.common;
    in.lags = in_.lags;
    in.b = b_;
    in.logLikelihood = logLikelihood_;
    in.ending = ending_;
    in.search = search_;
    in.showVariance = Check2->value() == 1;
    in.specificationText = Text5->text();
    in.modelHead = modelHead_;
    in.sessionHead = sessionHead_;
    const bool regression = in_.role == GarchRole::RegressionErrors;
    if (regression) {
      in.criteriaShift = kGaussianCriteriaShift;
      ri.dataType = S().DataType;
      // The one label the end asks for, made here: the observation labels
      // read the session, which belongs to the window's thread.
      ri.label = [next = regression_->base.last + 1, label = ObservationLabel(regression_->base.last + 1)](int t) {
        return t == next ? label : Whole(t);
      };
    }
    doneWork_.Start({Command3},
                    [this, ri, regression](DoneWork::Task& task) mutable {
                      // Every piece of the end is shown, in order.
                      ri.common.progress = [this, &task](const std::string& t) { task.post([this, t] { Say(t); }); };
                      ri.common.cancelled = [&task] { return task.cancelled(); };
                      if (regression) return FinishRegressionGarch(kDataFolder, *regression_, ri);
                      GarchRegressionDoneOutcome out;
                      out.common = FinishConstantMeanGarch(kDataFolder, sample_, ri.common);
                      return out;
                    },
                    {.progress = {}, .beat = {}, .finished = [this, regression](GarchRegressionDoneOutcome&& out) {
                       if (regression)
                         ShowRegressionEnd(out);
                       else
                         ShowEnd(out.common);
                     }});
  }

  void ShowEnd(const GarchDoneOutcome& out) {
    setMousePointer(0);
    if (doneWork_.Cancelled() || out.stage == GarchDoneStage::Cancelled) {
      CancelAndLeave();
      return;
    }
    if (out.stage == GarchDoneStage::WriteFailed) ShowUnwritten(out);
    if (out.stage != GarchDoneStage::Done) {
      if (out.stage == GarchDoneStage::ScoresFailed) Say("Error");
      Command3->setVisible(false);
      Command4->setVisible(true);
      return;
    }
    ShowGarchMenu({in_.lags, sample_, {}});
  }

  // The end of a regression's re-estimation: the results stay on this form,
  // with the plot of the variances and the way back to the menu.
  void ShowRegressionEnd(const GarchRegressionDoneOutcome& out) {
    setMousePointer(0);
    if (doneWork_.Cancelled() || out.common.stage == GarchDoneStage::Cancelled) {
      CancelAndLeave();
      return;
    }
    if (out.common.stage == GarchDoneStage::WriteFailed) ShowUnwritten(out.common);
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
  static void ShowUnwritten(const GarchDoneOutcome& out) {
    if (!out.handOverFailure.empty()) {
      ShowMessage(out.handOverFailure, 16, "Model with GARCH errors");
      return;
    }
    ShowMessage(
        "These files of the folder TAVOLIN.DAT could not be written: " + UnwrittenNames(kDataFolder, out.unwritten) +
            ". The estimates are not handed over; Cancel restores the files of the previous model.",
        16, "Model with GARCH errors");
  }

  void Cancel() {
    if (runWork_.Running()) return runWork_.Cancel();
    if (doneWork_.Running()) return doneWork_.Cancel();
    CancelAndLeave();
  }

  void CancelAndLeave() {
    RestoreGarchBackupsOrSay(in_.backups);
    LeaveGarchProgram();
  }

  GarchInputs in_;
  GarchSample sample_;
  // The heads of MODEL.TMP and of the session text, handed over at the end.
  std::vector<std::string> modelHead_, sessionHead_;
  std::optional<GarchRegressionSample> regression_;  // the second role's
  std::vector<double> b_;                            // the parameters at full precision
  std::string shownParameters_;                      // the parameter box as last written
  std::string status_;                               // the status box's text before its wrapping
  double logLikelihood_ = 0.0;
  IterationEnding ending_ = IterationEnding::InvalidInput;
  GarchSearchSummary search_;
  bool autoRestart_ = true;
  Control *Label0, *Text5, *Text1, *Frame1, *Frame1txt, *Check1, *Check2, *Command1, *Command2, *Command3, *Command4,
      *Command5, *Command7, *Command8;
  // Last, so that they go first: work still going stops before its data do.
  RunWork runWork_;
  DoneWork doneWork_;
};

}  // namespace

std::string ShowSimplexParameters(Control& box, std::span<const double> b) {
  std::string shown;
  for (double v : b) shown += FormatNum(v, "##########0.000000") + kCrLf;
  box.setText(shown);
  // Only a record of the shown values: a failed write is said, and the run goes on.
  if (!WriteSimplexParameterFile(InDataFolder(kArimaParameterFile), b))
    ShowMessage("File TAVOLIN.DAT/" + std::string(kArimaParameterFile) + " cannot be written" +
                    WriteFailureSuffix(InDataFolder(kArimaParameterFile)) + ".",
                48, "Model with GARCH errors");
  return box.text();
}

void ShowGarch2(const GarchInputs& in) {
  ShowMainForm("GARCH2", [in] { return std::make_unique<Garch2>(in); });
}

}  // namespace tav

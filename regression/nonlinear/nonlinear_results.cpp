// Continue on the estimation form: the road of the running program's mode.
// The progress goes to Text1 and ends with "Done"; the result text goes to
// Text4, the title of the results (success only for a converged interior
// solution) to Label0, the hand-over files to the data folder, and the
// post-estimation menu takes over. An estimation that fails ends in the
// failure display: the session text, with the progress added, shown whole
// in Text1's place, and only Cancel and the two buttons for the text remain.
// A hand-over file that cannot be written is reported and the
// post-estimation menu is not started.
#include "regression/nonlinear/nonlinear_results.h"

#include <algorithm>
#include <utility>

#include "common/dataset_files.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/nonlinear_run.h"
#include "common/session.h"
#include "forms/model_form_support.h"
#include "regression/nonlinear/nonlinear_mode.h"

namespace tav {
namespace {

using ui::Control;

template <class F>
void Set(ui::Form& form, const char* name, F f) {
  if (Control* c = form.find(name)) f(*c);
}

bool Ticked(const ui::Form& form, const char* name) {
  const Control* c = form.find(name);
  return c && c->value() == 1;
}

// The failure display: the session text in Text1's place; the run ends here.
void ShowFailure(ui::Form& form, const std::string& sessionText) {
  Set(form, "Label0", [](Control& c) { c.setCaption(" OOPS!"); });
  Control* text1 = form.find("Text1");
  Control* text4 = form.find("Text4");
  if (text4) {
    text4->setText(sessionText);
    if (text1) text4->move(text1->left(), text1->top(), text1->width(), text1->height());
    text4->setVisible(true);
    text4->setEnabled(true);
  }
  if (text1) text1->setVisible(false);
  Control* cancel = form.find("Command4");
  Control* next = form.find("Command3");
  Control* check2 = form.find("Check2");
  Set(form, "Command9", [&](Control& c) {
    if (cancel) c.setTop(cancel->top());
    c.setVisible(true);
  });
  if (cancel && next) cancel->setLeft(next->left());
  Set(form, "Command10", [&](Control& c) {
    if (check2) c.setTop(check2->top());
    c.setVisible(true);
  });
  if (check2) check2->setVisible(false);
  if (next) next->setVisible(false);
  if (cancel) cancel->setVisible(true);
  // The text box reaches down beside Cancel, so the place by Cancel covers
  // both: the two text buttons then share the row under them, where the
  // display options stood (none of which applies to a failure).
  const auto bottom = [](const Control& c) { return c.top() + c.height(); };
  const auto overlap = [](const Control& a, const Control& b) {
    return a.left() < b.left() + b.width() && b.left() < a.left() + a.width() && a.top() < b.top() + b.height() &&
           b.top() < a.top() + a.height();
  };
  Control* open = form.find("Command9");
  Control* write = form.find("Command10");
  if (open && write && check2 && text4 && cancel && (overlap(*open, *text4) || overlap(*open, *cancel))) {
    open->setTop(std::max(bottom(*text4), bottom(*cancel)) + 105);
    write->move(check2->left(), open->top(), write->width(), write->height());
    Set(form, "Check5", [](Control& c) { c.setVisible(false); });
  }
  form.setMousePointer(0);
}

// GMM's moment series mark the observations without valid X values with the
// data set's missing-value code; a data set without one gets the suite's.
double MomentSeriesMissingCode(const std::vector<ObservationFlag>& flags) {
  double missing = S().MissingValueCode;
  const bool anyMissing = std::any_of(flags.begin(), flags.end(), [](const ObservationFlag& f) { return f.a != 1; });
  if (missing == 0 && anyMissing) {
    missing = kDefaultMissingValueCode;
    if (EnsureDataSetMissingCode(missing)) S().MissingValueCode = missing;
  }
  return missing;
}

}  // namespace

NonlinearRoadInputs GatherNonlinearInputs(const NonlinearRunState& run, const SimplexSolution& solution,
                                          const std::string& progressBox, const NonlinearTextOptions& text) {
  NonlinearRoadInputs in;
  NonlinearEstimateInputs& e = in.estimate;
  e.model.program = run.program;
  e.model.data = run.data;
  e.model.lower = run.lower;
  e.model.upper = run.upper;
  e.model.mode = ObjectiveOf(NL());
  e.model.weight = run.gmmWeight;
  e.model.options = run.evaluation;
  e.model.options.treatmentGridSize = run.integrationGridSize;
  e.gmmRound = run.gmmRound;
  e.missingCode = S().MissingValueCode;
  e.b = solution.b;
  e.objective = solution.objective;
  e.stop = solution.stop;
  e.converged = solution.converged;
  e.r = solution.rule;
  in.text = text;
  in.text.timeSeries = S().DataType > 0;
  in.progressBox = progressBox;
  if (solution.runsKnown)
    in.simplexRuns = NonlinearRoadInputs::SimplexRuns{solution.ending,    solution.runs, solution.seed,
                                                      solution.otherEnds, solution.flat, solution.singularHereOnly};
  const bool firstGmmStage = e.model.mode == ObjectiveMode::Moments && e.gmmRound <= 1;
  if (!firstGmmStage) {
    if (run.files)
      TakeNonlinearSeries(*run.files, in);
    else
      ReadNonlinearSeries(kDataFolder, in);
  }
  if (e.model.mode == ObjectiveMode::Moments && !firstGmmStage && in.seriesFailure.empty())
    e.missingCode = MomentSeriesMissingCode(e.flags);
  return in;
}

void ContinueNonlinearEstimation(ui::Form& form, const NonlinearRunState& run, const SimplexSolution& solution,
                                 const std::function<void(NonlinearRunState)>& secondStage) {
  form.setMousePointer(11);
  Set(form, "Command3", [](Control& c) { c.setEnabled(false); });
  for (const char* name : {"Label2", "Label4", "Text4"}) Set(form, name, [](Control& c) { c.setVisible(false); });
  const Control* progress = form.find("Text1");
  const NonlinearRoadInputs in =
      GatherNonlinearInputs(run, solution, progress ? progress->text() : std::string(),
                            {.floatingPoint = Ticked(form, "Check2"), .showVariance = Ticked(form, "Check5")});
  const NonlinearEstimation e = RunNonlinearEstimation(in);
  Set(form, "Text1", [&](Control& c) { c.setText(e.progressBox); });

  if (e.weightMatrixMade) {
    NonlinearRunState next = run;
    next.gmmWeight = e.result.weight;
    next.startValues = solution.b;
    next.gmmRound = 2;
    form.setMousePointer(0);
    secondStage(std::move(next));
    return;
  }
  if (e.estimated) Set(form, "Text4", [&](Control& c) { c.setText(e.text); });
  const NonlinearHandOver handOver = WriteNonlinearHandOver(kDataFolder, in, e);
  if (!e.estimated) {
    for (const std::string& name : handOver.unwritten) model_forms::ReportUnwritten(name);
    ShowFailure(form, handOver.sessionText);
    return;
  }
  Set(form, "Label0", [&](Control& c) { c.setCaption(e.title); });
  form.setMousePointer(0);
  if (!e.result.converged() && handOver.unwritten.empty()) {
    // Values that are no estimate stay here, shown with why, and go to no
    // post-estimation test: only Cancel leads on.
    ShowFailure(form, e.text);
    Set(form, "Label0", [&](Control& c) { c.setCaption(e.title); });
    return;
  }
  if (!handOver.unwritten.empty()) {
    // The post-estimation menu would work on files of an earlier estimation.
    for (const std::string& name : handOver.unwritten) model_forms::ReportUnwritten(name);
    Set(form, "Command3", [](Control& c) { c.setVisible(false); });
    Set(form, "Command4", [](Control& c) { c.setVisible(true); });
    return;
  }
  StartModule("POSTFIT");
  // Still here: the post-estimation menu is missing and has been reported.
}

}  // namespace tav

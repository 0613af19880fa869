#pragma once
// The step after the simplex runs of the estimation form NLMODEL3: Continue
// gathers the solution, the prepared run and the data folder's series into
// the road's inputs (regression/nonlinear/nonlinear_road.h), shows the
// progress and the results, and starts the post-estimation menu once every
// hand-over file is written. In CURVMOM's first stage the run goes on to the
// second instead, with the weight matrix and the first-stage estimates.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/nonlinear_run.h"
#include "num/optim/nelder_mead.h"
#include "platform/ui.h"
#include "regression/nonlinear/nonlinear_road.h"

namespace tav {

// The solution Continue hands on: the estimates b(1)..b(k), the objective
// value the simplex minimised, and how the run that found it ended.
struct SimplexSolution {
  std::vector<double> b;
  double objective = 0.0;
  IterationEnding stop = IterationEnding::Converged;
  bool converged = true;
  // The spread rule of the form's runs, by which a solution is judged to lie
  // on a bound.
  double rule = SimplexStoppingRules{}.r;
  // The sequence of runs behind the solution, for the session text; none
  // for start values taken as they are.
  bool runsKnown = false;
  IterationEnding ending = IterationEnding::Converged;
  int runs = 0;
  uint32_t seed = 0;
  std::vector<SimplexSeedEnd> otherEnds = {};  // where sequences from other seeds ended, above the solution
  std::vector<size_t> flat = {};               // FlatDirection: the parameters the objective does not move in
  bool singularHereOnly = false;               // SingularMatrix at the solution, not at the start values
};

// The road's inputs: the prepared run, the program's mode, the series of the
// data folder (not needed by the first GMM stage), the missing-value code,
// and the progress box's text. GMM's moment series need a missing-value code
// when some observation has no valid X: the data set gets the suite's code
// then, as the series are written.
NonlinearRoadInputs GatherNonlinearInputs(const NonlinearRunState& run, const SimplexSolution& solution,
                                          const std::string& progressBox, const NonlinearTextOptions& text);

// `secondStage` receives the run of CURVMOM's second stage, after the first.
void ContinueNonlinearEstimation(ui::Form& estimationForm, const NonlinearRunState& run,
                                 const SimplexSolution& solution,
                                 const std::function<void(NonlinearRunState)>& secondStage);

}  // namespace tav

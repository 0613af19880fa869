#pragma once
// The nonlinear programs' road from the simplex solution to the files they
// hand over: the inputs value the estimation form fills, the estimation
// (num/nonlinear/nonlinear_estimate.h) with its progress and results text,
// and the hand-over files written. Free of windows and session state, so
// that tests build the inputs directly; the estimation form gathers them
// from the prepared run, the data folder and its own check boxes.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/model_data.h"
#include "num/nonlinear/nonlinear_estimate.h"
#include "num/optim/nelder_mead.h"
#include "text/nonlinear/nonlinear_results_text.h"

namespace tav {

struct NonlinearRoadInputs {
  // The model, its data, the bounds, the mode, the GMM weight and stage,
  // the data set's series and the simplex solution.
  NonlinearEstimateInputs estimate;
  std::string yName;          // the name of Y, for the residual and response files
  std::string seriesFailure;  // the series file that could not be read; empty when they were
  NonlinearTextOptions text;
  std::string progressBox;  // what the progress box holds when the estimation starts
  // How the simplex sequence behind the solution ended, with its runs and
  // seed, said in a line after the results; none for start values taken as
  // they are.
  struct SimplexRuns {
    IterationEnding ending = IterationEnding::Converged;
    int runs = 0;
    uint32_t seed = 0;
    std::vector<SimplexSeedEnd> otherEnds = {};  // OtherSimplexEnds of the sequences behind the solution
    std::vector<size_t> flat = {};               // FlatDirection: the parameters, from 0
    bool singularHereOnly = false;               // SimplexSequenceResult's
  };
  std::optional<SimplexRuns> simplexRuns;
};

// Y.TMP, X.TMP and OBS.TMP of the folder into in.estimate (y, x, flags) and
// in.yName; the first of them that cannot be read goes to seriesFailure.
void ReadNonlinearSeries(const std::filesystem::path& folder, NonlinearRoadInputs& in);
// The same from the files as the model review read them.
void TakeNonlinearSeries(const ModelDataFiles& files, NonlinearRoadInputs& in);

struct NonlinearEstimation {
  NonlinearEstimate result;
  NonlinearResultText printed;
  bool estimated = false;         // the results text and the hand-over files
  bool weightMatrixMade = false;  // GMM, first stage: the second stage follows
  std::string progressBox;        // the progress box after the estimation
  std::string text;               // the results text as shown and added to the session text
  std::string title;              // the results' title: success or why not
};

NonlinearEstimation RunNonlinearEstimation(const NonlinearRoadInputs& in);

// The keyword of ROUTE.TMP by mode: OPTLIK, CURVFIT or CURVMOM.
const char* NonlinearRouteKeyword(ObjectiveMode mode);

struct NonlinearHandOver {
  std::vector<std::string> unwritten;  // the files that could not be written
  std::string sessionText;             // after a failure: the session text as it now stands
};

// The files in the data folder. As soon as they are made: DG.TMP (the
// derivatives of the model value), U.TMP and G.TMP (least squares: the
// residuals and the response). After an estimate: MODEL.TMP extended,
// WALDT.TMP, U.TMP (GMM: the moment series, when they could be made),
// OUTPUT.TMP extended by the results text, and ROUTE.TMP. After a failure:
// the progress box added to OUTPUT.TMP, which comes back whole. Nothing is
// written for the first GMM stage.
NonlinearHandOver WriteNonlinearHandOver(const std::filesystem::path& dataFolder, const NonlinearRoadInputs& in,
                                         const NonlinearEstimation& estimation);

}  // namespace tav

#pragma once
// The re-estimation of the last regression with (seasonal) GARCH errors,
// free of windows so that tests run it directly: the checks made before any
// file is touched, the model read back from the regression's hand-over files
// (a linear or nonlinear mean, with or without seasonal ARMA errors), its
// start values, and the end: residual, response and score files, the
// results, WALDT.TMP, MODEL.TMP, ROUTE.TMP, VARGARCH.TMP and the one-step
// variance forecast. The likelihood, its scores and the simplex runs are the
// family's own (garch_road.h, num/timeseries/garch_likelihood.h); the mean
// goes through the model evaluator and the ARMA filter
// (num/timeseries/garch_mean.h).
#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "num/nonlinear/model_program.h"
#include "num/timeseries/arma_filter.h"
#include "timeseries/garch/garch_road.h"

namespace tav {

// The regressions the program re-estimates: LINFIT and CURVFIT, each with or
// without ARMA errors. Any other route keyword is not re-estimated here.
bool IsGarchRegressionRoute(const std::string& route);

// Why the re-estimation cannot start; checked before any back-up or other
// file is written, so that a refusal leaves the regression's files alone.
enum class GarchRegressionRefusal {
  None,
  MissingResiduals,  // U.TMP
  MissingEstimates,  // WALDT.TMP
  MissingModel,      // CURVFITMOD.TMP
  UnreadableRoute,   // ROUTE.TMP
  CrossSection,      // data type 0
  EmptySample,       // no observation in the estimation sample, or OBS.TMP unreadable
  GapInSample,       // the estimation sample of a time series is not one run of observations
};
struct GarchRegressionStart {
  GarchRegressionRefusal refusal = GarchRegressionRefusal::None;
  // The failure of the file that refused the start (missing, empty, a
  // folder, damaged), which the text names.
  std::optional<ReadFailure> failure;
};
GarchRegressionStart CheckGarchRegressionStart(const std::filesystem::path& dataFolder, int dataType);
std::string GarchRegressionRefusalText(const GarchRegressionStart& start);

// The largest seasonal lag offered: n / (2 s) rounded, halves to the even
// neighbour; at least 1 for monthly and other data, 0 for annual data.
int GarchLargestSeasonalLag(int n, int season, int dataType);

struct GarchRegressionSample {
  GarchSample base;  // flags, y, sample limits, the start value of d
  std::string route;
  bool arma = false;
  int kx = 0;  // X variables
  int k = 0;   // mean parameters
  int nA = 0;  // ARMA coefficients
  int season = 1;
  ArmaLagLists armaLags;
  ModelProgram program;
  std::vector<double> lower, upper;  // bounds of the mean parameters
  Eigen::MatrixXd xAll;              // N x kx, every observation
  std::vector<std::string> xNames;
  std::vector<double> meanStart;  // the k + nA estimates of WALDT.TMP, in single precision
};

// Reads ROUTE.TMP, X.TMP, Y.TMP, U.TMP, WALDT.TMP, OBS.TMP, CURVFITMOD.TMP,
// CURVFITDIM.TMP (a nonlinear mean) and ARMAMOD.TMP (ARMA errors), and
// turns off the flags of OBS.TMP before the sample in the sample it returns
// (the end hands them over with the model; nothing is written here).
// nullopt, with the failure (the file and its cause), when one is missing or
// not in its layout; nothing is written then.
std::optional<GarchRegressionSample> LoadGarchRegressionSample(const std::filesystem::path& dataFolder,
                                                               double missingCode, int season,
                                                               ReadFailure* failure = nullptr);

// The rows a model runs over: the estimation sample, the observations with
// every variable valid (residuals and scores), or those with valid X
// variables (responses); each from the first sample observation on.
enum class GarchRows { Sample, AllValid, XValid };
std::vector<int> GarchRegressionRows(const GarchRegressionSample& s, GarchRows rows);

GarchModel RegressionGarchModel(const GarchRegressionSample& s, const GarchLags& lags,
                                GarchRows rows = GarchRows::Sample);
// The regression's estimates, d, and 0 for every lag parameter.
std::vector<double> RegressionGarchStartValues(const GarchRegressionSample& s, const GarchLags& lags);

// "b(i)", the ARMA labels "a(1,L)", "c(1,L)", "a(2,L)", "c(2,L)", "d", then
// "r(1,L)", "s(1,L)", "r(2,L)", "s(2,L)".
std::vector<std::string> RegressionGarchLabels(int k, const ArmaLagLists& arma, const GarchLags& lags);
// The variance equation with seasonal factors, for the estimation form and MODEL.TMP.
std::string RegressionGarchSpecText(const GarchLags& lags, int season, const std::string& route);
// The same equation while the lags are being chosen (the lag form's box).
std::string RegressionGarchChoiceText(const GarchLags& lags, int season, const std::string& route);
// MODEL.TMP's head: the model's variables, then its GARCH lag form text.
std::vector<std::string> GarchRegressionModelHead(const GarchRegressionSample& s, const std::string& spec);

struct GarchRegressionDoneInputs {
  GarchDoneInputs common;
  int dataType = 1;
  std::function<std::string(int)> label;  // the label of observation t (from 1)
};

struct GarchRegressionDoneOutcome {
  GarchDoneOutcome common;
  std::string resultsBox;  // what the results box shows after the run
  bool varianceFiles = false;
  double forecast = 0.0;  // V(n + 1)
  std::string yName;
};

GarchRegressionDoneOutcome FinishRegressionGarch(const std::filesystem::path& dataFolder,
                                                 const GarchRegressionSample& s,
                                                 const GarchRegressionDoneInputs& inputs);

// VARGARCH.TMP of the set: the in-sample variances at their observations,
// the missing-value code elsewhere. When they cannot be formed VARGARCH.TMP
// and EPSILONGARCH.TMP are removed with the set, so that neither belongs to
// an earlier model; when the file cannot be written the set fails.
struct GarchRegressionVariances {
  bool written = false;
  Eigen::VectorXd V;  // n + 1: the sample, then the one-step forecast
};
GarchRegressionVariances WriteGarchRegressionVariances(HandOverSet& set, const GarchRegressionSample& s,
                                                       const GarchLags& lags, const std::vector<double>& b,
                                                       const std::string& seriesName);

}  // namespace tav

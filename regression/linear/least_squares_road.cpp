/*
 * Carries a specified linear model from the raw data to the files that later steps read.
 * GatherLinearModel turns the model and the data matrix into one value that covers every
 * observation; RunLeastSquares cuts the estimation range out of it through LeastSquaresInputs,
 * estimates and builds the session text. WriteLeastSquaresHandOver then needs both values: the
 * full-length data for the series, the session for the coefficients and texts. No state is kept
 * between the calls, so both steps must get the same LinearModelData, or the series will not
 * belong to the estimates.
 */
#include "regression/linear/least_squares_road.h"

#include <algorithm>

#include "common/estimation_set.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "num/regression/fit_series.h"
#include "num/regression/model_terms.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

bool HasIntercept(const ModelSpec& model) {
  return std::any_of(model.constants.begin(), model.constants.end(),
                     [](const ConstantTerm& c) { return c.kind == ConstantKind::Intercept; });
}

// The columns are taken to hold the variable terms first and then the constants in model order, so
// a constant's column is the variable term count plus its index. With 3 variable terms and the
// constants intercept, seasonal dummy and trend, the result is 3 and 5.
std::vector<int> TrendColumns(const ModelSpec& model) {
  std::vector<int> columns;
  if (!model.polynomials.included) return columns;
  const int first = VariableTermCount(model);
  for (size_t c = 0; c < model.constants.size(); ++c)
    if (model.constants[c].kind != ConstantKind::SeasonalDummy) columns.push_back(first + static_cast<int>(c));
  return columns;
}

}  // namespace

LinearModelData GatherLinearModel(const ModelSpec& model, const Eigen::Ref<const Eigen::MatrixXd>& data,
                                  double missingCode) {
  LinearModelData d;
  d.yName = model.y.empty() ? std::string() : model.y[0].name;
  d.regressorNames = RegressorNames(model);
  d.regressors = RegressorMatrix(model, data, missingCode);
  // Positions count from 1, matrix columns from 0. Without a dependent variable y becomes a zero
  // vector of full length, so the row cut in LeastSquaresInputs still finds its rows.
  d.y = model.y.empty() ? Eigen::VectorXd::Zero(data.rows()) : Eigen::VectorXd(data.col(model.y[0].position - 1));
  d.missingCode = EffectiveMissingCode(model, missingCode);
  d.estimationFirst = EstimationFirst(model);
  d.estimationLast = model.sampleLast;
  d.timeSeries = model.timeSeries();
  // Y lags of 1, 2 and 4 give 4; without a time series the value stays 0 whatever lags are set.
  if (d.timeSeries)
    for (const ModelVariable& v : model.y)
      for (const int lag : v.lags) d.largestYLag = std::max(d.largestYLag, lag);
  d.interceptChosen = HasIntercept(model);
  d.trendColumns = TrendColumns(model);
  return d;
}

LeastSquaresSpecification LeastSquaresInputs(const LinearModelData& data) {
  LeastSquaresSpecification spec;
  // The range counts from 1 and includes both ends: 3 to 10 becomes start 2 with 8 rows. The clamp
  // turns a range that ends before it starts, such as the default 1 to 0, into zero rows instead
  // of a negative length.
  const Eigen::Index first = data.estimationFirst - 1;
  const Eigen::Index rows = std::max<Eigen::Index>(0, data.estimationLast - data.estimationFirst + 1);
  spec.y = data.y.segment(first, rows);
  spec.X = data.regressors.middleRows(first, rows);
  spec.yName = data.yName;
  spec.regressorNames = data.regressorNames;
  spec.missingCode = data.missingCode;
  spec.timeSeries = data.timeSeries;
  spec.largestYLag = data.largestYLag;
  spec.interceptChosen = data.interceptChosen;
  return spec;
}

LeastSquaresTextOptions LeastSquaresTextSwitches(const int16_t* s, bool floatingPoint, bool hideVarianceMatrices) {
  LeastSquaresTextOptions o;
  o.userLevel = s[UserLevel];
  o.bivariateOnly = s[BivariateOnly] == 1;
  o.tValues = s[RegressionStatistics] == 1;
  // Any nonzero value turns this one on, while the other flags need exactly 1.
  o.multivariate = s[MultipleRegression] != 0;
  o.durbinWatson = s[DurbinWatsonTest] == 1;
  o.heteroskedasticityConsistent = s[RobustTValues] == 1;
  o.breuschPagan = s[BreuschPaganTest] == 1;
  o.jarqueBera = s[NormalityTest] == 1;
  o.floatingPoint = floatingPoint;
  o.hideVarianceMatrices = hideVarianceMatrices;
  return o;
}

LeastSquaresSession RunLeastSquares(const LinearModelData& data, const std::string& summaryText,
                                    const LeastSquaresTextOptions& options) {
  // The braces fill the members in their declared order, so a member added or moved in
  // LeastSquaresSession must be matched here. The text starts as the summary, and everything later
  // is appended to it.
  LeastSquaresSession s{LeastSquaresInputs(data), {}, false, {}, summaryText, {}};
  s.result = EstimateLeastSquares(s.spec);
  if (s.result.status != NumericStatus::Success) {
    // A failure that is neither of the two overflows is reported as multicollinearity. The early
    // return leaves estimated false and printed empty, which limits the hand-over to the inverse
    // moment file.
    const LeastSquaresFailure f = s.result.failure;
    const bool overflow =
        f == LeastSquaresFailure::ResponseSumsOverflow || f == LeastSquaresFailure::RegressorSumsOverflow;
    s.text += overflow ? SumsOverflowText(f == LeastSquaresFailure::ResponseSumsOverflow) : MulticollinearityText();
    s.failureTitle = overflow ? SumsOverflowTitle() : MulticollinearityTitle();
    return s;
  }
  if (s.result.smallestEigenvalue < kNearMulticollinearityBound) s.text += NearMulticollinearityText();
  s.printed = WriteLeastSquaresResults(s.spec, s.result, options);
  s.text += s.printed.text;
  s.estimated = true;
  return s;
}

std::vector<std::string> WriteLeastSquaresHandOver(const std::filesystem::path& dataFolder, const LinearModelData& data,
                                                   const LeastSquaresSession& session) {
  using Path = const std::filesystem::path&;
  const std::filesystem::path folder = EstimationSetFolder(dataFolder);
  HandOverSet set(folder);
  const LeastSquaresResult& r = session.result;
  // Tested apart from success, because a run can fail after the moment matrix was inverted.
  if (r.xtxInverse.size() > 0)
    set.Write(kInverseMomentFile, [&](Path p) { return WriteInverseMomentFile(p, r.xtxInverse); });
  if (session.estimated) {
    // The result lines are added after the description already in the folder; if that cannot be
    // read, they stand alone.
    std::vector<std::string> model =
        ReadModelDescriptionFile(folder / kModelDescriptionFile).value_or(std::vector<std::string>{});
    model.insert(model.end(), session.printed.modelLines.begin(), session.printed.modelLines.end());
    set.Write(kModelDescriptionFile, [&](Path p) { return WriteModelDescriptionFile(p, model); });
    const WaldInputs wald{r.n, session.printed.parameterLabels, r.b, r.V, r.W};
    set.Write(kWaldFileName, [&](Path p) { return WriteWaldInputs(p, wald); });
    const double m = data.missingCode;
    // The series cover every observation of the data set, not just the estimation rows, hence
    // data.y and data.regressors rather than session.spec.
    set.Write(kResidualFile, [&](Path p) {
      return WriteSingleSeriesFile(p,
                                   {"OLS Residual of " + data.yName, ResidualSeries(data.y, data.regressors, r.b, m)});
    });
    set.Write(kResponseFile, [&](Path p) {
      return WriteSingleSeriesFile(p, {"OLS Response of " + data.yName, ResponseSeries(data.regressors, r.b, m)});
    });
    // Without trend columns the file is removed, so that a trend from an earlier estimation is not
    // taken for this one's.
    if (!data.trendColumns.empty())
      set.Write(kTrendFile, [&](Path p) {
        return WriteTrendFile(
            p, {"Nonlinear time trend in " + data.yName, PartialFitSeries(data.regressors, r.b, data.trendColumns, m)});
      });
    else
      set.Remove(kTrendFile);
    // For a linear model the derivatives of the response with respect to the coefficients are the
    // regressors themselves, so a copy of the X file serves.
    set.Write(kDerivativeFile, [&](Path p) { return CopyHandOverFile(folder / kXFile, p); });
    set.Write(kRouteFileName, [](Path p) { return WriteModelRoute(p, "LINFIT", RouteQuoting::Quoted); });
    set.Write(kSessionTextFile, [&](Path p) { return WriteSessionText(p, session.text); });
  }
  return CommitEstimationSet(set);
}

}  // namespace tav

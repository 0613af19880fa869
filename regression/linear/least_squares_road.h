#pragma once
// The least-squares program's road from the specified model to the files it
// hands over: the model and the data gathered into the estimator's inputs,
// the estimation with its session text, and the hand-over files written.
// Free of windows and session state, so that tests build the model value
// and the data directly; the program passes Model(), the selected data and
// the data set's missing-value code.
#include <Eigen/Core>
#include <filesystem>
#include <string>
#include <vector>

#include "num/regression/least_squares.h"
#include "num/regression/model_spec.h"
#include "text/regression/least_squares_text.h"

namespace tav {

// The model at every observation of the data set.
struct LinearModelData {
  std::string yName;
  std::vector<std::string> regressorNames;
  Eigen::VectorXd y;           // N
  Eigen::MatrixXd regressors;  // N x k
  // The code against which values count as missing (the data set's, or the
  // suite's once a lag reaches before the first observation).
  double missingCode = 0;
  int estimationFirst = 1, estimationLast = 0;  // from 1
  bool timeSeries = false;
  int largestYLag = 0;
  bool interceptChosen = false;
  // The columns (from 0) whose part of the fit is the nonlinear time trend:
  // the intercept, the trend and the time polynomials when the model has
  // time polynomials; empty otherwise (no trend file).
  std::vector<int> trendColumns;
};

// data: the selected variables at every observation, N x K, as the model's
// positions number them; missingCode: the data set's.
LinearModelData GatherLinearModel(const ModelSpec& model, const Eigen::Ref<const Eigen::MatrixXd>& data,
                                  double missingCode);

// The estimator's inputs: the rows of the estimation range.
LeastSquaresSpecification LeastSquaresInputs(const LinearModelData& data);

// The feature switches of Global.var (indexed by item number, item 0 unused)
// and the two boxes of the model summary, as the results text takes them.
LeastSquaresTextOptions LeastSquaresTextSwitches(const int16_t* levelSwitches, bool floatingPoint,
                                                 bool hideVarianceMatrices);

struct LeastSquaresSession {
  LeastSquaresSpecification spec;
  LeastSquaresResult result;
  bool estimated = false;  // success: results text and hand-over files
  LeastSquaresText printed;
  // The session text: the model summary, the multicollinearity message or
  // the near-multicollinearity warning, and the results.
  std::string text;
  std::string failureTitle;  // the model form's title where nothing was estimated
};

// Estimates and writes the text, after the summary the user saw.
LeastSquaresSession RunLeastSquares(const LinearModelData& data, const std::string& summaryText,
                                    const LeastSquaresTextOptions& options);

// The files of a least-squares estimation in the data folder: x1xinv.tmp as
// soon as the moment matrix was inverted; after a successful estimation also
// MODEL.TMP extended, WALDT.TMP, U.TMP, G.TMP, NLTREND.TMP (with time
// polynomials), DG.TMP (a copy of X.TMP), ROUTE.TMP and OUTPUT.TMP. The
// names of the files that could not be written are returned.
std::vector<std::string> WriteLeastSquaresHandOver(const std::filesystem::path& dataFolder, const LinearModelData& data,
                                                   const LeastSquaresSession& session);

}  // namespace tav

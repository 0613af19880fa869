#pragma once
// One-step-ahead out-of-sample forecasts of the last model from its
// hand-over files: the forecast at an observation outside the estimation
// sample is the fitted response G.TMP holds there, its standard error comes
// from the response derivatives (DG.TMP), the parameter variance matrix
// (WALDT.TMP) and the residuals' sum of squares (U.TMP).
#include <Eigen/Core>
#include <filesystem>
#include <string>
#include <vector>

#include "files/estimation_handover.h"
#include "files/observation_flags_file.h"
#include "text/regression/forecast_text.h"

namespace tav {

struct ForecastInputs {
  int dataType = 0;  // 0 cross-section, 1 or more a time series
  ObservationFlagsFile obs;
  std::string yName;
  Eigen::VectorXd y;   // realizations: the last series of Y.TMP
  Eigen::VectorXd g;   // fitted responses: the last series of G.TMP
  Eigen::MatrixXd dg;  // derivatives: DG.TMP, one column a parameter
  Eigen::VectorXd u;   // residuals: the last series of U.TMP
  WaldInputs wald;
};

struct ForecastComputation {
  bool anything = false;  // an observation to forecast exists
  std::vector<ForecastRecord> records;
  std::string problem;  // why the forecasts cannot be made, for the message
};

// On a time series the observations after the estimation sample's last one
// with valid regressors are forecast; on cross-section data every
// observation outside the sample with valid regressors.
ForecastComputation ComputeForecasts(const ForecastInputs& in);

// The inputs from the hand-over files of dataFolder; problem says which
// file is missing, damaged or disagrees with the others.
ForecastInputs ReadForecastInputs(const std::filesystem::path& dataFolder, int dataType, std::string& problem);

}  // namespace tav

#pragma once
// Which observations a specified model can use: the model's values at every
// observation of the data set, the first and the last observation at which
// no dependent variable and no regressor is missing, and the gaps between
// them or inside a chosen sample. Read by the model-variables summary and
// the linear GMM program.
#include <Eigen/Core>

namespace tav {

// The model's values at every observation of the data set: Y (n x m) the
// dependent variables, X (n x k) the pooled regressors, and the code that
// marks a missing value (0: the data set has none).
struct SystemData {
  Eigen::MatrixXd Y, X;
  double missingCode = 0;
};

// From the running program's selection stores and model.
SystemData CurrentSystemData();

// Observations count from 1. The first (last) observation at which no Y and
// no regressor is missing; 1 (n) when the code is 0; the first can exceed
// the last when no observation is complete.
int FirstModelObservation(const SystemData& data);
int LastModelObservation(const SystemData& data);
bool ModelObservationIncomplete(const SystemData& data, int t);
// The incomplete observations of the model range (fitOnly false), or of the
// chosen sample [first, last] after fitting it into the model range, which
// then changes first and last (fitOnly true). 0, with nothing changed, when
// the code is 0.
int ModelGapCount(const SystemData& data, bool fitSample, int& first, int& last);

}  // namespace tav

#pragma once
// The linear GMM program's road: which observations its model can use, the
// gathering of the system from the selection and the two work files into
// the estimator's inputs, and the hand-over files of a finished run.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/linear_gmm_files.h"
#include "num/regression/linear_gmm.h"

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

// The complete observations of [first, last], with the map and the
// instruments. nullopt when the files disagree with the data (their m or k).
std::optional<LinearGmmSystem> GatherLinearGmmSystem(const SystemData& data, int first, int last,
                                                     const InstrumentSelection& instruments,
                                                     const std::vector<Eigen::MatrixXi>& map);

// The same from the data folder's MOMFITXASZ.TMP and PMMOMFIT.TMP and the
// running program's selection (the chosen sample as SELOBS left it); the
// message says what went wrong.
struct GatheredSystem {
  std::optional<LinearGmmSystem> system;
  std::string problem;
};
GatheredSystem GatherCurrentSystem(const std::filesystem::path& dataFolder);

// WALDT.TMP after a successful run: n and p, the table lines as labels, the
// estimates and V. false when it cannot be written.
bool WriteLinearGmmWaldInputs(const std::filesystem::path& path, const LinearGmmResult& result,
                              const std::vector<std::string>& labels);

}  // namespace tav

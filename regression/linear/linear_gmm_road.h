#pragma once
// The linear GMM program's road: which observations its model can use, the
// gathering of the system from the selection and the two work files into
// the estimator's inputs, and the hand-over files of a finished run.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/model_observation_range.h"
#include "files/linear_gmm_files.h"
#include "num/regression/linear_gmm.h"

namespace tav {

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

// What a successful run hands over to the post-estimation menu.
struct LinearGmmHandOver {
  LinearGmmResult result;
  std::vector<std::string> labels;              // the table lines, as WALDT.TMP's labels
  std::vector<std::string> specificationLines;  // MODEL.TMP
  std::string sessionText;                      // OUTPUT.TMP: the results box
};
// WALDT.TMP, ROUTE.TMP, MODEL.TMP and OUTPUT.TMP, replaced as one set; the
// file that kept the set from its place is returned (none when it is in
// place).
std::vector<std::string> WriteLinearGmmHandOver(const std::filesystem::path& dataFolder, const LinearGmmHandOver& h);

}  // namespace tav

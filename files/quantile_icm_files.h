#pragma once
// The work files of the ICM test of a quantile regression, in the data
// folder, one item a line, CR LF line ends, names in double quotes:
//   YXMED.TMP    K, the dependent variable's name, the K regressors' names,
//                then for each observation of the estimation sample y and
//                its K regressors (no count: the blocks fill the file)
//   ZMED.TMP     J, the J instruments' labels, then for each observation of
//                the sample its J bounded instruments
//   BETAMED.TMP  K and the K parameter values the test is computed at
//   MEDOPT.TMP   the count of ICM estimations so far, the seed of the random
//                points, c, the percentage p, m and the weight index
//   MEDBOUND.TMP a line "lower,upper" for each parameter
// The test form reads the five; the start form writes the first four, the
// bounds form the last, the estimation rewrites BETAMED.TMP and MEDOPT.TMP.
#include <Eigen/Core>
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kQuantileIcmDataFile = "YXMED.TMP";
inline constexpr const char* kQuantileIcmInstrumentFile = "ZMED.TMP";
inline constexpr const char* kQuantileIcmParameterFile = "BETAMED.TMP";
inline constexpr const char* kQuantileIcmOptionsFile = "MEDOPT.TMP";
inline constexpr const char* kQuantileIcmBoundsFile = "MEDBOUND.TMP";

struct QuantileIcmData {
  std::string yName;
  std::vector<std::string> xNames;  // K
  Eigen::VectorXd y;                // N
  Eigen::MatrixXd X;                // N x K
};
bool WriteQuantileIcmData(const std::filesystem::path& path, const QuantileIcmData& data);
// Fails on a missing or cut file, a count below 1, and values that do not
// fill whole observations.
ReadResult<QuantileIcmData> ReadQuantileIcmData(const std::filesystem::path& path);

struct QuantileIcmInstruments {
  std::vector<std::string> labels;  // J
  Eigen::MatrixXd v;                // N x J
};
bool WriteQuantileIcmInstruments(const std::filesystem::path& path, const QuantileIcmInstruments& z);
ReadResult<QuantileIcmInstruments> ReadQuantileIcmInstruments(const std::filesystem::path& path);

bool WriteQuantileIcmParameters(const std::filesystem::path& path, const Eigen::VectorXd& b);
// Fails unless the file holds K >= 1 and exactly K values.
ReadResult<Eigen::VectorXd> ReadQuantileIcmParameters(const std::filesystem::path& path);

struct QuantileIcmOptions {
  int estimations = 0;  // ICM estimations run on these work files
  double seed = 0;
  double c = 5;
  double p = 10;
  double m = 100;
  int weight = 1;  // 0 exp, 1 sin + cos
  friend bool operator==(const QuantileIcmOptions&, const QuantileIcmOptions&) = default;
};
bool WriteQuantileIcmOptions(const std::filesystem::path& path, const QuantileIcmOptions& options);
// Fails unless the file holds the six items, the count and the weight index
// whole numbers and the weight index 0 or 1.
ReadResult<QuantileIcmOptions> ReadQuantileIcmOptions(const std::filesystem::path& path);

struct QuantileIcmBounds {
  Eigen::VectorXd lower, upper;
};
bool WriteQuantileIcmBounds(const std::filesystem::path& path, const QuantileIcmBounds& bounds);
// Fails on a line that is not two numbers separated by a comma, or whose
// lower bound lies above its upper one.
ReadResult<QuantileIcmBounds> ReadQuantileIcmBounds(const std::filesystem::path& path);

}  // namespace tav

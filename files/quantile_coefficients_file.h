#pragma once
// QUANTB.TMP in the data folder: the coefficients of the last completed
// quantile regression, kept so that a re-estimation of the variances with a
// new window width skips the linear program. Line 1 the count k, then k
// lines of one coefficient each. The error-density form's Continue deletes
// it.
#include <Eigen/Core>
#include <filesystem>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kQuantileCoefficientsFileName = "QUANTB.TMP";

// Replaces the file; false when it cannot be written or b is empty.
bool WriteQuantileCoefficients(const std::filesystem::path& path, const Eigen::Ref<const Eigen::VectorXd>& b);
// Fails on a missing or cut file, a count below 1, fewer coefficient lines
// than the count says, or a line that holds no finite number. The caller
// compares the count with its model's.
ReadResult<Eigen::VectorXd> ReadQuantileCoefficients(const std::filesystem::path& path);

}  // namespace tav

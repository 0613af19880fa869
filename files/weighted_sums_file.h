#pragma once
// WeightedSumsFile (AB.tmp in the data folder): the cosine-weighted sums of
// a nonparametric cointegration test, a record of the session's test. The
// first line is "n,20,N" (series, weight functions, differences); then for
// each weight function j its n level sums a(j, 1..n) and its n difference
// sums b(j, 1..n), one number a line, CR LF line ends. Numbers have 15
// significant digits, in exponent form ("1.5E-07") for very small and very
// large magnitudes. The tests that follow take the sums from memory, never
// from this file, so their numbers do not depend on its rounding.
#include <filesystem>

#include "num/unitroot/nonparametric_cointegration.h"

namespace tav {

inline constexpr const char* kWeightedSumsFile = "AB.tmp";

// Replaces the file with the sums; false on failure.
bool WriteWeightedSumsFile(const std::filesystem::path& path, const WeightedSums& sums);

}  // namespace tav

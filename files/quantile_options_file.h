#pragma once
// QUANTILE.TMP in the data folder: the options of a quantile regression,
// three lines of one number each: the quantile index q (a fraction, 100q
// rounded is the percent), the constant c of the window width
// h = c.s.n^(-1/5) of the kernel estimate of f(0), and the s flag (1: s is
// fixed at 1). The options form writes it, the estimation and the
// error-density form read it and rewrite it with a new c and s flag, and the
// programs started after the estimation read its first line.
#include <filesystem>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kQuantileOptionsFileName = "QUANTILE.TMP";

struct QuantileOptions {
  double q = 0.5;
  double c = 1;
  bool sFixedAtOne = false;
};

// Replaces the file; false when it cannot be written (the old one stays).
bool WriteQuantileOptions(const std::filesystem::path& path, const QuantileOptions& options);
// Fails on a missing or cut file, fewer than three lines, a q outside
// (0, 1), a c that is not above 0, or an s flag other than 0 or 1.
ReadResult<QuantileOptions> ReadQuantileOptions(const std::filesystem::path& path);

}  // namespace tav

#pragma once
// NPPLT1.TMP in the data folder: the nonparametric regression function of
// one X on an evenly spaced plot grid, for the regression plot window.
// Line 1 the bounds a, b of X; line 2 the number G of grid points; then the
// G values, one a line, at x_l = a + l (b - a) / (G - 1), l = 0..G-1. CR LF,
// "." as decimal mark; items end at a comma or a line end.
#include <filesystem>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kRegressionPlotFile = "NPPLT1.TMP";

struct RegressionPlotGrid {
  double lower = 0, upper = 0;
  std::vector<double> values;  // G >= 2 values
};

// Replaces the file; false when it cannot be written or the grid has fewer
// than 2 or more than 32767 values or a value that is not finite (the
// estimators say such points before they reach a file).
bool WriteRegressionPlotGrid(const std::filesystem::path& path, const RegressionPlotGrid& grid);
// A failure, with its cause, when the file cannot be read, is cut short,
// holds an item that is no finite number, a count that is not whole, below
// 2 or beyond 32767, or fewer or more values than its count.
ReadResult<RegressionPlotGrid> ReadRegressionPlotGrid(const std::filesystem::path& path);

}  // namespace tav

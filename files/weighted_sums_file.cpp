/*
 * Turns the two matrices of sums into lines of text, row by row, and replaces the file with them
 * in one call.
 */
#include "files/weighted_sums_file.h"

#include <string>
#include <vector>

#include "files/handover_lines.h"
#include "text/core/general_number.h"
#include "text/core/numtext.h"

namespace tav {

bool WriteWeightedSumsFile(const std::filesystem::path& path, const WeightedSums& sums) {
  const auto n = static_cast<Eigen::Index>(sums.series);
  // The row count comes from level alone, so difference must have at least as many rows, and both
  // need n columns.
  const auto rows = sums.level.rows();
  std::vector<std::string> lines;
  // With 20 rows and 3 series this is 1 + 2 * 20 * 3 = 121 lines.
  lines.reserve(static_cast<size_t>(1 + 2 * rows * n));
  lines.push_back(std::to_string(n) + "," + std::to_string(rows) + "," + std::to_string(sums.differences));
  const auto number = [](double v) { return std::string(TrimBlanks(GeneralNumToText(v))); };
  for (Eigen::Index j = 0; j < rows; ++j) {
    for (Eigen::Index i = 0; i < n; ++i) lines.push_back(number(sums.level(j, i)));
    for (Eigen::Index i = 0; i < n; ++i) lines.push_back(number(sums.difference(j, i)));
  }
  return ReplaceWithLines(path, lines);
}

}  // namespace tav

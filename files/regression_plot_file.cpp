/*
 * Turns a plot grid into lines of text and back. The writer checks the number of values and their
 * finiteness before it touches the file, and the reader applies the same count limits. The reader
 * flattens the lines into one sequence (two bounds, a count, the values) and goes by position in
 * it, so it does not matter how the items are spread over lines.
 */
#include "files/regression_plot_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "files/file_replace.h"
#include "files/handover_lines.h"

namespace tav {
namespace {

constexpr size_t kMaxRegressionPlotPoints = 32767;

}  // namespace

bool WriteRegressionPlotGrid(const std::filesystem::path& path, const RegressionPlotGrid& grid) {
  if (grid.values.size() < 2 || grid.values.size() > kMaxRegressionPlotPoints) return false;
  if (!std::isfinite(grid.lower) || !std::isfinite(grid.upper)) return false;
  if (!std::all_of(grid.values.begin(), grid.values.end(), [](double v) { return std::isfinite(v); })) return false;
  std::vector<std::string> lines = {WrittenNumber(grid.lower) + "," + WrittenNumber(grid.upper),
                                    std::to_string(grid.values.size())};
  for (const double v : grid.values) lines.push_back(WrittenNumber(v));
  return ReplaceWithLines(path, lines);
}

ReadResult<RegressionPlotGrid> ReadRegressionPlotGrid(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  const auto fail = [&](const std::string& why) -> ReadResult<RegressionPlotGrid> {
    return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, why);
  };
  std::vector<double> items;
  for (size_t l = 0; l < lines->size(); ++l) {
    const std::string_view line = (*lines)[l];
    // The bound is <= so that an empty line or an empty last item still ends the loop normally.
    // For "0,1" the items start at 0 and 2, and i = 4 then passes the size of 3. Blank items are
    // skipped, not read as zero.
    for (size_t i = 0; i <= line.size();) {
      const size_t stop = std::min(line.find_first_of(",\r", i), line.size());
      const std::string_view item = line.substr(i, stop - i);
      if (item.find_first_not_of(" \t") != std::string_view::npos) {
        std::string why;
        const auto v = FiniteNumberOfLine(item, why);
        if (!v) return fail("line " + std::to_string(l + 1) + " " + why);
        // Bounds the memory a long file can take while the count is still unchecked; the exact
        // comparison with the count follows after the loop.
        if (items.size() > kMaxRegressionPlotPoints + 3) return fail("it holds more values than its count");
        items.push_back(*v);
      }
      i = stop + 1;
    }
  }
  if (items.size() < 3) return ReadFailure::OfFile(path, ReadFailure::Problem::CutShort, "the file is too short");
  const double count = items[2];
  // Checked as a double before the cast, because converting an out-of-range double to size_t is
  // undefined.
  if (count != std::floor(count) || count < 2 || count > static_cast<double>(kMaxRegressionPlotPoints))
    return fail("its count of grid points is not a whole number from 2 to 32767");
  const auto g = static_cast<size_t>(count);
  // Two bounds and the count come before the values: a count of 5 needs 8 items. Fewer is reported
  // as a cut file, more as a bad line.
  if (items.size() < g + 3)
    return ReadFailure::OfFile(path, ReadFailure::Problem::CutShort, "it holds fewer values than its count");
  if (items.size() > g + 3) return fail("it holds more values than its count");
  RegressionPlotGrid grid;
  grid.lower = items[0];
  grid.upper = items[1];
  grid.values.assign(items.begin() + 3, items.end());
  return grid;
}

}  // namespace tav

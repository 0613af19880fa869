/*
 * Keeps three options, one a line, with the same range checks on writing and reading, so the
 * writer refuses values that the reader would reject.
 */
#include "files/quantile_options_file.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "files/handover_lines.h"

namespace tav {

bool WriteQuantileOptions(const std::filesystem::path& path, const QuantileOptions& o) {
  // The negated comparisons also catch NaN, for which every comparison is false; an infinite c
  // needs its own test. On refusal the old file stays.
  if (!(o.q > 0 && o.q < 1) || !(o.c > 0) || !std::isfinite(o.c)) return false;
  return ReplaceWithLines(path, {WrittenNumber(o.q), WrittenNumber(o.c), WrittenInteger(o.sFixedAtOne ? 1 : 0)});
}

ReadResult<QuantileOptions> ReadQuantileOptions(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->size() < 3) return ReadFailure::OfFile(path, "the file is cut short");
  const std::optional<double> q = NumberOfLine((*lines)[0]);
  const std::optional<double> c = NumberOfLine((*lines)[1]);
  const std::optional<double> flag = NumberOfLine((*lines)[2]);
  if (!q || !c || !flag || !(*q > 0 && *q < 1) || !(*c > 0) || !std::isfinite(*c) || (*flag != 0 && *flag != 1))
    return ReadFailure::OfFile(path, "an option is not a number in its range");
  // The check above leaves only 0 and 1 for the flag.
  return QuantileOptions{*q, *c, *flag == 1};
}

}  // namespace tav

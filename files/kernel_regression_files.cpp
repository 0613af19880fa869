/*
 * Keeps two small files of the kernel regression: the kind of each X variable, behind a count, and
 * the kernel order with its bandwidth constant. The writers refuse unfit values before the old
 * file is touched. The readers check that enough lines are there before they index them, and then
 * check each number, so that a failure names the first thing wrong.
 */
#include "files/kernel_regression_files.h"

#include <cmath>
#include <string>

#include "files/handover_lines.h"

namespace tav {

bool WriteKernelXTypes(const std::filesystem::path& path, const std::vector<bool>& discrete) {
  if (discrete.empty() || discrete.size() > 2) return false;
  std::vector<std::string> lines{WrittenInteger(static_cast<int>(discrete.size()))};
  for (const bool d : discrete) lines.emplace_back(d ? "1" : "0");
  return ReplaceWithLines(path, lines);
}

ReadResult<std::vector<bool>> ReadKernelXTypes(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  const auto k = NumberOfLine((*lines)[0]);
  if (!k) return NoNumberFailure(path, 1, (*lines)[0]);
  // Compared as a double, so 1.5 is refused and the cast below is exact.
  if (*k != 1 && *k != 2)
    return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, "its number of X variables is not 1 or 2");
  const auto count = static_cast<size_t>(*k);
  // A count of 2 needs three lines; lines beyond those are ignored.
  if (lines->size() < count + 1) return CutShortFailure(path);
  std::vector<bool> discrete;
  for (size_t j = 1; j <= count; ++j) {
    const auto type = NumberOfLine((*lines)[j]);
    if (!type) return NoNumberFailure(path, j + 1, (*lines)[j]);
    // 1 marks a discrete variable; any other number reads as not discrete.
    discrete.push_back(*type == 1);
  }
  return discrete;
}

bool WriteKernelOptions(const std::filesystem::path& path, const KernelOptions& options) {
  // Infinity would pass the test against 0, hence isfinite.
  if (options.order < 2 || options.order % 2 != 0 || !std::isfinite(options.c) || options.c <= 0) return false;
  return ReplaceWithLines(path, {WrittenInteger(options.order), WrittenNumber(options.c)});
}

ReadResult<KernelOptions> ReadKernelOptions(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  if (lines->size() < 2) return CutShortFailure(path);
  const auto m = NumberOfLine((*lines)[0]);
  if (!m) return NoNumberFailure(path, 1, (*lines)[0]);
  const auto c = NumberOfLine((*lines)[1]);
  if (!c) return NoNumberFailure(path, 2, (*lines)[1]);
  // The bounds also keep the later cast to int within range; 32766 is the largest even 16-bit
  // number.
  if (*m < 2 || *m > 32766 || *m != std::floor(*m) || std::fmod(*m, 2) != 0)
    return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, "its kernel order is not an even number from 2");
  if (*c <= 0) return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, "its bandwidth constant is not above 0");
  return KernelOptions{static_cast<int>(*m), *c};
}

}  // namespace tav

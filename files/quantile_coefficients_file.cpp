/*
 * Stores a vector as a count line followed by one line for each value, and reads it back. The
 * reader takes as many values as the count says and ignores lines after them.
 */
#include "files/quantile_coefficients_file.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "files/handover_lines.h"

namespace tav {

bool WriteQuantileCoefficients(const std::filesystem::path& path, const Eigen::Ref<const Eigen::VectorXd>& b) {
  // An empty vector would give a count of 0, which the reader refuses, so the file is left as it
  // was.
  if (b.size() < 1) return false;
  std::vector<std::string> lines = {WrittenInteger(static_cast<int>(b.size()))};
  for (Eigen::Index i = 0; i < b.size(); ++i) lines.push_back(WrittenNumber(b(i)));
  return ReplaceWithLines(path, lines);
}

ReadResult<Eigen::VectorXd> ReadQuantileCoefficients(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  const std::optional<int> k = IntegerOfLine((*lines)[0]);
  if (!k || *k < 1) return ReadFailure::OfFile(path, "the count of coefficients is not a positive whole number");
  // The count line takes a place too: a count of 3 needs 4 lines, so a file of 3 lines fails here.
  if (static_cast<size_t>(*k) >= lines->size()) return ReadFailure::OfFile(path, "the file is cut short");
  Eigen::VectorXd b(*k);
  for (int i = 0; i < *k; ++i) {
    const std::optional<double> v = NumberOfLine((*lines)[static_cast<size_t>(i) + 1]);
    if (!v || !std::isfinite(*v)) return ReadFailure::OfFile(path, "a coefficient is not a number");
    b(i) = *v;
  }
  return b;
}

}  // namespace tav

#include "files/estimation_handover.h"

#include "files/handover_lines.h"
#include "files/list_file.h"
#include "text/core/numtext.h"

namespace tav {

bool WriteModelRoute(const std::filesystem::path& path, std::string_view keyword, RouteQuoting quoting) {
  return ReplaceWithLines(path, {quoting == RouteQuoting::Quoted ? WrittenText(keyword) : std::string(keyword)});
}

ReadResult<std::string> ReadModelRoute(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  // Quotes first, then the blanks they enclosed.
  return std::string(TrimBlanks(TextOfLine(lines->front())));
}

bool WriteWaldInputs(const std::filesystem::path& path, const WaldInputs& w) {
  const Eigen::Index k = w.estimates.size();
  if (k < 1 || static_cast<Eigen::Index>(w.labels.size()) != k || w.V.rows() != k || w.V.cols() != k ||
      (w.W && (w.W->rows() != k || w.W->cols() != k)))
    return false;
  std::vector<std::string> lines = {WrittenInteger(w.n) + "," + WrittenInteger(static_cast<int>(k))};
  for (const std::string& label : w.labels) lines.push_back(WrittenText(label));
  for (Eigen::Index i = 0; i < k; ++i) lines.push_back(WrittenNumber(w.estimates(i)));
  auto matrix = [&](const Eigen::MatrixXd& m) {
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = 0; j < k; ++j) lines.push_back(WrittenNumber(m(i, j)));
  };
  matrix(w.V);
  if (w.W) matrix(*w.W);
  return ReplaceWithLines(path, lines);
}

// GCC 12 at -O3 may report the matrix inside the empty optional W as used
// uninitialized when the result is moved out (GCC bug 80635): the optional's
// move reads the matrix only when it holds one. Silenced here alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
ReadResult<WaldInputs> ReadWaldInputs(const std::filesystem::path& path) {
  const auto read = ReadLines(path);
  if (!read) return read.failure();
  if (read->empty()) return ReadFailure::OfFile(path, "the file is empty");
  const std::vector<std::string>& lines = *read;
  const ReadFailure failure = ReadFailure::OfFile(path, "a line is not in the file's layout");

  const std::vector<std::string> head = ListItemsOfLine(lines[0]);
  if (head.size() != 2) return failure;
  const std::optional<int> n = IntegerOfLine(head[0]);
  const std::optional<int> k = IntegerOfLine(head[1]);
  if (!n || !k || *n < 0 || *k < 1) return failure;
  // Checked before anything is allocated: the file must hold the lines.
  const size_t kk = static_cast<size_t>(*k);
  if (lines.size() < 1 + 2 * kk + kk * kk) return ReadFailure::OfFile(path, "the file is cut short");

  WaldInputs w;
  w.n = *n;
  size_t at = 1;
  for (size_t i = 0; i < kk; ++i) w.labels.push_back(TextOfLine(lines[at++]));
  auto numbers = [&](double* target, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const std::optional<double> v = NumberOfLine(lines[at++]);
      if (!v) return false;
      target[i] = *v;
    }
    return true;
  };
  w.estimates.resize(*k);
  if (!numbers(w.estimates.data(), kk)) return failure;
  // Row by row in the file; Eigen keeps columns, so the transpose is read.
  Eigen::MatrixXd m(*k, *k);
  if (!numbers(m.data(), kk * kk)) return failure;
  w.V = m.transpose();

  size_t rest = lines.size();
  while (rest > at && TrimBlanks(lines[rest - 1]).empty()) --rest;
  if (rest > at) {
    if (rest - at < kk * kk) return ReadFailure::OfFile(path, "the file is cut short");
    if (!numbers(m.data(), kk * kk)) return failure;
    w.W = m.transpose();
  }
  return w;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace tav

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
  if (lines->empty()) return EmptyFileFailure(path);
  // Quotes first, then the blanks they enclosed.
  return std::string(TrimBlanks(TextOfLine(lines->front())));
}

bool WriteWaldInputs(const std::filesystem::path& path, const WaldInputs& w) {
  const Eigen::Index k = w.estimates.size();
  if (k < 1 || static_cast<Eigen::Index>(w.labels.size()) != k || w.V.rows() != k || w.V.cols() != k ||
      (w.W && (w.W->rows() != k || w.W->cols() != k)))
    return false;
  WrittenLines lines;
  lines.integers({w.n, static_cast<int>(k)});
  for (const std::string& label : w.labels) lines.text(label);
  for (Eigen::Index i = 0; i < k; ++i) lines.number(w.estimates(i));
  auto matrix = [&](const Eigen::MatrixXd& m) {
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = 0; j < k; ++j) lines.number(m(i, j));
  };
  matrix(w.V);
  if (w.W) matrix(*w.W);
  return ReplaceWithWrittenLines(path, lines);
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
  if (read->empty()) return EmptyFileFailure(path);
  const std::vector<std::string>& lines = *read;

  const std::vector<std::string> head = ListItemsOfLine(lines[0]);
  const std::optional<int> n = head.size() == 2 ? IntegerOfLine(head[0]) : std::nullopt;
  const std::optional<int> k = head.size() == 2 ? IntegerOfLine(head[1]) : std::nullopt;
  if (!n || !k || *n < 0 || *k < 1)
    return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine,
                               "line 1 does not hold the sample size and the number of parameters");
  // Checked before anything is allocated: the file must hold the lines.
  const size_t kk = static_cast<size_t>(*k);
  if (lines.size() < 1 + 2 * kk + kk * kk) return CutShortFailure(path);

  WaldInputs w;
  w.n = *n;
  size_t at = 1;
  for (size_t i = 0; i < kk; ++i) w.labels.push_back(TextOfLine(lines[at++]));
  std::optional<ReadFailure> bad;
  auto numbers = [&](double* target, size_t count) {
    for (size_t i = 0; i < count; ++i, ++at) {
      const std::optional<double> v = NumberOfLine(lines[at]);
      if (!v) {
        bad = NoNumberFailure(path, at + 1, lines[at]);
        return false;
      }
      target[i] = *v;
    }
    return true;
  };
  w.estimates.resize(*k);
  if (!numbers(w.estimates.data(), kk)) return *bad;
  // Row by row in the file; Eigen keeps columns, so the transpose is read.
  Eigen::MatrixXd m(*k, *k);
  if (!numbers(m.data(), kk * kk)) return *bad;
  w.V = m.transpose();

  size_t rest = lines.size();
  while (rest > at && TrimBlanks(lines[rest - 1]).empty()) --rest;
  if (rest > at) {
    if (rest - at < kk * kk) return CutShortFailure(path);
    if (rest - at > kk * kk)
      return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine,
                                 "it holds more lines than its " + std::to_string(kk) + " parameters take");
    if (!numbers(m.data(), kk * kk)) return *bad;
    w.W = m.transpose();
  }
  return w;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace tav

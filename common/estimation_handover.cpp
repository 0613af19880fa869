#include "common/estimation_handover.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/file_replace.h"
#include "common/list_file.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The lines of a file: CR LF, LF or a lone CR end a line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// A number in plain or exponent notation, blanks around it allowed, a "+"
// in front too; nothing else on the line.
std::optional<double> NumberLine(std::string_view line) {
  line = TrimBlanks(line);
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
  if (line.empty() || r.ec != std::errc() || r.ptr != line.data() + line.size()) return std::nullopt;
  return v;
}

// The shortest text that reads back as the same double, with the exponent
// written "E" as the suite's files write it.
std::string NumberText(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

}  // namespace

bool WriteModelRoute(const std::filesystem::path& path, std::string_view keyword, RouteQuoting quoting) {
  const std::string k(keyword);
  return ReplaceFileContents(path, (quoting == RouteQuoting::Quoted ? Quoted(k) : k) + std::string(kCrLf));
}

ReadResult<std::string> ReadModelRoute(const std::filesystem::path& path) {
  std::string bytes;
  if (!ReadFileContents(path, bytes)) return ReadFailure::OfFile(path);
  const auto lines = SplitLines(bytes);
  if (lines.empty()) return ReadFailure::OfFile(path);
  // Quotes first, then the blanks they enclosed.
  return std::string(TrimBlanks(StripQuotesCopy(lines.front(), 0)));
}

bool WriteWaldInputs(const std::filesystem::path& path, const WaldInputs& w) {
  const Eigen::Index k = w.estimates.size();
  if (k < 1 || static_cast<Eigen::Index>(w.labels.size()) != k || w.V.rows() != k || w.V.cols() != k ||
      (w.W && (w.W->rows() != k || w.W->cols() != k)))
    return false;
  std::string out = std::to_string(w.n) + "," + std::to_string(k) + std::string(kCrLf);
  for (const std::string& label : w.labels) out += Quoted(label) + std::string(kCrLf);
  for (Eigen::Index i = 0; i < k; ++i) out += NumberText(w.estimates(i)) + std::string(kCrLf);
  auto matrix = [&](const Eigen::MatrixXd& m) {
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = 0; j < k; ++j) out += NumberText(m(i, j)) + std::string(kCrLf);
  };
  matrix(w.V);
  if (w.W) matrix(*w.W);
  return ReplaceFileContents(path, out);
}

ReadResult<WaldInputs> ReadWaldInputs(const std::filesystem::path& path) {
  const ReadFailure failure = ReadFailure::OfFile(path);
  std::string bytes;
  if (!ReadFileContents(path, bytes)) return failure;
  const std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.empty()) return failure;

  const std::vector<std::string> head = ListItemsOfLine(lines[0]);
  if (head.size() != 2) return failure;
  const std::optional<int> n = WholeNumberItem(head[0]);
  const std::optional<int> k = WholeNumberItem(head[1]);
  if (!n || !k || *n < 0 || *k < 1) return failure;
  // Checked before anything is allocated: the file must hold the lines.
  const size_t kk = static_cast<size_t>(*k);
  const size_t needed = 1 + 2 * kk + kk * kk;
  if (kk > 46340 || lines.size() < needed) return failure;  // k^2 beyond int is no real file

  WaldInputs w;
  w.n = *n;
  size_t at = 1;
  for (size_t i = 0; i < kk; ++i) w.labels.push_back(StripQuotesCopy(lines[at++], 0));
  auto numbers = [&](double* target, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const std::optional<double> v = NumberLine(lines[at++]);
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
    if (rest - at < kk * kk) return failure;
    if (!numbers(m.data(), kk * kk)) return failure;
    w.W = m.transpose();
  }
  return w;
}

}  // namespace tav

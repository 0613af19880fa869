/*
 * Writes the structural VAR's hand-over files from lists of lines and reads them back into values,
 * or into a failure that carries the path. The run log grows instead of being written at once:
 * StartStructuralRunLog puts down the count, then AppendStructuralRun adds one run at a time, and
 * the reader uses that count to find where each run ends. The functions on Wald inputs rely on an
 * order of the parameters: the VAR coefficients first, the elements of the impact matrix last.
 */
#include "files/svar_files.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "files/append_file.h"
#include "files/handover_lines.h"
#include "files/var_files.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

ReadFailure SvarLayoutFailure(const std::filesystem::path& path) {
  return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, "a line is not in the file's layout");
}
ReadFailure SvarShortFailure(const std::filesystem::path& path) {
  return ReadFailure::OfFile(path, ReadFailure::Problem::CutShort, "the file is cut short");
}

// The comma-separated items of one written line.
std::vector<std::string_view> Items(std::string_view line) {
  std::vector<std::string_view> items;
  // Empty items are kept, so "5," gives two items and an empty line gives one. Callers may
  // therefore use items[0] before they check the size.
  for (;;) {
    const size_t comma = line.find(',');
    items.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return items;
    line.remove_prefix(comma + 1);
  }
}

// Reads the seed as a 64-bit integer and not through a double, which would lose digits above 2^53
// and make the run impossible to repeat. The whole item must be used up: "12x", "-1", an empty
// item or a value beyond 64 bits gives nothing.
std::optional<std::uint64_t> SeedOfItem(std::string_view item) {
  item = TrimBlanks(item);
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
  if (ec != std::errc() || end != item.data() + item.size() || item.empty()) return std::nullopt;
  return v;
}

bool IsBlank(std::string_view line) { return TrimBlanks(line).empty(); }

}  // namespace

std::string StructuralRouteOf(const std::string& nonstructuralKeyword) {
  std::string k = UpperCase(TrimBlanks(nonstructuralKeyword));
  if (k == "NSVARSUR") return kStructuralSurRoute;
  if (k == "NSVARML") return kStructuralMlRoute;
  return k;
}

bool WriteStructuralPatternFile(const std::filesystem::path& path, const Eigen::MatrixXi& A) {
  if (A.rows() != A.cols() || A.rows() < 1) return false;
  std::vector<std::string> lines;
  for (Eigen::Index i = 0; i < A.rows(); ++i)
    for (Eigen::Index j = 0; j < A.cols(); ++j) {
      const int v = A(i, j);
      // The entries are checked while the lines are collected, so a wrong pattern returns before
      // the existing file is touched.
      if (v < -1 || v > 1 || (i == j && v != 1)) return false;
      lines.push_back(WrittenInteger(v));
    }
  return ReplaceWithLines(path, lines);
}

ReadResult<Eigen::MatrixXi> ReadStructuralPatternFile(const std::filesystem::path& path, int m) {
  if (m < 1) return ReadFailure::OfFile(path, "no pattern of that size");
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  // This check lets the loops below index the lines freely: m = 3 needs nine. The factors are
  // widened first so that the product is not formed in int.
  if (lines->size() < static_cast<size_t>(m) * static_cast<size_t>(m)) return SvarShortFailure(path);
  Eigen::MatrixXi A(m, m);
  size_t at = 0;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) {
      const std::optional<int> v = IntegerOfLine((*lines)[at++]);
      if (!v || *v < -1 || *v > 1 || (i == j && *v == 0)) return SvarLayoutFailure(path);
      A(i, j) = *v;
    }
  // Only blank lines may follow the entries. The file holds no count, so this is what stops a 3 x
  // 3 pattern from being read as one of m = 2.
  for (; at < lines->size(); ++at)
    if (!IsBlank((*lines)[at])) return SvarLayoutFailure(path);
  return A;
}

bool WriteStructuralStartFile(const std::filesystem::path& path, const std::vector<double>& values) {
  if (values.empty() || values.size() > 32767) return false;
  std::vector<std::string> lines = {WrittenInteger(static_cast<int>(values.size()))};
  for (const double v : values) lines.push_back(WrittenNumber(v) + ",1");
  return ReplaceWithLines(path, lines);
}

ReadResult<std::vector<double>> ReadStructuralStartFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  const std::optional<int> K = IntegerOfLine((*lines)[0]);
  if (!K || *K < 1) return SvarLayoutFailure(path);
  // One line for the count and K for the values; lines after those are not looked at.
  if (lines->size() < static_cast<size_t>(*K) + 1) return SvarShortFailure(path);
  std::vector<double> values;
  for (int k = 1; k <= *K; ++k) {
    const std::vector<std::string_view> items = Items((*lines)[static_cast<size_t>(k)]);
    const std::optional<double> v = NumberOfLine(items[0]);
    // The flag has to read as an integer, but only the value before it is handed back.
    if (items.size() != 2 || !v || !IntegerOfLine(items[1])) return SvarLayoutFailure(path);
    values.push_back(*v);
  }
  return values;
}

bool WriteStructuralWaldFile(const std::filesystem::path& path, const StructuralWaldInputs& in) {
  // With no coefficients the single line is written here: n = 120 gives "120,0". Labels or a
  // variance without coefficients are refused, because they would contradict the count of 0.
  if (in.r() == 0) {
    if (!in.labels.empty() || in.V.size() != 0) return false;
    return ReplaceWithLines(path, {WrittenInteger(in.n) + ",0"});
  }
  WaldInputs w;
  w.n = in.n;
  w.labels = in.labels;
  w.estimates = in.a;
  w.V = in.V;
  return WriteWaldInputs(path, w);
}

ReadResult<StructuralWaldCount> ReadStructuralWaldCount(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  const std::vector<std::string_view> items = Items((*lines)[0]);
  if (items.size() != 2) return SvarLayoutFailure(path);
  const std::optional<double> n = NumberOfLine(items[0]);
  const std::optional<int> r = IntegerOfLine(items[1]);
  // The bound on n is below the largest int, so the cast in the next statement cannot overflow.
  if (!n || !r || *n < 0 || *n > 1e9 || *r < 0) return SvarLayoutFailure(path);
  return StructuralWaldCount{static_cast<int>(*n), *r};
}

bool StartStructuralRunLog(const std::filesystem::path& path, int K) {
  if (K < 1) return false;
  return ReplaceWithLines(path, {WrittenInteger(K)});
}

// The record is built in full and handed over in one append. run.b must hold as many values as the
// K given to StartStructuralRunLog, since the reader counts lines: with K = 2 each run takes
// three, and another length would shift every run after it.
bool AppendStructuralRun(const std::filesystem::path& path, const StructuralRun& run) {
  std::string bytes = WrittenNumber(run.ll) + "," + WrittenNumber(run.mad) + "," + std::to_string(run.seed) + "\r\n";
  for (const double v : run.b) bytes += WrittenNumber(v) + "\r\n";
  return AppendToRegularFile(path, bytes);
}

ReadResult<StructuralRunLog> ReadStructuralRunLog(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  StructuralRunLog log;
  const std::optional<int> K = IntegerOfLine((*lines)[0]);
  if (!K || *K < 1) return SvarLayoutFailure(path);
  log.K = *K;
  size_t at = 1;
  // Here the index stands on the first line of a run; a blank line ends the runs.
  while (at < lines->size() && !IsBlank((*lines)[at])) {
    const std::vector<std::string_view> items = Items((*lines)[at]);
    StructuralRun run;
    const std::optional<double> ll = NumberOfLine(items[0]);
    const std::optional<double> mad = items.size() == 3 ? NumberOfLine(items[1]) : std::nullopt;
    const std::optional<std::uint64_t> seed = items.size() == 3 ? SeedOfItem(items[2]) : std::nullopt;
    if (!ll || !mad || !seed) return SvarLayoutFailure(path);
    run.ll = *ll;
    run.mad = *mad;
    run.seed = *seed;
    // Counts the lines left after the run's first line, so that the loop cannot step past the end:
    // with five lines, at = 1 and K = 3, exactly three are left.
    if (lines->size() - at - 1 < static_cast<size_t>(log.K)) return SvarShortFailure(path);
    for (int k = 0; k < log.K; ++k) {
      const std::optional<double> v = NumberOfLine((*lines)[++at]);
      // The index counts from 0 and the reported line number from 1.
      if (!v) return NoNumberFailure(path, at + 1, (*lines)[at]);
      run.b.push_back(*v);
    }
    // The loop stopped on the run's last value; this moves on to the next run's first line.
    ++at;
    log.runs.push_back(std::move(run));
  }
  for (; at < lines->size(); ++at)
    if (!IsBlank((*lines)[at])) return SvarLayoutFailure(path);
  return log;
}

// The result points into log.runs, so it is valid only while the log lives and its runs are not
// changed.
const StructuralRun* BestStructuralRun(const StructuralRunLog& log) {
  const StructuralRun* best = nullptr;
  for (const StructuralRun& run : log.runs)
    if (!best || run.ll >= best->ll) best = &run;
  return best;
}

WaldInputs WithBInverseElements(const WaldInputs& old, const std::vector<std::string>& labels,
                                const Eigen::VectorXd& elements, const Eigen::MatrixXd& Vb) {
  // Counts whatever is not an "x(" label, so elements of B^-1 from an earlier structural estimate
  // are replaced just as those of L are. With x(1), x(2), L(1,1) one is replaced and two are kept.
  // The kept ones are taken from the front, which is right only if the others stand at the end.
  int replaced = 0;
  for (const std::string& label : old.labels)
    if (UpperCase(label.substr(0, 2)) != "X(") ++replaced;
  const int kept = old.k() - replaced;
  WaldInputs coefficients;
  coefficients.n = old.n;
  coefficients.labels.assign(old.labels.begin(), old.labels.begin() + kept);
  coefficients.estimates = old.estimates.head(kept);
  coefficients.V = old.V.topLeftCorner(kept, kept);
  return WithFactorElements(coefficients, labels, elements, Vb);
}

int ImpactElementCount(const WaldInputs& wald) {
  int count = 0;
  for (const std::string& label : wald.labels)
    if (label.rfind("L(", 0) == 0 || label.rfind("B^-1(", 0) == 0) ++count;
  return count;
}

ReadResult<FactorBackup> ReadFactorBackup(const std::filesystem::path& path, int m) {
  ReadResult<WaldInputs> read = ReadWaldInputs(path);
  if (!read) return read.failure();
  const WaldInputs& w = *read;
  const int M = m * (m + 1) / 2;
  if (m < 1 || FactorElementCount(w) != M || w.k() < M)
    return ReadFailure::OfFile(path,
                               "it holds no estimate of L: that needs the maximum likelihood estimate of the VAR");
  FactorBackup b;
  b.n = w.n;
  b.L = Eigen::MatrixXd::Zero(m, m);
  // The elements of L are the last M parameters: with m = 3 and ten parameters, M is 6 and they
  // start at index 4. They fill the lower triangle row by row, the rest of L staying 0, and the
  // same order holds for the rows and columns of W.
  int at = w.k() - M;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) b.L(i, j) = w.estimates(at++);
  b.W = w.V.bottomRightCorner(M, M);
  return b;
}

}  // namespace tav

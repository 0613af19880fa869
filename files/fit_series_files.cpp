/*
 * Estimation results go out as text files and come back as values or as a ReadFailure that names
 * the path. The writers of series, trends, matrices and session text build the whole content in
 * memory and hand it to one replacing call; appending and copying take their own routes. A single
 * series passes through the VariableFile functions as a set of one, while trends and matrices
 * share the line and number helpers. Session text is UTF-8 in memory and cp1252 on disk, converted
 * at each crossing. No state is kept between calls.
 */
#include "files/fit_series_files.h"

#include <cmath>
#include <string>

#include "files/append_file.h"
#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"
#include "files/write_failure.h"

namespace tav {

bool WriteSingleSeriesFile(const std::filesystem::path& path, const NamedSeries& series) {
  SeriesSet set;
  set.names = {series.name};
  // The vector of n values becomes an n x 1 matrix, one column for the one name.
  set.values = series.values;
  return WriteVariableFile(path, set);
}

ReadResult<NamedSeries> ReadSingleSeriesFile(const std::filesystem::path& path, int observations) {
  const auto set = ReadVariableFile(path, observations);
  if (!set) return set.failure();
  // Also guards names[0] and col(0) below, which need a first series to exist.
  if (set->names.size() != 1)
    return ReadFailure::OfFile(path, "it holds " + std::to_string(set->names.size()) + " series, not one");
  return NamedSeries{set->names[0], set->values.col(0)};
}

bool WriteTrendFile(const std::filesystem::path& path, const NamedSeries& trend) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(trend.values.size()) + 1);
  lines.push_back(WrittenText(trend.name));
  for (const double v : trend.values) lines.push_back(WrittenNumber(v));
  return ReplaceWithLines(path, lines);
}

ReadResult<NamedSeries> ReadTrendFile(const std::filesystem::path& path, int observations) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  // The name takes the first line, so 101 lines are 100 values. The check for an empty file above
  // keeps n from becoming -1; a name alone gives n = 0.
  const Eigen::Index n = static_cast<Eigen::Index>(lines->size()) - 1;
  if (observations >= 0 && n != observations)
    return ReadFailure::OfFile(path, "it holds " + std::to_string(n) + " values, not " + std::to_string(observations));
  NamedSeries trend{TextOfLine((*lines)[0]), Eigen::VectorXd(n)};
  for (Eigen::Index t = 0; t < n; ++t) {
    const std::optional<double> v = NumberOfLine((*lines)[static_cast<size_t>(t) + 1]);
    if (!v) return NoNumberFailure(path, static_cast<size_t>(t) + 2, (*lines)[static_cast<size_t>(t) + 1]);
    trend.values(t) = *v;
  }
  return trend;
}

bool WriteInverseMomentFile(const std::filesystem::path& path, const Eigen::MatrixXd& inverse) {
  if (inverse.rows() != inverse.cols()) return false;
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(inverse.size()));
  // Eigen keeps a MatrixXd column by column, so the order of these loops, not that of the storage,
  // makes the file run row by row. The reader nests its loops the same way.
  for (Eigen::Index i = 0; i < inverse.rows(); ++i)
    for (Eigen::Index j = 0; j < inverse.cols(); ++j) lines.push_back(WrittenNumber(inverse(i, j)));
  return ReplaceWithLines(path, lines);
}

ReadResult<Eigen::MatrixXd> ReadInverseMomentFile(const std::filesystem::path& path, int order) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  // The rounded root is only a candidate, proved by squaring it: 9 lines give k = 3 and pass, 10
  // lines also round to 3 but 3 * 3 is not 10, so they are refused.
  const auto k = static_cast<Eigen::Index>(std::llround(std::sqrt(static_cast<double>(lines->size()))));
  if (static_cast<size_t>(k * k) != lines->size() || (order >= 1 && k != order))
    return ReadFailure::OfFile(path, "its " + std::to_string(lines->size()) + " values are no square matrix" +
                                         (order >= 1 ? " of order " + std::to_string(order) : std::string()));
  Eigen::MatrixXd a(k, k);
  size_t at = 0;
  for (Eigen::Index i = 0; i < k; ++i)
    for (Eigen::Index j = 0; j < k; ++j) {
      const std::optional<double> v = NumberOfLine((*lines)[at++]);
      // at has already moved on, so it is now the line number counted from 1, and at - 1 the index
      // just read.
      if (!v) return NoNumberFailure(path, at, (*lines)[at - 1]);
      a(i, j) = *v;
    }
  return a;
}

bool CopyHandOverFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Copied by the system beside the target and renamed into place: X.TMP of
  // a large model is tens of megabytes.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(from, ec)) return false;
  // In the target's own folder, so that the rename stays within one file system: DG.TMP is copied
  // as .DG.TMP.copy.tmp first.
  const std::filesystem::path beside = to.parent_path() / ("." + to.filename().string() + ".copy.tmp");
  if (!std::filesystem::copy_file(from, beside, std::filesystem::copy_options::overwrite_existing, ec)) {
    NoteWriteOutcome(to, false, ec.message());
    return false;
  }
  // Must come before the rename, after which the old file's mode and group can no longer be read.
  KeepAccessOf(to, beside);
  std::filesystem::rename(beside, to, ec);
  // Noted before the clean-up below, which reuses ec and would overwrite the reason.
  NoteWriteOutcome(to, !ec, ec.message());
  if (!ec) return true;
  std::filesystem::remove(beside, ec);
  return false;
}

bool WriteSessionText(const std::filesystem::path& path, std::string_view text) {
  return ReplaceHandOverFileContents(path, Utf8ToCp1252(text) + "\r\n");
}

std::string SessionTextBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += Utf8ToCp1252(line);
    bytes += "\r\n";
  }
  return bytes;
}

bool AppendSessionLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  return AppendToRegularFile(path, SessionTextBytes(lines));
}

ReadResult<std::vector<std::string>> ReadSessionLines(const std::filesystem::path& path) {
  std::string bytes;
  std::string cause;
  // Within the bounds of the hand-over files: the session text is one as
  // well, and a file of its name that holds something else (one line of
  // megabytes) is refused before the text box takes it.
  if (!ReadRegularFile(path, bytes, kHandOverFileLimit + 1, &cause)) return UnreadFileFailure(path, cause);
  // The read was allowed one byte more than the limit, so a file of exactly kHandOverFileLimit
  // bytes passes and a longer one can be told from it.
  if (bytes.size() > kHandOverFileLimit)
    return ReadFailure::OfFile(path, ReadFailure::Problem::TooLarge, FileTooLargeCause());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t found = bytes.find_first_of("\r\n", start);
    const size_t end = found == std::string::npos ? bytes.size() : found;
    // Measured in bytes on disk, before the line is converted or stored.
    if (end - start > kHandOverLineLimit) return LongLineFailure(path, lines.size() + 1);
    if (found == std::string::npos) {
      lines.push_back(Cp1252ToUtf8(std::string_view(bytes).substr(start)));
      break;
    }
    lines.push_back(Cp1252ToUtf8(std::string_view(bytes).substr(start, end - start)));
    start = end + 1;
    // Takes CR LF as one end: in "a\r\nb" the CR is at 1, start moves to 2 and then to 3. Without
    // this the LF would add an empty line between a and b.
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

SeriesSet KeepSeries(const SeriesSet& set, const std::function<bool(const std::string& name)>& keep) {
  std::vector<Eigen::Index> columns;
  SeriesSet kept;
  for (size_t k = 0; k < set.names.size(); ++k)
    if (keep(set.names[k])) {
      columns.push_back(static_cast<Eigen::Index>(k));
      kept.names.push_back(set.names[k]);
    }
  // Sized once the columns are known. When keep refuses every name, the result still has the set's
  // row count, with 0 columns.
  kept.values.resize(set.values.rows(), static_cast<Eigen::Index>(columns.size()));
  for (size_t c = 0; c < columns.size(); ++c)
    kept.values.col(static_cast<Eigen::Index>(c)) = set.values.col(columns[c]);
  return kept;
}

}  // namespace tav

#include "common/variable_file.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "common/codepage.h"
#include "common/file_replace.h"
#include "common/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

// Writes the series of the sets side by side: every set must hold the same
// number of observations (a set without series fits any).
bool WriteSeriesColumns(const std::filesystem::path& path, std::initializer_list<const SeriesSet*> sets) {
  std::vector<const double*> columns;
  Eigen::Index n = -1;
  std::string names;
  for (const SeriesSet* set : sets) {
    const Eigen::Index m = set->values.cols();
    if (static_cast<Eigen::Index>(set->names.size()) != m) return false;
    if (m == 0) continue;
    if (n >= 0 && set->values.rows() != n) return false;
    n = set->values.rows();
    for (Eigen::Index k = 0; k < m; ++k) {
      columns.push_back(set->values.col(k).data());
      names += Utf8ToCp1252(WrittenText(set->names[static_cast<size_t>(k)]));
      names += "\r\n";
    }
  }
  const size_t m = columns.size();
  const std::string head = WrittenInteger(static_cast<int>(m)) + "\r\n" + names;
  if (m == 0) return ReplaceHandOverFileContents(path, head);
  // X.TMP of a large model holds a million values. They are written a block
  // of observations at a time from one buffer that stays in the processor's
  // cache: a buffer for the whole file would cost a fresh page of memory for
  // every few hundred values, and the file is never held whole.
  constexpr size_t kBlockBytes = size_t{1} << 18;
  const size_t rowRoom = m * (kFileNumberTextMax + 2);
  const Eigen::Index rowsPerBlock = std::max<Eigen::Index>(1, static_cast<Eigen::Index>(kBlockBytes / rowRoom));
  const std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(rowsPerBlock) * rowRoom]);
  bool headWritten = false;
  Eigen::Index t = 0;
  return ReplaceHandOverFileContents(path, [&]() -> std::string_view {
    if (!headWritten) {
      headWritten = true;
      return head;
    }
    char* p = buffer.get();
    for (const Eigen::Index stop = std::min(n, t + rowsPerBlock); t < stop; ++t)
      for (const double* column : columns) {
        p = WriteNumToFileText(p, column[t]);
        *p++ = '\r';
        *p++ = '\n';
      }
    return {buffer.get(), static_cast<size_t>(p - buffer.get())};
  });
}

}  // namespace

bool WriteVariableFile(const std::filesystem::path& path, const SeriesSet& series) {
  return WriteSeriesColumns(path, {&series});
}

bool WriteJoinedVariableFile(const std::filesystem::path& path, const SeriesSet& first, const SeriesSet& second) {
  return WriteSeriesColumns(path, {&first, &second});
}

namespace {

// The lines of a file's bytes one after the other, each without its CR LF
// or LF; no copies of the lines are made.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ >= bytes_.size(); }
  std::string_view next() {
    const size_t end = bytes_.find('\n', at_);
    size_t stop = end;
    if (stop > at_ && bytes_[stop - 1] == '\r') --stop;
    const std::string_view line = bytes_.substr(at_, stop - at_);
    at_ = end + 1;
    return line;
  }
  size_t remainingLines() const {
    return static_cast<size_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.end(), '\n'));
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace

std::optional<SeriesSet> ReadVariableFile(const std::filesystem::path& path, int observations) {
  std::string bytes;
  if (!ReadFileContents(path, bytes) || bytes.empty()) return std::nullopt;
  // The writers end every line, so a last line without its end was cut short.
  if (bytes.back() != '\n') return std::nullopt;
  LineCursor lines(bytes);
  const std::optional<int> m = IntegerOfLine(lines.next());
  if (!m || *m < 0) return std::nullopt;
  const size_t rest = lines.remainingLines();
  if (static_cast<size_t>(*m) > rest) return std::nullopt;
  const size_t valueCount = rest - static_cast<size_t>(*m);
  if (*m == 0 ? valueCount != 0 : valueCount % static_cast<size_t>(*m) != 0) return std::nullopt;
  SeriesSet s;
  for (int k = 1; k <= *m; ++k) s.names.push_back(TextOfLine(lines.next()));
  const Eigen::Index n = *m == 0 ? 0 : static_cast<Eigen::Index>(valueCount / static_cast<size_t>(*m));
  if (observations >= 0 && *m > 0 && n != observations) return std::nullopt;
  s.values.resize(n, *m);
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index k = 0; k < *m; ++k) {
      const std::optional<double> v = NumberOfLine(lines.next());
      if (!v) return std::nullopt;
      s.values(t, k) = *v;
    }
  return s;
}

std::optional<SeriesSet> JoinSeries(const SeriesSet& first, const SeriesSet& second) {
  const Eigen::Index n = first.values.cols() > 0 ? first.values.rows() : second.values.rows();
  if ((first.values.cols() > 0 && first.values.rows() != n) || (second.values.cols() > 0 && second.values.rows() != n))
    return std::nullopt;
  SeriesSet s;
  s.names = first.names;
  s.names.insert(s.names.end(), second.names.begin(), second.names.end());
  s.values.resize(n, first.values.cols() + second.values.cols());
  if (first.values.cols() > 0) s.values.leftCols(first.values.cols()) = first.values;
  if (second.values.cols() > 0) s.values.rightCols(second.values.cols()) = second.values;
  return s;
}

}  // namespace tav

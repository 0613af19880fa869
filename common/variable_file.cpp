#include "common/variable_file.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/codepage.h"
#include "common/file_replace.h"
#include "common/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {

bool WriteVariableFile(const std::filesystem::path& path, const SeriesSet& series) {
  const Eigen::Index m = series.values.cols(), n = series.values.rows();
  if (static_cast<Eigen::Index>(series.names.size()) != m) return false;
  // Built in one buffer, the values written straight into it: X.TMP of a
  // large model holds a million of them.
  std::string head = WrittenInteger(static_cast<int>(m)) + "\r\n";
  for (const std::string& name : series.names) {
    head += Utf8ToCp1252(WrittenText(name));
    head += "\r\n";
  }
  const size_t room = head.size() + static_cast<size_t>(n * m) * (kFileNumberTextMax + 2);
  const std::unique_ptr<char[]> buffer(new char[room]);  // not zeroed: every byte used is written
  char* p = std::copy(head.begin(), head.end(), buffer.get());
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index k = 0; k < m; ++k) {
      p = WriteNumToFileText(p, series.values(t, k));
      *p++ = '\r';
      *p++ = '\n';
    }
  return ReplaceHandOverFileContents(path, std::string_view(buffer.get(), static_cast<size_t>(p - buffer.get())));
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

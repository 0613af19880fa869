#include "files/curve_data_file.h"

#include <utility>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {

std::optional<CurveData> ParseCurveData(const std::string& text) {
  const size_t end = text.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string first = text.substr(0, end);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  CurveData c;
  c.caption = std::string(TrimBlanks(StripQuotesCopy(Cp1252ToUtf8(first), 0)));
  std::vector<double> items;
  size_t i = end + 1;
  while (i < text.size()) {
    const size_t stop = text.find_first_of(", \t\r\n", i);
    const std::string item = text.substr(i, stop == std::string::npos ? std::string::npos : stop - i);
    if (!item.empty()) {
      const auto v = NumberOfLine(item);
      if (!v) return std::nullopt;
      items.push_back(*v);
    }
    if (stop == std::string::npos) break;
    i = stop + 1;
  }
  if (items.empty() || items.size() % 2 != 0 || items.size() / 2 > kMaxCurvePoints) return std::nullopt;
  for (size_t k = 0; k < items.size(); k += 2) {
    c.x.push_back(items[k]);
    c.y.push_back(items[k + 1]);
  }
  return c;
}

ReadResult<CurveData> ReadCurveDataFile(const std::filesystem::path& path) {
  std::string bytes, cause;
  if (!ReadFileContents(path, bytes, &cause)) return ReadFailure::OfFile(path, cause);
  auto curve = ParseCurveData(bytes);
  if (!curve)
    return ReadFailure::OfFile(path, "it holds no caption line and pairs of numbers, or more than 32767 of them");
  return std::move(*curve);
}

ReadResult<std::string> ReadCurveCaption(const std::filesystem::path& path) {
  std::string bytes, cause;
  if (!ReadFileContents(path, bytes, &cause)) return ReadFailure::OfFile(path, cause);
  if (bytes.empty()) return ReadFailure::OfFile(path, "the file is empty");
  std::string first = bytes.substr(0, bytes.find('\n'));
  if (!first.empty() && first.back() == '\r') first.pop_back();
  return std::string(TrimBlanks(StripQuotesCopy(Cp1252ToUtf8(first), 0)));
}

ReadResult<std::string> ReadCurveMenuCaption(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  std::string field(TrimBlanks(TextOfLine((*lines)[0])));
  if (!field.empty() && field.front() != '"') field = field.substr(0, field.find(','));
  field = std::string(TrimBlanks(StripQuotesCopy(field, 0)));
  if (field.empty()) return ReadFailure::OfFile(path, "its first line holds no caption");
  return field;
}

bool WriteCurveDataFile(const std::filesystem::path& path, const CurveData& curve) {
  std::vector<std::string> lines = {WrittenText(curve.caption)};
  for (size_t i = 0; i < curve.x.size() && i < curve.y.size(); ++i)
    lines.push_back(WrittenNumber(curve.x[i]) + "," + WrittenNumber(curve.y[i]));
  return ReplaceWithLines(path, lines);
}

}  // namespace tav

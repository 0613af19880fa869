/*
 * Reads a curve file into a caption and two equally long coordinate vectors, and writes it back.
 * All items after the first line go into one flat list, which is paired into x and y only at the
 * end, so line breaks have no bearing on which numbers belong together. The two caption readers
 * use the first line alone and do not check the points.
 */
#include "files/curve_data_file.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

std::string CaptionOfLine(const std::string& line) {
  // Decoding comes first, so the caption is UTF-8 from here on.
  return std::string(TrimBlanks(StripQuotesCopy(Cp1252ToUtf8(line), 0)));
}

ReadResult<CurveData> CurveOfLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  const auto fail = [&](const std::string& why) -> ReadResult<CurveData> { return ReadFailure::OfFile(path, why); };
  if (lines.empty()) return fail("the file is empty");
  CurveData c;
  c.caption = CaptionOfLine(lines[0]);
  std::vector<double> items;
  for (size_t l = 1; l < lines.size(); ++l) {
    const std::string_view line = lines[l];
    // Each step moves past one separator, and an empty stretch between separators is skipped: "1,
    // 2" and "1,,2" both give 1 and 2. At i equal to the length, stop equals i, nothing is taken
    // and the loop ends.
    for (size_t i = 0; i <= line.size();) {
      const size_t stop = std::min(line.find_first_of(", \t\r", i), line.size());
      if (stop > i) {
        std::string why;
        const auto v = FiniteNumberOfLine(line.substr(i, stop - i), why);
        if (!v) return fail("line " + std::to_string(l + 1) + " " + why);
        // Tested before storing: 65534 numbers, or 32767 points, are accepted and the next number
        // fails.
        if (items.size() == 2 * kMaxCurvePoints)
          return fail("it holds more than " + std::to_string(kMaxCurvePoints) + " points");
        items.push_back(*v);
      }
      i = stop + 1;
    }
  }
  if (items.empty()) return fail("it holds no point");
  // An odd count leaves one x over; the pairing loop below relies on an even count for items[k +
  // 1].
  if (items.size() % 2 != 0) return fail("its last x has no y");
  for (size_t k = 0; k < items.size(); k += 2) {
    c.x.push_back(items[k]);
    c.y.push_back(items[k + 1]);
  }
  return c;
}

}  // namespace

ReadResult<CurveData> ReadCurveDataFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  return CurveOfLines(path, *lines);
}

ReadResult<std::string> ReadCurveCaption(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  return CaptionOfLine((*lines)[0]);
}

ReadResult<std::string> ReadCurveMenuCaption(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  std::string field(TrimBlanks(TextOfLine((*lines)[0])));
  // An unquoted Hazard, males becomes Hazard; without a comma, find returns npos and the whole
  // field stays.
  if (!field.empty() && field.front() != '"') field = field.substr(0, field.find(','));
  field = std::string(TrimBlanks(StripQuotesCopy(field, 0)));
  // A blank caption fails here, whereas ReadCurveCaption returns it as an empty text.
  if (field.empty()) return ReadFailure::OfFile(path, "its first line holds no caption");
  return field;
}

bool WriteCurveDataFile(const std::filesystem::path& path, const CurveData& curve) {
  std::vector<std::string> lines = {WrittenText(curve.caption)};
  // Runs to the end of the shorter vector, so only full pairs are written.
  for (size_t i = 0; i < curve.x.size() && i < curve.y.size(); ++i)
    lines.push_back(WrittenNumber(curve.x[i]) + "," + WrittenNumber(curve.y[i]));
  return ReplaceWithLines(path, lines);
}

}  // namespace tav

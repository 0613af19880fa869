/*
 * Writes and reads the small text files that pass a plot and a return program from one program to
 * another. Writers turn their items into lines and hand the whole list to ReplaceWithLines;
 * readers get the lines back from ReadLines and take off quotes and blanks. Program names pass
 * through SuiteProgramName, and for the curve and surface viewers through ReturnProgramAmong as
 * well, so an unsuitable name comes back as nullopt and does not fail the read. The surface grid
 * is cut into items first, then checked against its own counts.
 */
#include "files/viewer_handover.h"

#include <cmath>
#include <system_error>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace fs = std::filesystem;

namespace tav {

std::optional<std::string> SuiteProgramName(const std::string& line) {
  // Blanks are trimmed before the quotes come off and again afterwards, so padding outside or
  // inside the quotes does not become part of the name.
  const std::string name(TrimBlanks(StripQuotesCopy(std::string(TrimBlanks(line)), 0)));
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  // The colon is refused along with the slashes because a drive prefix such as "C:" also leads out
  // of the main folder.
  if (name.find_first_of("/\\:") != std::string::npos) return std::nullopt;
  if (name.find("..") != std::string::npos) return std::nullopt;
  return name;
}

std::optional<std::string> ReturnProgramAmong(const std::string& line, std::span<const std::string_view> programs) {
  const auto name = SuiteProgramName(line);
  if (!name) return std::nullopt;
  std::string stem = UpperCase(*name);
  // "Postfit.exe" becomes "POSTFIT.EXE" and then "POSTFIT", which is compared with the list. The
  // size test keeps a bare ".EXE" from shrinking to an empty stem. The caller gets the name as the
  // line spelled it, not the stem.
  if (stem.size() > 4 && stem.ends_with(".EXE")) stem.resize(stem.size() - 4);
  for (std::string_view p : programs)
    if (stem == p) return *name;
  return std::nullopt;
}

bool WriteCurveViewHandOver(const fs::path& path, const std::string& curveFile, const std::string& returnProgram) {
  return ReplaceWithLines(path, {WrittenText(curveFile), WrittenText(returnProgram)});
}

ReadResult<CurveViewHandOver> ReadCurveViewHandOver(const fs::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  CurveViewHandOver h;
  h.curveFile = std::string(TrimBlanks(TextOfLine((*lines)[0])));
  if (h.curveFile.empty()) return ReadFailure::OfFile(path, "its first line names no curve file");
  if (lines->size() > 1) {
    // Set before the name is judged, so a caller can tell a refused name from a line that was not
    // there.
    h.returnLineRead = true;
    h.returnProgram = ReturnProgramAmong(TextOfLine((*lines)[1]), kCurveViewCallers);
  }
  return h;
}

bool WriteImageViewReturn(const fs::path& path, const std::string& returnProgram) {
  return ReplaceWithLines(path, {WrittenText(returnProgram)});
}

ReadResult<ImageViewReturn> TakeImageViewReturn(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return ReadFailure::OfFile(path, "the file is missing");
  const auto lines = ReadLines(path);
  // The file is removed whether or not its lines could be read; the lines are in memory by then.
  // Past the existence test, an unreadable or empty file therefore gives a result without a
  // program, not a failure.
  fs::remove(path, ec);
  ImageViewReturn r;
  if (lines && !lines->empty()) r.program = SuiteProgramName(TextOfLine((*lines)[0]));
  return r;
}

bool WriteSurfaceGrid(const fs::path& path, const SurfaceGrid& g) {
  // Five lines carry eight items: two names, then three pairs joined by commas. ReadSurfaceGrid
  // counts on these eight before the first value.
  std::vector<std::string> lines = {
      WrittenText(g.xName), WrittenText(g.yName), WrittenNumber(g.xMin) + "," + WrittenNumber(g.xMax),
      WrittenNumber(g.yMin) + "," + WrittenNumber(g.yMax), WrittenInteger(g.Mx) + "," + WrittenInteger(g.My)};
  lines.reserve(lines.size() + g.values.size());
  for (double v : g.values) lines.push_back(WrittenNumber(v));
  return ReplaceWithLines(path, lines);
}

namespace {

// An item of a file of quoted, comma-separated records, with its line (from 1).
struct Item {
  std::string text;
  size_t line = 0;
};

// The items of one line, appended to items.
void AddItems(std::string_view line, size_t lineNumber, std::vector<Item>& items) {
  // Each pass takes one item and the comma after it. The line "-1,2.5" gives two items, "1,,2"
  // gives three with an empty one in the middle, and a comma at the very end adds none. A blank
  // line adds nothing.
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    if (line[i] == '\r') {
      ++i;
      continue;
    }
    std::string item;
    if (line[i] == '"') {
      // Commas between quotes belong to the text. Without a closing quote the item runs to the end
      // of the line; after a closing quote, whatever stands before the next comma is dropped.
      const size_t close = line.find('"', i + 1);
      item = line.substr(i + 1, (close == std::string::npos ? n : close) - i - 1);
      i = close == std::string::npos ? n : close + 1;
      while (i < n && line[i] != ',' && line[i] != '\r') ++i;
    } else {
      const size_t end = line.find_first_of(",\r", i);
      item = std::string(TrimBlanks(line.substr(i, (end == std::string::npos ? n : end) - i)));
      i = end == std::string::npos ? n : end;
    }
    if (i < n && line[i] == ',') ++i;
    items.push_back({std::move(item), lineNumber});
  }
}

}  // namespace

ReadResult<SurfaceGrid> ReadSurfaceGrid(const fs::path& path) {
  const auto fail = [&](const std::string& why) -> ReadResult<SurfaceGrid> { return ReadFailure::OfFile(path, why); };
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  std::vector<Item> items;
  for (size_t l = 0; l < lines->size(); ++l) AddItems((*lines)[l], l + 1, items);
  if (items.size() < 8) return fail("the file ends before the grid's counts");
  // Returns an empty string on success and otherwise the reason with the item's line; v is changed
  // only on success.
  const auto number = [](const Item& item, double& v) -> std::string {
    std::string why;
    const auto read = FiniteNumberOfLine(item.text, why);
    if (!read) return "line " + std::to_string(item.line) + " " + why;
    v = *read;
    return {};
  };
  SurfaceGrid g;
  g.xName = std::string(TrimBlanks(StripQuotesCopy(Cp1252ToUtf8(items[0].text), 0)));
  g.yName = std::string(TrimBlanks(StripQuotesCopy(Cp1252ToUtf8(items[1].text), 0)));
  double header[6];
  for (int k = 0; k < 6; ++k)
    if (const std::string why = number(items[2 + k], header[k]); !why.empty()) return fail(why);
  g.xMin = header[0];
  g.xMax = header[1];
  g.yMin = header[2];
  g.yMax = header[3];
  // The counts are tested while still doubles, because converting a double too large for int is
  // undefined. As both are at least 2 and their product is at most 32767, neither can exceed 16383
  // at the casts. For example, 181 by 181 gives 32761 and passes, while 182 by 181 gives 32942 and
  // fails.
  if (header[4] != std::floor(header[4]) || header[5] != std::floor(header[5]) || header[4] < 2 || header[5] < 2 ||
      header[4] * header[5] > 32767)
    return fail("the counts are not whole numbers from 2 with at most 32767 values");
  g.Mx = static_cast<int>(header[4]);
  g.My = static_cast<int>(header[5]);
  const size_t count = static_cast<size_t>(g.Mx) * g.My;
  // A 2 by 3 grid needs exactly 8 + 6 = 14 items. This test must come before the values are read,
  // since the loop below indexes items without a check of its own.
  if (items.size() < 8 + count) return fail("the file ends before the last value");
  // A writer writes the counts of the values it writes: more of them than
  // the counts give is the count of another grid.
  if (items.size() > 8 + count)
    return fail("it holds more values than its counts give (line " + std::to_string(items[8 + count].line) + ")");
  g.values.resize(count);
  for (size_t k = 0; k < count; ++k)
    if (const std::string why = number(items[8 + k], g.values[k]); !why.empty()) return fail(why);
  return g;
}

bool WritePlotCaption(const fs::path& path, const std::string& caption, const std::string& returnProgram) {
  return ReplaceWithLines(path, {WrittenText(caption), WrittenText(returnProgram)});
}

PlotCaption ReadPlotCaption(const fs::path& path) {
  PlotCaption c;
  const auto lines = ReadLines(path);
  if (!lines || lines->empty()) return c;
  c.caption = std::string(TrimBlanks(StripQuotesCopy(TrimBlanks(TextOfLine((*lines)[0])), 0)));
  // There is no flag for the second line here, so an absent line and a refused name look the same
  // to the caller.
  if (lines->size() > 1) c.returnProgram = ReturnProgramAmong(TextOfLine((*lines)[1]), kSurfaceViewCallers);
  return c;
}

}  // namespace tav

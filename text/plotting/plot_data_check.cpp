/*
 * Checks the text of a curve or a surface and turns it into plot data, or into the title and
 * message of a refusal. The text is cut into lines, these are cleaned and split into items, and an
 * item is tested as a number and for its range before its value is used. Both checks count
 * accepted records in k, which the refusal reports. Callers must look at `ok` first, since a
 * refused result may hold part of the data.
 */
#include "text/plotting/plot_data_check.h"

#include "text/core/numtext.h"

namespace tav {

namespace {

// The lines of a text, each without its line end (CR LF, LF or CR).
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into `text`, which must outlive them. A line end at the very end adds no empty
  // line: "a\r\n\r\nb\n" gives "a", "" and "b".
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(i));
      break;
    }
    lines.push_back(text.substr(i, end - i));
    i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// Trimmed a second time because blanks inside the quotes are exposed only once the quotes are
// gone.
std::string Cleaned(std::string_view line) { return std::string(TrimBlanks(StripQuotesCopy(TrimBlanks(line), 0))); }

// A line of two items: split at its first blank; false when either item is
// missing or the second holds a further blank.
bool SplitPair(const std::string& line, std::string& first, std::string& second) {
  // "1   2" gives "1" and "2", as the rest is trimmed; "1 2 3" leaves "2 3" and is refused. Only a
  // space separates, not a tab. The outputs may be changed even when the result is false.
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  first = std::string(TrimBlanks(std::string_view(line).substr(0, blank)));
  second = std::string(TrimBlanks(std::string_view(line).substr(blank + 1)));
  return !first.empty() && !second.empty() && second.find(' ') == std::string::npos;
}

double Value(const std::string& item) { return ReadNumber(item).value; }

// A number by the grammar whose value a double cannot hold (1E+400): read,
// it would become 0 and be drawn as one.
bool OutOfRange(const std::string& item) { return !ReadNumber(item).valid; }

std::string OutOfRangeMessage(const std::string& what, size_t line) {
  return what + " on line " + std::to_string(line) + " is out of range";
}

// Leaves `message` alone, so a caller can set the detailed reason first and then return through
// here.
PlotDataCheck& InvalidRecord(PlotDataCheck& r, int k) {
  r.ok = false;
  r.title = " Data format is invalid! Last valid record: " + std::to_string(k);
  r.dropWorkCopy = true;
  return r;
}

}  // namespace

PlotDataCheck CheckCurveText(std::string_view text) {
  PlotDataCheck r;
  const auto lines = Lines(text);
  // The caption counts as record 1, even when empty. Blank lines are not counted, so k can fall
  // behind the line number; messages therefore use l + 1.
  int k = 1;
  if (!lines.empty()) r.caption = Cleaned(lines[0]);
  std::vector<std::string> xs, ys;
  for (size_t l = 1; l < lines.size(); ++l) {
    const std::string line = Cleaned(lines[l]);
    if (line.empty()) continue;
    std::string a, b;
    if (!SplitPair(line, a, b) || IsNumberText(a) != 1 || IsNumberText(b) != 1) return InvalidRecord(r, k);
    if (OutOfRange(a) || OutOfRange(b)) {
      r.message = OutOfRangeMessage("The number " + (OutOfRange(a) ? a : b), l + 1);
      return InvalidRecord(r, k);
    }
    // Tested before the pair is stored, so exactly kMaxPlotCount pairs are still accepted.
    if (xs.size() == static_cast<size_t>(kMaxPlotCount)) {
      r.title = " Too many pairs of x,y values: at most 32767 are allowed!";
      r.dropWorkCopy = true;
      return r;
    }
    xs.push_back(a);
    ys.push_back(b);
    ++k;
  }
  // A text with no pairs is a format error, while one or two pairs get a title of their own.
  if (xs.empty()) return InvalidRecord(r, k);
  if (xs.size() < 3) {
    r.title = " At least three pairs of x,y values are needed!";
    r.dropWorkCopy = true;
    return r;
  }
  for (size_t i = 0; i < xs.size(); ++i) {
    r.x.push_back(Value(xs[i]));
    r.y.push_back(Value(ys[i]));
  }
  // Equal neighbours pass: 1, 1, 2 is accepted and 1, 3, 2 is not. The points are cleared on
  // refusal, but the caption stays.
  for (size_t a = 1; a < r.x.size(); ++a) {
    if (r.x[a] < r.x[a - 1]) {
      r.title = " The x variables are not in increasing order!";
      r.x.clear();
      r.y.clear();
      return r;
    }
  }
  r.ok = true;
  return r;
}

// The first six lines are read by position, so a blank one is not skipped as in a curve: caption,
// two axis names, x bounds, y bounds, then n and m. Here k equals the number of lines accepted.
PlotDataCheck CheckSurfaceText(std::string_view text) {
  PlotDataCheck r;
  const auto lines = Lines(text);
  int k = 0;
  SurfaceGrid& g = r.grid;
  // Lines 1 to 6, one line each, blank or not.
  const auto header = [&](size_t l) { return l < lines.size() ? Cleaned(lines[l]) : std::string(); };
  for (size_t l = 0; l < 3; ++l) {
    if (l >= lines.size()) return InvalidRecord(r, k);
    (l == 0 ? r.caption : l == 1 ? g.xName : g.yName) = header(l);
    ++k;
  }
  std::string a, b;
  for (size_t l = 3; l < 5; ++l) {
    if (l >= lines.size() || !SplitPair(header(l), a, b) || IsNumberText(a) != 1 || IsNumberText(b) != 1)
      return InvalidRecord(r, k);
    if (OutOfRange(a) || OutOfRange(b)) {
      r.message = OutOfRangeMessage("The bound " + (OutOfRange(a) ? a : b), l + 1);
      return InvalidRecord(r, k);
    }
    const double lo = Value(a), hi = Value(b);
    // Equal bounds are refused too, as they would leave an axis without length.
    if (!(lo < hi)) return InvalidRecord(r, k);
    (l == 3 ? g.xMin : g.yMin) = lo;
    (l == 3 ? g.xMax : g.yMax) = hi;
    ++k;
  }
  if (lines.size() < 6 || !SplitPair(header(5), a, b) || IsIntegerText(a) != 1 || IsIntegerText(b) != 1)
    return InvalidRecord(r, k);
  // Whole numbers of any length: compared as numbers, never overflowing.
  const double n = Value(a), m = Value(b);
  if (n < 5 || m < 5) return InvalidRecord(r, k);
  // The product is formed in double, so 100000 x 100000 is compared as 1E+10. Past this test both
  // sizes are small enough for the casts to int.
  if (n * m > kMaxPlotCount) {
    r.title = " Too many function values: n x m may be at most 32767!";
    r.dropWorkCopy = true;
    return r;
  }
  g.Mx = static_cast<int>(n);
  g.My = static_cast<int>(m);
  ++k;

  // The values may be spread over the lines in any way; itemLines runs parallel to `items` so that
  // a message can name the line of an entry.
  std::vector<std::string> items;
  std::vector<size_t> itemLines;  // from 1
  for (size_t l = 6; l < lines.size(); ++l) {
    if (k == kMaxPlotCount) {
      r.title = " The text has too many lines: at most 32767 are allowed!";
      r.dropWorkCopy = true;
      return r;
    }
    const std::string line = StripQuotesCopy(TrimBlanks(lines[l]), 0);
    std::string_view rest = line;
    while (!(rest = TrimBlanks(rest)).empty()) {
      const size_t blank = rest.find(' ');
      items.emplace_back(TrimBlanks(rest.substr(0, blank)));
      itemLines.push_back(l + 1);
      // Needed before the next step: npos + 1 wraps to 0, and the same item would be taken again
      // without end.
      if (blank == std::string_view::npos) break;
      rest = rest.substr(blank + 1);
    }
    ++k;
  }
  // Too few items are refused, whereas items beyond n x m are neither checked nor stored.
  const size_t count = static_cast<size_t>(g.Mx) * g.My;
  if (items.size() < count) {
    r.message =
        "Number of z(i,j)'s (=" + std::to_string(items.size()) + ") is less than n x m = " + std::to_string(count);
    return InvalidRecord(r, k);
  }
  for (int i = 0; i < g.Mx; ++i) {
    for (int j = 0; j < g.My; ++j) {
      // The second index runs fastest: with n = m = 5, z(2,3) has i = 1 and j = 2 and is item 1 *
      // 5 + 2 = 7, counted from 0. `values` keeps this order.
      const size_t at = static_cast<size_t>(i) * g.My + j;
      const std::string& item = items[at];
      const std::string entry = "Entry for z(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ") = " + item;
      if (IsNumberText(item) != 1) {
        r.message = entry + " not a valid number";
        return InvalidRecord(r, k);
      }
      if (OutOfRange(item)) {
        r.message = OutOfRangeMessage(entry, itemLines[at]);
        return InvalidRecord(r, k);
      }
      g.values.push_back(Value(item));
    }
  }
  r.ok = true;
  return r;
}

}  // namespace tav

/*
 * Reads and writes the two list formats and works out from a list what a folder needs. Text goes
 * through ListItems for the suite's list and through TextLines for the tours' list, and the names
 * found pass IsPlainName or GuardedRelativeName before they enter a record. The Compare functions
 * then hold the records against the files and folders the caller passes in and return
 * UpdateCandidates, which UpdateTableLines turns into text. Nothing here opens a file or keeps
 * state between calls.
 */
#include "files/update_lists.h"

#include <algorithm>
#include <cstdlib>

#include "text/core/numtext.h"

namespace tav {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Blanks, then all double quotes at either end, then blanks again.
std::string CleanListedName(std::string_view s) {
  s = TrimBlanks(s);
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return std::string(TrimBlanks(s));
}

// The whole of s must be one decimal number with an optional sign: "-5" and "007" pass, while "",
// "-", "5x" and a number outside low to high give nullopt.
std::optional<long long> WholeNumber(std::string_view s, long long low, long long high) {
  // Twelve characters hold every range asked for here and keep v far from overflow.
  if (s.empty() || s.size() > 12) return std::nullopt;
  size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < low || v > high) return std::nullopt;
  return v;
}

// The items of the suite's list: a number ends at a comma, a blank or a line
// end, a text at a comma or a line end; a separator after an item (a comma
// or a line end, with blanks before it) belongs to that item.
class ListItems {
 public:
  // Keeps only a view, so the text must outlive the reader; the names that Text returns are
  // copies.
  explicit ListItems(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanksAndLineEnds();
    return pos_ >= text_.size();
  }
  // Moves past the item and its separator before judging it, so pos_ has advanced even when the
  // result is nullopt. An empty item, as between two commas, is no number.
  std::optional<long long> Number(long long low, long long high) {
    SkipBlanksAndLineEnds();
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ' ' && !IsLineEnd(text_[pos_])) ++pos_;
    const std::string_view item = text_.substr(start, pos_ - start);
    EndItem();
    return WholeNumber(item, low, high);
  }
  // Gives nullopt only at the end of the text; an empty item comes back as an empty string, which
  // the caller's name guard then refuses.
  std::optional<std::string> Text() {
    SkipBlanksAndLineEnds();
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t start = pos_;
    // Jumps over a quoted stretch in one step, so that a comma inside the quotes stays in the
    // name: "A,B.TXT" is one item. Without a closing quote the item runs to the end of the text.
    if (text_[pos_] == '"') {
      const size_t close = text_.find('"', pos_ + 1);
      pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    }
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    const std::string_view item = text_.substr(start, pos_ - start);
    EndItem();
    return CleanListedName(item);
  }
  void SkipLine() {
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
  }

 private:
  void SkipBlanksAndLineEnds() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || IsLineEnd(text_[pos_]))) ++pos_;
  }
  // Takes one separator at most, so that two commas in a row still enclose an empty item. For
  // "2014 ,6" it passes the blank and the comma and leaves pos_ on the 6.
  void EndItem() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    if (c == ',' || c == '\n') ++pos_;
    // CR LF counts as one line end, and so does a CR alone.
    if (c == '\r' && ++pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// Stops at the first item that cannot be read, so that a lenient reader
// passes over the rest of that line only.
std::optional<ListedFile> ReadSuiteRecord(ListItems& items) {
  long long numbers[4];
  for (int i = 0; i < 4; ++i) {
    // Year, month and day are held to 16 bits and the fourth number to 32, so the casts below lose
    // nothing.
    const auto n = i < 3 ? items.Number(-32768, 32767) : items.Number(INT32_MIN, INT32_MAX);
    if (!n) return std::nullopt;
    numbers[i] = *n;
  }
  auto name = items.Text();
  if (!name || !IsPlainName(*name)) return std::nullopt;
  ListedFile f;
  f.date = {static_cast<int>(numbers[0]), static_cast<int>(numbers[1]), static_cast<int>(numbers[2])};
  f.extra = static_cast<int32_t>(numbers[3]);
  f.name = std::move(*name);
  return f;
}

// Splits at CR, LF or CR LF and keeps empty lines, but a line end at the very end adds no line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". The lines are views into text and live no longer than it
// does.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// More than four characters are asked for, so that a bare ".HTM" with no name before it fails.
bool EndsInHtm(const std::string& name) { return name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".HTM"; }

std::string QuotedListName(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // The cast matters where char is signed: without it a byte of 128 or more would be negative
    // and count as a control character.
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32 || c == 127;
  });
}

// Splits at the backslash alone; a forward slash stays in its part and makes IsPlainName refuse
// it. "PICS\A.JPG" gives two parts, while "..\A.JPG", "PICS\" with its empty last part and "A\B\C"
// give nullopt.
std::optional<std::vector<std::string>> GuardedRelativeName(std::string_view name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t sep = name.find('\\', start);
    const std::string_view part = name.substr(start, sep == std::string_view::npos ? name.npos : sep - start);
    if (!IsPlainName(part)) return std::nullopt;
    parts.emplace_back(part);
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  if (parts.size() > 2) return std::nullopt;
  return parts;
}

std::optional<std::vector<ListedFile>> ReadSuiteUpdateList(std::string_view text, bool skipBadLines) {
  ListItems items(text);
  std::vector<ListedFile> files;
  while (!items.AtEnd()) {
    auto record = ReadSuiteRecord(items);
    if (record) {
      files.push_back(std::move(*record));
    } else if (skipBadLines) {
      items.SkipLine();
    } else {
      return std::nullopt;
    }
  }
  // A strict reading treats an empty list as corrupt; a lenient one returns it empty.
  if (files.empty() && !skipBadLines) return std::nullopt;
  return files;
}

// Writes what ReadSuiteUpdateList reads back, for instance 2014,6,4,0,"A.EXE" and CR LF. The
// quotes keep a name with a comma in one item.
std::string SuiteUpdateListText(const std::vector<ListedFile>& files) {
  std::string text;
  for (const auto& f : files) {
    text += std::to_string(f.date.year) + "," + std::to_string(f.date.month) + "," + std::to_string(f.date.day) + "," +
            std::to_string(f.extra) + "," + QuotedListName(f.name) + "\r\n";
  }
  return text;
}

std::optional<std::vector<TourRecord>> ReadTourUpdateList(std::string_view text) {
  auto lines = TextLines(text);
  // The downloaded list keeps no line end at its end, but a list written by
  // hand may have empty lines there.
  while (!lines.empty() && TrimBlanks(lines.back()).empty()) lines.pop_back();
  std::vector<TourRecord> tours;
  size_t at = 0;
  while (at < lines.size()) {
    std::string head(lines[at++]);
    // With the commas turned into blanks, one loop splits "2014,6,4,2" and "2014 6 4 2" alike. The
    // pieces in numbers are views into head, which therefore has to live as long as they do.
    std::replace(head.begin(), head.end(), ',', ' ');
    std::vector<std::string_view> numbers;
    std::string_view rest(head);
    while (!(rest = TrimBlanks(rest)).empty()) {
      const size_t blank = rest.find(' ');
      numbers.push_back(rest.substr(0, blank));
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
    }
    // The head line needs exactly four numbers and a further line for the page's name. An empty
    // line between two tours has no numbers and so refuses the list.
    if (numbers.size() != 4 || at >= lines.size()) return std::nullopt;
    const auto y = WholeNumber(numbers[0], -32768, 32767), m = WholeNumber(numbers[1], -32768, 32767),
               d = WholeNumber(numbers[2], -32768, 32767), n = WholeNumber(numbers[3], 0, 32767);
    if (!y || !m || !d || !n) return std::nullopt;
    TourRecord tour;
    tour.date = {static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
    tour.page = CleanListedName(lines[at++]);
    if (!IsPlainName(tour.page) || !EndsInHtm(tour.page)) return std::nullopt;
    // Checked before the loop, so that a count larger than the lines left cannot lead past the
    // end. A head of 2014,6,4,2 takes four lines in all: itself, the page and two files.
    if (lines.size() - at < static_cast<size_t>(*n)) return std::nullopt;
    for (long long i = 0; i < *n; ++i) {
      std::string file = CleanListedName(lines[at++]);
      // Only the verdict of the guard counts here; the name is kept whole, with its backslash.
      if (!GuardedRelativeName(file)) return std::nullopt;
      tour.files.push_back(std::move(file));
    }
    tours.push_back(std::move(tour));
  }
  if (tours.empty()) return std::nullopt;
  return tours;
}

// The count in the head line is taken from files itself, so it always agrees with the lines that
// follow.
std::string TourUpdateListText(const std::vector<TourRecord>& tours) {
  std::string text;
  for (const auto& t : tours) {
    text += std::to_string(t.date.year) + "," + std::to_string(t.date.month) + "," + std::to_string(t.date.day) + "," +
            std::to_string(t.files.size()) + "\r\n" + QuotedListName(t.page) + "\r\n";
    for (const auto& f : t.files) text += QuotedListName(f) + "\r\n";
  }
  return text;
}

// Cuts the last four characters without looking at them, so page must end in ".HTM" as
// ReadTourUpdateList demands. TOUR1.HTM gives TOUR1_Tourfiles.
std::string TourFilesFolder(const std::string& page) { return page.substr(0, page.size() - 4) + "_Tourfiles"; }

std::vector<UpdateCandidate> CompareSuiteList(const std::vector<ListedFile>& list,
                                              const std::vector<FolderFile>& folder) {
  std::vector<UpdateCandidate> left;
  std::vector<std::string> taken;
  for (const auto& entry : list) {
    const std::string upper = UpperCase(entry.name);
    if (std::find(taken.begin(), taken.end(), upper) != taken.end()) continue;
    // Noted before the file is looked at, so that a repeated name is passed over even when its
    // first entry was up to date.
    taken.push_back(upper);
    auto file =
        std::find_if(folder.begin(), folder.end(), [&](const FolderFile& f) { return UpperCase(f.name) == upper; });
    UpdateCandidate c{entry.name, entry.date, std::nullopt, false};
    if (file != folder.end()) {
      const CalendarDay day = LocalDayOf(file->written);
      if (day == entry.date) continue;
      c.present = day;
      // Both are local calendar days. With June 4 listed, a file of June 5 gives 1 and is marked,
      // while one of June 3 gives -1 and is a plain candidate.
      c.changedByUser = DaysBetween(entry.date, day) > 0;
    }
    left.push_back(std::move(c));
  }
  return left;
}

std::vector<UpdateCandidate> CompareTourList(const std::vector<TourRecord>& list, const std::vector<FolderFile>& pages,
                                             const std::vector<std::string>& folders) {
  std::vector<UpdateCandidate> left;
  for (const auto& tour : list) {
    // The entries before this one must be searched too, since an earlier one that was up to date
    // left nothing in left. The index comes from the address of tour, so the loop has to run by
    // reference.
    if (std::any_of(left.begin(), left.end(), [&](const UpdateCandidate& c) { return c.name == tour.page; }) ||
        std::any_of(list.begin(), list.begin() + (&tour - list.data()),
                    [&](const TourRecord& t) { return t.page == tour.page; }))
      continue;
    auto page = std::find_if(pages.begin(), pages.end(), [&](const FolderFile& f) { return f.name == tour.page; });
    UpdateCandidate c{tour.page, tour.date, std::nullopt, false};
    if (page != pages.end()) {
      const std::string wanted = UpperCase(TourFilesFolder(tour.page));
      const bool folderPresent =
          std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return UpperCase(f) == wanted; });
      const CalendarDay day = LocalDayOf(page->written);
      // Two days either way count as current, provided the folder is there: with June 4 listed, a
      // page of June 6 is passed over and one of June 7 is not.
      if (folderPresent && std::llabs(DaysBetween(tour.date, day)) <= 2) continue;
      // Leaves present empty when the folder is missing and the page has the listed day; the table
      // then says New.
      if (folderPresent || !(day == tour.date)) c.present = day;
      c.changedByUser = DaysBetween(tour.date, day) > 2;
    }
    left.push_back(std::move(c));
  }
  return left;
}

std::string NormalizedLineEnds(std::string_view text) {
  auto trimEnd = [](std::string_view t, bool lineEnds) {
    while (!t.empty() && (lineEnds ? IsLineEnd(t.back()) : t.back() == ' ')) t.remove_suffix(1);
    return t;
  };
  text = trimEnd(trimEnd(text, false), true);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks back in the source, not in out, so an LF that already has its CR gets no second one:
    // "a\nb\r\nc" becomes "a\r\nb\r\nc". A CR alone stays as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return std::string(trimEnd(out, false));
}

std::vector<std::string> UpdateTableLines(const std::vector<UpdateCandidate>& candidates) {
  size_t width = 0;
  // The width counts bytes and is at least the size of each name, so the subtraction below cannot
  // wrap.
  for (const auto& c : candidates) width = std::max(width, c.name.size());
  std::vector<std::string> lines;
  for (const auto& c : candidates) {
    std::string line = c.name + std::string(width - c.name.size(), ' ');
    if (c.present) {
      line += " [Old: " + ListedDateText(*c.present) + ". New: " + ListedDateText(c.listed) + "]";
    } else {
      line += " [New: " + ListedDateText(c.listed) + "]";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace tav

#include "data/csv_advice.h"

#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

// A date label cut into runs of digits, runs of letters and separators; a
// run of blanks and "-", ":", ".", "/" counts as one separator, the first of
// those characters in it (a blank when there is none).
struct Piece {
  char kind = 0;  // 'd' digits, 'a' letters, 's' separator
  std::string text;
};

bool Pieces(std::string_view t, std::vector<Piece>& out) {
  auto isSeparator = [](char c) { return c == ' ' || c == '-' || c == ':' || c == '.' || c == '/'; };
  for (size_t i = 0; i < t.size();) {
    const char c = t[i];
    Piece p;
    size_t j = i;
    if (c >= '0' && c <= '9') {
      p.kind = 'd';
      while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
      p.text = t.substr(i, j - i);
    } else if (c >= 'A' && c <= 'Z') {
      p.kind = 'a';
      while (j < t.size() && t[j] >= 'A' && t[j] <= 'Z') ++j;
      p.text = t.substr(i, j - i);
    } else if (isSeparator(c)) {
      p.kind = 's';
      char first = ' ';
      for (; j < t.size() && isSeparator(t[j]); ++j)
        if (first == ' ') first = t[j];
      p.text = std::string(1, first);
    } else {
      return false;
    }
    out.push_back(std::move(p));
    i = j;
  }
  return true;
}

// A pattern is a list of elements, each one piece: "d4" four digits, "d1-3"
// one to three, "d2|4" two or four; "aQM" the letter Q or M; "m" a month
// name; "s:-" one of the separators listed (a bare "s" any separator). An
// element ending in "?" may be missing.
bool Fits(std::string_view element, const Piece& p) {
  if (element == "m") {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (p.kind != 'a' || p.text.size() < 3 || p.text.size() > 9) return false;
    for (const char* m : kMonths)
      if (p.text.compare(0, 3, m) == 0) return true;
    return false;
  }
  if (element.front() != p.kind) return false;
  const std::string_view rest = element.substr(1);
  switch (p.kind) {
    case 'a':
      return p.text.size() == 1 && rest.find(p.text[0]) != std::string_view::npos;
    case 's':
      return rest.empty() || rest.find(p.text[0]) != std::string_view::npos;
    default: {
      const auto n = p.text.size();
      if (rest.size() == 3 && rest[1] == '-') return n >= size_t(rest[0] - '0') && n <= size_t(rest[2] - '0');
      if (rest.size() == 3 && rest[1] == '|') return n == size_t(rest[0] - '0') || n == size_t(rest[2] - '0');
      return n == size_t(rest[0] - '0');
    }
  }
}

bool Matches(const std::vector<std::string_view>& pattern, size_t e, const std::vector<Piece>& pieces, size_t i) {
  if (e == pattern.size()) return i == pieces.size();
  std::string_view element = pattern[e];
  const bool optional = element.back() == '?';
  if (optional) element.remove_suffix(1);
  if (i < pieces.size() && Fits(element, pieces[i]) && Matches(pattern, e + 1, pieces, i + 1)) return true;
  return optional && Matches(pattern, e + 1, pieces, i);
}

}  // namespace

bool LooksLikeDate(std::string_view field) {
  using P = std::vector<std::string_view>;
  static const std::vector<P> kDates = {
      {"d4", "s?", "aQMWHSP", "s?", "d1-3"},     // 1950Q1, 1949M01, 1950:Q1, 2001 W05
      {"aQMWHS", "d1-2", "s?", "d2|4"},          // Q1 1950, Q1-50
      {"d4", "s:", "d1-3"},                      // 1950:1
      {"d4", "s-/.", "d1-2", "s-/.?", "d1-2?"},  // 2020-03, 2020-03-15
      {"d4", "s-/.", "d1-2", "s-/.", "d1-2", "s ", "d1-2", "s:", "d2", "s:?", "d2?"},  // 2020-03-15 10:30
      {"d4", "s-/.", "d1-2", "s-/.", "d1-2", "aT", "d1-2", "s:", "d2", "s:?", "d2?"},  // 2020-03-15T10:30
      {"d1-2", "s-/.", "d1-2", "s-/.", "d2|4"},                                        // 15/03/2020, 3-15-20
      {"d1-2?", "s?", "m", "s?", "d2|4?"},                                             // Jan-1950, 15 Mar 2020, Jan.
      {"d4", "s?", "m"},                                                               // 1999Jan
  };
  const std::string t = UpperCase(TrimBlanks(field));
  std::vector<Piece> pieces;
  if (t.empty() || !Pieces(t, pieces)) return false;
  for (const P& pattern : kDates)
    if (Matches(pattern, 0, pieces, 0)) return true;
  return false;
}

bool MarksMissingValue(std::string_view field) {
  static const char* const kMarks[] = {"NA",   "N/A",     "#N/A",   "#NA",     "N.A.",  "NAN",   "NULL",
                                       "NONE", "MISSING", ".",      "-",       "--",    "?",     "#NV",
                                       "*",    "#VALUE!", "#WERT!", "#DIV/0!", "#NUM!", "#REF!", "#NAME?"};
  const std::string t = UpperCase(TrimBlanks(field));
  for (const char* mark : kMarks)
    if (t == mark) return true;
  return false;
}

bool OtherSeparatorLikely(std::string_view namesRecord, char separatorInUse) {
  const char guess = GuessCsvSeparator(namesRecord);
  return guess != '?' && guess != separatorInUse;
}

std::string TextFieldAdvice(std::string_view field) {
  if (field.find('\t') != std::string_view::npos)
    return "It holds tabs: the file is tab-separated, which this import cannot read. The text import (File -> Get "
           "data -> Choose a Tavolin data file in space delimited text format) reads tab-separated data in its own "
           "layout; or save the file from the spreadsheet program as CSV.";
  if (LooksLikeDate(field))
    return "It looks like a date. Remove the date column from the file and import it again: the dates need not be "
           "in the file, since the first date is asked for on the data type form.";
  if (MarksMissingValue(field))
    return "It marks a missing value. Leave such cells empty instead (an empty cell is a missing value) and import "
           "the file again.";
  return "Replace it by a number, or leave the cell empty if the value is missing, or remove the column, and "
         "import the file again.";
}

}  // namespace tav

#include "data/csv_advice.h"

#include <regex>
#include <string>

#include "data/csv_reader.h"
#include "text/core/numtext.h"

namespace tav {

bool LooksLikeDate(std::string_view field) {
  static const std::regex kDate(
      "\\d{4} *[-:./ ]? *[QMWHSP] *\\d{1,3}"                                  // 1950Q1, 1949M01, 1950:Q1, 2001 W05
      "|[QMWHS] *\\d{1,2} *[-:./ ]? *(\\d{2}|\\d{4})"                         // Q1 1950, Q1-50
      "|\\d{4}:\\d{1,3}"                                                      // 1950:1
      "|\\d{4}[-/.]\\d{1,2}([-/.]\\d{1,2})?([ T]\\d{1,2}:\\d{2}(:\\d{2})?)?"  // 2020-03, 2020-03-15 10:00
      "|\\d{1,2}[-/.]\\d{1,2}[-/.](\\d{2}|\\d{4})"                            // 15/03/2020, 3-15-20
      "|(\\d{1,2}[-/. ]?)?(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)[A-Z]*\\.?([-/. ]?(\\d{2}|\\d{4}))?"
      "|\\d{4}[-/. ]?(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)[A-Z]*",
      std::regex::ECMAScript | std::regex::optimize);
  const std::string t = UpperCase(TrimBlanks(field));
  return !t.empty() && std::regex_match(t, kDate);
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

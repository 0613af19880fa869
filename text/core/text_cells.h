#pragma once
// Cells of the printers' tables: texts padded to a column width and whole
// numbers written without the blank NumToText keeps for the sign.
#include <cstddef>
#include <string>

#include "text/core/numtext.h"

namespace tav {

inline std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }
inline std::string Whole(double value) { return Trimmed(NumToText(value)); }
// A value as the text that reads back to the very same double, trimmed: for
// the values of a data set as a user checks them.
inline std::string WholeExact(double value) { return Trimmed(NumToTextExact(value)); }

inline std::string PadRight(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
inline std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
// The text a padded field shows: blanks in front up to width; a longer text
// keeps only its rightmost width characters.
inline std::string RightAligned(const std::string& s, std::size_t width) {
  return s.size() > width ? s.substr(s.size() - width) : PadLeft(s, width);
}
// The mirror of RightAligned: blanks behind up to width; a longer text
// keeps only its leftmost width characters.
inline std::string LeftAligned(const std::string& s, std::size_t width) {
  return s.size() > width ? s.substr(0, width) : PadRight(s, width);
}
// Without the blanks that begin it.
inline std::string LeftTrimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace tav

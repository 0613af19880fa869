#pragma once
// What the distributions program's forms decide without windows: how a
// typed significance level is accepted, what its write button appends to
// the output text, and the lookups in the table of Dickey-Fuller quantiles
// with the messages for a table that is not there. The tables for the
// editor are files/table_text_files.h.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// --- Levels -----------------------------------------------------------------------------

// A level in percent as the entry box takes it: rounded to two decimals
// and shown so ("2,5" gives "2.50"); accepted from 0.01 to 99.99 after the
// rounding; below, the box shows "0.01", above "99.99", for the user to
// confirm.
struct LevelEntry {
  std::string boxText;
  double level = 0;  // the level the box shows
  bool accepted = false;
};
LevelEntry AcceptLevel(double typed);

// A list of levels: each not above 0.01 taken as 0.01 and each above 99.99
// as 99.99, in the order typed.
std::vector<double> BoundedLevels(std::span<const double> typed);
// The most levels a table takes; a longer list is refused.
inline constexpr int kMaxTableLevels = 100;
std::string TooManyLevelsMessage(int count);

// --- Output text -----------------------------------------------------------------------

// The bytes the write button appends to the output text for the text of a
// result box: its lines (ending at CR LF, CR or LF) with their trailing
// blanks removed and every line longer than 75 characters broken behind its
// last blank within the first 75 (or at 75 where there is none), the rest
// going on without its leading blanks; then one empty line more than the
// box ends with. In the output text's code page, lines ending in CR LF.
std::string OutputTextBytes(std::string_view boxText);

// --- Dickey-Fuller -------------------------------------------------------------------------

// A value from TAVOLIN.DB3 of the main folder, or the message that says
// why there is none (the table not installed, or damaged) and its title.
struct DickeyFullerLookup {
  bool ok = false;
  double value = 0;
  std::string message, title;
};
// The left-sided critical value of case 1 to 6 at the level (percent):
// the quantile of order level/100 in two decimals.
DickeyFullerLookup DickeyFullerCriticalFromTable(const std::filesystem::path& mainFolder, double level, int dfCase);
// The distribution function of case 1 to 6 at x, a multiple of 0.01.
DickeyFullerLookup DickeyFullerCDFFromTable(const std::filesystem::path& mainFolder, double x, int dfCase);

}  // namespace tav

#pragma once
// What the distributions program's forms decide without windows: how a
// typed significance level is accepted, what its write button appends to
// the output text. Its Dickey-Fuller lookups are the suite's
// (common/dickey_fuller_lookup.h); the tables for the editor are
// files/table_text_files.h.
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

}  // namespace tav

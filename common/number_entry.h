#pragma once
// Numbers typed by a user, read as text/core/numtext.h's ReadNumber reads
// them, with the suite's Retry/Cancel dialogue for a text that is no number.
// A Cancel is reported to the caller, which decides what it means; the
// suite's programs end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

namespace ui {
class Control;
}

struct [[nodiscard]] NumberEntry {
  double value = 0.0;
  bool cancelled = false;  // the user chose Cancel, pressed Escape or closed a box; value is then 0
};

// What the retry's input box offers as its answer: nothing (the analysis
// programs) or the text just rejected, to be corrected (the main program).
enum class RetryDefault { Empty, RejectedText };

// An empty or all-blank text gives 0. A text that is no number brings up the
// Retry/Cancel dialogue: Retry asks for a new text through the input box,
// which replaces the caller's text and is read in its turn (an empty text
// given with OK gives 0); Cancel, Escape or a close of either box ends the
// reading as cancelled.
NumberEntry ParseNumber(std::string& text, RetryDefault retryDefault = RetryDefault::Empty);
// The same reading; kept under both names because both are used in the suite.
NumberEntry TextToNum(std::string& text);
// The number typed into a box (TextToNum), written back into it as the suite
// writes numbers, without blanks, a tiny one with its exponent (1E-150, not
// the 0 of 28 decimal places); a Cancel of the dialogue ends the program.
double ReadNumberBox(ui::Control& box);
// The number in a box of options that a form reads and goes on: the box's
// whole text read as TextToNum reads it ("2,5" is 2.5; "2x" or "2,5,1" is no
// number, never its leading digits). A text that is no number brings up the
// dialogue, and a number typed there goes back into the box. nullopt when
// the user cancelled it: the box then shows fallback and has the focus, and
// the form stays where it was.
std::optional<double> ReadOptionBox(ui::Control& box, const std::string& fallback);
// The same for a count (of bootstrap samples, say): a whole number written
// without a decimal mark. "1.000" is a thousand to one reader and one to
// another: a text with a point or comma is refused with a message that says
// so, and the box keeps it to be mended (nullopt, as for a Cancel).
std::optional<double> ReadCountBox(ui::Control& box, const std::string& fallback);

// Splits a line of numbers separated by runs of blanks (a tab is no
// separator). values holds the numbers from position 0; it is made at least
// maximum long. count is the number of items found, which may exceed maximum:
// items beyond maximum are read but not stored. An item that is no number
// brings up ParseNumber's dialogue for that item. false when the user
// cancelled it; count and values then hold the items before that one.
[[nodiscard]] bool ParseNumberList(std::string_view text, std::vector<double>& values, int16_t& count, int16_t maximum);

}  // namespace tav

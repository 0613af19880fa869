#include "common/number_entry.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "common/dialogs.h"
#include "common/session.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

namespace {

constexpr const char* kNumberTitle = "Error in reading text as number";

// Why a number too large is no number: its digits say nothing wrong.
std::string BeyondRangeWords(const std::string& text) {
  return NumberBeyondRange(text) ? " It lies beyond the largest number Tavolin holds, " +
                                       WholeExact(std::numeric_limits<double>::max()) + "."
                                 : std::string();
}

}  // namespace

NumberEntry ParseNumber(std::string& text, RetryDefault retryDefault) {
  for (;;) {
    if (const NumberReading r = ReadNumber(text); r.valid) return {r.value, false};
    const int answer =
        MessageBox("Text string\r\n" + text + "\r\nis not a valid number!" + BeyondRangeWords(text), 5, kNumberTitle);
    // A box closed without its buttons counts as Cancel, as on the desktop.
    if (answer != kRetry) return {0.0, true};
    const std::string offered = retryDefault == RetryDefault::RejectedText ? text : std::string();
    std::string prompt = "Text string\r\n";
    prompt += text;
    prompt += "\r\nis not a valid number!" + BeyondRangeWords(text) + " Try again. ";
    // Cancel, Escape or a close of the input box cancel the entry as the
    // message box's Cancel does: its empty text is no answer of 0.
    std::optional<std::string> typed = InputBox(prompt, kNumberTitle, offered);
    if (!typed) return {0.0, true};
    text = std::move(*typed);
  }
}

NumberEntry TextToNum(std::string& text) { return ParseNumber(text); }

bool ParseNumberList(std::string_view text, std::vector<double>& values, int16_t& count, int16_t maximum) {
  count = 0;
  if (static_cast<int>(values.size()) < maximum) values.resize(maximum);
  std::string_view rest = TrimBlanks(text);
  int found = 0;
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    std::string item(rest.substr(0, blank));
    const NumberEntry v = TextToNum(item);
    if (v.cancelled) return false;
    ++found;
    count = static_cast<int16_t>(std::min(found, static_cast<int>(std::numeric_limits<int16_t>::max())));
    if (found <= maximum) values[found - 1] = v.value;
    rest = blank == std::string_view::npos ? std::string_view() : TrimBlanks(rest.substr(blank));
  }
  return true;
}

double ReadNumberBox(ui::Control& box) {
  std::string text = box.text();
  const NumberEntry e = TextToNum(text);
  if (e.cancelled) EndModule();
  box.setText(std::string(TrimBlanks(NumToTextKeepingDigits(e.value))));
  return e.value;
}

std::optional<double> ReadOptionBox(ui::Control& box, const std::string& fallback) {
  std::string text = box.text();
  const NumberEntry e = TextToNum(text);
  if (e.cancelled) {
    box.setText(fallback);
    box.setFocus();
    return std::nullopt;
  }
  if (text != box.text()) box.setText(text);
  return e.value;
}

std::optional<double> ReadCountBox(ui::Control& box, const std::string& fallback) {
  const std::string text = box.text();
  if (text.find_first_of(".,") != std::string::npos) {
    MessageBox("Text string\r\n" + text +
                   "\r\nis not a whole number! Type the count with digits only, without a point or comma.",
               0, kNumberTitle);
    box.setFocus();
    return std::nullopt;
  }
  return ReadOptionBox(box, fallback);
}

}  // namespace tav

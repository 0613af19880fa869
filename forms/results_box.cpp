#include "forms/results_box.h"

#include <string>

#include "text/core/text_wrap.h"

namespace tav {

int TextBoxPosition(std::string_view text) {
  int at = 0;
  for (const char c : text)
    if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++at;
  return at;
}

void ScrollTextBoxFrom(ui::Control& box, int from) {
  // The caret visits the end first, then the start: the box scrolls no
  // further than each needs, so the start ends at the top only when the
  // whole does not fit.
  box.setSelStart(TextBoxPosition(box.text()));
  box.setSelStart(from);
}

void AppendToTextBoxInView(ui::Control& box, std::string_view text) {
  const std::string before = box.text();
  box.setText(before + std::string(text));
  ScrollTextBoxFrom(box, TextBoxPosition(before));
}

std::string WrapForTextBox(const ui::Control& box, std::string_view text) {
  // The vertical scroll bar, the border and the margins around the text.
  constexpr double kFrameTwips = 600;
  const TextMeasure measure = [&box](std::string_view s) { return box.textWidth(std::string(s)); };
  return WrapText(text, box.width() - kFrameTwips, measure);
}

}  // namespace tav

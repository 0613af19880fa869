#pragma once
// Long texts broken into lines that a box shows without scrolling sideways.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The width of a text as the box would show it, in any unit.
using TextMeasure = std::function<double(std::string_view)>;

// The paragraph (UTF-8, no line ends) as lines no wider than width: broken
// between words, and inside a word only when it alone is wider, after a
// "/" or "\" where it has one (a path), else between characters. Blanks at
// a break are dropped.
std::vector<std::string> WrapParagraph(std::string_view paragraph, double width, const TextMeasure& measure);

// Every line of a text (lines end in CR LF or LF) wrapped, joined by CR LF.
std::string WrapText(std::string_view text, double width, const TextMeasure& measure);

}  // namespace tav

#pragma once
// Legibility of text colours: the contrast ratio of two colours as the web's
// accessibility guidelines define it (1:1 for equal colours up to 21:1 for
// black on white; 4.5:1 is the least ratio that ordinary text needs), and the
// colour the platform draws disabled text in.
#include <vector>

#include "platform/ui.h"

namespace tav::ui {

inline constexpr double kLegibleContrast = 4.5;

// Relative luminance of an &H00BBGGRR colour, 0 (black) to 1 (white).
double RelativeLuminance(Color c);
// (lighter + 0.05) / (darker + 0.05), whatever the order of the arguments.
double ContrastRatio(Color a, Color b);

// Disabled text is the control's text colour faded towards its background
// (the first colour behind it), as far as it can fade and keep a legible
// contrast with every colour behind it; where even the unfaded colour falls
// short, it is moved towards black or white, whichever stands out more, only
// as far as legibility needs, so that it still looks greyed.
Color DisabledTextColor(Color fore, const std::vector<Color>& behind);
inline Color DisabledTextColor(Color fore, Color back) { return DisabledTextColor(fore, std::vector<Color>{back}); }

}  // namespace tav::ui

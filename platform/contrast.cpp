#include "platform/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tav::ui {
namespace {

double Linear(int v) {
  const double s = v / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Every control works out the grey of its disabled text when it is made and
// when its colours change, trying some thirty shades against each colour
// behind it: the linear value of each of the 256 levels is worked out once.
struct LinearLevels {
  std::array<double, 256> value{};
  LinearLevels() {
    for (int v = 0; v < 256; ++v) value[static_cast<size_t>(v)] = Linear(v);
  }
};

double Channel(int v) {
  static const LinearLevels levels;
  return levels.value[static_cast<size_t>(v)];
}

int Red(Color c) { return static_cast<int>(c & 0xFF); }
int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

Color Blend(Color from, Color to, double t) {
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return Rgb(mix(Red(from), Red(to)), mix(Green(from), Green(to)), mix(Blue(from), Blue(to)));
}

}  // namespace

double RelativeLuminance(Color c) {
  return 0.2126 * Channel(Red(c)) + 0.7152 * Channel(Green(c)) + 0.0722 * Channel(Blue(c));
}

double ContrastRatio(Color a, Color b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color DisabledTextColor(Color fore, const std::vector<Color>& behind) {
  if (behind.empty()) return fore;
  auto least = [&](Color c) {
    double r = 21;
    for (Color b : behind) r = std::min(r, ContrastRatio(c, b));
    return r;
  };
  // Half-way between text and background is the usual look of greyed text;
  // it is kept where it is legible and moved towards the text colour where not.
  constexpr int kSteps = 64;
  for (int step = kSteps / 2; step <= kSteps; ++step) {
    const Color c = Blend(behind.front(), fore, static_cast<double>(step) / kSteps);
    if (least(c) >= kLegibleContrast) return c;
  }
  // Where even the text colour falls short (a grey chosen for disabled
  // text), the legible colour nearest it, towards black or white, whichever
  // stands out more: black would draw it as enabled text is drawn.
  const Color black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
  const Color outmost = least(black) >= least(white) ? black : white;
  for (int step = 1; step < kSteps; ++step) {
    const Color c = Blend(fore, outmost, static_cast<double>(step) / kSteps);
    if (least(c) >= kLegibleContrast) return c;
  }
  return outmost;
}

}  // namespace tav::ui

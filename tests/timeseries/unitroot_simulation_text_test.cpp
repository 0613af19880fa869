// The words of the unit-root simulation's form: wherever its description
// wraps, a value stays beside what it is the value of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/core/text_wrap.h"
#include "timeseries/unitroot/unitroot_simulation.h"

namespace tav {
namespace {

TEST(UnitRootSimulationText, TheLagLengthIsNeverParted) {
  // Characters counted as the label's font would count them, roughly.
  const TextMeasure characters = [](std::string_view s) {
    double n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
  };
  for (int type = 1; type <= 3; ++type) {
    const std::string text = AdfSimulation(type, 4, -2.5).test.description + " Variable z(t) tested for a unit root:";
    for (int width = 20; width <= 120; ++width) {
      const std::vector<std::string> lines = WrapParagraph(text, width, characters);
      for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_FALSE(lines[i].size() >= 1 && lines[i].back() == 'p' && lines[i + 1].rfind("=4", 0) == 0)
            << "type " << type << ", width " << width << ": \"" << lines[i] << "\" / \"" << lines[i + 1] << "\"";
    }
  }
}

}  // namespace
}  // namespace tav

/*
 * Keeps one generator state for the whole run and turns typed text into a seed.
 */
#include "common/random_numbers.h"

#include "text/core/numtext.h"

namespace tav {

RandomState& ProgramRandomState() {
  static RandomState state;
  return state;
}

float UniformRandom(int16_t choice) { return UniformRandom(ProgramRandomState(), choice); }

uint32_t FreshSeed() { return SystemRandomSeed(); }

std::optional<uint32_t> ReadSeedText(std::string_view text) {
  const std::string_view seedText = TrimBlanks(text);
  const NumberReading seed = ReadNumber(seedText);
  // The bounds are tested before the cast: 4294967295 passes, while 4294967296 gives nullopt.
  if (IsIntegerText(seedText) == 0 || !seed.valid || seed.value < 0 || seed.value > 4294967295.0) return std::nullopt;
  return static_cast<uint32_t>(seed.value);
}

}  // namespace tav

#include "common/random_numbers.h"

#include <chrono>
#include <random>

#include "text/core/numtext.h"

namespace tav {

RandomState& ProgramRandomState() {
  static RandomState state;
  return state;
}

float UniformRandom(int16_t choice) { return UniformRandom(ProgramRandomState(), choice); }

uint32_t FreshSeed() {
  std::random_device device;
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return device() ^ static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32);
}

std::optional<uint32_t> ReadSeedText(std::string_view text) {
  const std::string_view seedText = TrimBlanks(text);
  const NumberReading seed = ReadNumber(seedText);
  if (IsIntegerText(seedText) == 0 || !seed.valid || seed.value < 0 || seed.value > 4294967295.0) return std::nullopt;
  return static_cast<uint32_t>(seed.value);
}

}  // namespace tav

#include "common/random_numbers.h"

#include <chrono>
#include <random>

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

}  // namespace tav

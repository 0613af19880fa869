#pragma once
// The program's random numbers: one generator state for the whole run,
// seeded from the system's random source at its first draw
// (num/random/uniform_random.h).
#include <cstdint>
#include <optional>
#include <string_view>

#include "num/random/uniform_random.h"

namespace tav {

// The run's state; a test may set its seed before the first draw.
RandomState& ProgramRandomState();
// A uniform number on [0, 1): choice 0 the shuffled generator, any other
// value the subtractive one, from the run's state.
float UniformRandom(int16_t choice);
// A seed for a SeededUniform stream that no earlier run chose: from the
// system's random source.
uint32_t FreshSeed();

// A seed typed by the user: a whole number from 0 to 4294967295, blanks
// around it allowed; nullopt for anything else, said by kSeedRangeMessage.
std::optional<uint32_t> ReadSeedText(std::string_view text);
inline constexpr const char* kSeedRangeMessage = "The seed should be a whole number from 0 to 4294967295.";

}  // namespace tav

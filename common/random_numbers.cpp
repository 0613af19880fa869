#include "common/random_numbers.h"

namespace tav {

RandomState& ProgramRandomState() {
  static RandomState state;
  return state;
}

float UniformRandom(int16_t choice) { return UniformRandom(ProgramRandomState(), choice); }

}  // namespace tav

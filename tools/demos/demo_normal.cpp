#include "tools/demos/demo_normal.h"

#include "common/random_numbers.h"
#include "num/random/polar_normal.h"

namespace tav {
namespace {

// The second number of each accepted pair waits here for the next call.
PolarNormal& Polar() {
  static PolarNormal polar;
  return polar;
}

}  // namespace

double DemoNormal() {
  auto uniform = [] { return UniformRandom(0); };
  return static_cast<float>(Polar()(uniform));
}

void SeedDemoDraws(uint32_t seed) {
  RandomState& state = ProgramRandomState();
  state = RandomState{};
  state.runSeed = seed;
  Polar() = PolarNormal{};
}

}  // namespace tav

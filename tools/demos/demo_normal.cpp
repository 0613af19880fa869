#include "tools/demos/demo_normal.h"

#include "common/random_numbers.h"
#include "num/random/polar_normal.h"

namespace tav {

double DemoNormal() {
  // The second number of each accepted pair waits here for the next call.
  static PolarNormal polar;
  auto uniform = [] { return UniformRandom(0); };
  return static_cast<float>(polar(uniform));
}

}  // namespace tav

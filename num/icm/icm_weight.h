#pragma once
// The weight function of the ICM tests with chosen instruments, w(x'v):
// cos(x'v) + sin(x'v) or exp(x'v).
#include <cmath>

namespace tav {

enum class IcmWeight { CosSin = 1, Exp = 2 };

inline double IcmWeightValue(IcmWeight weight, double s) {
  return weight == IcmWeight::Exp ? std::exp(s) : std::cos(s) + std::sin(s);
}

}  // namespace tav

#pragma once
// Standard normal numbers by the polar method, from any source of uniform
// numbers on [0, 1): each accepted pair gives two numbers, the second kept
// for the next call, so every other call draws no uniform number at all.
#include <cmath>

namespace tav {

class PolarNormal {
 public:
  template <class Uniform>
  double operator()(Uniform& uniform) {
    if (stored_) {
      stored_ = false;
      return value_;
    }
    double x1 = 0, x2 = 0, s = 0;
    do {
      x1 = 2.0 * static_cast<double>(uniform()) - 1.0;
      x2 = 2.0 * static_cast<double>(uniform()) - 1.0;
      s = x1 * x1 + x2 * x2;
    } while (s <= 0.0 || s > 1.0);
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    value_ = x1 * f;
    stored_ = true;
    return x2 * f;
  }

 private:
  double value_ = 0;
  bool stored_ = false;
};

}  // namespace tav

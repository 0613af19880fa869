#include "num/nonlinear/power_kernels.h"

#include <cmath>

namespace tav {

PowerValue ConstantPower(double z, double c) {
  if (c == std::trunc(c) && c >= -32768.0 && c <= 32767.0) {
    const int k = static_cast<int>(c);
    double v = 1.0;
    if (k > 0) {
      for (int i = 0; i < k; ++i) v *= z;
    } else if (k < 0) {
      if (z == 0.0) return {0.0, true};
      for (int i = 0; i < -k; ++i) v /= z;
    }
    return {v, false};
  }
  if (std::isfinite(c) && c == std::trunc(c)) return {std::pow(z, c), false};
  if (!(z > 0.0)) return {0.0, true};
  return {std::pow(z, c), false};
}

double CosMinusOneRatio(double z) {
  if (z == 0.0) return -0.5;
  const double s = std::sin(0.5 * z);
  return -2.0 * s * s / (z * z);
}

double ExpMinusOneRatio(double z) {
  if (z == 0.0) return 1.0;
  return std::expm1(z) / z;
}

double LogOnePlusRatio(double z) {
  if (z < -0.9999999) z = -0.9999999;
  if (z == 0.0) return 1.0;
  return std::log1p(z) / z;
}

double SinRatio(double z) {
  if (z == 0.0) return 1.0;
  return std::sin(z) / z;
}

}  // namespace tav

#pragma once
// The regularized incomplete beta function as the t and F distributions
// need it, in double precision.

namespace tav {

// I(z; a, b), or 1 - I(z; a, b) when upper, at z = u / (u + v) for u, v >= 0
// not both 0. The function is evaluated at the smaller of z and
// 1 - z = v / (u + v), each formed by one division, so that a z near 1 costs
// neither tail its digits. NaN where the function fails.
double RegularizedBetaTail(double a, double b, double u, double v, bool upper);

}  // namespace tav

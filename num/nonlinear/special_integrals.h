#pragma once
// The four special integrals of the nonlinear model language, computed on a
// midpoint grid of m points (m from the integration grid setting; 500 when
// it is not positive), with closed forms where the parameters allow one.
//
// A grid point whose integrand cannot be computed (logarithm of a
// non-positive number, overflow) takes the substitute value given per
// routine and does not stop the integral.
#include <cstdint>

namespace tav {

inline constexpr int kDefaultGridSize = 500;

// The integral over a < x < b of exp(-c (ln(1/x))^d): b - a when |c| <
// 1e-30; 1e-30 when b - a < 1e-30. Points x_i = a + (b - a)(i - 1/2)/m,
// weights (b - a)/m, so a constant integrand integrates exactly.
double ExpLogPowerIntegral(double a, double b, double c, double d, int gridSize);

// The integral over a < x < b of exp(-c exp(d (ln(1/x))^e) (ln(1/x))^f): 0
// when b - a < 1e-30; on the same grid.
double ExpExpLogPowerIntegral(double a, double b, double c, double d, double e, double f, int gridSize);

// Problem codes of ParetoTypeIntegral (its value is never negative otherwise).
inline constexpr double kIntegralOverflow = -1.0;
inline constexpr double kIntegralBelowLowerBound = -2.0;

// The integral over p < x < q of a (b + x + c (q^r - x^r))^(-a-1). Closed
// forms for p = q, c = 0, r = 0 and r = 1; -2 when c is at or below
// -(b + p)/(q^r - p^r); -1 when the calculation failed.
double ParetoTypeIntegral(double a, double b, double c, double p, double q, double r, int gridSize);

// The integral over x > 0 of a (1 + x + d b (x + c)^r + (1 - d) b x^r)^(-a-1),
// kept within [1e-10, 0.9999999999]; closed forms for b = 0, r = 1 (within
// 1e-10) and r = 0, else the midpoint rule after x = u / (1 - u).
double IntegralUpward(double a, double b, double c, double d, double r, int gridSize);

// Which argument conditions of a special integral step fail, one bit a
// condition in the order its message lists them (bit 0 first); 0 when all
// hold. The conditions: IntegralUp a > 0, b, c, d, r >= 0; log-power a >= 0,
// a <= b, b <= 1, d > 0; double-exponential the same and e > 0; Pareto type
// a > 0, b, p, q >= 0, p <= q, r >= 0.
uint32_t IntegralUpArgumentProblems(double a, double b, double c, double d, double r);
uint32_t ExpLogPowerArgumentProblems(double a, double b, double d);
uint32_t ExpExpLogPowerArgumentProblems(double a, double b, double d, double e);
uint32_t ParetoTypeArgumentProblems(double a, double b, double p, double q, double r);

}  // namespace tav

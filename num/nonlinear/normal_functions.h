#pragma once
// The normal and logistic functions of the nonlinear model language, and the
// three normal-integral steps: the integral of Phi(a + b z) phi(z) over all
// z, over z > c and over z < c.
//
// Probabilities that feed a log-likelihood stay inside (0, 1): the c.d.f.s
// clip a value that reaches 0 or 1 to 1e-10 or 0.9999999999 (values already
// strictly inside are left alone, also those between 0 and 1e-10).
//
// The normal integrals are computed from their closed forms, not from a
// Hermite series in b: the full integral is P(Z1 - b Z2 <= a) =
// Phi(a / sqrt(1 + b^2)) for every b, and the half integrals are bivariate
// normal probabilities (through Owen's T function), which stay exact where
// a series in b would diverge (|b| >= 1) or crawl (|b| near 1).
namespace tav {

inline constexpr double kSmallestProbability = 1e-10;
inline constexpr double kLargestProbability = 0.9999999999;

double NormalDensity(double x);
// The standard normal c.d.f., clipped only where it reaches 0 or 1.
double NormalCdfClipped(double x);
// The same at m values (the model evaluator's columns), each value the
// same to the last bit; out may not overlap x.
void NormalCdfClippedColumn(const double* x, double* out, int m);
// 1 / (1 + exp(-x)) kept within [1e-10, 0.9999999999].
double LogisticCdf(double x);

// Integral over all z of Phi(a + b z) phi(z); Phi(a) when b = 0.
double NormalIntegral(double a, double b);
// The same over z > c, and over z < c; Up + Down = NormalIntegral.
double NormalIntegralUp(double a, double b, double c);
double NormalIntegralDown(double a, double b, double c);

// P(X <= h, Y <= k) for standard normal X, Y with correlation rho, |rho| < 1.
double BivariateNormalCdf(double h, double k, double rho);

}  // namespace tav

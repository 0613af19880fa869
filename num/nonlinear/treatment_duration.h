#pragma once
// The treatment-duration step: the probability that two durations T_s and
// T_c fall in the observed intervals (s1, s2] and (c1, c2] under a bivariate
// Pareto-type duration model whose form depends on a 0/1 treatment W. An
// interval whose upper end is at or below its lower end is open to the
// right: only T > lower end is known.
//
// Untreated (W = 0) the joint tail P(T_s > u, T_c > v) is
//   G(u, v) = (1 + x1 u^L1 + x2 v^L2)^(-a);
// treated (W = 1) it is H(u, v) = G(u, v) for u >= v, and below the diagonal
//   H(u, v) = x1^(-a) I + G(v, v),
// I the integral over x from u^L1 to v^L1 of
// a (d + x + e (v^L2 - x^r))^(-a-1), r = L2 / L1, d = (x2 v^L2 + 1) / x1,
// e = (x3 - x2) / x1. The box probability of the treated is summed from the
// pieces of the box on either side of the diagonal T_s = T_c, so that H is
// taken only where it is defined by one formula.
#include <span>

namespace tav {

struct TreatmentDurationArguments {
  double s1, s2, c1, c2, x1, x2, x3, a, L1, L2, W;
};

// The probability, kept within [1e-10, 0.9999999999]; 1e-10 when an
// integral of the treated form cannot be computed (negative or not a
// number). gridSize: the points of the numerical integrals.
double TreatmentDurationProbability(const TreatmentDurationArguments& v, int gridSize);
double TreatmentDurationProbability(std::span<const double, 11> values, int gridSize);

}  // namespace tav

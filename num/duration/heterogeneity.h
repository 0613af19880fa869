#pragma once
// Unobserved heterogeneity of a mixed proportional hazard model: a common
// variable V multiplies the hazard, and the likelihood sees V only through
// H(u) = E[u^V] on [0, 1] (censored spells) and its density h(u) (ended
// spells), u = exp(-exp(x'b) Lambda(T)).
//
// The semi-nonparametric family of order q has the density
//   h(u) = (1 + sum_j d_j rho_j(u))^2 / (1 + sum_j d_j^2),  j = 1..q,
// rho_j the orthonormal Legendre polynomials on [0, 1]; H is its integral
// from 0, formed by Gauss-Legendre quadrature, exact for these polynomials
// (no table of power-series coefficients, whose terms cancel badly at high
// orders). Order 0 is no heterogeneity: h = 1, H = u. The Gamma family with
// mean 1 and variance 1/delta has H(u) = (1 - ln(u) / delta)^(-delta).
//
// The programs keep heterogeneity switched off (order 0); these are the
// functions a likelihood with heterogeneity evaluates.
#include <Eigen/Core>

namespace tav {

// rho_0(u)..rho_q(u), rho_i(u) = sqrt(2i + 1) P_i(2u - 1).
Eigen::VectorXd OrthonormalLegendre(double u, int q);

// d holds d_1..d_q (d.size() = q).
double SNPDensity(double u, const Eigen::VectorXd& d);
// 1 for u >= 0.9999999999, 0 for u <= 1e-10, u for order 0; otherwise the
// integral, kept within [1e-9, 0.999999999].
double SNPDistribution(double u, const Eigen::VectorXd& d);

double GammaMixingDistribution(double u, double delta);
double GammaMixingDensity(double u, double delta);

}  // namespace tav

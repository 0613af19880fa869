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
// The likelihood itself works with z = -ln u = exp(x'b) Lambda(T) >= 0 and the
// logarithms ln H and ln h, so that a long spell (u below the smallest
// double) keeps a finite log-likelihood: for the SNP family ln H(u) = ln G(u)
// - z with G(u) = H(u) / u the mean of h over [0, u], by the same quadrature.
// No clipping there: a clipped H would flatten the likelihood and zero its
// scores in the tails.
#include <Eigen/Core>
#include <string>
#include <vector>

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

// The heterogeneity of a model. SNP of order q estimates d_2..d_q (d_1 is
// held at 0, so order 1 is no heterogeneity); Gamma estimates delta.
enum class HeterogeneityFamily : int { None = 0, SemiNonparametric = 1, Gamma = 2 };
inline constexpr int kLargestHeterogeneityOrder = 15;
struct Heterogeneity {
  HeterogeneityFamily family = HeterogeneityFamily::None;
  int order = 0;  // SNP: q, 1..15
  // The number of free coefficients, which follow the alphas in the parameter vector.
  int ParameterCount() const;
  bool active() const { return ParameterCount() > 0; }
};
// The start values (0 for the SNP coefficients, 1 for delta) and bounds.
Eigen::VectorXd HeterogeneityStart(const Heterogeneity& h);
Eigen::VectorXd HeterogeneityLower(const Heterogeneity& h);
Eigen::VectorXd HeterogeneityUpper(const Heterogeneity& h);
// "delta" for Gamma; "delta(2)".."delta(q)" for SNP.
std::vector<std::string> HeterogeneityNames(const Heterogeneity& h);

// ln H(u), or ln(u h(u)) = ln h(u) - z, at z with the derivatives in z and in
// the free coefficients c. The second is what an ended spell needs (its
// density is u h(u) exp(x'b) lambda(T)); formed as one term, it does not lose
// ln h to cancellation against a large z.
struct MixingTerm {
  double value = 0;
  double dz = 0;
  Eigen::VectorXd dc;
};
// Without heterogeneity both are -z. False where the value cannot
// be formed (a zero density, a delta not above 0, z negative or not finite).
bool LogMixingDistribution(const Heterogeneity& h, const Eigen::VectorXd& c, double z, MixingTerm& out);
bool LogMixingDensityTimesU(const Heterogeneity& h, const Eigen::VectorXd& c, double z, MixingTerm& out);

}  // namespace tav

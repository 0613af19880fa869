#pragma once
// Artificial ARIMA(p,r,q) series: A(L)y(t) = B(L)u(t), where A(L) is an AR
// lag polynomial times (1-L)^r, B(L) an MA lag polynomial and u(t) i.i.d.
// standard normal or standard Cauchy.
//
// Both lag polynomials are entered in factored form: a coefficient list
// c(1..m), m <= 5, is read two at a time as quadratic factors
// (1 - 2cL + dL^2) and an odd last one as a linear factor (1 - cL), so that
// a user can place each pair of roots, or a cycle, by hand.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tav {

inline constexpr int kMaxLagFactorCoefficients = 5;

struct LagFactor {
  bool quadratic = false;
  double c = 0;
  double d = 0;  // the coefficient of L^2 of a quadratic factor
  bool operator==(const LagFactor&) const = default;
};

// The factors of c(1..m), left to right.
std::vector<LagFactor> LagFactors(std::span<const double> coefficients);

// The product of the factors multiplied out: h(1..m) of
// 1 + h(1)L + ... + h(m)L^m, with the signs of the polynomial itself (for
// (1 - 0.5L)(...) the first is negative).
std::vector<double> ExpandLagPolynomial(std::span<const double> coefficients);

enum class ArimaErrors : uint8_t { Normal, Cauchy };

struct ArimaProcess {
  ArimaErrors errors = ArimaErrors::Normal;
  int r = 0;              // 0, 1 or 2
  int n = 0;              // the observations kept
  std::vector<double> a;  // a(1..p) of the AR factors
  std::vector<double> b;  // b(1..q) of the MA factors
};

enum class ArimaSimulationStatus : uint8_t {
  Success,
  InvalidInput,  // r outside 0..2, n below 2, more than five coefficients, a coefficient not finite
  Overflow,      // a value of the process left the range of a double: no series
};

// The series is returned as it was computed, however large; `large` says
// that its largest absolute value passed 1e30, which the window warns of.
inline constexpr double kArimaLargeValue = 1e30;

struct [[nodiscard]] ArimaSimulation {
  std::vector<double> y;  // y(1..n) at 0..n-1
  double maxAbs = 0;
  bool large = false;
  ArimaSimulationStatus status = ArimaSimulationStatus::InvalidInput;
  bool ok() const { return status == ArimaSimulationStatus::Success; }
};

// Draws the errors u(-1), u(0), u(1), ..., u(2n) from `normal` (one draw
// each, or for a Cauchy error a ratio of two, the numerator drawn first;
// a zero denominator gives +-1e30), filters them through the factors of
// B(L), then of the AR part, then through (1-L)^r, each pass over t = 1..2n
// starting from the two raw pre-sample errors u(-1) and u(0), and keeps
// y(t) = w(n + t): the first n + 2 values are a burn-in.
ArimaSimulation SimulateArima(const ArimaProcess& process, const std::function<double()>& normal);

// The same with standard normal numbers of the polar method drawn from the
// uniform stream of `seed`: one seed, one series, to the bit.
ArimaSimulation SimulateArima(const ArimaProcess& process, uint32_t seed);

}  // namespace tav

namespace tav {

// The roots in L of a quadratic factor 1 - 2cL + dL^2, (c +- sqrt(c^2 - d))/d:
// none when d = 0 or the arithmetic leaves the range of a double (even where
// one root of the degenerate factor would be finite), two real roots, or a
// complex pair re +- i im, whose modulus is 1/sqrt(d).
enum class FactorRootsKind : int8_t { NotFinite = -1, Real = 0, ComplexPair = 1 };
struct FactorRoots {
  FactorRootsKind kind = FactorRootsKind::NotFinite;
  double root1 = 0;  // the larger real root, or the real part of the pair
  double root2 = 0;  // the smaller real root, or the imaginary part (positive)
};
FactorRoots QuadraticFactorRoots(double c, double d);

}  // namespace tav

namespace tav {

// The a for which 1 - 2aL + bL^2 has complex roots of angle 2 pi / m, so
// that z(t) = 2a z(t-1) - b z(t-2) runs through a cycle of m periods:
// sqrt(b) cos(2 pi / m), by way of the tangent and rounded to single
// precision, as the window's calculator has always shown it (m = 4 gives a
// tiny positive a, not 0).
double CycleCoefficient(double m, double b);

}  // namespace tav

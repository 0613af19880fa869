#include "num/generator/arima_simulation.h"

#include <cmath>
#include <cstddef>

#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "num/timeseries/arma_filter.h"

namespace tav {

std::vector<LagFactor> LagFactors(std::span<const double> coefficients) {
  std::vector<LagFactor> factors;
  size_t i = 0;
  for (; i + 1 < coefficients.size(); i += 2) factors.push_back({true, coefficients[i], coefficients[i + 1]});
  if (i < coefficients.size()) factors.push_back({false, coefficients[i], 0});
  return factors;
}

std::vector<double> ExpandLagPolynomial(std::span<const double> coefficients) {
  std::vector<double> h{1.0};
  for (const LagFactor& f : LagFactors(coefficients)) {
    const std::vector<double> g =
        f.quadratic ? std::vector<double>{1.0, -2.0 * f.c, f.d} : std::vector<double>{1.0, -f.c};
    std::vector<double> product(h.size() + g.size() - 1, 0.0);
    for (size_t i = 0; i < g.size(); ++i)
      for (size_t j = 0; j < h.size(); ++j) product[i + j] = h[j] * g[i] + product[i + j];
    h = std::move(product);
  }
  h.erase(h.begin());
  return h;
}

namespace {

// The work series hold t = -1, 0, 1, ..., 2n at 0, 1, 2, ..., 2n + 1.
constexpr size_t kFirstObservation = 2;

// A moving-average factor, w(t) = x(t) - 2c x(t-1) + d x(t-2) or
// x(t) - c x(t-1) for t >= 1: the filter's non-recursive stage. The two
// pre-sample values are put back to the raw errors, which start every pass.
bool MovingAveragePass(std::vector<double>& x, const LagFactor& f, double um1, double u0) {
  ArmaLagLists lags;
  std::vector<double> coefficients;
  if (f.quadratic) {
    lags.ar = {1, 2};
    coefficients = {2.0 * f.c, -f.d};
  } else {
    lags.ar = {1};
    coefficients = {f.c};
  }
  const ArmaFilterStatus status = ArmaFilter(x, coefficients, lags, 1);
  x[0] = um1;
  x[1] = u0;
  return status.ok();
}

// A recursion w(t) = phi(1) w(t-1) + ... + phi(k) w(t-k) + x(t) for t >= 1
// from w(-1) = u(-1) and w(0) = u(0): the filter's recursive stage, which
// takes every value before its series as zero. A first-order recursion is
// filtered from t = 0 on, whose input is u(0) itself. A second-order one is
// fed from t = -1 on with x(0) replaced by u(0) - phi(1) u(-1), so that its
// outputs at t = -1 and 0 are the two start values (to the rounding of that
// one sum).
bool RecursivePass(std::vector<double>& x, const std::vector<double>& phi, double um1, double u0) {
  ArmaLagLists lags;
  for (size_t j = 1; j <= phi.size(); ++j) lags.ma.push_back(static_cast<int>(j));
  x[0] = um1;
  x[1] = phi.size() == 1 ? u0 : u0 - phi[0] * um1;
  const std::span<double> series = phi.size() == 1 ? std::span<double>(x).subspan(1) : std::span<double>(x);
  const ArmaFilterStatus status = ArmaFilter(series, phi, lags, 1);
  x[1] = u0;
  return status.ok();
}

bool AllFinite(std::span<const double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

ArimaSimulation SimulateArima(const ArimaProcess& process, const std::function<double()>& normal) {
  ArimaSimulation result;
  const auto tooMany = [](const std::vector<double>& c) { return c.size() > kMaxLagFactorCoefficients; };
  if (process.r < 0 || process.r > 2 || process.n < 2 || tooMany(process.a) || tooMany(process.b) ||
      !AllFinite(process.a) || !AllFinite(process.b))
    return result;

  const size_t n = static_cast<size_t>(process.n);
  std::vector<double> x(2 * n + 2);
  for (double& u : x) {
    const double e = normal();
    const double d = process.errors == ArimaErrors::Cauchy ? std::fabs(normal()) : 1.0;
    u = d == 0.0 ? std::copysign(kArimaLargeValue, e) : e / d;
  }
  const double um1 = x[0];
  const double u0 = x[1];

  bool finite = AllFinite(x);
  for (const LagFactor& f : LagFactors(process.b)) finite = finite && MovingAveragePass(x, f, um1, u0);
  for (const LagFactor& f : LagFactors(process.a)) {
    if (f.quadratic)
      finite = finite && RecursivePass(x, {2.0 * f.c, -f.d}, um1, u0);
    else
      finite = finite && RecursivePass(x, {f.c}, um1, u0);
  }
  if (process.r == 1) finite = finite && RecursivePass(x, {1.0}, um1, u0);
  if (process.r == 2) finite = finite && RecursivePass(x, {2.0, -1.0}, um1, u0);
  if (!finite) {
    result.status = ArimaSimulationStatus::Overflow;
    return result;
  }

  result.y.assign(x.begin() + static_cast<std::ptrdiff_t>(kFirstObservation + n), x.end());
  for (double v : result.y) result.maxAbs = std::fmax(result.maxAbs, std::fabs(v));
  result.large = result.maxAbs > kArimaLargeValue;
  result.status = ArimaSimulationStatus::Success;
  return result;
}

ArimaSimulation SimulateArima(const ArimaProcess& process, uint32_t seed) {
  SeededUniform uniform(seed);
  PolarNormal polar;
  return SimulateArima(process, [&] { return polar(uniform); });
}

}  // namespace tav

namespace tav {

FactorRoots QuadraticFactorRoots(double c, double d) {
  FactorRoots roots;
  if (d == 0.0) return roots;
  const double disc = (c * c - d) / (d * d);
  const double m = c / d;
  if (!std::isfinite(disc) || !std::isfinite(m)) return roots;
  if (disc >= 0) {
    roots.kind = FactorRootsKind::Real;
    roots.root1 = m + std::sqrt(disc);
    roots.root2 = m - std::sqrt(disc);
  } else {
    roots.kind = FactorRootsKind::ComplexPair;
    roots.root1 = m;
    roots.root2 = std::sqrt(-disc);
  }
  return roots;
}

}  // namespace tav

namespace tav {

double CycleCoefficient(double m, double b) {
  const double pi = 4.0 * std::atan(1.0);
  const double t = std::tan(2.0 * pi / m);
  const double s = static_cast<float>(std::sqrt(b / (t * t + 1.0)));
  return t >= 0 ? s : -s;
}

}  // namespace tav

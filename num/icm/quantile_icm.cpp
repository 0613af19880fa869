/*
 * Computes a ratio statistic from the signs of regression residuals and searches for the
 * parameters that lower it. The test path draws points on a hypercube, sums psi times a weight
 * over the observations at each point, and divides the mean square by a closed-form or simulated
 * second moment. The estimation path starts with PrepareIcmObjective, which orders the
 * observations and sums the held ones once; IcmObjective then recomputes only the first f for each
 * trial b. EstimateQuantileIcm must get the start values that data was prepared with, since it
 * compares the held signs at both ends of the search.
 */
#include "num/icm/quantile_icm.h"

#include <cmath>
#include <limits>
#include <numeric>

#include "num/nonlinear/nonlinear_estimate.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

int SignOfResidual(double u) { return u > 0 ? 1 : (u < 0 ? -1 : 0); }

// x'v(t), added in component order.
double PointTimesInstruments(const Eigen::MatrixXd& points, int j, const Eigen::MatrixXd& v, int t) {
  double s = 0;
  for (Eigen::Index i = 0; i < v.cols(); ++i) s += points(j, i) * v(t, i);
  return s;
}

}  // namespace

int IcmQuantilePercent(double q) { return static_cast<int>(std::nearbyint(100.0 * q)); }

// For q = 0.25 a positive residual gives 0.5 / 0.866 = 0.577 and a negative one -1.5 / 0.866 =
// -1.732; with probabilities 0.75 and 0.25 the mean square is 0.25 + 0.75 = 1. The median branch
// is chosen by the rounded percentage, so q = 0.504 also takes the plain sign.
double QuantilePsi(double u, double q) {
  const double sign = SignOfResidual(u);
  if (IcmQuantilePercent(q) == 50) return sign;
  return (sign + 2.0 * q - 1.0) / (2.0 * std::sqrt(q * (1.0 - q)));
}

IcmInstruments BoundedIcmInstruments(const Eigen::MatrixXd& raw, double d) {
  IcmInstruments out;
  const Eigen::Index N = raw.rows();
  // Written as !(d > 0) so that a NaN is turned away as well; the status stays InvalidInput.
  if (N < 2 || raw.cols() < 1 || !(d > 0)) return out;
  Eigen::MatrixXd dev(N, raw.cols());
  std::vector<float> scale(static_cast<size_t>(raw.cols()));
  for (Eigen::Index j = 0; j < raw.cols(); ++j) {
    const auto mean = static_cast<float>(raw.col(j).sum() / static_cast<double>(N));
    double squares = 0;
    for (Eigen::Index i = 0; i < N; ++i) {
      const float e = static_cast<float>(raw(i, j)) - mean;
      dev(i, j) = e;
      squares += static_cast<double>(e) * e;
    }
    scale[static_cast<size_t>(j)] = static_cast<float>(std::sqrt(squares / static_cast<double>(N - 1)));
    // The loop goes on after a constant column, so that the caller gets the whole list of them.
    // The negated comparison also catches a NaN deviation.
    if (!(scale[static_cast<size_t>(j)] > 0)) out.constant.push_back(static_cast<int>(j));
  }
  if (!out.constant.empty()) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.v.resize(N, raw.cols());
  // With d = 1 a value one standard deviation above its mean maps to atan(1) = 0.785.
  for (Eigen::Index j = 0; j < raw.cols(); ++j)
    for (Eigen::Index i = 0; i < N; ++i) out.v(i, j) = std::atan(d * dev(i, j) / scale[static_cast<size_t>(j)]);
  out.status = NumericStatus::Success;
  return out;
}

Eigen::MatrixXd HypercubePoints(int m, int d, double c, double seed) {
  Eigen::MatrixXd x(std::max(m, 0), std::max(d, 0));
  // The generator's counter and table live only for this call, so no earlier call can shift the
  // points.
  int16_t counter = 0;
  SubtractiveTable table;
  // The component index runs fastest, so each point takes d consecutive numbers. A uniform 0.75
  // with c = 5 becomes 0.25 * 10 = 2.5.
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < d; ++i)
      x(j, i) = (static_cast<double>(SubtractiveRandom(counter, seed, table)) - 0.5) * (c + c);
  return x;
}

Eigen::VectorXd QuantileResiduals(const Eigen::VectorXd& y, const Eigen::MatrixXd& X, const Eigen::VectorXd& b) {
  Eigen::VectorXd u(y.size());
  for (Eigen::Index t = 0; t < y.size(); ++t) {
    // The products are subtracted in column order, as in IcmObjectiveTerms, so that a residual
    // close to zero is rounded along the same steps in both places.
    double e = y(t);
    for (Eigen::Index i = 0; i < X.cols(); ++i) e -= X(t, i) * b(i);
    u(t) = e;
  }
  return u;
}

Eigen::VectorXd IcmMomentValues(IcmWeight weight, double q, const Eigen::VectorXd& u, const Eigen::MatrixXd& v,
                                const Eigen::MatrixXd& points, const std::vector<int>& order, int first, int last) {
  // The root of the full n, not of last - first, lets the sums over 0..f-1 and f..n-1 add up to
  // the sum over all observations.
  const double root = std::sqrt(static_cast<double>(u.size()));
  Eigen::VectorXd z(points.rows());
  for (Eigen::Index j = 0; j < points.rows(); ++j) {
    double sum = 0;
    for (int p = first; p < last; ++p) {
      const int t = order[static_cast<size_t>(p)];
      sum += QuantilePsi(u(t), q) * IcmWeightValue(weight, PointTimesInstruments(points, static_cast<int>(j), v, t));
    }
    z(j) = sum / root;
  }
  return z;
}

double ExactIcmI2(IcmWeight weight, const Eigen::MatrixXd& v, double c) {
  // (cos s + sin s)^2 = 1 + sin 2s, and the sine averages to zero over a hypercube symmetric about
  // the origin.
  if (weight == IcmWeight::CosSin) return 1;
  double sum = 0;
  for (Eigen::Index t = 0; t < v.rows(); ++t) {
    double product = 1;
    for (Eigen::Index i = 0; i < v.cols(); ++i) {
      const double y = c * v(t, i);
      // The factor is the mean of exp(2 x v) over x in [-c, c]. For c = 5 and v = 0.1, y = 0.5 and
      // it is (e - 1/e) / 2 = 1.175. Near y = 0 the quotient would be 0/0 while its limit is 1, so
      // the product is left as it is.
      if (std::abs(4 * y) > 1e-30) product *= (std::exp(2 * y) - std::exp(-2 * y)) / (4 * y);
    }
    sum += product;
  }
  return sum / static_cast<double>(v.rows());
}

Eigen::VectorXd SimulatedIcmI2Terms(IcmWeight weight, const Eigen::MatrixXd& v, const Eigen::MatrixXd& points) {
  Eigen::VectorXd terms(points.rows());
  for (Eigen::Index j = 0; j < points.rows(); ++j) {
    double sum = 0;
    for (Eigen::Index t = 0; t < v.rows(); ++t) {
      const double w =
          IcmWeightValue(weight, PointTimesInstruments(points, static_cast<int>(j), v, static_cast<int>(t)));
      sum += w * w;
    }
    terms(j) = sum / static_cast<double>(v.rows());
  }
  return terms;
}

double MeanOfIcmI2Terms(const Eigen::VectorXd& terms) {
  double total = 0;
  for (Eigen::Index j = 0; j < terms.size(); ++j) total += terms(j);
  return total / static_cast<double>(terms.size());
}

double SimulatedIcmI2(IcmWeight weight, const Eigen::MatrixXd& v, const Eigen::MatrixXd& points) {
  return MeanOfIcmI2Terms(SimulatedIcmI2Terms(weight, v, points));
}

double RatioMonteCarloError(const Eigen::VectorXd& a, const Eigen::VectorXd& b) {
  const Eigen::Index m = a.size();
  if (m < 2 || b.size() != m) return std::numeric_limits<double>::quiet_NaN();
  const double meanB = b.mean();
  const double ratio = a.mean() / meanB;
  // The terms are paired by point, so movement that a and b share cancels. For a = 1, 3 and b = 1,
  // 1 the ratio is 2, the squares sum to 2 and the error is sqrt(2 / 2) = 1.
  const double squares = (a - ratio * b).squaredNorm();
  return std::sqrt(squares / (static_cast<double>(m) * static_cast<double>(m - 1))) / std::abs(meanB);
}

std::vector<int> OrderByAbsoluteResidual(const Eigen::VectorXd& u, int f) {
  std::vector<int> a(static_cast<size_t>(u.size()));
  std::iota(a.begin(), a.end(), 0);
  const int n = static_cast<int>(u.size());
  // Only the first f places are settled, each by one pass over the rest. |u| = 3, 2, 1 with f = 1
  // gives the order 2, 1, 0, so the tail is neither sorted nor in observation order.
  for (int p = 0; p < std::min(f, n); ++p) {
    int found = p;
    for (int g = p + 1; g < n; ++g)
      if (std::abs(u(a[static_cast<size_t>(g)])) < std::abs(u(a[static_cast<size_t>(found)]))) found = g;
    if (found > p) std::swap(a[static_cast<size_t>(p)], a[static_cast<size_t>(found)]);
  }
  return a;
}

int IcmRejections(double statistic) {
  // Both comparisons are strict: a statistic of exactly 4.26 rejects at 10 percent only.
  if (statistic > kIcmBound5) return 2;
  return statistic > kIcmBound10 ? 1 : 0;
}

QuantileIcmTest RunQuantileIcmTest(const Eigen::VectorXd& y, const Eigen::MatrixXd& X, const Eigen::VectorXd& b,
                                   const Eigen::MatrixXd& v, const IcmTestSettings& settings) {
  QuantileIcmTest out;
  const Eigen::Index n = y.size();
  if (n < 1 || X.rows() != n || v.rows() != n || X.cols() != b.size() || v.cols() < 1 || settings.m < 1 ||
      !(settings.c > 0))
    return out;
  const Eigen::VectorXd u = QuantileResiduals(y, X, b);
  out.exactI2 = ExactIcmI2(settings.weight, v, settings.c);
  const Eigen::MatrixXd points = HypercubePoints(settings.m, static_cast<int>(v.cols()), settings.c, settings.seed);
  // The identity order with the range 0..n-1 puts every observation into the moment; the held and
  // adjusted split belongs to the estimator.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  const Eigen::VectorXd z = IcmMomentValues(settings.weight, settings.q, u, v, points, order, 0, static_cast<int>(n));
  out.i1 = z.squaredNorm() / settings.m;
  // The terms once: the simulated I(2) is their mean, its error and the
  // statistic's are their spread.
  const Eigen::VectorXd i2Terms = SimulatedIcmI2Terms(settings.weight, v, points);
  out.simulatedI2 = MeanOfIcmI2Terms(i2Terms);
  out.simulated = out.i1 / out.simulatedI2;
  out.exact = out.i1 / out.exactI2;
  const Eigen::VectorXd i1Terms = z.array().square();
  // Against a column of ones the ratio is the plain mean, so the same function gives its ordinary
  // standard error.
  const Eigen::VectorXd ones = Eigen::VectorXd::Ones(z.size());
  out.i1Error = RatioMonteCarloError(i1Terms, ones);
  out.simulatedI2Error = RatioMonteCarloError(i2Terms, ones);
  out.simulatedError = RatioMonteCarloError(i1Terms, i2Terms);
  out.exactError = RatioMonteCarloError(i1Terms, Eigen::VectorXd::Constant(z.size(), out.exactI2));
  // Only the two ratios decide the status: with m = 1 the errors are NaN and the test can still
  // succeed.
  out.status =
      std::isfinite(out.simulated) && std::isfinite(out.exact) ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return out;
}

IcmObjectiveData PrepareIcmObjective(const Eigen::VectorXd& y, const Eigen::MatrixXd& X, const Eigen::VectorXd& start,
                                     const Eigen::MatrixXd& v, const IcmTestSettings& settings, int f,
                                     const Eigen::VectorXd& lower, const Eigen::VectorXd& upper) {
  // Sizes are not checked here: X, v and start must match y, and f must lie in 0..n.
  IcmObjectiveData data;
  data.y = y;
  data.X = X;
  data.v = v;
  data.f = f;
  data.lower = lower;
  data.upper = upper;
  data.q = settings.q;
  data.weight = settings.weight;
  const Eigen::VectorXd u = QuantileResiduals(y, X, start);
  data.order = OrderByAbsoluteResidual(u, f);
  data.i2 = ExactIcmI2(settings.weight, v, settings.c);
  data.points = HypercubePoints(settings.m, static_cast<int>(v.cols()), settings.c, settings.seed);
  // These terms stay at the start values for the whole run, so a trial b costs f weights a point
  // instead of n.
  data.held =
      IcmMomentValues(settings.weight, settings.q, u, v, data.points, data.order, f, static_cast<int>(y.size()));
  return data;
}

Eigen::VectorXd IcmObjectiveTerms(const IcmObjectiveData& data, const double* b) {
  const Eigen::Index K = data.X.cols();
  // psi depends on b but not on the point, so it is formed once for each adjusted observation and
  // reused for every point.
  std::vector<double> psi(static_cast<size_t>(data.f));
  for (int j = 0; j < data.f; ++j) {
    const int t = data.order[static_cast<size_t>(j)];
    double e = data.y(t);
    for (Eigen::Index i = 0; i < K; ++i) e -= b[i] * data.X(t, i);
    psi[static_cast<size_t>(j)] = QuantilePsi(e, data.q);
  }
  const double root = std::sqrt(static_cast<double>(data.y.size()));
  Eigen::VectorXd terms(data.points.rows());
  for (Eigen::Index s = 0; s < data.points.rows(); ++s) {
    double sum = 0;
    for (int j = 0; j < data.f; ++j) {
      const int t = data.order[static_cast<size_t>(j)];
      sum += psi[static_cast<size_t>(j)] *
             IcmWeightValue(data.weight, PointTimesInstruments(data.points, static_cast<int>(s), data.v, t));
    }
    // held is already divided by sqrt(n), so only the new sum is scaled before the two are added.
    const double zz = data.held(s) + sum / root;
    terms(s) = zz * zz;
  }
  return terms;
}

double IcmObjective(const IcmObjectiveData& data, const double* b, bool single) {
  for (Eigen::Index i = 0; i < data.X.cols(); ++i)
    if (b[i] < data.lower(i) || b[i] > data.upper(i)) return kIcmOutsideBox;
  // Reached only inside the box, so a rejected point costs no more than the comparisons above.
  const Eigen::VectorXd terms = IcmObjectiveTerms(data, b);
  double squares = 0;
  for (Eigen::Index s = 0; s < terms.size(); ++s) squares += terms(s);
  const double value = squares / static_cast<double>(data.points.rows()) / data.i2;
  return single ? static_cast<double>(static_cast<float>(value)) : value;
}

// p = 50 and n = 5 give 2.5, which rounds to 2. The result can be 0 or n, which
// EstimateQuantileIcm refuses.
int AdjustedCount(double p, int n) { return static_cast<int>(std::nearbyint(p / 100.0 * n)); }

QuantileIcmEstimate EstimateQuantileIcm(const IcmObjectiveData& data, const Eigen::VectorXd& start,
                                        const SimplexStoppingRules& rules, const SimplexCallbacks& callbacks) {
  QuantileIcmEstimate out;
  out.start = start;
  out.b = start;
  out.stop = start;
  const int n = static_cast<int>(data.y.size());
  const Eigen::Index K = data.X.cols();
  // At least one adjusted and one held observation are required. The bounds are not measured here,
  // yet K values are read from each below.
  if (K < 1 || start.size() != K || data.f < 1 || data.f >= n || data.points.rows() < 1) return out;
  out.held = n - data.f;
  out.startValue = IcmObjective(data, start.data(), true);
  constexpr double kStep = 0.001;
  SimplexInputs in;
  in.start.assign(start.data(), start.data() + K);
  in.lower.assign(data.lower.data(), data.lower.data() + K);
  in.upper.assign(data.upper.data(), data.upper.data() + K);
  in.rules = rules;
  in.rejectedValue = kIcmOutsideBox;
  in.startSimplex = SimplexStart::CoordinateLineSearch;
  in.lineSearchStep = kStep;
  in.startValue = out.startValue;
  in.stepObjective = true;
  // Every point the search evaluates competes for the estimate, the first
  // of the lowest value winning, so that no better point seen is dropped.
  Eigen::VectorXd lowest = start;
  double lowestValue = out.startValue;
  int lowestCoordinate = -1;
  int probing = -1;
  // Wraps the objective to record the lowest point seen. The comparison is strict, so a later tie
  // changes nothing, and probing tells which coordinate was being moved, -1 during the simplex.
  const auto objective = [&](std::span<const double> b) {
    const double v = IcmObjective(data, b.data(), true);
    if (v < lowestValue) {
      lowestValue = v;
      lowest = Eigen::Map<const Eigen::VectorXd>(b.data(), K);
      lowestCoordinate = probing;
    }
    return v;
  };
  // The callable returns a constant 0.5, so it brings no variation between runs.
  const SimplexResult run = MinimizeSimplex(
      objective, in, [] { return 0.5f; }, callbacks);
  out.simplexStop = run.stop;
  out.iterations = run.iterations;
  if (run.b.size() == static_cast<size_t>(K)) out.stop = Eigen::Map<const Eigen::VectorXd>(run.b.data(), K);
  out.stopValue = run.f;
  // The simplex's best vertex is the lowest point so far unless an earlier
  // point was lower; the probes start from it.
  if (!(lowestValue < run.f)) {
    // A tie also lands here, so b differs from stop only when some point was strictly lower.
    lowest = out.stop;
    lowestValue = run.f;
  }
  lowestCoordinate = -1;
  // Only these two endings are probed; any other goes on with the lowest point the simplex
  // evaluated.
  if (run.stop == IterationEnding::Converged || run.stop == IterationEnding::Flat) {
    for (Eigen::Index i = 0; i < K; ++i) {
      probing = static_cast<int>(i);
      for (const double side : {1.0, -1.0}) {
        // Each probe starts again from stop, not from the lowest point so far. With stop at 0 and
        // an upper bound of 0.005 it tries 0.001, 0.002 and 0.004; 0.008 lies beyond, so it is cut
        // to 0.005 and the loop ends.
        for (double step = kStep;; step *= 2) {
          Eigen::VectorXd x = out.stop;
          x(i) += side * step;
          const bool beyond = side > 0 ? !(x(i) < data.upper(i)) : !(x(i) > data.lower(i));
          if (beyond) x(i) = side > 0 ? data.upper(i) : data.lower(i);
          // When stop already sits on the bound, the cut step does not move it and nothing is
          // evaluated.
          if (x(i) != out.stop(i)) objective({x.data(), static_cast<size_t>(K)});
          if (beyond) break;
        }
      }
    }
  }
  out.b = lowest;
  out.value = lowestValue;
  // True for a probe's point or an earlier simplex point below the final vertex; in the second
  // case lowerCoordinate stays -1.
  const bool lower = lowestValue < run.f;
  out.lowerCoordinate = lower ? lowestCoordinate : -1;
  IterationEnding ending = run.stop;
  // A Flat ending is left as Flat even when a lower point was found.
  if (ending == IterationEnding::Converged && lower) ending = IterationEnding::StillImproving;
  // Evaluates without the recording of the search objective, so the bound checks cannot alter the
  // lowest point.
  const SimplexObjective plain = [&](std::span<const double> b) { return IcmObjective(data, b.data(), true); };
  bool onBound = false;
  for (const BoundSide side : SimplexBoundSides(plain, {out.b.data(), static_cast<size_t>(K)}, out.value, in.lower,
                                                in.upper, rules.r, {}, kIcmOutsideBox))
    onBound = onBound || side != BoundSide::Interior;
  out.ending = OnBoundIf(ending, onBound);
  out.status = StatusOf(out.ending);
  // Evaluated again in double precision, so it can differ from value in the digits a float does
  // not hold.
  out.statistic = IcmObjective(data, out.b.data(), false);
  const Eigen::VectorXd terms = IcmObjectiveTerms(data, out.b.data());
  out.statisticError = RatioMonteCarloError(terms, Eigen::VectorXd::Constant(terms.size(), data.i2));
  const Eigen::VectorXd before = QuantileResiduals(data.y, data.X, start);
  const Eigen::VectorXd after = QuantileResiduals(data.y, data.X, out.b);
  // Held terms depend on their residuals through the sign alone. With no switch they are the same
  // at b as at the start, and the objective equals the statistic over all observations. A move
  // from positive to exactly zero counts as a switch.
  for (int j = data.f; j < n; ++j) {
    const int t = data.order[static_cast<size_t>(j)];
    if (SignOfResidual(before(t)) != SignOfResidual(after(t))) ++out.signSwitches;
  }
  return out;
}

}  // namespace tav

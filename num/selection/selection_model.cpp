/*
 * Fits a regression whose outcome is seen for only part of the sample, from start values to the
 * variance matrix of the estimates. The probit's c feeds EstimateTwoStep, whose b and s, with r =
 * 0, complete a start vector for SelectionStartBounds. MaximizeSelectionBySimplex searches inside
 * such a box, evaluating SelectionLogLikelihood there and widening the box between runs.
 * SelectionInformationInverse builds the variance matrix from the scores at the parameters it is
 * given. The functions keep no state between calls; they rely on one parameter order and one test
 * of selection.
 */
#include "num/selection/selection_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

// ln sqrt(2 pi), about 0.919. LogDensity must include it because MillsRatio sets the density
// against a full ln Phi.
const double kLogRootTwoPi = 0.5 * std::log(2.0 * std::numbers::pi);

double LogDensity(double x) { return -0.5 * x * x - kLogRootTwoPi; }

// phi(x) / Phi(x), finite for every finite x (about -x far in the lower tail).
double MillsRatio(double x) { return std::exp(LogDensity(x) - LogNormalCdf(x)); }

// Compares with the midpoint of 0 and 1 rather than for equality; a NaN counts as not selected.
// The two-step sums, the likelihood and the scores share this test, so they agree on the sample.
bool Selected(double d) { return d > 0.5; }

}  // namespace

int SelectionData::selectedCount() const {
  int k = 0;
  for (Eigen::Index t = 0; t < d.size(); ++t) k += Selected(d(t)) ? 1 : 0;
  return k;
}

bool SelectionData::consistent() const {
  const Eigen::Index n = d.size();
  return y.size() == n && X.rows() == n && Z.rows() == n && X.cols() >= 1 && Z.cols() >= 1;
}

Eigen::VectorXd PackSelectionParameters(const SelectionParameters& p) {
  Eigen::VectorXd theta(p.b.size() + p.c.size() + 2);
  theta << p.b, p.c, p.r, p.s;
  return theta;
}

// With kx = 2 and kz = 3, theta(0..1) is b, theta(2..4) is c, theta(5) is r and theta(6) is s.
SelectionParameters UnpackSelectionParameters(const Eigen::VectorXd& theta, int kx, int kz) {
  SelectionParameters p;
  p.b = theta.head(kx);
  p.c = theta.segment(kx, kz);
  p.r = theta(kx + kz);
  p.s = theta(kx + kz + 1);
  return p;
}

// The dummy becomes the dependent variable and Z the regressors, so the outcome equation's y and X
// play no part here.
DiscreteEstimate EstimateSelectionProbit(const SelectionData& data, const SelectionProbitInputs& in) {
  DiscreteEstimationInputs d;
  d.model = DiscreteModel::Probit;
  d.data.y = data.d;
  d.data.X = data.Z;
  d.data.M = 1;
  d.tolerance = in.tolerance;
  d.maxIterations = in.maxIterations;
  d.progress = in.progress;
  d.cancelled = in.cancelled;
  return EstimateDiscreteModel(d);
}

// Solves the normal equations over the selected rows, then corrects the residual variance for
// selection. Mismatched sizes, an empty sample and a sample with no selected row all leave the
// status at InvalidInput; failure tells them apart.
TwoStepEstimate EstimateTwoStep(const SelectionData& data, const Eigen::VectorXd& c) {
  TwoStepEstimate out;
  if (!data.consistent() || c.size() != data.kz()) return out;
  const int kx = data.kx();
  const int m = kx + 1;
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(m, m);
  Eigen::VectorXd B = Eigen::VectorXd::Zero(m);
  Eigen::VectorXd w(m);
  double m1 = 0, m2 = 0;
  int ns = 0;
  for (int t = 0; t < data.n(); ++t) {
    if (!Selected(data.d(t))) continue;
    const double q = data.Z.row(t).dot(c);
    const double lambda = MillsRatio(q);
    w << data.X.row(t).transpose(), lambda;
    B += w * data.y(t);
    // Only the upper triangle is accumulated, so it must be mirrored before A is used as a full
    // matrix.
    A.selfadjointView<Eigen::Upper>().rankUpdate(w);
    m1 += lambda * q;
    m2 += lambda * lambda;
    ++ns;
  }
  out.selected = ns;
  // An empty sample also has ns = 0, so this test comes first to report its own failure. Both
  // tests must precede the divisions by ns.
  if (data.n() == 0) {
    out.failure = SelectionFailure::EmptySample;
    return out;
  }
  if (ns == 0) {
    out.failure = SelectionFailure::NoSelected;
    return out;
  }
  A /= ns;
  B /= ns;
  m1 /= ns;
  m2 /= ns;
  A.triangularView<Eigen::StrictlyLower>() = A.transpose().triangularView<Eigen::StrictlyLower>();
  out.moments = A;
  const MatrixInversionResult inv = InvertMatrixN(A, m);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = SelectionFailure::SingularMoments;
    return out;
  }
  const Eigen::VectorXd beta = inv.inverse * B;
  double S = 0;
  for (int t = 0; t < data.n(); ++t) {
    if (!Selected(data.d(t))) continue;
    w << data.X.row(t).transpose(), MillsRatio(data.Z.row(t).dot(c));
    const double e = data.y(t) - w.dot(beta);
    S += e * e;
  }
  S /= ns;
  out.b = beta.head(kx);
  out.lambdaCoef = beta(kx);
  // Selection shrinks the residual variance by lambdaCoef^2 times the mean of lambda (lambda + q),
  // which is added back here. With a coefficient of 2, m1 + m2 = 0.5 and S = 3, the result is 4 *
  // 0.5 + 3 = 5.
  out.variance = out.lambdaCoef * out.lambdaCoef * (m1 + m2) + S;
  // A standard deviation of 0 leaves the likelihood undefined (and the
  // bounds of s empty): it is as unusable as a negative variance.
  if (!(out.variance > 0)) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = SelectionFailure::NonPositiveVariance;
    return out;
  }
  out.s = std::sqrt(out.variance);
  out.r = 0.0;
  out.status = NumericStatus::Success;
  out.failure = SelectionFailure::None;
  return out;
}

double SelectionLogLikelihood(const SelectionData& data, const SelectionParameters& p) {
  // The comparisons are negated so that a NaN in r or s is refused too.
  if (!(std::fabs(p.r) < 1.0) || !(p.s > 0.0)) return -std::numeric_limits<double>::infinity();
  const double lns = std::log(p.s);
  const double w = std::sqrt(1.0 - p.r * p.r);
  double ll = 0;
  for (int t = 0; t < data.n(); ++t) {
    const double q = data.Z.row(t).dot(p.c);
    if (Selected(data.d(t))) {
      const double u = (data.y(t) - data.X.row(t).dot(p.b)) / p.s;
      // Given u, the selection error has mean r u and variance 1 - r^2, so Phi(a) is the
      // probability of selection given the outcome. At r = 0, a equals q and the likelihood
      // separates into a regression and a probit.
      const double a = (q + p.r * u) / w;
      ll += LogDensity(u) + LogNormalCdf(a) - lns;
    } else {
      ll += LogNormalCdf(-q);
    }
  }
  return ll;
}

// Differentiates analytically the term that observation t adds to SelectionLogLikelihood, so the
// two must change together. |r| < 1 and s > 0 are preconditions, not checked here.
Eigen::VectorXd SelectionScore(const SelectionData& data, int t, const SelectionParameters& p) {
  const int kx = data.kx(), kz = data.kz();
  Eigen::VectorXd g = Eigen::VectorXd::Zero(kx + kz + 2);
  const double q = data.Z.row(t).dot(p.c);
  if (!Selected(data.d(t))) {
    // d/dq ln(1 - Phi(q)) = -phi(q) / Phi(-q).
    g.segment(kx, kz) = -MillsRatio(-q) * data.Z.row(t).transpose();
    // An unselected observation depends on c alone, so the elements for b, r and s stay 0.
    return g;
  }
  const double w = std::sqrt(1.0 - p.r * p.r);
  const double u = (data.y(t) - data.X.row(t).dot(p.b)) / p.s;
  const double a = (q + p.r * u) / w;
  const double la = MillsRatio(a);
  g.head(kx) = data.X.row(t).transpose() * ((u - p.r * la / w) / p.s);
  g.segment(kx, kz) = data.Z.row(t).transpose() * (la / w);
  // r enters a through both r u and w, and the two parts combine to da/dr = (u + r q) / w^3.
  g(kx + kz) = la * (u + p.r * q) / (w * w * w);
  g(kx + kz + 1) = (u * u - 1.0 - p.r * u * la / w) / p.s;
  return g;
}

// Each observation adds a matrix of rank one, so J cannot be inverted with fewer than kx + kz + 2
// observations. J is kept in the result even when the inversion fails.
SelectionInformation SelectionInformationInverse(const SelectionData& data, const SelectionParameters& p) {
  SelectionInformation out;
  const int d = data.kx() + data.kz() + 2;
  if (!data.consistent() || data.n() == 0) return out;
  Eigen::MatrixXd J = Eigen::MatrixXd::Zero(d, d);
  for (int t = 0; t < data.n(); ++t) J.selfadjointView<Eigen::Upper>().rankUpdate(SelectionScore(data, t, p));
  J /= static_cast<double>(data.n());
  J.triangularView<Eigen::StrictlyLower>() = J.transpose().triangularView<Eigen::StrictlyLower>();
  out.J = J;
  if (!J.allFinite()) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  const MatrixInversionResult inv = InvertMatrixN(J, d);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.V = inv.inverse;
  out.status = NumericStatus::Success;
  return out;
}

SelectionBounds SelectionStartBounds(const Eigen::VectorXd& start, int kx, int kz) {
  const int d = kx + kz + 2;
  SelectionBounds b;
  b.lower.resize(d);
  b.upper.resize(d);
  for (int i = 0; i < kx + kz; ++i) {
    b.lower(i) = start(i) - kSelectionCoefficientSpan;
    b.upper(i) = start(i) + kSelectionCoefficientSpan;
  }
  b.lower(kx + kz) = -kSelectionCorrelationBound;
  b.upper(kx + kz) = kSelectionCorrelationBound;
  const double s0 = start(d - 1);
  // Scaling keeps the lower bound of s above 0 for a positive s0: a start of 2 gives 0.002 to 200.
  b.lower(d - 1) = s0 / 1000.0;
  b.upper(d - 1) = 100.0 * s0;
  return b;
}

bool WidenSelectionBounds(SelectionBounds& bounds, const std::vector<BoundSide>& sides, int kx, int kz) {
  bool moved = false;
  const int d = std::min(kx + kz + 2, static_cast<int>(sides.size()));
  for (int i = 0; i < d; ++i) {
    if (i == kx + kz) continue;  // r: its bounds are the model's, not the start values'
    const BoundSide side = sides[static_cast<size_t>(i)];
    if (side == BoundSide::Interior) continue;
    const double span = bounds.upper(i) - bounds.lower(i);
    if (i == d - 1) {
      if (side == BoundSide::Lower)
        bounds.lower(i) /= 1000.0;
      else
        bounds.upper(i) *= 100.0;
    } else if (side == BoundSide::Lower) {
      // Bounds of -995 and 1005 have a span of 2000, so a solution on the lower one moves it to
      // -20995.
      bounds.lower(i) -= 10.0 * span;
    } else {
      bounds.upper(i) += 10.0 * span;
    }
    moved = true;
  }
  return moved;
}

bool SelectionSimplexOutcome::onBound() const {
  return std::any_of(bounds.begin(), bounds.end(), [](BoundSide b) { return b != BoundSide::Interior; });
}

SelectionSimplexOutcome MaximizeSelectionBySimplex(const SelectionData& data, const SelectionSimplexInputs& in,
                                                   const SimplexSequenceCallbacks& callbacks) {
  SelectionSimplexOutcome out;
  const int kx = data.kx(), kz = data.kz();
  const size_t d = static_cast<size_t>(kx) + static_cast<size_t>(kz) + 2;
  out.x = in.start;
  out.lower = in.lower;
  out.upper = in.upper;
  if (!data.consistent() || in.start.size() != d || in.lower.size() != d || in.upper.size() != d) {
    out.run.ending = IterationEnding::InvalidInput;
    return out;
  }
  SimplexInputs si;
  si.rules = in.rules;
  si.startSimplex = SimplexStart::CoordinateLineSearch;
  si.lineSearchStep = 0.01;
  SimplexSequenceOptions options;
  options.maxRestarts = in.maxRestarts;
  for (;;) {
    si.start = out.x;
    si.lower = out.lower;
    si.upper = out.upper;
    // The objective reads the bounds through si by reference, so it applies those of the current
    // pass.
    const SimplexObjective f = [&](std::span<const double> x) {
      Eigen::VectorXd th(static_cast<Eigen::Index>(d));
      for (size_t i = 0; i < d; ++i) {
        if (si.lower[i] > x[i] || si.upper[i] < x[i]) return 1e30;
        th(static_cast<Eigen::Index>(i)) = x[i];
      }
      return -SelectionLogLikelihood(data, UnpackSelectionParameters(th, kx, kz));
    };
    out.run = MinimizeSimplexSequence(f, si, options, callbacks);
    out.x = out.run.best.b;
    // The sides are found before any exit from the loop, so onBound() also holds for a run that
    // was interrupted or has used up its widenings.
    out.bounds = SimplexBoundSides(f, out.x, out.run.best.f, si.lower, si.upper, si.rules.r);
    if (out.run.ending == IterationEnding::Interrupted || out.run.ending == IterationEnding::InvalidInput) break;
    if (out.widenings >= in.maxWidenings) break;
    SelectionBounds b{Eigen::Map<const Eigen::VectorXd>(out.lower.data(), static_cast<Eigen::Index>(d)),
                      Eigen::Map<const Eigen::VectorXd>(out.upper.data(), static_cast<Eigen::Index>(d))};
    // False also when only r lies on its bound, which ends the search with that solution.
    if (!WidenSelectionBounds(b, out.bounds, kx, kz)) break;
    out.lower.assign(b.lower.data(), b.lower.data() + d);
    out.upper.assign(b.upper.data(), b.upper.data() + d);
    ++out.widenings;
  }
  return out;
}

}  // namespace tav

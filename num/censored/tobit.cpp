#include "num/censored/tobit.h"

#include <cmath>
#include <numbers>

#include "num/discrete/discrete_models.h"
#include "num/linalg/matrix_inversion.h"

namespace tav {

namespace {

const double kLogSqrtTwoPi = 0.5 * std::log(2.0 * std::numbers::pi);

bool Valid(const TobitData& d, const Eigen::VectorXd& theta) {
  return d.X.rows() > 0 && d.X.cols() > 0 && d.y.size() == d.X.rows() && theta.size() == d.X.cols() + 1 &&
         theta.allFinite() && theta(theta.size() - 1) > 0;
}

}  // namespace

NewtonValue TobitLogLikelihood(const TobitData& d, const Eigen::VectorXd& theta) {
  if (!Valid(d, theta)) return {NumericStatus::InvalidInput, 0.0, std::nullopt};
  const Eigen::Index k = d.X.cols();
  const double h = theta(k);
  const Eigen::VectorXd z = d.X * theta.head(k);
  const double logH = std::log(h);
  double sum = 0;
  for (Eigen::Index i = 0; i < z.size(); ++i) {
    if (d.y(i) > 0) {
      const double e = h * d.y(i) - z(i);
      sum += logH - kLogSqrtTwoPi - 0.5 * e * e;
    } else {
      sum += LogNormalCdf(-z(i));
    }
  }
  if (!std::isfinite(sum)) return {NumericStatus::NumericalIssue, 0.0, std::nullopt};
  return {NumericStatus::Success, sum, std::nullopt};
}

NewtonDerivatives TobitDerivatives(const TobitData& d, const Eigen::VectorXd& theta) {
  NewtonDerivatives r;
  if (!Valid(d, theta)) {
    r.status = NumericStatus::InvalidInput;
    return r;
  }
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  const double h = theta(k);
  const Eigen::VectorXd z = d.X * theta.head(k);
  // Per row: the score factor a (g_d = sum a x), the curvature weight w
  // (H_dd = -sum w x x') and, for uncensored rows, y (the h-row and column).
  Eigen::VectorXd a(n), w(n), yu(n), ghRow = Eigen::VectorXd::Zero(n);
  double gh = 0, hhh = 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const double y = d.y(i);
    if (y > 0) {
      const double e = h * y - z(i);
      a(i) = e;
      w(i) = 1;
      yu(i) = y;
      ghRow(i) = 1 / h - e * y;
      gh += ghRow(i);
      hhh -= 1 / (h * h) + y * y;
    } else {
      const MillsRatioTerms lambda = UpperMillsRatio(z(i), LogNormalCdf(-z(i)));
      a(i) = -lambda.ratio;
      w(i) = lambda.ratio * lambda.excess;
      yu(i) = 0;
    }
  }
  const double dn = static_cast<double>(n);
  r.g.resize(k + 1);
  r.g.head(k) = d.X.transpose() * a / dn;
  r.g(k) = gh / dn;
  r.H.resize(k + 1, k + 1);
  const Eigen::MatrixXd Hdd = -(d.X.transpose() * (d.X.array().colwise() * w.array()).matrix()) / dn;
  // Exactly symmetric, whatever order the product summed in.
  r.H.topLeftCorner(k, k) = 0.5 * (Hdd + Hdd.transpose());
  const Eigen::VectorXd Hdh = d.X.transpose() * yu / dn;
  r.H.col(k).head(k) = Hdh;
  r.H.row(k).head(k) = Hdh.transpose();
  r.H(k, k) = hhh / dn;
  // The outer products of the observations' scores, which the stopping
  // rule's score test reads.
  r.scoreProducts = [&X = d.X, a, ghRow, n, k, dn] {
    Eigen::MatrixXd S(n, k + 1);
    S.leftCols(k) = X.array().colwise() * a.array();
    S.col(k) = ghRow;
    return Eigen::MatrixXd(S.transpose() * S / dn);
  };
  if (!r.g.allFinite() || !r.H.allFinite()) r.status = NumericStatus::NumericalIssue;
  return r;
}

TobitStart TobitStartValues(const TobitData& d) {
  TobitStart s;
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  if (n == 0 || k == 0 || d.y.size() != n) return s;
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(k, k);
  Eigen::VectorXd c = Eigen::VectorXd::Zero(k);
  for (Eigen::Index i = 0; i < n; ++i) {
    if (!(d.y(i) > 0)) continue;
    ++s.uncensored;
    A.selfadjointView<Eigen::Upper>().rankUpdate(d.X.row(i).transpose());
    c += d.y(i) * d.X.row(i).transpose();
  }
  A.triangularView<Eigen::StrictlyLower>() = A.transpose().triangularView<Eigen::StrictlyLower>();
  const double dn = static_cast<double>(n);
  A /= dn;
  c /= dn;
  const MatrixInversionResult inv = InvertMatrix(A);
  if (inv.singular != 0) {
    s.failure = TobitStart::Failure::Singular;
    return s;
  }
  s.b = inv.inverse * c;
  double ssr = 0, sumSquares = 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    if (!(d.y(i) > 0)) continue;
    const double u = d.y(i) - d.X.row(i).dot(s.b);
    ssr += u * u;
    sumSquares += d.y(i) * d.y(i);
  }
  s.s = std::sqrt(ssr / s.uncensored);
  // A fit exact but for rounding leaves no scale to start from (h = 1/s0
  // would be all but infinite), just as an exact 0 does.
  const double rounding = 1e-10 * std::sqrt(sumSquares / s.uncensored);
  if (!(s.s > rounding) || !std::isfinite(s.s) || !s.b.allFinite()) {
    s.failure = TobitStart::Failure::ZeroScale;
    return s;
  }
  s.theta.resize(k + 1);
  s.theta.head(k) = s.b / s.s;
  s.theta(k) = 1 / s.s;
  s.failure = TobitStart::Failure::None;
  return s;
}

TobitEstimate EstimateTobit(const TobitInputs& in) {
  TobitEstimate r;
  const TobitData& d = in.data;
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  r.n = static_cast<int>(n);
  if (n == 0 || k == 0 || d.y.size() != n) return r;
  r.yMean = d.y.mean();
  r.start = TobitStartValues(d);
  switch (r.start.failure) {
    case TobitStart::Failure::None:
      break;
    case TobitStart::Failure::NoObservations:
      return r;
    case TobitStart::Failure::Singular:
      r.failure = TobitFailure::SingularStart;
      r.status = NumericStatus::NumericalIssue;
      return r;
    case TobitStart::Failure::ZeroScale:
      r.failure = TobitFailure::ZeroStartScale;
      r.status = NumericStatus::NumericalIssue;
      return r;
  }

  // The least-squares fit of the uncensored rows says nothing of the
  // censored ones: one censored row whose regressor lies far from the rest
  // can put its latent value at thousands of standard deviations, with a
  // log-likelihood of minus 1e20 and more. The start without slopes, which
  // no regressor value can throw off, is taken where it is higher.
  Eigen::VectorXd start = r.start.theta;
  Eigen::VectorXd flat = Eigen::VectorXd::Zero(k + 1);
  flat(k) = r.start.theta(k);
  const NewtonValue atStart = TobitLogLikelihood(d, start), atFlat = TobitLogLikelihood(d, flat);
  if (atFlat.status == NumericStatus::Success &&
      (atStart.status != NumericStatus::Success || atFlat.value > atStart.value))
    start = flat;

  NewtonObjective objective;
  objective.value = [&d](const Eigen::VectorXd& t) { return TobitLogLikelihood(d, t); };
  objective.derivatives = [&d](const Eigen::VectorXd& t) { return TobitDerivatives(d, t); };
  objective.observations = static_cast<double>(n);
  NewtonOptions options;
  options.tolerance = in.tolerance;
  options.maxIterations = in.maxIterations;
  options.progress = in.progress;
  options.cancelled = in.cancelled;
  const NewtonResult run = MaximizeByNewton(objective, start, options);
  r.theta = run.b;
  r.iterations = run.iterations;
  r.change = run.change;
  r.percentChange = run.percentChange;
  r.logLikelihood = run.value;
  switch (run.stop) {
    case IterationEnding::Converged:
    case IterationEnding::IterationLimit:
      break;
    case IterationEnding::SingularMatrix:
      r.failure = TobitFailure::SingularStep;
      r.status = NumericStatus::NumericalIssue;
      return r;
    case IterationEnding::Interrupted:
      r.failure = TobitFailure::Cancelled;
      r.status = NumericStatus::NoConvergence;
      return r;
    case IterationEnding::EvaluationFailed:
    case IterationEnding::InvalidInput:
    case IterationEnding::StillImproving:  // not endings of the Newton driver
    case IterationEnding::OnBound:
    case IterationEnding::Flat:
    case IterationEnding::FlatDirection:
      r.failure = TobitFailure::EvaluationFailed;
      r.status = NumericStatus::NumericalIssue;
      return r;
  }
  r.converged = run.stop == IterationEnding::Converged;

  const NewtonDerivatives at = TobitDerivatives(d, r.theta);
  if (at.status != NumericStatus::Success) {
    r.failure = TobitFailure::EvaluationFailed;
    r.status = NumericStatus::NumericalIssue;
    return r;
  }
  const MatrixInversionResult inv = InvertMatrix(-at.H);
  if (inv.singular != 0) {
    r.failure = TobitFailure::SingularInformation;
    r.status = NumericStatus::NumericalIssue;
    return r;
  }
  const double h = r.theta(k);
  r.s = 1 / h;
  r.b = r.theta.head(k) * r.s;
  // The Jacobian of (b, s) = (d / h, 1 / h) with respect to (d, h).
  Eigen::MatrixXd J = Eigen::MatrixXd::Zero(k + 1, k + 1);
  for (Eigen::Index j = 0; j < k; ++j) {
    J(j, j) = 1 / h;
    J(j, k) = -r.theta(j) / (h * h);
  }
  J(k, k) = -1 / (h * h);
  r.V = J * inv.inverse * J.transpose();
  r.failure = TobitFailure::None;
  r.status = r.converged ? NumericStatus::Success : NumericStatus::NoConvergence;
  return r;
}

double TobitExpectedResponse(double xb, double s) {
  const double u = xb / s;
  return xb * NormalCdfAccurate(u) + s * std::exp(-0.5 * u * u - kLogSqrtTwoPi);
}

}  // namespace tav

#include "num/censored/tobit.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "num/discrete/discrete_models.h"
#include "num/discrete/separation.h"
#include "num/linalg/matrix_inversion.h"

namespace tav {

namespace {

const double kLogSqrtTwoPi = 0.5 * std::log(2.0 * std::numbers::pi);
// A censored row whose index lies this far below 0 is censored with a
// probability within 1e-6 of 1 (Phi(-4.75) is 1.0e-6): on data with a
// maximum that is rare, on separated data what the run ends with.
constexpr double kCertainCensoringIndex = 4.75;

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

std::optional<Eigen::VectorXd> TobitUnboundedDirection(const TobitData& d) {
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  Eigen::Index uncensored = 0;
  for (Eigen::Index i = 0; i < n; ++i) uncensored += d.y(i) > 0;
  // The conditions a'(dd, dh) >= 0: both signs of x'dd - dh y on an
  // uncensored row (an equation), -x'dd on a censored one, and dh itself.
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(n + uncensored + 1, k + 1);
  Eigen::Index r = 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    if (d.y(i) > 0) {
      A.row(r).head(k) = d.X.row(i);
      A(r, k) = -d.y(i);
      A.row(r + 1) = -A.row(r);
      r += 2;
    } else {
      A.row(r++).head(k) = -d.X.row(i);
    }
  }
  A(r, k) = 1;
  return SeparatingDirection(A);
}

TobitEstimate EstimateTobit(const TobitInputs& in) {
  TobitEstimate r;
  const TobitData& d = in.data;
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  r.n = static_cast<int>(n);
  if (n == 0 || k == 0 || d.y.size() != n) return r;
  r.yMean = d.y.mean();
  const auto fail = [&r](TobitFailure failure) -> TobitEstimate {
    r.failure = failure;
    r.status = NumericStatus::NumericalIssue;
    return r;
  };
  // Collinear regressors are judged on the whole sample: the uncensored
  // rows alone may be too few for their moments, with a maximum all the same.
  if (InvertMatrix(d.X.transpose() * d.X / static_cast<double>(n)).singular != 0)
    return fail(TobitFailure::SingularStart);
  // Where the likelihood rises without end there is nothing to start for.
  const auto unbounded = [&d]() -> std::optional<TobitFailure> {
    const std::optional<Eigen::VectorXd> direction = TobitUnboundedDirection(d);
    if (!direction) return std::nullopt;
    // The program's rows fix the sum of the conditions' values at 1, so a
    // dh that rounding left of a zero is far below this.
    return (*direction)(d.X.cols()) > 1e-6 * direction->cwiseAbs().maxCoeff() ? TobitFailure::TooFewUncensored
                                                                              : TobitFailure::CensoredSeparated;
  };
  r.start = TobitStartValues(d);
  if (r.start.uncensored == 0) return fail(TobitFailure::TooFewUncensored);
  // Without the least-squares start the data are checked before the run.
  const bool checked = r.start.failure != TobitStart::Failure::None;
  Eigen::VectorXd start;
  if (!checked) {
    start = r.start.theta;
  } else {
    if (const auto none = unbounded()) return fail(*none);
    start = Eigen::VectorXd::Zero(k + 1);
  }
  // The least-squares fit of the uncensored rows says nothing of the
  // censored ones: one censored row whose regressor lies far from the rest
  // can put its latent value at thousands of standard deviations, with a
  // log-likelihood of minus 1e20 and more. The start without slopes, which
  // no regressor value can throw off, is taken where it is higher, and
  // where those rows are too few for the fit; its scale is then the root
  // mean square of the uncensored y, which any fit leaves at most.
  Eigen::VectorXd flat = Eigen::VectorXd::Zero(k + 1);
  if (!checked) {
    flat(k) = r.start.theta(k);
  } else {
    double sumSquares = 0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (d.y(i) > 0) sumSquares += d.y(i) * d.y(i);
    flat(k) = 1 / std::sqrt(sumSquares / r.start.uncensored);
    start(k) = flat(k);
  }
  const NewtonValue atStart = TobitLogLikelihood(d, start), atFlat = TobitLogLikelihood(d, flat);
  if (atFlat.status == NumericStatus::Success &&
      (atStart.status != NumericStatus::Success || atFlat.value > atStart.value))
    start = flat;

  // The iteration runs on regressors scaled by powers of two to a largest
  // magnitude in [1, 2), exactly: the Newton steps and the stopping rule do
  // not depend on the units, but the rounding of the Hessian does, and one
  // value of 1e14 beside values of 1 would leave no digit of the other
  // rows' curvature, so that the information matrix looks singular.
  Eigen::VectorXd scale = Eigen::VectorXd::Ones(k + 1);
  for (Eigen::Index j = 0; j < k; ++j) {
    const double largest = d.X.col(j).cwiseAbs().maxCoeff();
    if (largest > 0 && std::isfinite(largest)) scale(j) = std::ldexp(1.0, std::ilogb(largest));
  }
  const TobitData scaled{d.y, d.X * scale.head(k).cwiseInverse().asDiagonal()};
  NewtonObjective objective;
  objective.value = [&scaled](const Eigen::VectorXd& t) { return TobitLogLikelihood(scaled, t); };
  // The points of the steps, to tell the last step's change in the
  // parameters of the data's own units (the driver measures it in the
  // scaled ones): every step starts where the derivatives are formed.
  std::vector<Eigen::VectorXd> stepStarts;
  objective.derivatives = [&scaled, &stepStarts](const Eigen::VectorXd& t) {
    stepStarts.push_back(t);
    return TobitDerivatives(scaled, t);
  };
  // The Hessian is exact: the driver's refinement steps from the converged
  // point fix the printed digits even of a coefficient along which the
  // likelihood is all but flat (one row alone determines it), where the
  // rule's tolerance in standard errors leaves a visible distance.
  objective.exactDerivatives = objective.derivatives;
  objective.observations = static_cast<double>(n);
  NewtonOptions options;
  options.tolerance = in.tolerance;
  options.maxIterations = in.maxIterations;
  options.progress = in.progress;
  options.cancelled = in.cancelled;
  // Each refinement step rises (the likelihood is concave in theta), and
  // where one row in a far tail holds a coefficient they shrink slowly: the
  // driver's usual few would stop them short of the digits.
  options.maxRefinementSteps = 50;
  const NewtonResult run = MaximizeByNewton(objective, start.cwiseProduct(scale), options);
  r.theta = run.b.cwiseQuotient(scale);
  r.iterations = run.iterations;
  r.change = 0;
  if (!stepStarts.empty()) {
    const bool moved = stepStarts.back() != run.b;
    const size_t from = stepStarts.size() - (moved ? 1 : 2);
    const Eigen::VectorXd& to = moved ? run.b : stepStarts.back();
    if (moved || stepStarts.size() >= 2) r.change = (to - stepStarts[from]).cwiseQuotient(scale).cwiseAbs().maxCoeff();
  }
  r.percentChange = run.percentChange;
  r.logLikelihood = run.value;
  if (run.stop == IterationEnding::Interrupted) {
    r.failure = TobitFailure::Cancelled;
    r.status = NumericStatus::NoConvergence;
    return r;
  }
  // A run that went astray, or a censored row predicted all but surely, may
  // be a likelihood without a maximum: the data say which.
  const auto suspect = [&] {
    if (run.stop != IterationEnding::Converged || !r.theta.allFinite()) return true;
    const Eigen::VectorXd z = d.X * r.theta.head(k);
    for (Eigen::Index i = 0; i < n; ++i)
      if (!(d.y(i) > 0) && z(i) < -kCertainCensoringIndex) return true;
    return false;
  };
  if (!checked && suspect())
    if (const auto none = unbounded()) return fail(*none);
  switch (run.stop) {
    case IterationEnding::Converged:
    case IterationEnding::IterationLimit:
      break;
    case IterationEnding::SingularMatrix:
      return fail(TobitFailure::SingularStep);
    case IterationEnding::Interrupted:
    case IterationEnding::EvaluationFailed:
    case IterationEnding::InvalidInput:
    case IterationEnding::StillImproving:  // not endings of the Newton driver
    case IterationEnding::OnBound:
    case IterationEnding::Flat:
    case IterationEnding::FlatDirection:
      return fail(TobitFailure::EvaluationFailed);
  }
  r.converged = run.stop == IterationEnding::Converged;

  const NewtonDerivatives at = TobitDerivatives(scaled, run.b);
  if (at.status != NumericStatus::Success) return fail(TobitFailure::EvaluationFailed);
  const MatrixInversionResult inv = InvertMatrix(-at.H);
  if (inv.singular != 0) return fail(TobitFailure::SingularInformation);
  const Eigen::MatrixXd thetaVariance =
      scale.cwiseInverse().asDiagonal() * inv.inverse * scale.cwiseInverse().asDiagonal();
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
  r.V = J * thetaVariance * J.transpose();
  r.failure = TobitFailure::None;
  r.status = r.converged ? NumericStatus::Success : NumericStatus::NoConvergence;
  return r;
}

double TobitExpectedResponse(double xb, double s) {
  const double u = xb / s;
  return xb * NormalCdfAccurate(u) + s * std::exp(-0.5 * u * u - kLogSqrtTwoPi);
}

}  // namespace tav

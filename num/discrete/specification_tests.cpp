/*
 * Checks a fitted discrete model after estimation, by two independent routines. The Hausman
 * routine refits a logit or probit response by Gauss-Newton least squares from the ML estimates,
 * forms a sandwich variance at those same estimates, and weighs the distance between the two
 * estimators by the inverse of the difference of their variances. Its steps run in a fixed order,
 * and the first that fails returns with its own failure code and whatever was filled in so far.
 * The overdispersion routine needs just the counts and their fitted means, and takes two passes
 * over them.
 */
#include "num/discrete/specification_tests.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "num/core/c_number.h"
#include "num/linalg/matrix_inversion.h"
#include "num/linalg/symmetric_eigen.h"
#include "num/nonlinear/normal_functions.h"
#include "num/optim/newton.h"

namespace tav {

namespace {

// F and f of the response function.
void Response(DiscreteModel model, double u, double& F, double& f) {
  if (model == DiscreteModel::Probit) {
    F = NormalCdfAccurate(u);
    f = NormalDensity(u);
  } else {
    F = LogisticCdf(u);
    f = F * (1 - F);
  }
}

// Only the upper triangle of H is read; it is mirrored into the lower one, so whatever H holds
// below the diagonal has no effect.
Eigen::MatrixXd Symmetric(const Eigen::MatrixXd& H) {
  Eigen::MatrixXd S = H.triangularView<Eigen::Upper>();
  S.triangularView<Eigen::StrictlyLower>() = H.transpose().triangularView<Eigen::StrictlyLower>();
  return S;
}

// The smallest eigenvalue carried to at most 15 decimals, so that a value
// that is zero up to rounding counts as zero.
double RoundedTo15Decimals(double v) {
  // Room for the 309 integer digits of the largest double as well.
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 15);
  // to_chars writes no terminating zero, so the length has to come from the end pointer it
  // returns.
  return CNumberValue(std::string_view(buffer, static_cast<size_t>(written.ptr - buffer)));
}

}  // namespace

HausmanResult HausmanTest(const HausmanInputs& in) {
  HausmanResult r;
  const Eigen::Index n = in.X.rows(), k = in.X.cols();
  if (in.model != DiscreteModel::Logit && in.model != DiscreteModel::Probit) {
    r.failure = HausmanFailure::NotAvailable;
    return r;
  }
  // Size mismatches share the NotAvailable code with unsupported models; status keeps its
  // InvalidInput default in both cases.
  if (n < 1 || k < 1 || in.y.size() != n || in.bML.size() != k || in.VML.rows() != k || in.VML.cols() != k) {
    r.failure = HausmanFailure::NotAvailable;
    return r;
  }
  r.degreesOfFreedom = static_cast<int>(k);
  const double nd = static_cast<double>(n);
  // The iteration starts at the ML estimates, where the variance below is
  // formed too: the first step keeps its weights and its matrix, which are
  // the variance's A and the factors of its B, instead of forming them
  // again from the same numbers.
  struct AtStart {
    bool kept = false;
    Eigen::VectorXd e, f;  // y - F and the density
    Eigen::MatrixXd A;
  } atStart;
  NewtonObjective nlls;
  nlls.criterion = NewtonCriterion::SumOfSquares;
  nlls.observations = nd;
  nlls.value = [&](const Eigen::VectorXd& b) {
    const Eigen::VectorXd u = in.X * b;
    double sum = 0;
    for (Eigen::Index t = 0; t < n; ++t) {
      double F = 0, f = 0;
      Response(in.model, u(t), F, f);
      sum += (in.y(t) - F) * (in.y(t) - F);
    }
    // The plain sum is returned, while the gradient and matrix below are per observation; the
    // objective carries n separately.
    return NewtonValue{NumericStatus::Success, sum, std::nullopt};
  };
  nlls.derivatives = [&](const Eigen::VectorXd& b) {
    const Eigen::VectorXd u = in.X * b;
    Eigen::VectorXd w(n), v(n);
    // Exact equality is meant: only weights formed at bML itself may serve the variance, and kept
    // stops a later visit from storing them again.
    const bool first = !atStart.kept && (b.array() == in.bML.array()).all();
    if (first) {
      atStart.e.resize(n);
      atStart.f.resize(n);
    }
    for (Eigen::Index t = 0; t < n; ++t) {
      double F = 0, f = 0;
      Response(in.model, u(t), F, f);
      // The derivative of (y - F)^2 with respect to x'b. For a logit at u = 0 with y = 1, F = 0.5
      // and f = 0.25, so w = -0.25 and v = 0.125.
      w(t) = -2.0 * (in.y(t) - F) * f;
      // Gauss-Newton drops the term with the second derivative of F, so this weight cannot be
      // negative, whatever the residual.
      v(t) = 2.0 * f * f;
      if (first) {
        atStart.e(t) = in.y(t) - F;
        atStart.f(t) = f;
      }
    }
    NewtonDerivatives d;
    d.g = in.X.transpose() * w / nd;
    d.H = Symmetric(WeightedMoments(in.X, v));
    if (first) {
      atStart.A = d.H;
      atStart.kept = true;
    }
    return d;
  };
  NewtonOptions options;
  options.tolerance = in.tolerance;
  options.maxIterations = in.maxIterations;
  const NewtonResult run = MaximizeByNewton(nlls, in.bML, options);
  r.iterations = run.iterations;
  r.bNLLS = run.b;
  // Set ahead of the checks, so that each early return below reports a numerical issue unless it
  // sets another status.
  r.status = NumericStatus::NumericalIssue;
  if (run.stop == IterationEnding::SingularMatrix || run.stop == IterationEnding::EvaluationFailed ||
      run.stop == IterationEnding::InvalidInput) {
    r.failure = HausmanFailure::SingularMatrix;
    return r;
  }
  if (run.stop == IterationEnding::IterationLimit) {
    r.failure = HausmanFailure::IterationLimit;
    r.status = NumericStatus::NoConvergence;
    return r;
  }
  // The least-squares variance at the ML estimates.
  if (!atStart.kept) {
    // Reached when the iteration never asked for derivatives at exactly bML; the same quantities
    // are then formed here.
    const Eigen::VectorXd u = in.X * in.bML;
    Eigen::VectorXd a(n);
    atStart.e.resize(n);
    atStart.f.resize(n);
    for (Eigen::Index t = 0; t < n; ++t) {
      double F = 0, f = 0;
      Response(in.model, u(t), F, f);
      atStart.e(t) = in.y(t) - F;
      atStart.f(t) = f;
      a(t) = 2.0 * f * f;
    }
    atStart.A = Symmetric(WeightedMoments(in.X, a));
  }
  Eigen::VectorXd bw(n);
  for (Eigen::Index t = 0; t < n; ++t) {
    const double e = atStart.e(t), f = atStart.f(t);
    // The square of the score weight -2 e f. In the logit example above, e = 0.5 and f = 0.25 give
    // 0.0625.
    bw(t) = 4.0 * e * e * f * f;
  }
  const Eigen::MatrixXd& A = atStart.A;
  const Eigen::MatrixXd B = Symmetric(WeightedMoments(in.X, bw));
  const MatrixInversionResult Ainv = InvertMatrix(A);
  if (Ainv.singular != 0) {
    r.failure = HausmanFailure::SingularMatrix;
    return r;
  }
  r.VNLLS = Ainv.inverse * (B * Ainv.inverse);
  // ML is efficient when the model is right, so the variance of the difference of the two
  // estimators is the difference of their variances. In a finite sample this matrix need not be
  // positive definite, hence the eigenvalue check.
  const Eigen::MatrixXd W = r.VNLLS - in.VML;
  const SymmetricEigenResult eig = SymmetricEigen(W);
  if (eig.status != NumericStatus::Success) {
    r.failure = HausmanFailure::NotPositiveDefinite;
    return r;
  }
  r.smallestEigenvalue = RoundedTo15Decimals(eig.d.minCoeff());
  // A smallest eigenvalue that rounds to zero passes for probit but not for logit; for probit the
  // inversion below then decides whether the test can go on.
  const bool definite = in.model == DiscreteModel::Probit ? r.smallestEigenvalue >= 0 : r.smallestEigenvalue > 0;
  if (!definite) {
    r.failure = HausmanFailure::NotPositiveDefinite;
    return r;
  }
  const MatrixInversionResult Winv = InvertMatrix(W);
  if (Winv.singular != 0) {
    r.failure = HausmanFailure::SingularMatrix;
    return r;
  }
  // Both variances are those of sqrt(n) times an estimation error, so the difference needs the
  // same scale.
  const Eigen::VectorXd d = std::sqrt(nd) * (r.bNLLS - in.bML);
  double s = 0;
  for (Eigen::Index i = 0; i < k; ++i)
    for (Eigen::Index j = 0; j < k; ++j) s += d(i) * Winv.inverse(i, j) * d(j);
  r.statistic = s;
  r.status = NumericStatus::Success;
  r.failure = HausmanFailure::None;
  return r;
}

OverdispersionResult OverdispersionTest(const Eigen::VectorXd& y, const Eigen::VectorXd& m) {
  OverdispersionResult r;
  const Eigen::Index n = y.size();
  if (n < 1 || m.size() != n) return r;
  const double nd = static_cast<double>(n);
  double s1 = 0, s2 = 0;
  for (Eigen::Index t = 0; t < n; ++t) {
    const double e = y(t) - m(t);
    s1 += (e * e - y(t)) / nd;
    s2 += m(t) * m(t) / nd;
  }
  // The slope of ((y - m)^2 - y)/m on m: the regressor cancels the division by m in the numerator,
  // and the 1/n in both sums cancels too. With y = (0, 4) and m = (1, 2), s1 = 0.5 and s2 = 2.5,
  // so alpha = 0.2.
  r.alpha = s1 / s2;
  double s3 = 0;
  for (Eigen::Index t = 0; t < n; ++t) {
    const double e = y(t) - m(t);
    // In that example the residuals are 0.8 and -0.4, so s3 = 0.8 with n - 1 = 1, and t below
    // comes to 0.5.
    const double residual = (e * e - y(t)) / m(t) - r.alpha * m(t);
    s3 += residual * residual / (nd - 1);
  }
  r.t = r.alpha * std::sqrt(nd) * std::sqrt(s2) / std::sqrt(s3);
  // Fitted means that are all zero make s2 zero and alpha infinite or NaN, which ends here as
  // NumericalIssue.
  r.status = std::isfinite(r.alpha) && std::isfinite(r.t) ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return r;
}

}  // namespace tav

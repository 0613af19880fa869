/*
 * Computes the conditional variances of a GARCH model on a series, their derivatives, the scores,
 * and one parameter update from them. Control runs in that order: GarchVariances feeds
 * VarianceDerivatives, both feed GarchScores, and QuasiNewtonStep turns the scores into a new
 * model. The functions share no state, but they rely on the same column order and the same
 * start-up values. The start-up divides by 1 - sum gamma, so a model should pass
 * CheckGarchWsicmModel first.
 */
#include "num/icm/garch_wsicm_model.h"

#include <cmath>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

double Sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

}  // namespace

GarchModelFault CheckGarchWsicmModel(const GarchWsicmModel& m) {
  if (m.p() < 1) return GarchModelFault::NoArchTerm;
  // Finiteness comes before the sign tests because x < 0 is false for NaN and would let it
  // through.
  if (!std::isfinite(m.mu) || !std::isfinite(m.delta)) return GarchModelFault::NotFinite;
  for (const auto* group : {&m.beta, &m.gamma})
    for (double x : *group)
      if (!std::isfinite(x)) return GarchModelFault::NotFinite;
  if (!(m.delta > 0)) return GarchModelFault::DeltaNotPositive;
  for (const auto* group : {&m.beta, &m.gamma})
    for (double x : *group)
      if (x < 0) return GarchModelFault::NegativeCoefficient;
  if (!(Sum(m.gamma) < 1)) return GarchModelFault::GammaSumNotBelowOne;
  return GarchModelFault::None;
}

// For y = {1, 3}, mu = 1, delta = 1, beta = {0.5} and gamma = {0.25}, the mean is 2 and s0 = 1, so
// v(0) = 1.5 / 0.75 = 2 and v(1) = 1 + 0.5 * 0 + 0.25 * 2 = 1.5.
Eigen::VectorXd GarchVariances(const Eigen::VectorXd& y, const GarchWsicmModel& m) {
  const Eigen::Index n = y.size();
  Eigen::VectorXd v(n);
  if (n == 0) return v;
  const double ybar = y.mean();
  const double s0 = (ybar - m.mu) * (ybar - m.mu);
  const int p = m.p(), q = m.q();
  v(0) = (m.delta + s0 * Sum(m.beta)) / (1.0 - Sum(m.gamma));
  for (Eigen::Index t = 1; t < n; ++t) {
    double x = m.delta;
    for (int j = 1; j <= p; ++j) {
      const Eigen::Index i = t - j;
      const double e2 = i >= 0 ? (y(i) - m.mu) * (y(i) - m.mu) : s0;
      x += m.beta[static_cast<std::size_t>(j - 1)] * e2;
    }
    for (int k = 1; k <= q; ++k) {
      const Eigen::Index i = t - k;
      x += m.gamma[static_cast<std::size_t>(k - 1)] * (i >= 0 ? v(i) : v(0));
    }
    v(t) = x;
  }
  return v;
}

Eigen::MatrixXd VarianceDerivatives(const Eigen::VectorXd& v, const Eigen::VectorXd& y, const GarchWsicmModel& m) {
  const Eigen::Index n = y.size();
  const int p = m.p(), q = m.q(), K = p + q + 2;
  Eigen::MatrixXd d = Eigen::MatrixXd::Zero(n, K);
  if (n == 0) return d;
  const double e0 = y.mean() - m.mu, s0 = e0 * e0;
  const double g = 1.0 - Sum(m.gamma), bs = Sum(m.beta);
  // Row 0 differentiates the closed form of v(0), where mu enters through s0 alone. A derivative
  // by a logarithm is the plain one times the parameter, hence the factors delta, beta and gamma.
  // With e0 = 1, sum beta = 0.5 and g = 0.75 this entry is -1.33.
  d(0, 0) = -2.0 * bs * e0 / g;
  d(0, 1) = m.delta / g;
  for (int j = 1; j <= p; ++j) d(0, 1 + j) = m.beta[static_cast<std::size_t>(j - 1)] * s0 / g;
  for (int k = 1; k <= q; ++k)
    d(0, 1 + p + k) = (m.delta + bs * s0) * m.gamma[static_cast<std::size_t>(k - 1)] / (g * g);
  Eigen::VectorXd a(K);
  for (Eigen::Index t = 1; t < n; ++t) {
    // The vector a collects what the parameters do to V(t) directly, with the earlier variances
    // held fixed; the loop over c then adds what reaches V(t) through those variances.
    double a1 = 0;
    for (int j = 1; j <= p; ++j) {
      const Eigen::Index i = t - j;
      const double e = i >= 0 ? y(i) - m.mu : e0;
      a1 += m.beta[static_cast<std::size_t>(j - 1)] * e;
      a(1 + j) = m.beta[static_cast<std::size_t>(j - 1)] * (i >= 0 ? e * e : s0);
    }
    a(0) = -2.0 * a1;
    a(1) = m.delta;
    for (int k = 1; k <= q; ++k) {
      const Eigen::Index i = t - k;
      a(1 + p + k) = m.gamma[static_cast<std::size_t>(k - 1)] * (i >= 0 ? v(i) : v(0));
    }
    for (int c = 0; c < K; ++c) {
      double x = a(c);
      for (int k = 1; k <= q; ++k) {
        const Eigen::Index i = t - k;
        // Variances before the sample equal v(0), so their derivatives are those of row 0.
        x += m.gamma[static_cast<std::size_t>(k - 1)] * d(i >= 0 ? i : 0, c);
      }
      d(t, c) = x;
    }
    for (int j = 1; j <= p; ++j)
      if (m.beta[static_cast<std::size_t>(j - 1)] == 0) d(t, 1 + j) = 0;
    for (int k = 1; k <= q; ++k)
      if (m.gamma[static_cast<std::size_t>(k - 1)] == 0) d(t, 1 + p + k) = 0;
  }
  return d;
}

Eigen::MatrixXd GarchScores(const Eigen::VectorXd& ystar, const Eigen::MatrixXd& d, const Eigen::VectorXd& v,
                            double mu) {
  Eigen::MatrixXd s(d.rows(), d.cols());
  for (Eigen::Index t = 0; t < d.rows(); ++t) {
    const double r = (ystar(t) - mu) / v(t);
    // w is the derivative of the log density by V(t): (e^2 / V^2 - 1 / V) / 2 with e the
    // deviation. For e = 2 and V = 2, r = 1 and w = 0.25. The mu column adds r because mu also
    // enters the deviation itself.
    const double w = (r * r - 1.0 / v(t)) / 2.0;
    s(t, 0) = d(t, 0) * w + r;
    for (Eigen::Index k = 1; k < d.cols(); ++k) s(t, k) = d(t, k) * w;
  }
  return s;
}

QuasiNewtonOutcome QuasiNewtonStep(const Eigen::MatrixXd& scores, const GarchWsicmModel& m) {
  QuasiNewtonOutcome out;
  const int p = m.p(), q = m.q();
  if (scores.cols() != p + q + 2 || scores.rows() == 0 || !(m.delta > 0)) return out;
  // columns[i] is the score column of the i-th free parameter and c[i] its value, a logarithm
  // except for mu. Lags at 0 are left out: they have no logarithm, and their zero score columns
  // would make b singular.
  std::vector<int> columns{0, 1};
  std::vector<double> c{m.mu, std::log(m.delta)};
  for (int j = 1; j <= p; ++j)
    if (m.beta[static_cast<std::size_t>(j - 1)] > 0) {
      columns.push_back(1 + j);
      c.push_back(std::log(m.beta[static_cast<std::size_t>(j - 1)]));
    }
  for (int k = 1; k <= q; ++k)
    if (m.gamma[static_cast<std::size_t>(k - 1)] > 0) {
      columns.push_back(1 + p + k);
      c.push_back(std::log(m.gamma[static_cast<std::size_t>(k - 1)]));
    }
  const int L = static_cast<int>(columns.size());
  const double n = static_cast<double>(scores.rows());
  Eigen::VectorXd e(L);
  Eigen::MatrixXd b(L, L);
  for (int i = 0; i < L; ++i) {
    e(i) = scores.col(columns[static_cast<std::size_t>(i)]).sum() / n;
    for (int k = i; k < L; ++k) {
      b(i, k) =
          scores.col(columns[static_cast<std::size_t>(i)]).dot(scores.col(columns[static_cast<std::size_t>(k)])) / n;
      b(k, i) = b(i, k);
    }
  }
  const MatrixInversionResult inv = InvertMatrixN(b, L);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  const Eigen::VectorXd step = inv.inverse * e;
  for (int i = 0; i < L; ++i) c[static_cast<std::size_t>(i)] += step(i);
  GarchWsicmModel next = m;
  next.mu = c[0];
  // Stepping in logarithms and going back through exp keeps delta and the free coefficients from
  // turning negative, whatever the size of the step.
  next.delta = std::exp(c[1]);
  for (double& x : next.beta) x = 0;
  for (double& x : next.gamma) x = 0;
  for (int i = 2; i < L; ++i) {
    // Undoes the column layout: with p = 2, columns 2 and 3 are beta[0] and beta[1], and column 4
    // is gamma[4 - 2 - 2], the first.
    const int col = columns[static_cast<std::size_t>(i)];
    const double value = std::exp(c[static_cast<std::size_t>(i)]);
    if (col <= 1 + p)
      next.beta[static_cast<std::size_t>(col - 2)] = value;
    else
      next.gamma[static_cast<std::size_t>(col - 2 - p)] = value;
  }
  out.model = std::move(next);
  out.status = NumericStatus::Success;
  return out;
}

std::string GarchModelLabel(int p, int q) {
  return q <= 0 ? "ARCH(" + std::to_string(p) + ")" : "GARCH(" + std::to_string(p) + "," + std::to_string(q) + ")";
}

}  // namespace tav

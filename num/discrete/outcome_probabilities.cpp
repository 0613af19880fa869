/*
 * Turns a regressor row x and a parameter vector b into outcome probabilities or a fitted mean.
 * Both begin with the index x'b, except in the multinomial logit, which forms one index per block
 * of b. Models with a bounded outcome fill a whole vector in one shared helper. The count models
 * evaluate only the observed value, in logarithms. Rounding comes last and only in the probability
 * path, so fitted means use unrounded probabilities.
 */
#include "num/discrete/outcome_probabilities.h"

#include <cmath>

#include "num/nonlinear/normal_functions.h"

namespace tav {

namespace {

// Summing logarithms avoids the overflow of j! itself, which passes the range of a double at 171!.
// Any j below 2 gives 0.
double LogFactorial(int j) {
  double s = 0;
  for (int i = 2; i <= j; ++i) s += std::log(static_cast<double>(i));
  return s;
}

// The probabilities of y - ymin = 0..M, not rounded, into P (M + 1 entries).
void BoundedProbabilities(DiscreteModel model, int M, const Eigen::Ref<const Eigen::RowVectorXd>& x,
                          const Eigen::VectorXd& b, Eigen::Ref<Eigen::VectorXd> P) {
  const int k = static_cast<int>(x.size());
  P.setZero();
  const double xb = x.dot(b.head(k));
  switch (model) {
    case DiscreteModel::Logit:
      P(1) = LogisticCdf(xb);
      P(0) = 1 - P(1);
      break;
    case DiscreteModel::Probit:
      P(1) = NormalCdfAccurate(xb);
      // The opposite tail is evaluated directly: 1 - P(1) would lose a small probability to
      // cancellation.
      P(0) = NormalCdfAccurate(-xb);
      break;
    case DiscreteModel::BinomialLogit: {
      const double p = LogisticCdf(xb);
      for (int j = 0; j <= M; ++j)
        P(j) = std::exp(j * std::log(p) + LogFactorial(M) - LogFactorial(j) - LogFactorial(M - j) +
                        (M - j) * std::log(1 - p));
      break;
    }
    case DiscreteModel::OrderedLogit: {
      // The first threshold is fixed at 0 and b holds logarithms of the gaps, so thresholds stay
      // in order. With M = 2, xb = 0 and b(k) = 0, c goes 0, 1 and P is 0.5, 0.231, 0.269.
      double c = -xb, previous = LogisticCdf(c);
      P(0) = previous;
      for (int j = 1; j < M; ++j) {
        c += std::exp(b(k + j - 1));
        const double F = LogisticCdf(c);
        P(j) = F - previous;
        previous = F;
      }
      P(M) = 1 - previous;
      break;
    }
    case DiscreteModel::MultinomialLogit: {
      Eigen::VectorXd e(M);
      // Starts at 0 because category 0 has index 0. Subtracting the largest index keeps every
      // exponent at or below 0, so exp cannot overflow.
      double top = 0;
      for (int j = 0; j < M; ++j) {
        e(j) = x.dot(b.segment(j * k, k));
        top = std::max(top, e(j));
      }
      double s = std::exp(-top);
      for (int j = 0; j < M; ++j) s += std::exp(e(j) - top);
      P(0) = std::exp(-top) / s;
      for (int j = 0; j < M; ++j) P(j + 1) = std::exp(e(j) - top) / s;
      break;
    }
    default:
      break;
  }
}

}  // namespace

// For example, 0.12345678 becomes 1234568.3, then 0.1234568.
double RoundTo7Decimals(double v) { return std::trunc(1e7 * v + 0.5) / 1e7; }

bool OneColumnModel(DiscreteModel model) {
  return model == DiscreteModel::Poisson || model == DiscreteModel::NegativeBinomialLogit;
}

int ProbabilityColumns(DiscreteModel model, int M) { return OneColumnModel(model) ? 1 : M + 1; }

std::optional<Eigen::VectorXd> OutcomeProbabilities(DiscreteModel model, int M, int m,
                                                    const Eigen::Ref<const Eigen::RowVectorXd>& x,
                                                    const Eigen::VectorXd& b, int j) {
  Eigen::VectorXd P(ProbabilityColumns(model, M));
  if (!OutcomeProbabilitiesInto(model, M, m, x, b, j, P)) return std::nullopt;
  return P;
}

bool OutcomeProbabilitiesInto(DiscreteModel model, int M, int m, const Eigen::Ref<const Eigen::RowVectorXd>& x,
                              const Eigen::VectorXd& b, int j, Eigen::Ref<Eigen::VectorXd> P) {
  const int k = static_cast<int>(x.size());
  if (OneColumnModel(model)) {
    // Must come before LogFactorial, which would accept a negative j silently.
    if (j < 0) return false;
    const double xb = x.dot(b.head(k));
    double p = 0;
    if (model == DiscreteModel::Poisson) {
      p = std::exp(j * xb - LogFactorial(j) - std::exp(xb));
    } else {
      const double q = LogisticCdf(xb);
      // The count of arrangements (j + m - 1)! / (j! (m - 1)!): j = 2, m = 3 gives 24 / 4 = 6.
      const double logChoose = LogFactorial(j + m - 1) - LogFactorial(j) - LogFactorial(m - 1);
      p = std::exp(logChoose + j * std::log(1 - q) + m * std::log(q));
    }
    P(0) = p;
  } else {
    BoundedProbabilities(model, M, x, b, P);
  }
  // Catches forms such as 0 * log(0), which is NaN. P has been overwritten by then.
  if (!P.allFinite()) return false;
  for (Eigen::Index i = 0; i < P.size(); ++i) P(i) = RoundTo7Decimals(P(i));
  return true;
}

double FittedMean(DiscreteModel model, int M, int m, const Eigen::Ref<const Eigen::RowVectorXd>& x,
                  const Eigen::VectorXd& b) {
  const int k = static_cast<int>(x.size());
  const double xb = x.dot(b.head(k));
  switch (model) {
    case DiscreteModel::Logit:
      return LogisticCdf(xb);
    case DiscreteModel::Probit:
      return NormalCdfAccurate(xb);
    case DiscreteModel::Poisson:
      return std::exp(xb);
    case DiscreteModel::BinomialLogit:
      return M * LogisticCdf(xb);
    case DiscreteModel::NegativeBinomialLogit: {
      const double p = LogisticCdf(xb);
      // Equals m exp(-xb), so a larger index lowers the mean.
      return m * (1 - p) / p;
    }
    case DiscreteModel::OrderedLogit:
    case DiscreteModel::MultinomialLogit: {
      Eigen::VectorXd P(M + 1);
      BoundedProbabilities(model, M, x, b, P);
      double s = 0;
      for (int j = 1; j <= M; ++j) s += j * P(j);
      return s;
    }
  }
  return 0;
}

}  // namespace tav

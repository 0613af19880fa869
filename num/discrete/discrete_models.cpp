#include "num/discrete/discrete_models.h"

#include <Eigen/Cholesky>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "num/discrete/separation.h"
#include "num/linalg/matrix_inversion.h"

namespace tav {

namespace {

constexpr const char* kNames[] = {"Logit",          "Probit",        "Poisson",          "Negative Binomial Logit",
                                  "Binomial Logit", "Ordered Logit", "Multinomial Logit"};
constexpr DiscreteModel kModels[] = {DiscreteModel::Logit,           DiscreteModel::Probit,
                                     DiscreteModel::Poisson,         DiscreteModel::NegativeBinomialLogit,
                                     DiscreteModel::BinomialLogit,   DiscreteModel::OrderedLogit,
                                     DiscreteModel::MultinomialLogit};

const double kLogRootTwoPi = 0.5 * std::log(2.0 * std::numbers::pi);

double LogNormalDensity(double x) { return -0.5 * x * x - kLogRootTwoPi; }

// ln(1 + exp(x)) without overflow.
double Softplus(double x) { return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

// The logistic F(u) and 1 - F(u), each to full relative precision, with
// their logarithms: the likelihood and its derivatives come from the same
// unclipped function, so that an observation far in a tail adds nothing to
// the Hessian that its log-likelihood term does not have (a clipped F gave
// such an observation the curvature 1e-10 x x', which at a regressor value
// of 1e5 moved the information matrix by a whole unit).
struct LogisticTerms {
  double F, Q, logF, logQ;
};
LogisticTerms Logistic(double u) {
  const double e = std::exp(-std::abs(u));  // in (0, 1]
  const double big = 1 / (1 + e), small = e / (1 + e);
  const double logBig = -std::log1p(e), logSmall = -std::abs(u) + logBig;
  if (u >= 0) return {big, small, logBig, logSmall};
  return {small, big, logSmall, logBig};
}

NewtonValue Failed() { return {NumericStatus::NumericalIssue, 0.0, std::nullopt}; }

NewtonDerivatives FailedDerivatives() {
  NewtonDerivatives d;
  d.status = NumericStatus::NumericalIssue;
  return d;
}

Eigen::MatrixXd SymmetricFromUpper(const Eigen::MatrixXd& H) {
  Eigen::MatrixXd S = H.triangularView<Eigen::Upper>();
  S.triangularView<Eigen::StrictlyLower>() = H.transpose().triangularView<Eigen::StrictlyLower>();
  return S;
}

// The one-index pattern: g = X'w / n, H = X' diag(v) X / n, symmetric; for
// a likelihood also the scores' average outer product X' diag(w^2) X / n,
// for the stopping rule's score test.
NewtonDerivatives IndexDerivatives(const Eigen::MatrixXd& X, const Eigen::VectorXd& w, const Eigen::VectorXd& v,
                                   bool likelihood = true) {
  NewtonDerivatives d;
  const double n = static_cast<double>(X.rows());
  d.g = X.transpose() * w / n;
  d.H = SymmetricFromUpper(WeightedMoments(X, v));
  if (likelihood)
    d.scoreProducts = [&X, squares = Eigen::VectorXd(w.array().square())] {
      return SymmetricFromUpper(WeightedMoments(X, squares));
    };
  if (!d.g.allFinite() || !d.H.allFinite()) return FailedDerivatives();
  return d;
}

int Category(double y) { return static_cast<int>(std::nearbyint(y)); }

// Probit: ln P(y | u) and the score factor and curvature factor.
struct ProbitTerms {
  double ll, w, v;
};
ProbitTerms Probit(double u, bool one) {
  const double ll = LogNormalCdf(one ? u : -u);
  const MillsRatioTerms m = UpperMillsRatio(one ? -u : u, ll);
  return {ll, one ? m.ratio : -m.ratio, -m.ratio * m.excess};
}

// The models of one index u = x'b at one observation: the log-likelihood
// term, and the score and curvature factors w and v of the derivatives
// (IndexDerivatives). False when exp(u) overflows in the Poisson model,
// whose term is then -inf.
struct IndexTerms {
  double ll = 0, w = 0, v = 0;
};
bool OneIndexTerms(DiscreteModel model, const DiscreteData& d, double u, double y, IndexTerms& t) {
  switch (model) {
    case DiscreteModel::Logit: {
      const LogisticTerms L = Logistic(u);
      const bool one = Category(y) == 1;
      t.ll = one ? L.logF : L.logQ;
      t.w = one ? L.Q : -L.F;
      t.v = -L.F * L.Q;
      return true;
    }
    case DiscreteModel::Probit: {
      const ProbitTerms p = Probit(u, Category(y) == 1);
      t = {p.ll, p.w, p.v};
      return true;
    }
    case DiscreteModel::Poisson: {
      const double e = std::exp(u);
      t.ll = y * u - e;
      t.w = y - e;
      t.v = -e;
      return std::isfinite(e);
    }
    case DiscreteModel::BinomialLogit: {
      const LogisticTerms L = Logistic(u);
      t.ll = y * L.logF + (d.M - y) * L.logQ;
      t.w = y * L.Q - (d.M - y) * L.F;
      t.v = -d.M * L.F * L.Q;
      return true;
    }
    case DiscreteModel::NegativeBinomialLogit: {
      const LogisticTerms L = Logistic(u);
      t.ll = y * L.logQ + d.m * L.logF;
      t.w = d.m * L.Q - y * L.F;
      t.v = -(y + d.m) * L.F * L.Q;
      return true;
    }
    default:
      return true;
  }
}

bool OneIndexModel(DiscreteModel model) {
  return model != DiscreteModel::OrderedLogit && model != DiscreteModel::MultinomialLogit;
}

// A one-index model evaluated at b in one pass over the observations: the
// log-likelihood summed in observation order, and w and v. The Newton
// iteration asks for the value at a point and then for the derivatives
// there, so the estimation keeps the last evaluation and forms the
// derivatives from it instead of evaluating every distribution function
// twice.
struct IndexEvaluation {
  Eigen::VectorXd b, w, v;
  double logLikelihood = 0;
  bool factorsFormed = false;  // no overflow of exp(x'b)
  bool At(const Eigen::VectorXd& point) const { return b.size() == point.size() && (b.array() == point.array()).all(); }
};
void EvaluateIndexModel(DiscreteModel model, const DiscreteData& d, const Eigen::VectorXd& b, IndexEvaluation& e) {
  const Eigen::Index n = d.X.rows();
  const Eigen::VectorXd u = d.X * b;
  e.b = b;
  e.w.resize(n);
  e.v.resize(n);
  e.factorsFormed = true;
  double sum = 0;
  IndexTerms t;
  for (Eigen::Index i = 0; i < n; ++i) {
    if (!OneIndexTerms(model, d, u(i), d.y(i), t)) e.factorsFormed = false;
    sum += t.ll;
    e.w(i) = t.w;
    e.v(i) = t.v;
  }
  e.logLikelihood = sum;
}

bool Valid(const DiscreteData& d, const Eigen::VectorXd& b, int K) {
  return d.X.rows() == d.y.size() && d.X.rows() > 0 && d.X.cols() > 0 && b.size() == K && d.M >= 1 && d.m >= 1;
}

// Ordered logit: z_j = mu_j - x'b for j = 0..M-1; false on an overflow.
bool OrderedIndices(const DiscreteData& d, const Eigen::VectorXd& b, double xb, std::vector<double>& z,
                    std::vector<double>& increments) {
  const int k = static_cast<int>(d.X.cols());
  z.assign(d.M, 0.0);
  increments.assign(d.M, 0.0);
  z[0] = -xb;
  for (int j = 1; j < d.M; ++j) {
    increments[j] = std::exp(b(k + j - 1));
    z[j] = z[j - 1] + increments[j];
  }
  for (int j = 0; j < d.M; ++j)
    if (!std::isfinite(z[j])) return false;
  return true;
}

// ln P(category h) of the ordered logit.
double OrderedLogProbability(const std::vector<double>& z, int h, int M) {
  if (h <= 0) return -Softplus(-z[0]);
  if (h >= M) return -Softplus(z[M - 1]);
  const double gap = z[h - 1] - z[h];  // < 0
  return -Softplus(-z[h]) - Softplus(z[h - 1]) + std::log(-std::expm1(gap));
}

// The ordered logit's average score, with minus the average outer product
// of the observations' scores or, when exact, the average Hessian. For the
// category h, P = F(z_h) - F(z_{h-1}) (F(z_{-1}) = 0, F(z_M) = 1), the score
// is r1 dz_h - r0 dz_{h-1} with r1 = f(z_h)/P and r0 = f(z_{h-1})/P, and as
// f' = f (1 - 2F) the Hessian of ln P is
//   r1 ((1 - 2F(z_h)) dz_h dz_h' + d2z_h) - r0 ((1 - 2F(z_{h-1})) dz_{h-1} dz_{h-1}' + d2z_{h-1}) - s s',
// where d2z_j is diagonal with exp(b(k + l)) at the thresholds l <= j.
enum class OrderedMatrix {
  Outer,  // minus the average outer product of the scores
  Exact,  // the average Hessian
  // The average Hessian where it is negative definite, else minus the outer
  // product; with the outer product as the score products of the rule.
  ExactWhereConcave,
};
NewtonDerivatives OrderedLogitDerivatives(const DiscreteData& d, const Eigen::VectorXd& b, OrderedMatrix matrix) {
  const bool exact = matrix != OrderedMatrix::Outer;
  const int k = static_cast<int>(d.X.cols());
  const int K = DiscreteParameterCount(DiscreteModel::OrderedLogit, k, d.M);
  if (!Valid(d, b, K)) {
    NewtonDerivatives f;
    f.status = NumericStatus::InvalidInput;
    return f;
  }
  const Eigen::Index n = d.X.rows();
  const double nd = static_cast<double>(n);
  NewtonDerivatives r;
  Eigen::MatrixXd S(n, K);  // the observations' scores
  Eigen::MatrixXd second = Eigen::MatrixXd::Zero(exact ? K : 0, exact ? K : 0);
  std::vector<double> z, inc;
  const Eigen::VectorXd xb = d.X * b.head(k);
  Eigen::VectorXd dz(K), dzPrev(K);
  // 1 - 2F(z), without the cancellation of forming F first.
  auto curvature = [](double zj) { return -std::tanh(0.5 * zj); };
  auto addSecond = [&](double ratio, int j, const Eigen::VectorXd& dzj) {
    second.noalias() += ratio * curvature(z[j]) * dzj * dzj.transpose();
    for (int l = 1; l <= j; ++l) second(k + l - 1, k + l - 1) += ratio * inc[l];
  };
  for (Eigen::Index i = 0; i < n; ++i) {
    if (!OrderedIndices(d, b, xb(i), z, inc)) return FailedDerivatives();
    const int h = std::clamp(Category(d.y(i)), 0, d.M);
    // dz_j/db: -x for the coefficients, exp(b(k + l)) for the thresholds l <= j.
    auto direction = [&](int j, Eigen::VectorXd& out) {
      out.setZero();
      out.head(k) = -d.X.row(i).transpose();
      for (int l = 1; l <= j; ++l) out(k + l - 1) = inc[l];
    };
    Eigen::VectorXd s(K);
    if (h == 0) {
      direction(0, dz);
      const double r1 = std::exp(-Softplus(z[0]));  // (1 - F(z0))
      s = r1 * dz;
      if (exact) addSecond(r1, 0, dz);
    } else if (h == d.M) {
      direction(d.M - 1, dz);
      const double r0 = std::exp(-Softplus(-z[d.M - 1]));  // F(z_{M-1})
      s = -r0 * dz;
      if (exact) addSecond(-r0, d.M - 1, dz);
    } else {
      direction(h, dz);
      direction(h - 1, dzPrev);
      const double gap = -std::expm1(z[h - 1] - z[h]);  // 1 - exp(z_{h-1} - z_h) > 0
      // f(z_h)/D = (1 - F(z_h)) / ((1 - F(z_{h-1})) gap), f(z_{h-1})/D = F(z_{h-1}) / (F(z_h) gap)
      const double r1 = std::exp(-Softplus(z[h]) + Softplus(z[h - 1])) / gap;
      const double r0 = std::exp(-Softplus(-z[h - 1]) + Softplus(-z[h])) / gap;
      s = r1 * dz - r0 * dzPrev;
      if (exact) {
        addSecond(r1, h, dz);
        addSecond(-r0, h - 1, dzPrev);
      }
    }
    S.row(i) = s.transpose();
  }
  r.g = S.colwise().sum().transpose() / nd;
  const Eigen::MatrixXd products = S.transpose() * S;
  const Eigen::MatrixXd outer = SymmetricFromUpper(products / nd);
  r.H = exact ? SymmetricFromUpper((second - products) / nd) : Eigen::MatrixXd(-outer);
  if (!r.g.allFinite() || !r.H.allFinite() || !outer.allFinite()) return FailedDerivatives();
  if (matrix == OrderedMatrix::ExactWhereConcave) {
    // Far from the maximum (a regressor value far out makes that region
    // large) the outer product's steps crawl; the exact Hessian's do not,
    // but only where they lead upwards.
    if (Eigen::LLT<Eigen::MatrixXd>(-r.H).info() != Eigen::Success) r.H = -outer;
    r.scoreProducts = [outer] { return Eigen::MatrixXd(outer); };
  }
  return r;
}

// The multinomial logit's probabilities of one observation, by shifted
// exponentials; false on an index that is not finite.
bool MultinomialProbabilities(const Eigen::MatrixXd& B, const Eigen::Ref<const Eigen::RowVectorXd>& x,
                              Eigen::VectorXd& p, double& logP0) {
  const int M = static_cast<int>(B.cols());
  Eigen::VectorXd eta = (x * B).transpose();
  if (!eta.allFinite()) return false;
  const double top = std::max(0.0, eta.maxCoeff());
  double s = std::exp(-top);
  for (int c = 0; c < M; ++c) s += std::exp(eta(c) - top);
  const double logS = top + std::log(s);
  p.resize(M + 1);
  p(0) = std::exp(-logS);
  for (int c = 0; c < M; ++c) p(c + 1) = std::exp(eta(c) - logS);
  logP0 = -logS;
  return true;
}

Eigen::MatrixXd MultinomialBlocks(const Eigen::VectorXd& b, int k, int M) {
  return Eigen::Map<const Eigen::MatrixXd>(b.data(), k, M);
}

}  // namespace

const char* DiscreteModelName(DiscreteModel model) { return kNames[static_cast<int>(model)]; }

bool DiscreteModelFromName(std::string_view name, DiscreteModel& model) {
  for (int i = 0; i < 7; ++i)
    if (name == kNames[i]) {
      model = kModels[i];
      return true;
    }
  return false;
}

int DiscreteParameterCount(DiscreteModel model, int k, int M) {
  if (model == DiscreteModel::OrderedLogit) return k + M - 1;
  if (model == DiscreteModel::MultinomialLogit) return k * M;
  return k;
}

double LogNormalCdf(double x) {
  if (x > 0) return std::log1p(-0.5 * std::erfc(x / std::numbers::sqrt2));
  if (x > -37) return std::log(0.5 * std::erfc(-x / std::numbers::sqrt2));
  // Far in the lower tail erfc leaves the range of doubles: the asymptotic
  // series of the Mills ratio, whose next term is below 2e-15 here.
  const double r = 1.0 / (x * x);
  const double series = 1 - r * (1 - 3 * r * (1 - 5 * r * (1 - 7 * r * (1 - 9 * r * (1 - 11 * r)))));
  return LogNormalDensity(x) - std::log(-x) + std::log(series);
}

double NormalCdfAccurate(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

MillsRatioTerms UpperMillsRatio(double z, double logTail) {
  if (z < 37) {
    const double ratio = std::exp(LogNormalDensity(z) - logTail);
    return {ratio, ratio - z};
  }
  // The asymptotic series of LogNormalCdf: 1 - Phi(z) = phi(z) s / z with
  // s = 1 - r t, r = 1 / z^2, so the ratio is z / s and its excess t / (z s).
  const double r = 1.0 / (z * z);
  const double t = 1 - 3 * r * (1 - 5 * r * (1 - 7 * r * (1 - 9 * r * (1 - 11 * r))));
  const double series = 1 - r * t;
  return {z / series, t / (z * series)};
}

Eigen::MatrixXd WeightedMoments(const Eigen::MatrixXd& X, const Eigen::VectorXd& v) {
  // The weighted regressors go to a buffer kept from call to call: an
  // iteration asks for this matrix again and again, and a fresh n x k
  // temporary each time costs more in page faults than the products do.
  // The product is the one X' (v .* X) / n evaluates to, to the last bit.
  // A single regressor makes the product a matrix-vector one, which the
  // library forms differently for an expression than for a stored matrix:
  // there the expression itself is kept (it costs one vector anyway).
  const Eigen::Index n = X.rows(), k = X.cols();
  if (k == 1) return X.transpose() * (X.array().colwise() * v.array()).matrix() / static_cast<double>(n);
  thread_local Eigen::MatrixXd weighted;
  weighted.resize(n, k);
  for (Eigen::Index j = 0; j < k; ++j) weighted.col(j).array() = X.col(j).array() * v.array();
  return X.transpose() * weighted / static_cast<double>(n);
}

namespace {

// DiscreteLogLikelihood, keeping the evaluation of a one-index model in keep.
NewtonValue LogLikelihoodKeeping(DiscreteModel model, const DiscreteData& d, const Eigen::VectorXd& b,
                                 IndexEvaluation* keep) {
  if (keep) *keep = IndexEvaluation();
  const int k = static_cast<int>(d.X.cols());
  if (!Valid(d, b, DiscreteParameterCount(model, k, d.M))) return {NumericStatus::InvalidInput, 0.0, std::nullopt};
  const Eigen::Index n = d.X.rows();
  double sum = 0;
  if (model == DiscreteModel::OrderedLogit) {
    std::vector<double> z, inc;
    const Eigen::VectorXd xb = d.X * b.head(k);
    for (Eigen::Index i = 0; i < n; ++i) {
      if (!OrderedIndices(d, b, xb(i), z, inc)) return Failed();
      sum += OrderedLogProbability(z, std::clamp(Category(d.y(i)), 0, d.M), d.M);
    }
  } else if (model == DiscreteModel::MultinomialLogit) {
    const Eigen::MatrixXd B = MultinomialBlocks(b, k, d.M);
    Eigen::VectorXd p;
    double logP0 = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
      if (!MultinomialProbabilities(B, d.X.row(i), p, logP0)) return Failed();
      const int h = std::clamp(Category(d.y(i)), 0, d.M);
      sum += h == 0 ? logP0 : std::log(p(h));
    }
  } else {
    IndexEvaluation local;
    IndexEvaluation& e = keep ? *keep : local;
    EvaluateIndexModel(model, d, b, e);
    sum = e.logLikelihood;
  }
  if (!std::isfinite(sum)) return Failed();
  return {NumericStatus::Success, sum, std::nullopt};
}

// DiscreteDerivatives, from the kept evaluation when it was made at b.
NewtonDerivatives DerivativesReusing(DiscreteModel model, const DiscreteData& d, const Eigen::VectorXd& b,
                                     const IndexEvaluation* kept);

}  // namespace

NewtonValue DiscreteLogLikelihood(DiscreteModel model, const DiscreteData& d, const Eigen::VectorXd& b) {
  return LogLikelihoodKeeping(model, d, b, nullptr);
}

NewtonDerivatives DiscreteDerivatives(DiscreteModel model, const DiscreteData& d, const Eigen::VectorXd& b) {
  return DerivativesReusing(model, d, b, nullptr);
}

NewtonDerivatives OrderedLogitExactDerivatives(const DiscreteData& d, const Eigen::VectorXd& b) {
  return OrderedLogitDerivatives(d, b, OrderedMatrix::Exact);
}

namespace {

NewtonDerivatives DerivativesReusing(DiscreteModel model, const DiscreteData& d, const Eigen::VectorXd& b,
                                     const IndexEvaluation* kept) {
  const int k = static_cast<int>(d.X.cols());
  const int K = DiscreteParameterCount(model, k, d.M);
  if (!Valid(d, b, K)) {
    NewtonDerivatives f;
    f.status = NumericStatus::InvalidInput;
    return f;
  }
  const Eigen::Index n = d.X.rows();
  const double nd = static_cast<double>(n);
  if (model == DiscreteModel::OrderedLogit) return OrderedLogitDerivatives(d, b, OrderedMatrix::Outer);
  if (model == DiscreteModel::MultinomialLogit) {
    const int M = d.M;
    const Eigen::MatrixXd B = MultinomialBlocks(b, k, M);
    Eigen::MatrixXd P(n, M);  // P_c, c = 1..M
    Eigen::MatrixXd A(n, M);  // score weights
    Eigen::VectorXd p;
    double logP0 = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
      if (!MultinomialProbabilities(B, d.X.row(i), p, logP0)) return FailedDerivatives();
      const int h = std::clamp(Category(d.y(i)), 0, M);
      for (int c = 0; c < M; ++c) {
        P(i, c) = p(c + 1);
        A(i, c) = (h == c + 1 ? 1.0 : 0.0) - p(c + 1);
      }
    }
    NewtonDerivatives r;
    r.g.resize(K);
    r.H.resize(K, K);
    for (int c = 0; c < M; ++c) r.g.segment(c * k, k) = d.X.transpose() * A.col(c) / nd;
    r.scoreProducts = [&X = d.X, A, k, M, K] {
      Eigen::MatrixXd J(K, K);
      for (int c = 0; c < M; ++c)
        for (int e = c; e < M; ++e) {
          const Eigen::MatrixXd products = WeightedMoments(X, (A.col(c).array() * A.col(e).array()).matrix());
          J.block(c * k, e * k, k, k) = products;
          J.block(e * k, c * k, k, k) = products.transpose();
        }
      return J;
    };
    for (int c = 0; c < M; ++c)
      for (int e = c; e < M; ++e) {
        Eigen::VectorXd w = (c == e) ? Eigen::VectorXd((1 - P.col(c).array()) * -P.col(c).array())
                                     : Eigen::VectorXd(P.col(c).array() * P.col(e).array());
        const Eigen::MatrixXd block = d.X.transpose() * (d.X.array().colwise() * w.array()).matrix() / nd;
        r.H.block(c * k, e * k, k, k) = block;
        r.H.block(e * k, c * k, k, k) = block.transpose();
      }
    // Exactly symmetric, whichever triangle a product rounded differently.
    r.H.triangularView<Eigen::StrictlyLower>() = r.H.transpose().triangularView<Eigen::StrictlyLower>();
    if (!r.g.allFinite() || !r.H.allFinite()) return FailedDerivatives();
    return r;
  }
  if (kept && kept->At(b)) {
    if (!kept->factorsFormed) return FailedDerivatives();
    return IndexDerivatives(d.X, kept->w, kept->v);
  }
  IndexEvaluation e;
  EvaluateIndexModel(model, d, b, e);
  if (!e.factorsFormed) return FailedDerivatives();
  return IndexDerivatives(d.X, e.w, e.v);
}

}  // namespace

PoissonStartResult PoissonLeastSquaresStart(const DiscreteData& d, double tolerance, int maxIterations) {
  PoissonStartResult r;
  const int k = static_cast<int>(d.X.cols());
  bool overflow = false;
  NewtonObjective gaussNewton;
  gaussNewton.criterion = NewtonCriterion::SumOfSquares;
  gaussNewton.observations = static_cast<double>(d.X.rows());
  gaussNewton.value = [&d, &overflow](const Eigen::VectorXd& b) {
    const Eigen::VectorXd u = d.X * b;
    double sum = 0;
    for (Eigen::Index i = 0; i < u.size(); ++i) {
      const double e = std::exp(u(i));
      if (!std::isfinite(e)) {
        overflow = true;
        return Failed();
      }
      sum += (d.y(i) - e) * (d.y(i) - e);
    }
    return NewtonValue{NumericStatus::Success, sum, std::nullopt};
  };
  gaussNewton.derivatives = [&d, &overflow](const Eigen::VectorXd& b) {
    const Eigen::VectorXd u = d.X * b;
    const Eigen::Index n = u.size();
    Eigen::VectorXd w(n), v(n);
    for (Eigen::Index i = 0; i < n; ++i) {
      const double e = std::exp(u(i));
      if (!std::isfinite(e)) {
        overflow = true;
        return FailedDerivatives();
      }
      w(i) = (d.y(i) - e) * -2.0 * e;
      v(i) = 2.0 * e * e;
    }
    return IndexDerivatives(d.X, w, v, false);
  };
  NewtonOptions options;
  options.tolerance = tolerance;
  options.maxIterations = maxIterations;
  // Full steps, as those of the Poisson iteration it restarts.
  options.maxHalvings = 0;
  const NewtonResult run = MaximizeByNewton(gaussNewton, Eigen::VectorXd::Zero(k), options);
  r.b = run.b;
  r.overflow = overflow;
  if (run.stop == IterationEnding::SingularMatrix || run.stop == IterationEnding::EvaluationFailed ||
      run.stop == IterationEnding::InvalidInput) {
    r.status = run.stop == IterationEnding::InvalidInput ? NumericStatus::InvalidInput : NumericStatus::NumericalIssue;
    return r;
  }
  // A least-squares start that stopped at its limit is still a start.
  r.status = NumericStatus::Success;
  return r;
}

namespace {

DiscreteEstimate EstimateByNewton(const DiscreteEstimationInputs& in) {
  DiscreteEstimate e;
  const DiscreteData& d = in.data;
  const int k = static_cast<int>(d.X.cols());
  const int K = DiscreteParameterCount(in.model, k, d.M);
  if (k < 1 || d.X.rows() < 1 || d.y.size() != d.X.rows() || !d.X.allFinite() || !d.y.allFinite() || d.M < 1 ||
      d.m < 1 || !(in.tolerance > 0) || in.maxIterations < 1)
    return e;
  // The Poisson model recovers once from an overflow of exp(x'b) at the
  // point of a step: it goes on from the least-squares fit of the mean
  // equation. A second overflow ends the estimation.
  bool restarted = false, fatalOverflow = false;
  IndexEvaluation kept;
  IndexEvaluation* const keep = OneIndexModel(in.model) ? &kept : nullptr;
  NewtonObjective objective;
  objective.value = [&](const Eigen::VectorXd& b) {
    NewtonValue v = LogLikelihoodKeeping(in.model, d, b, keep);
    if (in.model != DiscreteModel::Poisson || v.status != NumericStatus::NumericalIssue) return v;
    if (restarted) {
      fatalOverflow = true;
      return v;
    }
    restarted = true;
    const PoissonStartResult start = PoissonLeastSquaresStart(d, in.tolerance, in.maxIterations);
    if (start.status != NumericStatus::Success) {
      fatalOverflow = start.overflow;
      return v;
    }
    v = LogLikelihoodKeeping(in.model, d, start.b, keep);
    if (v.status != NumericStatus::Success) {
      fatalOverflow = true;
      return v;
    }
    v.movedTo = start.b;
    return v;
  };
  objective.derivatives = [&](const Eigen::VectorXd& b) { return DerivativesReusing(in.model, d, b, keep); };
  objective.observations = static_cast<double>(d.X.rows());
  if (in.model == DiscreteModel::OrderedLogit) {
    objective.derivatives = [&d](const Eigen::VectorXd& b) {
      return OrderedLogitDerivatives(d, b, OrderedMatrix::ExactWhereConcave);
    };
    objective.exactDerivatives = [&d](const Eigen::VectorXd& b) {
      return OrderedLogitDerivatives(d, b, OrderedMatrix::Exact);
    };
  }
  NewtonOptions options;
  options.tolerance = in.tolerance;
  options.maxIterations = in.maxIterations;
  options.progress = in.progress;
  options.cancelled = in.cancelled;
  // The Poisson model answers an overflow at a step's point by its restart,
  // not by a shorter step.
  if (in.model == DiscreteModel::Poisson) options.maxHalvings = 0;
  const NewtonResult run = MaximizeByNewton(objective, Eigen::VectorXd::Zero(K), options);
  e.b = run.b;
  e.iterations = run.iterations;
  e.change = run.change;
  e.percentChange = run.percentChange;
  e.restarted = restarted;
  switch (run.stop) {
    case IterationEnding::Converged:
    case IterationEnding::IterationLimit:
      break;
    case IterationEnding::SingularMatrix:
      e.status = NumericStatus::NumericalIssue;
      e.failure = DiscreteFailure::SingularStep;
      e.singularHessian = run.singularMatrix;
      return e;
    case IterationEnding::EvaluationFailed:
      e.status = NumericStatus::NumericalIssue;
      e.failure = fatalOverflow ? DiscreteFailure::PoissonOverflow : DiscreteFailure::EvaluationFailed;
      return e;
    case IterationEnding::Interrupted:
      e.status = NumericStatus::NoConvergence;
      e.failure = DiscreteFailure::Cancelled;
      return e;
    case IterationEnding::InvalidInput:
    case IterationEnding::StillImproving:  // not endings of the Newton driver
    case IterationEnding::OnBound:
    case IterationEnding::Flat:
    case IterationEnding::FlatDirection:
      return e;
  }
  // The iteration's last value was formed at its last point.
  const bool atLast = keep && kept.At(e.b);
  const NewtonDerivatives last = DerivativesReusing(in.model, d, e.b, keep);
  const NewtonValue ll = atLast && std::isfinite(kept.logLikelihood)
                             ? NewtonValue{NumericStatus::Success, kept.logLikelihood, std::nullopt}
                             : DiscreteLogLikelihood(in.model, d, e.b);
  if (last.status != NumericStatus::Success || ll.status != NumericStatus::Success) {
    e.status = NumericStatus::NumericalIssue;
    e.failure = DiscreteFailure::EvaluationFailed;
    return e;
  }
  const MatrixInversionResult inv = InvertMatrix(-last.H);
  if (inv.singular != 0) {
    e.status = NumericStatus::NumericalIssue;
    e.failure = DiscreteFailure::SingularInformation;
    return e;
  }
  e.V = inv.inverse;
  e.logLikelihood = ll.value;
  e.converged = run.stop == IterationEnding::Converged;
  e.status = e.converged ? NumericStatus::Success : NumericStatus::NoConvergence;
  e.failure = DiscreteFailure::None;
  return e;
}

}  // namespace

DiscreteEstimate EstimateDiscreteModel(const DiscreteEstimationInputs& in) {
  // An empty category between the ends leaves its thresholds without an
  // estimate: the likelihood only creeps towards the limit where two of
  // them meet, so nothing is estimated and the category is named.
  if (in.model == DiscreteModel::OrderedLogit && in.data.M >= 2 && in.data.y.size() == in.data.X.rows()) {
    std::vector<bool> seen(static_cast<size_t>(in.data.M + 1), false);
    for (Eigen::Index i = 0; i < in.data.y.size(); ++i) {
      const int h = Category(in.data.y(i));
      if (h >= 0 && h <= in.data.M) seen[static_cast<size_t>(h)] = true;
    }
    DiscreteEstimate empty;
    for (int h = 0; h <= in.data.M; ++h)
      if (!seen[static_cast<size_t>(h)]) empty.emptyCategories.push_back(h);
    if (!empty.emptyCategories.empty()) {
      empty.status = NumericStatus::InvalidInput;
      empty.failure = DiscreteFailure::EmptyCategory;
      return empty;
    }
  }
  DiscreteEstimate e = EstimateByNewton(in);
  // Data on which the likelihood has no maximum are said to be so, with the
  // maximum of what has one; the linear program runs only where the run
  // left a sign of it (separation.h).
  if (in.checkSeparation && SeparationSuspected(in.model, in.data, e, in.tolerance))
    if (DiscreteSeparation s = FindSeparation(in.model, in.data, &e, in.tolerance); s.found)
      return EstimateBeyondSeparation(in, std::move(s));
  return e;
}

std::vector<ConstantRegressors> CheckConstantRegressors(const DiscreteData& d) {
  const int k = static_cast<int>(d.X.cols());
  const int M = d.M;
  std::vector<int> count(M + 1, 0);
  Eigen::MatrixXd lo = Eigen::MatrixXd::Zero(M + 1, k), hi = Eigen::MatrixXd::Zero(M + 1, k);
  for (Eigen::Index i = 0; i < d.X.rows(); ++i) {
    const int c = Category(d.y(i));
    if (c < 0 || c > M) continue;
    for (int j = 0; j < k; ++j) {
      const double x = d.X(i, j);
      if (count[c] == 0) {
        lo(c, j) = hi(c, j) = x;
      } else {
        lo(c, j) = std::min(lo(c, j), x);
        hi(c, j) = std::max(hi(c, j), x);
      }
    }
    ++count[c];
  }
  std::vector<ConstantRegressors> refused;
  for (int c = 1; c <= M; ++c) {
    ConstantRegressors r{c, {}};
    for (int j = 0; j < k; ++j)
      if (lo(c, j) == hi(c, j)) r.regressors.push_back(j);
    if (r.regressors.size() > 1) refused.push_back(r);
  }
  return refused;
}

}  // namespace tav

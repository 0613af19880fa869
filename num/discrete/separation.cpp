#include "num/discrete/separation.h"

#include <Eigen/QR>
#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "num/linalg/symmetric_eigen.h"
#include "num/quantile/regression_quantile_lp.h"

namespace tav {

namespace {

// A row's value counts as 0 within this share of the sum of the magnitudes
// that make it: the linear program hands its solution back in single
// precision.
constexpr double kRowTolerance = 1e-6;
// The weight of the row that fixes the sum of the rows' values: any weight
// above 1 makes the fit meet it exactly when a separating direction exists.
constexpr double kNormalizingWeight = 4;
// Singular values below this share of the largest are taken as 0 (columns
// scaled to a largest magnitude of 1).
constexpr double kRankTolerance = 1e-9;

int Category(double y) { return static_cast<int>(std::nearbyint(y)); }

// The number of components of a direction: the regressors' coefficients,
// with the ordered logit's thresholds mu_1..mu_{M-1} or the multinomial
// logit's M blocks.
Eigen::Index DirectionSize(DiscreteModel model, Eigen::Index k, int M) {
  if (model == DiscreteModel::OrderedLogit) return k + M - 1;
  if (model == DiscreteModel::MultinomialLogit) return k * M;
  return k;
}

// The conditions a'd >= 0 of the observations on a direction d: the rows of
// A, each with its observation, and whether it can hold strictly at a
// supremum (not so for either half of an equality, x'd >= 0 and -x'd >= 0).
struct Conditions {
  Eigen::MatrixXd A;
  std::vector<int> observation;
  std::vector<bool> oneSided;
};

Conditions BuildConditions(DiscreteModel model, const DiscreteData& d) {
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  const Eigen::Index K = DirectionSize(model, k, d.M);
  Conditions c;
  // Two passes, the first counting: one matrix, no row of its own per condition.
  Eigen::Index r = 0;
  bool fill = false;
  auto add = [&](Eigen::Index i, bool oneSided) -> Eigen::MatrixXd::RowXpr {
    if (fill) {
      c.observation[static_cast<size_t>(r)] = static_cast<int>(i);
      c.oneSided[static_cast<size_t>(r)] = oneSided;
      c.A.row(r).setZero();
    }
    ++r;
    return c.A.row(fill ? r - 1 : 0);
  };
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      c.A.resize(r, K);
      c.observation.assign(static_cast<size_t>(r), 0);
      c.oneSided.assign(static_cast<size_t>(r), true);
      r = 0;
      fill = true;
    } else {
      c.A.resize(1, K);
    }
    for (Eigen::Index i = 0; i < n; ++i) {
      const int h = std::clamp(Category(d.y(i)), 0, d.M);
      const auto x = d.X.row(i);
      switch (model) {
        case DiscreteModel::OrderedLogit:
          // x'd - d_{h-1} >= 0 above the lower threshold, d_h - x'd >= 0 below the upper one.
          if (h >= 1) {
            auto a = add(i, true);
            if (fill) {
              a.head(k) = x;
              if (h >= 2) a(k + h - 2) = -1;
            }
          }
          if (h <= d.M - 1) {
            auto a = add(i, true);
            if (fill) {
              a.head(k) = -x;
              if (h >= 1) a(k + h - 1) = 1;
            }
          }
          break;
        case DiscreteModel::MultinomialLogit:
          // x'(d_h - d_c) >= 0 against every other category c.
          for (int other = 0; other <= d.M; ++other) {
            if (other == h) continue;
            auto a = add(i, true);
            if (!fill) continue;
            if (h >= 1) a.segment((h - 1) * k, k) = x;
            if (other >= 1) a.segment((other - 1) * k, k) = -x;
          }
          break;
        case DiscreteModel::BinomialLogit:
          if (h > 0) {
            auto a = add(i, h == d.M);
            if (fill) a = x;
          }
          if (h < d.M) {
            auto a = add(i, h == 0);
            if (fill) a = -x;
          }
          break;
        case DiscreteModel::Poisson:
        case DiscreteModel::NegativeBinomialLogit: {
          // A count of 0 has its supremum on one side; any other count none.
          const bool down = model == DiscreteModel::Poisson;
          if (h == 0) {
            auto a = add(i, true);
            if (fill) {
              if (down)
                a = -x;
              else
                a = x;
            }
          } else {
            auto a = add(i, false);
            if (fill) a = x;
            auto b = add(i, false);
            if (fill) b = -x;
          }
          break;
        }
        case DiscreteModel::Logit:
        case DiscreteModel::Probit: {
          auto a = add(i, true);
          if (fill) {
            if (h == 1)
              a = x;
            else
              a = -x;
          }
          break;
        }
      }
    }
  }
  return c;
}

// The parameters in the coordinates of the directions: the ordered logit's
// thresholds mu_j in place of the logarithms of their gaps.
Eigen::VectorXd DirectionPoint(DiscreteModel model, const DiscreteData& d, const Eigen::VectorXd& b) {
  if (model != DiscreteModel::OrderedLogit) return b;
  const Eigen::Index k = d.X.cols();
  Eigen::VectorXd theta = b;
  double mu = 0;
  for (int j = 1; j < d.M; ++j) theta(k + j - 1) = mu += std::exp(b(k + j - 1));
  return theta;
}

// ln of the probability that a one-sided row stands for, at its value v = a'theta.
double RowLogProbability(DiscreteModel model, const DiscreteData& d, double v) {
  const auto logistic = [](double t) { return t > 0 ? -std::log1p(std::exp(-t)) : t - std::log1p(std::exp(t)); };
  switch (model) {
    case DiscreteModel::Probit:
      return LogNormalCdf(v);
    case DiscreteModel::Poisson:
      return -std::exp(-v);  // ln P(y = 0) = -exp(x'b), with v = -x'b
    case DiscreteModel::NegativeBinomialLogit:
      return d.m * logistic(v);
    default:
      // In the multinomial logit the odds of the category against the other one.
      return logistic(v);
  }
}

// The margin of ln P within which a converged run leaves the rows it
// separates (about the squared tolerance: see the header).
double ConvergedMargin(double tolerance) { return std::max(1e-6, 100 * tolerance * tolerance); }
// A run stopped short of its rule has its separated rows only on their way
// to certainty: a probability above 0.99.
constexpr double kUnfinishedMargin = 1e-2;
// Up to this many entries of the condition matrix a run stopped short is
// also tested on every row, which costs little there; beyond it only its
// nearly certain rows are, so that the cost stays linear in the sample.
constexpr double kWholeTestEntries = 2e5;

// The rows of one-sided conditions whose probability is within margin of 1.
std::vector<bool> NearlyCertainRows(DiscreteModel model, const DiscreteData& d, const Conditions& c,
                                    const Eigen::VectorXd& b, double margin) {
  const Eigen::VectorXd v = c.A * DirectionPoint(model, d, b);
  std::vector<bool> near(static_cast<size_t>(c.A.rows()), false);
  for (Eigen::Index r = 0; r < v.size(); ++r)
    near[static_cast<size_t>(r)] = c.oneSided[static_cast<size_t>(r)] && RowLogProbability(model, d, v(r)) > -margin;
  return near;
}

// Each column's typical magnitude, the median of its nonzero magnitudes: one
// value far from the rest would otherwise squeeze the others below the
// program's tolerance.
Eigen::VectorXd ColumnScales(const Eigen::MatrixXd& A) {
  Eigen::VectorXd s(A.cols());
  std::vector<double> sizes;
  for (Eigen::Index j = 0; j < A.cols(); ++j) {
    sizes.clear();
    for (Eigen::Index i = 0; i < A.rows(); ++i)
      if (A(i, j) != 0) sizes.push_back(std::abs(A(i, j)));
    if (sizes.empty()) {
      s(j) = 1;
      continue;
    }
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    s(j) = *middle;
  }
  return s;
}

// Whether each row's value a'd is negative, 0 or positive, within the
// tolerance of the row's magnitude times the largest component of d (both
// with the columns scaled by scale): a component that the program left at
// rounding noise moves no row.
enum class Sign { Negative, Zero, Positive };
std::vector<Sign> RowSigns(const Eigen::MatrixXd& A, const Eigen::VectorXd& scale, const Eigen::VectorXd& d) {
  const Eigen::VectorXd v = A * d;
  const double largest = d.cwiseProduct(scale).cwiseAbs().maxCoeff();
  const Eigen::VectorXd size = A.cwiseAbs() * scale.cwiseInverse() * largest;
  std::vector<Sign> s(static_cast<size_t>(A.rows()));
  for (Eigen::Index i = 0; i < A.rows(); ++i) {
    const double margin = kRowTolerance * size(i);
    s[static_cast<size_t>(i)] = v(i) > margin ? Sign::Positive : v(i) < -margin ? Sign::Negative : Sign::Zero;
  }
  return s;
}

}  // namespace

// A direction d with A d >= 0 and some row positive, from the least absolute
// deviations fit described in the header; none when the fit leaves a row
// negative (or fails).
std::optional<Eigen::VectorXd> SeparatingDirection(const Eigen::MatrixXd& A) {
  const Eigen::Index r = A.rows(), K = A.cols();
  if (r == 0 || K == 0) return std::nullopt;
  const Eigen::VectorXd scale = ColumnScales(A);
  const Eigen::MatrixXd S = A * scale.cwiseInverse().asDiagonal();
  const Eigen::RowVectorXd sum = S.colwise().sum();
  // Rows whose values always sum to 0 cannot all be >= 0 with one above 0.
  if (sum.cwiseAbs().maxCoeff() <= kRowTolerance * S.cwiseAbs().sum()) return std::nullopt;
  Eigen::MatrixXd X(r + 1, K);
  X.topRows(r) = S;
  X.row(r) = kNormalizingWeight * sum;
  Eigen::VectorXd y = Eigen::VectorXd::Zero(r + 1);
  y(r) = kNormalizingWeight;
  const RegressionQuantileResult fit = SolveRegressionQuantile(0.5, y, X);
  if (fit.status != NumericStatus::Success) return std::nullopt;
  Eigen::VectorXd d = fit.b.cwiseQuotient(scale);
  // The rows the fit left at 0 hold exactly on the direction polished in
  // double precision: the projection onto their null space.
  std::vector<Sign> signs = RowSigns(A, scale, d);
  std::vector<Eigen::Index> zero;
  for (Eigen::Index i = 0; i < r; ++i)
    if (signs[static_cast<size_t>(i)] == Sign::Zero) zero.push_back(i);
  if (!zero.empty()) {
    Eigen::MatrixXd Z(static_cast<Eigen::Index>(zero.size()), K);
    for (size_t i = 0; i < zero.size(); ++i) Z.row(static_cast<Eigen::Index>(i)) = S.row(zero[i]);
    const Eigen::VectorXd ds = d.cwiseProduct(scale);
    const Eigen::VectorXd polished = ds - Z.colPivHouseholderQr().solve(Z * ds);
    if (polished.allFinite()) d = polished.cwiseQuotient(scale);
    signs = RowSigns(A, scale, d);
  }
  // A fit that could not make the sum 1 found no direction, whatever
  // rounding left of its components.
  if (!(std::abs(sum.dot(d.cwiseProduct(scale)) - 1) <= 1e-3)) return std::nullopt;
  bool positive = false;
  for (const Sign s : signs) {
    if (s == Sign::Negative) return std::nullopt;
    if (s == Sign::Positive) positive = true;
  }
  if (!positive) return std::nullopt;
  return d;
}

namespace {

// An orthonormal basis of the null space of S (its columns scaled already).
// A tall matrix is reduced to its triangular factor first, which has the
// same null space: the cost stays linear in the rows.
Eigen::MatrixXd ScaledNullSpace(const Eigen::MatrixXd& S) {
  const Eigen::Index K = S.cols();
  if (S.rows() == 0) return Eigen::MatrixXd::Identity(K, K);
  Eigen::MatrixXd R;
  if (S.rows() > K) {
    Eigen::HouseholderQR<Eigen::MatrixXd> qr(S);
    R = qr.matrixQR().topRows(K).triangularView<Eigen::Upper>();
  } else {
    R = S;
  }
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(R, Eigen::ComputeFullV);
  const Eigen::VectorXd& sv = svd.singularValues();
  Eigen::Index rank = 0;
  for (Eigen::Index i = 0; i < sv.size(); ++i)
    if (sv(i) > kRankTolerance * sv(0)) ++rank;
  return svd.matrixV().rightCols(K - rank);
}

// The null space of A (columns scaled first), as columns on the scale of
// A's own columns.
Eigen::MatrixXd NullSpace(const Eigen::MatrixXd& A, Eigen::Index K) {
  if (A.rows() == 0) return Eigen::MatrixXd::Identity(K, K);
  const Eigen::VectorXd scale = ColumnScales(A);
  return scale.cwiseInverse().asDiagonal() * ScaledNullSpace(A * scale.cwiseInverse().asDiagonal());
}

Eigen::MatrixXd Rows(const Eigen::MatrixXd& A, const std::vector<bool>& take, bool value) {
  Eigen::Index m = 0;
  for (const bool t : take) m += t == value;
  Eigen::MatrixXd B(m, A.cols());
  for (Eigen::Index i = 0, r = 0; i < A.rows(); ++i)
    if (take[static_cast<size_t>(i)] == value) B.row(r++) = A.row(i);
  return B;
}

// The rows that some direction makes positive while keeping every row >= 0,
// and a direction that makes them all positive.
struct RowSeparation {
  bool found = false;
  std::vector<bool> separated;
  int count = 0;
  Eigen::VectorXd direction;
};

RowSeparation SeparateRows(const Eigen::MatrixXd& B) {
  const Eigen::Index R = B.rows(), q = B.cols();
  RowSeparation s;
  s.separated.assign(static_cast<size_t>(R), false);
  s.direction = Eigen::VectorXd::Zero(q);
  while (true) {
    const Eigen::MatrixXd A = Rows(B, s.separated, false);
    const std::optional<Eigen::VectorXd> d = SeparatingDirection(A);
    if (!d) break;
    // The new direction may lower rows separated before: a large enough
    // multiple of the direction so far keeps them positive.
    double factor = 1;
    if (s.direction.squaredNorm() > 0)
      for (Eigen::Index i = 0; i < R; ++i)
        if (s.separated[static_cast<size_t>(i)]) {
          const double mine = B.row(i).dot(s.direction), theirs = B.row(i).dot(*d);
          if (theirs < 0) factor = std::max(factor, 2 * -theirs / mine);
        }
    s.direction = factor * s.direction + *d;
    const std::vector<Sign> signs = RowSigns(A, ColumnScales(A), *d);
    for (Eigen::Index i = 0, a = 0; i < R; ++i) {
      if (s.separated[static_cast<size_t>(i)]) continue;
      if (signs[static_cast<size_t>(a++)] == Sign::Positive) {
        s.separated[static_cast<size_t>(i)] = true;
        ++s.count;
      }
    }
    s.found = true;
  }
  return s;
}

// The search for separated rows among the candidates, every other row held
// at a'd = 0 and the directions also held to C d = 0: in the coordinates of
// the null space of those rows, so that the linear program sees the
// candidates only. Nothing runs when that null space is empty.
RowSeparation SearchCandidates(const Conditions& c, const Eigen::VectorXd& scale, const std::vector<bool>& candidates,
                               const Eigen::MatrixXd& C) {
  const Eigen::Index K = c.A.cols();
  const Eigen::MatrixXd fixed = Rows(c.A, candidates, false);
  Eigen::MatrixXd held(fixed.rows() + C.rows(), K);
  held << fixed, C;
  const Eigen::MatrixXd N =
      scale.cwiseInverse().asDiagonal() * ScaledNullSpace(held * scale.cwiseInverse().asDiagonal());
  RowSeparation none;
  none.separated.assign(static_cast<size_t>(c.A.rows()), false);
  if (N.cols() == 0) return none;
  // Candidates that the null space leaves at 0 whatever the direction (rows
  // of other blocks) cannot be separated: the program does without them.
  const Eigen::MatrixXd B = c.A * N;
  std::vector<bool> tried(static_cast<size_t>(c.A.rows()), false);
  for (Eigen::Index i = 0; i < c.A.rows(); ++i)
    tried[static_cast<size_t>(i)] = candidates[static_cast<size_t>(i)] && B.row(i).cwiseAbs().maxCoeff() > 0;
  const RowSeparation reduced = SeparateRows(Rows(B, tried, true));
  if (!reduced.found) return none;
  RowSeparation s;
  s.found = true;
  s.count = reduced.count;
  s.direction = N * reduced.direction;
  s.separated.assign(static_cast<size_t>(c.A.rows()), false);
  for (Eigen::Index i = 0, a = 0; i < c.A.rows(); ++i)
    if (tried[static_cast<size_t>(i)])
      s.separated[static_cast<size_t>(i)] = reduced.separated[static_cast<size_t>(a++)];
  return s;
}

// The rows of C d = 0 that hold a parameter p of the model still: its
// coefficient, or the ordered logit's gap mu_j - mu_{j-1}.
Eigen::RowVectorXd HeldParameter(DiscreteModel model, Eigen::Index k, Eigen::Index K, Eigen::Index p) {
  Eigen::RowVectorXd row = Eigen::RowVectorXd::Zero(K);
  row(p) = 1;
  if (model == DiscreteModel::OrderedLogit && p > k) row(p - 1) = -1;
  return row;
}

// The rows that hold a regressor j still in every block of the parameters.
Eigen::MatrixXd HeldRegressor(DiscreteModel model, Eigen::Index k, Eigen::Index K, Eigen::Index j) {
  const Eigen::Index blocks = model == DiscreteModel::MultinomialLogit ? K / k : 1;
  Eigen::MatrixXd rows = Eigen::MatrixXd::Zero(blocks, K);
  for (Eigen::Index b = 0; b < blocks; ++b) rows(b, b * k + j) = 1;
  return rows;
}

Eigen::MatrixXd Stacked(const Eigen::MatrixXd& top, const Eigen::MatrixXd& bottom) {
  Eigen::MatrixXd S(top.rows() + bottom.rows(), bottom.cols());
  S << top, bottom;
  return S;
}

bool Converged(const DiscreteEstimate& run) { return run.converged && run.failure == DiscreteFailure::None; }

// The candidate rows of a run's end: none without a run or a finite end.
std::optional<std::vector<bool>> Candidates(DiscreteModel model, const DiscreteData& d, const Conditions& c,
                                            const DiscreteEstimate* run, double tolerance) {
  if (!run) return std::nullopt;
  const int K = DiscreteParameterCount(model, static_cast<int>(d.X.cols()), d.M);
  if (!run->b.allFinite() || run->b.size() != K) return std::nullopt;
  return NearlyCertainRows(model, d, c, run->b, Converged(*run) ? ConvergedMargin(tolerance) : kUnfinishedMargin);
}

// The multinomial logit's candidates without a run: the rows that each
// category's block separates on its own, every other block held at 0 (a
// category against the rest, as a binary model): a program of k columns
// each, where all blocks together would have k M.
std::vector<bool> CategoryCandidates(const Conditions& c, const Eigen::VectorXd& scale, Eigen::Index k) {
  const Eigen::Index K = c.A.cols();
  const std::vector<bool> all(static_cast<size_t>(c.A.rows()), true);
  std::vector<bool> separated(static_cast<size_t>(c.A.rows()), false);
  for (Eigen::Index block = 0; block < K / k; ++block) {
    Eigen::MatrixXd held = Eigen::MatrixXd::Zero(K - k, K);
    for (Eigen::Index p = 0, r = 0; p < K; ++p)
      if (p / k != block) held(r++, p) = 1;
    const RowSeparation s = SearchCandidates(c, scale, all, held);
    for (size_t i = 0; i < separated.size(); ++i) separated[i] = separated[i] || s.separated[i];
  }
  return separated;
}

bool ValidForTest(DiscreteModel model, const DiscreteData& d) {
  return SeparationCanOccur(model) && d.X.rows() >= 1 && d.X.cols() >= 1 && d.y.size() == d.X.rows() && d.M >= 1;
}

}  // namespace

bool SeparationCanOccur(DiscreteModel) { return true; }

bool SeparationSuspected(DiscreteModel model, const DiscreteData& d, const DiscreteEstimate& run, double tolerance) {
  if (!ValidForTest(model, d) || run.failure == DiscreteFailure::InvalidInput ||
      run.failure == DiscreteFailure::Cancelled || run.failure == DiscreteFailure::EmptyCategory)
    return false;
  const int K = DiscreteParameterCount(model, static_cast<int>(d.X.cols()), d.M);
  if (!run.converged || run.failure != DiscreteFailure::None || !run.b.allFinite() || run.b.size() != K) return true;
  // The weight of each row in the moments of the rows held at 0: 1 for the
  // rows that are not nearly certain.
  Eigen::MatrixXd held;
  if (model == DiscreteModel::OrderedLogit || model == DiscreteModel::MultinomialLogit) {
    const Conditions c = BuildConditions(model, d);
    const std::vector<bool> near = NearlyCertainRows(model, d, c, run.b, ConvergedMargin(tolerance));
    Eigen::VectorXd w(c.A.rows());
    for (Eigen::Index r = 0; r < w.size(); ++r) w(r) = near[static_cast<size_t>(r)] ? 0 : 1;
    held = WeightedMoments(c.A, w);
  } else {
    // The rows of a one-index model are +-x of its observations: their
    // moments are those of the observations whose one-sided row is not
    // nearly certain, with no condition matrix formed.
    const double margin = ConvergedMargin(tolerance);
    const Eigen::VectorXd u = d.X * run.b;
    Eigen::VectorXd w = Eigen::VectorXd::Ones(u.size());
    bool anyNearlyCertain = false;
    for (Eigen::Index i = 0; i < u.size(); ++i) {
      const int h = std::clamp(Category(d.y(i)), 0, d.M);
      // The value of its one-sided row, where it has one.
      double v = 0;
      bool oneSided = true;
      switch (model) {
        case DiscreteModel::Poisson:
          oneSided = h == 0;
          v = -u(i);
          break;
        case DiscreteModel::NegativeBinomialLogit:
          oneSided = h == 0;
          v = u(i);
          break;
        case DiscreteModel::BinomialLogit:
          oneSided = h == 0 || h == d.M;
          v = h == 0 ? -u(i) : u(i);
          break;
        default:
          v = h == 1 ? u(i) : -u(i);
          break;
      }
      if (oneSided && RowLogProbability(model, d, v) > -margin) {
        w(i) = 0;
        anyNearlyCertain = true;
      }
    }
    // All rows held: the run's invertible information matrix has shown
    // that they have full rank.
    if (!anyNearlyCertain) return false;
    held = WeightedMoments(d.X, w);
  }
  // A null space of those rows shows in their moments, scaled to a unit
  // diagonal, as an eigenvalue at rounding level; one far above it (the
  // moments square the rows' condition) leaves no room for a direction.
  const Eigen::VectorXd diagonal = held.diagonal();
  if (!(diagonal.minCoeff() > 0)) return true;
  const Eigen::VectorXd inverseRoot = diagonal.cwiseSqrt().cwiseInverse();
  const Eigen::MatrixXd scaled = inverseRoot.asDiagonal() * held * inverseRoot.asDiagonal();
  const SymmetricEigenResult eigen = SymmetricEigen(scaled);
  if (eigen.status != NumericStatus::Success) return true;
  return !(eigen.d.minCoeff() > 1e-12 * eigen.d.maxCoeff());
}

DiscreteSeparation FindSeparation(DiscreteModel model, const DiscreteData& data, const DiscreteEstimate* run,
                                  double tolerance) {
  DiscreteSeparation s;
  if (!ValidForTest(model, data)) return s;
  const Eigen::Index n = data.X.rows(), k = data.X.cols();
  const Conditions c = BuildConditions(model, data);
  const Eigen::Index R = c.A.rows(), K = c.A.cols();
  const Eigen::VectorXd scale = ColumnScales(c.A);
  const std::vector<bool> every(static_cast<size_t>(R), true);
  const std::optional<std::vector<bool>> nearlyCertain = Candidates(model, data, c, run, tolerance);
  std::vector<bool> candidates = nearlyCertain                              ? *nearlyCertain
                                 : model == DiscreteModel::MultinomialLogit ? CategoryCandidates(c, scale, k)
                                                                            : every;
  const Eigen::MatrixXd none(0, K);
  RowSeparation found = SearchCandidates(c, scale, candidates, none);
  // A run stopped short may not have gone far along every direction yet.
  if (!found.found && nearlyCertain && !Converged(*run) && static_cast<double>(R * K) <= kWholeTestEntries) {
    candidates = every;
    found = SearchCandidates(c, scale, candidates, none);
  }
  if (!found.found) return s;
  if (!(NullSpace(c.A, K).cols() == 0)) return s;
  s.found = true;

  // The parameters that the directions move: the null space of the rows left.
  const Eigen::MatrixXd left = Rows(c.A, found.separated, false);
  Eigen::MatrixXd N = NullSpace(left, K);
  // Rows that the tolerance took for 0 along a direction but that leave no
  // null space: no parameter runs off, so nothing is reported.
  if (N.cols() == 0) return DiscreteSeparation();
  Eigen::VectorXd direction = found.direction;
  // The ordered logit's threshold parameters are the logarithms of the
  // gaps mu_j - mu_{j-1}: a direction moves the one whose gap it changes.
  if (model == DiscreteModel::OrderedLogit)
    for (Eigen::Index j = K - 1; j > k; --j) {
      N.row(j) -= N.row(j - 1);
      direction(j) -= direction(j - 1);
    }
  const double largest = N.cwiseAbs().maxCoeff();
  for (Eigen::Index j = 0; j < K; ++j) {
    if (!(N.row(j).cwiseAbs().maxCoeff() > kRowTolerance * largest)) continue;
    s.infinite.push_back(static_cast<int>(j));
    // A parameter that a direction separating the same rows can hold still
    // is left undetermined, not driven off.
    const RowSeparation held = SearchCandidates(c, scale, candidates, HeldParameter(model, k, K, j));
    const bool needed = !held.found || held.count < found.count;
    s.signs.push_back(needed && direction(j) > 0 ? 1 : needed && direction(j) < 0 ? -1 : 0);
  }

  // The regressors of a separating direction, dropped one at a time while
  // the same rows stay separated without them.
  const auto moves = [&](const Eigen::VectorXd& d, Eigen::Index j) {
    const double dLargest = d.cwiseProduct(scale).cwiseAbs().maxCoeff();
    for (Eigen::Index p = j; p < K; p += k) {
      if (model != DiscreteModel::MultinomialLogit && p >= k) break;
      if (std::abs(d(p)) * c.A.col(p).cwiseAbs().maxCoeff() > kRowTolerance * dLargest * scale(p)) return true;
    }
    return false;
  };
  Eigen::MatrixXd held = none;
  Eigen::VectorXd fewest = found.direction;
  for (Eigen::Index j = 0; j < k; ++j) {
    if (!moves(fewest, j)) continue;
    const Eigen::MatrixXd tried = Stacked(held, HeldRegressor(model, k, K, j));
    const RowSeparation without = SearchCandidates(c, scale, candidates, tried);
    if (!without.found || without.count < found.count) continue;
    held = tried;
    fewest = without.direction;
  }
  for (Eigen::Index j = 0; j < k; ++j)
    if (moves(fewest, j)) s.predictors.push_back(static_cast<int>(j));

  s.predicted.assign(static_cast<size_t>(n), true);
  for (Eigen::Index i = 0; i < R; ++i)
    if (!found.separated[static_cast<size_t>(i)])
      s.predicted[static_cast<size_t>(c.observation[static_cast<size_t>(i)])] = false;
  s.predictedCount = static_cast<int>(std::count(s.predicted.begin(), s.predicted.end(), true));
  return s;
}

DiscreteEstimate EstimateBeyondSeparation(const DiscreteEstimationInputs& in, DiscreteSeparation separation) {
  DiscreteEstimate e;
  const DiscreteData& d = in.data;
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  const int K = DiscreteParameterCount(in.model, static_cast<int>(k), d.M);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  e.b = Eigen::VectorXd::Constant(K, nan);
  e.V = Eigen::MatrixXd::Constant(K, K, nan);
  e.status = NumericStatus::NoConvergence;
  e.failure = DiscreteFailure::None;
  e.converged = false;
  std::vector<bool> infinite(static_cast<size_t>(K), false);
  for (size_t i = 0; i < separation.infinite.size(); ++i) {
    const int j = separation.infinite[i];
    infinite[static_cast<size_t>(j)] = true;
    e.b(j) = separation.signs[i] > 0 ? inf : separation.signs[i] < 0 ? -inf : nan;
  }
  e.separation = std::move(separation);
  DiscreteSeparation& s = e.separation;
  // The multinomial logit's parameters without an estimate are a regressor's
  // in some blocks only, which its model cannot leave out: the rest is not fitted.
  if (in.model == DiscreteModel::MultinomialLogit) return e;

  // The rest has its maximum where the rows predicted perfectly are whole
  // observations and no threshold runs off.
  for (int j = static_cast<int>(k); j < K; ++j)
    if (infinite[static_cast<size_t>(j)]) return e;
  std::vector<Eigen::Index> rows;
  for (Eigen::Index i = 0; i < n; ++i)
    if (!s.predicted[static_cast<size_t>(i)]) rows.push_back(i);
  if (rows.empty()) return e;
  // Every category of the ordered logit must be left for its thresholds.
  if (in.model == DiscreteModel::OrderedLogit) {
    std::vector<bool> seen(static_cast<size_t>(d.M + 1), false);
    for (const Eigen::Index i : rows) seen[static_cast<size_t>(std::clamp(Category(d.y(i)), 0, d.M))] = true;
    if (std::find(seen.begin(), seen.end(), false) != seen.end()) return e;
  }
  // The regressors of the rest: those with a finite estimate, and as many
  // of the others as the rest's span needs (their estimates mean nothing
  // alone and are not given).
  const Eigen::Index m = static_cast<Eigen::Index>(rows.size());
  Eigen::MatrixXd Xr(m, k);
  for (Eigen::Index i = 0; i < m; ++i) Xr.row(i) = d.X.row(rows[static_cast<size_t>(i)]);
  std::vector<Eigen::Index> columns;
  for (Eigen::Index j = 0; j < k; ++j)
    if (!infinite[static_cast<size_t>(j)]) columns.push_back(j);
  auto rankOf = [&](const std::vector<Eigen::Index>& cols) {
    Eigen::MatrixXd C(m, static_cast<Eigen::Index>(cols.size()));
    for (size_t j = 0; j < cols.size(); ++j) C.col(static_cast<Eigen::Index>(j)) = Xr.col(cols[j]);
    return static_cast<Eigen::Index>(cols.size()) - NullSpace(C, C.cols()).cols();
  };
  std::vector<Eigen::Index> all(static_cast<size_t>(k));
  for (Eigen::Index j = 0; j < k; ++j) all[static_cast<size_t>(j)] = j;
  const Eigen::Index rank = rankOf(all);
  for (Eigen::Index j = 0; j < k && static_cast<Eigen::Index>(columns.size()) < rank; ++j) {
    if (!infinite[static_cast<size_t>(j)]) continue;
    std::vector<Eigen::Index> tried = columns;
    tried.push_back(j);
    if (rankOf(tried) == static_cast<Eigen::Index>(tried.size())) columns = tried;
  }
  if (columns.empty() || rankOf(columns) != static_cast<Eigen::Index>(columns.size())) return e;
  std::sort(columns.begin(), columns.end());

  DiscreteEstimationInputs rest = in;
  rest.checkSeparation = false;
  rest.data.X.resize(m, static_cast<Eigen::Index>(columns.size()));
  rest.data.y.resize(m);
  for (Eigen::Index i = 0; i < m; ++i) {
    rest.data.y(i) = d.y(rows[static_cast<size_t>(i)]);
    for (size_t j = 0; j < columns.size(); ++j) rest.data.X(i, static_cast<Eigen::Index>(j)) = Xr(i, columns[j]);
  }
  const DiscreteEstimate fit = EstimateDiscreteModel(rest);
  e.iterations = fit.iterations;
  e.change = fit.change;
  e.percentChange = fit.percentChange;
  s.restIterations = fit.iterations;
  s.restConverged = fit.converged;
  if (fit.failure != DiscreteFailure::None) return e;
  // A search on the nearly certain rows of a run stopped short may have
  // left some separated: the rest then has no maximum either, and its
  // converged fit shows the sign of it. Nothing of it is then given.
  if (fit.converged && SeparationSuspected(in.model, rest.data, fit, in.tolerance)) return e;
  // The rest's parameters in the model's order: its regressors, then its thresholds.
  std::vector<Eigen::Index> place = columns;
  for (int j = static_cast<int>(k); j < K; ++j) place.push_back(j);
  // The rest's variance is that of sqrt(m) times its error; the texts
  // divide by the whole sample's n.
  const double rescale = static_cast<double>(n) / static_cast<double>(m);
  for (size_t a = 0; a < place.size(); ++a) {
    if (infinite[static_cast<size_t>(place[a])]) continue;
    e.b(place[a]) = fit.b(static_cast<Eigen::Index>(a));
    for (size_t c = 0; c < place.size(); ++c)
      if (!infinite[static_cast<size_t>(place[c])])
        e.V(place[a], place[c]) = fit.V(static_cast<Eigen::Index>(a), static_cast<Eigen::Index>(c)) * rescale;
  }
  e.logLikelihood = fit.logLikelihood;
  s.finiteRest = true;
  return e;
}

}  // namespace tav

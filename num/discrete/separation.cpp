#include "num/discrete/separation.h"

#include <Eigen/QR>
#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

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

// The conditions a'd >= 0 of the observations on a direction d: the rows of
// A, each with its observation.
struct Conditions {
  Eigen::MatrixXd A;
  std::vector<int> observation;
};

Conditions BuildConditions(DiscreteModel model, const DiscreteData& d) {
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  const bool ordered = model == DiscreteModel::OrderedLogit;
  const Eigen::Index K = ordered ? k + d.M - 1 : k;
  std::vector<Eigen::RowVectorXd> rows;
  Conditions c;
  auto add = [&](Eigen::Index i, const Eigen::RowVectorXd& a) {
    rows.push_back(a);
    c.observation.push_back(static_cast<int>(i));
  };
  for (Eigen::Index i = 0; i < n; ++i) {
    const int h = std::clamp(Category(d.y(i)), 0, d.M);
    Eigen::RowVectorXd a = Eigen::RowVectorXd::Zero(K);
    a.head(k) = d.X.row(i);
    if (ordered) {
      // x'd - d_{h-1} >= 0 above the lower threshold, d_h - x'd >= 0 below the upper one.
      if (h >= 1) {
        Eigen::RowVectorXd lower = a;
        if (h >= 2) lower(k + h - 2) = -1;
        add(i, lower);
      }
      if (h <= d.M - 1) {
        Eigen::RowVectorXd upper = -a;
        if (h >= 1) upper(k + h - 1) = 1;
        add(i, upper);
      }
    } else if (model == DiscreteModel::BinomialLogit) {
      if (h > 0) add(i, a);
      if (h < d.M) add(i, -a);
    } else {
      add(i, h == 1 ? a : Eigen::RowVectorXd(-a));
    }
  }
  c.A.resize(static_cast<Eigen::Index>(rows.size()), K);
  for (size_t r = 0; r < rows.size(); ++r) c.A.row(static_cast<Eigen::Index>(r)) = rows[r];
  return c;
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
  if (r == 0) return std::nullopt;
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

// An orthonormal basis of the null space of A (columns scaled first), as
// columns on the scale of A's own columns.
Eigen::MatrixXd NullSpace(const Eigen::MatrixXd& A, Eigen::Index K) {
  if (A.rows() == 0) return Eigen::MatrixXd::Identity(K, K);
  const Eigen::VectorXd scale = ColumnScales(A);
  const Eigen::MatrixXd S = A * scale.cwiseInverse().asDiagonal();
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(S, Eigen::ComputeFullV);
  const Eigen::VectorXd& sv = svd.singularValues();
  Eigen::Index rank = 0;
  for (Eigen::Index i = 0; i < sv.size(); ++i)
    if (sv(i) > kRankTolerance * sv(0)) ++rank;
  Eigen::MatrixXd N = svd.matrixV().rightCols(K - rank);
  return scale.cwiseInverse().asDiagonal() * N;
}

bool FullColumnRank(const Eigen::MatrixXd& A) { return A.rows() >= A.cols() && NullSpace(A, A.cols()).cols() == 0; }

}  // namespace

bool SeparationCanOccur(DiscreteModel model) {
  return model == DiscreteModel::Logit || model == DiscreteModel::Probit || model == DiscreteModel::BinomialLogit ||
         model == DiscreteModel::OrderedLogit;
}

bool SeparationSuspected(DiscreteModel model, const DiscreteData& d, const DiscreteEstimate& run) {
  if (!SeparationCanOccur(model) || run.failure == DiscreteFailure::InvalidInput ||
      run.failure == DiscreteFailure::Cancelled)
    return false;
  if (!run.converged || run.failure != DiscreteFailure::None) return true;
  const Eigen::Index n = d.X.rows(), k = d.X.cols();
  const Eigen::VectorXd& b = run.b;
  if (!b.allFinite() || b.size() != DiscreteParameterCount(model, static_cast<int>(k), d.M)) return true;
  constexpr double kNearlyOne = -1e-6;  // a log-probability above this
  const Eigen::VectorXd u = d.X * b.head(k);
  // ln F(t) of the model's distribution function.
  auto logCdf = [model](double t) {
    if (model == DiscreteModel::Probit) return LogNormalCdf(t);
    return t > 0 ? -std::log1p(std::exp(-t)) : t - std::log1p(std::exp(t));
  };
  std::vector<double> mu(static_cast<size_t>(std::max(d.M, 1)), 0.0);
  if (model == DiscreteModel::OrderedLogit)
    for (int j = 1; j < d.M; ++j) mu[static_cast<size_t>(j)] = mu[static_cast<size_t>(j) - 1] + std::exp(b(k + j - 1));
  for (Eigen::Index i = 0; i < n; ++i) {
    const int h = std::clamp(Category(d.y(i)), 0, d.M);
    if (model == DiscreteModel::OrderedLogit) {
      // P(y <= h) and P(y >= h) of its category h.
      if (h < d.M && logCdf(mu[static_cast<size_t>(h)] - u(i)) > kNearlyOne) return true;
      if (h > 0 && logCdf(u(i) - mu[static_cast<size_t>(h) - 1]) > kNearlyOne) return true;
      continue;
    }
    if (h == d.M && logCdf(u(i)) > kNearlyOne) return true;
    if (h == 0 && logCdf(-u(i)) > kNearlyOne) return true;
  }
  return false;
}

DiscreteSeparation FindSeparation(DiscreteModel model, const DiscreteData& data) {
  DiscreteSeparation s;
  const Eigen::Index n = data.X.rows(), k = data.X.cols();
  if (!SeparationCanOccur(model) || n < 1 || k < 1 || data.y.size() != n) return s;
  const Conditions c = BuildConditions(model, data);
  const Eigen::Index R = c.A.rows(), K = c.A.cols();
  if (!FullColumnRank(c.A)) return s;

  // Rows found separated, and the direction that makes all of them positive.
  std::vector<bool> separated(static_cast<size_t>(R), false);
  Eigen::VectorXd total = Eigen::VectorXd::Zero(K);
  while (true) {
    std::vector<Eigen::Index> left;
    for (Eigen::Index i = 0; i < R; ++i)
      if (!separated[static_cast<size_t>(i)]) left.push_back(i);
    Eigen::MatrixXd A(static_cast<Eigen::Index>(left.size()), K);
    for (size_t i = 0; i < left.size(); ++i) A.row(static_cast<Eigen::Index>(i)) = c.A.row(left[i]);
    const std::optional<Eigen::VectorXd> d = SeparatingDirection(A);
    if (!d) break;
    // The new direction may lower rows separated before: a large enough
    // multiple of the direction so far keeps them positive.
    double factor = 1;
    if (total.squaredNorm() > 0)
      for (Eigen::Index i = 0; i < R; ++i)
        if (separated[static_cast<size_t>(i)]) {
          const double mine = c.A.row(i).dot(total), theirs = c.A.row(i).dot(*d);
          if (theirs < 0) factor = std::max(factor, 2 * -theirs / mine);
        }
    total = factor * total + *d;
    const std::vector<Sign> signs = RowSigns(A, ColumnScales(A), *d);
    for (size_t i = 0; i < left.size(); ++i)
      if (signs[i] == Sign::Positive) separated[static_cast<size_t>(left[i])] = true;
    s.found = true;
  }
  if (!s.found) return s;

  // The parameters that the directions move: the null space of the rows left.
  std::vector<Eigen::Index> left;
  for (Eigen::Index i = 0; i < R; ++i)
    if (!separated[static_cast<size_t>(i)]) left.push_back(i);
  Eigen::MatrixXd A(static_cast<Eigen::Index>(left.size()), K);
  for (size_t i = 0; i < left.size(); ++i) A.row(static_cast<Eigen::Index>(i)) = c.A.row(left[i]);
  Eigen::MatrixXd N = NullSpace(A, K);
  // Rows that the tolerance took for 0 along a direction but that leave no
  // null space: no parameter runs off, so nothing is reported.
  if (N.cols() == 0) return DiscreteSeparation();
  Eigen::VectorXd direction = total;
  // The ordered logit's threshold parameters are the logarithms of the
  // gaps mu_j - mu_{j-1}: a direction moves the one whose gap it changes.
  if (model == DiscreteModel::OrderedLogit)
    for (Eigen::Index j = K - 1; j > k; --j) {
      N.row(j) -= N.row(j - 1);
      direction(j) -= direction(j - 1);
    }
  const double largest = N.cwiseAbs().maxCoeff();
  const double totalLargest = direction.cwiseAbs().maxCoeff();
  for (Eigen::Index j = 0; j < K; ++j) {
    if (!(N.row(j).cwiseAbs().maxCoeff() > kRowTolerance * largest)) continue;
    s.infinite.push_back(static_cast<int>(j));
    const bool oneDirection = N.cols() == 1;
    s.signs.push_back(oneDirection && direction(j) > 0 ? 1 : oneDirection && direction(j) < 0 ? -1 : 0);
  }
  const Eigen::VectorXd scales = ColumnScales(c.A);
  for (Eigen::Index j = 0; j < k; ++j)
    if (std::abs(total(j)) * c.A.col(j).cwiseAbs().maxCoeff() > kRowTolerance * totalLargest * scales(j))
      s.predictors.push_back(static_cast<int>(j));

  s.predicted.assign(static_cast<size_t>(n), true);
  for (Eigen::Index i = 0; i < R; ++i)
    if (!separated[static_cast<size_t>(i)])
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

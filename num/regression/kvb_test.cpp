#include "num/regression/kvb_test.h"

#include <array>
#include <cmath>
#include <string_view>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

bool StartsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

KvbPreparation Failed(KvbPreparation p, KvbFailure failure) {
  p.failure = failure;
  p.status = failure == KvbFailure::InvalidInput ? NumericStatus::InvalidInput : NumericStatus::NumericalIssue;
  return p;
}

// The 10 % and 5 % critical values of F for m = 1 .. 30 restrictions.
constexpr std::array<std::array<double, 2>, kKvbTableRestrictions> kCriticalValues{{
    {28.88, 46.39}, {35.68, 51.41}, {42.39, 58.17}, {48.79, 65.33}, {55.02, 71.69}, {61.18, 78.7},
    {67.37, 84.63}, {73.1, 90.89},  {78.52, 96.38}, {83.84, 101.8}, {89.39, 107.7}, {94.47, 113.6},
    {100.1, 119.9}, {105.3, 121.5}, {110.3, 131.5}, {115.5, 136.6}, {121.2, 141.4}, {126.6, 147.1},
    {131.5, 152.9}, {135.5, 158.0}, {141.9, 163.6}, {146.6, 169.3}, {152.1, 174.7}, {157.0, 180.3},
    {161.8, 184.9}, {167.2, 190.7}, {171.6, 196.0}, {177.0, 201.5}, {181.6, 206.4}, {187.0, 211.4},
}};

}  // namespace

DeterministicRegressors MarkDeterministicRegressors(const std::vector<std::string>& names) {
  DeterministicRegressors d;
  d.flags.assign(names.size(), false);
  int constant = -1;
  for (size_t j = 0; j < names.size(); ++j) {
    const std::string& name = names[j];
    if (name == "1") constant = static_cast<int>(j);
    if (StartsWith(name, kTrendNamePrefix) || StartsWith(name, kChebishevNamePrefix) ||
        StartsWith(name, kDetrendedChebishevNamePrefix)) {
      d.flags[j] = true;
      ++d.count;
    }
  }
  if (d.count > 0 && constant >= 0) {
    d.flags[static_cast<size_t>(constant)] = true;
    ++d.count;
  }
  return d;
}

int TestableRegressorCount(const std::vector<std::string>& names) {
  return static_cast<int>(names.size()) - MarkDeterministicRegressors(names).count;
}

bool DetrendOnDeterministic(const Eigen::MatrixXd& D, Eigen::Ref<Eigen::MatrixXd> Z) {
  const Eigen::Index n = D.rows(), d = D.cols();
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(d, d);
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index i = 0; i < d; ++i)
      for (Eigen::Index j = 0; j < d; ++j) M(i, j) += D(t, i) * D(t, j) / static_cast<double>(n);
  const MatrixInversionResult inv = InvertMatrix(M);
  if (inv.singular != 0) return false;
  for (Eigen::Index col = 0; col < Z.cols(); ++col) {
    Eigen::VectorXd g = Eigen::VectorXd::Zero(d);
    for (Eigen::Index t = 0; t < n; ++t)
      for (Eigen::Index i = 0; i < d; ++i) g(i) += D(t, i) * Z(t, col) / static_cast<double>(n);
    const Eigen::VectorXd coef = inv.inverse * g;
    for (Eigen::Index t = 0; t < n; ++t) Z(t, col) -= D.row(t).dot(coef);
  }
  return true;
}

Eigen::MatrixXd KvbVarianceMatrix(const Eigen::MatrixXd& X, const Eigen::VectorXd& u, const Eigen::MatrixXd& Qinv) {
  const Eigen::Index n = X.rows(), k = X.cols();
  const double n2 = static_cast<double>(n) * static_cast<double>(n);
  Eigen::VectorXd S = Eigen::VectorXd::Zero(k);
  Eigen::MatrixXd C = Eigen::MatrixXd::Zero(k, k);
  for (Eigen::Index t = 0; t < n; ++t) {
    S += X.row(t).transpose() * u(t);
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = i; j < k; ++j) C(i, j) += S(i) * S(j) / n2;
  }
  C.triangularView<Eigen::StrictlyLower>() = C.transpose();
  Eigen::MatrixXd B = Qinv * C * Qinv;
  // The product is symmetric in exact arithmetic; keep it so in doubles.
  B.triangularView<Eigen::StrictlyLower>() = B.transpose();
  return B;
}

KvbPreparation PrepareKvbData(const KvbSample& sample) {
  KvbPreparation p;
  const Eigen::Index n = sample.y.size(), k = sample.X.cols();
  if (n == 0 || sample.X.rows() != n || k == 0 || static_cast<Eigen::Index>(sample.names.size()) != k ||
      !sample.y.allFinite() || !sample.X.allFinite())
    return Failed(std::move(p), KvbFailure::InvalidInput);

  const DeterministicRegressors det = MarkDeterministicRegressors(sample.names);
  p.deterministicCount = det.count;
  p.n = static_cast<double>(n);
  const Eigen::Index kk = k - det.count;
  if (kk == 0) return Failed(std::move(p), KvbFailure::InvalidInput);

  Eigen::MatrixXd D(n, det.count);
  Eigen::MatrixXd Z(n, kk + 1);  // y first, then the testable regressors
  Z.col(0) = sample.y;
  for (Eigen::Index j = 0, dj = 0, zj = 1; j < k; ++j) {
    if (det.flags[static_cast<size_t>(j)]) {
      D.col(dj++) = sample.X.col(j);
    } else {
      Z.col(zj++) = sample.X.col(j);
      p.names.push_back(sample.names[static_cast<size_t>(j)]);
    }
  }
  p.yName = sample.yName;
  if (det.count > 0) {
    for (std::string& name : p.names) name += kDetrendedSuffix;
    p.yName += kDetrendedSuffix;
    if (!DetrendOnDeterministic(D, Z)) return Failed(std::move(p), KvbFailure::SingularDetrending);
  }
  p.y = Z.col(0);
  p.X = Z.rightCols(kk);

  Eigen::MatrixXd Q = Eigen::MatrixXd::Zero(kk, kk);
  Eigen::VectorXd Xy = Eigen::VectorXd::Zero(kk);
  const double dn = static_cast<double>(n);
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index i = 0; i < kk; ++i) {
      Xy(i) += p.y(t) * p.X(t, i) / dn;
      for (Eigen::Index j = i; j < kk; ++j) Q(i, j) += p.X(t, i) * p.X(t, j) / dn;
    }
  Q.triangularView<Eigen::StrictlyLower>() = Q.transpose();
  const MatrixInversionResult inv = InvertMatrix(Q);
  if (inv.singular != 0) return Failed(std::move(p), KvbFailure::SingularMoments);

  p.b = inv.inverse * Xy;
  p.residuals = p.y - p.X * p.b;
  p.B = KvbVarianceMatrix(p.X, p.residuals, inv.inverse);
  if (!p.B.allFinite()) return Failed(std::move(p), KvbFailure::SingularMoments);
  p.status = NumericStatus::Success;
  p.failure = KvbFailure::None;
  return p;
}

KvbStatistic ComputeKvbStatistic(double n, const Eigen::VectorXd& b, const Eigen::MatrixXd& B,
                                 const LinearRestrictions& restrictions) {
  const int m = restrictions.count();
  if (!(n >= 0) || !std::isfinite(n) || m == 0) return {0, m, NumericStatus::InvalidInput};
  const RestrictionQuadraticForm q = RestrictedQuadraticForm(b, B, restrictions);
  if (q.status != NumericStatus::Success) return {0, m, q.status};
  return {n * q.value / m, m, NumericStatus::Success};
}

double KvbCriticalValue(int level, int m) {
  if (m > kKvbTableRestrictions || m < 1) return 0;
  if (level == 10) return kCriticalValues[static_cast<size_t>(m - 1)][0];
  if (level == 5) return kCriticalValues[static_cast<size_t>(m - 1)][1];
  return 0;
}

}  // namespace tav

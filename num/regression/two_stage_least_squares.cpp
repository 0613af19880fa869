#include "num/regression/two_stage_least_squares.h"

#include <cmath>

#include "num/core/double_double_matrix.h"
#include "num/regression/moment_inversion.h"

namespace tav {
namespace {

using Failure = TwoStageLeastSquaresFailure;

TwoStageLeastSquaresResult Fail(TwoStageLeastSquaresResult r, Failure failure) {
  r.failure = failure;
  r.status = failure == Failure::InvalidInput || failure == Failure::TooFewObservations ||
                     failure == Failure::ConstantDependent
                 ? NumericStatus::InvalidInput
                 : NumericStatus::NumericalIssue;
  return r;
}

}  // namespace

double TwoStageLeastSquaresResult::ser() const { return std::sqrt(s2()); }
double TwoStageLeastSquaresResult::standardError(int i) const { return inference().standardError(i); }

TwoStageLeastSquaresResult EstimateTwoStageLeastSquares(const TwoStageLeastSquaresSpecification& spec) {
  TwoStageLeastSquaresResult r;
  const int n = static_cast<int>(spec.y.size());
  const int k = static_cast<int>(spec.X.cols());
  const int m = static_cast<int>(spec.Z.cols());
  r.n = n;
  r.k = k;
  r.m = m;
  if (k < 1 || m < 1 || spec.X.rows() != n || spec.Z.rows() != n) return Fail(r, Failure::InvalidInput);
  if (!spec.regressorNames.empty() && static_cast<int>(spec.regressorNames.size()) != k)
    return Fail(r, Failure::InvalidInput);
  if (!spec.y.allFinite() || !spec.X.allFinite() || !spec.Z.allFinite()) return Fail(r, Failure::InvalidInput);
  if (n - k < 1) return Fail(r, Failure::TooFewObservations);

  // One pass: [z, x, y]'[z, x, y] holds Z'Z, Z'X, Z'y and y'y.
  const int width = m + k + 1;
  CrossProductSums sums(width);
  DoubleDouble sumY;
  std::vector<double> row(static_cast<size_t>(width));
  for (int t = 0; t < n; ++t) {
    for (int i = 0; i < m; ++i) row[static_cast<size_t>(i)] = spec.Z(t, i);
    for (int j = 0; j < k; ++j) row[static_cast<size_t>(m) + static_cast<size_t>(j)] = spec.X(t, j);
    row[static_cast<size_t>(m) + static_cast<size_t>(k)] = spec.y(t);
    sums.Add(row.data());
    sumY += spec.y(t);
  }
  const DoubleDouble dn(static_cast<double>(n));
  r.tss = (sums.Sum(m + k, m + k) - sumY * sumY / dn).value();
  if (!(r.tss > 0)) return Fail(r, Failure::ConstantDependent);

  DoubleDoubleMatrix szz(m, m), szx(m, k), szy(m, 1);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) szz(i, j) = sums.Sum(i, j) / dn;
    for (int j = 0; j < k; ++j) szx(i, j) = sums.Sum(i, m + j) / dn;
    szy(i, 0) = sums.Sum(i, m + k) / dn;
  }
  r.instrumentMoments = szz.ToDouble();

  const MomentInverse w = InvertMomentMatrix(szz, kRegressionInversion);
  if (w.singular()) return Fail(r, Failure::SingularInstrumentMoments);
  const DoubleDoubleMatrix wSzx = w.inverse * szx;
  DoubleDoubleMatrix a = TransposeTimes(szx, wSzx);  // Szx' W Szx
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < i; ++j) a(i, j) = a(j, i);         // symmetric as the product is in exact arithmetic
  const DoubleDoubleMatrix c = TransposeTimes(wSzx, szy);  // Szx' W Szy
  const MomentInverse aInverse = InvertMomentMatrix(a, kRegressionInversion);
  if (aInverse.singular()) return Fail(r, Failure::SingularSecondStage);
  const DoubleDoubleMatrix b = aInverse.inverse * c;
  r.b.resize(k);
  for (int i = 0; i < k; ++i) r.b(i) = b(i, 0).value();

  // Residuals with the regressors themselves, from the double-double b.
  std::vector<DoubleDouble> bb(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) bb[static_cast<size_t>(i)] = b(i, 0);
  const ExtendedDot fitOf(bb);
  DoubleDouble rss;
  r.residuals.resize(n);
  r.fitted.resize(n);
  for (int t = 0; t < n; ++t) {
    for (int i = 0; i < k; ++i) row[static_cast<size_t>(i)] = spec.X(t, i);
    const DoubleDouble fit = fitOf(row.data());
    const double u = (DoubleDouble(spec.y(t)) - fit).value();
    r.residuals(t) = u;
    r.fitted(t) = fit.value();
    rss += dd::TwoProduct(u, u);
  }
  r.rss = rss.value();
  r.V = (rss / DoubleDouble(static_cast<double>(n - k)) * aInverse.inverse).ToDouble();
  for (int i = 0; i < k; ++i)
    if (!(r.V(i, i) > 0)) return Fail(r, Failure::NonPositiveVariance);
  r.failure = Failure::None;
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav

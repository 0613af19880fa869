#include "num/johansen/johansen.h"

#include <Eigen/Cholesky>
#include <algorithm>
#include <cmath>
#include <limits>

#include "num/linalg/matrix_inversion.h"
#include "num/linalg/symmetric_eigen.h"
#include "num/timeseries/deterministic_terms.h"
#include "num/var/var_responses.h"

namespace tav {
namespace {

int SeriesCount(const JohansenSpecification& spec) { return static_cast<int>(spec.series.cols()); }
int LevelsExtra(const JohansenSpecification& spec) { return spec.deterministics.restricted ? 1 : 0; }
int SeasonalCount(const JohansenSpecification& spec) {
  return spec.deterministics.seasonal ? spec.periodsPerYear - 1 : 0;
}
// The free deterministic terms beside the dummies: the constant unless the
// intercept itself is restricted, the trend unless it is restricted.
bool FreeConstant(const JohansenDeterministics& d) { return !d.restricted || d.trend; }
bool FreeTrend(const JohansenDeterministics& d) { return d.trend && !d.restricted; }

bool ValidSpecification(const JohansenSpecification& spec) {
  if (SeriesCount(spec) < 2 || spec.order < 1 || !spec.series.allFinite()) return false;
  if (spec.deterministics.seasonal &&
      (spec.periodsPerYear < 2 || spec.firstSeason < 1 || spec.firstSeason > spec.periodsPerYear))
    return false;
  return true;
}

// The season of row i of the sample.
int SeasonOfRow(const JohansenSpecification& spec, int i) {
  return SeasonOf(SeasonalCalendar{spec.periodsPerYear, spec.firstSeason}, i + 1);
}

Eigen::MatrixXd Differences(const JohansenSpecification& spec) {
  const int n = JohansenSampleSize(spec);
  const int p = spec.order;
  return spec.series.middleRows(p, n) - spec.series.middleRows(p - 1, n);
}

// dY(t-l) for l = 1..p-1 (outer), series inner.
Eigen::MatrixXd LaggedDifferences(const JohansenSpecification& spec) {
  const int n = JohansenSampleSize(spec);
  const int k = SeriesCount(spec);
  const int p = spec.order;
  Eigen::MatrixXd z(n, (p - 1) * k);
  for (int l = 1; l < p; ++l)
    z.middleCols((l - 1) * k, k) = spec.series.middleRows(p - l, n) - spec.series.middleRows(p - l - 1, n);
  return z;
}

// Y(t-p) and, when restricted, the constant or the trend.
Eigen::MatrixXd LevelsBlock(const JohansenSpecification& spec) {
  const int n = JohansenSampleSize(spec);
  const int k = SeriesCount(spec);
  Eigen::MatrixXd x(n, k + LevelsExtra(spec));
  x.leftCols(k) = spec.series.topRows(n);
  if (spec.deterministics.restricted) {
    for (int i = 0; i < n; ++i) x(i, k) = spec.deterministics.trend ? i + 1.0 : 1.0;
  }
  return x;
}

// The free deterministic terms: constant, trend, centred dummies.
Eigen::MatrixXd FreeDeterministic(const JohansenSpecification& spec) {
  const int n = JohansenSampleSize(spec);
  const JohansenDeterministics& d = spec.deterministics;
  const int q = (FreeConstant(d) ? 1 : 0) + (FreeTrend(d) ? 1 : 0) + SeasonalCount(spec);
  Eigen::MatrixXd x(n, q);
  int c = 0;
  if (FreeConstant(d)) x.col(c++).setOnes();
  if (FreeTrend(d))
    for (int i = 0; i < n; ++i) x(i, c) = i + 1.0;
  if (FreeTrend(d)) ++c;
  if (SeasonalCount(spec) > 0) x.rightCols(SeasonalCount(spec)) = JohansenCentredDummies(spec);
  return x;
}

double LogOneMinus(const Eigen::Ref<const Eigen::VectorXd>& lambda, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i) sum += std::log(1 - lambda(i));
  return sum;
}

bool AnyAtOne(const Eigen::Ref<const Eigen::VectorXd>& lambda, int count) {
  for (int i = 0; i < count && i < lambda.size(); ++i)
    if (!(lambda(i) < 1)) return true;
  return false;
}

// The critical values, [table][test][k - r - 1][level 20, 10, 5].
constexpr int kTables = 3;
constexpr double kCritical[kTables][2][5][3] = {
    {{{1.7, 2.82, 3.96}, {10.13, 12.1, 14.04}, {16.32, 18.7, 20.78}, {22.11, 24.71, 27.17}, {27.9, 30.77, 33.18}},
     {{1.7, 2.82, 3.96}, {11.16, 13.34, 15.2}, {23.87, 26.79, 29.51}, {40.25, 43.96, 47.18}, {60.22, 65.06, 68.91}}},
    {{{5.88, 7.56, 9.09}, {11.63, 13.78, 15.75}, {17.47, 19.8, 21.89}, {22.94, 25.61, 28.17}, {28.64, 31.59, 34.4}},
     {{5.88, 7.56, 9.09}, {15.36, 17.96, 20.17}, {28.77, 32.09, 35.07}, {45.64, 49.93, 53.35}, {66.62, 71.47, 75.33}}},
    {{{8.64, 10.59, 12.49}, {14.65, 16.93, 19.16}, {20.52, 23.11, 25.44}, {26.13, 29.04, 31.53}, {31.71, 34.82, 37.75}},
     {{8.64, 10.59, 12.49}, {20.33, 22.95, 25.43}, {35.69, 39.01, 42.35}, {54.51, 58.98, 62.71}, {77.4, 82.29, 86.71}}},
};

JohansenTestRow TestRow(int r, std::optional<double> statistic, const std::array<double, 3>& critical) {
  JohansenTestRow row;
  row.r = r;
  row.statistic = statistic;
  row.critical = critical;
  if (statistic) {
    // Whole tenths, halves to even: a statistic that rounds to the critical
    // value's tenth is accepted.
    const double s = std::nearbyint(10 * *statistic);
    for (int level = 0; level < 3; ++level) row.reject[level] = s > std::nearbyint(10 * critical[level]);
  }
  return row;
}

// How far results computed from the moment matrix s may be from the exact
// ones, relative to their size: m epsilon |S| |S^-1| of s scaled to a unit
// diagonal (Frobenius norms), a measure no choice of units changes.
// Infinite where that S has no Cholesky factor.
struct ScaleFreeForm {
  Eigen::VectorXd d;        // diag(s)^-1/2
  Eigen::MatrixXd s;        // D s D, D = diag(d)
  Eigen::MatrixXd inverse;  // S^-1; empty when S has no factor
  double rounding = std::numeric_limits<double>::infinity();
};
ScaleFreeForm ScaleFree(const Eigen::Ref<const Eigen::MatrixXd>& s) {
  ScaleFreeForm out;
  out.d = s.diagonal().cwiseSqrt().cwiseInverse();
  out.s = out.d.asDiagonal() * s * out.d.asDiagonal();
  const Eigen::LLT<Eigen::MatrixXd> llt(out.s);
  if (!out.d.allFinite() || llt.info() != Eigen::Success) return out;
  const auto m = s.rows();
  out.inverse = llt.solve(Eigen::MatrixXd::Identity(m, m));
  out.rounding = static_cast<double>(m) * std::numeric_limits<double>::epsilon() * out.s.norm() * out.inverse.norm();
  return out;
}

}  // namespace

Eigen::MatrixXd JohansenCentredDummies(const JohansenSpecification& spec) {
  const int n = std::max(JohansenSampleSize(spec), 0);
  const int count = SeasonalCount(spec);
  Eigen::MatrixXd d = Eigen::MatrixXd::Zero(n, std::max(count, 0));
  for (int i = 0; i < n; ++i) {
    const int season = SeasonOfRow(spec, spec.order + i);
    if (season <= count) d(i, season - 1) = 1;
  }
  if (n > 0) d.rowwise() -= d.colwise().mean();
  return d;
}

int JohansenSampleSize(const JohansenSpecification& spec) { return static_cast<int>(spec.series.rows()) - spec.order; }

int JohansenShortRunCount(const JohansenSpecification& spec) {
  const JohansenDeterministics& d = spec.deterministics;
  return (spec.order - 1) * SeriesCount(spec) + SeasonalCount(spec) + (FreeConstant(d) ? 1 : 0) +
         (FreeTrend(d) ? 1 : 0);
}

Eigen::MatrixXd JohansenShortRunRegressors(const JohansenSpecification& spec) {
  if (JohansenSampleSize(spec) < 1) return Eigen::MatrixXd(0, std::max(JohansenShortRunCount(spec), 0));
  const Eigen::MatrixXd lags = LaggedDifferences(spec);
  const Eigen::MatrixXd det = FreeDeterministic(spec);
  Eigen::MatrixXd z(lags.rows(), lags.cols() + det.cols());
  z << lags, det;
  return z;
}

VarOrderCriteria JohansenOrderCriteria(const JohansenSpecification& spec, int order) {
  VarOrderCriteria refused;
  refused.order = order;
  JohansenSpecification at = spec;
  at.order = order;
  at.deterministics = {false, false, spec.deterministics.seasonal};
  if (!ValidSpecification(at)) return refused;
  const int n = JohansenSampleSize(at);
  const int k = SeriesCount(at);
  const int b = 1 + SeasonalCount(at);
  refused.n = std::max(n, 0);
  if (n <= k * order + b) return refused;
  VarSpecification var;
  var.series = at.series;
  var.order = order;
  var.deterministic.resize(n, b);
  var.deterministic.col(0).setOnes();
  for (int i = 0; i < n; ++i) {
    const int season = SeasonOfRow(at, order + i);
    for (int j = 1; j < b; ++j) var.deterministic(i, j) = season == j ? 1.0 : 0.0;
  }
  return ComputeVarOrderCriteria(var);
}

JohansenMoments ComputeJohansenMoments(const JohansenSpecification& spec) {
  JohansenMoments out;
  if (!ValidSpecification(spec)) return out;
  const int n = JohansenSampleSize(spec);
  const int k = SeriesCount(spec);
  const int g = LevelsExtra(spec);
  const int m = JohansenShortRunCount(spec);
  out.n = std::max(n, 0);
  if (n <= m + k + g) {
    out.failure = JohansenFailure::TooFewObservations;
    return out;
  }
  const double dn = n;
  Eigen::MatrixXd r0 = Differences(spec);
  Eigen::MatrixXd r1 = LevelsBlock(spec);
  if (m > 0) {
    const Eigen::MatrixXd z = JohansenShortRunRegressors(spec);
    const Eigen::MatrixXd zz = z.transpose() * z / dn;
    const MatrixInversionResult inv = InvertMatrix(zz);
    // Short-run regressors so nearly collinear that the residuals keep no
    // digit (differences of two series that differ by 1e-6 of their size)
    // leave moment matrices that look well conditioned and are not the data's.
    if (inv.singular != 0 || !(ScaleFree(zz).rounding <= kJohansenRoundingLimit)) {
      out.status = NumericStatus::NumericalIssue;
      out.failure = JohansenFailure::SingularShortRun;
      return out;
    }
    r0 -= z * (inv.inverse * (z.transpose() * r0 / dn));
    r1 -= z * (inv.inverse * (z.transpose() * r1 / dn));
  }
  out.soo = r0.transpose() * r0 / dn;
  out.sok = r0.transpose() * r1 / dn;
  out.skk = r1.transpose() * r1 / dn;
  const MatrixInversionResult soo = InvertMatrix(out.soo);
  if (soo.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::SingularResidual;
    return out;
  }
  const Eigen::MatrixXd product = out.sok.transpose() * soo.inverse * out.sok;
  out.skoSooSok = (product + product.transpose()) / 2;
  out.status = NumericStatus::Success;
  out.failure = JohansenFailure::None;
  return out;
}

JohansenEigen SolveJohansenEigen(const Eigen::Ref<const Eigen::MatrixXd>& skk,
                                 const Eigen::Ref<const Eigen::MatrixXd>& skoSooSok) {
  JohansenEigen out;
  if (skk.rows() == 0 || skk.rows() != skk.cols() || skoSooSok.rows() != skk.rows() || skoSooSok.cols() != skk.cols())
    return out;
  // Measuring a series in other units multiplies its row and column of both
  // matrices by one factor, which leaves the eigenvalues as they are. The
  // problem is solved in the form every choice of units shares: with
  // D = diag(skk)^-1/2, the pair (D P D, D skk D), whose vectors are D^-1
  // times the wanted ones. Series of scales 1e-6 and 1e6 side by side then
  // give the eigenvalues, and the judgement of their rounding below, of
  // series of like scales.
  const Eigen::VectorXd diagonal = skk.diagonal();
  if (!diagonal.allFinite() || !(diagonal.minCoeff() > 0)) {
    const GeneralizedEigenResult e = GeneralizedEigen(skoSooSok, skk);
    out.lambda = e.lambda;
    out.vectors = e.V;
    out.failure = JohansenFailure::SingularLevels;
    return out;
  }
  const ScaleFreeForm form = ScaleFree(skk);
  const Eigen::MatrixXd productFree = form.d.asDiagonal() * skoSooSok * form.d.asDiagonal();
  const GeneralizedEigenResult e = GeneralizedEigen(productFree, form.s);
  out.lambda = e.lambda;
  out.vectors = StandardizeCointVectors(form.d.asDiagonal() * e.V);
  if (e.status == NumericStatus::InvalidInput) {
    out.failure = JohansenFailure::SingularLevels;
    return out;
  }
  if (e.status == NumericStatus::NoConvergence) {
    out.status = NumericStatus::NoConvergence;
    out.failure = JohansenFailure::NoConvergence;
    return out;
  }
  // With a restricted term the problem has one more dimension than the
  // product's rank, and that eigenvalue is 0: what the routine gives for it
  // is rounding (9.2E-17, -4.5E-13), and a printed "9.24094E-17" would read
  // as a result. The eigenvalues are those of L^-1 P L^-T (skk = LL', P the
  // product), whose rounding is of epsilon |P| |skk^-1|, taken of the
  // scale-free pair: of the raw one it grows with the ratio of the series'
  // scales, and would swallow eigenvalues that are results.
  //
  // Nearly collinear levels leave the eigenvalues only as many digits as
  // the condition of the scale-free skk spares: each is exact to about
  // m epsilon cond. Where that leaves no digit the eigenvalues are not
  // results at all (0.99999999999 for 0.4956), and the analysis stops.
  out.rounding = form.rounding;
  if (form.inverse.size() > 0) {
    const double zero = 16.0 * static_cast<double>(skk.rows()) * std::numeric_limits<double>::epsilon() *
                        productFree.norm() * form.inverse.norm();
    for (double& v : out.lambda)
      if (std::fabs(v) <= zero) v = 0.0;
  }
  if (!(out.rounding <= kJohansenRoundingLimit)) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::CollinearLevels;
    return out;
  }
  if (AnyAtOne(out.lambda, static_cast<int>(out.lambda.size()))) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::EigenvalueAtOne;
    return out;
  }
  out.status = NumericStatus::Success;
  out.failure = JohansenFailure::None;
  return out;
}

int JohansenTableNumber(const JohansenDeterministics& d) {
  if (d.trend) return 5;
  return d.restricted ? 3 : 1;
}

std::optional<std::array<double, 3>> JohansenCriticalValues(int table, JohansenTest test, int kMinusR) {
  if ((table != 1 && table != 3 && table != 5) || kMinusR < 1 || kMinusR > 5) return std::nullopt;
  const auto& row = kCritical[table / 2][test == JohansenTest::Trace ? 1 : 0][kMinusR - 1];
  return std::array<double, 3>{row[0], row[1], row[2]};
}

JohansenRankTests ComputeJohansenRankTests(const Eigen::Ref<const Eigen::VectorXd>& lambda, int k, int n,
                                           const JohansenDeterministics& d) {
  JohansenRankTests out;
  out.table = JohansenTableNumber(d);
  if (k < 1 || k > 5 || lambda.size() < k || n < 1) return out;
  const double dn = n;
  for (int r = 0; r < k; ++r) {
    std::optional<double> s;
    if (lambda(r) < 1) s = -dn * std::log(1 - lambda(r));
    out.lambdaMax.push_back(TestRow(r, s, *JohansenCriticalValues(out.table, JohansenTest::LambdaMax, k - r)));
  }
  for (int r = k - 1; r >= 0; --r) {
    std::optional<double> s;
    if (!AnyAtOne(lambda.segment(r, k - r), k - r)) s = -dn * LogOneMinus(lambda, r, k);
    out.trace.push_back(TestRow(r, s, *JohansenCriticalValues(out.table, JohansenTest::Trace, k - r)));
  }
  if (AnyAtOne(lambda, k)) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::EigenvalueAtOne;
    return out;
  }
  for (int level = 0; level < 2; ++level) {
    const int at = level + 1;  // 10% and 5% in the reject arrays
    out.lambdaMaxSuggestion[level] = k;
    for (const JohansenTestRow& row : out.lambdaMax)
      if (!row.reject[at]) {
        out.lambdaMaxSuggestion[level] = row.r;
        break;
      }
    out.traceSuggestion[level] = k;
    for (auto row = out.trace.rbegin(); row != out.trace.rend(); ++row)
      if (!row->reject[at]) {
        out.traceSuggestion[level] = row->r;
        break;
      }
    out.traceTopDownSuggestion[level] = 0;
    for (const JohansenTestRow& row : out.trace)
      if (row.reject[at]) {
        out.traceTopDownSuggestion[level] = row.r + 1;
        break;
      }
  }
  for (int level = 0; level < 2 && !out.suggestedRank; ++level)
    if (out.lambdaMaxSuggestion[level] == out.traceSuggestion[level]) out.suggestedRank = out.traceSuggestion[level];
  out.status = NumericStatus::Success;
  out.failure = JohansenFailure::None;
  return out;
}

Eigen::MatrixXd StandardizeCointVectors(const Eigen::Ref<const Eigen::MatrixXd>& vectors) {
  Eigen::MatrixXd b = vectors;
  for (Eigen::Index j = 0; j < b.cols(); ++j) {
    Eigen::Index pivot = 0;
    for (Eigen::Index i = 1; i < b.rows(); ++i)
      if (std::abs(b(i, j)) > std::abs(b(pivot, j))) pivot = i;
    const double v = b(pivot, j);
    if (v == 0) continue;
    b.col(j) /= v;
    b(pivot, j) = 1;
  }
  return b;
}

VecmEstimate EstimateVecmGivenBeta(const JohansenSpecification& spec, const Eigen::Ref<const Eigen::MatrixXd>& beta,
                                   bool withVariance) {
  VecmEstimate out;
  if (!ValidSpecification(spec)) return out;
  const int k = SeriesCount(spec);
  const int g = LevelsExtra(spec);
  const int r = static_cast<int>(beta.cols());
  if (beta.rows() != k + g || r < 1 || !beta.allFinite()) return out;
  const int n = JohansenSampleSize(spec);
  const int p = spec.order;
  const int q = JohansenShortRunCount(spec) - (p - 1) * k;
  const int h = (p - 1) * k + r + q;
  out.n = std::max(n, 0);
  out.regressors = h;
  out.beta = beta;
  if (n <= h) {
    out.failure = JohansenFailure::TooFewObservations;
    return out;
  }
  const double dn = n;
  Eigen::MatrixXd x(n, h);
  x << LaggedDifferences(spec), LevelsBlock(spec) * beta, FreeDeterministic(spec);
  const Eigen::MatrixXd y = Differences(spec);
  const MatrixInversionResult inv = InvertMatrix(x.transpose() * x / dn);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::SingularRegressors;
    return out;
  }
  const Eigen::MatrixXd coef = inv.inverse * (x.transpose() * y / dn);  // h x k, a column an equation
  out.residuals = y - x * coef;
  out.omega = out.residuals.transpose() * out.residuals / dn;
  out.ssr = out.residuals.colwise().squaredNorm().transpose();
  out.tss = (y.rowwise() - y.colwise().mean()).colwise().squaredNorm().transpose();
  for (int l = 1; l < p; ++l) out.shortRun.push_back(coef.middleRows((l - 1) * k, k).transpose());
  out.alpha = coef.middleRows((p - 1) * k, r).transpose();
  out.deterministic = coef.bottomRows(q).transpose();
  out.theta.resize(static_cast<Eigen::Index>(k) * h);
  for (int i = 0; i < k; ++i) out.theta.segment(static_cast<Eigen::Index>(i) * h, h) = coef.col(i);
  if (withVariance) {
    out.variance.resize(out.theta.size(), out.theta.size());
    for (int i1 = 0; i1 < k; ++i1)
      for (int i2 = 0; i2 < k; ++i2)
        out.variance.block(static_cast<Eigen::Index>(i1) * h, static_cast<Eigen::Index>(i2) * h, h, h) =
            out.omega(i1, i2) * inv.inverse;
  }
  out.status = NumericStatus::Success;
  out.failure = JohansenFailure::None;
  return out;
}

VecmRankEstimation EstimateVecmForRank(const JohansenSpecification& spec, int rank) {
  VecmRankEstimation out;
  out.rank = rank;
  const int k = SeriesCount(spec);
  if (!ValidSpecification(spec) || rank < 1 || rank >= k) return out;
  const auto fail = [&out](NumericStatus status, JohansenFailure failure) {
    out.status = status;
    out.failure = failure;
    return out;
  };
  const JohansenMoments moments = ComputeJohansenMoments(spec);
  if (moments.status != NumericStatus::Success) return fail(moments.status, moments.failure);
  out.eigen = SolveJohansenEigen(moments.skk, moments.skoSooSok);
  if (out.eigen.status != NumericStatus::Success) return fail(out.eigen.status, out.eigen.failure);
  out.model = EstimateVecmGivenBeta(spec, StandardizeCointVectors(out.eigen.vectors.leftCols(rank)), false);
  if (out.model.status != NumericStatus::Success) return fail(out.model.status, out.model.failure);
  const double n = moments.n;
  const JohansenEigen* free = &out.eigen;
  if (spec.deterministics.restricted) {
    JohansenSpecification unrestricted = spec;
    unrestricted.deterministics.restricted = false;
    const JohansenMoments um = ComputeJohansenMoments(unrestricted);
    if (um.status != NumericStatus::Success) return fail(um.status, um.failure);
    out.unrestrictedEigen = SolveJohansenEigen(um.skk, um.skoSooSok);
    if (out.unrestrictedEigen->status != NumericStatus::Success)
      return fail(out.unrestrictedEigen->status, out.unrestrictedEigen->failure);
    out.unrestrictedModel = EstimateVecmGivenBeta(
        unrestricted, StandardizeCointVectors(out.unrestrictedEigen->vectors.leftCols(rank)), false);
    if (out.unrestrictedModel->status != NumericStatus::Success)
      return fail(out.unrestrictedModel->status, out.unrestrictedModel->failure);
    free = &*out.unrestrictedEigen;
    // The restricted problem has k + 1 eigenvalues; the last takes no part.
    out.restrictionLR = std::abs(n * (LogOneMinus(free->lambda, rank, k) - LogOneMinus(out.eigen.lambda, rank, k)));
    out.restrictionDf = k - rank;
  }
  out.logLikTerm = n / 2 * LogOneMinus(free->lambda, 0, rank);
  out.status = NumericStatus::Success;
  out.failure = JohansenFailure::None;
  return out;
}

BetaRestrictionTest TestBetaRestriction(const Eigen::Ref<const Eigen::MatrixXd>& skk,
                                        const Eigen::Ref<const Eigen::MatrixXd>& skoSooSok,
                                        const Eigen::Ref<const Eigen::VectorXd>& lambda, int n, int rank,
                                        const Eigen::Ref<const Eigen::MatrixXd>& H) {
  BetaRestrictionTest out;
  const int k = static_cast<int>(skk.rows());
  const int s = static_cast<int>(H.cols());
  if (k < 2 || skk.cols() != k || skoSooSok.rows() != k || skoSooSok.cols() != k || lambda.size() < rank || rank < 1 ||
      rank >= k || n < 1)
    return out;
  const auto refuse = [&out](BetaRestrictionRefusal why) {
    out.refusal = why;
    return out;
  };
  if (H.rows() != k) return refuse(BetaRestrictionRefusal::WrongRows);
  if (s < 1) return refuse(BetaRestrictionRefusal::NoColumns);
  if (s >= k) return refuse(BetaRestrictionRefusal::TooManyColumns);
  if (!H.allFinite()) return refuse(BetaRestrictionRefusal::NotFinite);
  const SymmetricEigenResult gram = SymmetricEigen(H.transpose() * H);
  if (gram.status != NumericStatus::Success || gram.d(s - 1) < 1e-10)
    return refuse(BetaRestrictionRefusal::NotFullRank);
  if (AnyAtOne(lambda, rank)) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::EigenvalueAtOne;
    return out;
  }
  const auto solve = [&out](const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) -> std::optional<Eigen::VectorXd> {
    const JohansenEigen e = SolveJohansenEigen(b, (a + a.transpose()) / 2);
    if (e.status != NumericStatus::Success) {
      out.status = e.status == NumericStatus::InvalidInput ? NumericStatus::NumericalIssue : e.status;
      out.failure = e.failure;
      return std::nullopt;
    }
    return e.lambda;
  };
  const double dn = n;
  const Eigen::MatrixXd s11 = H.transpose() * skk * H;
  const auto rho = solve(H.transpose() * skoSooSok * H, s11);
  if (!rho) return out;
  double restricted = LogOneMinus(*rho, 0, std::min(s, rank));
  out.restrictedLambda = rho->head(std::min(s, rank));
  if (s >= rank) {
    out.form = BetaRestrictionForm::AllVectors;
    out.df = rank * (k - s);
  } else {
    // b = (H, psi): the likelihood of any b depends on the data only through
    // |b'(Skk - M) b| / |b'Skk b|, M = Sko Soo^-1 Sok. With H fixed that
    // ratio factors into the part of H and the part of psi once both
    // matrices are taken conditional on H'y; psi then solves the reduced
    // eigenproblem on the orthogonal complement of H.
    out.form = BetaRestrictionForm::KnownVectors;
    out.df = s * (k - rank);
    const Eigen::MatrixXd a = skk - skoSooSok;
    const MatrixInversionResult i11 = InvertMatrix(s11);
    const MatrixInversionResult ia = InvertMatrix(Eigen::MatrixXd(H.transpose() * a * H));
    if (i11.singular != 0 || ia.singular != 0) {
      out.status = NumericStatus::NumericalIssue;
      out.failure = JohansenFailure::SingularLevels;
      return out;
    }
    const Eigen::MatrixXd d = skk - skk * H * i11.inverse * H.transpose() * skk;
    const Eigen::MatrixXd nn = a - a * H * ia.inverse * H.transpose() * a;
    // The complement: eigenvectors of H H' whose eigenvalues are 0.
    const SymmetricEigenResult hh = SymmetricEigen(H * H.transpose());
    const Eigen::MatrixXd perp = hh.V.rightCols(k - s);
    const Eigen::MatrixXd dp = perp.transpose() * d * perp;
    const auto star = solve(dp - perp.transpose() * nn * perp, dp);
    if (!star) return out;
    restricted += LogOneMinus(*star, 0, rank - s);
    out.restrictedLambda.conservativeResize(rank);  // rho(0..s-1), then lambda*
    out.restrictedLambda.tail(rank - s) = star->head(rank - s);
  }
  out.lr = std::abs(dn * (LogOneMinus(lambda, 0, rank) - restricted));
  out.status = NumericStatus::Success;
  out.failure = JohansenFailure::None;
  return out;
}

std::vector<Eigen::MatrixXd> VecmLevelsLags(const VecmEstimate& estimate) {
  const Eigen::Index k = estimate.alpha.rows();
  if (k == 0) return {};
  const Eigen::MatrixXd pi = estimate.alpha * estimate.beta.topRows(k).transpose();
  const auto& g = estimate.shortRun;
  const size_t p = g.size() + 1;
  std::vector<Eigen::MatrixXd> f(p);
  const Eigen::MatrixXd identity = Eigen::MatrixXd::Identity(k, k);
  if (p == 1) {
    f[0] = identity + pi;
    return f;
  }
  f[0] = identity + g[0];
  for (size_t l = 1; l + 1 < p; ++l) f[l] = g[l] - g[l - 1];
  f[p - 1] = pi - g[p - 2];
  return f;
}

VecmResponses VecmInnovationResponses(const VecmEstimate& estimate, int horizon) {
  VecmResponses out;
  if (estimate.status != NumericStatus::Success || horizon < 0) return out;
  const LLDecompositionResult ll = LLDecomposition(estimate.omega);
  if (ll.status != NumericStatus::Success) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.L = ll.L;
  out.response = VarMovingAverage(VecmLevelsLags(estimate), out.L, horizon);
  out.status = NumericStatus::Success;
  return out;
}

}  // namespace tav

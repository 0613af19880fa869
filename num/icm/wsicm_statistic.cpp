/*
 * Computes a distance between an observed and a simulated series, weighted by how alike the recent
 * pasts of a third, conditioning series are at each pair of times. PrepareWsicm does the work that
 * depends on the conditioning series alone, and WsicmStatistic reads its result without changing
 * it, so one preparation serves many samples. Both loop over pairs s < t through RunRows, which
 * runs rows inline or on a pool, and both use PairWeightRow, either once up front or again in each
 * call when the triangle was not kept. WsicmStatisticDirect reaches the same quantity by plain
 * loops and shares only the moments, Transform and SinXOverX with them.
 */
#include "num/icm/wsicm_statistic.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "num/core/block_pool.h"

namespace tav {
namespace {

// Near zero sin(x)/x is about 1 - x*x/6, so returning 1 up to this cut is off by less than 2e-9.
constexpr double kSincCut = 0.0001;
constexpr int kRowsPerBlock = 8;

// sinc(a - b) from the sines and cosines of a and b.
inline double SincOfDifference(double a, double b, double sa, double ca, double sb, double cb) {
  const double d = a - b;
  // For a == b this is 0/0, a NaN that the select on the next line discards. The division
  // therefore needs no branch ahead of it.
  const double v = (sa * cb - ca * sb) / d;
  return std::fabs(d) <= kSincCut ? 1.0 : v;
}

// The arctangent bounds the result by c * pi / 2, about 7.85 for c = 5, however extreme y is. The
// divisor is never 0 because RunningMeanAndScale replaces a zero scale with 1.
Eigen::VectorXd Transform(const Eigen::VectorXd& y, const RunningMoments& m, double c) {
  Eigen::VectorXd x(y.size());
  for (Eigen::Index t = 0; t < y.size(); ++t) x(t) = c * std::atan((y(t) - m.mean(t)) / m.scale(t));
  return x;
}

// Indexed by lag directly, so element 0 is an unused 0. A base of 0.9 with two lags gives {0, 0.9,
// 0.81}.
std::vector<double> Weights(const WsicmSettings& s) {
  std::vector<double> w(static_cast<std::size_t>(s.lags) + 1, 0.0);
  for (int m = 1; m <= s.lags; ++m) w[static_cast<std::size_t>(m)] = std::pow(s.weightBase, m);
  return w;
}

// Q(s, t) for t = s+1..n-1 into out[0..n-s-2].
void PairWeightRow(const WsicmPreparation& p, const std::vector<double>& w, int s, std::vector<double>& product,
                   double* out) {
  const int n = p.n, lags = p.settings.lags, count = n - s - 1;
  // Each row restarts its products at 1. The vector is the caller's, so its capacity carries over
  // from row to row.
  product.assign(static_cast<std::size_t>(count), 1.0);
  for (int j = 0; j < count; ++j) out[j] = 0.0;
  const double* xc = p.xc.data();
  const double* sn = p.sinXc.data();
  const double* cs = p.cosXc.data();
  double* prod = product.data();
  // After pass m, prod[j] holds the product over lags 1..m for t = s + 1 + j, so each further lag
  // costs one factor per pair. The passes must run in increasing m. The row needs s >= lags, or
  // xc[i] would be read before its start. For s = 3, m = 1, j = 0 the factor compares xc[2] with
  // xc[3], the values just before times 3 and 4.
  for (int m = 1; m <= lags; ++m) {
    const int i = s - m;
    const double a = xc[i], sa = sn[i], ca = cs[i], wm = w[static_cast<std::size_t>(m)];
    const int first = s + 1 - m;  // t - m for t = s + 1
    for (int j = 0; j < count; ++j) {
      const int k = first + j;
      prod[j] *= SincOfDifference(a, xc[k], sa, ca, sn[k], cs[k]);
      out[j] += wm * prod[j];
    }
  }
}

// Both row bounds are inclusive. Rows may run at the same time and in any order on a pool, so a
// callback may write only to storage owned by its row or by its worker index. Inline runs use
// worker 0.
void RunRows(BlockPool* pool, int firstRow, int lastRow, const std::function<void(int row, int worker)>& row) {
  const int rows = lastRow - firstRow + 1;
  if (rows <= 0) return;
  if (pool == nullptr || pool->Workers() == 1) {
    for (int s = firstRow; s <= lastRow; ++s) row(s, 0);
    return;
  }
  // Rounded up so a partial block is still run: 20 rows give 27 / 8 = 3 blocks, and the min below
  // trims the last one to 4 rows.
  const int blocks = (rows + kRowsPerBlock - 1) / kRowsPerBlock;
  pool->Run(blocks, [&](int block, int worker) {
    const int from = firstRow + block * kRowsPerBlock;
    const int to = std::min(lastRow, from + kRowsPerBlock - 1);
    for (int s = from; s <= to; ++s) row(s, worker);
  });
}

bool AllFinite(const Eigen::VectorXd& v) { return v.allFinite(); }

}  // namespace

double SinXOverX(double x) { return std::fabs(x) > kSincCut ? std::sin(x) / x : 1.0; }

RunningMoments RunningMeanAndScale(const Eigen::VectorXd& y) {
  const Eigen::Index n = y.size();
  RunningMoments r{Eigen::VectorXd::Zero(n), Eigen::VectorXd::Ones(n)};
  double sum = 0, squares = 0;
  for (Eigen::Index t = 1; t < n; ++t) {
    // Only y(t - 1) and earlier values enter element t, so no observation is standardised using
    // itself or its future. Element 0 keeps the initial mean 0 and scale 1.
    sum += y(t - 1);
    r.mean(t) = sum / static_cast<double>(t);
    const double d = y(t - 1) - r.mean(t);
    squares += d * d;
    if (t >= 2) {
      const double s = std::sqrt(squares / static_cast<double>(t));
      // A series that starts with equal values has no spread yet; a scale of 1 keeps the division
      // in Transform finite.
      r.scale(t) = s == 0.0 ? 1.0 : s;
    }
  }
  return r;
}

int WsicmMaximumLag(int n, double b) { return static_cast<int>(std::nearbyint(std::pow(static_cast<double>(n), b))); }

WsicmPreparation PrepareWsicm(const Eigen::VectorXd& conditioning, const WsicmSettings& settings, BlockPool* pool,
                              std::atomic<int>* rowsDone, std::size_t keptPairWeights) {
  WsicmPreparation p;
  p.settings = settings;
  p.n = static_cast<int>(conditioning.size());
  const int n = p.n, lags = settings.lags;
  // The negated comparisons also turn away NaN settings, which would pass a plain "<= 0" test.
  // Requiring n > lags + 1 leaves at least one pair and keeps the divisor n - lags - 1 positive. A
  // refused preparation keeps its initial InvalidInput status.
  if (lags < 1 || n <= lags + 1 || !(settings.weightBase > 0 && settings.weightBase < 1) || !(settings.range > 0) ||
      !std::isfinite(settings.range) || !AllFinite(conditioning))
    return p;
  p.moments = RunningMeanAndScale(conditioning);
  p.xc = Transform(conditioning, p.moments, settings.range);
  p.sinXc = p.xc.array().sin();
  p.cosXc = p.xc.array().cos();
  const std::vector<double> w = Weights(settings);
  for (int m = 1; m <= lags; ++m) p.weightSum += w[static_cast<std::size_t>(m)];

  const std::size_t rows = static_cast<std::size_t>(n - lags);
  // Counted in size_t, since 100000 rows already give about 5e9 pairs, too many for a 32-bit int.
  const std::size_t pairs = rows * (rows - 1) / 2;
  if (pairs <= keptPairWeights) {
    p.rowStart.assign(static_cast<std::size_t>(n), 0);
    std::size_t offset = 0;
    for (int s = lags; s < n - 1; ++s) {
      // Offsets are fixed before any row runs, so workers fill disjoint ranges without locking.
      // With n = 6 and lags = 2, rows 2, 3 and 4 hold 3, 2 and 1 weights and start at 0, 3 and 5.
      p.rowStart[static_cast<std::size_t>(s)] = offset;
      offset += static_cast<std::size_t>(n - s - 1);
    }
    p.pairWeights.assign(offset, 0.0);
    const int workers = pool ? pool->Workers() : 1;
    std::vector<std::vector<double>> products(static_cast<std::size_t>(workers));
    RunRows(pool, lags, n - 2, [&](int s, int worker) {
      PairWeightRow(p, w, s, products[static_cast<std::size_t>(worker)],
                    p.pairWeights.data() + p.rowStart[static_cast<std::size_t>(s)]);
      if (rowsDone) rowsDone->fetch_add(1, std::memory_order_relaxed);
    });
  } else if (rowsDone) {
    // No rows are formed here in this case, so the counter goes straight to its final value.
    rowsDone->store(n - lags - 1);
  }
  p.status = NumericStatus::Success;
  return p;
}

double WsicmStatistic(const WsicmPreparation& p, const Eigen::VectorXd& observed, const Eigen::VectorXd& simulated,
                      BlockPool* pool) {
  const int n = p.n, lags = p.settings.lags;
  if (p.status != NumericStatus::Success || observed.size() != n || simulated.size() != n)
    return std::numeric_limits<double>::quiet_NaN();
  if (!AllFinite(observed) || !AllFinite(simulated)) return std::numeric_limits<double>::quiet_NaN();
  const Eigen::VectorXd x1 = Transform(observed, p.moments, p.settings.range);
  const Eigen::VectorXd x2 = Transform(simulated, p.moments, p.settings.range);
  const Eigen::VectorXd s1 = x1.array().sin(), c1 = x1.array().cos();
  const Eigen::VectorXd s2 = x2.array().sin(), c2 = x2.array().cos();

  double diagonal = 0;
  // The terms with s == t: all lag products are 1 there and h reduces to 2 * (1 - sinc(x2 - x1)).
  // The 2 is left to the final return.
  for (int t = lags; t < n; ++t) diagonal += 1.0 - SinXOverX(x2(t) - x1(t));

  // A successful preparation has at least one pair, so an empty vector can only mean that the
  // weights were not kept.
  const bool kept = !p.pairWeights.empty();
  const std::vector<double> w = kept ? std::vector<double>{} : Weights(p.settings);
  const int workers = pool ? pool->Workers() : 1;
  std::vector<std::vector<double>> rowBuffers(static_cast<std::size_t>(workers)), products(rowBuffers.size());
  std::vector<double> rowSums(static_cast<std::size_t>(n), 0.0);
  RunRows(pool, lags, n - 2, [&](int s, int worker) {
    const double* q = nullptr;
    if (kept) {
      q = p.pairWeights.data() + p.rowStart[static_cast<std::size_t>(s)];
    } else {
      auto& buffer = rowBuffers[static_cast<std::size_t>(worker)];
      // Old contents don't matter, because PairWeightRow zeroes the whole row before adding to it.
      buffer.resize(static_cast<std::size_t>(n - s - 1));
      PairWeightRow(p, w, s, products[static_cast<std::size_t>(worker)], buffer.data());
      q = buffer.data();
    }
    const double a1 = x1(s), sa1 = s1(s), ca1 = c1(s), a2 = x2(s), sa2 = s2(s), ca2 = c2(s);
    const double *X1 = x1.data(), *S1 = s1.data(), *C1 = c1.data();
    const double *X2 = x2.data(), *S2 = s2.data(), *C2 = c2.data();
    double sum = 0;
    for (int t = s + 1; t < n; ++t) {
      const double h =
          SincOfDifference(a1, X1[t], sa1, ca1, S1[t], C1[t]) + SincOfDifference(a2, X2[t], sa2, ca2, S2[t], C2[t]) -
          SincOfDifference(a1, X2[t], sa1, ca1, S2[t], C2[t]) - SincOfDifference(a2, X1[t], sa2, ca2, S1[t], C1[t]);
      // Column t of row s sits at t - s - 1, as the row starts at t = s + 1.
      sum += h * q[t - s - 1];
    }
    // One slot per row rather than a shared total: floating-point addition depends on order, and
    // workers finish in no fixed order.
    rowSums[static_cast<std::size_t>(s)] = sum;
  });
  double pairs = 0;
  for (int s = lags; s < n - 1; ++s) pairs += rowSums[static_cast<std::size_t>(s)];
  // h and the pair weights are symmetric in s and t, so doubling the s < t half covers the other
  // half. The same 2 completes the diagonal, whose lag products of 1 leave just the sum of the
  // weights.
  return 2.0 * (diagonal * p.weightSum + pairs) / static_cast<double>(n - lags - 1);
}

double WsicmStatisticDirect(const Eigen::VectorXd& conditioning, const Eigen::VectorXd& observed,
                            const Eigen::VectorXd& simulated, const WsicmSettings& settings) {
  const int n = static_cast<int>(conditioning.size()), lags = settings.lags;
  if (lags < 1 || n <= lags + 1 || observed.size() != n || simulated.size() != n)
    return std::numeric_limits<double>::quiet_NaN();
  const RunningMoments mo = RunningMeanAndScale(conditioning);
  const double c = settings.range;
  const Eigen::VectorXd xc = Transform(conditioning, mo, c), x1 = Transform(observed, mo, c),
                        x2 = Transform(simulated, mo, c);
  double d0 = 0;
  for (int t = lags; t < n; ++t) d0 += 1.0 - SinXOverX(x2(t) - x1(t));
  // Each lag's sum starts from the diagonal, which is the same for all lags. Element 0 is never
  // read.
  std::vector<double> T(static_cast<std::size_t>(lags) + 1, d0);
  for (int s = lags; s < n - 1; ++s) {
    for (int t = s + 1; t < n; ++t) {
      const double g =
          SinXOverX(x1(s) - x1(t)) + SinXOverX(x2(s) - x2(t)) - SinXOverX(x1(s) - x2(t)) - SinXOverX(x2(s) - x1(t));
      double product = 1;
      for (int m = 1; m <= lags; ++m) {
        product *= SinXOverX(xc(s - m) - xc(t - m));
        // Adding inside the lag loop records the product as it stands after m factors, so one pass
        // over the pair serves all depths.
        T[static_cast<std::size_t>(m)] += g * product;
      }
    }
  }
  double w = 0;
  for (int m = 1; m <= lags; ++m)
    w += std::pow(settings.weightBase, m) * 2.0 * T[static_cast<std::size_t>(m)] / static_cast<double>(n - lags - 1);
  return w;
}

}  // namespace tav

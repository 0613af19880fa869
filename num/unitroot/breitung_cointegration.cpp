/*
 * Turns k series into generalized eigenvalues, tests the rank with their scaled sums, and
 * simulates the same statistic on random walks. Actual and simulated data both pass through
 * EigenvaluesOfColumns, so they share cleaning, arithmetic and refusals. BreitungRankTest yields
 * one statistic for each r; the simulation expects the caller to hand such statistics back in
 * run.observed. Its workers share only read-only cell setups and atomics, write to scratch of
 * their own and to counters of their block, and the counters are merged after the pool has run.
 */
#include "num/unitroot/breitung_cointegration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "num/core/block_pool.h"
#include "num/linalg/symmetric_eigen.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "num/unitroot/autocorrelation_ratio_tests.h"
#include "num/unitroot/cointegration_tables.h"

namespace tav {
namespace {

using BreitungColumns = std::vector<std::vector<double>>;

// An eigenvalue of the partial-sum matrix at or below this share of the
// largest is rounding noise: the matrix is singular.
constexpr double kPartialSumSingularShare = 1e-13;

// Replications a block: enough to spread well over the workers, few enough
// that a stop is seen soon.
constexpr int kBreitungBlock = 64;

double BreitungLargest(const std::vector<double>& x) {
  double largest = 0;
  for (const double v : x) largest = std::max(largest, std::fabs(v));
  return largest;
}

// Demeans or detrends the first k columns of z in place and fills c with the
// k generalized eigenvalues, ascending. The columns hold n values each.
BreitungIssue EigenvaluesOfColumns(BreitungColumns& z, size_t k, bool drift, Eigen::VectorXd& c) {
  // All columns take their length from the first, so k must be at least 1 and the columns equally
  // long. k must not exceed 8 either, the size of the fixed arrays below; both callers check this.
  const size_t n = z[0].size();
  const auto nd = static_cast<double>(n);
  for (size_t j = 0; j < k; ++j) {
    std::vector<double>& x = z[j];
    const double before = BreitungLargest(x);
    if (drift) {
      DetrendSeries(x);
    } else {
      double mean = 0;
      // Dividing each term keeps the running mean within the range of the data, where a plain sum
      // of huge values could overflow.
      for (const double v : x) mean += v / nd;
      for (double& v : x) v -= mean;
    }
    // A constant (or, detrended, exactly linear) series leaves only rounding
    // noise, which must not pass for variation.
    if (!(BreitungLargest(x) > 1e-12 * before)) return {BreitungFailure::ConstantSeries, static_cast<int>(j)};
  }
  // L = (1/n) sum z(t) z(t)' and P = (1/n) sum Z(t) Z(t)', Z(t) the partial
  // sum up to and including t: every element summed over t at once, so the
  // sums do not wait on one another.
  std::array<double, 8> Z{};
  std::array<std::array<double, 8>, 8> l{}, p{};
  for (size_t t = 0; t < n; ++t) {
    // All partial sums advance to t before any product is formed. Updating Z[i] inside the next
    // loop would pair it with a Z[j] that still lacks step t.
    for (size_t i = 0; i < k; ++i) Z[i] += z[i][t];
    for (size_t i = 0; i < k; ++i) {
      const double zi = z[i][t];
      for (size_t j = i; j < k; ++j) {
        l[i][j] += zi * z[j][t];
        p[i][j] += Z[i] * Z[j];
      }
    }
  }
  const auto K = static_cast<Eigen::Index>(k);
  Eigen::MatrixXd L(K, K), P(K, K);
  for (size_t i = 0; i < k; ++i) {
    for (size_t j = i; j < k; ++j) {
      const auto a = static_cast<Eigen::Index>(i);
      const auto b = static_cast<Eigen::Index>(j);
      // Only the upper triangle was summed; the mirror image is filled in here, so both matrices
      // are exactly symmetric.
      L(a, b) = L(b, a) = l[i][j] / nd;
      P(a, b) = P(b, a) = p[i][j] / nd;
    }
  }
  // The eigenvalues of P are taken first only to judge its rank: d(0) is the largest and d(K - 1)
  // the smallest. The negated comparison also refuses a NaN.
  const SymmetricEigenResult partial = SymmetricEigen(P);
  if (partial.status == NumericStatus::NoConvergence) return {BreitungFailure::NoConvergence};
  if (partial.status != NumericStatus::Success || !(partial.d(K - 1) > kPartialSumSingularShare * partial.d(0)))
    return {BreitungFailure::SingularPartialSums};
  const GeneralizedEigenResult g = GeneralizedEigen(L, P);
  if (g.status == NumericStatus::NoConvergence) return {BreitungFailure::NoConvergence};
  if (g.status != NumericStatus::Success || !g.lambda.allFinite()) return {BreitungFailure::SingularPartialSums};
  // The solver's order is reversed to give ascending values, on which BreitungRankTest relies when
  // it sums the smallest ones.
  c = g.lambda.reverse();
  return {};
}

// Falls back on a number counted from 1: index 2 with only two names gives "series 3".
std::string BreitungSeriesName(int series, const std::vector<std::string>& names) {
  if (series >= 0 && static_cast<size_t>(series) < names.size()) return names[static_cast<size_t>(series)];
  return "series " + std::to_string(series + 1);
}

// The fixed inputs of one (case, r) pair, read by all workers. Its position in the list matches
// that of its result cell.
struct BreitungCellSetup {
  bool drift = false;
  int r = 0;
  double observed = 0, critical10 = 0, critical5 = 0;
};

}  // namespace

// The switch has no default, so a compiler can warn when an enumerator is added without a
// sentence; the return after it serves values outside the enumeration.
std::string BreitungIssueMessage(const BreitungIssue& issue, const std::vector<std::string>& names) {
  switch (issue.failure) {
    case BreitungFailure::None:
      return {};
    case BreitungFailure::BadInput:
      return "Breitung's test needs 1 to 8 series whose values are all numbers.";
    case BreitungFailure::FewerObservationsThanSeries:
      return "Breitung's test needs more observations than series.";
    case BreitungFailure::ConstantSeries:
      return BreitungSeriesName(issue.series, names) +
             " is constant (or, detrended, an exact linear trend) over the chosen observations.";
    case BreitungFailure::SingularPartialSums:
      return "The matrix of the partial sums is singular (the series are collinear), so the test has no value.";
    case BreitungFailure::NoConvergence:
      return "The eigenvalues of the test did not converge within 50 Jacobi sweeps.";
  }
  return {};
}

BreitungEigenResult BreitungEigenvalues(const Eigen::MatrixXd& y, bool drift) {
  BreitungEigenResult out;
  const Eigen::Index n = y.rows();
  const Eigen::Index k = y.cols();
  if (k < 1 || k > 8 || !y.allFinite()) {
    out.issue = {BreitungFailure::BadInput};
    return out;
  }
  // After demeaning, the last partial sum is 0, so P has rank n - 1 at most. Detrending also makes
  // the partial sums add up to 0 and costs one more rank; n = k + 1 then passes here and is left
  // to the eigenvalue check on P.
  if (n <= k) {
    out.issue = {BreitungFailure::FewerObservationsThanSeries};
    return out;
  }
  BreitungColumns z(static_cast<size_t>(k));
  // The columns are copied because the cleaning overwrites them; y stays as the caller gave it.
  for (Eigen::Index j = 0; j < k; ++j) z[static_cast<size_t>(j)].assign(y.col(j).begin(), y.col(j).end());
  out.issue = EigenvaluesOfColumns(z, static_cast<size_t>(k), drift, out.c);
  return out;
}

BreitungCase BreitungRankTest(const Eigen::MatrixXd& y, bool drift) {
  BreitungCase out;
  out.drift = drift;
  out.n = static_cast<int>(y.rows());
  out.k = static_cast<int>(y.cols());
  BreitungEigenResult eigen = BreitungEigenvalues(y, drift);
  out.issue = eigen.issue;
  if (out.issue.failure != BreitungFailure::None) return out;
  out.eigenvalues = std::move(eigen.c);
  const int k = out.k;
  // The conversion to double precedes the product, which in int would overflow for long series.
  const double n2 = static_cast<double>(out.n) * out.n;
  // k doubles as the mark for "no r accepted yet". Since r stays below k, the first accepted r
  // clears the mark and later ones cannot replace it.
  out.r10 = k;
  out.r5 = k;
  for (int r = 0; r < k; ++r) {
    BreitungRankLine line;
    line.r = r;
    double sum = 0;
    // With k = 3 and r = 1 this adds eigenvalues 0 and 1, and the sum is compared with the
    // critical values for q = 2.
    for (int i = 0; i < k - r; ++i) sum += out.eigenvalues(i);
    line.statistic = n2 * sum;
    // The lookup's error text can be ignored: k has passed the 1..8 check, so k - r is a key of
    // the table.
    line.critical10 = BreitungCointegrationCritical(k - r, drift, 10).value;
    line.critical5 = BreitungCointegrationCritical(k - r, drift, 5).value;
    if (line.statistic <= line.critical10 && out.r10 == k) out.r10 = r;
    if (line.statistic <= line.critical5 && out.r5 == k) out.r5 = r;
    out.lines.push_back(line);
  }
  return out;
}

BreitungSimulationResult SimulateBreitungPValues(const BreitungSimulation& run, const std::atomic<bool>* stop,
                                                 std::atomic<long>* done,
                                                 const std::function<void(long, long)>& progress) {
  BreitungSimulationResult result;
  const int k = run.k;
  // A run that cannot be simulated returns no cells, done = 0 and cancelled = false, so callers
  // must look at the cells.
  if (run.n < 2 || k < 1 || k > 8 || run.replications <= 0) return result;
  std::vector<BreitungCellSetup> cells;
  for (const bool drift : run.cases) {
    const std::vector<double>& observed = run.observed[drift ? 1 : 0];
    for (int r = 0; r < k; ++r) {
      // A missing actual statistic is read as 0. Only aboveObserved depends on it; the sizes of
      // the cell are unaffected.
      const double value = static_cast<size_t>(r) < observed.size() ? observed[static_cast<size_t>(r)] : 0;
      cells.push_back({drift, r, value, BreitungCointegrationCritical(k - r, drift, 10).value,
                       BreitungCointegrationCritical(k - r, drift, 5).value});
      result.cells.push_back({drift, r});
    }
  }
  // Rounded up, so the last block may be short: 10000 replications make 157 blocks, the last with
  // 16.
  const int blocksPerCell = (run.replications + kBreitungBlock - 1) / kBreitungBlock;
  const auto blocks = static_cast<int>(cells.size()) * blocksPerCell;
  const long total = static_cast<long>(cells.size()) * run.replications;
  // Each block has counters of its own, so workers need no lock, and the merged counts do not
  // depend on which worker ran what.
  std::vector<BreitungSimulatedCell> blockCounts(static_cast<size_t>(blocks));
  std::vector<long> blockDone(static_cast<size_t>(blocks), 0);
  std::atomic<long> finished{0};
  BlockPool pool(std::max(1, run.workers));
  const auto n = static_cast<size_t>(run.n);
  const double n2 = static_cast<double>(run.n) * run.n;
  // One set of k columns per worker, reused from block to block; a cell with q below k uses just
  // the first q.
  std::vector<BreitungColumns> scratch(static_cast<size_t>(pool.Workers()), BreitungColumns(static_cast<size_t>(k)));
  std::vector<Eigen::VectorXd> values(static_cast<size_t>(pool.Workers()));
  pool.Run(blocks, [&](int block, int worker) {
    // Blocks of a cell are contiguous. With 157 blocks per cell, block 159 is block 2 of cell 1
    // and covers replications 128 to 191.
    const BreitungCellSetup& cell = cells[static_cast<size_t>(block / blocksPerCell)];
    const auto q = static_cast<size_t>(k - cell.r);
    // The stream of a replication depends on the case, q and its number
    // alone, so a cell's counts are the same in any run that has it.
    const uint32_t cellSeed = PieceSeed(run.seed, static_cast<uint32_t>((cell.drift ? 16 : 0) + q));
    BreitungColumns& z = scratch[static_cast<size_t>(worker)];
    Eigen::VectorXd& c = values[static_cast<size_t>(worker)];
    BreitungSimulatedCell& count = blockCounts[static_cast<size_t>(block)];
    const int first = (block % blocksPerCell) * kBreitungBlock;
    const int last = std::min(run.replications, first + kBreitungBlock);
    for (int rep = first; rep < last; ++rep) {
      // Blocks that start after a stop also end up here; they add nothing but still report
      // progress.
      if (stop && stop->load(std::memory_order_relaxed)) break;
      // Both generators are built anew for each replication, so nothing carries over from what
      // this worker ran before.
      SeededUniform uniform(PieceSeed(cellSeed, static_cast<uint32_t>(rep)));
      PolarNormal normal;
      for (size_t j = 0; j < q; ++j) z[j].resize(n);
      // The walks start from their first step; the level they start from
      // is removed with the mean.
      std::vector<double> level(q, 0.0);
      // The order of the loops fixes which number goes to which walk; swapping them would change
      // the counts for a given seed.
      for (size_t t = 0; t < n; ++t)
        for (size_t j = 0; j < q; ++j) z[j][t] = level[j] += normal(uniform);
      // Any refusal counts as failed and stays out of the denominator of the shares.
      if (EigenvaluesOfColumns(z, q, cell.drift, c).failure != BreitungFailure::None) {
        ++count.failed;
      } else {
        const double statistic = n2 * c.sum();
        ++count.valid;
        // Strictly above, in line with BreitungRankTest, which accepts r when the statistic equals
        // the critical value.
        if (statistic > cell.observed) ++count.aboveObserved;
        if (statistic > cell.critical10) ++count.above10;
        if (statistic > cell.critical5) ++count.above5;
      }
      ++blockDone[static_cast<size_t>(block)];
      if (done) done->fetch_add(1, std::memory_order_relaxed);
    }
    const long ran = blockDone[static_cast<size_t>(block)];
    // fetch_add returns the old total, so ran is added once more. Calls from different threads may
    // reach progress out of order.
    const long now = finished.fetch_add(ran, std::memory_order_relaxed) + ran;
    if (progress) progress(now, total);
  });
  for (int block = 0; block < blocks; ++block) {
    BreitungSimulatedCell& cell = result.cells[static_cast<size_t>(block / blocksPerCell)];
    const BreitungSimulatedCell& part = blockCounts[static_cast<size_t>(block)];
    cell.aboveObserved += part.aboveObserved;
    cell.above10 += part.above10;
    cell.above5 += part.above5;
    cell.valid += part.valid;
    cell.failed += part.failed;
    result.done += blockDone[static_cast<size_t>(block)];
  }
  // Judged by the count, not the flag: a stop that arrives after the last replication leaves the
  // result complete.
  result.cancelled = result.done < total;
  return result;
}

}  // namespace tav

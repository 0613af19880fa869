#pragma once
// The Dickey-Fuller null distributions by simulation: random walks from
// standard normal steps, on each the regressions of the first difference on
// the lagged level without deterministic terms, with a constant, and with a
// constant and a linear trend. The suite's table of their quantiles (10000
// levels, columns rho 1 to 3 and tau 1 to 3) holds the limits as the sample
// grows, extrapolated from such a run; a smaller run checks the table.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tav {

// n(a) (rho) and the t-value of a (tau) of the regression of z(t) - z(t-1)
// on z(t-1), t = 2..n, and on no term, a constant, or a constant and t:
// columns rho 1, rho 2, rho 3, tau 1, tau 2, tau 3 (n the observations the
// regression uses). NaN where a fit is exact or n is below 5.
std::array<double, 6> DickeyFullerStatistics(std::span<const double> z);

struct DickeyFullerSimulationSettings {
  uint32_t seed = 0;
  int replications = 0;
  int sampleSize = 0;  // observations of each walk, the first a standard normal step from 0
};

// The statistics of every replication, a column each, sorted ascending.
// Replications are cut into blocks of 1000, block b drawing its steps from
// a stream of its own seed (seed + b), so the result does not depend on the
// threads (workers) that share the blocks. Replications with a NaN
// statistic are left out and counted in failed.
struct DickeyFullerDraws {
  std::array<std::vector<double>, 6> sorted;
  int failed = 0;
};
DickeyFullerDraws SimulateDickeyFuller(const DickeyFullerSimulationSettings& settings, int workers);

// The same walks seen twice: whole, and at every second observation (the
// walk of sampleSize / 2 observations whose steps are the original steps
// summed in pairs). The quantiles of a statistic at T observations move
// with 1/T towards their limit, so 2 q(T) - q(T/2) removes that term; on
// common walks the two quantiles err together and the difference stays
// nearly as precise as q(T) alone.
struct DickeyFullerDrawPair {
  DickeyFullerDraws whole, half;
};
DickeyFullerDrawPair SimulateDickeyFullerPair(const DickeyFullerSimulationSettings& settings, int workers);
// Merges the draws of another run (of other seeds) into `into`.
void MergeDickeyFullerDraws(DickeyFullerDrawPair& into, const DickeyFullerDrawPair& more);

// The table's records from sorted draws: record i (from 1) holds, per
// column, the smallest draw at or above which i/10000 of the draws lie (the
// empirical quantile of level i/10000), so record 10000 is the largest.
std::vector<std::array<float, 6>> DickeyFullerQuantileRecords(const std::array<std::vector<double>, 6>& sorted);

// The records of the limits: 2 q(T) - q(T/2) for each record's quantiles of
// the pair, every column then sorted so that it never decreases (the
// extrapolated noise can cross neighbours in the far tails, and sorting
// brings a column no further from the true quantile function).
std::vector<std::array<float, 6>> DickeyFullerLimitRecords(const DickeyFullerDrawPair& draws);

// The Monte Carlo standard error of the quantile of level p (in (0, 1))
// in a column of quantiles at evenly spaced levels (the table's records)
// made from R draws: sqrt(p(1 - p)/R) times the slope of the quantile
// function at p, taken in the log-odds of the level over half a percent on
// either side of p (so that it holds in the far tails, where the records
// lie to one side of p only), and never from the last record (the largest
// draw): from 99.99 % on, over the two records below it. NaN for fewer
// than three records.
double QuantileMonteCarloError(std::span<const float> column, double p, int replications);

// The Monte Carlo standard error of a limit of the table (a column of
// DickeyFullerLimitRecords of R draws): each limit is 2 q(T) - q(T/2) of two
// quantiles of the same walks, whose errors do not cancel in full, so its
// spread exceeds the error of one quantile. The generator's groups (the
// errors in the comment of dickey_fuller_table.txt) stand on average 1.14
// to 1.23 times above QuantileMonteCarloError at 0.1, 1 and 99 percent,
// less towards the median: the error is the one of a quantile times
// kDickeyFullerExtrapolationSpread, which covers them.
inline constexpr double kDickeyFullerExtrapolationSpread = 1.25;
double DickeyFullerLimitError(std::span<const float> column, double p, int replications);

}  // namespace tav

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

// The same walks, and how they pair: for each of `records` (1 to 10000) and
// each column, the share of the walks whose statistic lies at or below the
// quantile of that record's level both whole and at every second
// observation (each quantile the run's own). The two quantiles of a limit
// err together as far as these events coincide.
struct DickeyFullerPairing {
  DickeyFullerDrawPair draws;
  std::vector<std::array<double, 6>> jointShares;  // one per record asked for
};
DickeyFullerPairing SimulateDickeyFullerPairing(const DickeyFullerSimulationSettings& settings, int workers,
                                                std::span<const int> records);
// The correlation of the events {whole at or below its quantile of level p}
// and {half at or below its own} from the share of walks with both.
double DickeyFullerIndicatorCorrelation(double jointShare, double p);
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

// The Monte Carlo standard error of a limit of the table (column
// `statistic`, 0 to 5, of DickeyFullerLimitRecords of R draws) at level p:
// each limit is 2 q1 - q2 of the quantiles q1 (whole walks) and q2 (every
// second observation) of the same walks. Their joint asymptotic normal
// distribution gives R var(2 q1 - q2) = p (1 - p) (4/f1^2 + 1/f2^2 -
// 4 rho/(f1 f2)), rho the correlation of the events below either quantile
// (DickeyFullerIndicatorCorrelation); with the densities of T and T/2 alike
// (they differ by terms of 1/T), the error is QuantileMonteCarloError of
// the column times sqrt(5 - 4 rho). Rho is the one the table's own walks
// show (dickey_fuller_pairing.inc, written by the table's generator), taken
// between its levels in the log-odds of the level. A fixed factor of 1.25
// on one quantile's error stated errors 1.15 to 1.26 times the spread of
// independent groups of walks; this one stays within a tenth of it in the
// tails and in the middle alike.
double DickeyFullerLimitError(std::span<const float> column, double p, int replications, int statistic);

// The correlation rho of the table's walks at level p in column `statistic`.
double DickeyFullerPairedCorrelation(double p, int statistic);

// The levels (records) at which the generator of the table states rho.
inline constexpr int kDickeyFullerPairingRecords[] = {1,    2,    5,    10,   20,   50,   100,  200,  500,
                                                      1000, 2000, 3000, 5000, 7000, 8000, 9000, 9500, 9800,
                                                      9900, 9950, 9980, 9990, 9995, 9998, 9999};

}  // namespace tav

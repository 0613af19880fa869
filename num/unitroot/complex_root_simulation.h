#pragma once
// The null distributions of the complex unit root statistic by simulation,
// from which the suite's table of its quantiles (10000 levels, a column for
// each count of cycles m = 1..20) is made, and a smaller run checks it.
//
// The null model of column m: the series is the sum of m independent
// components x_j(t) = 2 cos(xi_j) x_j(t-1) - x_j(t-2) + e_j(t), each with a
// pair of complex-conjugate unit roots at its frequency xi_j, started from
// x_j(0) = x_j(-1) = 0, with standard normal e_j; the frequencies lie evenly
// inside (0, pi), xi_j = pi (2j - 1) / (2m), none at a real root. The
// statistic is the test's own (num/unitroot/complex_unit_root.h): the
// largest rho hat / n at exactly those frequencies, the periodogram taken on
// the raw sums and the variance of the whole sample. For one cycle the
// limit distribution does not depend on the frequency; for two or more it
// depends on the relative sizes of the components (their frequencies matter
// only through being apart by more than 2 pi / n), and the table takes them
// of equal size.
#include <cstdint>
#include <span>
#include <vector>

namespace tav {

struct ComplexRootSimulationSettings {
  uint32_t seed = 0;
  int replications = 0;
  int sampleSize = 0;  // n of every series
  int cycles = 20;     // columns 1..cycles are simulated
};

// Column m's frequencies.
std::vector<double> ComplexRootNullFrequencies(int m);

// The statistic of every replication, a column per count of cycles, in the
// order of the replications. Replications are cut into blocks of 1000; block
// b of column m draws its errors from a stream of its own seed (seed + 20 b
// + m - 1), so the draws do not depend on the threads (workers) sharing the
// blocks, nor on how many columns or replications a run asks for: a smaller
// run repeats the first draws of a larger one.
std::vector<std::vector<float>> SimulateComplexRootStatistics(const ComplexRootSimulationSettings& settings,
                                                              int workers);

// The table's column from the draws of one count of cycles: record i (from
// 1) holds the smallest draw at or above which i/10000 of the draws lie.
std::vector<float> ComplexRootQuantileColumn(std::vector<float> draws);

}  // namespace tav

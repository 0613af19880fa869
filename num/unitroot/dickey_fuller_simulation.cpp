#include "num/unitroot/dickey_fuller_simulation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "num/core/block_pool.h"
#include "num/core/not_a_number.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

constexpr int kDickeyFullerBlock = 1000;
constexpr int kRecords = 10000;

// The rank (from 1) of record i's quantile among R sorted draws: ceil(i R / 10000).
long long RecordRank(long long i, long long R) { return std::max(1LL, (i * R + kRecords - 1) / kRecords); }

// Rho at the generator's levels, per column (dickey_fuller_pairing.inc).
constexpr double kPairing[std::size(kDickeyFullerPairingRecords)][6] = {
#include "num/unitroot/dickey_fuller_pairing.inc"
};

}  // namespace

std::array<double, 6> DickeyFullerStatistics(std::span<const double> z) {
  std::array<double, 6> out{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
  const auto n = static_cast<long>(z.size()) - 1;  // observations of the regression
  if (n < 4) return out;
  // Moments of (x = z(t-1), 1, s) and d = z(t) - z(t-1), s = t - (n + 1)/2
  // centred so that the trend column is orthogonal to the constant.
  double sx = 0, sxx = 0, sd = 0, sdd = 0, sxd = 0, ssx = 0, ssd = 0;
  const double centre = static_cast<double>(n + 1) / 2.0;
  for (long t = 1; t <= n; ++t) {
    const double x = z[static_cast<size_t>(t - 1)];
    const double d = z[static_cast<size_t>(t)] - x;
    const double s = static_cast<double>(t) - centre;
    sx += x;
    sxx += x * x;
    sd += d;
    sdd += d * d;
    sxd += x * d;
    ssx += s * x;
    ssd += s * d;
  }
  const double N = static_cast<double>(n);
  const double sss = N * (N * N - 1.0) / 12.0;
  // Each case's a and its variance from the moments partialled out of the
  // deterministic terms (the trend is orthogonal to the constant).
  const double xx[3] = {sxx, sxx - sx * sx / N, sxx - sx * sx / N - ssx * ssx / sss};
  const double xd[3] = {sxd, sxd - sx * sd / N, sxd - sx * sd / N - ssx * ssd / sss};
  const double dd[3] = {sdd, sdd - sd * sd / N, sdd - sd * sd / N - ssd * ssd / sss};
  for (int c = 0; c < 3; ++c) {
    if (!(xx[c] > 0)) continue;
    const double a = xd[c] / xx[c];
    const double ssr = dd[c] - a * xd[c];
    const double df = N - 1.0 - c;
    if (!(ssr > 0) || df < 1) continue;
    out[static_cast<size_t>(c)] = N * a;
    out[static_cast<size_t>(c) + 3] = a / std::sqrt(ssr / df / xx[c]);
  }
  return out;
}

namespace {

using Statistics = std::array<double, 6>;

// Every replication's statistics on its walk and, when `half`, on the walk
// at every second observation too.
void SimulateWalks(const DickeyFullerSimulationSettings& settings, int workers, std::vector<Statistics>& whole,
                   std::vector<Statistics>* half) {
  const int R = std::max(settings.replications, 0);
  const int T = settings.sampleSize;
  const int blocks = (R + kDickeyFullerBlock - 1) / kDickeyFullerBlock;
  whole.assign(static_cast<size_t>(R), Statistics{});
  if (half) half->assign(static_cast<size_t>(R), Statistics{});
  BlockPool pool(std::max(workers, 1));
  pool.Run(blocks, [&](int b, int) {
    SeededUniform uniform(settings.seed + static_cast<uint32_t>(b));
    PolarNormal normal;
    std::vector<double> z(static_cast<size_t>(std::max(T, 0)));
    std::vector<double> everySecond(z.size() / 2);
    const int end = std::min(R, (b + 1) * kDickeyFullerBlock);
    for (int r = b * kDickeyFullerBlock; r < end; ++r) {
      double level = 0;
      for (double& v : z) v = level += normal(uniform);
      whole[static_cast<size_t>(r)] = DickeyFullerStatistics(z);
      if (!half) continue;
      for (size_t k = 0; k < everySecond.size(); ++k) everySecond[k] = z[2 * k + 1];
      (*half)[static_cast<size_t>(r)] = DickeyFullerStatistics(everySecond);
    }
  });
}

DickeyFullerDraws SortedDraws(const std::vector<Statistics>& stats) {
  DickeyFullerDraws draws;
  for (const auto& s : stats) {
    if (std::any_of(s.begin(), s.end(), [](double v) { return std::isnan(v); })) {
      ++draws.failed;
      continue;
    }
    for (size_t c = 0; c < 6; ++c) draws.sorted[c].push_back(s[c]);
  }
  for (auto& column : draws.sorted) std::sort(column.begin(), column.end());
  return draws;
}

void MergeDraws(DickeyFullerDraws& into, const DickeyFullerDraws& more) {
  for (size_t c = 0; c < 6; ++c) {
    std::vector<double> merged;
    merged.reserve(into.sorted[c].size() + more.sorted[c].size());
    std::merge(into.sorted[c].begin(), into.sorted[c].end(), more.sorted[c].begin(), more.sorted[c].end(),
               std::back_inserter(merged));
    into.sorted[c] = std::move(merged);
  }
  into.failed += more.failed;
}

}  // namespace

DickeyFullerDraws SimulateDickeyFuller(const DickeyFullerSimulationSettings& settings, int workers) {
  std::vector<Statistics> stats;
  SimulateWalks(settings, workers, stats, nullptr);
  return SortedDraws(stats);
}

DickeyFullerDrawPair SimulateDickeyFullerPair(const DickeyFullerSimulationSettings& settings, int workers) {
  return SimulateDickeyFullerPairing(settings, workers, {}).draws;
}

DickeyFullerPairing SimulateDickeyFullerPairing(const DickeyFullerSimulationSettings& settings, int workers,
                                                std::span<const int> records) {
  std::vector<Statistics> whole, half;
  SimulateWalks(settings, workers, whole, &half);
  DickeyFullerPairing out{{SortedDraws(whole), SortedDraws(half)}, {}};
  const auto anyNaN = [](const Statistics& s) {
    return std::any_of(s.begin(), s.end(), [](double v) { return std::isnan(v); });
  };
  std::vector<unsigned char> valid(whole.size());
  for (size_t r = 0; r < whole.size(); ++r) valid[r] = !anyNaN(whole[r]) && !anyNaN(half[r]);
  for (const int record : records) {
    std::array<double, 6> share{};
    for (size_t c = 0; c < 6; ++c) {
      const auto& w = out.draws.whole.sorted[c];
      const auto& h = out.draws.half.sorted[c];
      if (w.empty() || h.empty()) continue;
      const double q1 = w[static_cast<size_t>(RecordRank(record, static_cast<long long>(w.size())) - 1)];
      const double q2 = h[static_cast<size_t>(RecordRank(record, static_cast<long long>(h.size())) - 1)];
      long long both = 0, count = 0;
      for (size_t r = 0; r < whole.size(); ++r) {
        if (!valid[r]) continue;
        ++count;
        both += whole[r][c] <= q1 && half[r][c] <= q2 ? 1 : 0;
      }
      share[c] = count > 0 ? static_cast<double>(both) / static_cast<double>(count) : kNaN;
    }
    out.jointShares.push_back(share);
  }
  return out;
}

double DickeyFullerIndicatorCorrelation(double jointShare, double p) { return (jointShare - p * p) / (p * (1 - p)); }

void MergeDickeyFullerDraws(DickeyFullerDrawPair& into, const DickeyFullerDrawPair& more) {
  MergeDraws(into.whole, more.whole);
  MergeDraws(into.half, more.half);
}

std::vector<std::array<float, 6>> DickeyFullerQuantileRecords(const std::array<std::vector<double>, 6>& sorted) {
  std::vector<std::array<float, 6>> records(kRecords);
  for (size_t c = 0; c < 6; ++c) {
    const auto R = static_cast<long long>(sorted[c].size());
    if (R == 0) continue;
    for (long long i = 1; i <= kRecords; ++i)
      records[static_cast<size_t>(i - 1)][c] = static_cast<float>(sorted[c][static_cast<size_t>(RecordRank(i, R) - 1)]);
  }
  return records;
}

std::vector<std::array<float, 6>> DickeyFullerLimitRecords(const DickeyFullerDrawPair& draws) {
  const auto whole = DickeyFullerQuantileRecords(draws.whole.sorted);
  const auto half = DickeyFullerQuantileRecords(draws.half.sorted);
  std::vector<std::array<float, 6>> records(whole.size());
  for (size_t c = 0; c < 6; ++c) {
    std::vector<double> column(whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
      column[i] = 2.0 * static_cast<double>(whole[i][c]) - static_cast<double>(half[i][c]);
    std::sort(column.begin(), column.end());
    for (size_t i = 0; i < whole.size(); ++i) records[i][c] = static_cast<float>(column[i]);
  }
  return records;
}

double QuantileMonteCarloError(std::span<const float> column, double p, int replications) {
  if (column.size() < 3 || replications <= 0 || !(p > 0 && p < 1)) return kNaN;
  // The slope of the quantile function over half a percent on either side
  // (fifty records), which the table resolves at every level. The last
  // record is the largest draw, no quantile of a level below 1, and a slope
  // that reaches it (from 99.99 % on) is many times the true one, so the
  // records taken stop one short of it.
  const auto size = static_cast<double>(column.size());
  const double h = std::min({0.005, p / 2, (1 - p) / 2});
  const auto record = [&](double level) { return std::clamp(std::round(level * size), 1.0, size - 1); };
  const double low = record(p - h), high = std::max(record(p + h), std::min(low + 1, size - 1));
  const double lowest = std::min(low, high - 1);
  const auto at = [&](double i) { return static_cast<double>(column[static_cast<size_t>(i) - 1]); };
  // The slope is taken in the log-odds of the level, in which the quantile
  // function of a tail is all but straight (a + c ln p for an exponential
  // tail, nearly so for a normal one), and turned into the slope in the
  // level at p. In the far tails the records about p lie to one side of it
  // only: a difference quotient in the level itself is the slope between
  // 0.01 and 0.02 percent, about 0.7 times the one at 0.01 percent, and the
  // error it gave stood some 1.4 times below the spread of the values.
  const auto logOdds = [&](double i) { return std::log(i / (size - i)); };
  const double perLogOdds = (at(high) - at(lowest)) / (logOdds(high) - logOdds(lowest));
  return perLogOdds / std::sqrt(p * (1 - p) * replications);
}

double DickeyFullerPairedCorrelation(double p, int statistic) {
  if (!(p > 0 && p < 1) || statistic < 0 || statistic > 5) return kNaN;
  const auto c = static_cast<size_t>(statistic);
  const auto logOdds = [](double level) { return std::log(level / (1 - level)); };
  const auto levelOf = [](size_t i) { return kDickeyFullerPairingRecords[i] / static_cast<double>(kRecords); };
  constexpr size_t kLevels = std::size(kDickeyFullerPairingRecords);
  if (p <= levelOf(0)) return kPairing[0][c];
  if (p >= levelOf(kLevels - 1)) return kPairing[kLevels - 1][c];
  size_t i = 1;
  while (levelOf(i) < p) ++i;
  const double a = logOdds(levelOf(i - 1)), b = logOdds(levelOf(i));
  const double w = (logOdds(p) - a) / (b - a);
  return (1 - w) * kPairing[i - 1][c] + w * kPairing[i][c];
}

double DickeyFullerLimitError(std::span<const float> column, double p, int replications, int statistic) {
  const double rho = DickeyFullerPairedCorrelation(p, statistic);
  return QuantileMonteCarloError(column, p, replications) * std::sqrt(std::max(5 - 4 * rho, 1.0));
}

}  // namespace tav

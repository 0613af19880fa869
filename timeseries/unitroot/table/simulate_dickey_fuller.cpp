// Makes dickey_fuller_table.txt, the source of TAVOLIN.DB3: the limits of
// the six Dickey-Fuller null distributions as the sample grows. Each of
// kReplications random walks of kSampleSize standard normal steps (from
// kSeed, a stream per block of 1000) gives the statistics at kSampleSize
// observations and, at every second observation, at half as many; the
// table holds 2 q(T) - q(T/2) at every level, which removes the 1/T term of
// the quantiles' approach to their limits.
//
// The Monte Carlo error of the table comes from kGroups runs of equal size
// (consecutive blocks, so together they are the whole run): the spread of
// their extrapolated quantiles over sqrt(kGroups). The table's comment and
// the standard error list the quantiles at 0.01, 0.1, 1, 5, 10, 50, 90,
// 95, 99, 99.9 and 99.99 percent with these errors; the committed table's
// own figures are in its comment.
//
// The errors a lookup states come from the pairing of the walks instead:
// at the levels kDickeyFullerPairingRecords, the correlation of the events
// below the quantile whole and below the quantile at every second
// observation (DickeyFullerIndicatorCorrelation), averaged over the groups,
// is written to num/unitroot/dickey_fuller_pairing.inc, from which
// DickeyFullerLimitError takes the error of 2 q(T) - q(T/2). Run by hand
// with at most `workers` threads:
//   simulate_dickey_fuller [workers] [pairing.inc] > dickey_fuller_table.txt
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "files/dickey_fuller_table.h"
#include "num/core/block_pool.h"
#include "num/unitroot/dickey_fuller_simulation.h"
#include "text/core/numtext.h"

namespace {

constexpr unsigned kSeed = 20261228;
constexpr int kReplications = 24000000;
constexpr int kSampleSize = 1000;
constexpr int kGroups = 40;
constexpr int kBlock = 1000;  // replications a seed, as the simulation cuts them
constexpr int kLevels[] = {1, 10, 100, 500, 1000, 5000, 9000, 9500, 9900, 9990, 9999};  // records
const char* const kNames[6] = {"rho 1", "rho 2", "rho 3", "tau 1", "tau 2", "tau 3"};

std::string Fixed(double v, int decimals) {
  return tav::FormatNum(v, "0." + std::string(static_cast<size_t>(decimals), '0'));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  const int workers = argc > 1 ? std::max(1, std::atoi(argv[1])) : BlockPool::DefaultWorkers(4);
  constexpr int perGroup = kReplications / kGroups;
  static_assert(perGroup % kBlock == 0, "groups of whole blocks");
  DickeyFullerDrawPair all;
  // groupValue[g][l][c]: group g's extrapolated quantile at kLevels[l].
  std::vector<std::vector<std::array<double, 6>>> groupValue;
  // The groups' average correlation at kDickeyFullerPairingRecords[l], column c.
  std::vector<std::array<double, 6>> rho(std::size(kDickeyFullerPairingRecords), std::array<double, 6>{});
  for (int g = 0; g < kGroups; ++g) {
    DickeyFullerSimulationSettings settings;
    settings.seed = kSeed + static_cast<unsigned>(g * (perGroup / kBlock));
    settings.replications = perGroup;
    settings.sampleSize = kSampleSize;
    DickeyFullerPairing pairing = SimulateDickeyFullerPairing(settings, workers, kDickeyFullerPairingRecords);
    for (size_t l = 0; l < rho.size(); ++l)
      for (size_t c = 0; c < 6; ++c)
        rho[l][c] +=
            DickeyFullerIndicatorCorrelation(pairing.jointShares[l][c], kDickeyFullerPairingRecords[l] / 10000.0) /
            kGroups;
    const DickeyFullerDrawPair group = std::move(pairing.draws);
    const auto records = DickeyFullerLimitRecords(group);
    std::vector<std::array<double, 6>> at;
    for (const int level : kLevels) {
      std::array<double, 6> row{};
      for (size_t c = 0; c < 6; ++c) row[c] = records[static_cast<size_t>(level) - 1][c];
      at.push_back(row);
    }
    groupValue.push_back(at);
    if (g == 0)
      all = group;
    else
      MergeDickeyFullerDraws(all, group);
    std::fprintf(stderr, "group %d of %d done\n", g + 1, kGroups);
  }
  DickeyFullerTableSource table;
  table.records = DickeyFullerLimitRecords(all);
  table.replications = kReplications - std::max(all.whole.failed, all.half.failed);
  std::string errors = "Quantiles (Monte Carlo errors):";
  for (size_t l = 0; l < std::size(kLevels); ++l) {
    const double percent = kLevels[l] / 100.0;
    errors += "\n" + Fixed(percent, percent < 0.1 || percent > 99.9 ? 2 : 1) + "%:";
    for (size_t c = 0; c < 6; ++c) {
      double mean = 0, square = 0;
      for (const auto& g : groupValue) mean += g[l][c] / kGroups;
      for (const auto& g : groupValue) square += (g[l][c] - mean) * (g[l][c] - mean);
      const double error = std::sqrt(square / (kGroups - 1) / kGroups);
      errors += std::string(" ") + kNames[c] + " " + Fixed(table.records[static_cast<size_t>(kLevels[l]) - 1][c], 4) +
                " (" + Fixed(error, 4) + ")";
    }
  }
  const std::string comment =
      "The limits of the Dickey-Fuller null distributions, simulated by "
      "timeseries/unitroot/table/simulate_dickey_fuller.cpp:\n" +
      std::to_string(kReplications) + " random walks of " + std::to_string(kSampleSize) +
      " standard normal steps from seed " + std::to_string(kSeed) + " (" +
      std::to_string(all.whole.failed + all.half.failed) + " failed), each giving the statistics at " +
      std::to_string(kSampleSize) + " and " + std::to_string(kSampleSize / 2) +
      " observations;\nrecord i holds 2 q(T) - q(T/2) of level i/10000, columns rho 1 to 3, tau 1 to 3.\n" + errors;
  std::cout << DickeyFullerTableText(table, comment);
  if (argc > 2) {
    std::ofstream inc(argv[2], std::ios::binary);
    inc << "// Written by timeseries/unitroot/table/simulate_dickey_fuller.cpp from the walks of\n"
           "// dickey_fuller_table.txt: at each level of kDickeyFullerPairingRecords, the correlation\n"
           "// of the events below the quantile whole and at every second observation, columns rho 1\n"
           "// to 3, tau 1 to 3, averaged over its "
        << kGroups << " groups.\n";
    for (size_t l = 0; l < rho.size(); ++l) {
      inc << "{";
      for (size_t c = 0; c < 6; ++c) inc << (c ? ", " : "") << Fixed(rho[l][c], 5);
      inc << "},  // " << kDickeyFullerPairingRecords[l] << "\n";
    }
  }
  std::fprintf(stderr, "%s\n", errors.c_str());
  return 0;
}

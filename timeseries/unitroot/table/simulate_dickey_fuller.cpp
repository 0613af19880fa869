// Makes dickey_fuller_table.txt, the source of TAVOLIN.DB3: the six
// Dickey-Fuller null distributions simulated on random walks of kSampleSize
// steps, kReplications of them from kSeed, written as the table's text; the
// quantiles at 1, 5, 10, 50, 90, 95 and 99 percent with their Monte Carlo
// errors go to the standard error. Run by hand (it takes a minute or so):
//   simulate_dickey_fuller > dickey_fuller_table.txt
#include <cstdio>
#include <iostream>
#include <string>

#include "files/dickey_fuller_table.h"
#include "num/core/block_pool.h"
#include "num/unitroot/dickey_fuller_simulation.h"

namespace {

constexpr unsigned kSeed = 20261219;
constexpr int kReplications = 2000000;
constexpr int kSampleSize = 2000;

}  // namespace

int main() {
  using namespace tav;
  DickeyFullerSimulationSettings settings;
  settings.seed = kSeed;
  settings.replications = kReplications;
  settings.sampleSize = kSampleSize;
  const DickeyFullerDraws draws = SimulateDickeyFuller(settings, BlockPool::DefaultWorkers(16));
  DickeyFullerTableSource table;
  table.records = DickeyFullerQuantileRecords(draws.sorted);
  table.replications = kReplications - draws.failed;
  const std::string comment =
      "The Dickey-Fuller null distributions, simulated by timeseries/unitroot/table/simulate_dickey_fuller.cpp:\n" +
      std::to_string(kReplications) + " random walks of " + std::to_string(kSampleSize) +
      " standard normal steps from seed " + std::to_string(kSeed) + " (" + std::to_string(draws.failed) +
      " failed). Columns rho 1 to 3, tau 1 to 3;\nrecord i holds the quantiles of level i/10000.";
  std::cout << DickeyFullerTableText(table, comment);
  const char* names[6] = {"rho 1", "rho 2", "rho 3", "tau 1", "tau 2", "tau 3"};
  std::fprintf(stderr, "%d replications, %d failed\nlevel ", kReplications, draws.failed);
  for (const char* n : names) std::fprintf(stderr, "  %18s", n);
  std::fprintf(stderr, "\n");
  for (int level : {100, 500, 1000, 5000, 9000, 9500, 9900}) {
    std::fprintf(stderr, "%4.0f%%", level / 100.0);
    for (size_t c = 0; c < 6; ++c) {
      std::vector<float> column;
      for (const auto& r : table.records) column.push_back(r[c]);
      std::fprintf(stderr, "  %9.4f (%.4f)", column[static_cast<size_t>(level) - 1],
                   QuantileMonteCarloError(column, level / 10000.0, table.replications));
    }
    std::fprintf(stderr, "\n");
  }
  return 0;
}

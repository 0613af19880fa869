// Makes complex_root_table.txt, the source of TAVOLIN.DB4: the null
// distributions of the complex unit root statistic for 1 to 20 cycles,
// kReplications series of kSampleSize observations each from kSeed (the
// null model of each column is told in num/unitroot/complex_root_simulation.h:
// column m sums m independent components with a pair of unit roots each, at
// the frequencies pi (2j - 1) / (2m), j = 1..m, and takes the test's own
// statistic at exactly those frequencies), written as the table's text with
// the statistics of the first kFirstDraws replications of each column; the
// quantiles at 1, 5, 10, 50 and 90 percent with their Monte Carlo errors go
// to the standard error. Run by hand on every processor (it takes a minute
// or so, and gives the same bytes on any number of them):
//   simulate_complex_roots > complex_root_table.txt
#include <cmath>
#include <cstdio>
#include <iostream>
#include <span>
#include <string>

#include "files/complex_root_table.h"
#include "num/core/block_pool.h"
#include "num/unitroot/complex_root_simulation.h"
#include "num/unitroot/dickey_fuller_simulation.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace {

constexpr unsigned kSeed = 20261220;
constexpr int kReplications = 200000;
constexpr int kSampleSize = 1000;
constexpr int kFirstDraws = 5;

}  // namespace

int main() {
  using namespace tav;
  ComplexRootSimulationSettings settings;
  settings.seed = kSeed;
  settings.replications = kReplications;
  settings.sampleSize = kSampleSize;
  settings.cycles = kComplexRootTableColumns;
  const auto draws = SimulateComplexRootStatistics(settings, BlockPool::DefaultWorkers(64));
  ComplexRootTableSource table;
  table.replications = kReplications;
  int failed = 0;
  for (const auto& d : draws) {
    for (float v : d) failed += std::isnan(v) ? 1 : 0;
    table.firstDraws.emplace_back(d.begin(), d.begin() + kFirstDraws);
    table.columns.push_back(ComplexRootQuantileColumn(d));
  }
  const std::string comment =
      "The null distributions of the complex unit root statistic, simulated by "
      "timeseries/persalt/table/simulate_complex_roots.cpp:\n" +
      std::to_string(kReplications) + " series of " + std::to_string(kSampleSize) +
      " observations for each count of cycles m = 1..20, from seed " + std::to_string(kSeed) + " (" +
      std::to_string(failed) +
      " failed).\nColumn m: the sum of m independent components with a pair of "
      "complex unit roots each, at the frequencies pi (2j - 1) / (2m);\n"
      "record i holds the quantiles of level i/10000.";
  std::cout << ComplexRootTableText(table, comment);
  std::fprintf(stderr, "%d replications, %d failed\n    m", kReplications, failed);
  std::string lines;
  for (int level : {100, 500, 1000, 5000, 9000}) lines += "  " + PadLeft(FormatNum(level / 100.0, "0"), 19) + "%";
  lines += "\n";
  for (size_t m = 0; m < table.columns.size(); ++m) {
    lines += PadLeft(std::to_string(m + 1), 5);
    for (int level : {100, 500, 1000, 5000, 9000}) {
      const double quantile = table.columns[m][static_cast<size_t>(level) - 1];
      const double error =
          QuantileMonteCarloError(std::span<const float>(table.columns[m]), level / 10000.0, kReplications);
      lines += "  " + PadLeft(FormatNum(quantile, "0.00000"), 9) + " (" + FormatNum(error, "0.00000") + ")";
    }
    lines += "\n";
  }
  std::fputs(lines.c_str(), stderr);
  return 0;
}

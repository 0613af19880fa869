// Makes num/unitroot/hoac_critical_surface.inc, the response surface in n of
// the HOAC and DHOAC critical values for the default parameters (Mu = 2,
// Alpha = 5, Delta = .5). The lag length p = 1 + [Alpha n^q] is constant
// between the sizes where Alpha n^q passes a whole number, and the null
// distributions move smoothly in n only within such a stretch, so the grid
// holds the first and last n of every stretch from n = 9 (the least n with
// n >= p + 2) to 32767 (the largest data set) and, between them, sizes at
// most kStep times apart; the suite interpolates in 1/n between two rows of
// one stretch. Each row is kReplications Gaussian random walks of n
// observations from HoacSurfaceRowSeed(kSeed, n) (num/unitroot/hoac_critical.h).
// The 5% values' Monte Carlo error, as a rejection probability, is
// sqrt(.05 .95 / kReplications) = 0.0015 (0.0021 for the 10% values); each
// value's own standard error, as SimulateHoacCriticalValues states it, is
// kept beside it, so that a value read from the surface is shown as a run
// at n shows it.
// Run by hand with at most `workers` threads (several minutes on four):
//   simulate_hoac_critical [workers] > num/unitroot/hoac_critical_surface.inc
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "num/core/block_pool.h"
#include "num/unitroot/hoac_critical.h"
#include "text/core/numtext.h"

namespace {

constexpr unsigned kSeed = 20261228;
constexpr int kReplications = 20000;
constexpr double kStep = 1.35;
constexpr int kFirstN = 9;
constexpr int kLastN = 32767;

struct GridPoint {
  int n;
  int p;
};

std::vector<GridPoint> Grid() {
  const tav::HoacParameters defaults;
  std::vector<GridPoint> grid;
  int first = kFirstN;
  for (int n = kFirstN; n <= kLastN; ++n) {
    const int p = tav::HoacLagLength(n, defaults);
    if (n < kLastN && tav::HoacLagLength(n + 1, defaults) == p) continue;
    // The stretch first..n of lag p.
    for (double m = first; m < n; m *= kStep) {
      const int v = static_cast<int>(std::lround(m));
      if (grid.empty() || grid.back().n < v) grid.push_back({v, p});
    }
    if (grid.empty() || grid.back().n < n) grid.push_back({n, p});
    first = n + 1;
  }
  return grid;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  const int workers = argc > 1 ? std::max(1, std::atoi(argv[1])) : BlockPool::DefaultWorkers(4);
  const std::vector<GridPoint> grid = Grid();
  std::printf(
      "// The HOAC and DHOAC critical values for the default parameters, made by\n"
      "// timeseries/unitroot/table/simulate_hoac_critical.cpp (%d random walks a row);\n"
      "// {n, p, {HOAC(1,1) 5%%, 10%%, share, 5%% error, 10%% error, HOAC(2,2) ..., DHOAC(1,1) ...,\n"
      "// DHOAC(2,2) ...}}, each share the fallback's among the walks and each error the value's Monte\n"
      "// Carlo standard error (num/unitroot/hoac_critical.h).\n"
      "inline constexpr unsigned kHoacSurfaceSeed = %uu;\n"
      "inline constexpr int kHoacSurfaceReplications = %d;\n"
      "constexpr SurfaceRow kHoacSurface[] = {\n",
      kReplications, kSeed, kReplications);
  for (const GridPoint& g : grid) {
    HoacNullSimulation run;
    run.n = g.n;
    run.replications = kReplications;
    run.seed = HoacSurfaceRowSeed(kSeed, g.n);
    run.workers = workers;
    const auto values = SimulateHoacCriticalValues(run);
    if (!values) {
      std::fprintf(stderr, "no values at n = %d\n", g.n);
      return 1;
    }
    std::printf("    {%d, %d, {", g.n, g.p);
    for (size_t s = 0; s < 4; ++s) {
      const auto& v = values->value[s];
      const std::string cells = FormatNum(v.five, "0.0000") + ", " + FormatNum(v.ten, "0.0000") + ", " +
                                FormatNum(v.fallbackShare, "0.00000") + ", " + FormatNum(v.fiveError, "0.0000") + ", " +
                                FormatNum(v.tenError, "0.0000");
      std::printf("%s%s", s ? ", " : "", cells.c_str());
    }
    std::printf("}},\n");
    std::fflush(stdout);
    std::fprintf(stderr, "n = %d done\n", g.n);
  }
  std::printf("};\n");
  return 0;
}

// Times the correlogram (correlations, Q statistics and partial
// autocorrelations to a lag count) and the periodogram of the series in a
// text file of one value a line; prints the seconds of each, the best of
// three runs (bench/correlogram_vs_r.sh runs it beside R).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "num/timeseries/correlogram.h"
#include "num/timeseries/periodogram.h"

namespace {

template <class F>
double BestOfThree(F f) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: correlogram_time FILE LAGS\n");
    return 2;
  }
  // As the programs do (platform/app.cpp): freed blocks of megabytes stay
  // in the heap for the next ones, so that no timing pays for fresh pages.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  std::ifstream in(argv[1]);
  std::vector<double> y;
  for (double v; in >> v;) y.push_back(v);
  const int m = std::atoi(argv[2]);
  double sink = 0;
  const double correlogram = BestOfThree([&] {
    const tav::Correlations r = tav::CrossCorrelations(y, y, m);
    const tav::QStatistics q = tav::SampleAutocorrelationTests(y, m);
    const tav::PartialAutocorrelations p = tav::ComputePartialAutocorrelations(y, m);
    sink += r.r(m) + q.ljungBox(m - 1) + p.pac(m - 1);
  });
  const double periodogram = BestOfThree([&] {
    const tav::Periodogram p = tav::ComputePeriodogram(y, true);
    sink += p.ordinate(p.m);
  });
  std::printf("n %zu lags %d correlogram %.4f periodogram %.4f (check %.6g)\n", y.size(), m, correlogram, periodogram,
              sink);
  return 0;
}

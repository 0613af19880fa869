#pragma once
// The critical values of the HOAC and DHOAC tests at the sample's own n.
// Their null distributions move with n (the lag length p = 1 + [alpha n^q]
// grows in steps, and far from any limit at the sizes students have), so
// one set of values serves no n but its own. For the default parameters
// the values come from a response surface in n, simulated once by
// timeseries/unitroot/table/simulate_hoac_critical.cpp and kept in
// hoac_critical_surface.inc; for other parameters they are simulated at n.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "num/unitroot/autocorrelation_ratio_tests.h"

namespace tav {

// The critical values of one statistic at n, and the share of random walks
// whose normalising factor is not positive, so that the statistic is the
// fallback -n^2. At small n that share is far above 5% (a third of the walks
// at n = 62), so a fallback cannot count as a rejection there. Where the
// share exceeds kHoacFallbackLimit the fallback rejects at neither level and
// each critical value is the value below which the level's share of all
// walks lies with a positive factor; elsewhere the fallback rejects at both
// levels and the critical values are the ordinary quantiles. Either way a
// random walk is rejected with the level's probability, and a rejection at
// 5% is one at 10%.
inline constexpr double kHoacFallbackLimit = 0.05;
// The values carry their Monte Carlo standard errors, from the spacing of
// the order statistics about the quantile (0 where unknown); the surface
// keeps those of its rows.
struct HoacCritical {
  double five = 0;
  double ten = 0;
  double fallbackShare = 0;
  double fiveError = 0, tenError = 0;
};
// Whether r rejects the unit root at level 5 or 10 (percent).
bool HoacRejects(const HoacResult& r, const HoacCritical& c, int level);

// The four statistics in the order HOAC(1,1), HOAC(2,2), DHOAC(1,1),
// DHOAC(2,2), and where their critical values came from.
struct HoacCriticalValues4 {
  std::array<HoacCritical, 4> value{};
  bool simulated = false;  // at n, rather than from the surface
  int replications = 0;    // of that simulation, or of the surface's rows
};
inline constexpr size_t HoacSlot(int i, bool detrended) { return (detrended ? 2u : 0u) + (i == 2 ? 1u : 0u); }

struct HoacNullSimulation {
  int n = 0;
  HoacParameters parameters;
  int replications = 0;
  uint32_t seed = 0;
  int workers = 1;
};
// The 5% and 10% quantiles of the four statistics on Gaussian random walks
// of n observations (the statistics do not depend on the walk's scale, its
// start or, for DHOAC, its drift), with the fallback's share. Blocks of 500
// replications draw from streams of their own seed (seed + block), so the
// values do not depend on the threads. Nothing when cancelled or when n is
// too short for the lag length.
[[nodiscard]] std::optional<HoacCriticalValues4> SimulateHoacCriticalValues(const HoacNullSimulation& run,
                                                                            const std::atomic<bool>* cancel = nullptr);

// The surface's values at n for the default parameters: at a tabulated n
// its row, between two rows of the same lag length (and on the same side of
// the fallback's limit) linear interpolation in 1/n. Nothing for other
// parameters or an n no two such rows enclose.
[[nodiscard]] std::optional<HoacCriticalValues4> HoacSurfaceCriticalValues(int n, const HoacParameters& parameters);

// The seed and replications the surface was simulated with: the row at n
// is SimulateHoacCriticalValues with the default parameters, those
// replications and HoacSurfaceRowSeed(seed, n), each value and error rounded
// to four decimals and each share to five.
struct HoacSurfaceRun {
  uint32_t seed = 0;
  int replications = 0;
};
HoacSurfaceRun HoacSurfaceMade();
inline constexpr uint32_t HoacSurfaceRowSeed(uint32_t seed, int n) { return seed + 1000u * static_cast<uint32_t>(n); }

// What a run at the user's n uses when the surface has no values.
inline constexpr int kHoacRunReplications = 20000;
inline constexpr uint32_t kHoacRunSeed = 20261228;
// The surface's values at n, else those of a run at n with the two
// constants above on `workers` threads (nothing when cancelled or n is too
// short).
[[nodiscard]] std::optional<HoacCriticalValues4> HoacCriticalValuesAt(int n, const HoacParameters& parameters,
                                                                      int workers,
                                                                      const std::atomic<bool>* cancel = nullptr);

}  // namespace tav

#include "num/unitroot/hoac_critical.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "num/core/block_pool.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

constexpr int kBlock = 500;

struct SurfaceRow {
  int n;
  int p;
  // Per statistic (HoacSlot order) the 5% and the 10% value, the fallback's
  // share and the two values' Monte Carlo standard errors.
  double value[20];
};

#include "num/unitroot/hoac_critical_surface.inc"

bool IsDefault(const HoacParameters& p) {
  const HoacParameters d;
  return p.mu == d.mu && p.alpha == d.alpha && p.delta == d.delta;
}

// The critical value at a level from all R draws sorted, the fallbacks
// first: the ordinary quantile when the fallbacks reject, else the least
// value with the level's share of R at or below it among the draws with a
// positive factor.
// Its standard error is the binomial spread of the rank, sqrt(R p (1 - p)),
// times the spacing of the draws with a positive factor about it.
struct CriticalDraw {
  double value = 0, error = 0;
};
CriticalDraw Critical(const std::vector<double>& sorted, long fallbacks, double level) {
  const auto R = static_cast<double>(sorted.size());
  const auto rank = static_cast<size_t>(std::max(1.0, std::ceil(level * R)));
  const auto share = static_cast<double>(fallbacks) / R;
  const size_t at = std::min(share <= kHoacFallbackLimit ? rank : static_cast<size_t>(fallbacks) + rank, sorted.size());
  const auto spread = static_cast<size_t>(std::max(1.0, std::round(std::sqrt(R * level * (1 - level)))));
  const size_t first = static_cast<size_t>(fallbacks) + 1;
  const size_t lo = std::max(at > spread ? at - spread : 1, first);
  const size_t hi = std::min(at + spread, sorted.size());
  CriticalDraw out;
  out.value = sorted[at - 1];
  if (hi > lo && at >= first)
    out.error = (sorted[hi - 1] - sorted[lo - 1]) / static_cast<double>(hi - lo) * static_cast<double>(spread);
  return out;
}

}  // namespace

std::optional<HoacCriticalValues4> SimulateHoacCriticalValues(const HoacNullSimulation& run,
                                                              const std::atomic<bool>* cancel) {
  const int n = run.n;
  const int R = std::max(run.replications, 0);
  if (R == 0 || HoacLagLength(n, run.parameters) + 2 > n) return std::nullopt;
  const int blocks = (R + kBlock - 1) / kBlock;
  // stats[slot][replication]; NaN where the statistic failed.
  std::array<std::vector<double>, 4> stats;
  std::array<std::vector<char>, 4> fallback;
  for (auto& s : stats) s.assign(static_cast<size_t>(R), std::nan(""));
  for (auto& f : fallback) f.assign(static_cast<size_t>(R), 0);
  std::atomic<bool> stopped{false};
  BlockPool pool(std::max(run.workers, 1));
  pool.Run(blocks, [&](int b, int) {
    if (cancel && cancel->load()) {
      stopped = true;
      return;
    }
    SeededUniform uniform(run.seed + static_cast<uint32_t>(b));
    PolarNormal normal;
    std::vector<double> z(static_cast<size_t>(n));
    const int end = std::min(R, (b + 1) * kBlock);
    for (int r = b * kBlock; r < end; ++r) {
      double level = 0;
      for (double& v : z) v = level += normal(uniform);
      for (const bool detrended : {false, true})
        for (const int i : {1, 2}) {
          const HoacResult h = HoacStatistic(z, i, i, run.parameters, detrended);
          if (h.failure != HoacFailure::None) continue;
          stats[HoacSlot(i, detrended)][static_cast<size_t>(r)] = h.value;
          fallback[HoacSlot(i, detrended)][static_cast<size_t>(r)] = h.fallback ? 1 : 0;
        }
    }
  });
  if (stopped) return std::nullopt;
  HoacCriticalValues4 out;
  out.simulated = true;
  out.replications = R;
  for (size_t s = 0; s < 4; ++s) {
    // The fallbacks sort first as the lowest values; they are kept apart
    // from an ordinary statistic that happens to equal -n^2.
    std::vector<double> valid;
    long fallbacks = 0;
    for (size_t r = 0; r < stats[s].size(); ++r) {
      if (std::isnan(stats[s][r])) continue;
      if (fallback[s][r])
        ++fallbacks;
      else
        valid.push_back(stats[s][r]);
    }
    if (valid.empty()) return std::nullopt;
    std::sort(valid.begin(), valid.end());
    valid.insert(valid.begin(), static_cast<size_t>(fallbacks), -std::numeric_limits<double>::infinity());
    const double R = static_cast<double>(valid.size());
    const CriticalDraw five = Critical(valid, fallbacks, 0.05), ten = Critical(valid, fallbacks, 0.10);
    out.value[s] = {five.value, ten.value, static_cast<double>(fallbacks) / R, five.error, ten.error};
  }
  return out;
}

HoacSurfaceRun HoacSurfaceMade() { return {kHoacSurfaceSeed, kHoacSurfaceReplications}; }

std::optional<HoacCriticalValues4> HoacSurfaceCriticalValues(int n, const HoacParameters& parameters) {
  if (!IsDefault(parameters)) return std::nullopt;
  const auto* begin = std::begin(kHoacSurface);
  const auto* end = std::end(kHoacSurface);
  const auto* hi = std::lower_bound(begin, end, n, [](const SurfaceRow& r, int v) { return r.n < v; });
  if (hi == end || (hi->n != n && (hi == begin || std::prev(hi)->p != hi->p))) return std::nullopt;
  const SurfaceRow* lo = hi->n == n ? hi : std::prev(hi);
  // Rows on either side of the fallback's limit follow different rules.
  for (size_t s = 0; s < 4; ++s)
    if ((lo->value[5 * s + 2] <= kHoacFallbackLimit) != (hi->value[5 * s + 2] <= kHoacFallbackLimit))
      return std::nullopt;
  // The weight of the upper row, linear in 1/n between two rows of one lag.
  const double w = lo == hi ? 1.0 : (1.0 / lo->n - 1.0 / n) / (1.0 / lo->n - 1.0 / hi->n);
  HoacCriticalValues4 out;
  out.replications = kHoacSurfaceReplications;
  // The errors are interpolated as the values are: the error of a value the
  // rows' errors would give if they moved together, which bounds that of
  // two independent rows.
  const auto at = [&](size_t k) { return (1 - w) * lo->value[k] + w * hi->value[k]; };
  for (size_t s = 0; s < 4; ++s) out.value[s] = {at(5 * s), at(5 * s + 1), at(5 * s + 2), at(5 * s + 3), at(5 * s + 4)};
  return out;
}

std::optional<HoacCriticalValues4> HoacCriticalValuesAt(int n, const HoacParameters& parameters, int workers,
                                                        const std::atomic<bool>* cancel) {
  if (auto surface = HoacSurfaceCriticalValues(n, parameters)) return surface;
  HoacNullSimulation run;
  run.n = n;
  run.parameters = parameters;
  run.replications = kHoacRunReplications;
  run.seed = kHoacRunSeed;
  run.workers = workers;
  return SimulateHoacCriticalValues(run, cancel);
}

bool HoacRejects(const HoacResult& r, const HoacCritical& c, int level) {
  if (r.failure != HoacFailure::None) return false;
  if (r.fallback) return c.fallbackShare <= kHoacFallbackLimit;
  return r.value < (level == 5 ? c.five : c.ten);
}

}  // namespace tav

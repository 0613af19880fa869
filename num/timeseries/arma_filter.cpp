#include "num/timeseries/arma_filter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tav {
namespace {

// The lag lists are 16-bit in the hand-over files; a seasonal lag s j
// beyond that range is refused rather than wrapped.
constexpr long kLongestLag = 32767;

struct Stage {
  std::vector<long> lags;
  std::span<const double> coefficients;
};

bool MakeStage(const std::vector<int>& chosen, int used, long factor, std::span<const double> coefficients,
               Stage& stage) {
  stage.lags.clear();
  for (int i = 0; i < used; ++i) {
    const long lag = static_cast<long>(chosen[static_cast<size_t>(i)]) * factor;
    if (chosen[static_cast<size_t>(i)] < 1 || lag > kLongestLag) return false;
    stage.lags.push_back(lag);
  }
  stage.coefficients = coefficients.first(static_cast<size_t>(used));
  return true;
}

bool AllFinite(std::span<const double> u) {
  return std::all_of(u.begin(), u.end(), [](double v) { return std::isfinite(v); });
}

// u(t) - sum a(i) u(t - lag(i)), from the last observation down, so each
// term reads the stage's input.
void AutoregressiveStage(std::span<double> u, const Stage& stage) {
  const long n = static_cast<long>(u.size());
  const size_t k = stage.lags.size();
  for (long t = n - 1; t >= 0; --t) {
    double v = u[static_cast<size_t>(t)];
    for (size_t i = 0; i < k; ++i) {
      const long from = t - stage.lags[i];
      if (from >= 0) v = v - stage.coefficients[i] * u[static_cast<size_t>(from)];
    }
    u[static_cast<size_t>(t)] = v;
  }
}

// z(t) = u(t) + sum m(i) z(t - lag(i)), from the first observation up, so
// each term reads the stage's output.
void MovingAverageStage(std::span<double> u, const Stage& stage) {
  const long n = static_cast<long>(u.size());
  const size_t k = stage.lags.size();
  for (long t = 0; t < n; ++t) {
    double v = u[static_cast<size_t>(t)];
    for (size_t i = 0; i < k; ++i) {
      const long from = t - stage.lags[i];
      if (from >= 0) v = v + stage.coefficients[i] * u[static_cast<size_t>(from)];
    }
    u[static_cast<size_t>(t)] = v;
  }
}

}  // namespace

ArmaUsedCounts ArmaCountsInUse(const ArmaLagLists& lags, int coefficientCount) {
  ArmaUsedCounts used;
  int left = std::max(coefficientCount, 0);
  const auto take = [&left](const std::vector<int>& group) {
    const int n = std::min(static_cast<int>(group.size()), left);
    left -= n;
    return n;
  };
  used.ar = take(lags.ar);
  used.seasonalAr = take(lags.seasonalAr);
  used.ma = take(lags.ma);
  used.seasonalMa = take(lags.seasonalMa);
  return used;
}

ArmaFilterStatus ArmaFilter(std::span<double> u, std::span<const double> coefficients, const ArmaLagLists& lags,
                            int season) {
  ArmaFilterStatus status;
  const ArmaUsedCounts used = ArmaCountsInUse(lags, static_cast<int>(coefficients.size()));
  const int inUse = used.ar + used.seasonalAr + used.ma + used.seasonalMa;
  if (!std::all_of(coefficients.begin(), coefficients.begin() + inUse, [](double c) { return std::isfinite(c); })) {
    status.fault = ArmaFilterFault::InvalidCoefficients;
    return status;
  }
  const long s = season;
  struct Planned {
    ArmaFilterStage stage;
    const std::vector<int>* chosen;
    int used;
    long factor;
    bool autoregressive;
  };
  const Planned plan[] = {
      {ArmaFilterStage::Ar, &lags.ar, used.ar, 1, true},
      {ArmaFilterStage::SeasonalAr, &lags.seasonalAr, used.seasonalAr, s, true},
      {ArmaFilterStage::Ma, &lags.ma, used.ma, 1, false},
      {ArmaFilterStage::SeasonalMa, &lags.seasonalMa, used.seasonalMa, s, false},
  };
  size_t offset = 0;
  Stage stage;
  for (const Planned& p : plan) {
    if (p.used == 0) continue;
    if (!MakeStage(*p.chosen, p.used, p.factor, coefficients.subspan(offset), stage)) {
      status.fault = ArmaFilterFault::InvalidLag;
      status.stage = p.stage;
      return status;
    }
    offset += static_cast<size_t>(p.used);
    if (p.autoregressive)
      AutoregressiveStage(u, stage);
    else
      MovingAverageStage(u, stage);
    if (!AllFinite(u)) {
      status.fault = ArmaFilterFault::NotFinite;
      status.stage = p.stage;
      return status;
    }
  }
  return status;
}

}  // namespace tav

#pragma once
// The one filter of the programs with seasonal ARMA errors (the ARIMA
// estimation, its re-estimation and model selection, the GARCH programs):
// it turns the regression errors u(t) of
//   [1 - sum a1(j) L^j][1 - sum c1(j) L^(s j)] u(t) = [1 - sum a2(j) L^j][1 - sum c2(j) L^(s j)] e(t)
// into the conditional residuals e(t), with every value before the first
// observation taken as zero (its terms are dropped, so e(1) = u(1)).
//
// The coefficients come in one vector, group after group (AR, seasonal AR,
// MA, seasonal MA), each group in the order of its lag list. A caller that
// adds the coefficients one at a time passes fewer coefficients than lags:
// the groups are then served in that order until the coefficients run out
// and the remaining lags are left out. Coefficients beyond the lags are not
// used.
//
// The stages run in the order AR, seasonal AR, MA inverse, seasonal MA
// inverse, each on the output of the one before; the AR stages run from the
// last observation down so that each reads its own unfiltered input.
#include <cstdint>
#include <span>
#include <vector>

namespace tav {

// The chosen lags of the four groups. Seasonal groups hold the seasonal
// multiples j; the filter works at the lags s j.
struct ArmaLagLists {
  std::vector<int> ar, seasonalAr, ma, seasonalMa;
  int Count() const { return static_cast<int>(ar.size() + seasonalAr.size() + ma.size() + seasonalMa.size()); }
  bool operator==(const ArmaLagLists&) const = default;
};

enum class ArmaFilterStage : uint8_t { None, Ar, SeasonalAr, Ma, SeasonalMa };

enum class ArmaFilterFault : uint8_t {
  None,
  InvalidLag,           // a lag below 1, or a seasonal lag s j beyond 32767 (the lag lists' 16-bit range)
  InvalidCoefficients,  // a negative coefficient count (never from a span) or a non-finite coefficient
  NotFinite,            // a stage's output overflowed or became undefined
};

struct [[nodiscard]] ArmaFilterStatus {
  ArmaFilterFault fault = ArmaFilterFault::None;
  ArmaFilterStage stage = ArmaFilterStage::None;  // the stage that failed
  bool ok() const { return fault == ArmaFilterFault::None; }
  // Callers whose filter reports only the failures of the moving-average
  // stages (an AR-only filter is a finite weighted sum of its input).
  bool FailedInMovingAverage() const { return stage == ArmaFilterStage::Ma || stage == ArmaFilterStage::SeasonalMa; }
};

// The lag counts actually used with r coefficients: the groups in order,
// each cut to what is left.
struct ArmaUsedCounts {
  int ar = 0, seasonalAr = 0, ma = 0, seasonalMa = 0;
};
ArmaUsedCounts ArmaCountsInUse(const ArmaLagLists& lags, int coefficientCount);

// Filters u in place. season is s, the number of periods per year. On a
// fault u holds whatever the stages had reached and must not be used.
ArmaFilterStatus ArmaFilter(std::span<double> u, std::span<const double> coefficients, const ArmaLagLists& lags,
                            int season);

// The same filter, and the sum of the squared outputs in the order of the
// observations (the conditional RSS), gathered while the last stage writes
// them. The sum is set only when the filter succeeds.
ArmaFilterStatus ArmaFilterSumOfSquares(std::span<double> u, std::span<const double> coefficients,
                                        const ArmaLagLists& lags, int season, double& sumOfSquares);

// The same out of place: output (as long as input) receives the filtered
// values and input stays as it is. The same bits and faults as filtering a
// copy in place; an AR stage and an MA stage without seasonal ones run as
// one pass. Output of another length is refused as InvalidCoefficients.
ArmaFilterStatus ArmaFilterSumOfSquares(std::span<const double> input, std::span<double> output,
                                        std::span<const double> coefficients, const ArmaLagLists& lags, int season,
                                        double& sumOfSquares);

}  // namespace tav

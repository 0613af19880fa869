/*
 * Runs differencing, the deterministic terms and the observation flags in that order, with the
 * flags taken on the differenced values and not on the input series.
 */
#include "num/timeseries/series_preparation.h"

#include <span>

namespace tav {

PreparedSeries PrepareSeries(const SeriesPreparationInputs& in) {
  PreparedSeries r;
  r.differenced = DifferenceSeries(std::span<const double>(in.series.data(), static_cast<size_t>(in.series.size())),
                                   in.missingCode, in.differencing);
  if (r.differenced.stages.empty()) return r;
  r.deterministic = DeterministicTerms(in.deterministic, in.calendar, static_cast<int>(in.series.size()));
  if (r.deterministic.status != NumericStatus::Success) return r;
  const Eigen::VectorXd& y = r.differenced.values();
  r.sample = SeriesObservationFlags(std::span<const double>(y.data(), static_cast<size_t>(y.size())), in.missingCode,
                                    in.sample);
  // The order of this list decides which status is reported: a differencing failure hides a sample
  // failure that may simply follow from it.
  for (NumericStatus s : {r.differenced.status, r.deterministic.status, r.sample.status})
    if (s != NumericStatus::Success) {
      r.status = s;
      return r;
    }
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav

/*
 * Finds the span between the first and last known value, shortens it by the lags lost, intersects
 * it with the chosen sample and derives the flags of each observation from those two ranges. The
 * other two functions work on the finished flags: one lists the observations of a mode, the other
 * blanks what precedes the sample.
 */
#include "num/timeseries/series_sample.h"

#include <algorithm>

namespace tav {

SeriesSample SeriesObservationFlags(std::span<const double> series, double missingCode,
                                    const SeriesSampleOptions& options) {
  SeriesSample r;
  if (options.lagsLost < 0) return r;
  const int n = static_cast<int>(series.size());
  const auto known = [&](int t) { return missingCode == 0 || series[static_cast<size_t>(t - 1)] != missingCode; };
  int first = 0, last = 0;
  for (int t = 1; t <= n; ++t)
    if (known(t)) {
      if (first == 0) first = t;
      last = t;
    }
  // With values at 3..10 and 2 lags lost the range is 5..10. With 8 lost it would start at 11, so
  // both ends stay 0, which marks it as empty.
  if (first > 0 && first + options.lagsLost <= last) {
    r.knownFirst = first + options.lagsLost;
    r.knownLast = last;
  }
  const int sampleFirst = std::max(options.chosenFirst, r.knownFirst);
  const int sampleLast = std::min(options.chosenLast, r.knownLast);
  if (r.knownFirst > 0 && sampleFirst <= sampleLast) {
    r.sampleFirst = sampleFirst;
    r.sampleLast = sampleLast;
  }
  r.flags.resize(static_cast<size_t>(n));
  for (int t = 1; t <= n; ++t) {
    ObservationFlag& f = r.flags[static_cast<size_t>(t - 1)];
    const bool inRange = r.knownFirst > 0 && t >= r.knownFirst && t <= r.knownLast;
    // Missing values outside the range are no gap, and neither are those among the lags lost at
    // its start.
    if (inRange && !known(t) && r.gap == 0) r.gap = t;
    f.a = 1;
    f.b = inRange && known(t) ? 1 : 0;
    f.c = f.b == 1 && r.sampleFirst > 0 && t >= r.sampleFirst && t <= r.sampleLast ? 1 : 0;
    r.usable += f.c;
  }
  r.status = r.gap == 0 && r.usable > 0 ? NumericStatus::Success : NumericStatus::InvalidInput;
  return r;
}

std::vector<int> FlaggedObservations(std::span<const ObservationFlag> flags, ObservationMode mode) {
  std::vector<int> observations;
  for (size_t t = 0; t < flags.size(); ++t) {
    const ObservationFlag& f = flags[t];
    const int8_t flag = mode == ObservationMode::Sample ? f.c : mode == ObservationMode::AllValid ? f.b : f.a;
    if (flag == 1) observations.push_back(static_cast<int>(t));
  }
  return observations;
}

std::vector<ObservationFlag> FlagsFromSampleOn(std::span<const ObservationFlag> flags) {
  std::vector<ObservationFlag> out(flags.begin(), flags.end());
  const auto first = std::find_if(out.begin(), out.end(), [](const ObservationFlag& f) { return f.c == 1; });
  if (first == out.end()) return out;
  // Flag c needs no change, as it is not 1 anywhere before this point.
  for (auto f = out.begin(); f != first; ++f) f->a = f->b = 0;
  return out;
}

}  // namespace tav

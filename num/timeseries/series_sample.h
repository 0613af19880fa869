#pragma once
// Which observations of a prepared time series can be used: the range in
// which the series has values, the estimation sample within it, and the
// observations a reader takes by each of the three observation flags.
#include <span>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/regression/observation_flags.h"

namespace tav {

struct SeriesSampleOptions {
  // The chosen sample, observations from 1; it is cut to the known range.
  int chosenFirst = 1;
  int chosenLast = 0;
  // Observations lost at the start of the known range to lagged terms of
  // the model, beyond those the differences already cost.
  int lagsLost = 0;
};

struct [[nodiscard]] SeriesSample {
  // Observation t at index t - 1. a: the regressors have values, always 1,
  // since they are deterministic; b: t lies in the known range and the
  // series has a value there; c: b, and t lies in the chosen sample.
  std::vector<ObservationFlag> flags;
  int knownFirst = 0, knownLast = 0;    // the known range [A, L], after the lags lost; 0 when empty
  int sampleFirst = 0, sampleLast = 0;  // the estimation sample [S, Lc] within it; 0 when empty
  int usable = 0;                       // observations with c = 1
  // The first observation inside the known range without a value, 0 when
  // none: a time series may lack values only at its beginning and end.
  int gap = 0;
  // InvalidInput for a gap or an empty estimation sample; the flags are
  // still given, for a caller that hands them over as they are. Also
  // InvalidInput, with no flags, for lags lost below 0.
  NumericStatus status = NumericStatus::InvalidInput;
};

// series: the prepared series at observations 1..n (series[t - 1]), a value
// equal to missingCode missing (a code of 0: none is).
SeriesSample SeriesObservationFlags(std::span<const double> series, double missingCode,
                                    const SeriesSampleOptions& options);

// The readers' observation modes, numbered as the hand-over files' readers
// number them: the estimation sample (flag c), all variables valid (flag b),
// the regressors valid (flag a).
enum class ObservationMode { Sample = 0, AllValid = 1, RegressorsValid = 2 };

// The observations (from 0) whose flag of the mode is 1, in order.
std::vector<int> FlaggedObservations(std::span<const ObservationFlag> flags, ObservationMode mode);

// The flags with a and b turned off before the first observation of the
// estimation sample, so that no series is computed there; unchanged when
// there is no estimation sample.
std::vector<ObservationFlag> FlagsFromSampleOn(std::span<const ObservationFlag> flags);

}  // namespace tav

#pragma once
// A time series made ready for a model in one call: its differences, the
// deterministic regressors beside it and the observations that can be used.
// A program's forms gather the user's choices into the inputs value; the
// ARIMA programs hand the result over, and a test builds the inputs directly.
#include <Eigen/Core>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/regression/model_spec.h"
#include "num/timeseries/deterministic_terms.h"
#include "num/timeseries/differencing.h"
#include "num/timeseries/series_sample.h"

namespace tav {

struct SeriesPreparationInputs {
  Eigen::VectorXd series;  // observations 1..n of the data set, series(t - 1)
  double missingCode = -99999.99;
  DifferencingOptions differencing;
  std::vector<ConstantTerm> deterministic;  // in the order of the regressors
  SeasonalCalendar calendar;
  SeriesSampleOptions sample;
};

struct [[nodiscard]] PreparedSeries {
  DifferencedSeries differenced;  // the series and each of its differences
  DeterministicTermValues deterministic;
  SeriesSample sample;  // of the differenced series
  // The first status of the three that is not Success: an invalid
  // differencing or term list leaves the parts after it empty; a series too
  // short for its differences, or one without a usable sample, still has
  // every part, as each part's status says.
  NumericStatus status = NumericStatus::InvalidInput;
};

PreparedSeries PrepareSeries(const SeriesPreparationInputs& inputs);

}  // namespace tav

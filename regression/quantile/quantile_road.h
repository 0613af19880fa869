#pragma once
// The quantile regression program's road from the hand-over files of the
// model specification to the files it leaves for the post-estimation menu,
// free of windows so that tests run it on a data folder alone:
// QUANTILE.TMP, Y.TMP, X.TMP and OBS.TMP are read, the estimation sample
// (the observations whose third flag is 1) goes to the estimator with the
// coefficients of QUANTB.TMP when they fit the model, and the results text,
// U.TMP, G.TMP, WALDT.TMP, ROUTE.TMP ("MEDIAN" or "QUANTILE") and QUANTB.TMP
// are written, as one set replaced together (U.TMP and G.TMP alone when the
// results are not complete).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/fit_series_files.h"
#include "files/observation_flags_file.h"
#include "files/quantile_options_file.h"
#include "files/variable_file.h"
#include "num/quantile/quantile_regression.h"
#include "text/quantile/quantile_text.h"

namespace tav {

struct QuantileRoadSettings {
  bool showVarianceMatrix = false;
  // The data set's missing-value code, written for the observations without
  // a residual or fitted value.
  double missingCode = -99999.99;
  RegressionQuantileOptions lp;            // limits and progress of the linear program
  std::function<bool()> progress;          // the estimator's passes; false stops the run
  std::function<void(const char*)> stage;  // "Reading data", "Working", ...
  // X.TMP as the caller has read it already (the results form reads it for
  // its header); it stands for the file when it has a row per observation.
  const SeriesSet* x = nullptr;
  // OBS.TMP and Y.TMP as the caller has read them beside X.TMP; they stand
  // for the files when given (Y.TMP when it has a row per observation).
  const ObservationFlagsFile* obs = nullptr;
  const SeriesSet* y = nullptr;
};

struct QuantileRun {
  bool inputsRead = false;  // the options and model files could be read
  std::string inputError;   // why not
  QuantileOptions options;
  int percent = 50;
  QuantileRegressionResult result;
  QuantileText printed;
  // A note shown before the results (stored coefficients refused).
  std::string note;
  // The hand-over file that kept the set from its place (none when it is
  // in place).
  std::vector<std::string> unwritten;
  // U.TMP as the density form reads it back (the series' name, and its
  // values at the observations of the estimation sample), for the form to
  // take instead of reading the file just written; set only when U.TMP
  // was handed over.
  std::optional<NamedSeries> sampleResiduals;
  bool completed() const { return inputsRead && printed.complete; }
};

// Estimates and writes the hand-over files in dataFolder. The text to append
// to the results box is note + printed.text (or inputError).
QuantileRun RunQuantileRegression(const std::filesystem::path& dataFolder, const QuantileRoadSettings& settings);

// The route keyword: "MEDIAN" for 50 %, else "QUANTILE".
const char* QuantileRouteKeyword(int percent);

}  // namespace tav

#pragma once
// The ARIMA program's road from the hand-over files of its specification
// (Y.TMP, X.TMP, OBS.TMP, ARMAMOD.TMP) to the estimate and the files it
// hands to its what-next menu, free of windows and session state so that
// tests run it directly:
// - the sample: the series, the regressors and the lags read, the
//   positions from the first sample observation on gathered;
// - the completion: residuals, fitted values, derivatives, the variance
//   matrices, the forecasts and the results text, all computed before any
//   file is written, so a failure leaves no file of this model beside
//   files of an earlier one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/session_header.h"
#include "files/arima_files.h"
#include "files/arma_lag_file.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/timeseries/arima_cls.h"
#include "num/timeseries/arima_forecast.h"
#include "num/timeseries/arima_inference.h"
#include "text/timeseries/arima_text.h"

namespace tav {

// The lags the ARMA lag forms offer for an estimation sample of m
// observations: 1 to m / 4 in each non-seasonal group, and with seasons 1 to
// the larger of 3 and (m / season) / 2 in each seasonal group, each rounded
// to the nearest integer, halves to the even one.
struct ArimaLagOffer {
  int nonSeasonal = 0;
  int seasonal = 0;  // 0 without seasons
};
ArimaLagOffer OfferedArimaLags(int m, int season);

struct ArimaSample {
  SeriesSet y, x;  // Y.TMP and X.TMP over all observations
  ObservationFlagsFile obs;
  std::string seriesName;        // the last name of Y.TMP
  ArimaData data;                // positions from the first sample observation on
  std::vector<int> positionRow;  // the observation (from 0) of each position
  int knownPositions = 0;        // the first positions whose series is known (second flag 1)
  double missingCode = -99999.99;
};

// nullopt (and the file's name in failedFile) when a file is missing or
// not in its layout, the files disagree on the number of observations, a
// lag is below 1, no observation is in the sample, or the sample is not one
// run followed by the later observations.
std::optional<ArimaSample> LoadArimaSample(const std::filesystem::path& dataFolder, double missingCode, int season,
                                           std::string* failedFile = nullptr);

enum class ArimaCompletionStage {
  Done,               // every file written; Continue leads to the menu
  ResidualsFailed,    // the residuals could not be computed
  FittedFailed,       // the fitted values could not be computed
  DerivativesFailed,  // a parameter's fitted values failed down to the smallest step
  VarianceFailed,     // the average outer product of the derivatives is (near-)singular
  TValueFailed,       // a variance entry not above 0
  ConstantSeries,     // TSS = 0: R-square does not exist
  WriteFailed,        // a hand-over file could not be written
  NotAnEstimate,      // the minimisation did not converge: the values alone, nothing handed over
};

struct ArimaCompletionOptions {
  bool showVariance = false;
  std::optional<std::string> notConverged;  // how the minimisation ended, when it did not converge
};

struct ArimaCompletion {
  ArimaCompletionStage stage = ArimaCompletionStage::Done;
  bool forecastFailed = false;
  std::vector<std::string> progressLines;  // for the form's text, in order
  std::vector<std::string> sessionLines;   // appended to the session text
  ArimaResultsTable table;
  ArimaVariances variances;
  RecursiveForecasts forecasts;
  double rss = 0, tss = 0;
  int failedParameter = -1;
  std::vector<std::string> failedFiles;
  std::string handOverFailure;  // WriteFailed: the file and the cause; nothing was handed over
  bool ok() const { return stage == ArimaCompletionStage::Done; }
};

// Computes the results at theta (at full precision) and, only when all of
// them exist, hands over U.TMP, G.TMP, DG.TMP, WALDT.TMP, ARIMAFCC.TMP,
// FORCASTR.TMP, MODEL.TMP with the table appended and the route "BOXFIT"
// as one set, the earlier model's forecasts removed with it. On a failure
// of the numbers the files of the earlier model (U.TMP, G.TMP, DG.TMP,
// WALDT.TMP, ARIMAFCC.TMP, FORCASTR.TMP and the forecasts) are removed, so
// no later window shows them as this model's; a set that cannot be handed
// over leaves them as they were (WriteFailed). A failed forecast alone
// removes ARIMAFCC.TMP and FORCASTR.TMP and lets the rest go on. Values
// of a minimisation that did not converge are no estimate: their session
// lines show them alone, and the earlier model's files and route go as on
// a failure (NotAnEstimate).
ArimaCompletion CompleteArimaEstimation(const std::filesystem::path& dataFolder, const ArimaSample& sample,
                                        const std::vector<double>& theta, const ArimaCompletionOptions& options);

// The session text of a run that ends on a failure, with the form's text
// after it, appended to the output text outputText so that it is not lost.
// A failed append comes back with its cause and bytes, for the form to tell
// the user and keep the text.
OutputAppend AppendArimaSessionText(const std::filesystem::path& outputText, const std::string& sessionText,
                                    const std::string& progress);

}  // namespace tav

#pragma once
// BOXPOST's road from the hand-over files of the last least-squares or
// nonlinear least-squares model to the same model with seasonal ARMA
// errors, free of windows and session state so that tests run it directly:
// - the lag form: the lags offered, ARMAMOD.TMP;
// - the set-up: the model program (CURVFITMOD.TMP), its data, bounds and
//   start values, MODEL.TMP's head and the head of the session text, the
//   observation flags before the sample turned off, all kept for the end;
// - the simplex runs (num/timeseries/arma_error_regression.h);
// - the end: residuals, responses, derivatives and the two variance
//   matrices computed first, then U.TMP, G.TMP, DG.TMP, WALDT.TMP,
//   MODEL.TMP, OBS.TMP, ROUTE.TMP ("-ARMA") and the session text handed
//   over as one set, so that a failure, a kill or Cancel anywhere before
//   leaves the files of the model without ARMA errors.
// The back-ups that Cancel restores are those of the GARCH re-estimation
// (timeseries/garch/garch_road.h): the same files, and only those this run
// made.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/session_header.h"
#include "files/arma_lag_file.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/timeseries/arma_error_regression.h"
#include "num/timeseries/series_sample.h"
#include "text/timeseries/boxpost_text.h"

namespace tav {

inline constexpr const char* kArmaErrorTitle = "Model with ARMA errors";

// --- Lag form --------------------------------------------------------------

struct ArmaErrorOffer {
  int largestLag = 0;       // p: n / 4 rounded, halves to even
  int largestMultiple = 0;  // q: the largest seasonal multiple offered
};
// dataType 1 annual (no seasonal lags), 2 quarterly, 3 monthly, 4 other.
ArmaErrorOffer ArmaErrorOfferedLags(int n, int periodsPerYear, int dataType);

// --- Set-up ----------------------------------------------------------------

struct ArmaErrorSetup {
  std::string route;  // "LINFIT" or "CURVFIT"
  ArmaLagLists lags;
  int season = 1;
  int dataType = 1;
  int k = 0;  // regression parameters
  int m = 0;  // the size of the response model's variable vector
  std::vector<double> lower, upper;
  ModelProgram program;
  ObservationFlagsFile obs;  // after the flags before the sample were turned off
  SeriesSet y, x;
  std::string yName;
  double missingCode = -99999.99;
  int n = 0;                  // the estimation sample
  std::vector<double> start;  // b from WALDT.TMP in single precision, ARMA coefficients 0
  std::string specification;  // "Error specification:" and the model, lines ended by CR LF
  std::string plan;           // the estimation form's first text
  // What the end hands over before the results: MODEL.TMP's variables and
  // error specification, and the head of the session text.
  std::vector<std::string> modelHead, sessionHead;
  int K() const { return k + lags.Count(); }
};

enum class ArmaErrorSetupOutcome {
  Ready,
  UnknownRoute,  // not a LINFIT or CURVFIT model (one with ARMA or GARCH errors already)
  FileInvalid,   // a hand-over file missing or not in its layout
  EmptySample,   // no observation in the estimation sample
};

struct ArmaErrorSetupResult {
  ArmaErrorSetupOutcome outcome = ArmaErrorSetupOutcome::FileInvalid;
  std::optional<ArmaErrorSetup> setup;
  std::string failedFile;
  // FileInvalid: the file and what is wrong with it, for the message.
  std::optional<ReadFailure> failure;
};

// Reads ROUTE.TMP, CURVFITDIM.TMP (nonlinear models), X.TMP, Y.TMP,
// ARMAMOD.TMP, WALDT.TMP, OBS.TMP and CURVFITMOD.TMP, and writes nothing:
// MODEL.TMP's head, the session text's head and the flags of OBS.TMP with
// the first two turned off before the sample wait in the setup for the end.
ArmaErrorSetupResult SetUpArmaErrorModel(const std::filesystem::path& dataFolder, double missingCode,
                                         int periodsPerYear, int dataType);

// The model on the observations a series is computed on: those whose flag
// of the mode is 1.
ArmaErrorRegression ArmaErrorModelRows(const ArmaErrorSetup& setup, ObservationMode mode,
                                       std::vector<int>* rows = nullptr);

// --- Runs ------------------------------------------------------------------

ArimaEstimate RunArmaErrorSimplex(const ArmaErrorSetup& setup, const std::vector<double>& start,
                                  const ArimaEstimationOptions& options);
ArimaEstimate RestartArmaErrorSimplex(const ArmaErrorSetup& setup, const std::vector<double>& theta, double lastRss,
                                      const ArimaEstimationOptions& options);

// --- Results ---------------------------------------------------------------

enum class ArmaErrorDoneStage {
  Done,
  ResidualsFailed,
  ResponsesFailed,
  DerivativesFailed,
  SingularVariance,
  TValueFailed,
  EmptySample,
  WriteFailed,
  Cancelled,
};

struct ArmaErrorDoneInputs {
  std::vector<double> b;
  IterationEnding ending = IterationEnding::Converged;
  bool showVariance = false;
  int userLevel = 0;
  std::function<void(const std::string&)> progress;  // one piece of the form's text at a time
  std::function<bool()> cancelled;                   // asked between the steps
};

struct ArmaErrorDoneOutcome {
  ArmaErrorDoneStage stage = ArmaErrorDoneStage::Done;
  int failedParameter = 0;  // from 1
  bool failedOnHc = false;
  std::string route;  // the new keyword
  std::vector<std::string> sessionLines;
  Eigen::MatrixXd V, W;
  double rss = 0, tss = 0;
  // SingularVariance: the report's append to the output text; when it
  // failed, the form tells the user and keeps the text.
  OutputAppend report;
  // WriteFailed: the file of the model's set that could not be handed over
  // and why; nothing of the new model was.
  std::string handOverFailure;
};

// The whole end of the re-estimation. The singular-matrix report goes to
// OUTPUT.TXT of the data folder with the error model's lag form text.
ArmaErrorDoneOutcome FinishArmaErrorModel(const std::filesystem::path& dataFolder, const ArmaErrorSetup& setup,
                                          const ArmaErrorDoneInputs& inputs);

}  // namespace tav

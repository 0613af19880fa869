#pragma once
// The Tobit program's road from the hand-over files of the model
// specification to the files it hands to the post-estimation menu, free of
// windows and session state so that tests run it directly:
// - the sample: Y.TMP, X.TMP and OBS.TMP read; the estimation rows (third
//   flag) and the valid rows (second flag) gathered;
// - the run: the Newton iteration, then the residuals and expected
//   responses of every valid observation and the results text;
// - the files: U.TMP and G.TMP, WALDT.TMP, ROUTE.TMP and OUTPUT.TMP, all of
//   them only after an estimation that reached the maximum and whose every
//   t-value exists, so that the route never names results that are not
//   there; a run stopped by its limit keeps its text in OUTPUT.TMP alone,
//   and no later program gets its point as an estimate.
#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/censored/tobit.h"
#include "text/censored/tobit_text.h"

namespace tav {

struct CensfitSample {
  std::string yName;  // the last name of Y.TMP, without quotes
  std::vector<std::string> regressorNames;
  TobitData data;             // the estimation sample: y and x of the rows whose third flag is 1
  Eigen::VectorXd yAll;       // y over all observations
  Eigen::MatrixXd XAll;       // x over all observations
  std::vector<int8_t> valid;  // the second flag of every observation
  std::vector<int8_t> inSample;
  double missingCode = -99999.99;
  int n() const { return static_cast<int>(data.y.size()); }
  int k() const { return static_cast<int>(XAll.cols()); }
  int N() const { return static_cast<int>(yAll.size()); }
};

// nullopt (and the file's name in failedFile) when a file is missing or not
// in its layout, or the three disagree on the number of observations.
std::optional<CensfitSample> LoadCensfitSample(const std::filesystem::path& dataFolder, double missingCode,
                                               std::string* failedFile = nullptr);

// The number of y exactly 0 in the estimation sample, and whether any y is
// at or below 0 (without one a Tobit model does not apply).
struct TobitZeros {
  int zeros = 0;
  bool censored = false;
};
TobitZeros CountTobitZeros(const CensfitSample& sample);

struct CensfitRunOptions {
  double tolerance = 1e-4;
  int maxIterations = 100;
  std::function<void(const NewtonProgress&)> progress;
  std::function<bool()> cancelled;
};

enum class CensfitStage {
  Estimated,     // results and files
  Unfinished,    // the iteration limit: the last estimates shown, only the session text written
  Failed,        // no estimates: the failure's lines end the list
  TValueFailed,  // a variance entry not above 0: the table stopped
  Cancelled,
};

struct CensfitOutcome {
  CensfitStage stage = CensfitStage::Failed;
  TobitEstimate estimate;
  std::string title;               // the form's title after the run
  std::vector<std::string> lines;  // appended to the form's list: the iteration's end, then the results
  TobitResultsText results;
  Eigen::VectorXd residuals;  // over all observations, the missing-value code where not valid
  Eigen::VectorXd responses;  // E(y|x) likewise
};

CensfitOutcome RunCensfit(const CensfitSample& sample, const CensfitRunOptions& options);

// The files of an estimation, in the data folder, replaced as one set: U.TMP,
// G.TMP, WALDT.TMP, OUTPUT.TMP (listLines is the form's whole list, of which
// every line but the last is appended after an empty line), DG.TMP (a copy
// of X.TMP) and ROUTE.TMP. Nothing is written unless the stage is
// Estimated, but for OUTPUT.TMP where it is Unfinished. The file that kept
// the set from its place is returned (none when it is in place).
std::vector<std::string> WriteCensfitHandOver(const std::filesystem::path& dataFolder, const CensfitSample& sample,
                                              const CensfitOutcome& outcome, const std::vector<std::string>& listLines);

}  // namespace tav

#pragma once
// The two-stage least-squares program's road: the split of the model's
// variables into endogenous regressors, exogenous regressors and excluded
// instruments (the files XX.TMP, ZZ.TMP and ZTMP.TMP are selections of X.TMP
// and Z.TMP), the estimation from the files the model forms left, the
// series and the session text. Free of windows, for tests.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/fit_series_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/regression/two_stage_least_squares.h"
#include "text/regression/two_stage_least_squares_text.h"

namespace tav {

// The lines the choice adds to the session text: the endogenous variables
// ("Y*=" or "Y*(i)="), an empty line, the exogenous regressors (those of
// regressors that are not endogenous: "X*=" or "X*(j)=", "NONE!" without
// any), an empty line.
std::vector<std::string> EndogenousChoiceLines(const std::vector<std::string>& endogenous,
                                               const std::vector<std::string>& regressors);

// What the estimation reads: Y.TMP (the dependent variable is its last
// column), XX.TMP, ZZ.TMP and OBS.TMP, N rows each.
struct TwoStageFiles {
  SeriesSet y, x, z;
  ObservationFlagsFile observations;
};
// nullopt when a file is missing or malformed, or their rows disagree.
// regressors and instruments, when given, stand for XX.TMP and ZZ.TMP: the
// sets the program wrote to them a moment before, read from files it wrote
// itself, so that they are what reading the files gives back.
std::optional<TwoStageFiles> ReadTwoStageFiles(const std::filesystem::path& dataFolder,
                                               const SeriesSet* regressors = nullptr,
                                               const SeriesSet* instruments = nullptr);

// The rows whose sample flag is 1.
TwoStageLeastSquaresSpecification TwoStageInputs(const TwoStageFiles& files, bool timeSeries);

struct TwoStageSession {
  TwoStageLeastSquaresSpecification spec;
  TwoStageLeastSquaresResult result;
  bool estimated = false;
  // "Two-stage least squares:", the session text so far and, after a
  // success, the results up to the table: MODEL.TMP's text.
  std::string modelText;
  std::string text;  // the whole text of the window
  std::vector<std::string> parameterLabels;
};

// sessionLines: OUTPUT.TMP as the choice window left it.
TwoStageSession RunTwoStageLeastSquares(const TwoStageFiles& files, bool timeSeries,
                                        const std::vector<std::string>& sessionLines);

// Fitted values where the regressors have values (X-valid flag), residuals
// where all values are there, the missing-value code elsewhere.
NamedSeries TwoStageResponse(const TwoStageFiles& files, const Eigen::VectorXd& b, double missingCode);
NamedSeries TwoStageResidual(const TwoStageFiles& files, const Eigen::VectorXd& b, double missingCode);

// After a success: U.TMP, G.TMP, MODEL.TMP, WALDT.TMP and OUTPUT.TMP,
// replaced as one set that takes away the DG.TMP and ROUTE.TMP of an
// earlier estimation; the file that kept the set from its place is returned
// (none when it is in place).
std::vector<std::string> WriteTwoStageResults(const std::filesystem::path& dataFolder, const TwoStageFiles& files,
                                              const TwoStageSession& session, double missingCode);
// The hand-over to the post-estimation menu: DG.TMP (a copy of X.TMP) and
// ROUTE.TMP, together; returned as above.
std::vector<std::string> WriteTwoStageRoute(const std::filesystem::path& dataFolder);

}  // namespace tav

#pragma once
// The cointegration analysis's road from the pass the forms hand on to the
// numerics, free of windows and session state: the pass value, the inputs
// of the numerics and the texts it gives, and the order criteria of the
// levels VAR.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/estimation_handover.h"
#include "files/tv_coint_files.h"
#include "files/var_response_files.h"
#include "num/johansen/johansen.h"
#include "num/timeseries/deterministic_terms.h"
#include "num/var/var_estimation.h"
#include "text/core/restriction_matrix_reading.h"
#include "text/vecm/vecm_text.h"

namespace tav {

// What the tests of restrictions on b need of the model without
// deterministic restrictions, kept when the rank is chosen.
struct VecmFreeModel {
  Eigen::MatrixXd skk, skoSooSok;  // k x k
  Eigen::VectorXd lambda;          // k, largest first
  Eigen::MatrixXd beta;            // k x r, each column standardized
  int n = 0;
};

// One pass through the analysis, from the choice of the deterministic part
// to the results: what every form of the pass receives and hands on.
struct VecmPass {
  std::vector<std::string> seriesNames;  // k, in selection order
  Eigen::MatrixXd data;                  // N x k: every observation of the data set
  std::vector<std::string> labels;       // the label of each observation, observation 1 first
  int first = 1, last = 1;               // the chosen sample, observation numbers from 1
  SeasonalCalendar calendar;
  int dataType = 0;
  std::string resultsText;  // what the selection left: the series and their characteristics
  // Kept from pass to pass until the selection starts again. References
  // asked for stay in the options' text, pass after pass, until a pass
  // that holds them is written to the output text.
  bool referencesAsked = false;
  bool referencesWritten = false;

  JohansenDeterministics deterministics;
  int order = 1;
  int rank = 0;
  std::string modelText;              // the results of the pass so far
  std::optional<VecmFreeModel> free;  // from the choice of r on

  int k() const { return static_cast<int>(seriesNames.size()); }
  // Seasonal dummies are offered for quarterly and monthly data.
  bool offersSeasonalDummies() const { return calendar.periodsPerYear == 4 || calendar.periodsPerYear == 12; }
};

// The deterministic options in the order the options form lists them.
struct VecmOption {
  const char* text;
  bool seasonal;  // listed only where seasonal dummies are offered
  JohansenDeterministics deterministics;
};
const std::vector<VecmOption>& VecmOptions();

VecmTextData VecmTextDataOf(const VecmPass& pass);
// The model of the pass for the text: p and r as given (0 or less: open).
VecmTextModel VecmTextModelOf(const VecmPass& pass, int p, int r, const Eigen::MatrixXd& beta = {});
JohansenSpecification VecmSpecificationOf(const VecmPass& pass);

// The criteria of the levels VAR of order p on its own sample (refused when
// the order leaves too few observations).
VarOrderCriteria VecmOrderCriteria(const VecmPass& pass, int p);
// Whether order p leaves more observations than regressors of the levels
// VAR (n(p) > kp + b).
bool VecmOrderFits(const VecmPass& pass, int p);

// The names of the rows of b: the series and, with a restricted term, "1"
// or "t".
std::vector<std::string> CointVectorRowNames(const VecmPass& pass, bool restricted);

// The text of the rank tests: the moments, the eigenproblem and the two
// tables; and what the form needs of them.
struct VecmRankTestRun {
  std::string text;
  bool computed = false;             // the tables are there
  std::optional<int> suggestedRank;  // none: inconclusive
};
VecmRankTestRun RunVecmRankTests(const VecmPass& pass);

// The text of the estimation for rank r (0 < r < k): the standardized
// vectors, the model and the estimates, and with a restricted term the LR
// test of the restriction and the model without it.
struct VecmRankRun {
  std::string text;
  bool ok = false;
  bool restrictionRejected = false;  // at 10%
};
VecmRankRun RunVecmRankEstimation(const VecmPass& pass, int rank);

// The moments, eigenvalues and vectors of the model without deterministic
// restrictions for the chosen rank; none when they cannot be computed.
std::optional<VecmFreeModel> KeepVecmFreeModel(const VecmPass& pass);

// b as the restrictions form shows it for editing: one line a series.
std::string RestrictionMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& beta);

// The test of H and, where it applies, the re-estimation of the VECM with
// b = H: the text for the results box; the re-estimation's own text (for
// OUTPUT.TMP) and its estimates for WALDT.TMP.
struct VecmRestrictionRun {
  std::string text;
  bool tested = false;  // the test ran (or H was left as shown)
  std::string reestimation;
  std::optional<WaldInputs> wald;
};
VecmRestrictionRun RunVecmRestriction(const VecmPass& pass, const Eigen::MatrixXd& H, bool unchanged);
// OUTPUT.TMP and WALDT.TMP of a re-estimation; the names of the files that
// could not be written.
std::vector<std::string> WriteVecmReestimation(const std::filesystem::path& dataFolder, const VecmRestrictionRun& run);

// The non-structural innovation responses of the VECM of the chosen
// option, order and rank, horizons 0..H, without standard errors: the text
// and the plots' blocks.
struct VecmResponseRun {
  std::string text;
  bool ok = false;
  ResponsePlots plots;
};
VecmResponseRun RunVecmResponses(const VecmPass& pass, int horizon);

// The time-varying cointegration test for m' = 1..m: the text (its
// hypotheses and one block an order, or why it stopped), and for m' = m the
// plot data of the r time-varying vectors, each scaled to a largest
// absolute value of 1 over the series and the periods.
struct VecmTvRun {
  std::string text;
  std::string stopped;                 // why the test stopped before m, after the text; empty when it did not
  std::vector<TvCointPlotData> plots;  // empty unless every order was tested
  std::string readme;
};
// The title, reference, warning and hypotheses the form shows before the
// test.
std::string VecmTvIntroduction(const VecmPass& pass, bool beforeResults);
VecmTvRun RunVecmTvTest(const VecmPass& pass, int maxOrder, const std::string& startFolder);
// Removes the plot files of an earlier test and writes these; the names of
// the files that could not be written.
std::vector<std::string> WriteVecmTvFiles(const std::filesystem::path& dataFolder, const VecmTvRun& run);

}  // namespace tav

#pragma once
// The VAR program's road from the specified model to the files it hands
// over, free of windows and session state: the model value the
// specification forms fill and pass along; the deterministic part and the
// order criteria; the system files; the estimation steps (least squares,
// SUR rounds, the maximum likelihood variance of L), each with its report
// and its hand-over files written as one set; and the back-ups that let the
// analysis branch and come back to the same estimate.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/var_files.h"
#include "num/regression/model_spec.h"
#include "num/timeseries/deterministic_terms.h"
#include "num/var/var_estimation.h"

namespace tav {

// What the VAR's model forms gather, passed from form to form.
struct VarModel {
  std::vector<std::string> seriesNames;  // m, in selection order
  Eigen::MatrixXd data;                  // N x m: every observation of the data set
  int first = 0, last = 0;               // the chosen sample, observation numbers from 1
  SeasonalCalendar calendar;
  int dataType = 0;        // 1 annual, ...
  std::string firstLabel;  // the label of observation 1, for the trend's name
  ConstantChoice deterministic{true, false, 0};
  TimePolynomialChoice polynomials;
  int order = 1;
  Eigen::MatrixXi pattern;  // m x m; empty until the zero pattern is set
  std::string modelText;    // the running description the forms build up

  int m() const { return static_cast<int>(seriesNames.size()); }
};

// The terms of d(t), named as the model text lists them.
std::vector<ConstantTerm> VarDeterministicTerms(const VarModel& model);
// The model text's list of d(t): one name a line (CR LF), "0" when empty.
std::string VarDeterministicNamesText(const VarModel& model);

// The text the d(t) form shows: "z(t,i) = name" for each series, an empty
// line, the model text so far, and the VAR(p) model with the list of d(t).
std::string VarSpecificationText(const VarModel& model);

// The estimator's inputs for order p (the pattern left out for the criteria).
VarSpecification VarSpecificationOf(const VarModel& model, int p);

// The criteria of orders 1 to upTo, each order on its own sample, and the
// best orders among those whose criteria exist.
struct VarOrderSearch {
  std::vector<VarOrderCriteria> criteria;
  VarBestOrders best;
};
VarOrderSearch SearchVarOrder(const VarModel& model, int upTo);

// The system of the model and its names: "LAG" + lag + "[" + series + "]"
// for the lags, the d(t) names for the rest.
VarSystemFiles VarSystemOf(const VarModel& model);

// The steps of the estimation form, with their state between clicks.
class VarEstimation {
 public:
  // Writes YSURE.TMP and XSURE.TMP and clears the back-ups of an earlier
  // estimation (they never come back once the VAR changed).
  VarEstimation(VarModel model, std::filesystem::path dataFolder);

  int m() const { return model_.m(); }
  int K() const { return system_.system.coefficientCount(); }
  int zeros() const;  // R, the zeros of the pattern
  int n() const { return system_.system.observations(); }
  // The files that could not be written at the start (empty when all were).
  const std::vector<std::string>& unwritten() const { return unwritten_; }

  // What a step did: its report (the whole text that replaces the result
  // box, or the lines to append), whether it succeeded, and the hand-over
  // files it could not write.
  struct Step {
    bool ok = false;
    std::string text;
    std::vector<std::string> unwritten;
  };
  Step Ols();
  Step SurRound();
  // Appends to the text of the last step; WALDT.TMP gains the elements of L.
  Step Fiml();
  // The route keyword the estimate leaves: after a successful maximum
  // likelihood step NSVARML, else NSVARSUR. Written at once.
  std::vector<std::string> WriteRoute() const;
  bool fimlDone() const { return fiml_.has_value(); }
  int surRounds() const { return surRounds_; }
  const std::optional<VarEstimate>& last() const { return last_; }

 private:
  // lines: the step's coefficient lines, the Wald labels.
  std::vector<std::string> WriteEstimateFiles(const VarEstimate& e, const char* residualPrefix,
                                              std::vector<std::string> lines) const;
  VarModel model_;
  std::filesystem::path folder_;
  VarSystemFiles system_;
  std::vector<std::string> unwritten_;
  std::optional<VarEstimate> last_;
  std::optional<VarFimlVariance> fiml_;
  int surRounds_ = 0;
  int surCalls_ = 0;
};

// The back-ups of the estimate's files (B + the name) that let the analysis
// branch and come back. Backup copies each file that exists; Restore copies
// each back-up that exists over its file; Clear removes the back-ups. The
// names of the files that could not be copied are returned.
std::vector<std::string> BackupVarFiles(const std::filesystem::path& dataFolder);
std::vector<std::string> RestoreVarFiles(const std::filesystem::path& dataFolder);
void ClearVarBackups(const std::filesystem::path& dataFolder);

}  // namespace tav

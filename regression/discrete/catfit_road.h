#pragma once
// The discrete dependent variable program's road from the hand-over files of
// the model specification to the files it hands to the post-estimation menu,
// free of windows and session state so that tests run it directly:
// - the sample: Y.TMP, X.TMP and OBS.TMP read, the in-sample rows gathered,
//   the range of y found (each value rounded to a whole number);
// - the run: the model description, the multinomial logit's identification
//   check, the Newton iteration, the results text with its tests;
// - the files: U.TMP, CATFITPROB.TMP, MODEL.TMP, OUTPUT.TMP, WALDT.TMP,
//   ROUTE.TMP and, where the ICM test can follow, SHAPECAT.TMP.
#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/session_header.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/discrete/discrete_models.h"
#include "num/discrete/specification_tests.h"
#include "text/discrete/discrete_text.h"

namespace tav {

struct CatfitSample {
  SeriesSet y, x;  // Y.TMP and X.TMP over all observations
  ObservationFlagsFile obs;
  std::string yName;  // the last name of Y.TMP
  std::vector<std::string> regressorNames;
  Eigen::VectorXd ySample;      // the in-sample y as read (not shifted)
  Eigen::MatrixXd XSample;      // n x k
  std::vector<int> sampleRows;  // observation (from 0) of each in-sample row
  int ymin = 0, ymax = 0;       // rounded, halves to even
  // Some in-sample y is beyond the whole numbers the models count in, or
  // the range is: ymin and ymax are then 0 and no model can be offered.
  bool countsOutOfRange = false;
  double missingCode = -99999.99;
  int n() const { return static_cast<int>(ySample.size()); }
  int k() const { return static_cast<int>(XSample.cols()); }
  int M() const { return ymax - ymin; }
};

// nullopt (and the file's name in failedFile) when a file is missing or not
// in its layout, or the three disagree on the number of observations.
std::optional<CatfitSample> LoadCatfitSample(const std::filesystem::path& dataFolder, double missingCode,
                                             std::string* failedFile = nullptr);

// The menu's running text after the selection summary: for a binary y the
// kept lines and the options, for a wider range the options; and the models
// offered. keptCount is the number of leading lines the description keeps.
struct CatfitMenu {
  std::vector<std::string> lines;  // the summary's lines and what follows
  int keptCount = 0;
  std::vector<std::string> models;
  bool constant = false;  // "Dependent variable is constant": nothing to offer
  bool refused = false;   // the counts are out of range (the last line says so): nothing to offer
};
CatfitMenu BuildCatfitMenu(const CatfitSample& sample, const std::vector<std::string>& summaryLines);

struct CatfitRunOptions {
  DiscreteModel model = DiscreteModel::Logit;
  int m = 1;
  double tolerance = 1e-5;
  int maxIterations = 100;
  bool showVariance = false;
  bool icmTestAvailable = false;  // research level, its switch on, cross-section data
  std::vector<std::string> keptLines;
  std::function<void(const NewtonProgress&)> progress;
  std::function<bool()> cancelled;
};

enum class CatfitStage {
  Estimated,            // results and files
  RefusedMultinomial,   // the identification check refused the model
  SingularStep,         // a Newton step met a singular matrix
  SingularInformation,  // the information matrix at the end is singular
  EvaluationFailed,     // a likelihood could not be evaluated
  PoissonOverflow,      // exp(x'b) overflowed after the least-squares restart
  TValueFailed,         // a variance entry not above 0: the table stopped
  Separated,            // no finite maximum for some parameters: said so, with the rest's maximum where it has one
  IterationLimit,       // the limit stopped the iteration short of the maximum: its last point, no inference
  EmptyCategory,        // the ordered logit: a category between the ends has no observation
  Cancelled,
};

struct CatfitOutcome {
  CatfitStage stage = CatfitStage::Estimated;
  DiscreteEstimate estimate;
  Eigen::VectorXd reported;  // the estimates as the results show them
  // The form's running list: the description, then the iteration's lines or
  // the abort messages.
  std::vector<std::string> listLines;
  // The session text (OUTPUT.TMP) whole, lines ended by CR LF.
  std::string sessionText;
  DiscreteResultsText results;
  std::string testText;         // the overdispersion or Hausman text, as appended
  Eigen::VectorXd residuals;    // over all observations (missing code outside the sample)
  Eigen::VectorXd fittedMeans;  // in-sample
  SeriesSet probabilities;      // the columns of CATFITPROB.TMP; none when no row could be evaluated
};

CatfitOutcome RunCatfit(const CatfitSample& sample, const CatfitRunOptions& options);

// The files of a run in the data folder. After a refused multinomial logit
// or a failed iteration only OUTPUT.TMP (the session text so far); after a
// failed t-value, separation or the iteration limit also nothing more (the
// session text goes to the output text at once), and U.TMP and WALDT.TMP
// are removed: a point that is not the maximum has no variance to hand on.
// An estimate's files are handed over as one set, with the files of an
// earlier model that this one has not removed in the same commit.
// The names of the files that could not be written are returned; when the
// set could not be handed over (nothing of it was), failure says which file
// and why. The append of a failed t-value's session text to the output text
// goes to appended.
std::vector<std::string> WriteCatfitHandOver(const std::filesystem::path& dataFolder, const CatfitSample& sample,
                                             const CatfitRunOptions& options, const CatfitOutcome& outcome,
                                             std::string* failure = nullptr, OutputAppend* appended = nullptr);

}  // namespace tav

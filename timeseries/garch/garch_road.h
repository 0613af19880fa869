#pragma once
// The GARCH program's road from the chosen series to the files of its menu,
// free of windows and session state so that tests run it directly:
// - the start: the series presented as a least-squares fit on a constant
//   (Y.TMP, U.TMP, CURVFITMOD.TMP, WALDT.TMP, ROUTE.TMP "LINFIT"), its
//   observation flags and GARCHDATA.TMP;
// - the lag choice (GARCHMOD.TMP) and the back-ups that Cancel restores;
// - the estimation sample and start values, the simplex runs on the
//   likelihood (num/timeseries/garch_likelihood.h) through the suite's one
//   simplex engine;
// - the end: residual, response and score files, the variance of the
//   estimates, the results, WALDT.TMP, MODEL.TMP, ROUTE.TMP, GARCHMODEL.TMP,
//   VARGARCH.TMP and EPSILONGARCH.TMP.
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/handover_set.h"
#include "common/simplex_stopping.h"
#include "files/garch_files.h"
#include "files/observation_flags_file.h"
#include "num/optim/nelder_mead.h"
#include "num/timeseries/garch_likelihood.h"
#include "text/timeseries/garch_text.h"

namespace tav {

// --- Start ---------------------------------------------------------------------

struct GarchSeriesChoice {
  std::string name;
  std::vector<double> y;            // every observation of the data set
  std::vector<std::string> labels;  // observation labels
  double missingCode = -99999.99;   // never 0
  bool timeSeries = true;
  int first = 1, last = 0;  // the chosen range, from 1
};

enum class GarchStartOutcome {
  Written,
  GapInTimeSeries,  // a missing value inside the chosen range of a time series: nothing written
  NoObservation,    // no valid value in the chosen range: nothing written
  WriteFailed,
};

// Checks the chosen range before anything is written, so that a refusal
// leaves the hand-over files of the last regression as they were.
GarchStartOutcome WriteConstantMeanModel(const std::filesystem::path& dataFolder, const GarchSeriesChoice& choice);

// The value that a text says when the series is refused for a gap.
std::string GarchGapMessage();

// --- Lags and back-ups ------------------------------------------------------------

// The back-ups made by this run, and only those: Cancel copies back what
// this run saved and never an older back-up left by another run.
struct GarchBackups {
  std::vector<std::string> made;  // the originals whose back-up this run wrote
};
GarchBackups MakeGarchBackups(const std::filesystem::path& dataFolder);
// Copies this run's back-ups back; returns the originals whose back-up could
// not be copied back (the previous model's file is then not restored).
[[nodiscard]] std::vector<std::string> RestoreGarchBackups(const std::filesystem::path& dataFolder,
                                                           const GarchBackups& backups);
// The message that names the originals RestoreGarchBackups could not restore.
std::string UnrestoredBackupsMessage(const std::filesystem::path& data, const std::vector<std::string>& unrestored);

// The largest lag offered: n / 4 rounded, halves to the even neighbour.
int GarchLargestOfferedLag(int n);
// The number of observations whose third flag is 1; the failure when
// OBS.TMP cannot be read.
ReadResult<int> GarchEstimationSampleSize(const std::filesystem::path& dataFolder);

// --- Estimation ---------------------------------------------------------------------

struct GarchSample {
  std::string name;
  ObservationFlagsFile obs;
  std::vector<double> yAll;    // every observation (missing code where missing)
  std::vector<int> scoreRows;  // observations (from 0) with second flag 1, from the first sample observation
  std::vector<bool> inSample;  // per score row: third flag 1
  int n = 0;                   // estimation sample size
  int first = 0, last = 0;     // first and last sample observation, from 1
  double missingCode = -99999.99;
  double meanStart = 0.0;  // the estimate of WALDT.TMP
  double dStart = 0.0;     // mean squared residual of U.TMP over the sample
};

// Reads Y.TMP, U.TMP, WALDT.TMP and OBS.TMP, and turns off the flags before
// the sample in the sample's copy of OBS.TMP, which the end hands over; no
// file is written. nullopt (and the
// failure, which names the file and its cause) when a file is missing or not
// in its layout, or the sample is empty.
std::optional<GarchSample> LoadConstantMeanSample(const std::filesystem::path& dataFolder, double missingCode,
                                                  ReadFailure* failure = nullptr);

// Empty when the series varies over the estimation sample; otherwise what
// to tell the user: a series that takes one value there has no variance to
// model, and every likelihood would be refused.
std::string GarchNoVarianceMessage(const GarchSample& sample);

// The model over the sample rows (estimating) or over every score row.
GarchModel ConstantMeanGarchModel(const GarchSample& sample, const GarchLags& lags, bool scoreRows = false);
// mu and d from the sample, rounded to single precision; lag parameters 0.
std::vector<double> ConstantMeanStartValues(const GarchSample& sample, const GarchLags& lags);

// The starts the estimation form makes from one point: which maximum a
// start's simplices find depends on where its trial points fall (a series
// with one crash day has three, and one start in two misses the highest), so
// the starts check each other.
inline constexpr int kGarchSeeds = 6;
// The form's seed: that of every simplex form.
inline constexpr uint32_t kGarchDefaultSeed = kDefaultSimplexSeed;

struct GarchRunOptions {
  SimplexStoppingRules rules;
  uint32_t seed = 0;
  bool staged = true;  // the lag parameters one at a time first
  // How each run builds its start simplex (the re-estimation of a
  // regression searches along each coordinate from the point it has).
  SimplexStart startSimplex = SimplexStart::RandomTowardsBounds;
  double lineSearchStep = 0.01;
  std::function<void(const SimplexProgress&)> progress;
  std::function<bool()> interrupted;
  // The user's Auto restart: after a converged run, up to this many fresh
  // sequences while each raises the log-likelihood by more than
  // kGarchFreshSequenceGain.
  int freshSequences = 0;
  // The starts from the start point, each from the stream
  // SimplexSeedOf(seed, i); 1: the one start of the seed itself (and, for
  // a restart, nothing more).
  int seeds = kGarchSeeds;
};

inline constexpr int kGarchAutoRestarts = 100;
inline constexpr double kGarchFreshSequenceGain = 1e-10;
// The restarts from the bound an estimate may make while each raises the
// log-likelihood by more than kGarchFreshSequenceGain and still ends there.
inline constexpr int kGarchBoundRestarts = 3;

// The endings that GarchRun::finishes: Converged and OnBound.
bool GarchEndingFinishes(IterationEnding ending);

struct GarchRun {
  std::vector<double> b;
  double logLikelihood = 0.0;
  // OnBound when the runs converged with d or a lag parameter on its bound 0.
  IterationEnding ending = IterationEnding::InvalidInput;
  std::vector<int> onBound;  // the positions (from 0) of the parameters on the bound 0
  int runs = 0;
  GarchSearchSummary search;                                      // the starts behind the estimate
  double persistence = std::numeric_limits<double>::quiet_NaN();  // GarchPersistence of the estimate
  // False when no start found an admissible point: b and logLikelihood are
  // then no estimate (the likelihood is the objective's rejection value).
  bool estimated() const {
    return ending != IterationEnding::EvaluationFailed && ending != IterationEnding::InvalidInput;
  }
  // Whether the end may follow (results with t-values, the hand-over): only
  // for a converged estimate, interior or with parameters on the bound 0.
  // Values where the runs stopped at a limit, on a flat simplex or by an
  // interruption are no estimate; a Restart goes on from them.
  bool finishes() const { return GarchEndingFinishes(ending); }
};

// Each start: the staged (or single) sequences from `start`, then, when they
// converged on the bound 0 of d or a lag parameter, restarts from there whose
// start simplices search along each coordinate: a start simplex drawn
// towards the bounds has its vertex of such a coordinate on the bound as
// well, so no run of it leaves the bound even where the likelihood rises
// off it. An estimate that stays on the bound ends OnBound.
// The starts: `seeds` of them from `start` and, for a staged estimation of a
// model with GARCH and ARCH lags, one more from a point of high persistence
// (all together), side by side on the processors this process may use;
// the best of them is taken, and a restart from it goes on where it had
// stopped short. search says how many starts reached the
// estimate and where the others ended; an estimate that one start alone
// reached while others ended lower is not confirmed (GarchUnconfirmedText).
// A single start is taken as it ended.
// The outcome is a function of the inputs and the seed alone.
GarchRun EstimateGarch(const GarchModel& model, const std::vector<double>& start, const GarchRunOptions& options);

// What the estimation form says once a run has ended: how it ended, the
// warnings of an estimate the starts do not confirm and of an explosive
// variance process, and the log-likelihood where the run has one (a run
// that found no admissible point holds the objective's rejection value,
// which is no likelihood). Each piece wrapped to `width`.
std::string GarchRunReport(const GarchRun& run, const std::vector<std::string>& labels, int width);

// The estimation form's status box shows 48 characters a line at the
// design size, and a sentence scrolled out of it sideways goes unread:
// every line the box is given is wrapped to kGarchStatusWidth (its last
// line, which the next piece of progress may go on, included).
inline constexpr int kGarchStatusWidth = 46;
std::string GarchStatusText(const std::string& text);
// What the status box says as a Start (or a Restart) begins.
std::string GarchRunStartText(bool restart);
// The start values as the status box first shows them (after a line end
// when `leadingLineEnd`).
std::string GarchStartValuesText(const std::vector<double>& b, bool leadingLineEnd);

// The parameter box shows the estimates rounded to six decimals. A restart
// takes the estimates at full precision unless the user changed the box;
// then the box's values, one a line (nullopt when a line is no number or
// their count is not the parameters').
std::optional<std::vector<double>> GarchRestartValues(const std::string& box, const std::string& shown,
                                                      const std::vector<double>& estimates);

// --- Results --------------------------------------------------------------------------

// NotAnEstimate: the inputs' ending does not finish (GarchEndingFinishes);
// nothing is written.
enum class GarchDoneStage {
  Done,
  ScoresFailed,
  SingularInformation,
  TValueFailed,
  Cancelled,
  MeanFailed,
  WriteFailed,
  NotAnEstimate
};

// A file of the end that could not be written is named in `unwritten`: the
// form says which and offers no Continue (its Cancel restores the back-ups).
void NoteUnwritten(bool written, const std::filesystem::path& file, std::vector<std::string>& unwritten);

struct GarchDoneInputs {
  GarchLags lags;
  std::vector<double> b;
  double logLikelihood = 0.0;
  IterationEnding ending = IterationEnding::Converged;
  GarchSearchSummary search;  // the starts behind the estimate (GarchRun's)
  bool showVariance = false;
  // The criteria's constant: 0, or kGaussianCriteriaShift when the program
  // re-estimates a regression (its criteria compare with the least-squares fit's).
  double criteriaShift = 0.0;
  std::string specificationText;  // the estimation form's specification box (for the singular report)
  // What the start made and the end hands over with the results, so that a
  // run that fails, is cancelled or is killed leaves the last model's files
  // as they were: MODEL.TMP's head (the model's variables and its
  // specification) and the head of the session text ("Model type: ...").
  std::vector<std::string> modelHead, sessionHead;
  std::function<void(const std::string&)> progress;  // one progress piece at a time
  std::function<bool()> cancelled;                   // asked between the steps
};

struct GarchDoneOutcome {
  GarchDoneStage stage = GarchDoneStage::Done;
  GarchResultsText results;
  Eigen::MatrixXd V;
  bool varianceFiles = false;
  std::vector<std::string> unwritten;  // the files of the end that could not be written
  // WriteFailed: the hand-over set's message (the file and the cause);
  // nothing of the new model was handed over.
  std::string handOverFailure;
};

// The whole end of a constant-mean estimation: files and session text.
GarchDoneOutcome FinishConstantMeanGarch(const std::filesystem::path& dataFolder, const GarchSample& sample,
                                         const GarchDoneInputs& inputs);

// Steps both GARCH ends take alike (the constant-mean and the regression
// road), so that their files and session text cannot drift apart.
using GarchSay = std::function<void(const std::string&)>;

// TSS about the in-sample mean of y and RSS of the given residuals, over the
// observations inside the sample.
struct GarchSumsOfSquares {
  double tss = 0.0;
  double rss = 0.0;
};
GarchSumsOfSquares InSampleSumsOfSquares(const GarchSample& sample, const std::function<double(int)>& residual);

// The results printer's inputs from what both ends know alike: the
// estimates, their ending and options, V, n and the sums of squares.
GarchResultsInputs GarchResultsInputsOf(const GarchDoneInputs& in, std::vector<std::string> labels,
                                        const Eigen::MatrixXd& V, double n, const GarchSumsOfSquares& ss);

// The scores with their progress lines; on failure the abort line is said too.
GarchScoreResult GarchScoresSaid(const GarchModel& model, const std::vector<double>& b, const GarchSay& say);

// The derivative file of the set: one column a parameter, the missing code off the score rows.
void WriteGarchDerivativeFile(HandOverSet& set, const Eigen::MatrixXd& scores, const std::vector<int>& rows,
                              int observations, double missingCode);

// An information matrix that cannot be inverted: said, and written to the
// session text with the matrix; nothing of this estimate is handed over.
void ReportSingularGarchInformation(const std::filesystem::path& dataFolder, const std::string& specificationText,
                                    const Eigen::MatrixXd& information, const GarchSay& say,
                                    std::vector<std::string>& unwritten);

// The set's files once the results are written: session text (its head from
// the inputs, then the results), model description (its head, then the
// table), the observation flags of the sample, Wald inputs and the route
// "<route>-GARCH", with the one-step forecast of an earlier model removed.
// false when a t-value could not be formed: the results go to the session
// text alone, and the set is not to be handed over.
bool WriteGarchResultsHandOver(HandOverSet& set, const GarchDoneInputs& in, const ObservationFlagsFile& flags,
                               const GarchResultsText& results, const Eigen::VectorXd& b, const Eigen::MatrixXd& V,
                               int n, const std::string& route, const GarchSay& say,
                               std::vector<std::string>& unwritten);

// VARGARCH.TMP and EPSILONGARCH.TMP of the estimate, into the set; when the
// variances cannot be formed both files are removed with the set, so that
// neither belongs to an earlier model.
bool WriteGarchVarianceFiles(HandOverSet& set, const GarchSample& sample, const GarchLags& lags,
                             const std::vector<double>& b);
// Commits the set; when it cannot be, the stage is WriteFailed with the
// file and the message. True when handed over.
bool CommitGarchHandOver(HandOverSet& set, GarchDoneOutcome& out);

}  // namespace tav

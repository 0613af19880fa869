#include "timeseries/garch/garch_road.h"

#include <Eigen/Dense>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/forecast_file.h"
#include "files/model_files.h"
#include "files/variable_file.h"
#include "files/write_failure.h"
#include "forms/simplex_stores.h"
#include "num/core/block_pool.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

float Single(double x) { return static_cast<float>(x); }

}  // namespace

std::string GarchGapMessage() {
  return "For time series data missing values are only allowed at the beginning and end of the series. The selected "
         "time series data contain missing variables in between (as well). Therefore, this module will be aborted.";
}

GarchStartOutcome WriteConstantMeanModel(const fs::path& data, const GarchSeriesChoice& c) {
  const int n = static_cast<int>(c.y.size());
  const auto missing = [&](int t) { return c.y[static_cast<size_t>(t)] == c.missingCode; };
  // The range is checked first: a refused series leaves the last model's files alone.
  int inRange = 0;
  for (int t = std::max(1, c.first); t <= std::min(n, c.last); ++t) {
    if (!missing(t - 1))
      ++inRange;
    else if (c.timeSeries)
      return GarchStartOutcome::GapInTimeSeries;
  }
  if (inRange == 0) return GarchStartOutcome::NoObservation;

  double sum = 0.0;
  int count = 0;
  for (int t = 0; t < n; ++t)
    if (!missing(t)) {
      sum += c.y[static_cast<size_t>(t)];
      ++count;
    }
  const double mean = sum / count;
  NamedSeries y{c.name, Eigen::Map<const Eigen::VectorXd>(c.y.data(), n)};
  NamedSeries u{"Residual of " + c.name, Eigen::VectorXd(n)};
  for (int t = 0; t < n; ++t) u.values(t) = missing(t) ? c.missingCode : c.y[static_cast<size_t>(t)] - mean;
  WaldInputs w;
  w.n = n;
  w.labels = {"Whatever"};
  w.estimates = Eigen::VectorXd::Constant(1, mean);
  w.V = Eigen::MatrixXd::Ones(1, 1);
  w.W = Eigen::MatrixXd::Ones(1, 1);
  ObservationFlagsFile obs;
  std::vector<double> garchData;
  for (int t = 1; t <= n; ++t) {
    const int8_t valid = missing(t - 1) ? 0 : 1;
    const int8_t third = (t >= c.first && t <= c.last && valid) ? 1 : 0;
    obs.labels.push_back(t - 1 < static_cast<int>(c.labels.size()) ? c.labels[static_cast<size_t>(t - 1)] : Whole(t));
    obs.flags.push_back({valid, valid, third});
    if (third) garchData.push_back(c.y[static_cast<size_t>(t - 1)]);
  }
  SeriesSet ys{{y.name}, y.values};
  const bool ok = WriteVariableFile(data / kYFile, ys) && WriteSingleSeriesFile(data / kResidualFile, u) &&
                  WriteModelStepList(data / kModelProgramFile, LinearModelSteps(1)) &&
                  WriteWaldInputs(data / kWaldFileName, w) &&
                  WriteModelRoute(data / kRouteFileName, "LINFIT", RouteQuoting::Bare) &&
                  WriteObservationFlagsFile(data / kObservationFlagsFile, obs) &&
                  WriteGarchDataFile(data / kGarchDataFile, c.name, garchData);
  return ok ? GarchStartOutcome::Written : GarchStartOutcome::WriteFailed;
}

GarchBackups MakeGarchBackups(const fs::path& data) {
  GarchBackups b;
  for (const char* f : {kResidualFile, kWaldFileName, kResponseFile, kDerivativeFile}) {
    std::error_code ec;
    if (!fs::is_regular_file(data / f, ec) || fs::file_size(data / f, ec) == 0) continue;
    if (CopyHandOverFile(data / f, data / GarchBackupName(f))) b.made.push_back(f);
  }
  return b;
}

std::vector<std::string> RestoreGarchBackups(const fs::path& data, const GarchBackups& backups) {
  std::vector<std::string> unrestored;
  for (const std::string& f : backups.made)
    if (!CopyHandOverFile(data / GarchBackupName(f), data / f)) unrestored.push_back(f);
  return unrestored;
}

std::string UnrestoredBackupsMessage(const fs::path& data, const std::vector<std::string>& unrestored) {
  std::string text = "These files of the previous model could not be restored from their back-ups:";
  for (const std::string& f : unrestored)
    text += "\r\nTAVOLIN.DAT/" + f + " (back-up TAVOLIN.DAT/" + GarchBackupName(f) + ")" + WriteFailureSuffix(data / f);
  return text;
}

int GarchLargestOfferedLag(int n) {
  const double L = std::nearbyint(n / 4.0);  // the default rounding mode takes halves to even
  return static_cast<int>(L);
}

ReadResult<int> GarchEstimationSampleSize(const fs::path& data) {
  const auto obs = ReadObservationFlagsFile(data / kObservationFlagsFile);
  if (!obs) return obs.failure();
  int n = 0;
  for (const auto& f : obs->flags) n += f.c == 1;
  return n;
}

std::optional<GarchSample> LoadConstantMeanSample(const fs::path& data, double missingCode, ReadFailure* failure) {
  const auto fail = [&](ReadFailure f) -> std::optional<GarchSample> {
    if (failure) *failure = std::move(f);
    return std::nullopt;
  };
  const auto unusable = [&](const char* file, const char* cause) {
    return fail(ReadFailure::OfFile(data / file, ReadFailure::Problem::BadLine, cause));
  };
  auto obs = ReadObservationFlagsFile(data / kObservationFlagsFile);
  if (!obs) return fail(obs.failure());
  const int N = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(data / kYFile, N);
  if (!y) return fail(y.failure());
  if (y->names.empty()) return unusable(kYFile, "it holds no series");
  const auto u = ReadSingleSeriesFile(data / kResidualFile, N);
  if (!u) return fail(u.failure());
  const auto w = ReadWaldInputs(data / kWaldFileName);
  if (!w) return fail(w.failure());

  GarchSample s;
  s.name = y->names.back();
  s.missingCode = missingCode;
  s.meanStart = Single(w.value().estimates(0));
  int t0 = 0;
  for (int t = 0; t < N && t0 == 0; ++t)
    if (obs->flags[static_cast<size_t>(t)].c == 1) t0 = t + 1;
  if (t0 == 0) return unusable(kObservationFlagsFile, "the estimation sample holds no observation");
  double sum = 0.0;
  int count = 0;
  for (int t = 1; t <= N; ++t) {
    ObservationFlag& f = obs->flags[static_cast<size_t>(t - 1)];
    if (t < t0) f.a = f.b = 0;
    const double ut = u->values(t - 1);
    if (f.c == 1 && (missingCode == 0 || ut != missingCode)) {
      sum += ut * ut;
      ++count;
    }
  }
  if (count == 0) return unusable(kResidualFile, "it holds no residual of the estimation sample");
  s.dStart = Single(sum / count);
  s.obs = std::move(*obs);
  s.yAll.assign(y->values.col(y->values.cols() - 1).data(), y->values.col(y->values.cols() - 1).data() + N);
  for (int t = 0; t < N; ++t) {
    const ObservationFlag& f = s.obs.flags[static_cast<size_t>(t)];
    if (f.c == 1) {
      ++s.n;
      if (s.first == 0) s.first = t + 1;
      s.last = t + 1;
    }
    if (f.b == 1 && s.yAll[static_cast<size_t>(t)] != missingCode) {
      s.scoreRows.push_back(t);
      s.inSample.push_back(f.c == 1);
    }
  }
  return s;
}

std::string GarchNoVarianceMessage(const GarchSample& sample) {
  std::optional<double> value;
  for (size_t t = 0; t < sample.obs.flags.size() && t < sample.yAll.size(); ++t) {
    if (sample.obs.flags[t].c != 1) continue;
    if (value && sample.yAll[t] != *value) return {};
    value = sample.yAll[t];
  }
  if (!value) return {};
  return "The series " + sample.name + " takes the value " + Trimmed(NumToText(*value)) +
         " at every observation of the estimation sample: it has no variance to model. Choose a series that "
         "varies.";
}

GarchModel ConstantMeanGarchModel(const GarchSample& sample, const GarchLags& lags, bool scoreRows) {
  GarchModel m;
  m.k = 1;
  m.lags = lags;
  m.season = 1;
  m.lower = {-1e15};
  m.upper = {1e15};
  std::vector<double> y;
  if (scoreRows) {
    for (int t : sample.scoreRows) y.push_back(sample.yAll[static_cast<size_t>(t)]);
    m.sampleLength = sample.n;
  } else {
    for (size_t t = 0; t < sample.obs.flags.size(); ++t)
      if (sample.obs.flags[t].c == 1) y.push_back(sample.yAll[t]);
  }
  m.residuals = [y = std::move(y)](std::span<const double> b, std::vector<double>& e) {
    e.resize(y.size());
    for (size_t t = 0; t < y.size(); ++t) e[t] = y[t] - b[0];
    return true;
  };
  return m;
}

std::vector<double> ConstantMeanStartValues(const GarchSample& sample, const GarchLags& lags) {
  std::vector<double> b(static_cast<size_t>(2 + lags.count()), 0.0);
  b[0] = sample.meanStart;
  b[1] = sample.dStart;
  return b;
}

namespace {

// The searches of one estimation, which share the model, its objective, the
// measure of its spread rule and the caller's callbacks.
class GarchSearch {
 public:
  GarchSearch(const GarchModel& model, const GarchRunOptions& o)
      : model_(model), o_(o), mean_(model.k + model.nA), full_(model.fullCount()) {
    // Minus the log-likelihood shifts by n ln c when the series is kept c
    // times larger, and so does n/2 ln of the data's mean square (the errors
    // with the mean parameters at 0): measured from there, the spread rule
    // stops the runs at the same point in any units. It depends on the data
    // alone, so that a restart from any point measures as the first run did.
    std::vector<double> zeros(static_cast<size_t>(mean_), 0.0), e;
    if (model.residuals && model.residuals(zeros, e) && !e.empty()) {
      double sum = 0;
      for (const double v : e) sum += v * v;
      if (sum > 0 && std::isfinite(sum))
        measure_.origin = 0.5 * static_cast<double>(e.size()) * std::log(sum / static_cast<double>(e.size()));
    }
    objective_ = [this](std::span<const double> b) { return GarchObjective(model_, b); };
  }

  double Value(std::span<const double> b) const { return GarchObjective(model_, b); }

  // One start from `start`: the staged (or single) sequences of the stream
  // of `seed`, their start simplices drawn in the box around `centre`, then,
  // when they converged on the bound 0 of d or a lag parameter, restarts
  // from there whose start simplices search along each coordinate. Safe to
  // call from several threads at once: the objective's scratch is each
  // thread's own.
  GarchRun From(const std::vector<double>& centre, std::vector<double> start, uint32_t seed, bool staged,
                int freshSequences, const SimplexSequenceCallbacks& cb) const {
    GarchRun run;
    const int firstStage = staged ? mean_ + 2 : full_;
    for (int used = std::min(firstStage, full_); used <= full_; ++used) {
      const SimplexInputs in = InputsAround(centre, start, used);
      SimplexSequenceOptions so;
      so.seed = seed + static_cast<uint32_t>(used);
      if (used == full_ && freshSequences > 0) {
        so.freshSequences = freshSequences;
        so.freshSequenceGain = kGarchFreshSequenceGain;
        so.freshSequenceInputs = [this](std::span<const double> from) { return InputsAround(from, from, full_); };
      }
      const SimplexSequenceResult r = MinimizeSimplexSequence(objective_, in, so, cb);
      run.runs += r.runs;
      run.ending = r.ending;
      if (r.ending != IterationEnding::InvalidInput && r.best.f < 1e30)
        std::copy(r.best.b.begin(), r.best.b.end(), start.begin());
      if (r.ending == IterationEnding::Interrupted) break;
    }
    double f = Value(start);
    // The variances' scale, against which d is on its bound: d's start value.
    const double scale = centre[static_cast<size_t>(mean_)];
    run.onBound = GarchParametersOnBound(start, mean_, scale);
    // From the bound, a search along each coordinate steps off it wherever the
    // likelihood rises there (its first trial point on the other side is
    // refused); it draws no random numbers, so the seed plays no part.
    for (int i = 0; i < kGarchBoundRestarts && run.ending == IterationEnding::Converged && !run.onBound.empty(); ++i) {
      SimplexInputs in = InputsAround(start, start, full_);
      in.startSimplex = SimplexStart::CoordinateLineSearch;
      in.startValue = f;
      const SimplexSequenceResult r = MinimizeSimplexSequence(objective_, in, {}, cb);
      run.runs += r.runs;
      const bool gained = f - r.best.f > kGarchFreshSequenceGain;
      if (gained) {
        start = r.best.b;
        f = r.best.f;
        run.ending = r.ending;
        run.onBound = GarchParametersOnBound(start, mean_, scale);
      }
      if (r.ending == IterationEnding::Interrupted) run.ending = IterationEnding::Interrupted;
      if (!gained) break;
    }
    run.b = start;
    run.logLikelihood = -f;
    run.ending = OnBoundIf(run.ending, !run.onBound.empty());
    if (f >= 1e30 && run.ending != IterationEnding::Interrupted) run.ending = IterationEnding::EvaluationFailed;
    return run;
  }

 private:
  // The box the start simplices draw their trial points in, set around the
  // point a sequence starts from (the stages all draw in the first one's);
  // the objective itself bounds only the mean parameters and keeps the
  // variance ones positive.
  SimplexInputs InputsAround(std::span<const double> centre, std::span<const double> from, int used) const {
    const double scale = std::sqrt(std::max(centre[static_cast<size_t>(mean_)], 1e-12));
    SimplexInputs in;
    in.start.assign(from.begin(), from.begin() + used);
    for (int j = 0; j < used; ++j) {
      const double c = centre[static_cast<size_t>(j)];
      in.lower.push_back(j < mean_ ? c - 2 * scale : 0.0);
      in.upper.push_back(j < mean_ ? c + 2 * scale : (j == mean_ ? 2.0 * c : 1.0));
    }
    in.rules = o_.rules;
    in.measure = measure_;
    in.startSimplex = o_.startSimplex;
    in.lineSearchStep = o_.lineSearchStep;
    return in;
  }

  const GarchModel& model_;
  const GarchRunOptions& o_;
  const int mean_, full_;
  SimplexValueMeasure measure_;
  SimplexObjective objective_;
};

// The start of high persistence that daily returns typically show: the GARCH
// coefficients sharing kGarchPersistentStart's first value, the ARCH ones its
// second, d the part of the variance they leave. The staged start, whose lag
// parameters begin at 0, settles first on the ARCH part alone, and from the
// maximum of that a large GARCH coefficient lies across a valley.
std::vector<double> PersistentStart(const GarchModel& model, std::vector<double> start) {
  constexpr double kGarchShare = 0.9, kArchShare = 0.05;
  const auto& garch = model.lags.groups[GarchLags::Garch];
  const auto& arch = model.lags.groups[GarchLags::Arch];
  if (garch.empty() || arch.empty()) return {};
  const int d = model.k + model.nA;
  start[static_cast<size_t>(d)] *= 1.0 - kGarchShare - kArchShare;
  int at = d + 1;
  for (int g = 0; g < 4; ++g)
    for (size_t j = 0; j < model.lags.groups[g].size(); ++j, ++at)
      start[static_cast<size_t>(at)] = g == GarchLags::Garch  ? kGarchShare / static_cast<double>(garch.size())
                                       : g == GarchLags::Arch ? kArchShare / static_cast<double>(arch.size())
                                                              : 0.0;
  return start;
}

bool Ended(IterationEnding e) {
  return e != IterationEnding::EvaluationFailed && e != IterationEnding::Interrupted &&
         e != IterationEnding::InvalidInput;
}

}  // namespace

GarchRun EstimateGarch(const GarchModel& model, const std::vector<double>& start, const GarchRunOptions& o) {
  GarchRun run;
  if (static_cast<int>(start.size()) != model.fullCount()) return run;
  const GarchSearch search(model, o);
  // A start simplex that searches along each coordinate draws no random
  // numbers: a second seed would repeat the first start.
  const int seeds = o.startSimplex == SimplexStart::CoordinateLineSearch ? 1 : std::max(o.seeds, 1);
  std::vector<std::vector<double>> starts(static_cast<size_t>(seeds), start);
  if (o.staged)
    if (std::vector<double> persistent = PersistentStart(model, start); !persistent.empty())
      starts.push_back(std::move(persistent));
  const int count = static_cast<int>(starts.size());
  const auto seedOf = [&](int i) { return SimplexSeedOf(o.seed, i); };
  // The given start values go by stages; the start of high persistence goes all together.
  const auto startFrom = [&](int i, const SimplexSequenceCallbacks& cb) {
    return search.From(start, starts[static_cast<size_t>(i)], seedOf(i), o.staged && i < seeds, o.freshSequences, cb);
  };
  SimplexSequenceCallbacks userCallbacks;
  userCallbacks.progress = o.progress;
  userCallbacks.interrupted = o.interrupted;

  // Every start from a stream of its own and the best of them taken, so
  // that a valley one stream settles in is found out by the others: on a
  // series with several maxima two starts that agree may both have missed
  // the highest, so every start is made, side by side on the processors
  // the machine has. Each start's outcome goes to its own place and they
  // are judged in their order once all have ended, as one after the other
  // they would be, so the outcome is the same on any number of threads. A
  // later start is taken only where it raises the log-likelihood by more
  // than kGarchFreshSequenceGain: starts that reached one maximum differ by
  // rounding there, which would pick another of them in other units.
  std::vector<GarchRun> ended(static_cast<size_t>(count));
  if (count == 1) {
    ended[0] = startFrom(0, userCallbacks);
  } else {
    // Each worker takes the next start in order; progress is shown for the
    // first start not yet ended, whose thread alone reports it.
    std::mutex lock;
    std::vector<bool> finished(static_cast<size_t>(count), false);
    std::atomic<int> next{0}, front{0};
    BlockPool pool(std::min(BlockPool::DefaultWorkers(count), count));
    pool.Run(pool.Workers(), [&](int, int) {
      for (int i; (i = next.fetch_add(1)) < count;) {
        SimplexSequenceCallbacks cb;
        cb.interrupted = o.interrupted;
        if (o.progress)
          cb.progress = [&, i](const SimplexProgress& p) {
            if (front.load() == i) o.progress(p);
          };
        GarchRun one = startFrom(i, cb);
        const std::lock_guard g(lock);
        ended[static_cast<size_t>(i)] = std::move(one);
        finished[static_cast<size_t>(i)] = true;
        int f = front.load();
        while (f < count && finished[static_cast<size_t>(f)]) ++f;
        front.store(f);
      }
    });
  }
  SimplexSequenceResult ends;
  int runs = 0;
  bool interrupted = false;
  for (int i = 0; i < count && !interrupted; ++i) {
    GarchRun& one = ended[static_cast<size_t>(i)];
    const uint32_t seed = seedOf(i);
    runs += one.runs;
    interrupted = one.ending == IterationEnding::Interrupted;
    ends.seedEnds.push_back({seed, -one.logLikelihood, one.b, one.ending});
    const bool better =
        Ended(one.ending) && (!Ended(run.ending) || one.logLikelihood - run.logLikelihood > kGarchFreshSequenceGain);
    if (i == 0 || better) {
      run = std::move(one);
      ends.seed = seed;
      ends.best.f = -run.logLikelihood;
    }
  }
  run.search.seed = o.seed;
  run.search.starts = static_cast<int>(ends.seedEnds.size());
  run.runs = runs;
  if (interrupted) run.ending = IterationEnding::Interrupted;
  const int d = model.k + model.nA;
  if (Ended(run.ending))
    run.persistence = GarchPersistence(model.lags, std::span<const double>(run.b).subspan(static_cast<size_t>(d)));
  run.search.reached = Ended(run.ending) ? 1 : 0;
  // One start has no other to check it against.
  if (!Ended(run.ending) || count == 1) return run;
  // A restart from the best point: a start that stopped short of the
  // maximum it found goes on from there, one that reached it confirms it.
  const uint32_t confirming = seedOf(count);
  GarchRun again = search.From(run.b, run.b, confirming, false, 0, userCallbacks);
  run.runs += again.runs;
  if (again.ending == IterationEnding::Interrupted) {
    run.ending = IterationEnding::Interrupted;
    return run;
  }
  if (Ended(again.ending) && again.logLikelihood - run.logLikelihood > kGarchFreshSequenceGain) {
    run.b = std::move(again.b);
    run.logLikelihood = again.logLikelihood;
    run.ending = again.ending;
    run.onBound = std::move(again.onBound);
    ends.seed = confirming;
    ends.best.f = -run.logLikelihood;
  }
  // The starts that ended well below the estimate; the others reached it.
  run.search.otherEnds = OtherSimplexEnds(ends, o.rules.r);
  int ok = 0;
  for (const SimplexSeedEnd& end : ends.seedEnds) ok += Ended(end.ending) ? 1 : 0;
  // The best start, continued by the restart where that went higher, counts
  // as one that reached the estimate, though its own end lies below it.
  run.search.reached = std::max(1, ok - static_cast<int>(run.search.otherEnds.size()));
  run.persistence = GarchPersistence(model.lags, std::span<const double>(run.b).subspan(static_cast<size_t>(d)));
  return run;
}

bool GarchEndingFinishes(IterationEnding ending) {
  return ending == IterationEnding::Converged || ending == IterationEnding::OnBound;
}

std::string GarchRunReport(const GarchRun& run, const std::vector<std::string>& labels, int width) {
  std::string text;
  std::string noEstimate;
  if (run.estimated() && !run.finishes())
    noEstimate =
        "These values are no estimate: they get no t-values and are not handed over. Restart goes on "
        "from them.";
  for (std::string piece : {GarchRunEndingText(run.ending, labels, run.onBound), noEstimate,
                            GarchUnconfirmedText(run.search), GarchExplosiveText(run.persistence)})
    if (!piece.empty()) {
      WrapText(piece, width);
      text += piece;
    }
  if (run.estimated()) text += " Log-Likelihood: " + Trimmed(FormatNum(run.logLikelihood, "0.000000000E+00"));
  return text + kCrLf;
}

std::string GarchStatusText(const std::string& text) {
  std::string out;
  for (size_t start = 0;;) {
    const size_t end = text.find(kCrLf, start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.size() > static_cast<size_t>(kGarchStatusWidth)) {
      WrapText(line, kGarchStatusWidth);
      line.resize(line.size() - 2);  // the line end WrapText gives its last line
    }
    out += line;
    if (end == std::string::npos) return out;
    out += kCrLf;
    start = end + 2;
  }
}

std::string GarchRunStartText(bool restart) {
  return std::string(restart ? "Restarting the simplex iteration"
                             : "Simplex iteration: the lag parameters one at a "
                               "time, then all together") +
         kCrLf;
}

std::string GarchStartValuesText(const std::vector<double>& b, bool leadingLineEnd) {
  std::string text = std::string(leadingLineEnd ? kCrLf : "") + "Start values of the parameters:";
  if (!leadingLineEnd) text += kCrLf;
  for (double v : b) text += FormatNum(v, "00.0000000E+000 ");
  return text + kCrLf;
}

std::optional<std::vector<double>> GarchRestartValues(const std::string& box, const std::string& shown,
                                                      const std::vector<double>& estimates) {
  return EditedParameterValues(box, shown, estimates);
}

bool WriteGarchVarianceFiles(HandOverSet& set, const GarchSample& sample, const GarchLags& lags,
                             const std::vector<double>& b) {
  const GarchModel model = ConstantMeanGarchModel(sample, lags);
  const GarchTerms terms = GarchLogLikelihoodTerms(model, b);
  if (terms.status != NumericStatus::Success) {
    set.Remove(kGarchVarianceFile);
    set.Remove(kGarchEpsilonFile);
    return false;
  }
  const std::string label = GarchModelLabel(lags);
  const NamedSeries v{label + " variances of " + sample.name, terms.variances};
  const NamedSeries e{label + " epsilons of " + sample.name, terms.e.array() / terms.variances.array().sqrt()};
  set.Write(kGarchVarianceFile, [&](const fs::path& p) { return WriteGarchVarianceFile(p, v); });
  set.Write(kGarchEpsilonFile, [&](const fs::path& p) { return WriteGarchEpsilonFile(p, e); });
  return !set.failed();
}

bool CommitGarchHandOver(HandOverSet& set, GarchDoneOutcome& out) {
  const HandOverSet::Result r = set.Commit();
  if (r.ok()) return true;
  out.unwritten = {r.file};
  out.handOverFailure = r.message;
  out.stage = GarchDoneStage::WriteFailed;
  return false;
}

GarchResultsInputs GarchResultsInputsOf(const GarchDoneInputs& in, std::vector<std::string> labels,
                                        const Eigen::MatrixXd& V, double n, const GarchSumsOfSquares& ss) {
  GarchResultsInputs r;
  r.labels = std::move(labels);
  r.b = Eigen::Map<const Eigen::VectorXd>(in.b.data(), static_cast<Eigen::Index>(in.b.size()));
  r.V = V;
  r.n = n;
  r.logLikelihood = in.logLikelihood;
  r.rss = ss.rss;
  r.tss = ss.tss;
  r.ending = in.ending;
  r.search = in.search;
  const size_t d = in.b.size() - 1 - static_cast<size_t>(in.lags.count());
  if (d < in.b.size()) r.persistence = GarchPersistence(in.lags, std::span<const double>(in.b).subspan(d));
  r.criteriaShift = in.criteriaShift;
  r.showVariance = in.showVariance;
  return r;
}

GarchDoneOutcome FinishConstantMeanGarch(const fs::path& data, const GarchSample& s, const GarchDoneInputs& in) {
  GarchDoneOutcome out;
  const auto say = [&](const std::string& t) {
    if (in.progress) in.progress(t);
  };
  const auto cancelled = [&] {
    if (in.cancelled && in.cancelled()) {
      out.stage = GarchDoneStage::Cancelled;
      return true;
    }
    return false;
  };
  if (!GarchEndingFinishes(in.ending)) {
    out.stage = GarchDoneStage::NotAnEstimate;
    return out;
  }
  const int N = static_cast<int>(s.obs.flags.size());
  const double mu = in.b[0];

  // Nothing is handed over before the whole set can be: the last model's
  // files stay as they are until then.
  HandOverSet set(data);
  say("Writing residuals to file: ");
  NamedSeries u{GarchModelLabel(in.lags) + " residuals of " + s.name, Eigen::VectorXd(N)};
  for (int t = 0; t < N; ++t)
    u.values(t) = s.obs.flags[static_cast<size_t>(t)].b == 1 && s.yAll[static_cast<size_t>(t)] != s.missingCode
                      ? s.yAll[static_cast<size_t>(t)] - mu
                      : s.missingCode;
  set.Write(kResidualFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, u); });
  say(std::string("Done") + kCrLf + "Writing responses to file: " + kCrLf);
  if (cancelled()) return out;
  NamedSeries g{"Response function g of " + s.name, Eigen::VectorXd(N)};
  for (int t = 0; t < N; ++t) g.values(t) = s.obs.flags[static_cast<size_t>(t)].a == 1 ? mu : s.missingCode;
  set.Write(kResponseFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, g); });
  say(std::string("Done") + kCrLf + "Making TSS and RSS: ");
  const GarchSumsOfSquares ss = InSampleSumsOfSquares(s, [&](int t) { return s.yAll[static_cast<size_t>(t)] - mu; });
  say(std::string("Done") + kCrLf + "Making log-likelihood scores:" + kCrLf);
  if (cancelled()) return out;

  const GarchModel scoreModel = ConstantMeanGarchModel(s, in.lags, true);
  const GarchScoreResult sc = GarchScoresSaid(scoreModel, in.b, say);
  if (sc.status != NumericStatus::Success) {
    out.stage = GarchDoneStage::ScoresFailed;
    return out;
  }
  WriteGarchDerivativeFile(set, sc.scores, s.scoreRows, N, s.missingCode);
  if (cancelled()) return out;

  say("Making the variance matrix of the parameter estimates: ");
  const OuterProductResult opg = OuterProductVariance(sc.scores, s.inSample);
  if (opg.status != NumericStatus::Success) {
    ReportSingularGarchInformation(data, in.specificationText, opg.A, say, out.unwritten);
    out.stage = GarchDoneStage::SingularInformation;
    return out;
  }
  out.V = opg.V;
  say(std::string("Done") + kCrLf + "Making output: ");

  const GarchResultsInputs ri = GarchResultsInputsOf(in, ConstantMeanGarchLabels(in.lags), opg.V, s.n, ss);
  out.results = WriteGarchResults(ri);

  // GARCHMODEL.TMP for the WSICM test: every lag up to the largest, 0 where not chosen.
  GarchWsicmModel model;
  model.mu = mu;
  model.delta = in.b[1];
  model.gamma.assign(static_cast<size_t>(in.lags.largestGarchLag()), 0.0);
  model.beta.assign(static_cast<size_t>(in.lags.largestArchLag()), 0.0);
  int pos = 2;
  for (int j : in.lags.groups[GarchLags::Garch])
    model.gamma[static_cast<size_t>(j - 1)] = in.b[static_cast<size_t>(pos++)];
  for (int j : in.lags.groups[GarchLags::Arch])
    model.beta[static_cast<size_t>(j - 1)] = in.b[static_cast<size_t>(pos++)];
  set.Write(kGarchModelFile, [&](const fs::path& p) { return WriteGarchModelFile(p, model); });

  std::string route = "LINFIT";
  if (auto r = ReadModelRoute(data / kRouteFileName)) route = r.value();
  if (!WriteGarchResultsHandOver(set, in, s.obs, out.results, ri.b, opg.V, s.n, route, say, out.unwritten)) {
    out.stage = GarchDoneStage::TValueFailed;
    return out;
  }
  out.varianceFiles = WriteGarchVarianceFiles(set, s, in.lags, in.b);
  if (!CommitGarchHandOver(set, out)) {
    out.varianceFiles = false;
    return out;
  }
  say(std::string("Done") + kCrLf);
  return out;
}

void NoteUnwritten(bool written, const fs::path& file, std::vector<std::string>& unwritten) {
  if (!written) unwritten.push_back(file.filename().string());
}

GarchSumsOfSquares InSampleSumsOfSquares(const GarchSample& s, const std::function<double(int)>& residual) {
  const int N = static_cast<int>(s.obs.flags.size());
  GarchSumsOfSquares out;
  double ybar = 0.0;
  for (int t = 0; t < N; ++t)
    if (s.obs.flags[static_cast<size_t>(t)].c == 1) ybar += s.yAll[static_cast<size_t>(t)];
  ybar /= s.n;
  for (int t = 0; t < N; ++t)
    if (s.obs.flags[static_cast<size_t>(t)].c == 1) {
      const double y = s.yAll[static_cast<size_t>(t)];
      out.tss += (y - ybar) * (y - ybar);
      const double e = residual(t);
      out.rss += e * e;
    }
  return out;
}

GarchScoreResult GarchScoresSaid(const GarchModel& model, const std::vector<double>& b, const GarchSay& say) {
  GarchScoreResult sc = GarchScores(
      model, b, [&](int i) { say("Making derivatives. Done: derivatives w.r.t parameter" + NumToText(i) + kCrLf); });
  if (sc.status != NumericStatus::Success)
    say(std::string("Error in log-likelihood function. Program aborted!") + kCrLf);
  return sc;
}

void WriteGarchDerivativeFile(HandOverSet& set, const Eigen::MatrixXd& scores, const std::vector<int>& rows,
                              int observations, double missingCode) {
  const int m = static_cast<int>(scores.cols());
  SeriesSet dg;
  for (int i = 1; i <= m; ++i) dg.names.push_back("Derivative of response function w.r.t. parameter" + NumToText(i));
  dg.values = Eigen::MatrixXd::Constant(observations, m, missingCode);
  for (size_t r = 0; r < rows.size(); ++r) dg.values.row(rows[r]) = scores.row(static_cast<int>(r));
  set.Write(kDerivativeFile, [&](const fs::path& p) { return WriteVariableFile(p, dg); });
}

void ReportSingularGarchInformation(const fs::path& data, const std::string& specificationText,
                                    const Eigen::MatrixXd& information, const GarchSay& say,
                                    std::vector<std::string>& unwritten) {
  const std::string msg =
      std::string(kCrLf) + "Inverse of the information matrix is (near-)singular. Respecify your model!" + kCrLf;
  say(msg);
  std::vector<std::string> lines = {"", specificationText, "", msg, "Singular matrix:"};
  for (Eigen::Index i = 0; i < information.rows(); ++i) {
    std::string row;
    for (Eigen::Index j = 0; j < information.cols(); ++j) row += FormatNum(information(i, j), "00.00000E+000");
    lines.push_back(row);
  }
  lines.push_back("This is the average of the outer products of the vectors of scores");
  NoteUnwritten(AppendSessionLines(data / kSessionTextFile, lines), data / kSessionTextFile, unwritten);
}

bool WriteGarchResultsHandOver(HandOverSet& set, const GarchDoneInputs& in, const ObservationFlagsFile& flags,
                               const GarchResultsText& results, const Eigen::VectorXd& b, const Eigen::MatrixXd& V,
                               int n, const std::string& route, const GarchSay& say,
                               std::vector<std::string>& unwritten) {
  const fs::path& data = set.folder();
  if (results.failedTValue != 0) {
    say(std::string(kCrLf) + "Error while calculating t-value of parameter no." + NumToText(results.failedTValue));
    NoteUnwritten(AppendSessionLines(data / kSessionTextFile, SplitResultLines(results.text)), data / kSessionTextFile,
                  unwritten);
    return false;
  }
  std::vector<std::string> session = in.sessionHead;
  for (std::string& l : SplitResultLines(results.text)) session.push_back(std::move(l));
  set.Write(
      kSessionTextFile, [&](const fs::path& p) { return AppendSessionLines(p, session); },
      HandOverSet::Start::FromCurrent);
  std::vector<std::string> model = in.modelHead;
  model.push_back("");
  model.insert(model.end(), results.table.begin(), results.table.end());
  set.Write(kModelDescriptionFile, [&](const fs::path& p) { return WriteModelDescriptionFile(p, model); });
  set.Write(kObservationFlagsFile, [&](const fs::path& p) { return WriteObservationFlagsFile(p, flags); });
  WaldInputs w;
  w.n = n;
  w.labels.assign(results.table.begin() + 1, results.table.end());
  w.estimates = b;
  w.V = V;
  set.Write(kWaldFileName, [&](const fs::path& p) { return WriteWaldInputs(p, w); });
  set.Write(kRouteFileName,
            [&](const fs::path& p) { return WriteModelRoute(p, route + "-GARCH", RouteQuoting::Quoted); });
  set.Remove(kOneStepForecastFile);
  return true;
}

}  // namespace tav

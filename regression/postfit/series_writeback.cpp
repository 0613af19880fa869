/*
 * Adds series that an estimation left in hand-over files to the data set as new variables.
 * WriteSeriesToDataSet reads the data set into memory, reads the files its kind of series needs,
 * lets one of the three Add functions append the columns, and only then replaces the data set on
 * disk. Each Add function makes all its checks before it changes the set, then follows one order:
 * settle the missing-value code, Grow, fill, Finish. A refusal travels back as text and becomes
 * the message of the result.
 */
#include "regression/postfit/series_writeback.h"

#include <cmath>

#include <optional>
#include <system_error>

#include "common/dataset_commit.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "platform/files.h"
#include "regression/postfit/postfit_menu.h"
#include "text/core/numtext.h"

namespace fs = std::filesystem;

namespace tav {
namespace {

AddedSeries Refused(std::string problem) {
  AddedSeries a;
  a.problem = std::move(problem);
  return a;
}

// The data set grows by cols columns, all holding the missing-value code.
Eigen::Index Grow(DataSetContents& set, Eigen::Index cols) {
  // The old column count is returned because it is the index of the first new column. A second
  // matrix is built since a plain Eigen resize does not keep the values. The header's count of
  // variables stays behind until Finish sets it.
  const Eigen::Index k = set.values.cols();
  Eigen::MatrixXd grown(set.values.rows(), k + cols);
  grown.leftCols(k) = set.values;
  grown.rightCols(cols).setConstant(set.header.missingCode);
  set.values = std::move(grown);
  return k;
}

// Finish stores the count of variables in 16 signed bits, which hold 32767 at most. With 32766
// variables, one more column fits, but a residual series split in two does not.
bool FitsCounts(Eigen::Index k, Eigen::Index added) { return k + added <= 32767; }

// A data set holds numbers only: the first value of the series that is not
// one, named by its file and line (the count and the m names come first,
// then the values observation by observation); empty when all are numbers.
std::string NonFiniteValue(const SeriesSet& s, const std::string& file) {
  const Eigen::Index m = s.values.cols();
  for (Eigen::Index t = 0; t < s.values.rows(); ++t)
    for (Eigen::Index j = 0; j < m; ++j)
      if (!std::isfinite(s.values(t, j)))
        return "line " + std::to_string(1 + m + t * m + j + 1) + " of the file TAVOLIN.DAT/" + file + " holds " +
               NumToFileText(s.values(t, j)) + ", which a data set cannot hold";
  return {};
}

// The names must come in the order of the new columns, as nothing else ties a name to its column.
void Finish(DataSetContents& set, const std::vector<std::string>& names) {
  for (const auto& n : names) set.names.push_back(n);
  set.header.k = static_cast<int16_t>(set.values.cols());
}

}  // namespace

AddedSeries AddResiduals(DataSetContents& set, const ObservationFlagsFile& obs, const SeriesSet& u) {
  const Eigen::Index n = set.values.rows();
  if (static_cast<Eigen::Index>(obs.flags.size()) != n)
    return Refused("OBS.TMP holds " + std::to_string(obs.flags.size()) + " observations, the data set " +
                   std::to_string(n));
  if (u.values.rows() != n)
    return Refused("U.TMP holds " + std::to_string(u.values.rows()) + " observations, the data set " +
                   std::to_string(n));
  if (std::string bad = NonFiniteValue(u, kResidualFile); !bad.empty()) return Refused(std::move(bad));
  // Field b marks an observation whose variables are valid, c one in the estimation sample. If 100
  // are valid and 90 of them are in the sample, the sums differ and each series becomes two
  // columns, with 90 and 10 values. With equal sums, one column per series is enough.
  int allValid = 0, inSample = 0;
  for (const auto& f : obs.flags) {
    allValid += f.b;
    inSample += f.c;
  }
  const bool split = allValid != inSample;
  const Eigen::Index m = u.values.cols();
  if (!FitsCounts(set.values.cols(), split ? 2 * m : m)) return Refused("the data set would exceed 32767 variables");
  // This must come before Grow, which fills the new columns with the code. Under a code of 0, a
  // cell without a value could not be told from a residual of zero. Unsplit columns are copied
  // whole and need no filler, so the code is left alone for them.
  if (split && set.header.missingCode == 0.0) {
    set.header.missingCode = kDefaultMissingValueCode;
  }
  const double code = set.header.missingCode;
  AddedSeries a;
  const Eigen::Index k = Grow(set, split ? 2 * m : m);
  for (Eigen::Index j = 0; j < m; ++j) {
    const std::string name(TrimBlanks(u.names[static_cast<size_t>(j)]));
    if (!split) {
      a.names.push_back(name);
      set.values.col(k + j) = u.values.col(j);
      continue;
    }
    a.names.push_back("In sample " + name);
    a.names.push_back("Out-of-sample " + name);
    for (Eigen::Index t = 0; t < n; ++t) {
      const ObservationFlag f = obs.flags[static_cast<size_t>(t)];
      const double v = u.values(t, j);
      // Each series takes two neighbouring columns, in the order its names were added: with k = 5,
      // the second series (j = 1) goes to columns 7 and 8, counted from 0. An observation neither
      // valid nor in the sample gets the missing code in both.
      set.values(t, k + 2 * j) = f.c == 1 ? v : code;
      set.values(t, k + 2 * j + 1) = f.c == 0 && f.b == 1 ? v : code;
    }
  }
  Finish(set, a.names);
  a.ok = true;
  return a;
}

AddedSeries AddProbabilities(DataSetContents& set, const SeriesSet& p) {
  const Eigen::Index n = set.values.rows();
  if (p.values.rows() != n)
    return Refused(std::string(kPredictedProbabilityFile) + " holds " + std::to_string(p.values.rows()) +
                   " observations, the data set " + std::to_string(n));
  if (std::string bad = NonFiniteValue(p, kPredictedProbabilityFile); !bad.empty()) return Refused(std::move(bad));
  if (!FitsCounts(set.values.cols(), p.values.cols())) return Refused("the data set would exceed 32767 variables");
  // Otherwise a probability of exactly 0 would equal the missing code.
  if (set.header.missingCode == 0.0) set.header.missingCode = kDefaultMissingValueCode;
  AddedSeries a;
  Grow(set, p.values.cols());
  set.values.rightCols(p.values.cols()) = p.values;
  for (const auto& name : p.names) a.names.emplace_back(TrimBlanks(name));
  Finish(set, a.names);
  a.ok = true;
  return a;
}

AddedSeries AddGarchVariances(DataSetContents& set, const ObservationFlagsFile& obs, const SeriesSet& v) {
  const Eigen::Index n = set.values.rows();
  if (v.values.cols() != 1)
    return Refused(std::string(kGarchVarianceFile) + " holds " + std::to_string(v.values.cols()) +
                   " series instead of one");
  if (static_cast<Eigen::Index>(obs.flags.size()) != n || v.values.rows() != n)
    return Refused(std::string(kGarchVarianceFile) + " or OBS.TMP does not hold the data set's " + std::to_string(n) +
                   " observations");
  // The whole series is checked, so a bad value outside the estimation sample also refuses it,
  // although such a value would not be copied.
  if (std::string bad = NonFiniteValue(v, kGarchVarianceFile); !bad.empty()) return Refused(std::move(bad));
  if (!FitsCounts(set.values.cols(), 1)) return Refused("the data set would exceed 32767 variables");
  if (set.header.missingCode == 0.0) set.header.missingCode = kDefaultMissingValueCode;
  const Eigen::Index k = Grow(set, 1);
  // Observations outside the estimation sample keep the missing code that Grow put there.
  for (Eigen::Index t = 0; t < n; ++t)
    if (obs.flags[static_cast<size_t>(t)].c == 1) set.values(t, k) = v.values(t, 0);
  AddedSeries a;
  a.names.emplace_back(TrimBlanks(v.names.front()));
  Finish(set, a.names);
  a.ok = true;
  return a;
}

// The heading is singular for the variances because AddGarchVariances adds exactly one variable. A
// blank line stands before the heading and after the last name.
std::string WriteBackNote(SeriesKind kind, const std::vector<std::string>& names) {
  std::string note = "\r\n";
  note += kind == SeriesKind::GarchVariances ? "Variable written to output file:" : "Variables written to output file:";
  note += "\r\n";
  for (const auto& n : names) note += n + "\r\n";
  return note + "\r\n";
}

WriteBackResult WriteSeriesToDataSet(SeriesKind kind, const fs::path& dataFolder, const fs::path& stagingFolder) {
  WriteBackResult r;
  const fs::path values = ui::ResolveCase((dataFolder / kValuesFileName).string());
  const fs::path namesFile = ui::ResolveCase((dataFolder / kNamesFileName).string());
  const std::string shownValues = std::string(kDataFolderName) + "/" + kValuesFileName;
  const std::string shownNames = std::string(kDataFolderName) + "/" + kNamesFileName;
  const auto handOver = [&](const char* name) { return fs::path(ui::ResolveCase((dataFolder / name).string())); };
  // Adds the full stop itself, so the reasons passed in end without one.
  const auto unusable = [&](const std::string& why) {
    r.status = WriteBackStatus::HandOverUnusable;
    r.message = "Nothing was written to the data set: " + why + ".";
    return r;
  };

  auto read = ReadDataSetContents(values, namesFile);
  if (!read) {
    r.status = WriteBackStatus::DataSetUnreadable;
    r.failedFile = read.failure().path == values ? shownValues : shownNames;
    return r;
  }
  DataSetContents set = std::move(*read);

  std::string obsFailure;
  // Called only for the kinds that use the flags, so a missing OBS.TMP does not hold up the
  // probabilities. The cause is put aside because the optional returned no longer carries it;
  // obsCause is therefore of use only after this has run.
  const auto readObs = [&]() -> std::optional<ObservationFlagsFile> {
    auto obs = ReadObservationFlagsFile(handOver(kObservationFlagsFile));
    if (!obs) obsFailure = obs.failure().cause;
    return std::move(obs).optional();
  };
  const auto obsCause = [&] { return CauseSuffix(obsFailure); };
  AddedSeries added;
  if (kind == SeriesKind::Residuals) {
    const auto obs = readObs();
    if (!obs) return unusable("the file TAVOLIN.DAT/OBS.TMP is missing or damaged" + obsCause());
    const auto u = ReadVariableFile(handOver(kResidualFile));
    if (!u)
      return unusable("the file TAVOLIN.DAT/U.TMP is missing, cut short or damaged" + CauseSuffix(u.failure().cause));
    added = AddResiduals(set, *obs, *u);
  } else if (kind == SeriesKind::Probabilities) {
    const auto p = ReadPredictedProbabilities(handOver(kPredictedProbabilityFile));
    if (!p)
      return unusable(std::string("the file TAVOLIN.DAT/") + kPredictedProbabilityFile +
                      " is missing, cut short or damaged" + CauseSuffix(p.failure().cause));
    added = AddProbabilities(set, *p);
  } else {
    const auto obs = readObs();
    if (!obs) return unusable("the file TAVOLIN.DAT/OBS.TMP is missing or damaged" + obsCause());
    const auto v = ReadVariableFile(handOver(kGarchVarianceFile));
    if (!v)
      return unusable(std::string("the file TAVOLIN.DAT/") + kGarchVarianceFile + " is missing, cut short or damaged" +
                      CauseSuffix(v.failure().cause));
    added = AddGarchVariances(set, *obs, *v);
  }
  // Up to here only the copy in memory has changed, so returning leaves the data set on disk as it
  // was.
  if (!added.ok) return unusable(added.problem);

  ReplacementWording wording;
  wording.pendingWhat = "data set with the new variables";
  wording.csvNotMade = "could not be made with the new variables";
  const DataSetReplacement replaced = ReplaceDataSet(dataFolder, stagingFolder, set, wording);
  r.message = replaced.message;
  r.notice = replaced.notice;
  // Leaving here keeps the names empty and the probabilities file in place, so that the step can
  // be tried again.
  if (replaced.outcome == ReplaceOutcome::Unchanged) return r;
  r.names = added.names;
  // The probabilities are in the data set now: the item is not offered again.
  if (kind == SeriesKind::Probabilities) {
    // This is reached for a pending replacement as well as a finished one. The error code keeps a
    // failed removal from throwing, and the result is reported as if the file had gone.
    std::error_code ec;
    fs::remove(handOver(kPredictedProbabilityFile), ec);
  }
  if (replaced.outcome == ReplaceOutcome::Pending) {
    r.status = WriteBackStatus::Pending;
    return r;
  }
  r.status = WriteBackStatus::Written;
  return r;
}

}  // namespace tav

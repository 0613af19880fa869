#include "data/dataset_merge.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "common/dataset_commit.h"
#include "common/dialogs.h"
#include "common/session.h"
#include "files/codepage.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "forms/observation_label.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxCount = std::numeric_limits<int16_t>::max();

// The cause of a failed read for the message, naming the file it concerns;
// empty when no cause is known.
std::string ReadCauseOf(const ReadFailure& f) {
  return f.cause.empty() ? f.cause : f.path.filename().string() + ": " + f.cause;
}

// The working-time count on the progress label, at most once a second.
class WorkingTime {
 public:
  explicit WorkingTime(ui::Control* label) : label_(label), last_(ui::SecondsSinceMidnight()) {}
  void Tick() {
    const double now = ui::SecondsSinceMidnight();
    if (now < last_ - 1) last_ = now;  // past midnight
    if (now - last_ < 1) return;
    ++count_;
    last_ = now;
    if (label_) label_->setCaption(" Working time = " + FormatNum(count_, "##############0"));
    ui::DoEvents();
  }

 private:
  ui::Control* label_;
  double last_;
  int count_ = 0;
};

}  // namespace

double TimePosition(const DataSetHeader& h, int t) {
  const ObservationLabelResult r = Observation(t, h.dataType, h.firstYear, h.firstPeriod, h.periodsPerYear);
  if (r.brokenHeader) {
    ShowBrokenHeaderMessage();
    EndModule();
  }
  const std::string& label = r.label;
  double v = 0;
  std::from_chars(label.data(), label.data() + label.size(), v);
  return v;
}

MergePlan PlanMerge(const DataSetHeader& a, const DataSetHeader& b) {
  MergePlan p;
  if (a.dataType != b.dataType || a.periodsPerYear != b.periodsPerYear || (a.dataType == 0 && a.n != b.n)) {
    p.verdict = MergePlan::Verdict::DifferentType;
    return p;
  }
  // A time series without periods per year has no dates to align.
  if (a.n <= 0 || b.n <= 0 || (a.dataType >= 2 && a.periodsPerYear <= 0)) {
    p.verdict = MergePlan::Verdict::TooLarge;
    return p;
  }
  const double firstA = TimePosition(a, 1), lastA = TimePosition(a, a.n);
  const double firstB = TimePosition(b, 1), lastB = TimePosition(b, b.n);
  if (firstA > lastB || firstB > lastA) {
    p.verdict = MergePlan::Verdict::NoOverlap;
    return p;
  }
  if (firstA < firstB) {
    for (int t = 1; t <= a.n && TimePosition(a, t) < firstB; ++t) p.leadNew = t;
  } else if (firstB < firstA) {
    for (int t = 1; t <= b.n && TimePosition(b, t) < firstA; ++t) p.leadOld = t;
  }
  const int k = a.k + b.k;
  const int n = MaxOf(a.n + p.leadOld, b.n + p.leadNew);
  if (k > kMaxCount || n > kMaxCount) {
    p.verdict = MergePlan::Verdict::TooLarge;
    return p;
  }
  DataSetHeader& h = p.header;
  h.k = static_cast<int16_t>(k);
  h.n = static_cast<int16_t>(n);
  h.dataType = a.dataType;
  h.periodsPerYear = a.periodsPerYear;
  if (a.firstYear < b.firstYear) {
    h.firstYear = a.firstYear;
    h.firstPeriod = a.firstPeriod;
  } else if (b.firstYear < a.firstYear) {
    h.firstYear = b.firstYear;
    h.firstPeriod = b.firstPeriod;
  } else {
    h.firstYear = a.firstYear;
    h.firstPeriod = MinOf(a.firstPeriod, b.firstPeriod);
  }
  if (a.missingCode != 0 || b.missingCode != 0)
    h.missingCode = -MaxOf(std::fabs(a.missingCode), std::fabs(b.missingCode));
  else
    h.missingCode = (n == a.n && n == b.n) ? 0.0 : kDefaultMissingValueCode;
  return p;
}

std::string MergedComment(const std::string& c1, const std::string& c2, int k1, int k2) {
  const std::string t1(TrimBlanks(c1)), t2(TrimBlanks(c2));
  if (t1.empty() && t2.empty()) return {};
  if (t1.empty()) return c2;
  if (t2.empty()) return c1;
  if (UpperCase(c1) == UpperCase(c2)) return c1;
  return "Merged:\r\n     First" + NumToText(k1) + " variables: " + c1 + "\r\n     Last" + NumToText(k2) +
         " variables: " + c2;
}

DataSetContents MergeContents(const MergePlan& plan, const DataSetContents& a, const DataSetContents& b) {
  DataSetContents m;
  m.header = plan.header;
  const double code = plan.header.missingCode;
  m.values = Eigen::MatrixXd::Constant(plan.header.n, plan.header.k, code);
  auto place = [&](const DataSetContents& from, int lead, int column0) {
    const double own = from.header.missingCode;
    for (int j = 0; j < from.values.cols(); ++j)
      for (int t = 0; t < from.values.rows(); ++t) {
        const double v = from.values(t, j);
        m.values(t + lead, column0 + j) = (own != 0 && v == own) ? code : v;
      }
  };
  place(a, plan.leadOld, 0);
  place(b, plan.leadNew, static_cast<int>(a.values.cols()));
  m.names = a.names;
  m.names.insert(m.names.end(), b.names.begin(), b.names.end());
  m.comment = MergedComment(a.comment, b.comment, a.header.k, b.header.k);
  return m;
}

std::string MergeRefusalMessage(MergePlan::Verdict verdict) {
  switch (verdict) {
    case MergePlan::Verdict::DifferentType:
      return "The input files are of different data type, and therefore cannot be merged!";
    case MergePlan::Verdict::NoOverlap:
      return "The observations do not overlap, and therefore the input files cannot be merged!";
    case MergePlan::Verdict::TooLarge:
      return kMergeReadError;
    case MergePlan::Verdict::Merge:
      break;
  }
  return {};
}

std::optional<std::string> ReadDataSetContents(const fs::path& values, const fs::path& names, DataSetContents& c) {
  const auto header = ReadDataSetHeader(values);
  if (!header) return ReadCauseOf(header.failure());
  c.header = *header;
  auto matrix = ReadDataMatrix(values);
  if (!matrix) return ReadCauseOf(matrix.failure());
  c.values = std::move(*matrix);
  if (c.values.rows() != c.header.n || c.values.cols() != c.header.k) return std::string();
  auto stored = ReadStoredVariableNames(names, c.header.k);
  if (!stored) return ReadCauseOf(stored.failure());
  c.names = std::move(*stored);
  auto comment = ReadComment(names);
  if (!comment) return ReadCauseOf(comment.failure());
  c.comment = std::move(*comment);
  return std::nullopt;
}

InstallResult InstallDataSetContents(const DataSetContents& m, const fs::path& oldValues, const fs::path& oldNames,
                                     const ProgressCallback& progress) {
  const fs::path work = S().WorkFolder;
  const fs::path tmpValues = work / kNewValuesFile, tmpNames = work / kNewNamesFile, tmpCsv = work / kNewCsvFile;
  std::string cause;
  fs::path failed = tmpNames;
  bool written = WriteVariableNames(tmpNames, m.names, m.comment, &cause);
  if (written) {
    failed = tmpValues;
    written = WriteDataMatrix(tmpValues, m.header, m.values, progress, &cause);
  }
  auto removeTmp = [&] {
    std::error_code ec;
    fs::remove(tmpValues, ec);
    fs::remove(tmpNames, ec);
    fs::remove(tmpCsv, ec);
  };
  if (!written) {
    removeTmp();
    return {ReplaceOutcome::Unchanged, "The merged data could not be written to " + failed.string() +
                                           CauseSuffix(cause) + ". The existing data set is unchanged."};
  }

  // Both installed files change together or not at all, and the CSV copy
  // with them: a copy that cannot be made is removed, never left beside a
  // data set it does not show.
  const fs::path dataFolder = oldValues.parent_path().empty() ? fs::path(".") : oldValues.parent_path();
  std::vector<FileReplacement> files = {{tmpValues, oldValues.filename().string()},
                                        {tmpNames, oldNames.filename().string()}};
  const fs::path csv = ui::ResolveCase((dataFolder / kCsvFileName).string());
  const bool csvMade = ExportCSV(tmpCsv, tmpValues, tmpNames);
  if (csvMade) {
    files.push_back({tmpCsv, csv.filename().string()});
  } else {
    std::error_code ec;
    fs::remove(csv, ec);
  }
  std::string error;
  const ReplaceOutcome installed = ReplaceFilesTogether(dataFolder, files, &error);
  removeTmp();
  // The old data set stays: its copy comes back when it was taken away.
  if (installed == ReplaceOutcome::Unchanged && !csvMade) ExportCSV(csv, oldValues, oldNames);
  if (installed == ReplaceOutcome::Unchanged)
    return {installed, "The merged data could not be written to the data folder (" + error +
                           "). The existing data set is unchanged."};
  if (installed == ReplaceOutcome::Pending)
    return {installed, PendingCommitMessage(dataFolder, error, "merged data set")};
  return {installed, {}};
}

int16_t MergeDataSets(ui::Form* form, ui::Control* progress, const fs::path& newValues, const fs::path& newNames,
                      const fs::path& oldValues, const fs::path& oldNames) {
  const std::string caption = progress ? progress->caption() : std::string();
  WorkingTime clock(progress);
  auto busy = [form](bool on) {
    if (!form) return;
    form->setEnabled(!on);
    form->setMousePointer(on ? 11 : 0);
  };
  auto finish = [&](const std::string& message) -> int16_t {
    busy(false);
    if (progress) progress->setCaption(caption);
    if (!message.empty()) {
      ShowMessage(message, 48, kMergeTitle);
      if (progress) progress->setCaption(caption);
      return 0;
    }
    return 1;
  };
  busy(true);

  const auto header1 = ReadDataSetHeader(newValues);
  if (!header1) return finish(kMergeReadError + CauseSuffix(ReadCauseOf(header1.failure())));
  const auto header2 = ReadDataSetHeader(oldValues);
  if (!header2) return finish(kMergeReadError + CauseSuffix(ReadCauseOf(header2.failure())));
  const DataSetHeader &h1 = *header1, &h2 = *header2;
  const MergePlan plan = PlanMerge(h1, h2);
  if (plan.verdict != MergePlan::Verdict::Merge) return finish(MergeRefusalMessage(plan.verdict));

  DataSetContents a, b;
  if (const auto cause = ReadDataSetContents(newValues, newNames, a))
    return finish(kMergeReadError + CauseSuffix(*cause));
  if (a.header != h1) return finish(kMergeReadError);
  if (const auto cause = ReadDataSetContents(oldValues, oldNames, b))
    return finish(kMergeReadError + CauseSuffix(*cause));
  if (b.header != h2) return finish(kMergeReadError);
  clock.Tick();
  const DataSetContents m = MergeContents(plan, a, b);

  const InstallResult installed = InstallDataSetContents(m, oldValues, oldNames, [&](int) { clock.Tick(); });
  if (progress) progress->setCaption(caption);
  // The new data set stays staged until the merged one is in place.
  if (installed.outcome != ReplaceOutcome::Replaced) return finish(installed.message);
  std::error_code ec;
  fs::remove(newValues, ec);
  fs::remove(newNames, ec);
  return finish({});
}

}  // namespace tav

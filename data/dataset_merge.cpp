/*
 * Joins a new data set and the installed one column by column on one range of observations. The
 * headers alone are compared first; they yield a verdict, the number of rows by which either side
 * is shifted, and the merged header. Only after a Merge verdict are names and values read in full,
 * copied into a matrix prefilled with the missing-value code, and handed to the replacement of the
 * old pair. The plan holds only for the headers it was made from, so both are compared again after
 * the full read. The new files are deleted last, once the merged data set is in place.
 */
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

// The working-time count on the progress label, at most once a second.
class WorkingTime {
 public:
  explicit WorkingTime(ui::Control* label) : label_(label), last_(ui::SecondsSinceMidnight()) {}
  void Tick() {
    const double now = ui::SecondsSinceMidnight();
    // The seconds restart from 0 at midnight: with last_ at 86399.5 and now at 0.3 the difference
    // would stay negative and the count would stand still.
    if (now < last_ - 1) last_ = now;  // past midnight
    if (now - last_ < 1) return;
    // A call adds one at most, however long the gap: ticks at 10.0 and 15.0 seconds raise the
    // count by 1, not 5.
    ++count_;
    last_ = now;
    if (label_) label_->setCaption(" Working time = " + FormatNum(count_, "##############0"));
    // Lets the label repaint during long work. MergeDataSets disables the form it is given, so
    // clicks handled here do not start a second merge.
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
  // from_chars ignores the locale and any text after the number, and leaves v at 0 when the label
  // does not begin with a number.
  std::from_chars(label.data(), label.data() + label.size(), v);
  return v;
}

MergePlan PlanMerge(const DataSetHeader& a, const DataSetHeader& b) {
  MergePlan p;
  // Type 0 data sets are put side by side row by row, so they must also have equal n.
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
  // One shared observation is enough: yearly data for 1990-1999 and 1999-2005 can be merged,
  // 1990-1999 and 2000-2005 cannot, although they adjoin.
  if (firstA > lastB || firstB > lastA) {
    p.verdict = MergePlan::Verdict::NoOverlap;
    return p;
  }
  // At most one lead becomes nonzero. With new 1990-1999 and old 1995-2004, the loop stops at t =
  // 6 and leaves leadNew at 5; n below is then max(10 + 0, 10 + 5) = 15.
  if (firstA < firstB) {
    for (int t = 1; t <= a.n && TimePosition(a, t) < firstB; ++t) p.leadNew = t;
  } else if (firstB < firstA) {
    for (int t = 1; t <= b.n && TimePosition(b, t) < firstA; ++t) p.leadOld = t;
  }
  const int k = a.k + b.k;
  const int n = MaxOf(a.n + p.leadOld, b.n + p.leadNew);
  // Must come before the casts to int16_t, which cannot hold more than 32767: two sets of 20000
  // variables are refused here.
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
  // The code of larger magnitude wins and is made negative: -99 and -999 give -999. With no code
  // on either side, 0 is kept only if both sets fill all n rows; otherwise the padded rows need a
  // code.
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
  // Comments that differ only in letter case count as one, and the new data set's spelling is
  // kept.
  if (UpperCase(c1) == UpperCase(c2)) return c1;
  return "Merged:\r\n     First" + NumToText(k1) + " variables: " + c1 + "\r\n     Last" + NumToText(k2) +
         " variables: " + c2;
}

DataSetContents MergeContents(const MergePlan& plan, const DataSetContents& a, const DataSetContents& b) {
  DataSetContents m;
  m.header = plan.header;
  const double code = plan.header.missingCode;
  // Rows that one data set does not cover keep this fill and so count as missing. PlanMerge leaves
  // the code at 0 only when there are no such rows.
  m.values = Eigen::MatrixXd::Constant(plan.header.n, plan.header.k, code);
  auto place = [&](const DataSetContents& from, int lead, int column0) {
    const double own = from.header.missingCode;
    for (int j = 0; j < from.values.cols(); ++j)
      for (int t = 0; t < from.values.rows(); ++t) {
        const double v = from.values(t, j);
        // Each source's own code is translated to the merged one: with own -99 and code -999, a
        // -99 becomes -999. An own code of 0 means none is in use, so zeros stay data.
        m.values(t + lead, column0 + j) = (own != 0 && v == own) ? code : v;
      }
  };
  // The leads cross over: each set is shifted by the head start of the other. In the 1990/1995
  // example the new set starts in row 0 and the old one in row 5.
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
    // Also the verdict for empty data sets and undatable time series, hence the general wording.
    case MergePlan::Verdict::TooLarge:
      return kMergeReadError;
    case MergePlan::Verdict::Merge:
      break;
  }
  return {};
}

ReplacementWording MergedDataWording() {
  ReplacementWording w;
  w.unwritten = [](const fs::path& stagedFile, const std::string& cause) {
    return "The merged data could not be written to " + stagedFile.string() + CauseSuffix(cause) +
           ". The existing data set is unchanged.";
  };
  w.notPlaced = [](const std::string& error) {
    return "The merged data could not be written to the data folder (" + error +
           "). The existing data set is unchanged.";
  };
  w.pendingWhat = "merged data set";
  return w;
}

fs::path DataFolderOf(const fs::path& valuesFile) {
  return valuesFile.parent_path().empty() ? fs::path(".") : valuesFile.parent_path();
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
  // The returns below go through here, so the form is enabled and the caption restored. An empty
  // message means success and gives 1; a failure must bring text to give 0.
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

  // Headers come first, so that a refusal costs no reading of the values.
  const auto header1 = ReadDataSetHeader(newValues);
  if (!header1) return finish(kMergeReadError + CauseSuffix(ReadCauseOf(header1.failure())));
  const auto header2 = ReadDataSetHeader(oldValues);
  if (!header2) return finish(kMergeReadError + CauseSuffix(ReadCauseOf(header2.failure())));
  const DataSetHeader &h1 = *header1, &h2 = *header2;
  const MergePlan plan = PlanMerge(h1, h2);
  if (plan.verdict != MergePlan::Verdict::Merge) return finish(MergeRefusalMessage(plan.verdict));

  auto newer = ReadDataSetContents(newValues, newNames);
  if (!newer) return finish(kMergeReadError + CauseSuffix(ReadCauseOf(newer.failure())));
  // The plan's leads and sizes rest on h1; values from a file changed between the two reads might
  // not fit the merged matrix.
  if (newer->header != h1) return finish(kMergeReadError);
  auto older = ReadDataSetContents(oldValues, oldNames);
  if (!older) return finish(kMergeReadError + CauseSuffix(ReadCauseOf(older.failure())));
  if (older->header != h2) return finish(kMergeReadError);
  const DataSetContents &a = *newer, &b = *older;
  clock.Tick();
  const DataSetContents m = MergeContents(plan, a, b);

  const DataSetReplacement installed =
      ReplaceDataSet(DataFolderOf(oldValues), S().WorkFolder, m, MergedDataWording(), [&](int) { clock.Tick(); });
  if (progress) progress->setCaption(caption);
  // The new data set stays staged until the merged one is in place.
  if (!installed.replaced()) return finish(installed.message);
  std::error_code ec;
  // With ec a failed removal does not throw, and the result stays 1 because the merged data set is
  // already installed.
  fs::remove(newValues, ec);
  fs::remove(newNames, ec);
  const int16_t merged = finish({});
  ReportCsvCopyNotice(installed.notice);
  return merged;
}

}  // namespace tav

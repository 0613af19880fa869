// Merging a new data set into the installed one: alignment by date, the
// merged header, refusals that keep both data sets, and an installation
// that fails half-way.
#include "data/dataset_merge.h"
#include "tests/support/read_into.h"

#include <gtest/gtest.h>

#include "common/dataset_commit.h"
#include "common/dialogs.h"
#include "tests/data/data_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using V = MergePlan::Verdict;

// Builds a quarterly header. Quarters count from 1, as the merge cases show: a set starting in
// period 3 lies two rows behind one starting in period 1 of the same year. A code of 0 means that
// the set has no missing-value code.
DataSetHeader Quarterly(int16_t year, int16_t period, int16_t n, int16_t k = 1, double code = 0) {
  return {.dataType = 2,
          .firstYear = year,
          .firstPeriod = period,
          .periodsPerYear = 4,
          .n = n,
          .k = k,
          .missingCode = code};
}
// Cross-sections share the fixed start of year 1, period 0, so two of them can differ only in n
// and k.
DataSetHeader Cross(int16_t n, int16_t k = 1) {
  return {.dataType = 0, .firstYear = 1, .firstPeriod = 0, .periodsPerYear = 1, .n = n, .k = k, .missingCode = 0};
}
// The data type stays 4 whatever ppy is, so a refusal of two such headers has to come from
// comparing the periods per year.
DataSetHeader Other(int16_t ppy, int16_t n) {
  return {.dataType = 4, .firstYear = 2000, .firstPeriod = 1, .periodsPerYear = ppy, .n = n, .k = 1, .missingCode = 0};
}

TEST(MergePlan, AlignsByDateAndRefusesWhatCannotBeMerged) {
  struct Case {
    const char* what;
    DataSetHeader newer, older;
    V verdict;
    // leadNew counts the rows by which the new set starts before the old one, and leadOld the
    // reverse. These five fields are compared for Merge verdicts only; the zeros of refused cases
    // are fillers.
    int n, leadNew, leadOld, firstYear, firstPeriod;
  };
  // The merged length is the larger of leadOld + new n and leadNew + old n. In the first case that
  // is max(0 + 11, 5 + 16) = 21 rows from 1990. A set of 11 years from 1990 ends in 2000, so a new
  // set starting in 2000 merges, while one starting in 2001 is refused although no year is missing
  // between them: at least one period must be shared.
  const Case cases[] = {
      {"new earlier, overlapping", Annual(1990, 11, 1), Annual(1995, 16, 1), V::Merge, 21, 5, 0, 1990, 0},
      {"new inside old", Annual(1995, 3, 1), Annual(1990, 16, 1), V::Merge, 16, 0, 5, 1990, 0},
      {"sharing one boundary year", Annual(2000, 5, 1), Annual(1990, 11, 1), V::Merge, 15, 0, 10, 1990, 0},
      {"following without overlap", Annual(2001, 5, 1), Annual(1990, 11, 1), V::NoOverlap, 0, 0, 0, 0, 0},
      {"quarters 3 and 1 of one year", Quarterly(1990, 3, 4), Quarterly(1990, 1, 8), V::Merge, 8, 0, 2, 1990, 1},
      {"cross-sections of equal size", Cross(50), Cross(50), V::Merge, 50, 0, 0, 1, 0},
      {"cross-sections of 50 and 40", Cross(50), Cross(40), V::DifferentType, 0, 0, 0, 0, 0},
      {"annual and quarterly", Annual(1990, 4, 1), Quarterly(1990, 1, 4), V::DifferentType, 0, 0, 0, 0, 0},
      {"7 and 5 periods per year", Other(7, 10), Other(5, 10), V::DifferentType, 0, 0, 0, 0, 0},
      {"too many variables", Annual(1990, 2, 20000), Annual(1990, 2, 20000), V::TooLarge, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MergePlan p = PlanMerge(c.newer, c.older);
    EXPECT_EQ(p.verdict, c.verdict);
    if (c.verdict != V::Merge) continue;
    EXPECT_EQ(p.header.n, c.n);
    EXPECT_EQ(p.header.k, c.newer.k + c.older.k);
    EXPECT_EQ(p.leadNew, c.leadNew);
    EXPECT_EQ(p.leadOld, c.leadOld);
    EXPECT_EQ(p.header.firstYear, c.firstYear);
    EXPECT_EQ(p.header.firstPeriod, c.firstPeriod);
  }
}

// The two 0 codes stay 0 only when the periods coincide. With 1990-1994 against 1992-1996 each set
// lacks two years of the other, and those gaps need a code. The last pair, 0 and 7, gives -7, so
// the merged code can differ from both inputs and stored values may have to be recoded.
TEST(MergePlan, MissingValueCodeOfTheMergedSet) {
  EXPECT_EQ(PlanMerge(Annual(1990, 5, 1, 0), Annual(1990, 5, 1, 0)).header.missingCode, 0);
  EXPECT_EQ(PlanMerge(Annual(1990, 5, 1, 0), Annual(1992, 5, 1, 0)).header.missingCode, -99999.99);
  EXPECT_EQ(PlanMerge(Annual(1990, 5, 1, -99999.99), Annual(1990, 5, 1, -999)).header.missingCode, -99999.99);
  EXPECT_EQ(PlanMerge(Annual(1990, 5, 1, 0), Annual(1990, 5, 1, 7)).header.missingCode, -7);
}

TEST(MergeContents, PlacesValuesByDateAndRecodesMissingValues) {
  DataSetContents a, b;
  a.header = Annual(1990, 3, 1, -999);
  a.values = Eigen::MatrixXd{{1}, {-999}, {3}};
  a.names = {"GDP"};
  b.header = Annual(1991, 3, 2, -99999.99);
  b.values = Eigen::MatrixXd{{10, 20}, {11, 21}, {12, -99999.99}};
  b.names = {"GDP", "  Rate"};
  // The new set covers 1990-1992 and the old one 1991-1993, so leadNew is 1 and the result has
  // max(3, 1 + 3) = 4 rows.
  const MergePlan plan = PlanMerge(a.header, b.header);
  ASSERT_EQ(plan.verdict, V::Merge);
  const DataSetContents m = MergeContents(plan, a, b);
  const double c = -99999.99;
  // Rows are 1990 to 1993. The first column's c in 1991 is the recoded -999, while its c in 1993
  // fills a year the new set does not cover. The last c was already the old set's own code.
  const Eigen::MatrixXd expected{{1, c, c}, {c, 10, 20}, {3, 11, 21}, {c, 12, c}};
  EXPECT_EQ(m.values, expected);
  // Names are not compared: a name in both data sets is there twice, as stored.
  EXPECT_EQ(m.names, (std::vector<std::string>{"GDP", "GDP", "  Rate"}));
}

// A comment of blanks counts as none. Two that differ only in case are one comment, kept in the
// new set's spelling; only two different texts are joined, each with its number of variables.
TEST(MergeContents, Comments) {
  EXPECT_EQ(MergedComment("  ", "", 1, 2), "");
  EXPECT_EQ(MergedComment("", "old", 1, 2), "old");
  EXPECT_EQ(MergedComment("new", " ", 1, 2), "new");
  EXPECT_EQ(MergedComment("Prices", "PRICES", 1, 2), "Prices");
  EXPECT_EQ(MergedComment("new", "old", 3, 12),
            "Merged:\r\n     First 3 variables: new\r\n     Last 12 variables: old");
}

class MergeFiles : public DataFolders {
 protected:
  // Returns 1 when the merged set is installed and 0 when the merge is refused or fails. The
  // target paths are relative, so the working directory must be the one in which TAVOLIN.DAT is
  // the fixture's data folder.
  int16_t Merge() {
    return MergeDataSets(nullptr, nullptr, work / "INPUT1.RAN", work / "INPUT2.RAN", "TAVOLIN.DAT/INPUT1.RAN",
                         "TAVOLIN.DAT/INPUT2.RAN");
  }
  // The injectors set below capture locals of the test body by reference, and those are gone by
  // now. The injector is therefore cleared before the fixture's own clean-up can touch files.
  void TearDown() override {
    SetFileFaultInjector({});
    DataFolders::TearDown();
  }
};

TEST_F(MergeFiles, InstallsTheMergedSetAndRemovesTheStagedAndTemporaryFiles) {
  WriteDataSet(work, Annual(1990, 11, 1), "new data");
  WriteDataSet(data, Annual(1995, 16, 2), "old data", 500);
  ASSERT_EQ(Merge(), 1);
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(data / "INPUT1.RAN"), h));
  // 1990-2000 and 1995-2010 together span 21 years, and one new variable plus two old ones make
  // three. Row r of the matrix is the year 1990 + r.
  EXPECT_EQ(h, Annual(1990, 21, 3));
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(data / "INPUT1.RAN"), x));
  EXPECT_EQ(x(10, 0), 11);         // 2000, the new set's last year
  EXPECT_EQ(x(11, 0), -99999.99);  // 2001: no new value
  EXPECT_EQ(x(4, 1), -99999.99);   // 1994: before the old set
  EXPECT_EQ(x(5, 1), 500);         // 1995
  // Row 20 is 2010, the old set's last year, and column 2 its second variable, so the far corner
  // of the old block has landed too.
  EXPECT_EQ(x(20, 2), 615);
  std::string comment;
  ReadInto(ReadComment(data / "INPUT2.RAN"), comment);
  EXPECT_EQ(comment, "Merged:\r\n     First 1 variables: new data\r\n     Last 2 variables: old data");
  for (const char* f : {"INPUT1.RAN", "INPUT2.RAN", "INPUT1.TMP", "INPUT2.TMP"})
    EXPECT_FALSE(fs::exists(work / f)) << f;
  EXPECT_FALSE(fs::exists(data / "COMMIT.JNL"));
}

TEST_F(MergeFiles, RefusedMergeOfDifferentFrequenciesKeepsBothDataSets) {
  WriteDataSet(work, Annual(1990, 4, 1));
  WriteDataSet(data, Quarterly(1990, 1, 4));
  const auto staged = Snapshot(work), installed = Snapshot(data);
  EXPECT_EQ(Merge(), 0);
  EXPECT_EQ(Snapshot(work), staged);
  EXPECT_EQ(Snapshot(data), installed);
}

TEST_F(MergeFiles, FailureAtAnyFileStepKeepsTheInstalledAndTheStagedDataSet) {
  WriteDataSet(work, Annual(1990, 11, 1));
  WriteDataSet(data, Annual(1995, 16, 2));
  const auto staged = Snapshot(work), installed = Snapshot(data);
  // Fail the first copy, the second copy, the journal: each time nothing changes.
  for (int failAt = 1; failAt <= 3; ++failAt) {
    SCOPED_TRACE(failAt);
    int calls = 0;
    // Returning false makes a step fail. Other operations pass uncounted, because the || stops
    // before ++calls; with failAt 3 the two copies pass and the journal is refused.
    SetFileFaultInjector(
        [&](std::string_view op, const fs::path&) { return !(op == "copy" || op == "journal") || ++calls != failAt; });
    EXPECT_EQ(Merge(), 0);
    EXPECT_EQ(Snapshot(data), installed);
    EXPECT_EQ(Snapshot(work), staged);
  }
}

// The merged files cannot be written to the work folder: the message says
// so, with the cause, rather than blaming the input files.
TEST_F(MergeFiles, AWriteFailureIsReportedAsOneWithItsCause) {
  WriteDataSet(work, Annual(1990, 11, 1));
  WriteDataSet(data, Annual(1995, 16, 2));
  const auto staged = Snapshot(work), installed = Snapshot(data);
  // Without write permission no file can be created in the folder, but the snapshot can still read
  // it. Root ignores these bits, hence the unprivileged run.
  fs::permissions(work, fs::perms(0555));
  const int code = RunUnprivileged([this] {
    struct Recorder : DialogProvider {
      std::string text;
      int messageBox(const std::string& t, int, const std::string&) override {
        // Texts are appended, so a second message box would also break the exact comparison below.
        text += t;
        return kOK;
      }
      std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
      }
    } dialogs;
    SetDialogProvider(&dialogs);
    return Merge() == 0 && dialogs.text == "The merged data could not be written to " + (work / "INPUT2.TMP").string() +
                                               " (Permission denied). The existing data set is unchanged.";
  });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Snapshot(work), staged);
  EXPECT_EQ(Snapshot(data), installed);
}

TEST_F(MergeFiles, DataFolderThatDisappearsMidWayLeavesNoHalfDataSet) {
  WriteDataSet(work, Annual(1990, 11, 1));
  WriteDataSet(data, Annual(1995, 16, 2));
  const auto staged = Snapshot(work);
  // The data folder is moved away (a removed stick, a second program) after
  // the first new file has been written.
  int copies = 0;
  // The injector is asked before the step runs. It moves the folder at the second copy and still
  // returns true, so the failure comes from the real file operation and not from the injector.
  SetFileFaultInjector([&](std::string_view op, const fs::path&) {
    if (op == "copy" && ++copies == 2) fs::rename(data, start / "moved");
    return true;
  });
  EXPECT_EQ(Merge(), 0);
  EXPECT_EQ(Snapshot(work), staged);
  // The moved folder holds the old data set, whole, and no commit that a
  // reader would complete.
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(start / "moved" / "INPUT1.RAN"), h));
  EXPECT_EQ(h, Annual(1995, 16, 2));
  EXPECT_FALSE(fs::exists(start / "moved" / "COMMIT.JNL"));
}

}  // namespace
}  // namespace tav::test

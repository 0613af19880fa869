// Rewriting the data set whole: columns chosen and ordered with their names,
// and the pair (with its CSV copy) replaced together, so that a failure at
// any step leaves one whole data set, the old or the new.
#include "common/dataset_rewrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

DataSetContents ThreeVariables() {
  DataSetContents set;
  set.header.dataType = 1;
  set.header.firstYear = 1947;
  set.header.firstPeriod = 1;
  set.header.periodsPerYear = 1;
  set.header.n = 4;
  set.header.k = 3;
  set.header.missingCode = 0;  // a data set without a code keeps none
  set.values = Eigen::MatrixXd{{1, 10, 100}, {2, 20, 200}, {3, 30, 300}, {4, 40, 400}};
  set.names = {"GDP", "  CONS", "inv"};
  set.comment = "Three series";
  return set;
}

TEST(WithColumns, NamesAndValuesTravelTogether) {
  const DataSetContents set = ThreeVariables();
  const struct {
    std::vector<int> columns;
    std::vector<std::string> names;
    std::vector<double> firstRow;
  } cases[] = {
      {{3, 1, 2}, {"inv", "GDP", "  CONS"}, {100, 1, 10}},
      {{1, 3}, {"GDP", "inv"}, {1, 100}},
      {{2}, {"  CONS"}, {10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front());
    const auto out = WithColumns(set, c.columns);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->names, c.names);
    EXPECT_EQ(out->header.k, static_cast<int16_t>(c.columns.size()));
    EXPECT_EQ(out->header.n, 4);
    EXPECT_EQ(out->comment, set.comment);
    ASSERT_EQ(out->values.cols(), static_cast<Eigen::Index>(c.columns.size()));
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      EXPECT_EQ(out->values(0, static_cast<Eigen::Index>(i)), c.firstRow[i]);
      EXPECT_EQ(out->values.col(static_cast<Eigen::Index>(i)), set.values.col(c.columns[i] - 1));
    }
  }
  for (const std::vector<int>& bad : {std::vector<int>{}, {0}, {4}, {1, -1}}) EXPECT_FALSE(WithColumns(set, bad));
}

class DataSetRewrite : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::MakeTempFolder("rewrite");
    fs::create_directories(Work());
    fs::create_directories(Data());
    ASSERT_TRUE(WriteDataMatrix(Data() / kValuesFileName, old_.header, old_.values));
    ASSERT_TRUE(WriteVariableNames(Data() / kNamesFileName, old_.names, old_.comment));
  }
  void TearDown() override {
    SetFileFaultInjector({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Work() const { return root_ / "work"; }
  fs::path Data() const { return root_ / "TAVOLIN.DAT"; }
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(Data()))
      files[e.path().filename().string()] = test::ReadWholeFile(e.path().string());
    return files;
  }
  DataSetContents Read() const {
    auto set = ReadDataSetContents(Data() / kValuesFileName, Data() / kNamesFileName);
    EXPECT_TRUE(set);
    return set ? *set : DataSetContents{};
  }
  static void ExpectSame(const DataSetContents& a, const DataSetContents& b) {
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.comment, b.comment);
  }

  fs::path root_;
  DataSetContents old_ = ThreeVariables();
};

TEST_F(DataSetRewrite, ThePairAndItsCsvCopyAreReplacedAndTheStagedFilesGo) {
  const auto reordered = WithColumns(old_, {3, 1, 2});
  ASSERT_TRUE(reordered);
  const DataSetReplacement r = ReplaceDataSet(Data(), Work(), *reordered);
  ASSERT_TRUE(r.replaced()) << r.message;
  EXPECT_EQ(r.notice, "");
  ExpectSame(Read(), *reordered);
  EXPECT_EQ(test::ReadWholeFile((Data() / kCsvFileName).string()),
            "\"inv\",\"GDP\",\"CONS\"\r\n100,1,10\r\n200,2,20\r\n300,3,30\r\n400,4,40\r\n");
  EXPECT_TRUE(fs::is_empty(Work()));
  EXPECT_EQ(Files().size(), 3u);
}

// A failure injected at each step of the commit: up to the first rename the
// old data set stays whole; a failure between the renames leaves the journal,
// the readers see the new data set whole, and completing the journal puts it
// in place. Never names of one order beside values of the other.
TEST_F(DataSetRewrite, AFailureAtAnyStepLeavesOneWholeDataSet) {
  const auto reordered = WithColumns(old_, {2, 3, 1});
  ASSERT_TRUE(reordered);
  const auto before = Files();
  const struct {
    const char* name;
    const char* op;
    int nth;
    ReplaceOutcome outcome;
  } cases[] = {
      {"disk full while copying", "copy", 1, ReplaceOutcome::Unchanged},
      {"journal not written", "journal", 1, ReplaceOutcome::Unchanged},
      {"first rename refused", "rename", 1, ReplaceOutcome::Unchanged},
      {"killed between the two renames", "rename", 2, ReplaceOutcome::Pending},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    SetFileFaultInjector([&](std::string_view op, const fs::path&) { return !(op == c.op && ++calls == c.nth); });
    const DataSetReplacement r = ReplaceDataSet(Data(), Work(), *reordered);
    SetFileFaultInjector({});
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_TRUE(fs::is_empty(Work()));
    if (c.outcome == ReplaceOutcome::Unchanged) {
      EXPECT_NE(r.message.find("The data set is unchanged."), std::string::npos) << r.message;
      EXPECT_EQ(Files(), before);
      continue;
    }
    EXPECT_EQ(r.message.rfind("The new data set could only partly be moved into place", 0), 0u) << r.message;
    ExpectSame(Read(), *reordered);
    ASSERT_TRUE(CompletePendingCommit(Data()));
    EXPECT_FALSE(fs::exists(Data() / kCommitJournalFile));
    ExpectSame(Read(), *reordered);
  }
}

}  // namespace
}  // namespace tav

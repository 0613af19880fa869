// Appending new variables to the current data set: the new ones after the
// old, the missing-value code written only with them, refusals that leave
// the data set as it was, and failures injected at every step of the pair
// commit.
#include "data/recode/append_variables.h"

#include <gtest/gtest.h>

#include "common/dataset_commit.h"
#include "tests/data/data_fixture.h"
#include "tests/support/read_into.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class AppendVariablesTest : public DataFolders {
 protected:
  void SetUp() override {
    DataFolders::SetUp();
    WriteDataSet(data, Annual(1990, 3, 2, 0), Eigen::MatrixXd{{1, 10}, {2, 20}, {3, 30}}, "Kept comment",
                 {"GDP", " Rate"});
  }
  void TearDown() override {
    SetFileFaultInjector({});
    DataFolders::TearDown();
  }
  AppendResult Append(const std::vector<std::string>& names, const Eigen::MatrixXd& values, bool consent = true) {
    return AppendVariables(data / "INPUT1.RAN", data / "INPUT2.RAN", names, values, kCode, {},
                           [&, consent](const std::string& question) {
                             questions.push_back(question);
                             return consent;
                           });
  }
  std::vector<std::string> questions;
  static constexpr double kCode = -99999.99;
};

TEST_F(AppendVariablesTest, PutsTheNewVariablesLastAndGivesTheMissingCodeWithThem) {
  const AppendResult r = Append({"LN[GDP]", "1"}, Eigen::MatrixXd{{0, 1}, {kCode, 1}, {1.5, 1}});
  ASSERT_TRUE(r.appended) << r.message;
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(questions, std::vector<std::string>{
                           "The data set has no missing value code yet. The missing values of the new variables will "
                           "hold the code -99999.99, which the data set keeps from now on. Append the variables?"});
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(data / "INPUT1.RAN"), h));
  DataSetHeader expected = Annual(1990, 3, 4, kCode);
  EXPECT_EQ(h, expected);
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(data / "INPUT1.RAN"), x));
  EXPECT_EQ(x, (Eigen::MatrixXd{{1, 10, 0, 1}, {2, 20, kCode, 1}, {3, 30, 1.5, 1}}));
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadStoredVariableNames(data / "INPUT2.RAN", 4), names));
  EXPECT_EQ(names, (std::vector<std::string>{"GDP", " Rate", "LN[GDP]", "1"}));
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(data / "INPUT2.RAN"), comment));
  EXPECT_EQ(comment, "Kept comment");
  // Nothing of the append is left behind.
  EXPECT_FALSE(fs::exists(work / "INPUT1.TMP"));
  EXPECT_FALSE(fs::exists(data / "COMMIT.JNL"));
}

TEST_F(AppendVariablesTest, RefusalsLeaveTheDataSetAsItWas) {
  const auto before = Snapshot(data);
  struct Case {
    const char* what;
    std::vector<std::string> names;
    Eigen::MatrixXd values;
    const char* message;
  };
  const Eigen::MatrixXd one = Eigen::MatrixXd::Ones(3, 1), two = Eigen::MatrixXd::Ones(3, 2);
  const Case cases[] = {
      {"a blank name", {"  "}, one, "A new variable needs a name: a blank name cannot be given."},
      {"a name the data set holds, blanks and case aside",
       {"rate "},
       one,
       "The data set already holds a variable named rate: a second one of that name cannot be added."},
      {"a name the data set holds, behind a tab",
       {"\tRATE"},
       one,
       "The data set already holds a variable named RATE: a second one of that name cannot be added."},
      {"one name twice", {"LAG1[GDP]", "LAG1[GDP]"}, two, "Two new variables would both be named LAG1[GDP]."},
      {"another number of observations",
       {"New"},
       Eigen::MatrixXd::Ones(2, 1),
       "The new variables do not have the data set's 3 observations."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AppendResult r = Append(c.names, c.values);
    EXPECT_FALSE(r.appended);
    EXPECT_EQ(r.message, std::string(c.message) + " Nothing was appended; the data set is unchanged.");
    EXPECT_EQ(Snapshot(data), before);
  }
}

// The code is written only with a missing value to mark, only with the
// user's consent, and never over a value of the data set that equals it.
TEST_F(AppendVariablesTest, TheMissingCodeIsAskedForAndNeverTakesAnOldValue) {
  const auto before = Snapshot(data);
  const Eigen::MatrixXd withMissing{{kCode}, {1}, {2}};
  const AppendResult declined = Append({"LAG1[GDP]"}, withMissing, false);
  EXPECT_FALSE(declined.appended);
  EXPECT_EQ(declined.message, "");
  EXPECT_EQ(questions.size(), 1U);
  EXPECT_EQ(Snapshot(data), before);

  WriteDataSet(data, Annual(1990, 3, 2, 0), Eigen::MatrixXd{{1, 10}, {kCode, 20}, {3, 30}}, "", {"GDP", "Rate"});
  const auto genuine = Snapshot(data);
  const AppendResult refused = Append({"LAG1[GDP]"}, withMissing);
  EXPECT_FALSE(refused.appended);
  EXPECT_EQ(refused.message,
            "The data set has no missing value code, and the code -99999.99 that the new variables' missing values "
            "would hold is a value of the data set already. Nothing was appended; the data set is unchanged.");
  EXPECT_EQ(questions.size(), 1U);
  EXPECT_EQ(Snapshot(data), genuine);

  // Nothing missing among the new values: no code to write, nothing asked.
  ASSERT_TRUE(Append({"1"}, Eigen::MatrixXd::Ones(3, 1)).appended);
  EXPECT_EQ(questions.size(), 1U);
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(data / "INPUT1.RAN"), h));
  EXPECT_EQ(h, Annual(1990, 3, 3, 0));
}

TEST_F(AppendVariablesTest, MoreThan32767VariablesAreRefused) {
  const auto before = Snapshot(data);
  std::vector<std::string> names;
  for (int j = 0; j < 32766; ++j) names.push_back("v" + std::to_string(j));
  const AppendResult r = Append(names, Eigen::MatrixXd::Zero(3, 32766));
  EXPECT_FALSE(r.appended);
  EXPECT_EQ(r.message,
            "A data set holds at most 32767 variables; this one has 2. Nothing was appended; the data set "
            "is unchanged.");
  EXPECT_EQ(Snapshot(data), before);
}

// A failure at any step of the commit before its renames leaves the old
// pair byte for byte; a rename that fails after the first leaves a pending
// commit whose files the readers read: the new data set, never a mixture.
TEST_F(AppendVariablesTest, AFailureAtAnyStepOfTheCommitLeavesOneWholeDataSet) {
  const auto before = Snapshot(data);
  const Eigen::MatrixXd values{{5}, {6}, {7}};
  for (const char* op : {"copy", "journal", "rename"}) {
    for (int nth = 1; nth <= 3; ++nth) {
      SCOPED_TRACE(std::string(op) + " " + std::to_string(nth));
      int calls = 0;
      SetFileFaultInjector([&](std::string_view o, const fs::path&) { return !(o == op && ++calls == nth); });
      const AppendResult r = Append({"New"}, values);
      SetFileFaultInjector({});
      DataSetHeader h;
      ASSERT_TRUE(ReadInto(ReadDataSetHeader(DataSetFileToRead(data / "INPUT1.RAN")), h));
      if (!r.appended) {
        EXPECT_NE(r.message.find("The existing data set is unchanged."), std::string::npos) << r.message;
        EXPECT_EQ(Snapshot(data), before);
        continue;
      }
      EXPECT_EQ(h.k, 3);
      std::vector<std::string> names;
      ASSERT_TRUE(ReadInto(ReadVariableNames(DataSetFileToRead(data / "INPUT2.RAN"), 3), names));
      EXPECT_EQ(names.back(), "New");
      ASSERT_TRUE(CompletePendingCommit(data));
      // Back to the old data set for the next case.
      fs::remove(data / "INPUT.CSV");
      WriteDataSet(data, Annual(1990, 3, 2, 0), Eigen::MatrixXd{{1, 10}, {2, 20}, {3, 30}}, "Kept comment",
                   {"GDP", " Rate"});
    }
  }
}

}  // namespace
}  // namespace tav::test

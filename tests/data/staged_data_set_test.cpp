// A new data set staged in the work folder: the values, the names and the
// CSV copy replace the staged files together, and any failure on the way
// leaves the data set staged before whole.
#include "data/staged_data_set.h"
#include "tests/support/read_into.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

// Runs NewStagedDataSet from writing to staging in a fresh temporary folder and judges it by what
// the folder holds afterwards. The tests first lay down three short text files as the earlier set,
// then StageNew tries to replace them with a small matrix. Failures are produced either by a
// folder occupying a scratch file's name or by a fault injector, which is set outside the fixture
// and so has to be cleared again.
class StagedDataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = test::MakeTempFolder("staged");
    header.dataType = 1;
    header.firstYear = 1;
    header.periodsPerYear = 1;
    header.n = 3;
    header.k = 2;
    header.missingCode = -9;
    values.resize(3, 2);
    // Eigen fills row by row, so column a is 1, 3, 5 and column b is 2, 4, -9. The last value
    // equals header.missingCode, and the 3 by 2 shape has to agree with header.n and header.k.
    values << 1, 2, 3, 4, 5, -9;
  }
  void TearDown() override {
    SetFileFaultInjector({});
    std::error_code ec;
    fs::remove_all(work, ec);
  }
  void StageEarlierSet() {
    for (const auto& [name, bytes] : earlier) test::WriteWholeFile(work + "/" + name, bytes);
  }
  // What Write, WriteCsvCopy and Stage make of the new data set.
  ReplaceOutcome StageNew(std::string& error) {
    NewStagedDataSet staged(work);
    // The order matters: the || stops at the first failing write, so Stage is reached only when
    // both writes succeeded.
    if (!staged.Write(header, values, {"a", "b"}, "New", {}, error) || !staged.WriteCsvCopy(error))
      return ReplaceOutcome::Unchanged;
    return staged.Stage(error);
  }
  std::string work;
  DataSetHeader header;
  Eigen::MatrixXd values;
  const std::vector<std::pair<std::string, std::string>> earlier = {
      {"INPUT1.RAN", "earlier values"}, {"INPUT2.RAN", "earlier names"}, {"INPUT.CSV", "earlier copy"}};
};

TEST_F(StagedDataSetTest, ReplacesTheStagedFilesAndLeavesNoScratchFile) {
  StageEarlierSet();
  std::string error;
  ASSERT_EQ(StageNew(error), ReplaceOutcome::Replaced) << error;
  Eigen::MatrixXd read;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), read));
  EXPECT_EQ(read, values);
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(work + "/INPUT2.RAN", 2), names));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  const std::string csv = test::ReadWholeFile(work + "/INPUT.CSV");
  // The earlier copy's text has no digit 5, so finding one shows that INPUT.CSV was really
  // replaced.
  EXPECT_NE(csv.find("5"), std::string::npos) << csv;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work)) left.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order. Sorted, INPUT.CSV comes first because '.' precedes
  // '1'.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"INPUT.CSV", "INPUT1.RAN", "INPUT2.RAN"}));
}

TEST_F(StagedDataSetTest, AFailureOnTheWayKeepsTheEarlierStagedSetWhole) {
  struct Case {
    const char* what;
    std::string blockedScratch;  // a folder in the way of this scratch file
    FileFaultInjector injector;  // or a commit step that fails
  };
  // The injector answers false only when both the operation and the file name match, so exactly
  // that step fails and the others go ahead. op and file are captured by value because the
  // returned lambda outlives them.
  auto failing = [](std::string op, std::string file) -> FileFaultInjector {
    return [op, file](std::string_view o, const fs::path& p) { return !(o == op && p.filename() == file); };
  };
  const Case cases[] = {
      {"values not written", "INPUT1.RAN.TMP", {}},
      {"names not written after the values", "INPUT2.RAN.TMP", {}},
      {"CSV copy not written", "INPUT.CSV.TMP", {}},
      {"names not put beside the staged ones", "", failing("copy", "INPUT2.RAN.NEW")},
      {"first rename refused", "", failing("rename", "INPUT1.RAN")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageEarlierSet();
    // The inner folder "held" keeps the blocking folder from being empty, so a plain remove of the
    // scratch name cannot clear the way either.
    if (!c.blockedScratch.empty()) fs::create_directories(work + "/" + c.blockedScratch + "/held");
    SetFileFaultInjector(c.injector);
    std::string error;
    EXPECT_EQ(StageNew(error), ReplaceOutcome::Unchanged);
    EXPECT_FALSE(error.empty());
    SetFileFaultInjector({});
    // The blocking folder has to go before the listing below, which would otherwise count it as
    // left behind.
    if (!c.blockedScratch.empty()) fs::remove_all(work + "/" + c.blockedScratch);
    for (const auto& [name, bytes] : earlier) EXPECT_EQ(test::ReadWholeFile(work + "/" + name), bytes) << name;
    for (const auto& e : fs::directory_iterator(work)) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "INPUT1.RAN" || name == "INPUT2.RAN" || name == "INPUT.CSV") << name << " left behind";
    }
  }
}

}  // namespace
}  // namespace tav

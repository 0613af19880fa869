// SHEETCUT run whole on a real CSV file (Mroz's 753 women, PSID 1975, from
// tests/e2e/fixtures/mroz87.csv) made to hold what the count must see: a
// quoted label holding the separator in every record, a leading empty field
// (no label) now and then, and an empty last field where the wage is 0.
// The subsample's records are those of the file, each numbered as it is
// there, and the program hands over to SHEETLOAD.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {

class SheetCutRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("SHEETCUT"), "SHEETCUT");
    InstallProgram(MainFolderProgram("SHEETLOAD"), "SHEETLOAD");
    std::istringstream in(ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/../e2e/fixtures/mroz87.csv"));
    std::string csv = "\"household\",\"LFP\",\"WHRS\",\"KL6\",\"WA\",\"WE\",\"WW\"\r\n";
    int r = 0;
    for (std::string line; std::getline(in, line);) {
      ++r;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const bool noLabel = r % 50 == 7;
      const bool noWage = line.size() >= 2 && line.substr(line.size() - 2) == ",0";
      if (noWage) line.resize(line.size() - 1);
      const std::string record = (noLabel ? "" : "\"PSID " + std::to_string(r) + ", 1975\"") + "," + line;
      records.push_back(record);
      if (!noLabel && !noWage) complete.insert(r);
      csv += record + "\r\n";
    }
    WriteWholeFile(start + "/data.csv", csv);
  }
  // The script from the choice of the file to the counts shown.
  // file: the file list's line of data.csv.
  std::vector<std::string> Counted(int file = 0) const {
    return {"form SHEETCUT1",
            "mouse-dblclick File1 " + std::to_string(file),
            "equals Text1 " + start + "/data.csv",
            "expect Text4 \"PSID 1, 1975\",1,1610,1,32,12,3.354",
            "enabled Command1 0",
            "mouse-click Check3",
            "equals Check4 Semi-colon (;)",
            "mouse-click Command1",
            "layout",
            "equals Nobs1 753",
            "equals Nobs0 " + std::to_string(complete.size()),
            "equals Frame3 Subsample size (between 100 and " + std::to_string(complete.size()) + ")"};
  }
  std::vector<std::string> records;  // as in the file, record 1 first
  std::set<int> complete;
};

TEST_F(SheetCutRun, ARandomSubsampleOfCompleteRecordsKeepsTheirNumbers) {
  ASSERT_EQ(records.size(), 753u);
  // 325 women earn no wage, 15 records have no label, 9 of them with a wage.
  ASSERT_EQ(complete.size(), 753u - 325u - 9u);
  std::vector<std::string> script = Counted();
  script.insert(script.end(), {"keyboard Text2 99", "press Enter", "equals Text2", "visible Frame4 0",
                               "keyboard Text2 300", "press Enter", "equals Nobs2 300",
                               "equals Option2 Select a random subsample of size 300", "mouse-click Command3",
                               "equals Text3 " + start + "/SS1data.csv", "mouse-click Check1", "mouse-click Command4"});
  const auto run = Run("SHEETCUT", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], (ProgramStart{"xdg-open", {start + "/SS1data.csv.TXT"}}));
  EXPECT_EQ(starts[1], (ProgramStart{"SHEETLOAD", {work}}));
  EXPECT_EQ(ReadWholeFile(start + "/SS1data.csv.TXT"), start + "/SS1data.csv\r\n");
  EXPECT_FALSE(Exists(work + "/CSV1.TMP"));

  std::istringstream out(ReadWholeFile(start + "/SS1data.csv"));
  std::string line;
  ASSERT_TRUE(std::getline(out, line));
  EXPECT_EQ(line, "OriginalObsNr,\"household\",\"LFP\",\"WHRS\",\"KL6\",\"WA\",\"WE\",\"WW\"\r");
  int count = 0, last = 0;
  while (std::getline(out, line)) {
    ++count;
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    const auto comma = line.find(',');
    const int number = std::stoi(line.substr(0, comma));
    EXPECT_GT(number, last);
    last = number;
    EXPECT_EQ(complete.count(number), 1u) << number;
    EXPECT_EQ(line.substr(comma + 1), records[static_cast<std::size_t>(number - 1)]) << number;
  }
  EXPECT_EQ(count, 300);
}

// A reminder that cannot be written (a folder holds its name) is said with
// its cause; the subsample is there all the same.
TEST_F(SheetCutRun, TheFirstRecordsOfAllOfThemAsTheyStand) {
  WriteWholeFile(start + "/SS1data.csv", "kept");
  std::filesystem::create_directory(start + "/SS2data.csv.TXT");
  std::vector<std::string> script = Counted(1);
  script.insert(script.end(),
                {"mouse-click Check2", "equals Frame3 Subsample size (between 100 and 753)", "keyboard Text2 100",
                 "mouse-click Command2", "mouse-click Option1", "mouse-click Command3",
                 "equals Text3 " + start + "/SS2data.csv", "mouse-click Check1", "mouse-click Command4",
                 "form MyMessageBoxFrm", "expect Label2 The reminder " + start + "/SS2data.csv.TXT cannot be",
                 "expect Label2 written: not a regular file. The subsample is written to",
                 "equals Label2 " + start + "/SS2data.csv.", "answer 1", "form SHEETCUT1",
                 "equals Check1 The reminder could not be written", "shot /tmp/sheetcut_reminder.png",
                 "enabled Check1 0", "mouse-click Command4"});
  const auto run = Run("SHEETCUT", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SHEETLOAD", {work}));
  EXPECT_EQ(ReadWholeFile(start + "/SS1data.csv"), "kept");
  std::string expected = "\"household\",\"LFP\",\"WHRS\",\"KL6\",\"WA\",\"WE\",\"WW\"\r\n";
  for (std::size_t r = 0; r < 100; ++r) expected += records[r] + "\r\n";
  EXPECT_EQ(ReadWholeFile(start + "/SS2data.csv"), expected);
}

// Fewer records than a subsample takes: the frame says why no size is asked
// for, and unticking the skip counts all records again, enough or not.
TEST_F(SheetCutRun, AFileTooSmallForASubsampleSaysWhy) {
  std::string csv = "\"household\",\"LFP\",\"WHRS\",\"KL6\",\"WA\",\"WE\",\"WW\"\r\n";
  // The last records, of women who earn no wage: few of them complete.
  for (std::size_t r = 753 - 120; r < 753; ++r) csv += records[r] + "\r\n";
  WriteWholeFile(start + "/data.csv", csv);
  int small = 0;
  for (const int r : complete) small += r > 753 - 120 ? 1 : 0;
  ASSERT_LT(small, 100);
  const auto run = Run(
      "SHEETCUT",
      {"form SHEETCUT1", "mouse-dblclick File1 0", "mouse-click Check3", "mouse-click Command1", "equals Nobs1 120",
       "equals Frame3 No subsample: only " + std::to_string(small) + " records have no missing values, fewer than 100",
       "visible Text2 0", "visible Command2 0",
       "equals Label10 A file this small is imported whole, without a subsample.", "shot /tmp/sheetcut_small.png",
       "mouse-click Check2", "equals Frame3 Subsample size (between 100 and 120)", "visible Text2 1",
       "visible Label10 0", "mouse-click Check2", "visible Command2 0", "mouse-click Command6"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(SheetCutRun, CancelLeavesNoFileBehind) {
  std::vector<std::string> script = Counted();
  script.push_back("mouse-click Command6");
  const auto run = Run("SHEETCUT", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_FALSE(Exists(work + "/CSV1.TMP"));
  EXPECT_FALSE(Exists(start + "/SS1data.csv"));
}

}  // namespace
}  // namespace tav::test

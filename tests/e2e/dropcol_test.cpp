// DROPCOL run whole on Longley's data: the variables chosen in SelVar1 are
// deleted, the others keep their order, names and values, the header and
// the comment; a refusal and a Cancel leave the data set as it was.
#include <Eigen/Core>

#include <string>
#include <vector>

#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/longley_data_set.h"

namespace tav::test {
namespace {

class DropColRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("DROPCOL"), "DROPCOL");
    scratch = MakeTempFolder("dropcol-expected");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    SuiteFolders::TearDown();
  }
  // Longley's data set with only the columns at these 0-based positions.
  DataSetContents Only(const std::vector<int>& columns) const {
    DataSetContents set = longley;
    set.values = longley.values(Eigen::all, columns);
    set.names.clear();
    for (const int j : columns) set.names.push_back(longley.names[static_cast<std::size_t>(j)]);
    set.header.k = static_cast<int16_t>(columns.size());
    return set;
  }

  DataSetContents longley = LongleyDataSet();
  std::string scratch;
};

TEST_F(DropColRun, TheChosenVariablesGoTheRestKeepTheirOrder) {
  ASSERT_EQ(longley.values.rows(), 16);
  ASSERT_TRUE(WriteDataSetFiles(dataFolder, longley));
  // "No" goes back to the selection and forgets the first choice; the
  // second one, marked out of order, is deleted.
  const auto run =
      Run("DROPCOL", {"form SelVar1", "mouse-dblclick List2 0", "mouse-click Command1", "form IDROPCOL",
                      "equals List2 employ", "mouse-click Command2", "form SelVar1", "mouse-dblclick List2 4",
                      "mouse-dblclick List2 1", "mouse-dblclick List2 6", "mouse-click Command1", "form IDROPCOL",
                      "equals Label1 O.K. to delete these variables?", "equals List2 armfrc", "equals List2 prdefl",
                      "equals List2 year", "mouse-click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // No missing-value code was added: no variable was.
  EXPECT_TRUE(HoldsDataSet(dataFolder, Only({0, 2, 3, 5}), scratch));
  EXPECT_FALSE(Exists(dataFolder + "/COMMIT.JNL"));
}

TEST_F(DropColRun, NeitherTheOnlyVariableNorAllOfThemCanBeDeleted) {
  const struct {
    const char* name;
    std::vector<int> columns;
    std::vector<std::string> choose;
    const char* refusal;
  } cases[] = {
      {"one variable",
       {0},
       {"mouse-click Command1"},
       "Since the data set consists of 1 variable, you cannot delete it!"},
      {"all variables",
       {2, 3},
       {"mouse-dblclick List2 1", "mouse-dblclick List2 0", "mouse-click Command1"},
       "You cannot delete all variables in the data set!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataSetContents set = Only(c.columns);
    ASSERT_TRUE(WriteDataSetFiles(dataFolder, set));
    const std::string before = Data("INPUT1.RAN") + Data("INPUT2.RAN");
    std::vector<std::string> script = {"form SelVar1"};
    script.insert(script.end(), c.choose.begin(), c.choose.end());
    script.insert(script.end(), {"form IDROPCOL", "equals Label2 " + std::string(c.refusal), "visible Command1 0",
                                 "equals Command2 Cancel", "mouse-click Command2"});
    const auto run = Run("DROPCOL", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Data("INPUT1.RAN") + Data("INPUT2.RAN"), before);
    std::filesystem::remove(log);
  }
}

}  // namespace
}  // namespace tav::test

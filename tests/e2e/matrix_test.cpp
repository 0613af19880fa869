// MATRIX run whole under a script, by pointer and keyboard: a matrix typed
// and stored, inverted step by step with the text handed to the editor, the
// result listed and viewed; and a store whose renumbering was cut short by
// a killed program, which the next run puts back in order.
#include <filesystem>
#include <string>
#include <vector>

#include "files/matrix_store.h"
#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class MatrixRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("MATRIX"), "MATRIX");
  }
  fs::path Store() const { return MatrixFolder(work); }
  StoredMatrix Stored(const std::string& file) const {
    const auto m = ReadMatrixFile(Store() / file);
    EXPECT_TRUE(m) << file;
    return m ? *m : StoredMatrix{};
  }
};

TEST_F(MatrixRun, EntersInvertsStepByStepAndViews) {
  const auto run = Run("MATRIX", {"form Matrix1",
                                  "equals List1 NONE",
                                  "enabled List1 0",
                                  "mouse-click Command1",
                                  "form MatrixIn",
                                  "keyboard NameText A",
                                  "press Enter",
                                  "visible Frame1 1",
                                  "keyboard Text1 2 1",
                                  "press Enter",
                                  "press 1",
                                  "press Space",
                                  "press 1",
                                  "mouse-click Command3",
                                  "equals Label1 Matrix A  (Size = 2x2)",
                                  "mouse-click Command5",
                                  "form Matrix1",
                                  "equals List1 A (2x2)",
                                  "mouse-click Command3",
                                  "form MatrixCalc",
                                  "mouse-dblclick List3 5",
                                  "form MyMessageBoxFrm",
                                  "answer 6",
                                  "form MatrixCalc",
                                  "visible Frame1 1",
                                  "enabled Command1 1",
                                  "equals Text1 The maximum absolute deviation from the unit matrix is 0.",
                                  "mouse-click Command3",
                                  "mouse-click Command2",
                                  "form Matrix1",
                                  "equals List1 A^-1 (2x2)",
                                  "mouse-dblclick List1 1",
                                  "form MatrixView",
                                  "equals Label0 View a matrix",
                                  "equals Text1 A^-1 =",
                                  "equals Text1 1 -1",
                                  "equals Text1 -1  2",
                                  "mouse-click Command2",
                                  "form Matrix1",
                                  "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Eigen::MatrixXd a(2, 2), inverse(2, 2);
  a << 2, 1, 1, 1;
  inverse << 1, -1, -1, 2;
  EXPECT_EQ(Stored("M0000000.TMP"), (StoredMatrix{"A", a}));
  EXPECT_EQ(Stored("M0000001.TMP"), (StoredMatrix{"A^-1", inverse}));
  const std::string text = ReadWholeFile(work + "/GAUSSJORDAN.TMP");
  EXPECT_EQ(
      text.rfind("Start Tableau of the Gauss-Jordan iteration:\r\n\r\nTableau 1: \r\n2 1 1 0 \r\n1 1 0 1 \r\n", 0), 0u);
  EXPECT_NE(text.find("\r\nInverse:\r\n 1 -1 \r\n-1  2 \r\n"), std::string::npos);
  const std::string folder = fs::canonical(work).string();
  EXPECT_EQ(Starts(), (std::vector<ProgramStart>{{"xdg-open", {folder + "/GAUSSJORDAN.TMP"}}, {"TAVOLIN", {work}}}));
}

TEST_F(MatrixRun, AKilledRenumberingLeavesEveryMatrixInTheStore) {
  for (int stopAfter : {1, 3, 5}) {
    SCOPED_TRACE(stopAfter);
    fs::remove_all(Store());
    fs::create_directories(Store());
    const std::vector<std::string> names = {"a", "b", "c"};
    const std::vector<std::string> files = {"M0000002.TMP", "M0000004.TMP", "M0000007.TMP"};
    for (size_t i = 0; i < names.size(); ++i)
      ASSERT_TRUE(WriteMatrixFile(Store() / files[i], {names[i], Eigen::MatrixXd::Constant(1, 1, double(i))}));
    const auto killed = Run("MATRIX", {"form Matrix1", "mouse-click Command2"}, {work},
                            {{"TAVOLIN_SCRIPT_MATRIX_STOP_AFTER_RENAMES", std::to_string(stopAfter)}});
    EXPECT_EQ(killed.exitCode, 9) << killed.err;
    const auto again = Run("MATRIX", {"form Matrix1", "equals List1 a (1x1)", "equals List1 b (1x1)",
                                      "equals List1 c (1x1)", "mouse-click Command2"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Stored(MatrixFileName(static_cast<int>(i))).name, names[i]);
    EXPECT_EQ(ListMatrixFiles(Store()).size(), names.size());
  }
}

// "Delete all" names what it deletes and asks; No keeps the store.
TEST_F(MatrixRun, DeleteAllAsksFirst) {
  fs::create_directories(Store());
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(
        WriteMatrixFile(Store() / MatrixFileName(i), {std::string(1, char('p' + i)), Eigen::MatrixXd::Ones(1, 1)}));
  const auto run = Run("MATRIX", {"form Matrix1", "mouse-click Command4", "form MatrixView",
                                  "equals Command1 Delete all", "mouse-click Command1", "form MyMessageBoxFrm",
                                  "expect Label2 Delete all 2 matrices stored in the folder", "answer 7",
                                  "form MatrixView", "mouse-click Command1", "form MyMessageBoxFrm", "answer 6",
                                  "form Matrix1", "equals List1 NONE", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ListMatrixFiles(Store()).empty());
}

}  // namespace
}  // namespace tav::test

// The choice of the moment conditions and their instruments without the
// form: the variables listed from the builder's file, the marks and what a
// double click may mark, the record a restriction appends, and a new choice
// that takes the records of an abandoned one out of the model file. Also
// the moment model on the selected variables.
#include "regression/nonlinear/moment_selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/model_files.h"
#include "regression/nonlinear/moment_model.h"
#include "tests/support/run_program.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

// The builder's file for E[y - b1 x - b2 | z] = 0 on X(1) = y, X(2) = x,
// X(3) = z, X(4) = 1: X(5) = b(1) x + b(2), X(6) = y - X(5), X(7) = X(6) z.
const char* const kSteps =
    "2\r\n2\r\n4\r\n\"Linear combination\"\r\n2\r\n1\r\n5\r\n\"Subtract#residual\"\r\n2\r\n6\r\n3\r\n\"Multiply\"\r\n";
const std::vector<std::string> kInitial = {"y", " x", "z", "1"};

class MomentFile : public ::testing::Test {
 protected:
  void SetUp() override { folder = test::MakeTempFolder("moments"); }
  void TearDown() override { fs::remove_all(folder); }
  fs::path File() const { return fs::path(folder) / "CURVMOMMOD.TMP"; }
  std::string folder;
};

TEST_F(MomentFile, ListsInitialAndCreatedVariablesButNoRecords) {
  const std::vector<std::string> expected = {
      "X(1)=y", "X(2)=x", "X(3)=z", "X(4)=1", "X(5)=b(1).X(2)+b(2)", "X(6)=X(1)-X(5) {= residual}", "X(7)=X(6).X(3)"};
  WriteWholeFile(File().string(), kSteps);
  ModelFileVariables listed = ListModelFileVariables(File(), kInitial);
  EXPECT_EQ(listed.lines, expected);
  EXPECT_EQ(listed.parameters, 2);
  // Records already appended, and a template's header, change nothing.
  WriteWholeFile(File().string(), std::string("\"Begin = 4\"\r\n") + kSteps + "2\r\n7\r\n4\r\n\"Model\"\r\n");
  listed = ListModelFileVariables(File(), kInitial);
  EXPECT_EQ(listed.lines, expected);
  EXPECT_EQ(listed.parameters, 2);
  // Without a readable file only the initial variables are there.
  for (const std::string bytes : {"", "2\r\n2\r\n"}) {
    WriteWholeFile(File().string(), bytes);
    listed = ListModelFileVariables(File(), kInitial);
    EXPECT_EQ(listed.lines, std::vector<std::string>(expected.begin(), expected.begin() + 4)) << bytes;
    EXPECT_EQ(listed.parameters, 0);
  }
  fs::remove(File());
  EXPECT_EQ(ListModelFileVariables(File(), kInitial).lines.size(), 4u);
  EXPECT_FALSE(fs::exists(File()));
}

TEST(MomentMarks, ToggleAndCollect) {
  struct Case {
    const char* line;
    const char* toggled;
    bool marked;
  };
  const Case cases[] = {
      {"X(6)=X(1)-X(5)", "* X(6)=X(1)-X(5)", false},
      {"* X(6)=X(1)-X(5)", "X(6)=X(1)-X(5)", true},
      {"  X(6)=LOG[X(2)]  ", "* X(6)=LOG[X(2)]", false},
      {"*  X(7)=X(6).X(3) ", "X(7)=X(6).X(3)", true},
      // A star without the blank is no mark.
      {"*X(8)", "* *X(8)", false},
      {"", "* ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMarked(c.line), c.marked) << c.line;
    EXPECT_EQ(ToggleMark(c.line), c.toggled) << c.line;
  }
  const std::vector<std::string> lines = {"X(1)=y", "X(5)=b(1).X(2)+b(2)", "* X(6)=X(1)-X(5)", "X(7)=X(6).X(3)",
                                          "* X(8)=EXP[X(7)]"};
  EXPECT_EQ(MarkedPositions(lines), (std::vector<int>{3, 5}));
  EXPECT_EQ(WithoutMarks(lines), (std::vector<std::string>{"X(1)=y", "X(5)=b(1).X(2)+b(2)", "X(6)=X(1)-X(5)",
                                                           "X(7)=X(6).X(3)", "X(8)=EXP[X(7)]"}));
  EXPECT_TRUE(MarkedPositions(WithoutMarks(lines)).empty());
}

TEST(MomentMarks, InitialVariablesAreNoMomentFunctions) {
  struct Case {
    int index, initial;
    bool toggled;
    int select;
  };
  // With four initial variables a click on X(2) or X(4) selects X(5).
  const Case cases[] = {{1, 4, false, 4}, {3, 4, false, 4}, {4, 4, true, -1},  {9, 4, true, -1},
                        {0, 1, false, 1}, {1, 1, true, -1}, {-1, 4, false, -1}};
  for (const Case& c : cases) {
    const MomentClick click = ClickOnMomentCandidate(c.index, c.initial);
    EXPECT_EQ(click.toggled, c.toggled) << c.index << " " << c.initial;
    EXPECT_EQ(click.selectIndex, c.select) << c.index << " " << c.initial;
  }
}

TEST_F(MomentFile, RestrictionsAppendRecordsAfterTheSteps) {
  WriteWholeFile(File().string(), kSteps);
  ASSERT_TRUE(AppendModelStep(File(), MomentRecord(6, {1, 3})));
  ASSERT_TRUE(AppendModelStep(File(), MomentRecord(7, {4})));
  EXPECT_EQ(ReadWholeFile(File().string()),
            std::string(kSteps) + "3\r\n6\r\n1\r\n3\r\n\"Model\"\r\n2\r\n7\r\n4\r\n\"Model\"\r\n");
  // The summary names the instruments by the variable list's lines.
  const std::vector<std::string> variables = {"X(1)=y", "X(2)=x", "X(3)=z", "X(4)=1", "X(5)=b(1).X(2)+b(2)"};
  EXPECT_EQ(RestrictionSummaryLines(1, " E[X(6)|b,Z] = 0 ", {1, 3}, variables),
            (std::vector<std::string>{" ", "Conditional moment restriction 1:", "E[X(6)|b,Z] = 0",
                                      "with instrumental variable vector Z:", "  Z(1)=X(1)=y", "  Z(2)=X(3)=z"}));
  EXPECT_EQ(RestrictionSummaryLines(12, "E[X(7)|b,Z] = 0", {4}, variables).at(1), "Conditional moment restriction 12:");
}

TEST_F(MomentFile, ANewChoiceDropsTheRecordsOfTheLast) {
  // Records of an abandoned choice, then the file the new one starts from.
  const std::string records = "3\r\n6\r\n1\r\n3\r\n\"Model\"\r\n2\r\n5\r\n4\r\n\"Model\"\r\n";
  WriteWholeFile(File().string(), kSteps + records);
  ASSERT_TRUE(DropMomentRecords(File()));
  EXPECT_EQ(ReadWholeFile(File().string()), kSteps);
  // Confirmed again, the restriction is in the file once.
  ASSERT_TRUE(AppendModelStep(File(), MomentRecord(6, {1, 3})));
  EXPECT_EQ(ReadWholeFile(File().string()), std::string(kSteps) + "3\r\n6\r\n1\r\n3\r\n\"Model\"\r\n");
  ASSERT_TRUE(DropMomentRecords(File()));
  EXPECT_EQ(ReadWholeFile(File().string()), kSteps);
  // A file without records, LF line ends included, is left as it is.
  const std::string lf = "2\n2\n4\n\"Linear combination\"\n";
  WriteWholeFile(File().string(), lf);
  EXPECT_TRUE(DropMomentRecords(File()));
  EXPECT_EQ(ReadWholeFile(File().string()), lf);
  // A damaged file is reported and not touched; a missing one is not made.
  WriteWholeFile(File().string(), "2\r\nx\r\n");
  EXPECT_FALSE(DropMomentRecords(File()));
  EXPECT_EQ(ReadWholeFile(File().string()), "2\r\nx\r\n");
  fs::remove(File());
  EXPECT_TRUE(DropMomentRecords(File()));
  EXPECT_FALSE(fs::exists(File()));
}

TEST(MomentModel, EverySelectedVariableAndTheConstantAreInitialVariables) {
  struct Case {
    std::vector<std::string> selected;
    std::vector<std::string> initial;
  };
  const Case cases[] = {
      {{"y", "x", "z"}, {"y", "x", "z", "1"}},
      // A selected variable named "1" is the constant.
      {{"y", " 1 ", "z"}, {"y", " 1 ", "z"}},
      {{"y", "10"}, {"y", "10", "1"}},
  };
  for (const Case& c : cases) {
    const ModelSpec m = MomentModelOf(c.selected, 20, 3, 18);
    EXPECT_EQ(RegressorNames(m), c.initial);
    ASSERT_EQ(m.y.size(), 1u);
    EXPECT_EQ(m.y[0].position, 1);
    EXPECT_EQ(m.x.size(), c.selected.size());
    EXPECT_FALSE(m.timeSeries());
    EXPECT_EQ(m.sampleFirst, 3);
    EXPECT_EQ(m.sampleLast, 18);
  }
  const std::vector<std::string> names = {"y", "x", "1"};
  EXPECT_EQ(MomentModelDescription(names),
            (std::vector<std::string>{"GMM model variables, including instrumental variables:", "X(1) = y", "X(2) = x",
                                      "X(3) = 1"}));
  EXPECT_EQ(MomentModelSummary(names, {"First available observation: t = 1 ", "= chosen"}),
            "Nonlinear GMM\r\nGMM model variables, including instrumental variables:\r\nX(1) = y\r\nX(2) = x\r\n"
            "X(3) = 1\r\n\r\n\r\nFirst available observation: t = 1 \r\n= chosen\r\n\r\n");
}

}  // namespace
}  // namespace tav

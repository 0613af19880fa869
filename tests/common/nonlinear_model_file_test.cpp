// The nonlinear model file and the templates: written byte for byte as the
// model builder and the template store leave them, read back to the same
// steps, grown one step at a time, and refused when damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/model_files.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class NonlinearModelFile : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("tavolin_nlmodel"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (fs::path(folder_) / name).string(); }

  std::string folder_;
};

// A probit-type log-likelihood on Z(1) = y, Z(2) = x, Z(3) = 1, stored as a
// later template: with its header, a comment, and an embedded constant.
ModelStepList ProbitTemplate() {
  return {3,
          {{{2, 3}, "Linear combination", "index"},
           {{4}, "Probit: c.d.f. of N(0,1)", ""},
           {{5}, "c*z, with c = -.5", "half, # not a second comment"},
           {{6}, "Model", ""}}};
}

const char* const kProbitTemplateBytes =
    "\"Begin = 3\"\r\n"
    "2\r\n2\r\n3\r\n\"Linear combination#index\"\r\n"
    "1\r\n4\r\n\"Probit: c.d.f. of N(0,1)\"\r\n"
    "1\r\n5\r\n\"c*z, with c = -.5#half, # not a second comment\"\r\n"
    "1\r\n6\r\n\"Model\"\r\n";

TEST_F(NonlinearModelFile, WrittenByteForByteAndReadBack) {
  const ModelStepList model = ProbitTemplate();
  ASSERT_TRUE(WriteModelFile(Path("TEMPLATE_OPTLIK.002"), model));
  EXPECT_EQ(ReadWholeFile(Path("TEMPLATE_OPTLIK.002")), kProbitTemplateBytes);
  EXPECT_EQ(ReadModelFile(Path("TEMPLATE_OPTLIK.002")), model);

  // Without the header (the first template, the builder's file) the count is absent.
  ModelStepList bare = model;
  bare.initialVariables.reset();
  ASSERT_TRUE(WriteModelFile(Path("OPTLIKMOD.TMP"), bare));
  EXPECT_EQ(ReadWholeFile(Path("OPTLIKMOD.TMP")), std::string(kProbitTemplateBytes).substr(13));
  EXPECT_EQ(ReadModelFile(Path("OPTLIKMOD.TMP")), bare);
  EXPECT_EQ(ReadModelStepList(Path("OPTLIKMOD.TMP")), bare.steps);

  // Texts in the Windows code page on disk.
  const ModelStepList accented{std::nullopt, {{{1}, "LOG(z)", "log of caf\xC3\xA9 sales"}}};
  ASSERT_TRUE(WriteModelFile(Path("A.TMP"), accented));
  EXPECT_EQ(ReadWholeFile(Path("A.TMP")), "1\r\n1\r\n\"LOG(z)#log of caf\xE9 sales\"\r\n");
  EXPECT_EQ(ReadModelFile(Path("A.TMP")), accented);
}

TEST_F(NonlinearModelFile, AppendingStepByStepMakesTheWholeFile) {
  // The builder appends each confirmed step to a file it deleted when it opened.
  const ModelStepList model = ProbitTemplate();
  for (const ModelStep& step : model.steps) ASSERT_TRUE(AppendModelStep(Path("OPTLIKMOD.TMP"), step));
  ModelStepList bare = model;
  bare.initialVariables.reset();
  ASSERT_TRUE(WriteModelFile(Path("WHOLE.TMP"), bare));
  EXPECT_EQ(ReadWholeFile(Path("OPTLIKMOD.TMP")), ReadWholeFile(Path("WHOLE.TMP")));
  EXPECT_FALSE(AppendModelStep(Path("nowhere/OPTLIKMOD.TMP"), model.steps[0]));
  EXPECT_FALSE(WriteModelFile(Path("nowhere/OPTLIKMOD.TMP"), model));
}

TEST_F(NonlinearModelFile, ReadsWhatOtherHandsWrote) {
  // LF line ends, blanks around the "#" and around the fields, quotes left
  // off: the parts are taken trimmed, the comment whole after its first "#".
  WriteWholeFile(Path("M.TMP"), " \"Begin =   2 \"\n 1 \n+1\n  \"LOG(z) # log of # income \"\n1\n3\nModel\n");
  const auto read = ReadModelFile(Path("M.TMP"));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (ModelStepList{2, {{{1}, "LOG(z)", "log of # income"}, {{3}, "Model", ""}}}));

  // The builder's file while it grows: no closing step yet, which only the
  // reader of a finished model refuses.
  WriteWholeFile(Path("G.TMP"), "1\r\n2\r\n\"EXP(z)\"\r\n");
  EXPECT_EQ(ReadModelFile(Path("G.TMP")), (ModelStepList{std::nullopt, {{{2}, "EXP(z)", ""}}}));
  EXPECT_FALSE(ReadModelStepList(Path("G.TMP")));

  // Several closing steps: the moment restrictions of the GMM program.
  WriteWholeFile(Path("C.TMP"), "2\r\n4\r\n2\r\n\"Model\"\r\n3\r\n4\r\n2\r\n3\r\n\"Model\"\r\n");
  const auto moments = ReadModelFile(Path("C.TMP"));
  ASSERT_TRUE(moments);
  ASSERT_EQ(moments->steps.size(), 2u);
  EXPECT_EQ(moments->steps[1].arguments, (std::vector<int>{4, 2, 3}));
}

TEST_F(NonlinearModelFile, DamagedFilesAreRefused) {
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"header count no number", "\"Begin = x\"\r\n1\r\n1\r\n\"Model\"\r\n"},
      {"header count not whole", "\"Begin = 2.5\"\r\n1\r\n1\r\n\"Model\"\r\n"},
      {"header count zero", "\"Begin = 0\"\r\n1\r\n1\r\n\"Model\"\r\n"},
      {"header alone", "\"Begin = 2\"\r\n"},
      {"step of no variables", "0\r\n\"EXP(z)\"\r\n"},
      {"negative count", "-1\r\n\"EXP(z)\"\r\n"},
      {"count no number", "one\r\n1\r\n\"EXP(z)\"\r\n"},
      {"index no number", "2\r\n1\r\nx\r\n\"Add up\"\r\n"},
      {"index beyond 16 bits", "1\r\n40000\r\n\"EXP(z)\"\r\n"},
      {"step text missing", "2\r\n1\r\n2\r\n"},
      {"last line without end", "1\r\n1\r\n\"EXP(z)\""},
  };
  for (const auto& [what, bytes] : damaged) {
    WriteWholeFile(Path("D.TMP"), bytes);
    EXPECT_FALSE(ReadModelFile(Path("D.TMP"))) << what;
  }
  EXPECT_FALSE(ReadModelFile(Path("MISSING.TMP")));

  // Cut anywhere, the file is refused or reads as the steps before the cut.
  ASSERT_TRUE(WriteModelFile(Path("T.TMP"), ProbitTemplate()));
  const std::string bytes = ReadWholeFile(Path("T.TMP"));
  for (size_t length = 0; length < bytes.size(); ++length) {
    WriteWholeFile(Path("CUT.TMP"), bytes.substr(0, length));
    const auto cut = ReadModelFile(Path("CUT.TMP"));
    if (!cut) continue;
    const std::vector<ModelStep>& all = ProbitTemplate().steps;
    ASSERT_LT(cut->steps.size(), all.size()) << length;
    EXPECT_TRUE(std::equal(cut->steps.begin(), cut->steps.end(), all.begin())) << length;
    EXPECT_EQ(cut->initialVariables, 3) << length;
  }
}

TEST(ModelStepText, SplitsAtTheFirstHashAndJoinsAgain) {
  struct Case {
    const char* text;
    const char* transformation;
    const char* comment;
    const char* written;
  };
  const Case cases[] = {
      {"LOG(z)", "LOG(z)", "", "LOG(z)"},
      {"LOG(z)#log of income", "LOG(z)", "log of income", "LOG(z)#log of income"},
      {" LOG(z) # a#b ", "LOG(z)", "a#b", "LOG(z)#a#b"},
      {"LOG(z)#", "LOG(z)", "", "LOG(z)"},
      {"#only a note", "", "only a note", "#only a note"},
      // Quotes around a part would be taken off by the next reading anyway.
      {"x#y\" ", "x", "y", "x#y"},
  };
  for (const Case& c : cases) {
    const ModelStep step = StepOfText(c.text);
    EXPECT_EQ(step.transformation, c.transformation) << c.text;
    EXPECT_EQ(step.comment, c.comment) << c.text;
    EXPECT_EQ(StepText(step), c.written) << c.text;
  }
}

}  // namespace
}  // namespace tav

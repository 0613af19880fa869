// The nonlinear model file and the templates: written byte for byte as the
// model builder and the template store leave them, read back to the same
// steps, grown one step at a time, and refused when damaged. One reader
// serves the builder (a model still growing), the run-time (a finished
// model) and the linear model the variable-selection forms hand on (no header).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/model_files.h"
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

constexpr ModelFileRules kGrowing{.growing = true};
constexpr ModelFileRules kFinished{};
constexpr ModelFileRules kLinearHandOver{.growing = false, .header = false};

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

ModelStepList WithoutHeader(ModelStepList list) {
  list.initialVariables.reset();
  return list;
}

TEST_F(NonlinearModelFile, WrittenByteForByteAndReadBack) {
  struct Case {
    const char* what;
    ModelStepList model;
    std::string bytes;
  };
  const Case cases[] = {
      {"later template", ProbitTemplate(), kProbitTemplateBytes},
      // The first template and the builder's file carry no header.
      {"builder's file", WithoutHeader(ProbitTemplate()), std::string(kProbitTemplateBytes).substr(13)},
      // Texts in the Windows code page on disk.
      {"accented comment, still growing",
       {std::nullopt, {{{1}, "LOG(z)", "log of caf\xC3\xA9 sales"}}},
       "1\r\n1\r\n\"LOG(z)#log of caf\xE9 sales\"\r\n"},
      {"accented comment, finished",
       {std::nullopt, {{{1, 3}, "Linear combination", ""}, {{4}, "LOG(z)", "log of \xC3\xA9"}, {{5}, "Model", ""}}},
       "2\r\n1\r\n3\r\n\"Linear combination\"\r\n1\r\n4\r\n\"LOG(z)#log of \xE9\"\r\n1\r\n5\r\n\"Model\"\r\n"},
      {"linear model",
       {std::nullopt, LinearModelSteps(2)},
       "2\r\n1\r\n2\r\n\"Linear combination\"\r\n1\r\n3\r\n\"Model\"\r\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteModelFile(Path("M.TMP"), c.model)) << c.what;
    EXPECT_EQ(ReadWholeFile(Path("M.TMP")), c.bytes) << c.what;
    EXPECT_EQ(ReadModelFile(Path("M.TMP")), c.model) << c.what;

    // The run-time's view of the same file: whole step texts, written back
    // to the same bytes.
    const auto content = ReadModelFileContent(Path("M.TMP"), kGrowing);
    ASSERT_TRUE(content) << c.what;
    EXPECT_EQ(content.value().initialVariables, c.model.initialVariables.value_or(0)) << c.what;
    ASSERT_EQ(content.value().steps.size(), c.model.steps.size()) << c.what;
    for (size_t i = 0; i < c.model.steps.size(); ++i)
      EXPECT_EQ(content.value().steps[i], (ModelFileStep{c.model.steps[i].arguments, StepText(c.model.steps[i])}))
          << c.what;
    ASSERT_TRUE(WriteModelFileContent(Path("AGAIN.TMP"), *content)) << c.what;
    EXPECT_EQ(ReadWholeFile(Path("AGAIN.TMP")), c.bytes) << c.what;

    // Only a model closed by its model step is finished; only one without
    // header is the linear hand-over.
    const bool finished = c.model.steps.back().transformation == "Model";
    EXPECT_EQ(ReadModelFileContent(Path("M.TMP"), kFinished).ok(), finished) << c.what;
    if (finished && !c.model.initialVariables)
      EXPECT_EQ(ReadModelStepList(Path("M.TMP")), c.model.steps) << c.what;
    else
      EXPECT_FALSE(ReadModelStepList(Path("M.TMP"))) << c.what;
  }
}

TEST_F(NonlinearModelFile, AppendingStepByStepMakesTheWholeFile) {
  // The builder appends each confirmed step to a file it deleted when it opened.
  const ModelStepList model = ProbitTemplate();
  for (const ModelStep& step : model.steps) ASSERT_TRUE(AppendModelStep(Path("OPTLIKMOD.TMP"), step));
  ASSERT_TRUE(WriteModelFile(Path("WHOLE.TMP"), WithoutHeader(model)));
  EXPECT_EQ(ReadWholeFile(Path("OPTLIKMOD.TMP")), ReadWholeFile(Path("WHOLE.TMP")));
  EXPECT_FALSE(AppendModelStep(Path("nowhere/OPTLIKMOD.TMP"), model.steps[0]));
  EXPECT_FALSE(WriteModelFile(Path("nowhere/OPTLIKMOD.TMP"), model));
  EXPECT_FALSE(WriteModelFileContent(Path("nowhere/OPTLIKMOD.TMP"), {}));
}

TEST_F(NonlinearModelFile, ReadsWhatOtherHandsWrote) {
  struct Case {
    const char* what;
    std::string bytes;
    ModelStepList split;  // the builder's view
    bool finished;        // read by the run-time too
  };
  const Case cases[] = {
      // LF line ends, blanks around the "#" and around the fields, quotes
      // left off: the parts are taken trimmed, the comment whole after its
      // first "#".
      {"loose fields",
       " \"Begin =   2 \"\n 1 \n+1\n  \"LOG(z) # log of # income \"\n1\n3\nModel\n",
       {2, {{{1}, "LOG(z)", "log of # income"}, {{3}, "Model", ""}}},
       true},
      {"blanks inside the quotes",
       "\" Begin =  2 \"\n1\n2\n\"  EXP(z)  \"\n1\n3\n Model\n",
       {2, {{{2}, "EXP(z)", ""}, {{3}, "Model", ""}}},
       true},
      // The builder's file while it grows: no closing step yet.
      {"growing", "1\r\n2\r\n\"EXP(z)\"\r\n", {std::nullopt, {{{2}, "EXP(z)", ""}}}, false},
      // Several closing steps: the moment restrictions of the GMM program.
      {"moment restrictions",
       "2\r\n4\r\n2\r\n\"Model\"\r\n3\r\n4\r\n2\r\n3\r\n\"Model\"\r\n",
       {std::nullopt, {{{4, 2}, "Model", ""}, {{4, 2, 3}, "Model", ""}}},
       true},
  };
  for (const Case& c : cases) {
    WriteWholeFile(Path("M.TMP"), c.bytes);
    EXPECT_EQ(ReadModelFile(Path("M.TMP")), c.split) << c.what;
    const auto finished = ReadModelFileContent(Path("M.TMP"), kFinished);
    EXPECT_EQ(finished.ok(), c.finished) << c.what;
    if (!finished) {
      EXPECT_FALSE(finished.failure().cause.empty()) << c.what;
    }
  }
  // The run-time keeps the text whole, only its outer blanks and quotes gone.
  WriteWholeFile(Path("M.TMP"), cases[0].bytes);
  const auto whole = ReadModelFileContent(Path("M.TMP"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(*whole, (ModelFileContent{2, {{{1}, "LOG(z) # log of # income"}, {{3}, "Model"}}}));
}

TEST_F(NonlinearModelFile, StepLinesWithInnerQuotesReadTheSameOnceWritten) {
  // Lines a hand or a damaged disk may leave: quotes within the outer ones,
  // a NUL byte, a tab, a carriage return. What is read is written so that
  // it reads the same again, in the run-time's view and in the builder's.
  using namespace std::string_literals;
  const std::string lines[] = {
      "\" \"\0"s, "\" \"y"s, "\"\"\"EXP(z)\"\"\""s, "x\" \""s, "\" \" \"\t#\" c\""s, "\"\0\"#\0"s, "\" \"\r"s,
  };
  for (const std::string& line : lines) {
    std::string shown = line;
    std::replace(shown.begin(), shown.end(), '\0', '@');
    WriteWholeFile(Path("Q.TMP"), "1\r\n1\r\n" + line + "\r\n");
    const auto read = ReadModelFileContent(Path("Q.TMP"), kGrowing);
    ASSERT_TRUE(read) << shown;
    ASSERT_TRUE(WriteModelFileContent(Path("Q2.TMP"), *read)) << shown;
    const auto again = ReadModelFileContent(Path("Q2.TMP"), kGrowing);
    ASSERT_TRUE(again) << shown;
    EXPECT_EQ(*again, *read) << shown;
    const auto list = ReadModelFile(Path("Q.TMP"));
    ASSERT_TRUE(list) << shown;
    ASSERT_TRUE(WriteModelFile(Path("Q3.TMP"), *list)) << shown;
    EXPECT_EQ(ReadModelFile(Path("Q3.TMP")), *list) << shown;
  }
  WriteWholeFile(Path("Q.TMP"), "1\r\n1\r\n\" \"\0\r\n"s);
  EXPECT_EQ(ReadModelFileContent(Path("Q.TMP"), kGrowing)->steps.front().text, "\0"s);
}

TEST_F(NonlinearModelFile, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case damaged[] = {
      {"empty", ""},
      {"header count no number", "\"Begin = x\"\r\n1\r\n1\r\n\"Model\"\r\n"},
      {"header count no word number", "\"Begin = three\"\r\n1\r\n1\r\n\"Model\"\r\n"},
      {"header count not whole", "\"Begin = 2.5\"\r\n1\r\n1\r\n\"Model\"\r\n"},
      {"header count zero", "\"Begin = 0\"\r\n1\r\n1\r\n\"Model\"\r\n"},
      {"header alone", "\"Begin = 2\"\r\n"},
      {"step of no variables", "0\r\n\"EXP(z)\"\r\n"},
      {"model step of no variables", "0\r\n\"Model\"\r\n"},
      {"negative count", "-1\r\n\"EXP(z)\"\r\n"},
      {"count no number", "one\r\n1\r\n\"EXP(z)\"\r\n"},
      {"count not whole", "1.5\r\n1\r\n\"Model\"\r\n"},
      {"index no number", "2\r\n1\r\nx\r\n\"Add up\"\r\n"},
      {"index no number before the model step", "1\r\nx\r\n\"Model\"\r\n"},
      {"index beyond 16 bits", "1\r\n40000\r\n\"EXP(z)\"\r\n"},
      {"step text missing", "2\r\n1\r\n2\r\n"},
      {"last line without end", "1\r\n1\r\n\"EXP(z)\""},
  };
  for (const auto& [what, bytes] : damaged) {
    WriteWholeFile(Path("D.TMP"), bytes);
    EXPECT_FALSE(ReadModelFile(Path("D.TMP"))) << what;
    const auto r = ReadModelFileContent(Path("D.TMP"), kFinished);
    ASSERT_FALSE(r) << what;
    EXPECT_FALSE(r.failure().cause.empty()) << what;
  }
  for (const ModelFileRules rules : {kGrowing, kFinished, kLinearHandOver})
    EXPECT_FALSE(ReadModelFileContent(Path("MISSING.TMP"), rules));

  // The linear model the variable-selection forms hand on carries no header.
  WriteWholeFile(Path("H.TMP"), "\"Begin = 1\"\r\n1\r\n1\r\n\"Linear combination\"\r\n1\r\n2\r\n\"Model\"\r\n");
  EXPECT_TRUE(ReadModelFileContent(Path("H.TMP"), kFinished));
  EXPECT_FALSE(ReadModelFileContent(Path("H.TMP"), kLinearHandOver));
  EXPECT_FALSE(ReadModelStepList(Path("H.TMP")));
}

TEST_F(NonlinearModelFile, CutAnywhereIsRefusedOrReadsTheStepsBeforeTheCut) {
  // While the model grows a cut file reads as the steps before the cut; a
  // finished model is refused, as it lacks its model step.
  ASSERT_TRUE(WriteModelFile(Path("T.TMP"), ProbitTemplate()));
  const std::string bytes = ReadWholeFile(Path("T.TMP"));
  const std::vector<ModelStep>& all = ProbitTemplate().steps;
  for (size_t length = 0; length < bytes.size(); ++length) {
    WriteWholeFile(Path("CUT.TMP"), bytes.substr(0, length));
    EXPECT_FALSE(ReadModelFileContent(Path("CUT.TMP"), kFinished)) << length;
    const auto cut = ReadModelFile(Path("CUT.TMP"));
    if (!cut) continue;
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

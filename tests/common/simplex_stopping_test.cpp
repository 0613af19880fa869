// SIMPLEXSTOP.TXT and the explanation appended to the output text.
#include "common/simplex_stopping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/session.h"
#include "tests/support/run_program.h"
#include "text/optim/simplex_explanation.h"

namespace tav {
namespace {
namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class SimplexStopFile : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("simplexstop"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string File() const { return folder_ + "/SIMPLEXSTOP.TXT"; }
  std::string folder_;
};

TEST_F(SimplexStopFile, RoundTripInTheSuitesLayout) {
  ASSERT_TRUE(WriteSimplexStoppingRules(folder_, {0.5, 200}));
  EXPECT_EQ(ReadWholeFile(File()), ".5\r\n200\r\n");
  const SimplexStoppingRules back = ReadSimplexStoppingRules(folder_);
  EXPECT_EQ(back.r, 0.5);
  EXPECT_EQ(back.m, 200);
  for (const SimplexStoppingRules rules : {SimplexStoppingRules{1e-12, 32767}, SimplexStoppingRules{0.123456789, 2}}) {
    ASSERT_TRUE(WriteSimplexStoppingRules(folder_, rules));
    const SimplexStoppingRules r = ReadSimplexStoppingRules(folder_);
    EXPECT_EQ(r.r, rules.r);
    EXPECT_EQ(r.m, rules.m);
  }
}

TEST_F(SimplexStopFile, DefaultsUnlessBothValuesReadWithinTheFormsLimits) {
  const SimplexStoppingRules d;
  EXPECT_EQ(ReadSimplexStoppingRules(folder_).r, d.r) << "absent";
  EXPECT_FALSE(fs::exists(File())) << "the reader creates nothing";
  struct Row {
    const char* content;
    double r, m;
  };
  const Row rows[] = {
      {"", d.r, d.m},
      {".25\r\n", d.r, d.m},
      {".25\r\nmany\r\n", d.r, d.m},
      {"x\r\n50\r\n", d.r, d.m},
      // What the form would refuse is refused here too: such a rule could
      // make a run that never ends.
      {"-1\r\n1E+30\r\n", d.r, d.m},
      {"1\r\n50\r\n", d.r, d.m},
      {"0\r\n50\r\n", d.r, d.m},
      {".25\r\n1E+30\r\n", d.r, d.m},
      {"1E-12\r\n100000\r\n", d.r, d.m},
      {".25\r\n1\r\n", d.r, d.m},
      {".25\r\n-5\r\n", d.r, d.m},
      // A limit that is no whole number is rounded as the form rounds it.
      {".25\r\n2.5\r\n", 0.25, 2},
      {".25\r\n32767\r\n", 0.25, 32767},
      {".25\n50\n", 0.25, 50},
      {"0.01\r\n300\r\nmore\r\n", 0.01, 300},
      {"1E-4\r\n20\r\n", 1e-4, 20},
      {"\"0.2\"\r\n7\r\n", 0.2, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    WriteWholeFile(File(), row.content);
    const SimplexStoppingRules r = ReadSimplexStoppingRules(folder_);
    EXPECT_EQ(r.r, row.r);
    EXPECT_EQ(r.m, row.m);
  }
}

TEST_F(SimplexStopFile, ExplanationGoesToTheOutputTextAfterAHeader) {
  const std::string savedStart = S().StartFolder;
  const fs::path savedCurrent = fs::current_path();
  fs::create_directories(folder_ + "/TAVOLIN.DAT");
  S().StartFolder = folder_ + "/";
  WriteWholeFile(folder_ + "/TAVOLIN.DAT/OUTPUT.TXT", "earlier text\r\n");
  const std::string explanation = SimplexExplanation({false, "CURVFIT", 0.001, 10000, false});
  WriteSimplexTextToOutput(explanation);
  const std::string out = ReadWholeFile(folder_ + "/TAVOLIN.DAT/OUTPUT.TXT");
  EXPECT_EQ(out.rfind("earlier text\r\n", 0), 0u);
  const std::string tail = SimplexExplanationOutput(explanation);
  ASSERT_GT(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_NE(out.find("-----"), std::string::npos) << "the session header";
  // No data folder: nothing is written, nothing fails.
  fs::remove_all(folder_ + "/TAVOLIN.DAT");
  WriteSimplexTextToOutput(explanation);
  EXPECT_FALSE(fs::exists(folder_ + "/TAVOLIN.DAT"));
  S().StartFolder = savedStart;
  fs::current_path(savedCurrent);
}

}  // namespace
}  // namespace tav

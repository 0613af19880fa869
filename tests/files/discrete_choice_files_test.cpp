// SHAPECAT.TMP and CATFITPROB.TMP: byte layout, round trips, damaged files.
#include "files/discrete_choice_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Covers a model file of one or two lines and a probability file that shares its layout with the
// general variable file. Both tests write, compare the bytes, read back, and then overwrite the
// same path with damaged content. The fixture creates the folder before each test and removes it
// afterwards.
class DiscreteChoiceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("catfit_files_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DiscreteChoiceFiles, IcmModelFile) {
  const fs::path p = dir_ / kIcmDiscreteModelFile;
  ASSERT_TRUE(WriteIcmDiscreteModel(p, {"Negative Binomial Logit", 3}));
  EXPECT_EQ(test::ReadWholeFile(p.string()), "\"Negative Binomial Logit\"\r\n3\r\n");
  EXPECT_EQ(*ReadIcmDiscreteModel(p), (IcmDiscreteModel{"Negative Binomial Logit", 3}));
  // The value 0 stands for a model without m, so the file ends after the name and the reader gives
  // 0 back.
  ASSERT_TRUE(WriteIcmDiscreteModel(p, {"Logit", 0}));
  EXPECT_EQ(test::ReadWholeFile(p.string()), "\"Logit\"\r\n");
  EXPECT_EQ(*ReadIcmDiscreteModel(p), (IcmDiscreteModel{"Logit", 0}));
  // This model needs an m of 1 or more. The refused write must leave the earlier Logit file
  // readable.
  EXPECT_FALSE(WriteIcmDiscreteModel(p, {"Negative Binomial Logit", 0}));
  EXPECT_EQ(*ReadIcmDiscreteModel(p), (IcmDiscreteModel{"Logit", 0}));  // the old file stays
  const std::pair<const char*, const char*> damaged[] = {
      {"", "the file is empty"},
      {"\"Negative Binomial Logit\"\r\n", "the negative binomial model has no parameter m"},
      {"\"Negative Binomial Logit\"\r\nx\r\n", "line 2 is no parameter m of 1 or more"},
      {"\"Negative Binomial Logit\"\r\n0\r\n", "line 2 is no parameter m of 1 or more"},
  };
  for (const auto& [bytes, cause] : damaged) {
    test::WriteWholeFile(p.string(), bytes);
    const auto read = ReadIcmDiscreteModel(p);
    ASSERT_FALSE(read) << bytes;
    EXPECT_EQ(read.failure().cause, cause) << bytes;
  }
  // Cut in its last line, and missing: the cause comes from reading the lines.
  for (const fs::path& cut : {p, dir_ / "missing"}) {
    // Only the first round writes a file, with a name that lacks its line end; the second path is
    // never created.
    if (cut == p) test::WriteWholeFile(p.string(), "\"Logit\"");
    const auto read = ReadIcmDiscreteModel(cut);
    ASSERT_FALSE(read) << cut;
    EXPECT_EQ(read.failure().path, cut);
    EXPECT_FALSE(read.failure().cause.empty()) << cut;
  }
}

TEST_F(DiscreteChoiceFiles, ProbabilityFileIsAVariableFile) {
  const fs::path p = dir_ / kPredictedProbabilityFile;
  SeriesSet s;
  s.names = {"P[y=0]  (Logit: In-sample)", "P[y=1]  (Logit: In-sample)"};
  s.values = Eigen::MatrixXd(2, 2);
  // Values are written row by row, so .25 and .75 stand next to each other in the file, and a row
  // of -99999.99 passes through unchanged.
  s.values << 0.25, 0.75, -99999.99, -99999.99;
  ASSERT_TRUE(WritePredictedProbabilities(p, s));
  EXPECT_EQ(test::ReadWholeFile(p.string()),
            "2\r\n\"P[y=0]  (Logit: In-sample)\"\r\n\"P[y=1]  (Logit: "
            "In-sample)\"\r\n.25\r\n.75\r\n-99999.99\r\n-99999.99\r\n");
  EXPECT_EQ(ReadPredictedProbabilities(p, 2), s);
  EXPECT_EQ(ReadVariableFile(p), s);
  // Two names call for two values in each row, so a single value leaves the first row unfinished.
  test::WriteWholeFile(p.string(), "2\r\n\"a\"\r\n\"b\"\r\n.25\r\n");
  EXPECT_FALSE(ReadPredictedProbabilities(p));
}

}  // namespace
}  // namespace tav

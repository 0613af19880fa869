// QUANTILE.TMP and QUANTB.TMP: exact bytes, round trips, and files that are
// cut short, hold too few coefficients or values out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/quantile_coefficients_file.h"
#include "files/quantile_options_file.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class QuantileFiles : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return fs::path(folder_) / name; }
  void Write(const char* name, const std::string& text) const { test::WriteWholeFile(File(name).string(), text); }
  std::string folder_ = test::MakeTempFolder("quantile_files");
};

TEST_F(QuantileFiles, OptionsRoundTripAndRefusals) {
  ASSERT_TRUE(WriteQuantileOptions(File("QUANTILE.TMP"), {0.5, 1, false}));
  EXPECT_EQ(test::ReadWholeFile(File("QUANTILE.TMP").string()), ".5\r\n1\r\n0\r\n");
  ASSERT_TRUE(WriteQuantileOptions(File("QUANTILE.TMP"), {0.07, 2.5, true}));
  EXPECT_EQ(test::ReadWholeFile(File("QUANTILE.TMP").string()), ".07\r\n2.5\r\n1\r\n");
  const ReadResult<QuantileOptions> back = ReadQuantileOptions(File("QUANTILE.TMP"));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value().q, 0.07);
  EXPECT_EQ(back.value().c, 2.5);
  EXPECT_TRUE(back.value().sFixedAtOne);
  // A leading zero and LF line ends read as well.
  Write("QUANTILE.TMP", "0.25\n1\n0\n");
  ASSERT_TRUE(ReadQuantileOptions(File("QUANTILE.TMP")).ok());
  EXPECT_EQ(ReadQuantileOptions(File("QUANTILE.TMP")).value().q, 0.25);

  EXPECT_FALSE(WriteQuantileOptions(File("QUANTILE.TMP"), {1.0, 1, false}));
  EXPECT_FALSE(WriteQuantileOptions(File("QUANTILE.TMP"), {0.5, 0, false}));
  for (const char* bad : {"", "0.5\r\n1\r\n", "0.5\r\n1\r\n0", "1.5\r\n1\r\n0\r\n", "0.5\r\n0\r\n0\r\n",
                          "0.5\r\n1\r\n2\r\n", "x\r\n1\r\n0\r\n"}) {
    Write("QUANTILE.TMP", bad);
    EXPECT_FALSE(ReadQuantileOptions(File("QUANTILE.TMP")).ok()) << bad;
  }
  EXPECT_FALSE(ReadQuantileOptions(File("MISSING.TMP")).ok());
}

TEST_F(QuantileFiles, CoefficientsRoundTripAndNeverReadPastTheEnd) {
  const Eigen::Vector3d b(1.10000002384185791015625, -0.5, 3e-8);
  ASSERT_TRUE(WriteQuantileCoefficients(File("QUANTB.TMP"), b));
  EXPECT_EQ(test::ReadWholeFile(File("QUANTB.TMP").string()).substr(0, 3), "3\r\n");
  const ReadResult<Eigen::VectorXd> back = ReadQuantileCoefficients(File("QUANTB.TMP"));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), Eigen::VectorXd(b));
  EXPECT_FALSE(WriteQuantileCoefficients(File("QUANTB.TMP"), Eigen::VectorXd(0)));
  // A count larger than the lines that follow, a cut last line, no count.
  for (const char* bad : {"4\r\n1\r\n2\r\n3\r\n", "2\r\n1\r\n2", "0\r\n", "\r\n1\r\n", "2\r\n1\r\nx\r\n"}) {
    Write("QUANTB.TMP", bad);
    EXPECT_FALSE(ReadQuantileCoefficients(File("QUANTB.TMP")).ok()) << bad;
  }
  // A count smaller than the model's is read as it stands: the caller
  // compares it with the model.
  Write("QUANTB.TMP", "2\r\n1\r\n2\r\n");
  ASSERT_TRUE(ReadQuantileCoefficients(File("QUANTB.TMP")).ok());
  EXPECT_EQ(ReadQuantileCoefficients(File("QUANTB.TMP")).value().size(), 2);
}

}  // namespace
}  // namespace tav

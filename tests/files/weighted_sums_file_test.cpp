// AB.tmp as the nonparametric test leaves it: the header, then each weight
// function's level sums and difference sums, one number a line in 15
// significant digits, small and large magnitudes in exponent form.
#include "files/weighted_sums_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/file_folder_test.h"

namespace tav {
namespace {

using WeightedSumsFileTest = test::FileFolderTest;

TEST_F(WeightedSumsFileTest, WritesTheHeaderAndTheSumsOfEachWeightFunction) {
  WeightedSums sums;
  sums.series = 2;
  sums.differences = 54;
  sums.level = Eigen::MatrixXd::Zero(20, 2);
  sums.difference = Eigen::MatrixXd::Zero(20, 2);
  sums.level.row(0) << 1.0 / 3.0, -2.5;
  sums.difference.row(0) << 1.5e-7, 12345678901234567.0;
  sums.level(19, 1) = -0.000125;
  ASSERT_TRUE(WriteWeightedSumsFile(Path(kWeightedSumsFile), sums));
  const std::string bytes = Bytes(kWeightedSumsFile);
  EXPECT_TRUE(bytes.starts_with("2,20,54\r\n0.333333333333333\r\n-2.5\r\n1.5E-07\r\n1.23456789012346E+16\r\n0\r\n"))
      << bytes;
  EXPECT_TRUE(bytes.ends_with("0\r\n-0.000125\r\n0\r\n0\r\n"));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + 40 * 2);
}

}  // namespace
}  // namespace tav

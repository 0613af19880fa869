// The description of a dependent variable: its usable values, range, mean
// and kind.
#include "num/descriptive/y_characteristics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "num/regression/model_terms.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// A column of values written by a reference script under the header line,
// "NA" standing for the missing-value code.
std::vector<double> ReadInput(const std::string& name) {
  // The name is appended to the reference directory as it stands, so it has to start with a slash.
  std::istringstream csv(test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + name));
  std::vector<double> values;
  std::string line;
  // Drops the header, which std::stod would otherwise reject with an exception.
  std::getline(csv, line);
  while (std::getline(csv, line)) values.push_back(line == "NA" ? kSuiteMissingValueCode : std::stod(line));
  return values;
}

TEST(DependentVariable, ClassesByValues) {
  struct Case {
    std::vector<double> values;
    YClass kind;
  };
  // Several rows fit more than one class, and the narrowest is expected: 0, 1, 1, 0 is also
  // integer-valued and nonnegative with zeros, yet counts as Dummy.
  const std::vector<Case> cases = {
      {{0, 1, 1, 0}, YClass::Dummy},
      {{0, 1, 2}, YClass::IntegerValued},
      {{-3, 1, 7}, YClass::IntegerValued},
      {{0, 0.5, 3}, YClass::NonnegativeWithZeros},
      {{0.5, 1, 3}, YClass::Continuous},  // nonnegative without a zero
      {{-1.5, 2.25, 4}, YClass::Continuous},
      {{1, kSuiteMissingValueCode, 0, kSuiteMissingValueCode}, YClass::Dummy},  // missing values are passed over
  };
  for (const Case& c : cases) {
    const YCharacteristics y = DescribeY(c.values, kSuiteMissingValueCode);
    EXPECT_EQ(y.kind(), c.kind) << ::testing::PrintToString(c.values);
  }
  // The missing value must enter neither the count nor the sum: (2 + 4 + 0) / 3 = 2, while the
  // genuine 0 is counted in both.
  const YCharacteristics y = DescribeY(std::vector<double>{2, kSuiteMissingValueCode, 4, 0}, kSuiteMissingValueCode);
  EXPECT_EQ(y.n, 3);
  EXPECT_EQ(y.zeroCount, 1);
  EXPECT_DOUBLE_EQ(y.mean(), 2.0);
  EXPECT_TRUE(DescribeY(std::vector<double>{5, 5, kSuiteMissingValueCode}, kSuiteMissingValueCode).isConstant());
  // A difference of 1e-6 already makes the variable nonconstant.
  EXPECT_FALSE(DescribeY(std::vector<double>{5, 5.000001}, kSuiteMissingValueCode).isConstant());
}

TEST(DependentVariable, RangeAndMeanAgreeWithR) {
  // tests/reference/descriptive/selection_ystats.R, NA standing for the
  // missing-value code.
  const std::vector<double> input = ReadInput("/descriptive/selection_ystats_input.csv");
  // Counts the NA rows too, since ReadInput keeps them as the code; y.n below leaves them out.
  ASSERT_EQ(input.size(), 8u);
  std::istringstream csv(
      test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/descriptive/selection_ystats.csv"));
  std::string header, row;
  std::getline(csv, header);
  std::getline(csv, row);
  // Stream extraction splits at blanks only; at a comma the read of the second field would fail.
  std::replace(row.begin(), row.end(), ',', ' ');
  std::istringstream fields(row);
  int n = 0;
  double minimum = 0, maximum = 0, mean = 0;
  ASSERT_TRUE(fields >> n >> minimum >> maximum >> mean) << row;
  const YCharacteristics y = DescribeY(input, kSuiteMissingValueCode);
  EXPECT_EQ(y.n, n);
  // The extremes are input values, untouched by arithmetic, so they must match exactly; the mean
  // is allowed rounding.
  EXPECT_EQ(y.minimum, minimum);
  EXPECT_EQ(y.maximum, maximum);
  EXPECT_CLOSE(y.mean(), mean, test::Rel(1e-14));
}

}  // namespace
}  // namespace tav

#pragma once
// Monthly series turned into quarterly ones by one of five rules. The
// observations are consecutive calendar months from month firstMonth of
// firstYear; a quarter whose months lie partly outside the data, or hold
// the missing marker, is missing under the mean and the sum, and under a
// one-month rule when that month is. The quarters run from the first one
// in which any series has a value to the last such one; quarters between
// in which every series is missing stay, with the marker in every column.
#include <Eigen/Dense>

#include "num/core/numeric_status.h"

namespace tav {

enum class QuarterRule {
  Mean = 1,  // of the three months, ((m1 + m2) + m3) / 3
  Sum,       // (m1 + m2) + m3
  FirstMonth,
  SecondMonth,
  ThirdMonth,
};

struct MonthlySeries {
  int firstYear = 0;
  int firstMonth = 1;      // 1 = January ... 12 = December
  double missing = 0.0;    // the marker: a value equal to it is missing
  Eigen::MatrixXd values;  // observations as rows, one series a column
};

struct [[nodiscard]] QuarterlySeries {
  NumericStatus status = NumericStatus::Success;
  // Year + quarter / 10: 1990.1 is the first quarter of 1990.
  Eigen::VectorXd labels;
  Eigen::MatrixXd values;  // one row a quarter, the series' columns in order
};

// InvalidInput, with no rows, when firstMonth lies outside 1 to 12.
QuarterlySeries ConvertToQuarters(const MonthlySeries& monthly, QuarterRule rule);

}  // namespace tav

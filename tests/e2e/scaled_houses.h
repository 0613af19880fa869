#pragma once
// The houses data set's price and sqft times powers of ten, for the runs of
// the kernel regression programs on tiny and huge values, and the check of
// the curve they plot against the curve at scale 1.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <functional>
#include <string>

#include "files/regression_plot_file.h"
#include "tests/support/reference_tables.h"

namespace tav::test {

// price times priceScale and sqft times sqftScale, an observation a row.
inline Eigen::MatrixXd ScaledHouses(double priceScale, double sqftScale) {
  const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 2);
  for (size_t t = 0; t < rows.size(); ++t)
    x.row(static_cast<Eigen::Index>(t)) << rows[t][0] * priceScale, rows[t][1] * sqftScale;
  return x;
}

// NPPLT1.TMP holds the bounds as given and, at every one of its 200 points,
// the curve at scale 1 (value l of atScaleOne) times the scale.
inline void ExpectScaledCurve(const std::string& path, double lower, double upper, double scale,
                              const std::function<double(size_t)>& atScaleOne) {
  const auto grid = ReadRegressionPlotGrid(path);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->lower, lower);
  EXPECT_EQ(grid->upper, upper);
  ASSERT_EQ(grid->values.size(), 200U);
  for (size_t l = 0; l < grid->values.size(); ++l) {
    const double want = scale * atScaleOne(l);
    EXPECT_NEAR(grid->values[l], want, 1e-10 * std::abs(want)) << l;
  }
}

}  // namespace tav::test

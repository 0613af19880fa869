#pragma once
// The simulated sample of tests/reference/censored/selection_input.csv
// (y, d, x1, x2): the outcome equation takes x1 and a constant, the selection
// equation x1, x2 and a constant.
#include <Eigen/Core>

#include <vector>

#include "num/selection/selection_model.h"
#include "tests/support/reference_tables.h"

namespace tav::test {

// yScale puts the outcome into other units; the selection has none.
inline SelectionData SelectionReferenceSample(double yScale = 1.0) {
  const std::vector<std::vector<double>> rows = ReferenceNumberRows("censored", "selection_input.csv");
  const auto n = static_cast<Eigen::Index>(rows.size());
  SelectionData d;
  d.y.resize(n);
  d.d.resize(n);
  d.X.resize(n, 2);
  d.Z.resize(n, 3);
  for (Eigen::Index t = 0; t < n; ++t) {
    const std::vector<double>& r = rows[static_cast<size_t>(t)];
    d.y(t) = yScale * r.at(0);
    d.d(t) = r.at(1);
    d.X.row(t) << r.at(2), 1.0;
    d.Z.row(t) << r.at(2), r.at(3), 1.0;
  }
  return d;
}

}  // namespace tav::test

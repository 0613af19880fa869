#pragma once
// The simulated sample of tests/reference/censored/selection_input.csv
// (y, d, x1, x2): the outcome equation takes x1 and a constant, the selection
// equation x1, x2 and a constant.
#include <Eigen/Core>

#include <cmath>
#include <map>
#include <string>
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

// The full-information maximum of the reference
// (tests/reference/censored/selection_heckman.csv) in the outcome's units
// asked for: b(1), b(2), c(1..3), r, s, with the power of the scale each
// follows, and the inverse information there.
struct SelectionReferenceMaximum {
  SelectionData data;
  Eigen::VectorXd theta;
  std::vector<int> powers;
  SelectionInformation information;
};

inline SelectionReferenceMaximum SelectionAtTheReferenceMaximum(double scale = 1.0) {
  SelectionReferenceMaximum m;
  m.data = SelectionReferenceSample(scale);
  const std::map<std::string, double> ref = ReferenceValueTable("censored", "selection_heckman.csv");
  m.theta.resize(7);
  const char* names[] = {"b(1)", "b(2)", "c(1)", "c(2)", "c(3)", "r", "s"};
  m.powers = {1, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 7; ++i)
    m.theta(i) = ref.at(std::string("fiml_") + names[i]) * std::pow(scale, m.powers[static_cast<size_t>(i)]);
  m.information = SelectionInformationInverse(m.data, UnpackSelectionParameters(m.theta, 2, 3));
  return m;
}

}  // namespace tav::test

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

// A selection sample of a reference file's rows (y, d, then the
// covariates): X of the columns xColumns and Z of zColumns, each with the
// constant last, as the program puts it. yScale puts the outcome into other
// units; the selection has none.
inline SelectionData SelectionSampleOfRows(const std::vector<std::vector<double>>& rows,
                                           const std::vector<size_t>& xColumns, const std::vector<size_t>& zColumns,
                                           double yScale = 1.0) {
  const auto n = static_cast<Eigen::Index>(rows.size());
  const auto kx = static_cast<Eigen::Index>(xColumns.size());
  const auto kz = static_cast<Eigen::Index>(zColumns.size());
  SelectionData d;
  d.y.resize(n);
  d.d.resize(n);
  d.X.resize(n, kx + 1);
  d.Z.resize(n, kz + 1);
  for (Eigen::Index t = 0; t < n; ++t) {
    const std::vector<double>& r = rows[static_cast<size_t>(t)];
    d.y(t) = yScale * r.at(0);
    d.d(t) = r.at(1);
    for (Eigen::Index j = 0; j < kx; ++j) d.X(t, j) = r.at(xColumns[static_cast<size_t>(j)]);
    d.X(t, kx) = 1.0;
    for (Eigen::Index j = 0; j < kz; ++j) d.Z(t, j) = r.at(zColumns[static_cast<size_t>(j)]);
    d.Z(t, kz) = 1.0;
  }
  return d;
}

inline SelectionData SelectionReferenceSample(double yScale = 1.0) {
  return SelectionSampleOfRows(ReferenceNumberRows("censored", "selection_input.csv"), {2}, {2, 3}, yScale);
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

#pragma once
// The fixtures of tests/reference/hazards/: the data sets the script wrote
// (interval-censored: four bracket dummies (0,1], (1,2], (2,4], (4,8] and the
// covariates x1, x2; right-censored: T, C, z1, z2) and the reference table
// model,parameter,estimate,se,loglik; the same for the mixed models
// (hazards_heterogeneity*.csv: a Gamma frailty, censored at T = 4).
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "num/duration/hazard_model.h"
#include "tests/support/reference_tables.h"

namespace tav::test {

// The rows after the header, split at commas (the data rows hold no quotes).
inline std::vector<std::vector<double>> HazardNumberRows(const std::string& name) {
  return ReferenceNumberRows("hazards", name);
}

struct HazardReferenceValue {
  std::string parameter;
  double estimate = 0, se = 0, loglik = 0;
};
inline std::vector<HazardReferenceValue> HazardReferenceValues(const std::string& model,
                                                               const std::string& table = "hazards.csv") {
  const auto cells = ReferenceCells("hazards", table);
  std::vector<HazardReferenceValue> out;
  for (size_t t = 1; t < cells.size(); ++t) {
    const auto& f = cells[t];
    if (f.size() == 5 && f[0] == model)
      out.push_back({f[1], std::strtod(f[2].c_str(), nullptr), std::strtod(f[3].c_str(), nullptr),
                     std::strtod(f[4].c_str(), nullptr)});
  }
  return out;
}

inline Eigen::MatrixXd HazardReferenceBounds() {
  Eigen::MatrixXd B(2, 4);
  B << 0, 1, 2, 4, 1, 2, 4, 8;
  return B;
}

inline IntervalCensoredData HazardIntervalFixture(const std::string& name = "hazards_interval_input.csv") {
  const auto rows = HazardNumberRows(name);
  IntervalCensoredData d;
  d.bounds = HazardReferenceBounds();
  d.X.resize(static_cast<Eigen::Index>(rows.size()), 2);
  for (size_t t = 0; t < rows.size(); ++t) {
    int j = -1;
    for (int i = 0; i < 4 && j < 0; ++i)
      if (rows[t][static_cast<size_t>(i)] == 1.0) j = i;
    d.bracket.push_back(j);
    d.X(static_cast<Eigen::Index>(t), 0) = rows[t][4];
    d.X(static_cast<Eigen::Index>(t), 1) = rows[t][5];
  }
  return d;
}

inline RightCensoredData HazardRightFixture(const std::string& name = "hazards_right_input.csv") {
  const auto rows = HazardNumberRows(name);
  RightCensoredData d;
  d.T.resize(static_cast<Eigen::Index>(rows.size()));
  d.X.resize(static_cast<Eigen::Index>(rows.size()), 2);
  for (size_t t = 0; t < rows.size(); ++t) {
    const auto i = static_cast<Eigen::Index>(t);
    d.T(i) = rows[t][0];
    d.censored.push_back(static_cast<int>(rows[t][1]));
    d.X(i, 0) = rows[t][2];
    d.X(i, 1) = rows[t][3];
  }
  return d;
}

}  // namespace tav::test

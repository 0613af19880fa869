#pragma once
// The reference data of the discrete dependent variable models
// (tests/reference/discrete/): the input tables the reference script wrote,
// and its estimates by name.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav::test {

// The rows of a CSV table under its heading line.
inline std::vector<std::vector<double>> DiscreteReferenceRows(const std::string& name) {
  return ReferenceNumberRows("discrete", name);
}

// discrete_models.csv: one "name,value" line a reference value.
inline std::map<std::string, double> DiscreteReferenceValues() {
  return ReferenceValueTable("discrete", "discrete_models.csv");
}

}  // namespace tav::test

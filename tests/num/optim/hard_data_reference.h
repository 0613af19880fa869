#pragma once
// The reference maxima of the table of hard data
// (tests/reference/hard_data/hard_data.R and .csv), keyed "road case": the
// estimates in the program's order, the objective where the row has one,
// or the statement that no estimate exists.
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/num/regression/reference_values.h"
#include "tests/support/run_program.h"

namespace tav::test {

struct HardReference {
  bool exists = true;
  std::vector<double> b;
  std::optional<double> objective;
};

inline std::map<std::string, HardReference> HardDataReferenceTable() {
  std::istringstream csv(test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/hard_data/hard_data.csv"));
  std::string line;
  std::getline(csv, line);
  std::map<std::string, HardReference> refs;
  while (std::getline(csv, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = test::CsvFields(line);
    HardReference& r = refs[f.at(0) + " " + f.at(1)];
    if (f.at(2) == "none")
      r.exists = false;
    else if (f.at(2) == "objective")
      r.objective = std::stod(f.at(3));
    else
      r.b.push_back(std::stod(f.at(3)));
  }
  return refs;
}

}  // namespace tav::test

#pragma once
// The real series of the unit root references (tests/reference/unitroot):
// 1 annual, 2 quarterly; and the rows series,type,p,item,value of a
// reference table as a lookup.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav::test {

inline std::vector<double> UnitRootSeries(int which) {
  std::vector<double> y;
  for (const auto& row : ReferenceNumberRows("unitroot", "unitroot_series.csv"))
    if (row[0] == which) y.push_back(row[1]);
  return y;
}

using UnitRootKey = std::tuple<int, int, int, std::string>;  // series, type, parameter, item
inline std::map<UnitRootKey, double> UnitRootTable(const std::string& name) {
  std::map<UnitRootKey, double> values;
  const auto cells = ReferenceCells("unitroot", name);
  for (size_t i = 1; i < cells.size(); ++i)
    if (cells[i].size() == 5)
      values[{std::stoi(cells[i][0]), std::stoi(cells[i][1]), std::stoi(cells[i][2]), cells[i][3]}] =
          ReferenceCellNumber(cells[i][4]);
  return values;
}

}  // namespace tav::test

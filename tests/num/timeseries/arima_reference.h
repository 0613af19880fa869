#pragma once
// Reads the CSV tables of tests/reference/arima/: a header line, then rows
// of comma-separated cells; columns by position.
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace tav::test {

inline std::vector<std::vector<std::string>> ArimaReferenceCells(const std::string& name) {
  std::istringstream csv(ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/arima/" + name));
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    std::vector<std::string> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

// The numeric columns of a table.
inline std::vector<std::vector<double>> ArimaReferenceColumns(const std::string& name) {
  std::vector<std::vector<double>> columns;
  for (const auto& row : ArimaReferenceCells(name))
    for (size_t j = 0; j < row.size(); ++j) {
      if (columns.size() <= j) columns.resize(j + 1);
      columns[j].push_back(std::stod(row[j]));
    }
  return columns;
}

}  // namespace tav::test

#pragma once
// A data set of annual series for the tests of the data set's files: the
// values (one row an observation, one column a variable) from firstYear on,
// without a missing-value code.
#include <Eigen/Core>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/dataset_rewrite.h"

namespace tav::test {

inline DataSetContents AnnualDataSet(int firstYear, Eigen::MatrixXd values, std::vector<std::string> names,
                                     std::string comment) {
  DataSetContents set;
  set.header.dataType = 1;
  set.header.firstYear = static_cast<int16_t>(firstYear);
  set.header.firstPeriod = 1;
  set.header.periodsPerYear = 1;
  set.header.n = static_cast<int16_t>(values.rows());
  set.header.k = static_cast<int16_t>(values.cols());
  set.header.missingCode = 0;
  set.values = std::move(values);
  set.names = std::move(names);
  set.comment = std::move(comment);
  return set;
}

}  // namespace tav::test

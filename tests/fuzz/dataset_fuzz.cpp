// A data set's files may be truncated or damaged: every reader reports a
// failure or reads what the header promises, and nothing more.
#include <Eigen/Dense>
#include <cstdlib>

#include "common/dataset_files.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(dataset) {
  const std::string values = tav::test::ScratchFile("INPUT1.RAN", data, size);
  const std::string names = tav::test::ScratchFile("INPUT2.RAN", data, size);
  tav::DataSetHeader h;
  if (tav::ReadDataSetHeader(values, h) == tav::kReadSuccess) {
    Eigen::MatrixXd x;
    if (tav::ReadDataMatrix(values, x) == tav::kReadSuccess && (x.rows() != h.n || x.cols() != h.k)) std::abort();
    if (h.k >= 0 && h.n >= 0) tav::ScanVariableRanges(values, h.k, h.n, h.missingCode);
  }
  std::vector<std::string> varNames;
  tav::ReadVariableNames(names, 3, varNames);
  std::string comment;
  tav::ReadComment(names, comment);
  tav::ReadHeaderRecords(values);
  return 0;
}

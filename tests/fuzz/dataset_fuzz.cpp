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
  if (const auto header = tav::ReadDataSetHeader(values)) {
    const tav::DataSetHeader& h = *header;
    const auto x = tav::ReadDataMatrix(values);
    if (x && (x->rows() != h.n || x->cols() != h.k)) std::abort();
    if (h.k >= 0 && h.n >= 0) tav::ScanVariableRanges(values, h.k, h.n, h.missingCode);
  }
  if (const auto varNames = tav::ReadVariableNames(names, 3); varNames && varNames->size() != 3) std::abort();
  if (const auto comment = tav::ReadComment(names); !comment && comment.failure().cause.empty()) std::abort();
  static_cast<void>(tav::ReadDataSetHeader(values));
  return 0;
}

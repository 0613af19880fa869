/*
 * Turns typed text into Eigen vectors and matrices in two stages: the text is first split by
 * shape, then ReadEntries parses it entry by entry and stops at the first cancel. Both readers
 * collect the numbers in a local vector and assign the result only when all of them are read,
 * which is why a refusal leaves the caller's object alone.
 */
#include "data/generator/vector_entry.h"

#include <vector>

#include "common/number_entry.h"
#include "text/generator/vector_texts.h"

namespace tav {

namespace {

// Every entry through the number dialogue; false when one is cancelled.
bool ReadEntries(const TypedEntries& typed, std::vector<double>& values) {
  if (!typed.ok) return false;
  for (std::string entry : typed.entries) {
    const NumberEntry number = ParseNumber(entry);
    if (number.cancelled) return false;
    values.push_back(number.value);
  }
  return true;
}

}  // namespace

bool ReadTypedVector(const std::string& text, int k, Eigen::VectorXd& v) {
  std::vector<double> values;
  if (!ReadEntries(SplitVectorText(text, k), values)) return false;
  // The map is only a view of values; the assignment copies the k numbers before values goes out
  // of scope.
  v = Eigen::Map<const Eigen::VectorXd>(values.data(), k);
  return true;
}

// For k = 2 the entries 1, 2, 3, 4 become the rows (1,2) and (3,4). Eigen stores matrices by
// column unless told otherwise, so without the row-major map M would come out transposed.
bool ReadTypedMatrix(const std::string& text, int k, Eigen::MatrixXd& M, int* longest) {
  const TypedEntries typed = SplitMatrixText(text, k);
  std::vector<double> values;
  if (!ReadEntries(typed, values)) return false;
  // The entries come row by row.
  M = Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(values.data(), k, k);
  if (longest != nullptr) *longest = typed.longest;
  return true;
}

}  // namespace tav

/*
 * Keeps the one import state that the forms share by reference, and words the refusal of a dating
 * that runs past the last year.
 */
#include "data/import_state.h"

namespace tav {

// The state is created at the first call and lives until the program ends, so values from one
// import remain until they are overwritten.
ImportState& Import() {
  static ImportState state;
  return state;
}

// With annual data, a first year of 32760 and n = 10 put the last observation in 32769, beyond
// 32767.
std::string DatingBeyondLabels(const DataSetHeader& h) {
  if (!DatingBeyondLastYear(h)) return {};
  return "With the first year " + std::to_string(h.firstYear) + ", the last of the " + std::to_string(h.n) +
         " observations would fall beyond the year 32767, the last year a data set can hold. Nothing has been "
         "converted: choose an earlier first year.";
}

}  // namespace tav

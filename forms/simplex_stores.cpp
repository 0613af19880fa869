/*
 * Keeps the two bound vectors equally long, answers for positions outside them, and turns the text
 * of a parameter box back into a vector.
 */
#include "forms/simplex_stores.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "text/core/numtext.h"

namespace tav {

// Count() looks at the lower bounds alone, so equal lengths keep Upper()[k] in range: three lower
// and two upper bounds leave two of each.
void SimplexBoundsStore::Set(std::vector<double> lower, std::vector<double> upper) {
  const size_t n = std::min(lower.size(), upper.size());
  lower.resize(n);
  upper.resize(n);
  lower_ = std::move(lower);
  upper_ = std::move(upper);
}

double SimplexBound(const SimplexBoundsStore& store, int i, SimplexBoundSide side) {
  if (i < 1 || i > store.Count()) {
    const double inf = std::numeric_limits<double>::infinity();
    return side == SimplexBoundSide::Lower ? -inf : inf;
  }
  const auto k = static_cast<size_t>(i - 1);
  return side == SimplexBoundSide::Lower ? store.Lower()[k] : store.Upper()[k];
}

std::optional<std::vector<double>> EditedParameterValues(const std::string& box, const std::string& shown,
                                                         const std::vector<double>& estimates) {
  // Rereading unchanged text would lose the digits that rounding dropped.
  if (box == shown) return estimates;
  std::vector<double> b;
  std::istringstream in(box);
  for (std::string item; in >> item;) {
    const NumberReading r = ReadNumber(item);
    if (!r.valid) return std::nullopt;
    b.push_back(r.value);
  }
  if (b.size() != estimates.size()) return std::nullopt;
  return b;
}

}  // namespace tav

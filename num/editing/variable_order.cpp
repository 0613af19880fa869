/*
 * Builds lists of 1-based variable positions, either arranged by name or with deletions left out.
 * OrderByName splits the positions into matching and other names, sorts only the matching ones and
 * joins the two lists; KeptPositions marks deletions in a table and reads off the rest. The names
 * themselves are never moved, so the caller has to apply the list.
 */
#include "num/editing/variable_order.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "num/editing/variable_names.h"

namespace tav {

NameOrder OrderByName(const std::vector<std::string>& names, std::string_view text, bool caseSensitive, bool reverse,
                      const CaseFold& fold) {
  auto Folded = [&](const std::string& s, bool sensitive) { return sensitive ? s : fold(s); };
  const std::string wanted = Folded(TrimmedName(text), caseSensitive);
  std::vector<int> matching, others;
  std::vector<std::string> full(names.size());
  for (std::size_t j = 0; j < names.size(); ++j) {
    full[j] = TrimmedName(names[j]);
    // An empty wanted text is found at position 0 of every name, so all variables match and the
    // whole set is sorted.
    const bool contains = Folded(full[j], caseSensitive).find(wanted) != std::string::npos;
    (contains ? matching : others).push_back(static_cast<int>(j) + 1);
  }
  NameOrder result;
  if (matching.empty()) return result;
  // By the full names as stored, whatever the case rule of the match.
  std::stable_sort(matching.begin(), matching.end(), [&](int a, int b) {
    return full[static_cast<std::size_t>(a - 1)] < full[static_cast<std::size_t>(b - 1)];
  });
  if (reverse) std::reverse(matching.begin(), matching.end());
  result.order = std::move(matching);
  result.order.insert(result.order.end(), others.begin(), others.end());
  // The identity order 1..k shows whether anything would move. Names {"X2", "Y", "X10"} with text
  // "X" give {3, 1, 2}, which is Sorted; {"A", "B"} with text "A" gives {1, 2}, which is
  // AlreadySorted and is returned with an empty order.
  std::vector<int> same(names.size());
  std::iota(same.begin(), same.end(), 1);
  result.outcome = result.order == same ? NameOrder::Outcome::AlreadySorted : NameOrder::Outcome::Sorted;
  if (result.outcome != NameOrder::Outcome::Sorted) result.order.clear();
  return result;
}

std::vector<int> KeptPositions(int k, const std::vector<int>& deleted) {
  // Slot 0 stays unused so that positions index the table directly. A negative k counts as 0 and
  // gives an empty result, and repeated deletions only set the same mark again: k = 4 with {3, 3,
  // 9} leaves {1, 2, 4}.
  std::vector<bool> gone(static_cast<std::size_t>(std::max(k, 0)) + 1, false);
  for (const int j : deleted)
    if (j >= 1 && j <= k) gone[static_cast<std::size_t>(j)] = true;
  std::vector<int> kept;
  for (int j = 1; j <= k; ++j)
    if (!gone[static_cast<std::size_t>(j)]) kept.push_back(j);
  return kept;
}

}  // namespace tav

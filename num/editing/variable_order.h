#pragma once
// The new order of the variables of a data set, chosen by their names: the
// variables whose names contain a text come first, sorted by name, then
// the others in their old order; and the variables left when some are
// deleted. Orders are lists of the old positions, 1 to k.
#include <string>
#include <string_view>
#include <vector>

#include "num/editing/variable_names.h"

namespace tav {

struct NameOrder {
  enum class Outcome {
    Sorted,         // order differs from the data set's
    NotFound,       // no name contains the text
    AlreadySorted,  // the order would be the data set's own
  } outcome = Outcome::NotFound;
  std::vector<int> order;  // old position of the variable at each new position (Sorted only)
};

// The names (trimmed) that contain text (trimmed; an empty text is in
// every name), compared letter for letter, or both folded by fold (without
// regard to the case of any letter) when caseSensitive is false. They come first, in ascending order of
// their full names by character code (digits before capitals, capitals
// before small letters, "X10" before "X2"; equal names keep their order),
// or in descending order when reverse; then every other variable in its
// old order.
NameOrder OrderByName(const std::vector<std::string>& names, std::string_view text, bool caseSensitive, bool reverse,
                      const CaseFold& fold);

// The positions 1 to k that are not deleted, in ascending order, whatever
// the order of deleted; positions outside 1 to k in deleted are ignored.
std::vector<int> KeptPositions(int k, const std::vector<int>& deleted);

}  // namespace tav

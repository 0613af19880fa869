#pragma once
// The items of the list boxes in which the restriction windows keep their
// transcripts and parameter names.
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

std::vector<std::string> ListItems(const ui::Control& list);
// The items at the 0-based positions; the empty text past the list's end.
std::vector<std::string> ListItemsAt(const ui::Control& list, const std::vector<int>& positions);

}  // namespace tav

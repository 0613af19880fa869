#include "regression/postfit/list_items.h"

namespace tav {

std::vector<std::string> ListItems(const ui::Control& list) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(list.listCount()));
  for (int i = 0; i < list.listCount(); ++i) items.push_back(list.list(i));
  return items;
}

std::vector<std::string> ListItemsAt(const ui::Control& list, const std::vector<int>& positions) {
  std::vector<std::string> items;
  items.reserve(positions.size());
  for (int p : positions) items.push_back(p >= 0 && p < list.listCount() ? list.list(p) : std::string());
  return items;
}

}  // namespace tav

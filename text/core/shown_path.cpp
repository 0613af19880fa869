/*
 * Swaps backslashes for slashes in a copy, leaving the stored path untouched.
 */
#include "text/core/shown_path.h"

#include <algorithm>

namespace tav {

std::string ShownPath(std::string_view stored) {
  std::string shown(stored);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

}  // namespace tav

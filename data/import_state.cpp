#include "data/import_state.h"

namespace tav {

ImportState& Import() {
  static ImportState state;
  return state;
}

}  // namespace tav

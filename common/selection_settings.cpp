/*
 * Holds the running program's selection settings and traits as single shared objects, and can pass
 * a whole selection on as dependent variables.
 */
#include "common/selection_settings.h"

#include "common/form_display.h"
#include "common/selection_stores.h"
#include "common/session.h"

namespace tav {

SelectionSettings& Sel() {
  static SelectionSettings s;
  return s;
}

namespace {
SelectionTraits& SelectionTraitsStore() {
  static SelectionTraits traits;
  return traits;
}
}  // namespace

const SelectionTraits& CurrentTraits() { return SelectionTraitsStore(); }

void SetCurrentTraits(const SelectionTraits& traits) { SelectionTraitsStore() = traits; }

bool BivariateAtThisLevel() {
  const auto& levels = S().LevelSwitches;
  // Either switch condition is enough, but only for a program whose trait is set.
  return SelectionTraitsStore().bivariateAtNoviceLevel &&
         (levels[MultipleRegression] == 0 || levels[BivariateOnly] == 1);
}

void SelectAllAsDependent() {
  int k = SelectedVariableCount();
  int position = 0;
  // Without this reset the first set below would keep the size of an earlier choice.
  IndexStore(kReset, k, 0, position);
  for (int i = 1; i <= k; ++i) {
    position = i;
    IndexStore(kSet, k, i, position);
  }
  ShowFormByName("SelvarYInfo");
}

}  // namespace tav

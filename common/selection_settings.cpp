#include "common/selection_settings.h"

#include <map>

#include "common/form_display.h"
#include "common/selection_stores.h"
#include "common/session.h"

namespace tav {

SelectionSettings& Sel() {
  static SelectionSettings s;
  return s;
}

namespace {

const std::map<std::string, SelectionTraits>& TraitsTable() {
  static const std::map<std::string, SelectionTraits> table = [] {
    std::map<std::string, SelectionTraits> t;
    t["LINFIT"].bivariateAtNoviceLevel = true;
    t["DROPCOL"].acceptsNoCommonObservation = true;
    t["CROSSTAB"].acceptsNoCommonObservation = true;
    t["VOLFIT"].fixedSelVarTitle = "Select the time series for GARCH modeling";
    t["HAZFITB"].waitTitleWhileLoading = true;
    t["CATFIT"].yAdvice = YAdvice::DiscreteChoice;
    t["POISSONG"].yAdvice = YAdvice::Poisson;
    t["CENSFIT"].yAdvice = YAdvice::Tobit;
    for (const char* p : {"OPTLIK", "CURVMOM", "TREATMENT"}) t[p].acceptYInfoAtOnce = true;
    return t;
  }();
  return table;
}

}  // namespace

const SelectionTraits& TraitsOf(const std::string& program) {
  static const SelectionTraits plain;
  const auto& table = TraitsTable();
  const auto it = table.find(program);
  return it == table.end() ? plain : it->second;
}

const SelectionTraits& CurrentTraits() { return TraitsOf(ProgramName()); }

void SelectAllAsDependent() {
  int k = SelectedVariableCount();
  int position = 0;
  IndexStore(kReset, k, 0, position);
  for (int i = 1; i <= k; ++i) {
    position = i;
    IndexStore(kSet, k, i, position);
  }
  ShowFormByName("SelvarYInfo");
}

}  // namespace tav

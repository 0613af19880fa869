#pragma once
// The test families of PERSTEST, one maker each; UnitRootFamilies lists
// them in the main menu's order.
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {

UnitRootFamily AdfFamily();
UnitRootFamily PhillipsPerronFamily();
UnitRootFamily HoacFamily();
UnitRootFamily NonlinearTrendFamily();
UnitRootFamily BreitungFamily();
UnitRootFamily KpssFamily();
UnitRootFamily CauchyStationarityFamily();

}  // namespace tav

/*
 * Builds the list of test families once, on first use, so references to its entries stay valid
 * afterwards.
 */
#include "timeseries/unitroot/unitroot_families.h"

namespace tav {

const std::vector<UnitRootFamily>& UnitRootFamilies() {
  static const std::vector<UnitRootFamily> families = {
      AdfFamily(),  PhillipsPerronFamily(),     HoacFamily(), NonlinearTrendFamily(), BreitungFamily(),
      KpssFamily(), CauchyStationarityFamily(),
  };
  return families;
}

}  // namespace tav

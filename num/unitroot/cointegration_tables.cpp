#include "num/unitroot/cointegration_tables.h"

namespace tav {

int LevelPercent(CointegrationLevel level) {
  switch (level) {
    case CointegrationLevel::Twenty:
      return 20;
    case CointegrationLevel::Ten:
      return 10;
    case CointegrationLevel::Five:
      return 5;
  }
  return 0;
}

CriticalLookup LambdaMinCritical(int, int, CointegrationLevel) { return {0, "Internal error: not built"}; }
CriticalLookup RestrictionLambdaMaxCritical(int, int, int, CointegrationLevel) {
  return {0, "Internal error: not built"};
}
CriticalLookup RestrictionTraceCritical(int, int, int, CointegrationLevel) { return {0, "Internal error: not built"}; }
CriticalLookup BreitungCointegrationCritical(int, bool, int) { return {0, "Internal error: not built"}; }

}  // namespace tav

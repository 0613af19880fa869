#include "common/level_switches.h"

#include "common/session.h"

namespace tav {
namespace {
void SetRange(LevelSwitchValues& v, int from, int to, int16_t value) {
  for (int i = from; i <= to; ++i) v[i] = value;
}
}  // namespace

void SetNoviceSwitches(LevelSwitchValues& v, int s) {
  v[UserLevel] = 0;
  v[BivariateOnly] = 1;
  SetRange(v, 4, 23, 0);
  // Switched on cumulatively, in the order of the menu's captions.
  if (s >= 1) {
    v[BivariateOnly] = 0;
    v[RegressionStatistics] = 1;
  }
  if (s >= 2) v[OutOfSampleForecasting] = 1;
  if (s >= 3) v[MultipleRegression] = 1;
  if (s >= 4) v[LaggedVariables] = 1;
  if (s >= 5) v[DummyVariables] = 1;
  if (s >= 6) v[BreuschPaganTest] = 1;
  if (s >= 7) v[RobustTValues] = 1;
  if (s >= 8) v[NormalityTest] = 1;
  if (s >= 9) v[DurbinWatsonTest] = 1;
}

void SetIntermediateSwitches(LevelSwitchValues& v) {
  v[UserLevel] = 1;
  v[BivariateOnly] = 0;
  SetRange(v, 4, 20, 1);
  SetRange(v, 21, 23, 0);
}

void SetAdvancedSwitches(LevelSwitchValues& v) {
  v[UserLevel] = 2;
  v[BivariateOnly] = 0;
  SetRange(v, 4, 22, 1);
  v[ResearchTools] = 0;
}

void SetResearchSwitches(LevelSwitchValues& v) {
  v[UserLevel] = 3;
  v[BivariateOnly] = 0;
  SetRange(v, 4, 23, 1);
}

}  // namespace tav

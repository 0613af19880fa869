#pragma once
// What NPLINK's forms hand on: the series, c and the standardization, the
// session text so far, and from the test on the weighted sums every later
// computation starts from, and the chosen r.
#include <string>

#include "num/unitroot/nonparametric_cointegration.h"
#include "timeseries/npcoint/npcoint_forms.h"

namespace tav {

struct NplinkPass {
  CointegrationSeries series;
  double c = 1;
  bool standardize = false;
  std::string sessionText;
  WeightedSums sums;  // the test's, in memory: AB.tmp is only their record
  int rank = 0;
};

void ShowNplinkTest(const NplinkPass& pass);
void ShowNplinkResults(const NplinkPass& pass);
void ShowNplinkRestrictions(const NplinkPass& pass);

}  // namespace tav

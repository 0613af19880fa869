#pragma once
// BOXPICK's forms: after the shared selection of one series and BOXFIT's
// order of integration (ARIMA1) and deterministic regressors (ARIMA2), its
// own ARIMA4 fixes the maximal ARMA orders and ARIMA5 runs the search over
// the sub-models and shows the criteria.
#include <string>

#include "num/timeseries/arma_order_search.h"

namespace tav {

struct BoxpickState {
  ArmaOrders maximal;  // fixed by ARIMA4
  int season = 1;
};
BoxpickState& Boxpick();

void RegisterBoxpickForms();
void StartBoxpick();
void StartBoxpickSession();

}  // namespace tav

#pragma once
// BOXPICK's forms: after the shared selection of one series and BOXFIT's
// order of integration (ARIMA1) and deterministic regressors (ARIMA2), its
// own ARIMA4 fixes the maximal ARMA orders and ARIMA5 runs the search over
// the sub-models and shows the criteria. ARIMA4 receives BOXFIT's inputs
// from ARIMA2 and hands them to ARIMA5 with the maximal orders.
namespace tav {

void RegisterBoxpickForms();
void StartBoxpick();
void StartBoxpickSession();

}  // namespace tav

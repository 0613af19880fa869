// Where the road goes on after the estimate: the tests of joint
// significance, then the hub (the forecasts in the forecasting program); the hub's nonstructural analysis leads to the
// innovation responses, whose Back returns to the hub with the estimate's
// files backed up already.
#include "common/session.h"
#include "timeseries/var/var_forecast_forms.h"
#include "timeseries/var/var_forms.h"
#include "timeseries/var/var_response_forms.h"
#include "timeseries/var/var_wald_form.h"

namespace tav {

void ShowAfterVarEstimation(const VarModel& model) {
  // The forecasting program shares the forms up to the tests; its estimate
  // goes on to the forecasts.
  if (ProgramName() == "MULTIPRED") return ShowVarWaldTests({model, ShowVarForecasts});
  ShowVarWaldTests({model, [](const VarModel& tested) { ShowVarHub({tested, false}); }});
}

void ShowVarResponses(const VarHubInputs& in) {
  ShowVarResponses(VarResponseChain{in.model, [](const VarModel& m) { ShowVarHub({m, true}); }, {}});
}

}  // namespace tav

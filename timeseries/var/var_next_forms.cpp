// Where the VAR program's road goes on after the estimate: the tests of
// joint significance, then the hub. The hub's nonstructural analysis
// leads to the innovation responses, whose Back returns to the hub with the
// estimate's files backed up already.
#include "timeseries/var/var_forms.h"
#include "timeseries/var/var_response_forms.h"
#include "timeseries/var/var_wald_form.h"

namespace tav {

void ShowAfterVarEstimation(const VarModel& model) {
  ShowVarWaldTests({model, [](const VarModel& tested) { ShowVarHub({tested, false}); }});
}

void ShowVarResponses(const VarHubInputs& in) {
  ShowVarResponses(VarResponseChain{in.model,
                                    [written = in.textWritten](const VarModel& m) {
                                      ShowVarHub({m, true, written});
                                    },
                                    {},
                                    {},
                                    {}});
}

}  // namespace tav

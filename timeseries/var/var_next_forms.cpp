// Where the road goes on after the estimate in this version: the estimate
// is handed straight to the hub, and the nonstructural analysis says that
// its forms are still to come.
#include "common/dialogs.h"
#include "common/session.h"
#include "timeseries/var/var_forms.h"

namespace tav {

void ShowAfterVarEstimation(const VarModel& model) { ShowVarHub({model, false}); }

void ShowVarResponses(const VarHubInputs& in) {
  ShowMessage("The innovation responses are not available in this version of Tavolin yet.", 64,
              "Module " + ProgramName());
  ShowVarHub(in);
}

}  // namespace tav

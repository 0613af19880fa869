/*
 * Supplies the dating of the session's data set and formats an observation's label from it, ending
 * the program with a message when the header cannot date observations.
 */
#include "forms/observation_label.h"

#include "common/dialogs.h"
#include "common/session.h"

namespace tav {

ObservationDating SessionDating() {
  // Read from the session at each call, so labels follow a newly read header.
  const Session& s = S();
  return {s.DataType, s.FirstYear, s.FirstPeriod, s.PeriodsPerYear};
}

void ShowBrokenHeaderMessage() {
  ShowMessage(
      "Number of observations per year is zero. However, this should not happen. Please report this problem to "
      "Vanter.",
      0, "Error in function Observation()");
}

std::string ObservationLabel(double t) {
  const ObservationLabelResult r = ObservationLabelOf(t, SessionDating());
  if (r.brokenHeader) {
    ShowBrokenHeaderMessage();
    EndModule();
  }
  return r.label;
}

}  // namespace tav

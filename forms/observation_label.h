#pragma once
// Observation labels of the current data set, from the header as last read
// into the session, and the message for a header that cannot date them.
#include <string>

#include "text/core/observation_label.h"

namespace tav {

// The dating of the current data set as last read into the session.
ObservationDating SessionDating();

// Tells the user that the data set's header has no periods per year. Every
// caller ends the program after it.
void ShowBrokenHeaderMessage();

// The label of observation t (1990.01, 1990.1, 1959, ...) of the current data
// set. A broken header: the message, then the program ends.
std::string ObservationLabel(double t);

}  // namespace tav

#pragma once
#include <string>

namespace tav {

// The label of observation t (1990.01, 1990.1, 1959, ...) from the header of
// the current data set as last read into the session.
std::string ObservationLabel(double t);

}  // namespace tav

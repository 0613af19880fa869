#pragma once
// What the regression programs keep between their windows: the session text
// being built (the description of the dependent variable, the model summary
// and the results), which a restart of the variable selection empties.
#include <string>

namespace tav {

std::string& ResultText();

// The start the least-squares and two-stage programs share once the session
// is known: the data set's header read into the session (on failure the
// message "Error encountered while reading file TAVOLIN.DAT\INPUT1.RAN"
// under "Tavolin module <program>" and the end of the program), then the
// hand-over files of an earlier session removed.
void StartRegressionSession();

}  // namespace tav

#pragma once
// The start the single-equation regression programs share: the session's
// data set and the selection chain up to the model's own forms.
#include <string>

namespace tav {

// The start the least-squares and two-stage programs share once the session
// is known: the data set's header read into the session (on failure the
// message "Error encountered while reading file TAVOLIN.DAT\INPUT1.RAN"
// under "Tavolin module <program>" and the end of the program), then the
// hand-over files of an earlier session removed.
void StartRegressionSession();

// The selection chain of a single-equation model: all its variables, the
// observations, the dependent variable and its description, the
// regressors, their lags on time series and the constants. The program sets
// what follows the constants, and whatever else differs, after this.
struct SingleEquationChain {
  std::string variablesTitle;     // the variable selection's title
  std::string observationsTitle;  // the observation selection's title
  std::string yCaption;           // the dependent variable form's caption
};
void StartSingleEquationChain(const SingleEquationChain& chain);

}  // namespace tav

#pragma once
// The model of the running program, as the model forms build it, and the
// documented routines through which the rest of the program reads it as a
// numbered list of regressors. The forms keep the selection stores
// (common/selection_stores.h) in step with it after every step.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/regression/model_spec.h"

namespace tav {

// The running program's model.
ModelSpec& Model();

// Starts a new model on the current selection: the data set's type, dating
// and length and the chosen sample from the session, the selected variable
// at yPosition as the one dependent variable (without lags), nothing else.
void BeginModel(int yPosition);

// The values of the selected variables, n x K (row t - 1 observation t).
Eigen::MatrixXd SelectedDataMatrix();

// Writes the model into the selection stores: CurrentY, the X positions, the
// lag lists of the dependent and X variables and the constant terms' names
// and values.
void KeepModelInStores(const ModelSpec& model);

// --- The model as a list of regressors (of Model()) ---------------------------
std::vector<std::string> VariableTermNames();
std::string RegressorName(int i);
// The value of regressor i at observation t, read against the program's
// missing-value code, which it leaves as it is.
double RegressorValue(int t, int i);
// The name of the i-th X variable; "" when there are none.
std::string SecondIndexedVariableName(int i);
// The name the maximum likelihood model builder gives its variable i: the
// dependent variable's while there is one (CurrentY positive), else "" (no
// part of the suite keeps another list for it).
std::string AltIndexedVariableName(int i);

}  // namespace tav

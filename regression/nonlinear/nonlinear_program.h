#pragma once
// The start of the nonlinear model programs (maximum likelihood, nonlinear
// least squares): the mode taken from the program's name, the selection and
// model specification flow that ends in the model builder, and the builder's
// way in and out.
#include "forms/wallpaper.h"
#include "regression/nonlinear/nonlinear_mode.h"

namespace tav {

// What a nonlinear program's main() starts from: first form SelVar1, the
// forms registered, the start routine of its mode; the program adds its
// traits.
ModuleSetup NonlinearProgramSetup(NonlinearEstimator estimator);

// Sets the mode and the settings of the selection and model forms it
// implies (the start routine, apart from the files).
void StartNonlinearProgram(NonlinearEstimator estimator);

// The builder forms and the forms of the flow that leads to them.
void RegisterNonlinearForms();

// The end of the model specification: NLMODEL1 for a new model, or, when
// templates of the mode are kept in the data folder, NLMODEL2 on an emptied
// model file to review them.
void OpenModelBuilder();

}  // namespace tav

#pragma once
// The plots of BOXFIT's what-next menu that are not forecasts: the
// one-step-ahead forecast coefficients (ForCoefficients) and the kernel
// estimate of the error density (Density). Both return to the menu; their
// saved pictures are noted in the session text of the run.
#include "regression/postfit/error_density_form.h"

#include "files/arima_files.h"

namespace tav {

inline constexpr const char* kForecastCoefficientsForm = "ForCoefficients";

void RegisterArimaPlotForms();

}  // namespace tav

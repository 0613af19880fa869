#pragma once
// The plots of BOXFIT's what-next menu that are not forecasts: the
// one-step-ahead forecast coefficients (ForCoefficients) and the kernel
// estimate of the error density (Density). Both take the menu's inputs and
// return to the menu with them, their saved pictures noted in its session
// text.
#include "regression/postfit/error_density_form.h"

#include "files/arima_files.h"
#include "timeseries/arima/boxfit_forms.h"

namespace tav {

inline constexpr const char* kForecastCoefficientsForm = "ForCoefficients";

void ShowForecastCoefficients(const BoxfitInputs& in);
void ShowArimaErrorDensity(const BoxfitInputs& in);

}  // namespace tav

#pragma once
// The plots of BOXFIT's what-next menu that are not forecasts: the
// one-step-ahead forecast coefficients (ForCoefficients) and the kernel
// estimate of the error density (Density). Both return to the menu; their
// saved pictures are noted in the session text of the run.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/arima_files.h"

namespace tav {

inline constexpr const char* kForecastCoefficientsForm = "ForCoefficients";
inline constexpr const char* kErrorDensityForm = "Density";

// DENSITY.TMP: the window constant c on line 1, the scale choice on line 2
// (1: s = 1; 0: s = the residuals' standard error).
struct DensitySettings {
  double c = 1.0;
  bool unitScale = false;
};
bool WriteDensitySettings(const std::filesystem::path& dataFolder, const DensitySettings& settings);
// The defaults when the file is missing or its lines are not a c above 0 and a choice.
DensitySettings ReadDensitySettings(const std::filesystem::path& dataFolder);

// The residuals of the estimation sample: U.TMP's values at the
// observations of OBS.TMP whose third flag is 1, and U.TMP's last name.
struct SampleResiduals {
  std::string name;
  std::vector<double> values;
};
// nullopt, with the file's name in failedFile, when U.TMP or OBS.TMP is
// missing or not in its layout, or they disagree on the observations.
std::optional<SampleResiduals> ReadSampleResiduals(const std::filesystem::path& dataFolder,
                                                   std::string* failedFile = nullptr);

void RegisterArimaPlotForms();

}  // namespace tav

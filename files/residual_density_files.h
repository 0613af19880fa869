#pragma once
// The files of the error density window (BOXFIT's and POSTFIT's): its
// settings, and the residuals of the estimation sample it estimates from.
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kDensitySettingsFile = "DENSITY.TMP";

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
// A failure that names U.TMP or OBS.TMP when that file is missing or not in
// its layout, or U.TMP when they disagree on the observations.
ReadResult<SampleResiduals> ReadSampleResiduals(const std::filesystem::path& dataFolder);

}  // namespace tav

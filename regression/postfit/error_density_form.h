#pragma once
// The window Density: the kernel estimate of the density of the model's
// errors, plotted against the normal density with the residuals' standard
// error. BOXFIT's what-next menu and the post-estimation menu show the same
// window; the options say where it goes back to and how its settings live.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

inline constexpr const char* kErrorDensityForm = "Density";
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
// nullopt, with the file's name in failedFile, when U.TMP or OBS.TMP is
// missing or not in its layout, or they disagree on the observations.
std::optional<SampleResiduals> ReadSampleResiduals(const std::filesystem::path& dataFolder,
                                                   std::string* failedFile = nullptr);

struct ErrorDensityFormOptions {
  std::string programName;  // in the title of its messages
  std::string backCaption = "Continue";
  std::function<void()> showMenu;
  // The post-estimation menu does not reset the settings when it loads: the
  // window starts from the defaults itself, and so estimates again in place
  // (a reload would reset them) and keeps DENSITY.TMP when it goes back.
  bool startsFromDefaults = false;
  // Where a saved picture is noted: empty, or why it could not be. Unset:
  // the output text.
  std::function<std::string(const std::string& name)> notePicture;
};
void RegisterErrorDensityForm(const ErrorDensityFormOptions& options);

}  // namespace tav

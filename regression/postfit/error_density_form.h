#pragma once
// The window Density: the kernel estimate of the density of the model's
// errors, plotted against the normal density with the residuals' standard
// error. BOXFIT's what-next menu and the post-estimation menu show the same
// window; the options say where it goes back to and how its settings live.
#include <functional>
#include <memory>
#include <string>

#include "files/residual_density_files.h"
#include "forms/plot_window.h"
#include "platform/ui.h"

namespace tav {

inline constexpr const char* kErrorDensityForm = "Density";
struct ErrorDensityFormOptions {
  std::string programName;  // in the title of its messages
  std::string backCaption = "Continue";
  std::function<void()> showMenu;
  // The post-estimation menu does not reset the settings when it loads: the
  // window starts from the defaults itself, and so estimates again in place
  // (a reload would reset them) and keeps DENSITY.TMP when it goes back.
  bool startsFromDefaults = false;
  // Where a saved picture is noted. Unset: the output text.
  PictureNote notePicture;
  // The program's write of the text it carries, made when the window is
  // left another way than its own buttons (the frame's close).
  std::function<void()> keepOnLeaving;
};
void RegisterErrorDensityForm(const ErrorDensityFormOptions& options);
// The same window for a program that shows it with the options of the moment.
std::unique_ptr<ui::Form> MakeErrorDensityForm(const ErrorDensityFormOptions& options);

}  // namespace tav

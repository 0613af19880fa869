#pragma once
// The windows of the post-estimation menu that test restrictions and
// forecast: SWaldT3 (Wald tests, and the older form the ARIMA and GARCH
// programs show under a name of their own), KVBTest and ManualForecast.
// Form names are matched in upper case; the constants below are the one
// spelling every caller uses.
// A program registers the ones it offers and shows them by name
// (ShowMainForm); each window returns through the hook it was registered
// with.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/fit_series_files.h"
#include "platform/ui.h"

namespace tav {

inline constexpr const char* kWaldTestForm = "SWaldT3";
inline constexpr const char* kKvbTestForm = "KVBTest";
inline constexpr const char* kManualForecastForm = "ManualForecast";
inline constexpr const char* kSessionOutputFile = kSessionTextFile;

// The Wald window. The post-estimation menu's form is the default; the
// older form differs in its title, its buttons and its texts, keeps its
// transcript out of OUTPUT.TMP and hands it to the program's own session
// text instead.
struct WaldFormOptions {
  std::string formName = kWaldTestForm;
  bool olderForm = false;
  // Back to the menu: POSTFIT's, or the program's own for the older form.
  std::function<void()> showMenu;
  // The older form only: called with the transcript (each line followed by
  // CR LF, after a leading CR LF) when the user leaves after a completed test.
  std::function<void(const std::string&)> appendSessionText;
  // The program's write of the text it carries, made when the window is
  // left another way than its own buttons (the frame's close), after the
  // older form has handed on a completed test.
  std::function<void()> keepOnLeaving;
};
void RegisterWaldTestForm(const WaldFormOptions& options);
// The same form for a program that shows it with the options of the moment.
std::unique_ptr<ui::Form> MakeWaldTestForm(const WaldFormOptions& options);

struct KvbFormOptions {
  std::function<void()> showMenu;
};
void RegisterKvbTestForm(const KvbFormOptions& options);
// What lasts for the program's run: whether the data were prepared, and how
// many KVB results went to OUTPUT.TMP (the header goes with the first only).
// The program's start sets both back.
void ResetKvbSession();

struct ManualForecastOptions {
  std::function<void()> showMenu;
};
void RegisterManualForecastForm(const ManualForecastOptions& options);

// Appends the lines, each ended by CR LF, to TAVOLIN.DAT\OUTPUT.TMP (made
// when missing); false when it cannot be written.
bool AppendToSessionOutput(const std::vector<std::string>& lines);

}  // namespace tav

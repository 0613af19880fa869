#pragma once
// Showing forms inside the frame window: a main form fills the client area
// and replaces every other form; a side form sits at the bottom-right corner
// and the frame's timer keeps it there and focused. Also the suite's look of
// forms and title labels, its two fonts, and the frame position kept in
// TOPLEFT.TXT between programs.
#include <string>

#include "platform/ui.h"

namespace tav {

struct RefocusSlot {
  std::string name;  // empty: the slot is free
  double top = 0;
  double left = 0;
};

struct DisplayState {
  std::string CurrentMainForm;
  int ActivationCount = 0;
  RefocusSlot FirstSideSlot;
  RefocusSlot SideSlot;
};
DisplayState& Display();

inline constexpr ui::Color kFormBackground = ui::Rgb(192, 192, 192);  // &HC0C0C0
inline constexpr ui::Color kTitleBlue = ui::Rgb(0, 0, 255);           // &HFF0000
inline constexpr ui::Color kWhite = ui::Rgb(255, 255, 255);
// Text colours that read on the grey forms and on white alike (at least
// 4.5:1 on both, which pure red and white on grey are not): the red of
// warnings and remarks, and the blue of advice.
inline constexpr ui::Color kTextRed = ui::Rgb(160, 0, 0);
inline constexpr ui::Color kTextNavy = ui::Rgb(0, 0, 128);

void ShowMainForm(const std::string& name);
// The main form of that name made by `make`, for a form that takes the
// value the form before it gathered and passes on.
void ShowMainForm(const std::string& name, const ui::FormFactory& make);
void ShowFormByName(const std::string& name);
void ShowSideForm(const std::string& name);
void ShowSideFormByName(const std::string& name);
void ShowFirstSideForm(const std::string& name);
void ShowFirstSideFormByName(const std::string& name);
// Shows the form over the current main form, which stays loaded underneath:
// recorded as the side form (at 0, 0), loaded afresh and shown at the top
// left with the frame's client size. A form shown so that closes itself
// clears the side slot first.
void ShowFormFullSize(const std::string& name);
void RefocusSideForm(RefocusSlot& slot);
void RefocusFirstSideForm(RefocusSlot& slot);

// A form's one-time set-up runs on its first activation after a show.
// Returns true exactly once per show.
bool FirstActivation();

void StyleTitleLabel(ui::Form& form, ui::Control& label);
void StyleForm(ui::Form& form);
void SaveWindowPos(ui::Form& window);
// Puts the window where the last program left the frame. False when the
// user cancelled the number dialogue about a damaged stored position: the
// program layer then ends the program.
[[nodiscard]] bool RestoreWindowPos(ui::Form& window);
// Moves a window placed from a saved position back onto the screens as they
// are now (a screen taken away, another scale factor).
void BringOntoScreen(ui::Form& window);
void ApplyStandardFont(ui::Control& control);
void ApplyStandardFontToForm(ui::Form& form);
void ApplyListFont(ui::Control& control);
void AlignRightEdges(ui::Control& control, const ui::Control& reference);
inline void NoOperation() {}

// Full-size mode: the screen scale factor max(1, min(w / 9600, h / 7200)).
double ScreenScale();
void ScreenScale(double& factor);
// Stretches a freshly shown form and its controls to the maximized frame:
// placement 0 fills the client area, any other value keeps a side form's
// share in the bottom-right corner.
void ScaleFormControls(ui::Form& form, int placement);

}  // namespace tav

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
  // The frame's client size the shown forms are laid out for (0 before the first).
  double fittedWidth = 0;
  double fittedHeight = 0;
  // The full-size mode an analysis program read at its start; -1 where the
  // program writes the mode file itself (the main program).
  int fullSizeAtStart = -1;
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
// The side form of that name made by `make`, for a side form that hands its
// choice back to the form that shows it.
void ShowSideForm(const std::string& name, const ui::FormFactory& make);
void ShowSideFormByName(const std::string& name);
void ShowFirstSideForm(const std::string& name);
void ShowFirstSideFormByName(const std::string& name);
// Shows the form over the current main form, which stays loaded underneath:
// recorded as the side form (at 0, 0), loaded afresh and shown at the top
// left with the frame's client size. A form shown so that closes itself
// clears the side slot first.
void ShowFormFullSize(const std::string& name);
// The same for the form of that name made by `make`.
void ShowFormFullSize(const std::string& name, const ui::FormFactory& make);
void RefocusSideForm(RefocusSlot& slot);
void RefocusFirstSideForm(RefocusSlot& slot);

// A form's one-time set-up runs on its first activation after a show.
// Returns true exactly once per show.
bool FirstActivation();

void StyleTitleLabel(ui::Form& form, ui::Control& label);
void StyleForm(ui::Form& form);
// Keeps the frame's place (TOPLEFT.TXT) and, where the user can size it,
// its size (FRAMESIZE.TXT) for the next program. A maximized or minimized
// frame writes its normal size and place, as the user last made them, to
// which the next program, opened maximized, is restored.
void SaveWindowPos(ui::Form& window);
// What an analysis program leaves for the next one as it ends: the place and
// size, and the full-size mode when the user has maximized or restored the
// frame since the program read it (DisplayState::fullSizeAtStart).
void SaveFrameState(ui::Form& frame);
// Puts the window where the last program left the frame, in its normal
// state (called before the window is maximized). False when the user
// cancelled the number dialogue about a damaged stored position: the
// program layer then ends the program.
[[nodiscard]] bool RestoreWindowPos(ui::Form& window);
// Moves a window placed from a saved position back onto the screens as they
// are now (a screen taken away, another scale factor).
void BringOntoScreen(ui::Form& window);
void ApplyStandardFont(ui::Control& control);
void ApplyStandardFontToForm(ui::Form& form);
void ApplyListFont(ui::Control& control);
void AlignRightEdges(ui::Control& control, const ui::Control& reference);
// Stands the control on the reference's top edge, flush with its right edge:
// the confirmation of a Done button, which the pointer that clicked the
// button enters straight upwards, clear of the controls beside the button.
void PlaceOnTopOf(ui::Control& control, const ui::Control& reference);
inline void NoOperation() {}

// Full-size mode: the screen scale factor max(1, min(w / 9600, h / 7200)).
double ScreenScale();
void ScreenScale(double& factor);
// Stretches a freshly shown form and its controls to the frame's client
// area: placement 0 fills it, any other value keeps a side form's share in
// the bottom-right corner. The form is laid out for a client area of
// fromWidth x fromHeight twips (a fresh form for the normal one).
void ScaleFormControls(ui::Form& form, int placement);
void ScaleFormControls(ui::Form& form, int placement, double fromWidth, double fromHeight);
// Whether the frame's client area differs from its normal one, so that a
// form shown now is stretched to it (full-size mode, or a frame the user
// has made larger).
bool FrameScaled();
// The frame has been resized: the main form and the side forms are
// stretched again, from the client size they were laid out for to the new
// one, by the same rule as when they were shown.
void FitShownFormsToFrame();

// The size a frame restored from FRAMESIZE.TXT is given: never below the
// normal 9600 x 7200 twips the forms are designed for, nor above the screen.
struct FrameSize {
  double width = 9600, height = 7200;
};
FrameSize KeptFrameSize(double width, double height, double screenWidth, double screenHeight);
// Gives the frame the size the last program left it in, where one is kept
// and the frame can be sized (the screen is larger than the normal frame,
// and it is in its normal state, though it may be maximized next).
void RestoreWindowSize(ui::Form& window);

}  // namespace tav

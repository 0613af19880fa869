#pragma once
// The plot window Plot1 that several programs contain: a title label, four
// buttons ("How to print pictures", "Save this picture", "Done", "Restore
// picture"), one white picture box and a hint. It does not know what it
// shows: on its first activation it calls the host program's drawing hook,
// and it hands double clicks and pointer moves over the picture to two more
// hooks. It saves the picture as a numbered bitmap in the data folder with a
// note in the output text, restores the picture as first drawn, and closes.
//
// The numbered pictures and the clean copy are shared with the other plot
// windows of the suite (the curve viewer, the correlogram and periodogram
// plots), which have forms of their own.
#include <functional>
#include <optional>
#include <string>

#include "common/session_header.h"
#include "platform/ui.h"

namespace tav {

// The clean copy of the last drawing, TAVOLIN.DAT\BMP.TMP, as a path on disk.
std::string CleanPicturePath();
// Loads the clean copy back into the picture box (the marks printed into the
// picture go); false when there is no clean copy to load.
bool RestoreCleanPicture(ui::Control& picture);
// Deletes the clean copy, when there is one.
void DeleteCleanPicture();

// A picture saved under the first free numbered name.
struct SavedPicture {
  std::string name;     // "TAVOLIN.DAT\TSP00001.BMP", as shown and noted
  std::string failure;  // empty when saved
  bool ok() const { return failure.empty(); }
};
// Saves the box's image as a bitmap in the data folder under the prefix and
// the first number (digits wide, from 1) whose file does not exist. A name
// is claimed by creating its file, so no existing file, empty or not, is
// ever overwritten, not even by another program saving at the same moment.
SavedPicture SaveNumberedPicture(const ui::Control& box, const std::string& prefix, int digits);
// Appends an empty line and "Insert picture file " + name to the output text.
OutputAppend AppendPictureNote(const std::string& name);
// Where a saved picture is noted, and how that went (a note that goes into a
// session text of the program's own fails with its cause and nothing kept).
using PictureNote = std::function<OutputAppend(const std::string& name)>;

// "Save this picture" of a plot window: saves the picture under the prefix,
// shows the name in the title after savedAs and writes the note (by default
// AppendPictureNote). The button stays off after a save, so the same picture
// is not written twice, and comes back on when the save failed. Failures are
// shown as messages.
void SaveShownPicture(ui::Form& form, ui::Control& title, ui::Control& saveButton, const ui::Control& picture,
                      const std::string& prefix, int digits, const std::string& savedAs = " Plot saved as ",
                      const PictureNote& writeNote = AppendPictureNote);
// "Restore picture": puts the clean copy back and turns the button off until
// the next mark; without a clean copy the form is shown anew, which redraws it.
void RestoreShownPicture(ui::Form& form, ui::Control& restoreButton, ui::Control& picture);
// "Done": turns the button off, so a second click cannot start the next step twice, and goes on.
void FinishPlot(ui::Control& doneButton, const std::function<void()>& next);

// The title and the row of buttons of the plot window, which the curve viewer
// shares: "How to print pictures", "Save this picture", "Done" and "Restore picture".
// The controls are named Label0, Command6, Command1, Command2 and Command7, as the scripts know them.
void AddPlotButtonRow(ui::Form& form, const std::string& caption, ui::Control*& title, ui::Control*& print,
                      ui::Control*& save, ui::Control*& done, ui::Control*& restore);

// The prefix of the saved pictures by kind: 1 "TSP", 2 "KD1", 3 "KR", else
// "PLT"; and the width of their numbers: six digits for "KR", else five.
std::string PicturePrefix(int pictureKind);
int PictureDigits(int pictureKind);

// A plot that fills its picture box at whatever size the box has: drawn
// through draw, and drawn again (the box cleared first) once a resize of
// the form, as when the user sizes, maximizes or restores the frame, has
// left the box at another size than it was drawn at; redrawn is told after
// such a drawing. It takes the form's onResize. The form is shown while it
// loads, at its design size, and the frame stretches it afterwards, so a
// plot drawn on the first activation is drawn again at the stretched size,
// and a saved picture holds the plot alone.
class PlotAtBoxSize {
 public:
  PlotAtBoxSize(ui::Form& form, ui::Control& picture, std::function<void()> draw, std::function<void()> redrawn);
  // Draws now, at the box's size as it is now.
  void Draw();

 private:
  void RedrawAtNewSize();
  ui::Form& form_;
  ui::Control& picture_;
  std::function<void()> draw_, redrawn_;
  double drawnWidth_ = 0, drawnHeight_ = 0;
};

// What the host program supplies.
struct PlotHooks {
  std::function<void(ui::Control& label, ui::Control& picture)> DrawPlot;
  std::function<void(ui::Control& picture)> PlotDoubleClick;
  // x and y in the picture's units (1 wide).
  std::function<void(double x, double y, ui::Control& label, ui::Control& picture)> PlotMouseMove;
  // Done, after the clean copy is deleted (the program's restart, as a rule).
  std::function<void()> Done;
};

struct PlotWindowState {
  std::string PlotCaption;
  int PictureKind = 0;
  // The hint under the picture; empty for the one about observations.
  std::string Hint;
  PlotHooks Hooks;
  // The height of the picture's scale for the pointer positions (the drawing's own).
  std::function<double()> ScaleHeight;
};
PlotWindowState& PlotWindow();

// The window; RegisterPlotWindow makes it known to the form registry as "Plot1".
class PlotWindowForm : public ui::Form {
 public:
  PlotWindowForm();
  ui::Control *Label0, *Command6, *Command1, *Command2, *Command7, *Picture1, *Label1;

 private:
  void Setup();
  // Draws through the host's hook.
  void Draw();
  std::optional<PlotAtBoxSize> plot_;
};
void RegisterPlotWindow();

}  // namespace tav

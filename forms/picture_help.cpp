/*
 * Runs the side form that explains how to print or edit a plot, and answers where viewer files can
 * be written. On loading, the form saves the plot as a bitmap in the work folder, and the success
 * of that decides its text and whether its open button is shown. The folder functions rest on one
 * remembered write test, DataFolderWritable, so the form and the surface hand-over agree on the
 * folder.
 */
#include "forms/picture_help.h"

#include <algorithm>

#include "common/browser.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/list_file.h"
#include "files/viewer_handover.h"
#include "files/write_failure.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

int gWritableState = 0;  // 0 not yet tested, 1 writable, -1 not writable

// The four-iterator form of std::equal also compares lengths, so a mere prefix does not match. The
// characters are taken as unsigned because toupper is undefined for negative values other than
// EOF.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// The help form: Form_Load saves the picture and chooses the text, Command2 opens the saved bitmap
// and Command1 closes the form.
class APicPrn : public ui::Form {
 public:
  APicPrn() : Form("APicPrn") {
    move(0, 0, 8670, 4440);
    setBorderStyle(1);
    setFontName("MS Sans Serif");
    setFontSize(8.25);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 8535, 375);
    Label0->setCaption("How to print and/or edit pictures");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 8415, 3135);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Text1->setFontName("Arial");
    Text1->setFontSize(9.75);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 3720, 3735, 375);
    Command2->setCaption("Open the picture in an image program now");
    Command1 = &add(Kind::CommandButton, "Command1", 6720, 3720, 1815, 375);
    Command1->setCaption("Clear");
    Command1->setFontName("Arial");
    Command1->setFontSize(9.75);
    Command1->setFontBold(true);

    Command1->onClick = [this] { Close(); };
    Command2->onClick = [this] { Command2_Click(); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      // The title is set and styled at the first activation only, so coming back to the form does
      // not repeat it.
      if (!FirstActivation()) return;
      Label0->setCaption(" How to print and/or edit pictures");
      StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    // The path must be set before SavePlot, which writes to it, and before the text that quotes
    // it.
    bitmap_ = InFolder(S().WorkFolder, kBitmapFile);
    const std::string saveFirst = std::string("will then be stored in sub-folder TAVOLIN.DAT as a ") +
                                  "bitmap file with extension .BMP. " + "Upon returning to the Tavolin main " +
                                  "module, click 'Menu -> Output -> View bitmap files', and " +
                                  "follow the instructions. ";
    std::string text;
    // This call writes the bitmap as well as testing it, so the open button appears only when
    // there is a file to open.
    if (SavePlot()) {
      const std::string importNow =
          "Open the picture in an image program now, and save it under another name "
          "(the initial path is " +
          bitmap_ + ").";
      // Saving the picture first relies on the data folder, so that way is offered only when the
      // folder can be written; otherwise the image program is the one way named.
      if (DataFolderWritable() == 1) {
        text = std::string("There are two ways to print or edit a picture:") + kCrLf +
               "(1) Save the picture first. The picture " + saveFirst + kCrLf + "(2) " + importNow;
      } else {
        text = importNow;
      }
      Command2->setVisible(true);
    } else {
      text = "In order to print or edit a picture, save it first. The picture " + saveFirst;
      Command2->setVisible(false);
    }
    text += std::string(kCrLf) + kCrLf + "Note that the bottom of the picture frame has space to add text.";
    if (S().FullSize == 1) {
      text += std::string(kCrLf) +
              "Also note that the picture will be saved in its current size, which may be too large if you are "
              "going to use it in a paper. If so, run Tavolin in default screen mode";
      text += SameTextIgnoringCase(Display().CurrentMainForm, "Plot3D")
                  ? ", or resize the picture using the scroll bars before you save it."
                  : ".";
    }
    Text1->setText(text);
  }

  // The plot is Picture1 of the plot window that opened this form. Its
  // extension says nothing of the format, so the format is named.
  bool SavePlot() {
    // The plot window may be closed or lack a Picture1; both cases return false, and the form
    // falls back to the advice to save first.
    ui::Form* plot = ui::LoadedForm(Display().CurrentMainForm);
    Control* picture = plot ? plot->find("Picture1") : nullptr;
    return picture && picture->saveImageAs(bitmap_, "BMP");
  }

  void Command2_Click() {
    // Disabled before the launch so that a second click cannot start the program twice. The form
    // closes only when the start is reported as 1.
    Command2->setEnabled(false);
    int started = 0;
    OpenInPaint(bitmap_, started);
    if (started == 1) Close();
  }

  void Close() {
    // Both side slots are emptied before the form goes, so the display state no longer refers to
    // it; unload stays last because nothing of the form is used after it.
    Display().FirstSideSlot = {};
    Display().SideSlot = {};
    unload();
  }

  std::string bitmap_;
  // Set in the constructor to controls that belong to the form, so they are not deleted here.
  Control *Label0, *Text1, *Command2, *Command1;
};

}  // namespace

int DataFolderWritable() {
  // The probe runs while the state is 0, and a failure is remembered as -1 so that it is not tried
  // again. A folder that becomes writable later therefore still counts as not writable in this
  // run.
  if (gWritableState == 0) {
    const std::string probe = InFolder(kDataFolder, kExistProbeFile);
    gWritableState = WriteLines(probe, {Quoted("?")}) ? 1 : -1;
  }
  return gWritableState == 1 ? 1 : 0;
}

std::string SurfaceGridFolder() { return DataFolderWritable() == 1 ? ui::ResolveCase(kDataFolder) : S().WorkFolder; }

std::string SurfaceGridShownName(const std::string& name) {
  // Decided by comparing folders, so the name shown agrees with where SurfaceGridFolder really
  // points.
  if (SurfaceGridFolder() == S().WorkFolder) return ui::JoinPath(S().WorkFolder, name);
  return std::string(kDataFolder) + "\\" + name;
}

std::string SurfaceFilesCause() {
  const std::string grid = InFolder(SurfaceGridFolder(), kSurfaceGridFile);
  // The grid is checked first; when it has no failure cause, the caption file in the work folder
  // is asked instead.
  return WriteFailureSuffix(WriteFailureCause(grid).empty() ? ui::JoinPath(S().WorkFolder, kPlotCaptionFile) : grid);
}

void RegisterPictureHelp() {
  ui::RegisterForm("APicPrn", [] { return std::make_unique<APicPrn>(); });
}

}  // namespace tav

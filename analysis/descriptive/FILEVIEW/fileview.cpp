/*
 * Takes plot data for a curve or a surface, from a text file or pasted by the user, checks it and
 * hands it to a viewer program. FileView0 records the format and the way of input in the state
 * behind F(), and FileViewCp reads both when it loads. A file that is read ends up in the same
 * text box as pasted data, so one check serves both. After a successful check the data lies in a
 * work copy on disk. Only then does the plot button appear, which writes the viewer's files and
 * starts it.
 */
#include "analysis/descriptive/FILEVIEW/fileview.h"

#include <cmath>
#include <memory>
#include <system_error>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/session.h"
#include "data/folder_lists.h"
#include "files/curve_data_file.h"
#include "files/file_replace.h"
#include "files/plot_data_text_file.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "files/viewer_handover.h"
#include "files/write_failure.h"
#include "forms/picture_help.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/plotting/plot_data_check.h"

namespace tav::fileview {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

// The state shared by both forms, built on first use. SurfaceFormat is 1 for z = f(x,y) and 0 for
// a curve; SearchMode is 1 for the file search and 0 for pasting. PlotDataPath and PlotCaption are
// set by the check and used by the hand-over.
FileViewState& F() {
  static FileViewState state;
  return state;
}

namespace {

constexpr const char* kProgramFile = "FILEVIEW.EXE";
constexpr const char* kWorkCopy = kFileViewCopyFile;

// The suite's spelling of a path ("TAVOLIN.DAT\TEMP.TMP") on this disk.
fs::path DiskPath(const std::string& suitePath) {
  const std::string prefix = std::string(kDataFolder) + "\\";
  // Translates a path only when it starts with the data folder and a backslash. Folder and file
  // name are then matched to the case found on disk; any other path is returned unchanged.
  if (suitePath.rfind(prefix, 0) == 0)
    return ui::ResolveCase(ui::JoinPath(ui::ResolveCase(kDataFolder), suitePath.substr(prefix.size())));
  return suitePath;
}

// Failures, such as a file that is not there, are ignored: the error code keeps remove() from
// throwing.
void Remove(const std::string& suitePath) {
  std::error_code ec;
  fs::remove(DiskPath(suitePath), ec);
}

// Each line, the last one included, ends in CR LF; an empty string therefore gives a blank line.
void AddLines(std::string& out, std::initializer_list<const char*> lines) {
  for (const char* l : lines) out += std::string(l) + "\r\n";
}

// A small picture of a curve or of a peaked surface for the format page.
void DrawCurveIcon(Control& box) {
  box.cls();
  const double w = box.width(), h = box.height();
  double px = 0, py = 0;
  // 41 points joined by 40 lines; the first pass only sets the starting point. The curve runs from
  // 5% to 95% of the width, and its height stays between 15% and 85%, so it cannot leave the box
  // at any size.
  for (int k = 0; k <= 40; ++k) {
    const double t = k / 40.0;
    const double x = 0.05 * w + 0.9 * w * t;
    const double y = h * (0.85 - 0.7 * (0.5 + 0.5 * std::sin(6.0 * t - 1.2)) * t);
    if (k > 0) box.drawLine(px, py, x, y, ui::Rgb(0, 0, 128));
    px = x;
    py = y;
  }
}

// Draws a bell-shaped surface as a net of 9 by 9 points in a slanted view.
void DrawSurfaceIcon(Control& box) {
  box.cls();
  const double w = box.width(), h = box.height();
  const int n = 8;
  // Maps a grid point to the picture: u - v moves it sideways, u + v moves it down, and the height
  // z lifts it, as y grows downwards. The centre i = j = 4 has z = 1 and lands at 50% of the width
  // and 17% of the height.
  const auto at = [&](int i, int j) {
    const double u = i / double(n) - 0.5, v = j / double(n) - 0.5;
    const double z = std::exp(-12 * (u * u + v * v));
    return std::pair<double, double>{w * (0.5 + 0.55 * (u - v) * 0.8), h * (0.62 + 0.3 * (u + v) * 0.8 - 0.45 * z)};
  };
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const auto p = at(i, j);
      // Each point is joined to its next neighbour in both directions. The tests leave out
      // neighbours beyond the edge, so no line is drawn twice.
      if (i < n) {
        const auto q = at(i + 1, j);
        box.drawLine(p.first, p.second, q.first, q.second, ui::Rgb(0, 0, 128));
      }
      if (j < n) {
        const auto q = at(i, j + 1);
        box.drawLine(p.first, p.second, q.first, q.second, ui::Rgb(0, 0, 128));
      }
    }
}

// The opening form: it shows the rules of one format at a time and lets the user choose between
// searching for a file and pasting. Both choices open FILEVIEWCP and differ only in SearchMode.
class FileView0 : public ui::Form {
 public:
  FileView0() : Form("FILEVIEW0") {
    move(0, 0, 9480, 6870);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7815, 255);
    Label0->setCaption(" Search for an input file to plot a picture");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9000, 5775);
    Frame1->setCaption("Picture data file formats");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 360, 8775, 4095, Frame1);
    Frame2->setCaption("Data file format for plotting a function y = f(x):");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 8535, 3495, Frame2);
    Frame3 = &add(Kind::Frame, "Frame3", 120, 360, 8775, 4095, Frame1);
    Frame3->setCaption("Data file format for plotting a function z = f(x,y):");
    Text2 = &add(Kind::TextBox, "Text2", 120, 360, 8535, 3495, Frame3);
    for (Control* t : {Text1, Text2}) {
      t->setMultiLine(true);
      t->setLocked(true);
      t->setScrollBars(2);
    }
    Command1 = &add(Kind::CommandButton, "Command1", 120, 4680, 3135, 375, Frame1);
    Command1->setCaption("Show the other format");
    Command2 = &add(Kind::CommandButton, "Command2", 5640, 4680, 3135, 375, Frame1);
    Command2->setCaption("Search for a file in this format");
    Command3 = &add(Kind::CommandButton, "Command3", 5640, 5160, 3135, 375, Frame1);
    Command3->setCaption("Copy/Paste data in this format");
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5160, 3135, 375, Frame1);
    Command4->setCaption("Cancel");
    Picture1 = &add(Kind::PictureBox, "Picture1", 0, 0, 1500, 750, Frame1);
    Picture2 = &add(Kind::PictureBox, "Picture2", 0, 0, 1500, 750, Frame1);
    for (Control* p : {Picture1, Picture2}) p->setBackColor(kWhite);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      ApplyListFont(*Text2);
      Text1->setText(CurveFormatText());
      Text2->setText(SurfaceFormatText());
      Frame3->setVisible(false);
      Picture2->setVisible(false);
      // The flag has to agree with the visible frame, since the toggle button derives what it
      // shows from the flag. Loading starts both with the curve format.
      F().SurfaceFormat = 0;
      PlacePictures();
      show();
      Command1->setFocus();
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      PlacePictures();
    };
    // Flips the flag first and then sets all four controls from it, so the frame and its icon
    // cannot get out of step.
    Command1->onClick = [this] {
      F().SurfaceFormat = F().SurfaceFormat == 0 ? 1 : 0;
      const bool surface = F().SurfaceFormat == 1;
      Frame2->setVisible(!surface);
      Picture1->setVisible(!surface);
      Frame3->setVisible(surface);
      Picture2->setVisible(surface);
    };
    Command2->onClick = [] {
      // Must be set before the form is shown, because its Load() decides from it which frame is
      // visible.
      F().SearchMode = 1;
      ShowFormByName("FILEVIEWCP");
    };
    Command3->onClick = [] {
      F().SearchMode = 0;
      ShowFormByName("FILEVIEWCP");
    };
    Command4->onClick = [] { EndModule(); };
  }

 private:
  // Centres the icons between the two buttons. With the constructor's sizes the gap runs from 3255
  // to 5640, which is 2385 wide, so a picture of 1500 starts at about 3697. The icons are redrawn
  // here because their lines depend on the box size.
  void PlacePictures() {
    const double right = Command1->left() + Command1->width();
    const double gap = Command2->left() - right;
    Picture1->move(right + (gap - Picture1->width()) / 2, Command1->top(), Picture1->width(), Picture1->height());
    Picture2->move(Picture1->left(), Picture1->top(), Picture1->width(), Picture1->height());
    DrawCurveIcon(*Picture1);
    DrawSurfaceIcon(*Picture2);
  }
  Control *Label0, *Frame1, *Frame2, *Text1, *Frame3, *Text2, *Command1, *Command2, *Command3, *Command4, *Picture1,
      *Picture2;
};

// Holds the file search (Frame3) and the data editor (Frame2), of which one is visible at a time.
// Reading a file switches from the first to the second. From there the steps are fixed: check the
// text, then make the plot.
class FileViewCp : public ui::Form {
 public:
  FileViewCp() : Form("FILEVIEWCP") {
    move(0, 0, 9480, 6870);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 375);
    Label0->setCaption(" Copy/Paste plot data");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9000, 2055);
    Frame1->setCaption("Frame1");
    Text1 = &add(Kind::TextBox, "Text1", 120, 240, 8700, 1695, Frame1);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Frame3 = &add(Kind::Frame, "Frame3", 120, 2640, 9000, 3615);
    Frame3->setCaption("Search for a plot data file of the type shown above");
    Drive1 = &add(Kind::DriveListBox, "Drive1", 120, 360, 3015, 315, Frame3);
    Dir1 = &add(Kind::DirListBox, "Dir1", 120, 720, 3015, 2640, Frame3);
    Label1 = &add(Kind::Label, "Label1", 3240, 360, 5500, 255, Frame3);
    Label1->setCaption("Text files in open folder:");
    Label1->setForeColor(kTextNavy);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    File1 = &add(Kind::FileListBox, "File1", 3240, 720, 5500, 1800, Frame3);
    Label2 = &add(Kind::Label, "Label2", 3240, 2640, 5500, 255, Frame3);
    Label2->setCaption("Double-click a file to open it in the text editor");
    Label2->setForeColor(kTextRed);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    Command5 = &add(Kind::CommandButton, "Command5", 3240, 3120, 2655, 375, Frame3);
    Command5->setCaption("Cancel");
    Command4 = &add(Kind::CommandButton, "Command4", 6240, 3120, 2500, 375, Frame3);
    Command4->setCaption("Select the highlighted file");
    Command4->setEnabled(false);
    Frame2 = &add(Kind::Frame, "Frame2", 120, 6360, 9000, 3615);
    Frame2->setCaption("Copy/paste plot data");
    Text2 = &add(Kind::TextBox, "Text2", 120, 360, 8700, 2655, Frame2);
    Text2->setMultiLine(true);
    Text2->setScrollBars(3);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 3120, 2655, 375, Frame2);
    Command1->setCaption("Cancel");
    Command3 = &add(Kind::CommandButton, "Command3", 3120, 3120, 2655, 375, Frame2);
    Command3->setCaption("Make plot");
    Command3->setVisible(false);
    Command2 = &add(Kind::CommandButton, "Command2", 6240, 3120, 2580, 375, Frame2);
    Command2->setCaption("Check data validity");

    // These two drive the list boxes given to them, so they are made after the controls exist and
    // before their change handlers are set below.
    drives_ = std::make_unique<DriveList>(*Drive1);
    folders_ = std::make_unique<FolderList>(*Dir1);

    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    drives_->onChange = [this] { DriveChange(); };
    // A new folder makes the earlier choice meaningless, so the select button goes off before the
    // files are listed again.
    folders_->onChange = [this] {
      Command4->setEnabled(false);
      ListFiles();
      Label0->setCaption(" Search for a plot data file");
    };
    File1->onClick = [this] { Label0->setCaption(" Search for a plot data file"); };
    // The double-click is what enables the select button. Command4 then reads whichever file is
    // highlighted at that moment, not necessarily the one that was double-clicked.
    File1->onDblClick = [this] {
      Command4->setEnabled(true);
      Label0->setCaption(" Search for a plot data file");
      // Only the desktop's own text editor is started, never a program found on a drive;
      // the file is read all the same.
      if (const std::string path = HighlightedPath(); !path.empty()) ShowInTextEditor(path);
    };
    Command4->onClick = [this] { ReadHighlightedFile(); };
    Command5->onClick = [] { ShowFormByName("FILEVIEW0"); };
    Command1->onClick = [] { ShowFormByName("FILEVIEW0"); };
    // Blanks and line breaks alone count as no data. This handler is the one place that enables
    // the check button, so after a rejected check the text has to change before it can be checked
    // again.
    Text2->onChange = [this] {
      const bool blank = TrimBlanks(Text2->text()).find_first_not_of("\r\n") == std::string_view::npos;
      Command2->setEnabled(!blank);
      Frame2->setCaption(blank ? "Copy/paste plot data" : "Check plot data");
      Label0->setCaption(" " + Frame2->caption());
    };
    Command2->onClick = [this] { CheckText(); };
    Command3->onClick = [this] {
      // One hand-over at a time: the button stays off while the files are written.
      Command3->setEnabled(false);
      setMousePointer(11);
      if (F().SurfaceFormat == 1)
        HandOverToSurfView(*this);
      else
        HandOverToCurveView(*this);
    };
  }

 private:
  // Arranges the form for the chosen mode and format, then sets up the folder search. The search
  // is filled in paste mode too.
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Text2);
    // Frame2 is created below the search frame, near the lower edge of the window. It is moved
    // onto the same place, as the two are alternatives.
    Frame2->move(Frame3->left(), Frame3->top(), Frame2->width(), Frame2->height());
    if (F().SearchMode == 1) {
      Label0->setCaption(" Search for a plot data file");
      Frame2->setVisible(false);
      Frame3->setVisible(true);
    } else {
      Frame2->setVisible(true);
      Frame3->setVisible(false);
      Label0->setCaption(" Copy/Paste plot data");
    }
    const bool surface = F().SurfaceFormat == 1;
    Frame1->setCaption(surface ? "Data file format for plotting a function z = f(x,y):"
                               : "Data file format for plotting a function y = f(x):");
    Text1->setText(surface ? SurfaceFormatText() : CurveFormatText());
    if (TrimBlanks(Text2->text()).find_first_not_of("\r\n") == std::string_view::npos) Command2->setEnabled(false);
    show();
    if (Frame2->visible()) Text2->setFocus();
    // Browsing only reads: any readable place may be opened. The search
    // begins in the start-up folder, where the user keeps the data.
    const std::string home = StartPlace();
    drives_->Fill(DriveOf(home));
    // Tries the start folder, then the top of its drive, then the home folder; each attempt is
    // made only if the one before failed.
    if (!folders_->SetPath(home) && !folders_->SetPath(drives_->drive())) folders_->SetPath(ui::HomeFolder());
    ListFiles();
    // Lets the list reach down to the label below it: 2640 - 720 = 1920 with the sizes above.
    File1->setHeight(Label2->top() - File1->top());
  }

  // The start folder of the session, or the home folder when none is set.
  static std::string StartPlace() { return S().StartFolder.empty() ? ui::HomeFolder() : S().StartFolder; }

  void ListFiles() {
    File1->clear();
    for (const std::string& name : MatchingFiles(folders_->path(), "*.txt")) File1->addItem(name);
  }

  // On an unreadable drive the user is told, and both lists go back to the start folder, so that
  // the drive shown and the folder shown still belong together.
  void DriveChange() {
    const std::string drive = drives_->drive();
    if (folders_->SetPath(drive)) {
      Command4->setEnabled(false);
      Label0->setCaption(" Search for a plot data file");
      return;
    }
    ShowMessage("The folder " + drive + " cannot be read!", 0, "Oops!");
    const std::string home = StartPlace();
    drives_->Select(DriveOf(home));
    if (!folders_->SetPath(home)) folders_->SetPath(ui::HomeFolder());
  }

  // Returns an empty string when no row is highlighted; callers must test for that before they use
  // the path.
  std::string HighlightedPath() const {
    const int i = File1->listIndex();
    if (i < 0 || i >= File1->listCount()) return {};
    return ui::JoinPath(folders_->path(), File1->list(i));
  }

  // Loads the highlighted file into the editor and changes over to it. On failure the search stays
  // open with the cause in the title, and the select button remains off until the next
  // double-click.
  void ReadHighlightedFile() {
    Command4->setEnabled(false);
    Label0->setCaption(" Reading file");
    const std::string path = HighlightedPath();
    File1->setEnabled(false);
    setMousePointer(11);
    Label0->setCaption(" Reading file " + path + ": WAIT ...");
    Label0->refresh();
    // Without a highlighted file a failure is built directly, so the branch below handles it like
    // a file that cannot be read and no empty path reaches the reader.
    const auto text = path.empty() ? ReadResult<std::string>(ReadFailure::OfFile(path)) : ReadPlotDataText(path);
    if (!text) {
      // The window stays usable: the search goes on.
      Label0->setCaption(" The file " + path + " cannot be read" + CauseSuffix(text.failure().cause));
      File1->setEnabled(true);
      setMousePointer(0);
      return;
    }
    // From here the file's text is treated as pasted data: the user can edit it, and it passes
    // through the same check. The file itself is not written to.
    Text2->setText(*text);
    Frame3->setVisible(false);
    Frame2->move(Frame3->left(), Frame3->top(), Frame2->width(), Frame2->height());
    Frame2->setVisible(true);
    Label0->setCaption(" Check the validity of this plot data");
    F().SearchMode = 0;
    File1->setEnabled(true);
    setMousePointer(0);
  }

  // Writes the raw text to the work copy, checks it, and on success replaces the copy with the
  // parsed data. The text box is locked during the check and stays locked after a success, so the
  // text on screen cannot drift away from the data on disk. Each failure unlocks it.
  void CheckText() {
    Command2->setEnabled(false);
    setMousePointer(11);
    Text2->setEnabled(false);
    FileViewState& f = F();
    f.PlotDataPath = SurfaceGridShownName(kWorkCopy);
    const fs::path copy = DiskPath(f.PlotDataPath);
    // Writing the text first shows whether the place can be written to before the data is
    // examined.
    if (!ReplaceFileContents(copy, Text2->text() + "\r\n")) {
      setMousePointer(0);
      Text2->setEnabled(true);
      Label0->setCaption(" The plot data cannot be written to " + f.PlotDataPath + WriteFailureSuffix(copy) + "!");
      return;
    }
    const std::string text = Text2->text();
    const PlotDataCheck r = f.SurfaceFormat == 1 ? CheckSurfaceText(text) : CheckCurveText(text);
    // Kept for the surface viewer, which gets its caption in a file of its own. For a curve the
    // caption is part of the data file.
    f.PlotCaption = r.caption;
    if (!r.message.empty()) ShowMessage(r.message, 0, "Data error");
    bool ok = r.ok;
    if (ok) {
      // Replaces the raw text with the values the check has read, so the viewer works from exactly
      // what was accepted.
      const bool written = f.SurfaceFormat == 1 ? WriteSurfaceGrid(copy, r.grid)
                                                : WriteCurveDataFile(copy, CurveData{r.caption, r.x, r.y});
      if (!written) {
        ok = false;
        Label0->setCaption(" The plot data cannot be written to " + f.PlotDataPath + WriteFailureSuffix(copy) + "!");
      }
    } else {
      Label0->setCaption(r.title);
      // The check decides whether the copy of rejected data goes. The path is cleared along with
      // the file, so that it does not point to something deleted.
      if (r.dropWorkCopy) {
        Remove(f.PlotDataPath);
        f.PlotDataPath.clear();
      }
    }
    setMousePointer(0);
    if (!ok) {
      Text2->setEnabled(true);
      return;
    }
    // The plot button takes the place of the check button, so the next step is where the user last
    // clicked.
    Command3->setLeft(Command2->left());
    Command2->setVisible(false);
    Command3->setVisible(true);
    Command3->setEnabled(true);
    Label0->setCaption(" Plot data is OK. Proceed to plot.");
  }

  // When the viewer's start reports failure the module ends.
  static void Hand(ui::Form& form, const char* viewer) {
    if (!StartModule(viewer)) EndModule();
    form.setMousePointer(0);
  }

  // Ends a hand-over that could not be written. The plot button is enabled again, so the user can
  // retry with the data already checked.
  void Refuse(const std::string& what) {
    setMousePointer(0);
    ShowMessage(what + " cannot be written" + WriteFailureSuffix(DiskPath(what)) + ". The plot cannot be shown.", 0,
                "Error in module " + ProgramName());
    Command3->setEnabled(true);
  }

  // The hand-over file passes on the path of the data and not the data itself, so the work copy
  // has to stay on disk for the viewer.
  void HandOverToCurveView(ui::Form& form) {
    const std::string handOver = SurfaceGridShownName(kCurveViewFile);
    if (!WriteCurveViewHandOver(DiskPath(handOver), F().PlotDataPath, kProgramFile)) return Refuse(handOver);
    Hand(form, "CURVEVIEW");
  }

  // The surface viewer is given a caption file and a grid file under fixed names. The order allows
  // a retry: the work copy is removed last, so if either write fails it is still there for the
  // next click.
  void HandOverToSurfView(ui::Form& form) {
    FileViewState& f = F();
    const std::string caption = ui::JoinPath(S().WorkFolder, kPlotCaptionFile);
    if (!WritePlotCaption(caption, f.PlotCaption, kProgramFile)) return Refuse(caption);
    const std::string grid = SurfaceGridShownName(kSurfaceGridFile);
    std::string bytes;
    // Copies the bytes unchanged, as the check has already written the work copy in grid form. The
    // replacement is attempted only if the read succeeded, so a failed read leaves the grid file
    // alone.
    if (!ReadFileContents(DiskPath(f.PlotDataPath), bytes) || !ReplaceFileContents(DiskPath(grid), bytes))
      return Refuse(grid);
    Remove(f.PlotDataPath);
    Hand(form, "SURFVIEW");
  }

  Control *Label0, *Frame1, *Text1, *Frame3, *Drive1, *Dir1, *Label1, *File1, *Label2, *Command5, *Command4, *Frame2,
      *Text2, *Command1, *Command3, *Command2;
  std::unique_ptr<DriveList> drives_;
  std::unique_ptr<FolderList> folders_;
};

}  // namespace

// The rules as shown to the user. They are plain text and enforce nothing; CheckCurveText does the
// checking, so a changed rule has to be changed in both.
std::string CurveFormatText() {
  std::string t;
  AddLines(t, {"Picture caption    (as text)", "x(1) y(1)", "x(2) y(2)", ".........", "x(n) y(n)", "",
               "The x(i)'s are the values on the X axis, with corresponding values y(i) on the Y axis. The x(i)'s "
               "have to be increasing, x(1) < x(2) < ... < x(n), but not necessarily with equal increments.",
               "",
               "The value of n has to be at least 3. The file has to be a text file (*.txt). The x(i) and y(i) "
               "values have to be separated by at least one space."});
  return t;
}

// Describes six heading lines followed by the matrix, one row for each x value. The smallest grid,
// n = m = 5, therefore has 25 function values after the headings.
std::string SurfaceFormatText() {
  const char* const rules =
      "The values of n and m have to be at least 5. The file has to be a text file (*.txt). The z(i,j)'s "
      "have to be separated by at least one space.";
  std::string t;
  AddLines(t, {"Picture caption           (as text)", "Name of variable x        (as text)",
               "Name of variable y        (as text)", "MinX MaxX                 (mininum and maximum values of x)",
               "MinY MaxY                 (mininum and maximum values of y)",
               "n m                       (number of x and y values, respectively)", "z(1,1) z(1,2) .... z(1,m)",
               "z(2,1) z(2,2) .... z(2,m)", "......................... (function values, as an n x m matrix)",
               "z(n,1) z(n,2) .... z(n,m)", "", rules});
  return t;
}

// The names must match those used with ShowFormByName above. Each form is built by its factory
// when it is called for, not at registration.
void RegisterForms() {
  ui::RegisterForm("FILEVIEW0", [] { return std::make_unique<FileView0>(); });
  ui::RegisterForm("FILEVIEWCP", [] { return std::make_unique<FileViewCp>(); });
}

}  // namespace tav::fileview

/*
 * Shows a surface grid read from a file as an opaque picture that can be turned, resized, saved as
 * a bitmap and copied with its data. Start, Turn and Resize set the angles or the picture size and
 * then call DrawSurface, which loads the grid on first use, projects it and paints the resulting
 * steps. When DrawSurface returns false, its caller must follow with EnterFlatState, or the Cancel
 * button stays disabled. The grid, its file paths and the resize state live in one static
 * SurfaceState behind V(), while the angles belong to the form.
 */
#include "analysis/descriptive/SURFVIEW/surface_view.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/file_replace.h"
#include "files/viewer_handover.h"
#include "files/write_failure.h"
#include "forms/picture_help.h"
#include "forms/unappended_text.h"
#include "num/plotting/surface_projection.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"
#include "text/plotting/surface_export.h"

namespace tav::surfview {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

namespace {

// Controls are measured in twips, while ProjectSurface is given pixels and its steps are
// multiplied back by this value. A picture 6585 wide is projected as 439 pixels.
constexpr double kTwips = 15.0;  // a pixel

// What one run keeps of the grid: it is read once, by the first drawing.
struct SurfaceState {
  bool GridLoaded = false;
  SurfaceGrid Grid;
  // Empty until LoadSurfaceGrid fills them. An empty help or CSV path after loading means that
  // this export failed, and CopyPlotData then reports the file instead of copying it.
  std::string SurfaceFilePath, SurfaceHelpPath, SurfaceCsvPath;
  // Resize state of the two scroll bars.
  bool widthTaken = false, heightTaken = false;
  // The picture size when its bar was first handled. Each resize starts from this size and not
  // from the current one, so repeated changes do not add up.
  double width0 = 0, height0 = 0;
  // The scroll values already applied, in tenths of the full size. They let Resize skip a change
  // event that brings nothing new.
  int lastH = 10, lastV = 10;
};
SurfaceState& V() {
  static SurfaceState s;
  return s;
}

std::string Folder() { return SurfaceGridFolder(); }

// Title and return program come from the caption file in the work folder through a new call each
// time; SurfaceState keeps no copy of them.
PlotCaption Caption() { return ReadPlotCaption(InFolder(S().WorkFolder, kPlotCaptionFile)); }

// The surface file of this run read once, with the export files written
// beside it. False after the fatal message (the program then ends).
bool LoadSurfaceGrid() {
  SurfaceState& s = V();
  if (s.GridLoaded) return true;
  // Used only to choose the folder name in the failure message below; the paths themselves are
  // built from Folder().
  const bool data = DataFolderWritable() == 1;
  const std::string folder = Folder();
  s.SurfaceFilePath = InFolder(folder, kSurfaceGridFile);
  s.SurfaceHelpPath = InFolder(folder, kSurfaceHelpFile);
  s.SurfaceCsvPath = InFolder(folder, kSurfaceCsvFile);
  const std::string shown = SurfaceGridShownName(kSurfaceGridFile);
  std::error_code ec;
  if (!fs::exists(s.SurfaceFilePath, ec)) {
    ShowMessage("File " + ShownPath(shown) + " is missing", 0, "Fatal error in module " + ProgramName());
    // Here and after the damaged-file message the code relies on EndModule not returning: further
    // down the grid is dereferenced without another test.
    EndModule();
  }
  // A grid that cannot be read whole is not drawn in part: a value that is
  // no finite number would leave holes in the surface, or none of it.
  const auto grid = ReadSurfaceGrid(s.SurfaceFilePath);
  if (!grid) {
    const std::string& cause = grid.failure().cause;
    ShowMessage("File " + ShownPath(shown) + " is damaged:\r\n" + (cause.empty() ? "it cannot be read" : cause), 0,
                "Fatal error in module " + ProgramName());
    EndModule();
  }
  s.Grid = *grid;
  const std::string caption = Caption().caption;
  // The exports are a convenience: a failure leaves the plot as it is, but
  // the user is told, and an export left by an earlier surface is never
  // copied as this one's (its path is dropped).
  std::string failed;
  // Each pair holds a pointer to the path in the state, so the clear() in the loop reaches
  // SurfaceState and not a copy. One failed export does not stop the other, and both are reported
  // in a single message.
  for (auto [path, text] : {std::pair{&s.SurfaceHelpPath, SurfaceHelpText(s.Grid, caption)},
                            std::pair{&s.SurfaceCsvPath, SurfaceCsvText(s.Grid, caption)}}) {
    std::string cause;
    if (ReplaceFileContents(*path, text, {}, &cause)) continue;
    failed += "\r\n" + fs::path(*path).filename().string() + (cause.empty() ? "" : " (" + cause + ")");
    path->clear();
  }
  if (!failed.empty())
    ShowMessage(
        "These files could not be written to " + (data ? std::string(kDataFolder) : S().WorkFolder) + ":" + failed, 0,
        ProgramName());
  // Set also when an export failed, so later drawings neither read the grid nor try the exports
  // again.
  s.GridLoaded = true;
  return true;
}

// Fills a triangle around the centre of the box, scaled by its shorter side so that it stays
// inside. In a 480 by 480 box r is 153.6, so the left arrow has its tip at 86.4 and its base at
// 393.6. The y axis points down, which is why the up arrow has its tip at cy - r.
void DrawArrow(Control& box, int direction) {  // 0 left, 1 right, 2 up, 3 down
  box.cls();
  const double w = box.width(), h = box.height();
  const double cx = w / 2, cy = h / 2, r = 0.32 * std::min(w, h);
  std::vector<std::pair<double, double>> p;
  switch (direction) {
    case 0:
      p = {{cx - r, cy}, {cx + r, cy - r}, {cx + r, cy + r}};
      break;
    case 1:
      p = {{cx + r, cy}, {cx - r, cy - r}, {cx - r, cy + r}};
      break;
    case 2:
      p = {{cx, cy - r}, {cx - r, cy + r}, {cx + r, cy + r}};
      break;
    default:
      p = {{cx, cy + r}, {cx - r, cy - r}, {cx + r, cy - r}};
      break;
  }
  box.fillPolygon(p, ui::Rgb(0, 0, 128));
}

// The one window of the program. It moves from a start state, set in onLoad, to the drawn state,
// set by Start and DrawSurface, or to the flat state, where only cancelling is left among the
// buttons.
class Plot3D : public ui::Form {
 public:
  Plot3D() : Form("Plot3D") {
    move(-15, 285, 9480, 6870);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9255, 255);
    Label0->setCaption(" 3 Dimensional plot");
    Picture1 = &add(Kind::PictureBox, "Picture1", 0, 480, 6585, 4900);
    Picture1->setBackColor(kWhite);
    VScroll1 = &add(Kind::VScrollBar, "VScroll1", 6600, 480, 255, 4900);
    VScroll1->setRange(0, 10);
    VScroll1->setValue(10);
    HScroll1 = &add(Kind::HScrollBar, "HScroll1", 0, 5400, 6825, 255);
    HScroll1->setRange(0, 10);
    HScroll1->setValue(0);
    Label2 = &add(Kind::Label, "Label2", 120, 6000, 6375, 375);
    Label2->setCaption("Use the scroll bars to resize the picture ");
    Frame1 = &add(Kind::Frame, "Frame1", 6960, 480, 2055, 2175);
    Frame1->setCaption("Turn viewpoint");
    ArrowLeft = &add(Kind::PictureBox, "ArrowLeft", 720, 360, 480, 480, Frame1);
    ArrowRight = &add(Kind::PictureBox, "ArrowRight", 1440, 360, 480, 480, Frame1);
    ArrowUp = &add(Kind::PictureBox, "ArrowUp", 120, 960, 480, 480, Frame1);
    ArrowDown = &add(Kind::PictureBox, "ArrowDown", 120, 1560, 480, 480, Frame1);
    Label3 = &add(Kind::Label, "Label3", 720, 960, 1215, 1095, Frame1);
    Label3->setCaption("Viewpoint in degrees:");
    Label3->setBackColor(kWhite);
    Label3->setBorderStyle(1);
    Label3->setWordWrap(true);
    Label1 = &add(Kind::Label, "Label1", 6960, 2760, 2055, 2175);
    Label1->setCaption(
        "Note that the picture has been rescaled to fit in the unit box. Moreover, the picture may look ragged at "
        "some viewpoints. If so, turn it, and/or increase the number of grid points.");
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Command3 = &add(Kind::CommandButton, "Command3", 6960, 5040, 2055, 375);
    Command3->setCaption("Start");
    // Lies exactly over Command3, so the two must not be visible together: onLoad hides this one,
    // and Start swaps them.
    Command4 = &add(Kind::CommandButton, "Command4", 6960, 5040, 2055, 375);
    Command4->setCaption("How to print pictures");
    Command2 = &add(Kind::CommandButton, "Command2", 6960, 5520, 2055, 372);
    Command2->setCaption("Save picture");
    Command1 = &add(Kind::CommandButton, "Command1", 6960, 6000, 2055, 372);
    Command1->setCaption("Done");

    // Before Start is pressed, the viewpoint controls and scroll bars are hidden and saving is
    // disabled, because there is no picture yet to act on.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* c : {Label2, Frame1, Label3, Label1, Command2, Command1})
        if (c->hasFont()) c->setFontBold(true);
      Command2->setEnabled(false);
      Command4->setVisible(false);
      Label0->setCaption(" " + std::string(TrimBlanks(Caption().caption)));
      Command1->setCaption("Cancel");
      for (Control* c : {Label1, Frame1, VScroll1, HScroll1, Label2}) c->setVisible(false);
      show();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command3->onClick = [this] { Start(); };
    Command4->onClick = [] { ShowSideForm("APicPrn"); };
    Command2->onClick = [this] { Save(); };
    Command1->onClick = [this] { Done(); };
    // Builds one handler per arrow with its own copy of the two steps in degrees. It serves click
    // and double click alike, so the second of two quick clicks also turns the surface.
    const auto turn = [this](int dh, int dv) { return [this, dh, dv] { Turn(dh, dv); }; };
    for (auto [arrow, dh, dv] : {std::tuple{ArrowLeft, -5, 0}, std::tuple{ArrowRight, 5, 0}, std::tuple{ArrowUp, 0, 5},
                                 std::tuple{ArrowDown, 0, -5}}) {
      arrow->onClick = turn(dh, dv);
      arrow->onDblClick = turn(dh, dv);
    }
    HScroll1->onChange = [this] { Resize(true); };
    VScroll1->onChange = [this] { Resize(false); };
  }

 private:
  void SetAngles(int hDegrees, int vDegrees) {
    hDeg_ = hDegrees;
    vDeg_ = vDegrees;
  }

  // Switches the mouse pointer along with the arrows. DrawSurface therefore has to set the pointer
  // back to 0 itself after disabling the arrows for a flat surface.
  void SetTurnArrowsEnabled(bool on) {
    for (Control* a : {ArrowLeft, ArrowRight, ArrowUp, ArrowDown}) a->setEnabled(on);
    setMousePointer(on ? 0 : 11);
  }

  // Must run after the other changes of visibility, since it hides what Start has just shown. It
  // also enables Command1 again, which DrawSurface leaves disabled when it returns false.
  void EnterFlatState() {
    for (Control* c : {Command4, Command3, Command2, Label1, Frame1}) c->setVisible(false);
    Command1->setVisible(true);
    Command1->setEnabled(true);
    Command1->setCaption("Cancel");
  }

  // Both bars are set to full size before the first drawing. If that raises a change event, Resize
  // only records the picture size, because 10 equals the last value.
  void Start() {
    VScroll1->setVisible(true);
    HScroll1->setVisible(true);
    Label2->setVisible(true);
    HScroll1->setValue(10);
    VScroll1->setValue(10);
    SetAngles(25, 25);
    // The result is kept and acted on at the end, because the lines between show Frame1 and
    // Command4, which the flat state must hide again.
    const bool flat = !DrawSurface();
    Command2->setEnabled(true);
    Frame1->setVisible(true);
    // The arrows are drawn once their frame shows them.
    DrawArrow(*ArrowLeft, 0);
    DrawArrow(*ArrowRight, 1);
    DrawArrow(*ArrowUp, 2);
    DrawArrow(*ArrowDown, 3);
    Command4->setVisible(true);
    Command3->setVisible(false);
    if (flat) return EnterFlatState();
    if (DataFolderWritable() != 1) Command4->setVisible(false);
  }

  // The arrows are off while the surface is redrawn, so no second turn can be started from them.
  // They come back on even for a flat surface, but EnterFlatState then hides their frame.
  void Turn(int dh, int dv) {
    SetTurnArrowsEnabled(false);
    SetAngles(TurnedAngle(hDeg_, dh), TurnedAngle(vDeg_, dv));
    const bool drawn = DrawSurface();
    SetTurnArrowsEnabled(true);
    if (!drawn) EnterFlatState();
  }

  // Serves both scroll bars: the references pick the width or the height state, and the rest of
  // the code is shared. A value of 7 makes the picture 7/10 of its first size, so a width of 6585
  // becomes 4609.5.
  void Resize(bool horizontal) {
    SurfaceState& s = V();
    Control* bar = horizontal ? HScroll1 : VScroll1;
    bool& taken = horizontal ? s.widthTaken : s.heightTaken;
    double& size0 = horizontal ? s.width0 : s.height0;
    int& last = horizontal ? s.lastH : s.lastV;
    if (!taken) {
      taken = true;
      size0 = horizontal ? Picture1->width() : Picture1->height();
      last = 10;
    }
    int value = bar->value();
    // Half size is the smallest allowed. If setValue raises onChange, the nested call does the
    // resizing and updates last through the reference; this call then finds value equal to last
    // and returns.
    if (value < 5) {
      value = 5;
      bar->setValue(5);
    }
    if (value == last) return;
    last = value;
    if (horizontal)
      Picture1->setWidth(size0 * value / 10);
    else
      Picture1->setHeight(size0 * value / 10);
    // Before Start has loaded the grid only the size changes; drawing here would load the surface
    // too early.
    if (!s.GridLoaded) return;
    const bool drawn = DrawSurface();
    Picture1->setFocus();
    if (!drawn) EnterFlatState();
  }

  // Draws the surface for the current angles and picture size; false when
  // it is flat and nothing was drawn.
  bool DrawSurface() {
    // Command1 stays off during the drawing and is enabled again only on the successful path at
    // the end.
    Command1->setEnabled(false);
    Picture1->setVisible(true);
    Picture1->cls();
    if (!LoadSurfaceGrid()) return false;
    const double pi = 4 * std::atan(1.0);
    // Degrees to radians: the starting angle of 25 becomes about 0.436.
    const auto view = SurfaceViewpoint(2 * pi * hDeg_ / 360, 2 * pi * vDeg_ / 360);
    const SurfaceGrid& g = V().Grid;
    const double W = Picture1->width() / kTwips, H = Picture1->height() / kTwips;
    const std::string line1 = "Axis 1: " + g.xName, line2 = "Axis 2: " + g.yName;
    const double lineHeight = Picture1->textHeight(line1) / kTwips;
    // The last argument is the height of the two axis lines printed at the top of the picture, in
    // pixels like W and H.
    const SurfacePicture pic = ProjectSurface(g, view, W, H, 2 * lineHeight);
    if (pic.flat) {
      Label0->setCaption(" Figure is flat");
      SetTurnArrowsEnabled(false);
      setMousePointer(0);
      Command2->setEnabled(false);
      Command3->setEnabled(false);
      return false;
    }
    Label1->setVisible(true);
    Command1->setCaption("Done");
    Command3->setVisible(false);
    Command2->setEnabled(true);
    Label0->setCaption(" " + Caption().caption);
    Label3->setCaption("Viewpoint in degrees:\r\n>:   " + std::to_string(hDeg_) + "\r\n^:   " + std::to_string(vDeg_));
    Picture1->drawText(0, 0, line1, kBlack);
    Picture1->drawText(0, lineHeight * kTwips, line2, kBlack);
    // The steps must be painted in the order given, because a later triangle covers what lies
    // under it.
    for (const SurfaceStep& st : pic.steps) {
      switch (st.kind) {
        case SurfaceStep::Kind::Line:
          Picture1->drawLine(st.x[0] * kTwips, st.y[0] * kTwips, st.x[1] * kTwips, st.y[1] * kTwips, kBlack);
          break;
        case SurfaceStep::Kind::Label:
          Picture1->drawText(st.x[0] * kTwips, st.y[0] * kTwips, st.text, kBlack);
          break;
        case SurfaceStep::Kind::Triangle: {
          std::vector<std::pair<double, double>> p;
          p.reserve(3);
          for (int h = 0; h < 3; ++h) p.emplace_back(st.x[h] * kTwips, st.y[h] * kTwips);
          // The white fill hides the lines already painted behind this triangle and makes the
          // surface opaque; the outline has to follow, or the fill would cover it.
          Picture1->fillPolygon(p, kWhite);
          for (int h = 0; h < 3; ++h)
            Picture1->drawLine(p[h].first, p[h].second, p[(h + 1) % 3].first, p[(h + 1) % 3].second, kBlack);
          break;
        }
      }
    }
    setMousePointer(0);
    Command1->setEnabled(true);
    return true;
  }

  // Saves the picture under the first unused number. After a successful save the button stays off
  // until the next drawing enables it, so the same view is not stored twice in a row.
  void Save() {
    Command2->setEnabled(false);
    const bool data = DataFolderWritable() == 1;
    // shownFolder is the name the user reads, folder the one used for file access; they differ
    // only when the data folder is used.
    std::string shownFolder = kDataFolder, folder = ui::ResolveCase(kDataFolder);
    if (!data) {
      if (MessageBox("Picture will be stored in folder " + S().WorkFolder, 1, "Store picture") != 1) return;
      shownFolder = folder = S().WorkFolder;
    }
    setMousePointer(11);
    std::optional<int> number;
    for (int n = 1; n <= 32767; ++n) {
      if (FileExists(InFolder(folder, "D3" + Digits(n) + ".BMP")) != 1) {
        number = n;
        break;
      }
    }
    // With all 32767 numbers taken the name is empty, and the test of number below then skips the
    // save and goes straight to the message.
    const std::string name = number ? "D3" + Digits(*number) + ".BMP" : "";
    const std::string shown = shownFolder + (data ? "\\" : "/") + name;
    if (!number || !SavePictureFile(*Picture1, ui::JoinPath(folder, name))) {
      setMousePointer(0);
      ShowMessage("The picture could not be saved in " + shownFolder + WriteFailureSuffix(folder) + ".", 0,
                  ProgramName());
      Command2->setEnabled(true);
      return;
    }
    Label0->setCaption(" Plot saved as " + ShownPath(shown));
    if (!data) {
      // A convenience: the picture is saved and named above whether or not it opens.
      (void)ui::OpenInImageProgram(ui::JoinPath(folder, name));
      setMousePointer(0);
      return;
    }
    // Reached only with a writable data folder: a note with the caption, the axis names, their
    // ranges and the picture file is appended to the output text.
    const SurfaceGrid& g = V().Grid;
    const auto bound = [](double v) { return std::string(TrimBlanks(NumToText(v))); };
    const std::string note = "\r\n" + Caption().caption + "\r\nx(1) = " + g.xName + "\r\nwith range [" + bound(g.xMin) +
                             "," + bound(g.xMax) + "]\r\nand x(2) = " + g.yName + "\r\nwith range [" + bound(g.yMin) +
                             "," + bound(g.yMax) + "]\r\nInsert picture file " + shown + "\r\n";
    const OutputAppend appended = AppendOutputText(OutputTextPath(), note);
    setMousePointer(0);
    SayUnappendedText(appended, "The note of the picture", ProgramName());
  }

  // Pads with zeros to six digits, so 12 gives 000012 and the file D3000012.BMP. A longer number
  // would be kept whole, as the min stops the subtraction from going below zero.
  static std::string Digits(int n) {
    std::string d = std::to_string(n);
    return std::string(6 - std::min<size_t>(6, d.size()), '0') + d;
  }

  void Done() {
    // One copy at a time: the buttons stay off until the files are written.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    SurfaceState& s = V();
    if (MessageBox("Would you like to save the data involved? If so, the data will be stored as files PlotData.txt "
                   "and PlotData.csv in a folder you choose, together with file PlotDataHelp.txt which explains how "
                   "to interpret the files PlotData.txt and PlotData.csv.",
                   4, "Plot data") == 6) {
      if (!s.GridLoaded) {
        ShowMessage("There are no plot data yet: the surface has not been drawn.", 0, "Plot data");
      } else {
        const std::string folder(
            TrimBlanks(InputBox("Folder for the files PlotData.txt, PlotDataHelp.txt and PlotData.csv:", "Plot data",
                                fs::absolute(ui::ResolveCase(kDataFolder)).string())
                           .value_or(std::string())));
        // A cancelled or blank input gives an empty folder, which means no copy; the program still
        // goes on to close.
        if (!folder.empty()) CopyPlotData(folder);
      }
    }
    if (S().TestRun == 1) EndModule();
    setMousePointer(11);
    const PlotCaption c = Caption();
    // Without a return program, or when it cannot be started, the module simply ends.
    if (c.returnProgram && StartModule(*c.returnProgram)) return;
    EndModule();
  }

  // Copies the files on disk under their new names, not the grid in memory. Each file is tried
  // even if an earlier one failed.
  void CopyPlotData(const std::string& folder) {
    const SurfaceState& s = V();
    std::error_code ec;
    // The error code is not examined here: a folder that could not be made shows up as failed
    // writes in the message below.
    fs::create_directories(folder, ec);
    std::string failed;
    for (auto [from, to] :
         {std::pair{s.SurfaceFilePath, "PlotData.txt"}, std::pair{s.SurfaceHelpPath, "PlotDataHelp.txt"},
          std::pair{s.SurfaceCsvPath, "PlotData.csv"}}) {
      std::string bytes, cause;
      if (from.empty()) {
        failed += std::string("\r\n") + to + " (not made for this plot)";
        continue;
      }
      if (!ReadFileContents(from, bytes, &cause) || !ReplaceFileContents(ui::JoinPath(folder, to), bytes, {}, &cause))
        failed += std::string("\r\n") + to + (cause.empty() ? "" : " (" + cause + ")");
    }
    if (!failed.empty()) ShowMessage("These files could not be written to " + folder + ":" + failed, 0, "Plot data");
  }

  int hDeg_ = 25, vDeg_ = 25;
  Control *Label0, *Picture1, *VScroll1, *HScroll1, *Label2, *Frame1, *ArrowLeft, *ArrowRight, *ArrowUp, *ArrowDown,
      *Label3, *Label1, *Command3, *Command4, *Command2, *Command1;
};

}  // namespace

// The name must match the firstForm that main sets.
void RegisterForms() {
  ui::RegisterForm("Plot3D", [] { return std::make_unique<Plot3D>(); });
}

}  // namespace tav::surfview

// BellViewOptions: Var[Y] and Corr(X,Y) first, then the grid sizes and the
// range; "Options OK" writes the density grid and its caption for the
// surface viewer and hands over to it.
#include <memory>

#include "common/control_number.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/session.h"
#include "files/viewer_handover.h"
#include "forms/command_button.h"
#include "forms/picture_help.h"
#include "num/demos/bivariate_normal_grid.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Kind;

// Collects the parameters of a density in two stages and turns them into files for the surface
// viewer. Load leaves the plot frame hidden; AcceptDensity checks the two values, freezes them and
// opens that frame; HandOver reads everything back from the controls, computes the grid, writes
// both files and starts the viewer. The controls are the sole store of the choices, so the hidden
// text boxes and the hidden Range label still supply the values used.
constexpr int kFewestGridPoints = 20;
constexpr int kMostGridPoints = 40;
// The explanation beside the lists names 30, and so the lists come up with it.
constexpr int kDefaultGridPoints = 30;

// The blank that NumToText puts before a number would otherwise split the minus sign from the
// digits in "from -5 to 5".
std::string Unblanked(double v) { return std::string(TrimBlanks(NumToText(v))); }

// Up to twelve decimals, and no decimal point left behind a whole number
// ("4", not "4."), which the caption and the labels would show.
std::string ParameterText(double v) {
  std::string t = FormatNum(v, "#########0.############");
  // The test for an empty text comes first because back() on an empty string is undefined.
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

class BellViewOptions : public ui::Form {
 public:
  BellViewOptions() : Form("BellViewOptions") {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Plot the bivariate normal density");
    AddDensityFrame();
    AddPlotFrame();
    AddCommandButton(*this, "Quit", "Cancel", 120, 5880, 1695).onClick = [] { EndModule(); };
    Command2 = &AddCommandButton(*this, "Command2", "Oops", 3840, 5880, 1695);
    Command2->onClick = [] { ShowFormByName("BellViewOptions"); };
    NewOptions = &AddCommandButton(*this, "NewOptions", "Options OK", 7560, 5880, 1695);
    NewOptions->onClick = [this] { HandOver(); };
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  void AddDensityFrame() {
    Frame1 = &add(Kind::Frame, "Frame1", 120, 360, 9240, 2175);
    Frame1->setCaption("Normal density options");
    Frame1->setForeColor(kTextNavy);
    ui::Control& text = add(Kind::Label, "Label4", 120, 300, 9000, 495, Frame1);
    text.setWordWrap(true);
    text.setBorderStyle(1);
    text.setBackColor(kWhite);
    text.setCaption(
        "The random variables X and Y are jointly normally distributed, with E[X] = E[Y] = 0, and Var[X] = 1. You "
        "may adjust Var[Y] and Corr(X,Y) :");
    Label5 = &add(Kind::Label, "Label5", 120, 1020, 1815, 255, Frame1);
    Label5->setCaption("Adjust Var[Y] =");
    VarY = &add(Kind::TextBox, "VarY", 1980, 960, 1215, 375, Frame1);
    VarY->setForeColor(kTextRed);
    VarY->setText("1");
    Label9 = &add(Kind::Label, "Label9", 3360, 1020, 1815, 255, Frame1);
    Label9->setCaption("and Corr(X,Y) =");
    Correlation = &add(Kind::TextBox, "Correlation", 5220, 960, 1215, 375, Frame1);
    Correlation->setForeColor(kTextRed);
    Correlation->setText("0");
    Label6 = &add(Kind::Label, "Label6", 6600, 1020, 1215, 255, Frame1);
    Label6->setCaption("and click ->");
    Command1 = &AddCommandButton(*this, "Command1", "OK", 7920, 960, 1095, Frame1);
    // As the default button it also answers the enter key, which Label7 tells the user.
    Command1->setDefault(true);
    Command1->onClick = [this] { AcceptDensity(); };
    Label7 = &add(Kind::Label, "Label7", 7320, 1560, 1695, 255, Frame1);
    Label7->setCaption("or hit enter key");
  }

  void AddPlotFrame() {
    Frame3 = &add(Kind::Frame, "Frame3", 120, 2700, 9240, 3000);
    Frame3->setCaption("Plot options");
    Frame3->setForeColor(kTextRed);
    add(Kind::Label, "Label1", 120, 300, 1215, 255, Frame3).setCaption("Gridpoints:");
    add(Kind::Label, "Label2", 120, 660, 255, 255, Frame3).setCaption("X");
    List1 = &add(Kind::ListBox, "List1", 420, 600, 855, 2175, Frame3);
    add(Kind::Label, "Label3", 1440, 660, 255, 255, Frame3).setCaption("Y");
    List2 = &add(Kind::ListBox, "List2", 1740, 600, 855, 2175, Frame3);
    Text1 = &add(Kind::TextBox, "Text1", 2880, 600, 3375, 1215, Frame3);
    Text1->setMultiLine(true);
    Text1->setScrollBars(0);
    Text1->setLocked(true);
    Label8 = &add(Kind::Label, "Label8", 2880, 2040, 3375, 255, Frame3);
    Label8->setCaption("Range of X and Y: from -5 to 5");
    // Holds the half-width of the range as bare text for HandOver, while Label8 shows it in words.
    // SetRange writes both, so they cannot drift apart.
    Range = &add(Kind::Label, "Range", 6480, 2040, 495, 255, Frame3);
    Range->setCaption("5");
    Range->setVisible(false);
    AddCommandButton(*this, "RangeDown", "Range down", 2880, 2400, 1575, Frame3).onClick = [this] {
      // Stops at 1: from the initial 5, four clicks reach the range -1 to 1 and further clicks
      // change nothing.
      SetRange(std::max(1.0, ControlNumber(*Range) - 1));
    };
    AddCommandButton(*this, "RangeUp", "Range up", 4680, 2400, 1575, Frame3).onClick = [this] {
      SetRange(ControlNumber(*Range) + 1);
    };
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    Command2->setVisible(false);
    for (ui::Control* list : {List1, List2}) {
      // Gives 21 entries, "20" to "40", in which index i stands for 20 + i points. GridPoints
      // relies on that order and on the first entry.
      for (int m = kFewestGridPoints; m <= kMostGridPoints; ++m) list->addItem(Unblanked(m));
      // Index 30 - 20 = 10, the entry "30".
      list->setListIndex(kDefaultGridPoints - kFewestGridPoints);
    }
    // Stays disabled until AcceptDensity has passed both values, so HandOver does not compute from
    // unjudged text.
    NewOptions->setEnabled(false);
    Text1->setText(
        "Click on the list boxes to adjust the number of gridpoints. The default numbers are 30 for X and Y. These "
        "gridpoints determine the resolution of the plot.");
    Frame3->setVisible(false);
    VarY->setFocus();
  }

  // The message takes the place of the caption of the frame and stays there in red until
  // AcceptDensity succeeds and restores it. The box gets a valid starting value back, so hitting
  // enter at once is accepted for that box.
  void Refuse(const char* message, ui::Control& box, const char* reset) {
    Frame1->setCaption(message);
    Frame1->setForeColor(kTextRed);
    box.setText(reset);
    box.setFocus();
  }

  // The values are judged as they will be shown and read back by "Options
  // OK": a variance that rounds to 0 or a correlation that rounds to 1 in
  // twelve decimals would leave a singular covariance matrix.
  void AcceptDensity() {
    const std::string v = ParameterText(ControlNumber(*VarY));
    // The negated comparison refuses a value that is not a number too, since any comparison with
    // it is false. The correlation is looked at after the variance has passed, so one click
    // reports one fault.
    if (!(ReadNumber(v).value > 0)) return Refuse("Choose Var[Y] > 0.", *VarY, "1");
    const std::string r = ParameterText(ControlNumber(*Correlation));
    const double rho = ReadNumber(r).value;
    if (!(rho > -1 && rho < 1)) return Refuse("Choose -1 < Corr(X,Y) < 1.", *Correlation, "0");
    // Puts the judged text into the boxes. HandOver reads these same digits again and quotes them
    // in the caption, so the plot and its caption agree with what was checked.
    VarY->setText(v);
    Correlation->setText(r);
    // Hiding the boxes freezes the values while keeping their text; Label5 and Label9 show them
    // from here on. To change them the user has "Oops".
    for (ui::Control* c : {Command1, VarY, Correlation, Label6, Label7}) c->setVisible(false);
    Label5->setCaption("Var[Y] = " + VarY->text());
    Label9->setCaption("Corr(X,Y) = " + Correlation->text());
    Label5->setForeColor(kTextRed);
    Label9->setForeColor(kTextRed);
    Frame1->setCaption("Normal density options");
    Frame1->setForeColor(kTextNavy);
    // Enabled before it is given the focus, because a disabled control cannot take it.
    NewOptions->setEnabled(true);
    NewOptions->setFocus();
    Command2->setVisible(true);
    Frame3->setVisible(true);
  }

  // Takes the half-width: 6 gives the text "from -6 to 6". The sign is written in front of the
  // text, so r has to be positive, which the stop at 1 in "Range down" ensures.
  void SetRange(double r) {
    const std::string text = Unblanked(r);
    Range->setCaption(text);
    Label8->setCaption("Range of X and Y: from -" + text + " to " + text);
  }

  // Turns the selected position into a number of points: index 0 gives 20, index 10 gives 30,
  // index 20 gives 40. A negative index, with no entry selected, gives the default.
  static int GridPoints(const ui::Control& list) {
    const int i = list.listIndex();
    return i < 0 ? kDefaultGridPoints : kFewestGridPoints + i;
  }

  void HandOver() {
    // Blocks a second click while the files are written and the viewer is started. Only the
    // failure to write enables the button again.
    NewOptions->setEnabled(false);
    setMousePointer(11);
    // The label holds whole numbers, since it starts at 5 and moves by 1, so the conversion drops
    // no fraction.
    const int range = static_cast<int16_t>(ControlNumber(*Range));
    const double v = ControlNumber(*VarY), r = ControlNumber(*Correlation);
    const std::string caption =
        "Bivariate normal density of (X,Y), with E[X]=E[Y]=0, Corr(X,Y)=" + Correlation->text() +
        ", Var[X]=1, Var[Y]=" + VarY->text();
    SurfaceGrid grid = BivariateNormalGrid(v, r, range, GridPoints(*List1), GridPoints(*List2));
    // The axis names carry the range to the viewer, for instance "X (from -5 to 5)".
    const std::string bounds = "(from -" + Range->caption() + " to " + Range->caption() + ")";
    grid.xName = "X " + bounds;
    grid.yName = "Y " + bounds;
    const std::string captionFile = ui::JoinPath(S().WorkFolder, kPlotCaptionFile);
    const std::string gridFile = InFolder(SurfaceGridFolder(), kSurfaceGridFile);
    // If the caption cannot be written the grid is not tried. Either failure ends here, before the
    // viewer could start on files that do not belong together; the pointer and the button are
    // restored so that the user can try again.
    if (!WritePlotCaption(captionFile, caption, ProgramName() + ".EXE") || !WriteSurfaceGrid(gridFile, grid)) {
      setMousePointer(0);
      ShowMessage("The surface cannot be written for the surface viewer" + SurfaceFilesCause() + ".", 0,
                  "Error in module " + ProgramName());
      NewOptions->setEnabled(true);
      return;
    }
    // A missing viewer has been reported; "Oops" and "Cancel" are left.
    if (!StartModule("SURFVIEW")) setMousePointer(0);
  }

  ui::Control *Label0 = nullptr, *Frame1 = nullptr, *Label5 = nullptr, *VarY = nullptr, *Label9 = nullptr;
  ui::Control *Correlation = nullptr, *Label6 = nullptr, *Command1 = nullptr, *Label7 = nullptr, *Frame3 = nullptr;
  ui::Control *List1 = nullptr, *List2 = nullptr, *Text1 = nullptr, *Label8 = nullptr, *Range = nullptr;
  ui::Control *Command2 = nullptr, *NewOptions = nullptr;
};

}  // namespace

// main.cpp declares this function itself and not through a header, so a change of the signature
// has to be made in both places.
std::unique_ptr<ui::Form> MakeBellViewOptions() { return std::make_unique<BellViewOptions>(); }

}  // namespace tav

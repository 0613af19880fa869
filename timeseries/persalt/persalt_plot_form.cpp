// PERSALT2 and PERSALT22: the plot of the standardized periodogram, on
// which the pointer reads off the radius and cycle period and a double
// click marks a cycle and chooses it for the test (PERSALTC.TMP, edited in
// the side form PERSALT3); "Conduct test" runs the complex unit root test
// at the chosen cycles against the shipped table TAVOLIN.DB4.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "files/complex_root_table.h"
#include "files/handover_lines.h"
#include "files/persalt_files.h"
#include "files/write_failure.h"
#include "forms/command_button.h"
#include "forms/plot_window.h"
#include "num/unitroot/complex_unit_root.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/plotting/function_plot_layout.h"
#include "text/unitroot/complex_root_text.h"
#include "timeseries/persalt/persalt_forms.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Draws the periodogram, turns pointer positions into cycles and tests the cycles that are
// double-clicked. Draw fixes the frame's coordinates, Pointer uses them to find the nearest k, and
// DoubleClick marks that k and appends its period to PERSALTC.TMP. The side form edits the same
// file, and ConductTest reads it back, so the file and not clicked_ decides what is tested. After
// the test tested_ freezes the pointer reading and makes the test button lead on to the AR(p)
// tests, which need the file still in place.
constexpr const char* kTestTitle = "Vanter's complex unit root test";
constexpr ui::Color kCurveBlue = ui::Rgb(0, 0, 128);

class PersaltPlot : public ui::Form {
 public:
  explicit PersaltPlot(PersaltInputs in)
      : Form(in.gridPoints == 0 ? "PERSALT2" : "PERSALT22"), in_(std::move(in)), grid_(in_.gridPoints != 0) {
    move(0, 0, 9480, 6465);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Plot of the standardized periodogram, and test for complex unit roots");
    Command1 = &AddCommandButton(*this, "Command1", "Save this picture", 120, 500, 2055);
    Command6 = &AddCommandButton(*this, "Command6", "How to print pictures", 2280, 500, 2415);
    Command2 = &AddCommandButton(*this, "Command2", "Done", 4800, 500, 2055);
    Command3 = &AddCommandButton(*this, "Command3", "Restore picture", 7080, 500, 2055);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9015, 3975);
    Picture1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 5040, 9015, 615);
    Label1->setCaption(
        "Move the mousepointer over the picture in order to see the cycle (period). Double click the picture to "
        "print the cycle period, and to conduct the test for complex unit roots corresponding to the clicked "
        "cycles.");
    Label1->setWordWrap(true);
    Command5 = &AddCommandButton(*this, "Command5", "Conduct test", 120, 5760, 1695);
    Command8 = &AddCommandButton(*this, "Command8", "More", 1920, 5760, 1695);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9015, 5175);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setVisible(false);
      Command8->setVisible(false);
      Command5->setEnabled(false);
      Command3->setEnabled(false);
      // Kept before the pointer starts to overwrite the caption with its readings.
      savedTitle_ = Label0->caption();
      show();
    };
    onActivate = [this] {
      // The cycles may have been thrown away in their side form.
      std::error_code ec;
      // Checked on each activation, not just the first, because the side form can create or delete
      // the file. After the test the same button reads "Continue" and must not be disabled by
      // this.
      if (!tested_) Command5->setEnabled(std::filesystem::exists(DataFolderFile(kChosenCyclesFile), ec));
      if (!FirstActivation() || drawn_) return;
      StyleTitleLabel(*this, *Label0);
      Draw();
    };
    // Reached when the pointer is over the form itself; it takes the last reading out of the
    // title.
    onMouseMove = [this](int, int, double, double) { Label0->setCaption(savedTitle_); };
    // Turns twips into the horizontal scale of 1.01 with which Draw and DoubleClick open the
    // picture; the middle of the box becomes 0.505. The three places must keep the same factor or
    // the readings shift against the curve.
    Picture1->onMouseMove = [this](int, int, double xTwips, double) { Pointer(xTwips / Picture1->width() * 1.01); };
    Picture1->onDblClick = [this] { DoubleClick(); };
    Command1->onClick = [this] { SaveShownPicture(*this, *Label0, *Command1, *Picture1, "PG", 6); };
    Command6->onClick = [] { ShowSideFormByName("APicPrn"); };
    // Leaving for a new selection drops the cycles, which belong to this series.
    Command2->onClick = [this] {
      DeletePersaltCycles();
      FinishPlot(*Command2, RestartVariableSelection);
    };
    // A new form starts with an empty clicked_ and a picture without marks, so the file has to be
    // emptied of the old cycles too.
    Command3->onClick = [this] {
      DeletePersaltCycles();
      ShowPersaltPlot(in_);
    };
    Command8->onClick = [this] {
      DeletePersaltCycles();
      ShowPersaltPlot(in_);
    };
    Command5->onClick = [this] {
      // The cycles are not deleted on this path, as the AR(p) form reads them from the file.
      if (tested_) return ShowPersaltArTests(in_);
      ConductTest();
    };
  }

 private:
  // The grid of cycles starts at 2, where the radius is pi, although the ordinates also hold k =
  // 1. The frequency grid starts at k = 0, radius 0.
  int First() const { return grid_ ? 0 : 2; }
  int Last() const { return grid_ ? in_.gridPoints : static_cast<int>(in_.y.size()); }
  // The ordinates begin at k = 1 on the grid of cycles and at k = 0 on the frequency grid, hence
  // the two indexes.
  float Value(int k) const { return in_.ordinate[static_cast<size_t>(grid_ ? k : k - 1)]; }
  // Takes a fractional k so that the pointer can read between two points. With 500 grid points, k
  // = 125 gives pi / 4 = 0.785; on the grid of cycles, k = 12 gives 2 pi / 12 = 0.524.
  double Radius(double k) const { return grid_ ? std::numbers::pi * k / in_.gridPoints : 2 * std::numbers::pi / k; }
  // Equals 2 pi divided by the radius: with 500 grid points, k = 125 is a cycle of 1000 / 125 = 8.
  // On the frequency grid k = 0 has no finite cycle, and callers treat it apart.
  double Cycle(double k) const { return grid_ ? 2.0 * in_.gridPoints / k : k; }

  // The whole section, drawn on a cleared picture: the frame's top stands
  // for the largest value, which its label states.
  void Draw() {
    drawn_ = true;
    const int t1 = First(), t2 = Last();
    const auto radiusEnd = [this](int k) {
      if (grid_) return k == 0 ? std::string("0") : Trimmed(FormatNum(Radius(k), "#####0.00"));
      return Trimmed(FormatNum(Radius(k), "############0.000"));
    };
    const auto cycleEnd = [this](int k) {
      return grid_ && k == 0 ? std::string() : Trimmed(FormatNum(Cycle(k), "################0"));
    };
    const std::string r1 = radiusEnd(t1), r2 = radiusEnd(t2), c1 = cycleEnd(t1), c2 = cycleEnd(t2);
    const std::string i1 = Whole(t1), i2 = Whole(t2);
    // Starting from 0 keeps the bottom edge of the frame at zero.
    double largest = 0;
    for (int k = t1; k <= t2; ++k) largest = std::max(largest, static_cast<double>(Value(k)));
    ScaledPicture pic(*Picture1, 1.01, 1.2);
    pic.clear();
    // The row heights are members because DoubleClick later prints its marks in the same rows.
    hR_ = std::max(pic.textHeight("Radius: " + r1), pic.textHeight("Radius: " + r2));
    hC_ = std::max(pic.textHeight("Cycle period:" + c1), pic.textHeight("Cycle period:" + c2));
    const std::string top = Trimmed(FormatNum(largest, "0.00000E+00")) + " ";
    double names = std::max(pic.textWidth("Radius: "), pic.textWidth("Cycle period: "));
    if (grid_) names = std::max(names, pic.textWidth("k: "));
    // The low-end labels are centred under the left edge, so half of the wider one must fit
    // between the edge and the row names.
    left_ = names + std::max({0.01, pic.textWidth(r1) / 2, pic.textWidth(c1) / 2});
    right_ = 1 - RightLabelRoom({pic.textWidth(top), pic.textWidth("0")},
                                {pic.textWidth(r2), pic.textWidth(c2), grid_ ? pic.textWidth(i2) : 0.0}, pic.edgeRoom(),
                                0.01);
    const std::string title = "Standardized continuous periodogram 'rho hat' of Y(t)=" + in_.seriesName;
    // One margin serves both sides: it has room for the label rows below or the title above,
    // whichever is taller, plus one line of text.
    const double m =
        std::max(hR_ + hC_ + (grid_ ? pic.textHeight("k:") : 0.0), pic.textHeight(title)) + pic.textHeight("0");
    top_ = m;
    bottom_ = 1 - m;
    const double H = bottom_ - top_;
    pic.print(0, 0, title, kBlack);
    pic.rectangle(left_, top_, right_, bottom_, kBlack);
    // A section of zeros lies on the bottom edge.
    const auto y = [&](int k) { return largest > 0 ? top_ + H * (1 - Value(k) / largest) : bottom_; };
    const auto x = [&](int k) { return left_ + (right_ - left_) * (k - t1) / (t2 - t1); };
    // Each segment joins k - 1 to k. With two observations First and Last are both 2, the loop
    // does not run, and the zero divisor in x is not reached.
    for (int k = t1 + 1; k <= t2; ++k) pic.line(x(k - 1), y(k - 1), x(k), y(k), kCurveBlue);
    pic.print(right_, top_, top, kBlack);
    pic.print(right_, bottom_ - pic.textHeight("0"), "0", kBlack);
    const double rows[3] = {bottom_, bottom_ + hR_, bottom_ + hR_ + hC_};
    const std::string rowNames[3] = {"Radius:", "Cycle period:", "k:"};
    const std::string lowEnd[3] = {r1, c1, i1}, highEnd[3] = {r2, c2, i2};
    // The row of k appears on the frequency grid alone; on the grid of cycles k is the cycle
    // period itself.
    for (int i = 0; i < (grid_ ? 3 : 2); ++i) {
      pic.print(0, rows[i], rowNames[i], kBlack);
      pic.print(left_ - pic.textWidth(lowEnd[i]) / 2, rows[i], lowEnd[i], kBlack);
      pic.print(right_ - pic.textWidth(highEnd[i]) / 2, rows[i], highEnd[i], kBlack);
    }
    // The clean copy the help form's picture is taken from; a failure only costs that copy.
    (void)Picture1->saveImageAs(CleanPicturePath(), "BMP");
  }

  void Pointer(double X) {
    const int a = First(), b = Last();
    const double ratio = (X - left_) / (right_ - left_);
    // Outside the frame, or once the test is done, -1 tells DoubleClick that there is nothing to
    // choose.
    if (ratio < 0 || ratio > 1 || tested_) {
      pointer_ = -1;
      Label0->setCaption(savedTitle_);
      return;
    }
    // Linear between the first and last k, and clamped so that rounding cannot push the result
    // past either end, where Value would have no ordinate. For 100 observations a ratio of 0.1
    // gives 2 + 98 * 0.1 = 11.8.
    const double x = std::clamp(a + static_cast<double>(static_cast<float>(b - a)) * ratio, 1.0 * a, 1.0 * b);
    // The caption shows radius and cycle at the exact position, but the choice goes by the nearest
    // whole k: at 11.8 the radius reads 0.53247 and k is 12.
    pointer_ = static_cast<int>(std::nearbyint(x));
    pointerX_ = X;
    // The cycle would be a division by zero here.
    if (grid_ && x == 0) {
      Label0->setCaption(" Mousepointer: Radius=0, Cycle=infinite, k = 0");
      return;
    }
    Label0->setCaption(" Mousepointer: Radius=" + Trimmed(FormatNum(Radius(x), "###0.00000")) +
                       ", Cycle=" + Trimmed(FormatNum(Cycle(x), "#########0")) + ", k =" + NumToText(pointer_));
  }

  void DoubleClick() {
    // The double click brings no position of its own; it relies on the last one stored by Pointer.
    if (pointer_ < 0 || pointerX_ < left_ || pointerX_ > right_) return;
    const int k = pointer_;
    const std::string R = grid_ && k == 0 ? "0" : Trimmed(FormatNum(Radius(k), "###0.00000"));
    const std::string C = grid_ && k == 0 ? "inf." : Trimmed(FormatNum(Cycle(k), "#########0"));
    // Opened without clear(), so the marks are added to the curve already drawn.
    ScaledPicture pic(*Picture1, 1.01, 1.2);
    pic.print(pointerX_ - pic.textWidth(R) / 2, bottom_, R, kBlack);
    pic.print(pointerX_ - pic.textWidth(C) / 2, bottom_ + hR_, C, kBlack);
    if (grid_) pic.print(pointerX_ - pic.textWidth(Whole(k)) / 2, bottom_ + hR_ + hC_, Whole(k), kBlack);
    // A short tick from the bottom edge upwards, at the place clicked.
    pic.line(pointerX_, bottom_, pointerX_, bottom_ - pic.textHeight(R) / 2, kBlack);
    // Enabled before the checks below, because the picture now carries a mark even if the cycle is
    // not accepted.
    Command3->setEnabled(true);
    // A cycle of infinite length (k = 0) cannot be tested, and clicks beyond the limit are marked
    // without being chosen. The same k clicked twice counts twice.
    if (k <= 0 || clicked_.size() >= static_cast<size_t>(kPersaltMostClicked)) return;
    clicked_.push_back(k);
    Command5->setEnabled(true);
    const double period = Cycle(k);
    Label0->setCaption(Trimmed(FormatNum(period, "##############0")));
    if (!AppendChosenCycle(DataFolderFile(kChosenCyclesFile), period)) {
      ShowMessage("The chosen cycle could not be written to TAVOLIN.DAT/PERSALTC.TMP" +
                      WriteFailureSuffix(DataFolderFile(kChosenCyclesFile)) + ".",
                  48, kTestTitle);
      return;
    }
    // Shown after the append, since the side form fills its text box from the file.
    ShowSideFormByName("PERSALT3");
  }

  void ConductTest() {
    std::vector<double> periods;
    std::error_code ec;
    // The side form may have deleted the file since the button was enabled.
    if (!std::filesystem::exists(DataFolderFile(kChosenCyclesFile), ec)) {
      Command5->setEnabled(false);  // until the next choice
      return;
    }
    // ReadPersaltCycles reports its own errors, so no message is added here.
    if (!ReadPersaltCycles(periods, kTestTitle)) return;
    const auto table = InFolder(S().MainFolder, kComplexRootTableFile);
    // The critical values depend on how many cycles are tested jointly: three periods take the
    // column for three. It is read before the statistic is computed, so a bad table stops the test
    // early.
    const auto column = ReadComplexRootColumn(table, static_cast<int>(periods.size()));
    if (!column) {
      ShowMessage("The file " + table + " has been damaged or is absent (" + column.failure().cause +
                      "). Please re-install Tavolin. The test cannot be conducted without it.",
                  48, kTestTitle);
      return;
    }
    setMousePointer(11);
    const ComplexRootStatistic s = ComputeComplexRootStatistic(in_.y, periods);
    // The picture and the chosen cycles are left as they are, so the user can change the list and
    // test again.
    if (s.status != NumericStatus::Success) {
      setMousePointer(0);
      ShowMessage("The test statistic cannot be computed at these cycles.", 48, kTestTitle);
      return;
    }
    ComplexRootTestReport r;
    r.variable = in_.seriesName;
    r.periods = periods;
    r.radius = s.radius;
    r.rhoOverN = s.rhoOverN;
    r.statistic = s.statistic;
    r.critical10 = ComplexRootCritical(*column, 10);
    r.critical5 = ComplexRootCritical(*column, 5);
    r.pValue = ComplexRootProbability(*column, s.statistic);
    r.scalesUnequal = ComplexRootScalesUnequal(s.rhoOverN);
    Text1->setText(ComplexRootTestText(r));
    (void)AppendUnitRootText(Text1->text());
    // Set once the report is complete; the failures above return with it false and keep the button
    // in its testing role.
    tested_ = true;
    Command5->setCaption("Continue");
    Command8->setVisible(true);
    for (Control* c : {Command6, Command1, Command2, Command3, Picture1, Label1}) c->setVisible(false);
    Text1->setVisible(true);
    // The caption may still hold the last pointer reading or the last chosen period.
    Label0->setCaption(savedTitle_);
    setMousePointer(0);
  }

  PersaltInputs in_;
  bool grid_;
  bool drawn_ = false;
  bool tested_ = false;
  // Counts the choices made on this form, to enforce the limit; periods typed or removed in the
  // side form do not change it.
  std::vector<int> clicked_;
  // The k nearest to the pointer, or -1 when the pointer is outside the frame.
  int pointer_ = -1;
  // The frame and the row heights in the picture's own scale, set by Draw; Pointer and DoubleClick
  // depend on them.
  double pointerX_ = 0, left_ = 0, right_ = 1, top_ = 0, bottom_ = 1, hR_ = 0, hC_ = 0;
  std::string savedTitle_;
  Control *Label0, *Command1, *Command6, *Command2, *Command3, *Picture1, *Label1, *Command5, *Command8, *Text1;
};

// PERSALT3: the chosen periods, one a line, to edit or extend; OK stores
// the text as the new list, Oops throws the list away.
class Persalt3 : public ui::Form {
 public:
  Persalt3() : Form("PERSALT3") {
    move(6000, 3330, 6885, 2265);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6885, 375);
    Label0->setCaption(" Clicked cycles");
    Text1 = &add(Kind::TextBox, "Text1", 120, 600, 2055, 1455);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Label4 = &add(Kind::Label, "Label4", 2280, 600, 4335, 975);
    Label4->setCaption(
        "Edit the cycle periods to be tested, and click OK. You may also type in the cycle periods to be tested. "
        "Then click 'OK' and 'Conduct test'.");
    Label4->setWordWrap(true);
    Label4->setBackColor(kWhite);
    Label4->setBorderStyle(1);
    Command2 = &add(Kind::CommandButton, "Command2", 2280, 1680, 1455, 375);
    Command2->setCaption("Oops");
    Command1 = &add(Kind::CommandButton, "Command1", 5160, 1680, 1455, 375);
    Command1->setCaption("OK");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      std::vector<double> periods;
      // The file is the form's sole input, as forms opened by name get no arguments.
      const auto read = ReadChosenCycles(DataFolderFile(kChosenCyclesFile));
      std::vector<std::string> lines;
      std::string text;
      if (read)
        for (double p : *read) {
          lines.push_back(Whole(p));
          text += lines.back() + kCrLf;
        }
      Text1->setText(text);
      // Brought into its normal form; a file that cannot be read stays as it is for the test to name.
      if (read) (void)WriteChosenCycleLines(DataFolderFile(kChosenCyclesFile), lines);
      show();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] {
      // The text is not checked in this handler; lines that are no valid periods come to light
      // when the cycles are next read.
      const std::vector<std::string> lines = SplitResultLines(Text1->text());
      if (!WriteChosenCycleLines(DataFolderFile(kChosenCyclesFile), lines))
        ShowMessage("The cycles could not be written to TAVOLIN.DAT/PERSALTC.TMP" +
                        WriteFailureSuffix(DataFolderFile(kChosenCyclesFile)) + ".",
                    48, kTestTitle);
      Close();
    };
    Command2->onClick = [this] {
      Text1->setText("");
      // With the file gone, the plot disables "Conduct test" at its next activation.
      DeletePersaltCycles();
      Close();
    };
  }

 private:
  void Close() {
    // Frees the side slot of this form's name before the form unloads, in that order, so that
    // nothing is left to do on the form afterwards.
    Display().SideSlot.name.clear();
    unload();
  }
  Control *Label0, *Text1, *Label4, *Command2, *Command1;
};

}  // namespace

void ShowPersaltPlot(const PersaltInputs& in) {
  ShowMainForm(in.gridPoints == 0 ? "PERSALT2" : "PERSALT22", [in] { return std::make_unique<PersaltPlot>(in); });
}

// Makes the name known to ShowSideFormByName, which DoubleClick uses; this must have run before
// the first cycle is chosen.
void RegisterPersaltCyclesForm() {
  ui::RegisterForm("PERSALT3", [] { return std::make_unique<Persalt3>(); });
}

}  // namespace tav

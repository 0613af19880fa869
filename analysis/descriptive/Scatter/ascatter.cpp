/*
 * Draws two selected variables as a scatter diagram with their least squares line. StartScatter
 * hands the selection limits and form names to the viewing session, and the AScatter form does its
 * work on first activation: Compute collects the usable pairs and fits them, then either shows a
 * message or passes the points to Draw. Draw turns the points into picture coordinates and fits
 * them once more there to place the line.
 */
#include "analysis/descriptive/Scatter/ascatter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/descriptive/viewing_session.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/observation_label.h"
#include "forms/plot_window.h"
#include "forms/selection_forms.h"
#include "num/core/power_of_two_scale.h"
#include "num/descriptive/scatter_line.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class AScatter : public ui::Form {
 public:
  AScatter() : Form("AScatter") {
    move(0, 0, 9480, 6675);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 255);
    Label0->setCaption(" Scatter diagram with least squares regression line Y=a+bX");
    Command1 = &add(Kind::CommandButton, "Command1", 240, 480, 2895, 375);
    Command1->setCaption("Save picture");
    Command3 = &add(Kind::CommandButton, "Command3", 3360, 480, 2895, 375);
    Command3->setCaption("How to print pictures");
    Command2 = &add(Kind::CommandButton, "Command2", 6360, 480, 2895, 375);
    Command2->setCaption("Done");
    Label1 = &add(Kind::Label, "Label1", 240, 480, 4335, 255);
    Label1->setCaption("Not enough data to make a scatter diagram!");
    Label1->setVisible(false);
    Picture1 = &add(Kind::PictureBox, "Picture1", 240, 960, 9015, 5175);
    Picture1->setBackColor(kWhite);

    onLoad = [this] { ApplyStandardFontToForm(*this); };
    onActivate = [this] {
      // Activation can happen again when the user returns to the window; the guard keeps the data
      // from being collected and drawn anew.
      if (!FirstActivation()) return;
      Compute();
      StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      SaveShownPicture(*this, *Label0, *Command1, *Picture1, "SCD", 5, " Scatter diagram saved as ");
    };
    Command3->onClick = [] { ShowSideFormByName("APicPrn"); };
    Command2->onClick = [this] { FinishPlot(*Command2, RestartVariableSelection); };
  }

 private:
  // The controls are hidden first, and each of the two ways out shows only those that fit its
  // result.
  void Compute() {
    setMousePointer(11);
    const SelectionSettings& sel = Sel();
    const int first = sel.FirstChosenObs, last = sel.LastChosenObs;
    for (Control* c : {Label1, Picture1, Command1, Command2}) c->setVisible(false);
    const std::string xName = Trimmed(SelectedVariableName(1)), yName = Trimmed(SelectedVariableName(2));
    std::vector<double> x, y;
    const double code = S().MissingValueCode;
    for (int t = first; t <= last; ++t) {
      const double a = SelectedDataValue(t, 1), b = SelectedDataValue(t, 2);
      // A pair is dropped when either value is missing, so x and y keep equal length and matching
      // positions. A code of 0 turns the test off, and zeros then count as data.
      if (code != 0 && (a == code || b == code)) continue;
      x.push_back(a);
      y.push_back(b);
    }
    const ScatterLine line = FitScatterLine(x, y);
    // Fewer than three points, or points without a spread in x or y: no diagram to draw.
    if (line.status != NumericStatus::Success && !(line.xHigh > line.xLow && line.yHigh > line.yLow)) {
      if (line.status != NumericStatus::InvalidInput) {
        Label1->setCaption("The points have no spread to make a scatter diagram!");
        // The longer text may run up to 120 short of Command2, here 6360 - 240 - 120 = 6000. It
        // covers the places of Command1 and Command3, so both must be hidden.
        Label1->setWidth(Command2->left() - Label1->left() - 120);
      }
      Label1->setVisible(true);
      Command3->setVisible(false);
      Command2->setVisible(true);
      setMousePointer(0);
      show();
      return;
    }
    const std::string range = " (t=" + Trimmed(ObservationLabel(first)) + "->" + Trimmed(ObservationLabel(last)) + ")";
    Draw("X=" + xName + range, "Y=" + yName + range, x, y, line);
    for (Control* c : {Picture1, Command1, Command2}) c->setVisible(true);
    setMousePointer(0);
    show();
  }

  // Takes x and y by value because it overwrites them, first with fractions of their range and
  // then with picture coordinates.
  void Draw(const std::string& xText, const std::string& yText, std::vector<double> x, std::vector<double> y,
            const ScatterLine& line) {
    ScaledPicture pic(*Picture1, 1.0, 1.1);
    pic.clear();
    const double dx = 0.005, dy = 0.01;
    for (size_t i = 0; i < x.size(); ++i) {
      x[i] = FractionOfRange(x[i], line.xLow, line.xHigh);
      // Vertical positions grow downward, so y is flipped to put large values near the top.
      y[i] = 1.0 - FractionOfRange(y[i], line.yLow, line.yHigh);
    }
    pic.print(0, 0, yText, kBlack);
    // The space of three text heights above and below the frame holds yText at the top and xText
    // at the bottom.
    const double top = 3 * pic.textHeight(yText), bottom = 1 - 3 * pic.textHeight(xText);
    const double left = 0.5 * pic.textWidth("Y"), right = 1 - pic.textWidth("X");
    pic.rectangle(left, bottom, right, top, kBlack);
    pic.print(left - 0.5 * pic.textWidth("Y"), top - pic.textHeight("Y"), "Y", kBlack);
    pic.print(right, bottom - 0.5 * pic.textHeight("X"), "X", kBlack);
    const double H = (bottom - top) - 2 * dy, W = (right - left) - 2 * dx;
    for (size_t i = 0; i < x.size(); ++i) {
      // Leaves a margin of 5 percent on both sides: fraction 0 lands at 0.05 W and fraction 1 at
      // 0.95 W, counted from left + dx. As W and H already exclude the marker size, the squares
      // stay inside the frame.
      x[i] = left + dx + W * (0.9 * x[i]) + 0.05 * W;
      y[i] = top + dy + H * (0.9 * y[i]) + 0.05 * H;
      pic.fillRectangle(x[i] - dx, y[i] - dy, x[i] + dx, y[i] + dy, kBlack);
    }
    pic.print(1 - pic.textWidth(xText), bottom + pic.textHeight(xText), xText, kBlack);
    if (!line.lineExists) return;
    // The line again on the plotted points, cut where it leaves the frame.
    const std::vector<double> px(x), py(y);
    const ScatterLine plotted = FitScatterLine(px, py);
    const double s = plotted.b, c = plotted.a;
    // Gives the line's end at a side of the frame, moved along the line if it lies above or below.
    // With s = 1, c = 0.2 and bottom = 0.9, the end at 0.95 has height 1.15 and is moved to (0.7,
    // 0.9). A level line is never cut, which avoids dividing by zero.
    const auto end = [&](double xe) {
      double ye = s * xe + c;
      if (ye > bottom && s != 0) {
        xe = (bottom - c) / s;
        ye = bottom;
      } else if (ye < top && s != 0) {
        xe = (top - c) / s;
        ye = top;
      }
      return std::pair<double, double>{xe, ye};
    };
    const auto [x1, y1] = end(left);
    const auto [x2, y2] = end(right);
    pic.line(x1, y1, x2, y2, kDarkRed);
  }

  Control *Label0, *Command1, *Command3, *Command2, *Label1, *Picture1;
};

}  // namespace

// Exactly two variables must be chosen; Compute takes the first as X and the second as Y.
void StartScatter() {
  StartViewingProgram({.minimum = 2,
                       .maximum = 2,
                       .variablesTitle = "Select the X and Y variables in the scatter diagram",
                       .observationsTitle = "Selected X and Y variables in the scatter diagram",
                       .firstForm = "AScatter",
                       .observationsForm = "SelObs"});
}

void RegisterScatterForms() {
  RegisterSelectionForms();
  ui::RegisterForm("AScatter", [] { return std::make_unique<AScatter>(); });
}

}  // namespace tav

#pragma once
// CURVEVIEW: the graph of a function y = f(x) tabulated in a curve data
// file that another program names in CURVEVIEW.TMP, with read-outs of the
// point under the pointer, marks, saving, and display options (decimals of
// the read-outs, a lower bottom and a higher top of the plot).
#include <string>

#include "platform/ui.h"
#include "text/plotting/function_plot_layout.h"

namespace tav::curveview {

struct CurvePlotState {
  double FirstX = 0, LastX = 0, DataBottom = 0, DataTop = 0, LowerValue = 0, UpperValue = 0;
  double NewBottom = 0, NewTop = 0;
  bool BottomChosen = false, TopChosen = false;
  int ReadoutDigits = 0;
  bool DigitsChosen = false;
  bool DigitsSet = false;  // the digits were set from the x range once in this run
  PlotBox Box;             // the frame and the mapping of the last drawing
  std::string PlotTitle = " Plot of f(x), where f(x) = ";
  std::string PictureNote;
};
CurvePlotState& C();

// The text of an x read-out: decimals by the x range until the user chose
// a number of digits.
std::string XReadout(double x);
// The digits of the read-outs for an x range.
int DigitsForRange(double range);

class Plot1 : public ui::Form {
 public:
  Plot1();
  ui::Control *Label0, *Command6, *Command1, *Command2, *Command7, *Picture1, *Label1, *Command3;

 private:
  void ReadCurvePointer();
  // Why the curve could not be drawn; empty when it was.
  std::string DrawCurve(const std::string& dataPath);
  void MouseMove(double x, double y);
  void DoubleClick();
  void Save();
  double currentX_ = 0, currentY_ = 0;
  bool pointerInside_ = false;
};

class Plot1Display : public ui::Form {
 public:
  Plot1Display();
  ui::Control *Label0, *Frame1, *Label1, *Command1, *Command2, *Label2, *Frame2, *Label3, *Label4, *Text1, *Label5,
      *Command3, *Frame3, *Label6, *Label7, *Text2, *Label8, *Command4, *Command5, *Redisplay;

 private:
  void ShowDigits();
};

}  // namespace tav::curveview

#pragma once
// The plot windows of the correlogram and periodogram programs: a title, the
// buttons "Save this picture", "How to print pictures", "Done" and "Restore
// picture", the white picture and a hint. The window reads its plot file and
// draws on its first activation; a pointer move shows the lag (or frequency)
// under the pointer in the title, a double click prints it under the plot.
// Pictures are saved under the program's prefix and six digits.
#include <string>

#include "platform/ui.h"

namespace tav {

class LagPlotForm : public ui::Form {
 public:
  LagPlotForm(const std::string& name, const std::string& title, const std::string& picturePrefix);
  ui::Control *Label0, *Command1, *Command6, *Command2, *Command3, *Picture1, *Label1;

 protected:
  // Reads the plot file and draws; false (with a message shown) when it cannot.
  virtual bool Draw() = 0;
  // The title read-out for the pointer at x (picture units); empty outside the plot.
  virtual std::string Readout(double x, double y) = 0;
  // Prints the mark of a double click at the last pointer position; true when it printed.
  virtual bool Mark(double x) = 0;
  virtual void Done() = 0;
  virtual double ScaleHeight() const { return 1.1; }

  std::string savedTitle_;
  double currentX_ = 0.0;

 private:
  void FirstShow();
  std::string prefix_;
};

}  // namespace tav

#pragma once
// The two-panel plots after an estimation: the dependent variable with the
// model's fit over the estimation sample and the residuals below it
// (FPlotFit), or the dependent variable with its nonlinear time trend and
// the difference below it (FPlotTrend).
#include <string>
#include <vector>

#include "common/plot_picture.h"
#include "platform/ui.h"

namespace tav::postfit {

class PlotFitWindow : public ui::Form {
 public:
  enum class Kind { Fit, Trend };
  explicit PlotFitWindow(Kind kind);

  ui::Control *Label0, *Command1, *Command3, *Command2, *Command4, *Picture1, *ObsList, *MarginsList, *Label1;

 private:
  void Plot();
  void MouseReadout(double xTwips);
  void PrintObservation();
  void SavePicture();

  Kind kind_;
  std::string savedTitle_;
  double currentX_ = 0.0;
};

}  // namespace tav::postfit

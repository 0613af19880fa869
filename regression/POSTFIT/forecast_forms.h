#pragma once
// One-step-ahead out-of-sample forecasts: the table (SForc1), the scatter
// diagram of forecasts and realizations (SForc2) and the time plot of
// forecasts, realizations and forecast errors (SForc3).
#include <string>

#include "platform/ui.h"

namespace tav::postfit {

class SForc1 : public ui::Form {
 public:
  SForc1();
  ui::Control *Label0, *List1, *Command1;

 private:
  void ComputeForecastTable();
  void Continue();
};

class ForecastPlotWindow : public ui::Form {
 public:
  enum class Kind { Scatter, TimePlot };
  explicit ForecastPlotWindow(Kind kind);
  ui::Control *Label0, *Command1, *Command2, *Command3, *Command4, *Picture1, *ObsList, *MarginsList;

 private:
  void Draw();
  void Save();
  Kind kind_;
  double currentX_ = 0.0;
};

}  // namespace tav::postfit

// CURVEVIEW: plots the curve another program hands over and returns to it.
#include <memory>

#include "analysis/CURVEVIEW/curve_view.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  using namespace tav::curveview;
  tav::ModuleSetup setup;
  setup.firstForm = "Plot1";
  setup.minimizeForTour = true;
  setup.registerForms = [] {
    tav::ui::RegisterForm("Plot1", [] { return std::make_unique<Plot1>(); });
    tav::ui::RegisterForm("Plot1Display", [] { return std::make_unique<Plot1Display>(); });
  };
  setup.start = [] { C() = CurvePlotState{}; };
  return tav::RunModule(argc, argv, setup);
}

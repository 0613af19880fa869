// The window artdata1: regression and discrete-choice data.
#include "data/generator/generator_frame.h"
#include "data/generator/generator_windows.h"

namespace tav {

std::unique_ptr<ui::Form> MakeRegressionWindow() {
  return MakeWindowNotBuilt("artdata1", " Regression and discrete choice data");
}

}  // namespace tav

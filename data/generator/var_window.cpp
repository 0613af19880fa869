// The window ArtDataVAR, not built yet.
#include "data/generator/generator_frame.h"
#include "data/generator/generator_windows.h"

namespace tav {

std::unique_ptr<ui::Form> MakeVarWindow() {
  return MakeWindowNotBuilt("ArtDataVAR", " Stationary VAR time series data");
}

}  // namespace tav

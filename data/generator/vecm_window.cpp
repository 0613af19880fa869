// The window ArtDataVECM, not built yet.
#include "data/generator/generator_frame.h"
#include "data/generator/generator_windows.h"

namespace tav {

std::unique_ptr<ui::Form> MakeVecmWindow() {
  return MakeWindowNotBuilt("ArtDataVECM", " Cointegrated VECM time series data");
}

}  // namespace tav

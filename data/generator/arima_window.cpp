// The window artdata2, not built yet.
#include "data/generator/generator_frame.h"
#include "data/generator/generator_windows.h"

namespace tav {

std::unique_ptr<ui::Form> MakeArimaWindow() { return MakeWindowNotBuilt("artdata2", " ARIMA time series data"); }

}  // namespace tav

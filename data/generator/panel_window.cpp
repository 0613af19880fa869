// The window ArtData4, not built yet.
#include "data/generator/generator_frame.h"
#include "data/generator/generator_windows.h"

namespace tav {

std::unique_ptr<ui::Form> MakePanelWindow() { return MakeWindowNotBuilt("ArtData4", " Panel data"); }

}  // namespace tav

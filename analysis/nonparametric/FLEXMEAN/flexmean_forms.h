#pragma once
// FLEXMEAN's forms after the shared selection of Y and the X: the variables
// form KREGVAR, the window-width options FLEXMEANOptions1 (alpha, the
// proposed gamma and the grid searches) and the plot range
// FLEXMEANOptions2, which draws one X in the regression plot window and
// hands two X to the surface viewer. One run value passes from form to form.
namespace tav {

void RegisterFlexmeanForms();
// The selection settings, before the frame loads; the restart sets them again.
void StartFlexmean();

}  // namespace tav

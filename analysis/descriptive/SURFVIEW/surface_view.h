#pragma once
// SURFVIEW: the turnable opaque surface z = f(x, y) of the grid another
// program wrote (Plot3D.tmp, with the caption and the program to return to
// in PLOT3DCAPTION.TMP), saved pictures, and the plot data written beside
// the grid for the user to take elsewhere.
namespace tav::surfview {

void RegisterForms();

}  // namespace tav::surfview

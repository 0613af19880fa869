#pragma once
// The forms of the density programs FLEXDENS and HUMPVIEW, one set for both:
// the options of one variable (the plot range and the normal comparison),
// the options of two (the display range and the grid of the surface), the
// side form of the method (the SMINK window width in FLEXDENS, the bandwidth
// constant in HUMPVIEW) and the hooks of the shared plot window. The running
// program's name picks the method: FLEXDENS estimates by SMINK, HUMPVIEW by
// a normal kernel.
namespace tav {

void RegisterDensityForms();
// The selection settings and the option record's start values, before the
// frame loads; the restart of the selection sets them again.
void StartDensityProgram();

}  // namespace tav

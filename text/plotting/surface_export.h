#pragma once
// The two files the surface viewer writes beside the grid it reads, for the
// user to take the plot data elsewhere: a help text that explains the grid
// file, and a CSV file with one record x, y, f(x, y) per grid point (commas
// and decimal points whatever the system's decimal sign). Lines end in CR LF.
#include <string>

#include "num/plotting/surface_grid.h"

namespace tav {

std::string SurfaceHelpText(const SurfaceGrid& grid, const std::string& caption);
std::string SurfaceCsvText(const SurfaceGrid& grid, const std::string& caption);

}  // namespace tav

#pragma once
// The density of a bivariate normal distribution, and its table on a square
// grid as the surface viewer takes it, for the demonstration of the
// bivariate normal density with E[X] = E[Y] = 0 and Var[X] = 1.
#include "num/plotting/surface_grid.h"

namespace tav {

// The density at (x, y) of the normal distribution with means mx, my,
// variances vx, vy and correlation rho (|rho| < 1, vx, vy > 0).
double BivariateNormalDensity(double x, double y, double mx, double my, double vx, double vy, double rho);

// The density of X, Y with E[X] = E[Y] = 0, Var[X] = 1, Var[Y] = varY and
// Corr(X, Y) = rho at Mx x My points of [-range, range]^2 (Mx, My >= 2), x
// outer; the axis names are left to the caller.
SurfaceGrid BivariateNormalGrid(double varY, double rho, int range, int Mx, int My);

}  // namespace tav

/*
 * Tabulates a bivariate normal density over a square, evaluating the closed formula at each point
 * with x in the outer loop.
 */
#include "num/demos/bivariate_normal_grid.h"

#include <cmath>
#include <numbers>

namespace tav {

double BivariateNormalDensity(double x, double y, double mx, double my, double vx, double vy, double rho) {
  const double d[2] = {x - mx, y - my};
  const double s12 = rho * std::sqrt(vx) * std::sqrt(vy);
  // Equals vx * vy * (1 - rho^2), which is why |rho| must stay below 1: the inverse below divides
  // by it.
  const double det = vx * vy - s12 * s12;
  const double a[2][2] = {{vy / det, -s12 / det}, {-s12 / det, vx / det}};
  double q = 0.0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) q += a[i][j] * d[i] * d[j];
  return std::exp(-q / 2) / std::sqrt(det) / (2 * std::numbers::pi);
}

SurfaceGrid BivariateNormalGrid(double varY, double rho, int range, int Mx, int My) {
  SurfaceGrid g;
  g.xMin = g.yMin = -range;
  g.xMax = g.yMax = range;
  g.Mx = Mx;
  g.My = My;
  g.values.reserve(static_cast<size_t>(Mx) * static_cast<size_t>(My));
  const double span = 2.0 * range;
  for (int i = 1; i <= Mx; ++i) {
    // Dividing by Mx - 1 puts both ends on the grid: range 3 with 7 points gives -3, -2, ..., 3.
    const double x = (i - 1) * span / (Mx - 1) - range;
    for (int j = 1; j <= My; ++j) {
      const double y = (j - 1) * span / (My - 1) - range;
      g.values.push_back(BivariateNormalDensity(x, y, 0, 0, 1, varY, rho));
    }
  }
  return g;
}

}  // namespace tav

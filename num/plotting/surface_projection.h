#pragma once
// The picture of an opaque surface z = f(x, y) seen from a viewpoint: the
// grid and two base axes put into a centred unit box, turned so that the
// line of sight runs along the first axis, projected orthographically into
// a picture of W x H pixels below a band of T pixels, and painted from the
// far side to the near side (strips of grid cells, each cell two white
// triangles outlined in black, within a strip the nearer triangles first).
// The result is the list of drawing steps in painting order, so the window
// only carries them out.
#include <array>
#include <string>
#include <vector>

#include "num/plotting/surface_grid.h"

namespace tav {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The viewpoint on the sphere of radius 10 about the centre of the box for
// the horizontal and vertical view angles (radians).
std::array<double, 3> SurfaceViewpoint(double h, double v);
// A view angle in whole degrees turned by a step: a full turn either way
// starts again at 0 (355 + 5 and -355 - 5 both give 0); nothing else wraps.
int TurnedAngle(int degrees, int step);
// The rotation that maps the viewpoint (a, b, c) to (r, 0, 0); needs a^2 + b^2 > 0.
Matrix3 ViewRotation(double a, double b, double c);

struct SurfaceStep {
  enum class Kind { Line, Label, Triangle } kind = Kind::Line;
  // Line: (x[0], y[0]) to (x[1], y[1]); Label: text with its top left at
  // (x[0], y[0]); Triangle: the three corners, rounded to whole pixels.
  std::array<double, 3> x{}, y{};
  std::string text;
};

struct SurfacePicture {
  bool flat = false;  // all values equal: nothing to draw
  // The order of painting: the far corner (from 1) and whether the strips
  // hold constant i (x) or constant j (y).
  int farI = 1, farJ = 1;
  bool stripsOfConstantI = true;
  std::vector<SurfaceStep> steps;
};

// The grid needs Mx, My >= 2.
SurfacePicture ProjectSurface(const SurfaceGrid& grid, const std::array<double, 3>& viewpoint, double width,
                              double height, double top);

}  // namespace tav

// The painting plan of the surface picture: the viewpoint, the rotation that
// brings it onto the first axis, the far corner and strip direction, the
// order of axis pieces, labels and triangles, and the flat surface.
#include "num/plotting/surface_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/tolerance.h"

namespace tav {
namespace {

const double kPi = 4 * std::atan(1.0);
double Rad(double degrees) { return 2 * kPi * degrees / 360; }

SurfaceGrid Grid(int mx, int my, double corner = 0) {
  SurfaceGrid g;
  g.Mx = mx;
  g.My = my;
  for (int i = 0; i < mx; ++i)
    for (int j = 0; j < my; ++j) {
      const bool isCorner = (i == 0 || i == mx - 1) && (j == 0 || j == my - 1);
      g.values.push_back(isCorner ? corner : 1.0 + i * j);
    }
  return g;
}

int Count(const SurfacePicture& p, SurfaceStep::Kind k) {
  int n = 0;
  for (const auto& s : p.steps) n += s.kind == k;
  return n;
}

TEST(SurfaceProjection, ViewpointAndRotation) {
  const auto v = SurfaceViewpoint(Rad(25), Rad(25));
  EXPECT_CLOSE(v[0], 8.2139, test::Abs(1e-4));
  EXPECT_CLOSE(v[1], 3.8302, test::Abs(1e-4));
  EXPECT_CLOSE(v[2], 4.2262, test::Abs(1e-4));
  for (const auto& [h, vv] :
       {std::pair{25.0, 25.0}, std::pair{-5.0, 95.0}, std::pair{0.0, 90.0}, std::pair{180.0, -40.0}}) {
    const auto p = SurfaceViewpoint(Rad(h), Rad(vv));
    const Matrix3 R = ViewRotation(p[0], p[1], p[2]);
    for (int r = 0; r < 3; ++r) {
      const double q = R[r][0] * p[0] + R[r][1] * p[1] + R[r][2] * p[2];
      EXPECT_CLOSE(q, r == 0 ? 10.0 : 0.0, test::Abs(1e-9)) << h << " " << vv;
      for (int s = 0; s < 3; ++s) {  // orthonormal rows
        const double dot = R[r][0] * R[s][0] + R[r][1] * R[s][1] + R[r][2] * R[s][2];
        EXPECT_CLOSE(dot, r == s ? 1.0 : 0.0, test::Abs(1e-12));
      }
    }
  }
}

TEST(SurfaceProjection, TurningByFiveDegrees) {
  const auto turns = [](int from, int step, int times) {
    for (int k = 0; k < times; ++k) from = TurnedAngle(from, step);
    return from;
  };
  EXPECT_EQ(turns(25, 5, 9), 70);
  EXPECT_EQ(turns(25, 5, 67), 0);  // 360 shows as 0
  EXPECT_EQ(turns(25, 5, 68), 5);
  EXPECT_EQ(turns(25, -5, 6), -5);
  EXPECT_EQ(turns(-355, -5, 1), 0);
  EXPECT_EQ(turns(85, 5, 2), 95);  // over the top, no limit at 90
  EXPECT_LT(SurfaceViewpoint(Rad(25), Rad(95))[0], 0.0);
  // From the start view five turns left and down look along the first axis.
  const auto v = SurfaceViewpoint(Rad(turns(25, -5, 5)), Rad(turns(25, -5, 5)));
  EXPECT_CLOSE(v[0], 10.0, test::Abs(1e-12));
  EXPECT_CLOSE(v[1], 0.0, test::Abs(1e-12));
  const auto left = SurfaceViewpoint(Rad(-5), Rad(25));
  EXPECT_LT(left[1], 0.0);
}

TEST(SurfaceProjection, StartViewPaintsStripsOfConstantIFromTheFarCorner) {
  const SurfacePicture p = ProjectSurface(Grid(5, 5), SurfaceViewpoint(Rad(25), Rad(25)), 400, 300, 30);
  ASSERT_FALSE(p.flat);
  EXPECT_EQ(p.farI, 1);
  EXPECT_EQ(p.farJ, 1);
  EXPECT_TRUE(p.stripsOfConstantI);
  // Axis 2 whole first, then per strip a fifth of axis 1 and its cells.
  ASSERT_EQ(p.steps.front().kind, SurfaceStep::Kind::Line);
  EXPECT_EQ(Count(p, SurfaceStep::Kind::Line), 1 + 5);
  EXPECT_EQ(Count(p, SurfaceStep::Kind::Triangle), 2 * 4 * 4);
  EXPECT_EQ(Count(p, SurfaceStep::Kind::Label), 2);
  // Everything lies inside the picture, below the band of the axis names.
  for (const auto& s : p.steps)
    for (int h = 0; h < (s.kind == SurfaceStep::Kind::Triangle ? 3 : s.kind == SurfaceStep::Kind::Line ? 2 : 0); ++h) {
      EXPECT_GE(s.x[h], 0.1 * 400 - 0.5);
      EXPECT_LE(s.x[h], 0.9 * 400 + 0.5);
      EXPECT_GE(s.y[h], 30 + 0.1 * 270 - 0.5);
      EXPECT_LE(s.y[h], 30 + 0.9 * 270 + 0.5);
    }
  // Triangles are whole pixels.
  for (const auto& s : p.steps) {
    if (s.kind != SurfaceStep::Kind::Triangle) continue;
    for (int h = 0; h < 3; ++h) EXPECT_EQ(s.x[h], std::round(s.x[h]));
  }
}

TEST(SurfaceProjection, SmallestGridAndOtherSides) {
  // A 2 x 2 grid: one cell, two triangles; the second strip still lays its half of the axis.
  SurfaceGrid small = Grid(2, 2);
  small.values = {0, 1, 2, 3};
  SurfacePicture p = ProjectSurface(small, SurfaceViewpoint(Rad(25), Rad(25)), 200, 200, 20);
  EXPECT_EQ(Count(p, SurfaceStep::Kind::Triangle), 2);
  EXPECT_EQ(Count(p, SurfaceStep::Kind::Line), 3);
  // Seen from the opposite side the far corner is (Mx, My) and the base axis comes last.
  p = ProjectSurface(Grid(6, 4), SurfaceViewpoint(Rad(205), Rad(25)), 300, 300, 20);
  EXPECT_EQ(p.farI, 6);
  EXPECT_EQ(p.farJ, 4);
  EXPECT_EQ(p.steps.back().kind, SurfaceStep::Kind::Line);
  EXPECT_EQ(Count(p, SurfaceStep::Kind::Triangle), 2 * 5 * 3);
}

TEST(SurfaceProjection, FlatSurfaceDrawsNothing) {
  SurfaceGrid g = Grid(5, 5);
  for (double& v : g.values) v = 3;
  const SurfacePicture p = ProjectSurface(g, SurfaceViewpoint(Rad(25), Rad(25)), 400, 300, 30);
  EXPECT_TRUE(p.flat);
  EXPECT_TRUE(p.steps.empty());
}

// Heights spread over the whole range of the doubles are still a surface:
// every corner of every triangle is a point of the picture.
TEST(SurfaceProjection, HeightsNearBothEndsOfTheDoublesAreDrawn) {
  SurfaceGrid g = Grid(5, 5);
  for (size_t k = 0; k < g.values.size(); ++k)
    g.values[k] = (k % 2 == 0 ? 1 : -1) * (1.7e308 / 25.0) * static_cast<double>(k + 1);
  const SurfacePicture p = ProjectSurface(g, SurfaceViewpoint(Rad(25), Rad(25)), 400, 300, 30);
  ASSERT_FALSE(p.flat);
  EXPECT_EQ(Count(p, SurfaceStep::Kind::Triangle), 2 * 4 * 4);
  for (const SurfaceStep& s : p.steps)
    for (int h = 0; h < 3; ++h) ASSERT_TRUE(std::isfinite(s.x[h]) && std::isfinite(s.y[h]));
}

}  // namespace
}  // namespace tav

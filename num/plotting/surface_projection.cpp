/*
 * Turns a tabulated surface into an ordered list of lines, labels and triangles in pixels.
 * ProjectSurface scales the grid into a box, measures distances from the viewpoint, rotates the
 * points and fits them to the picture. It then walks the cells in strips from the far corner, and
 * later steps paint over earlier ones. Its lambdas share the points, the pending triangles and the
 * picture, so their call order is the painting order.
 */
#include "num/plotting/surface_projection.h"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

// Holds box coordinates first, then across, up and depth after Turn, and finally pixels in x and y
// once place has run.
struct Point {
  double x = 0, y = 0, z = 0;
};

double Distance(const Point& a, const Point& b) {
  return std::sqrt((a.z - b.z) * (a.z - b.z) + ((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)));
}

Point Turn(const Point& p, const Matrix3& R) {
  double q[3];
  for (int r = 0; r < 3; ++r) {
    q[r] = 0;
    q[r] += R[r][0] * p.x;
    q[r] += R[r][1] * p.y;
    q[r] += R[r][2] * p.z;
  }
  return {q[1], q[2], q[0]};  // across, up, depth
}

// Into the unit cube, centred: the box [-0.05, 1.05]^2 x [-0.05, 1].
Point Centred(double x, double y, double z) {
  return {(x + 0.05) / 1.1 - 0.5, (y + 0.05) / 1.1 - 0.5, (z + 0.05) / 1.05 - 0.5};
}

struct Corner {
  double x, y, d;
};

struct Triangle {
  Corner c[3];
};

}  // namespace

std::array<double, 3> SurfaceViewpoint(double h, double v) {
  return {10 * std::cos(h) * std::cos(v), 10 * std::sin(h) * std::cos(v), 10 * std::sin(v)};
}

int TurnedAngle(int degrees, int step) {
  const int turned = degrees + step;
  return turned >= 360 || turned <= -360 ? 0 : turned;
}

Matrix3 ViewRotation(double a, double b, double c) {
  const double r = std::sqrt(a * a + b * b + c * c), rho = std::sqrt(a * a + b * b);
  // R1 turns about the third axis until the second coordinate is 0, and R2 tilts the rest onto the
  // first axis: (3, 4, 12) goes to (5, 0, 12) and then to (13, 0, 0).
  const Matrix3 R1 = {{{a / rho, b / rho, 0}, {-b / rho, a / rho, 0}, {0, 0, 1}}};
  const Matrix3 R2 = {{{rho / r, 0, c / r}, {0, 1, 0}, {-c / r, 0, rho / r}}};
  Matrix3 R{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      R[i][k] = 0;
      for (int s = 0; s < 3; ++s) R[i][k] += R2[i][s] * R1[s][k];
    }
  return R;
}

SurfacePicture ProjectSurface(const SurfaceGrid& g, const std::array<double, 3>& view, double W, double H, double T) {
  SurfacePicture pic;
  const int Mx = g.Mx, My = g.My;
  const auto [lo, hi] = std::minmax_element(g.values.begin(), g.values.end());
  const double fmin = *lo, fmax = *hi;
  if (fmax == fmin) {
    pic.flat = true;
    return pic;
  }
  const Point V{view[0], view[1], view[2]};
  const auto idx = [My](int i, int j) { return static_cast<size_t>(i - 1) * My + (j - 1); };  // from 1
  std::vector<Point> P(static_cast<size_t>(Mx) * My);
  std::vector<double> D(P.size());
  // Values near both ends of the doubles have a range beyond them: taken in
  // halves, each height is the same fraction of it and finite.
  const double half = std::isfinite(fmax - fmin) ? 1.0 : 0.5;
  for (int i = 1; i <= Mx; ++i)
    for (int j = 1; j <= My; ++j) {
      const double z = (half * g.values[idx(i, j)] - half * fmin) / (half * fmax - half * fmin);
      P[idx(i, j)] = Centred((i - 1.0) / (Mx - 1), (j - 1.0) / (My - 1), z);
      // Must come before the points are turned: V stays in unturned coordinates, so a later
      // distance would mix two frames.
      D[idx(i, j)] = Distance(V, P[idx(i, j)]);
    }
  Point A0 = Centred(-0.05, -0.05, -0.05), A1 = Centred(1.05, -0.05, -0.05), A2 = Centred(-0.05, 1.05, -0.05);

  const Matrix3 R = ViewRotation(view[0], view[1], view[2]);
  A0 = Turn(A0, R);
  A1 = Turn(A1, R);
  A2 = Turn(A2, R);
  for (Point& p : P) p = Turn(p, R);

  // The axis ends count towards the extent as well as the points, so u and w below stay within 0
  // to 1.
  double umin = A0.x, umax = A0.x, vmin = A0.y, vmax = A0.y;
  const auto widen = [&](const Point& p) {
    umin = std::min(umin, p.x);
    umax = std::max(umax, p.x);
    vmin = std::min(vmin, p.y);
    vmax = std::max(vmax, p.y);
  };
  widen(A1);
  widen(A2);
  for (const Point& p : P) widen(p);
  const auto place = [&](Point& p) {
    // w is flipped because pixel rows grow downwards. A tenth is left free on each side: with W =
    // 500, u = 0 lands at 50 and u = 1 at 450.
    const double u = (p.x - umin) / (umax - umin), w = 1 - (p.y - vmin) / (vmax - vmin);
    p.x = (0.1 + 0.8 * u) * W;
    p.y = T + (0.1 + 0.8 * w) * (H - T);
  };
  place(A0);
  place(A1);
  place(A2);
  for (Point& p : P) place(p);

  // The far corner: the first of the four with the largest distance.
  int ci = 1, cj = 1;
  for (const auto& [i, j] : {std::pair{1, My}, std::pair{Mx, 1}, std::pair{Mx, My}})
    if (D[idx(i, j)] > D[idx(ci, cj)]) {
      ci = i;
      cj = j;
    }
  const int iend = ci == 1 ? Mx : 1, si = ci == 1 ? 1 : -1;
  const int jend = cj == 1 ? My : 1, sj = cj == 1 ? 1 : -1;
  bool stripsOfI;
  const double dx1 = D[idx(Mx, 1)], d1y = D[idx(1, My)], dxy = D[idx(Mx, My)], d11 = D[idx(1, 1)];
  // Compares the two grid corners next to the far one. Strips hold i constant when the neighbour
  // reached along i is nearer than the one reached along j. A tie gives constant i if ci is 1 and
  // constant j otherwise.
  if (ci == 1 && cj == 1)
    stripsOfI = dx1 <= d1y;
  else if (ci == 1)
    stripsOfI = dxy <= d11;
  else if (cj == 1)
    stripsOfI = dxy > d11;
  else
    stripsOfI = dx1 > d1y;
  pic.farI = ci;
  pic.farJ = cj;
  pic.stripsOfConstantI = stripsOfI;

  const auto line = [&](const Point& a, const Point& b) {
    SurfaceStep s;
    s.kind = SurfaceStep::Kind::Line;
    s.x = {a.x, b.x, 0};
    s.y = {a.y, b.y, 0};
    pic.steps.push_back(s);
  };
  const auto along = [](const Point& S, const Point& E, double t) {
    return Point{S.x + t * (E.x - S.x), S.y + t * (E.y - S.y), 0};
  };
  const Point& cornerX = P[idx(Mx, 1)];
  const Point& cornerY = P[idx(1, My)];
  std::vector<Triangle> list;
  // Moves the pending triangles of one strip into the steps and empties the list, so it must run
  // after each strip's cells.
  const auto fill = [&] {
    std::vector<double> key(list.size());
    std::vector<size_t> order(list.size());
    for (size_t k = 0; k < list.size(); ++k) {
      key[k] = std::max(std::max(list[k].c[0].d, list[k].c[1].d), list[k].c[2].d);
      order[k] = k;
    }
    // Nearest farthest-corner first; equal keys keep their order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key[a] < key[b]; });
    for (size_t k : order) {
      SurfaceStep s;
      s.kind = SurfaceStep::Kind::Triangle;
      for (int h = 0; h < 3; ++h) {
        s.x[h] = std::nearbyint(list[k].c[h].x);
        s.y[h] = std::nearbyint(list[k].c[h].y);
      }
      pic.steps.push_back(s);
    }
    list.clear();
  };
  const auto cell = [&](int i, int j) {
    // A cell reaches one grid line further, so the last strip of the walk has no cells and adds
    // just its axis segment.
    if (i + si < 1 || i + si > Mx || j + sj < 1 || j + sj > My) return;
    const int ci4[4][2] = {{i, j}, {i + si, j}, {i + si, j + sj}, {i, j + sj}};
    Corner c[4];
    for (int q = 0; q < 4; ++q) {
      const size_t at = idx(ci4[q][0], ci4[q][1]);
      c[q] = {P[at].x, P[at].y, D[at]};
    }
    list.push_back({{c[0], c[1], c[2]}});
    list.push_back({{c[0], c[3], c[2]}});
    // Labels go into the steps at once while the cell's triangles wait for fill, so this strip can
    // paint over them. The exact comparison works because the corner is copied from the same entry
    // of P.
    for (const Corner& q : c) {
      const auto label = [&](const Point& end, const char* text) {
        SurfaceStep s;
        s.kind = SurfaceStep::Kind::Label;
        s.text = text;
        s.x[0] = A0.x + 1.1 * (end.x - A0.x);
        s.y[0] = A0.y + 1.1 * (end.y - A0.y);
        pic.steps.push_back(s);
      };
      if (q.x == cornerY.x && q.y == cornerY.y) label(A2, "2");
      if (q.x == cornerX.x && q.y == cornerX.y) label(A1, "1");
    }
  };
  if (stripsOfI) {
    // The axis at i = 1 lies on the far side when si is 1 and is drawn first, to be painted over;
    // otherwise it is on the near side and drawn last.
    if (si == 1) line(A0, A2);
    const Point& S = si == 1 ? A0 : A1;
    const Point& E = si == 1 ? A1 : A0;
    const int N = std::abs(iend - ci) + 1;
    for (int i = ci;; i += si) {
      const int k = std::abs(i - ci);
      line(along(S, E, double(k) / N), along(S, E, double(k + 1) / N));
      for (int j = cj;; j += sj) {
        cell(i, j);
        if (j == jend) break;
      }
      fill();
      if (i == iend) break;
    }
    if (si == -1) line(A0, A2);
  } else {
    // The same walk with i and j exchanged, the axis segments now running between A0 and A2.
    if (sj == 1) line(A0, A1);
    const Point& S = sj == 1 ? A0 : A2;
    const Point& E = sj == 1 ? A2 : A0;
    const int N = std::abs(jend - cj) + 1;
    for (int j = cj;; j += sj) {
      const int k = std::abs(j - cj);
      line(along(S, E, double(k) / N), along(S, E, double(k + 1) / N));
      for (int i = ci;; i += si) {
        cell(i, j);
        if (i == iend) break;
      }
      fill();
      if (j == jend) break;
    }
    if (sj == -1) line(A0, A1);
  }
  return pic;
}

}  // namespace tav

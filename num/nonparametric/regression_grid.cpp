/*
 * Evaluates a caller's estimate over a curve or a surface through one routine that knows the
 * points only by their number. EvaluateCurve and EvaluateSurface check the bounds and counts,
 * supply the map from number to coordinates, and use the same map again to name the point that
 * failed. The functions for the grid buttons only do arithmetic on counts and take no part in the
 * evaluation.
 */
#include "num/nonparametric/regression_grid.h"

#include <algorithm>
#include <cmath>

#include "num/core/block_pool.h"

namespace tav {
namespace {

constexpr int kMaxGridPoints = 32767;

bool GridSideValid(double lower, double upper, int points) {
  return points >= 2 && points <= kMaxGridPoints && std::isfinite(lower) && std::isfinite(upper) && lower <= upper;
}

// Calls f at every point 0..count-1 (coordinates from at), in blocks over
// the pool; the first failing point in order, or -1.
long EvaluatePoints(long count, const std::function<void(long, double*)>& at, const PointEstimate& f,
                    std::vector<double>& values, BlockPool* pool) {
  values.assign(static_cast<size_t>(count), 0.0);
  // One char per point rather than vector<bool>, whose packed bits would have threads writing to
  // the same word. Each point writes only its own cells, so the blocks need no lock.
  std::vector<char> failed(static_cast<size_t>(count), 0);
  const int blocks = static_cast<int>(std::min<long>(count, 64));
  const auto work = [&](int block, int /*worker*/) {
    for (long l = block; l < count; l += blocks) {
      double point[2] = {0, 0};
      at(l, point);
      if (!f(point, values[static_cast<size_t>(l)]) || !std::isfinite(values[static_cast<size_t>(l)]))
        failed[static_cast<size_t>(l)] = 1;
    }
  };
  if (pool != nullptr && pool->Workers() > 1) {
    pool->Run(blocks, work);
  } else {
    for (int b = 0; b < blocks; ++b) work(b, 0);
  }
  // Searched after all blocks are done, so the point named is the first in grid order, not the
  // first to fail in time.
  const auto first = std::find(failed.begin(), failed.end(), 1);
  return first == failed.end() ? -1 : static_cast<long>(first - failed.begin());
}

}  // namespace

GridEvaluation EvaluateCurve(double lower, double upper, int points, const PointEstimate& f,
                             std::vector<double>& values, BlockPool* pool) {
  GridEvaluation r;
  if (!GridSideValid(lower, upper, points)) return r;
  const auto x = [&](long l) { return lower + static_cast<double>(l) * (upper - lower) / (points - 1); };
  const long failed = EvaluatePoints(
      points, [&](long l, double* p) { p[0] = x(l); }, f, values, pool);
  r.status = NumericStatus::Success;
  if (failed >= 0) {
    r.status = NumericStatus::NumericalIssue;
    r.failedX = x(failed);
  }
  return r;
}

GridEvaluation EvaluateSurface(SurfaceGrid& grid, const PointEstimate& f, BlockPool* pool) {
  GridEvaluation r;
  if (!GridSideValid(grid.xMin, grid.xMax, grid.Mx) || !GridSideValid(grid.yMin, grid.yMax, grid.My)) return r;
  const auto at = [&](long l, double* p) {
    // y runs fastest: with My = 5, point 13 has x index 2 and y index 3.
    p[0] = grid.xAt(static_cast<int>(l / grid.My));
    p[1] = grid.yAt(static_cast<int>(l % grid.My));
  };
  const long failed = EvaluatePoints(static_cast<long>(grid.Mx) * grid.My, at, f, grid.values, pool);
  r.status = NumericStatus::Success;
  if (failed >= 0) {
    double p[2] = {0, 0};
    at(failed, p);
    r.status = NumericStatus::NumericalIssue;
    r.failedX = p[0];
    r.failedY = p[1];
  }
  return r;
}

int GridCountAfter(GridButton button, int points) {
  // Brought into range before the step, so a count of 0 is taken as 2 and Up gives 3.
  long g = std::clamp(points, 2, kMaxGridPoints);
  switch (button) {
    case GridButton::Up:
      g += 1;
      break;
    case GridButton::Down:
      g -= 1;
      break;
    case GridButton::TimesTen:
      g *= 10;
      break;
    case GridButton::Tenth:
      g = (g + 5) / 10;
      break;
  }
  return static_cast<int>(std::clamp<long>(g, 2, kMaxGridPoints));
}

int PlotGridCountAfter(GridButton button, int points, int otherPoints) {
  constexpr int kFewestPlotPoints = 10;
  // With 100 points on the other side this one may have 327. The outer max keeps the upper bound
  // from falling below the lower one, which std::clamp requires.
  const int most = std::max(kFewestPlotPoints, kMaxGridPoints / std::max(1, otherPoints));
  return std::clamp(GridCountAfter(button, points), kFewestPlotPoints, most);
}

}  // namespace tav

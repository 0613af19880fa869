// The files handed to the viewers, the user's plot data files and the
// forecast file may be cut short or damaged: the readers refuse them or
// give exactly what they promise (a plain program name, finite points in
// pairs within the limit, a grid of finite values of exactly its counts,
// whole records, a text within its limits), and never crash.
#include <cmath>
#include <cstdlib>

#include "files/curve_data_file.h"
#include "files/forecast_file.h"
#include "files/plot_data_text_file.h"
#include "files/viewer_handover.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"
#include "text/plotting/plot_data_check.h"

namespace {
void AllFinite(const std::vector<double>& values) {
  for (double v : values)
    if (!std::isfinite(v)) std::abort();
}
}  // namespace

TAVOLIN_FUZZ_TARGET(viewer) {
  const std::string path = tav::test::ScratchFile("CURVEVIEW.TMP", data, size);
  const auto plain = [](const std::optional<std::string>& name) {
    if (!name) return;
    if (name->empty() || name->find_first_of("/\\:") != std::string::npos || name->find("..") != std::string::npos)
      std::abort();
  };
  if (const auto h = tav::ReadCurveViewHandOver(path)) {
    if (h->curveFile.empty()) std::abort();
    plain(h->returnProgram);
  }
  const bool ended = size > 0 && data[size - 1] == '\n';
  if (const auto curve = tav::ReadCurveDataFile(path)) {
    if (curve->x.size() != curve->y.size() || curve->x.empty() || curve->x.size() > tav::kMaxCurvePoints) std::abort();
    if (!ended) std::abort();
    AllFinite(curve->x);
    AllFinite(curve->y);
  }
  if (const auto grid = tav::ReadSurfaceGrid(path)) {
    if (grid->Mx < 2 || grid->My < 2 || grid->values.size() != static_cast<size_t>(grid->Mx) * grid->My) std::abort();
    if (!ended) std::abort();
    AllFinite(grid->values);
    AllFinite({grid->xMin, grid->xMax, grid->yMin, grid->yMax});
  }
  // The user's file as FILEVIEW reads and checks it: what the check passes
  // is finite and of the counted shape.
  if (const auto text = tav::ReadPlotDataText(path)) {
    if (text->size() > 2 * tav::kPlotDataFileLimit) std::abort();
    const auto curve = tav::CheckCurveText(*text);
    if (curve.ok) {
      if (curve.x.size() != curve.y.size() || curve.x.size() < 3) std::abort();
      AllFinite(curve.x);
      AllFinite(curve.y);
    }
    const auto surface = tav::CheckSurfaceText(*text);
    if (surface.ok) {
      const tav::SurfaceGrid& g = surface.grid;
      if (g.Mx < 5 || g.My < 5 || g.values.size() != static_cast<size_t>(g.Mx) * g.My) std::abort();
      AllFinite(g.values);
      AllFinite({g.xMin, g.xMax, g.yMin, g.yMax});
    }
  }
  if (const auto records = tav::ReadForecastFile(path))
    for (const auto& r : *records)
      if (r.observed != 0 && r.observed != 1) std::abort();
  if (const auto r = tav::TakeImageViewReturn(path)) plain(r->program);
  return 0;
}

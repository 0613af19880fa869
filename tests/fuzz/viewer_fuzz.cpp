// The files handed to the viewers and the forecast file may be cut short or
// damaged: the readers refuse them or give exactly what they promise (a
// plain program name, points in pairs within the limit, whole records), and
// never crash.
#include <cstdlib>

#include "files/curve_data_file.h"
#include "files/forecast_file.h"
#include "files/viewer_handover.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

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
  if (const auto curve = tav::ReadCurveDataFile(path))
    if (curve->x.size() != curve->y.size() || curve->x.empty() || curve->x.size() > tav::kMaxCurvePoints) std::abort();
  if (const auto records = tav::ReadForecastFile(path))
    for (const auto& r : *records)
      if (r.observed != 0 && r.observed != 1) std::abort();
  if (const auto r = tav::TakeImageViewReturn(path)) plain(r->program);
  return 0;
}

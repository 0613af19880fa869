// The files the VAR responses and forecasts leave for the later forms, and
// the time-varying cointegrating vectors left for the user, may be damaged
// or edited by hand: each reader refuses them or reads exactly
// the shape the file declares, and never crashes.
#include <cmath>
#include <cstdlib>

#include "files/tv_coint_files.h"
#include "files/var_forecast_files.h"
#include "files/var_response_files.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(varresults) {
  const std::string path = tav::test::ScratchFile("X.TMP", data, size);
  if (const auto plots = tav::ReadResponsePlotFile(path)) {
    const auto count = static_cast<size_t>(plots->variables) * static_cast<size_t>(plots->variables);
    if (plots->horizon < 0 || plots->variables < 1 || plots->blocks.size() != count) std::abort();
    // Standard errors everywhere or nowhere.
    const bool errors = !plots->blocks.front().standardError.empty();
    for (const auto& b : plots->blocks)
      if (b.response.size() != static_cast<size_t>(plots->horizon) + 1 ||
          b.standardError.size() != (errors ? b.response.size() : 0))
        std::abort();
  }
  (void)tav::ReadDecompositionFile(path);
  (void)tav::ReadResponsePlotList(path);
  if (const auto plot = tav::ReadResponsePlotNumber(path); plot && *plot < 1) std::abort();
  if (const auto table = tav::ReadVarForecastTable(path, -99999.99))
    for (const auto& r : table->rows)
      if (r.realization == -99999.99 || r.error == -99999.99) std::abort();
  if (const auto tv = tav::ReadTvCointPlotFile(path)) {
    const auto n = static_cast<Eigen::Index>(tv->time.size());
    if (tv->names.empty() || n < 1 || tv->beta.rows() != n ||
        tv->beta.cols() != static_cast<Eigen::Index>(tv->names.size()))
      std::abort();
  }
  (void)tav::ReadTvCointReadme(path);
  return 0;
}

/*
 * Keeps the density window's settings and collects the residuals it works on. The two readers
 * treat trouble differently: settings fall back to their defaults, while residuals come back as a
 * failure, since nothing could stand in for them.
 */
#include "files/residual_density_files.h"

#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

bool WriteDensitySettings(const fs::path& dataFolder, const DensitySettings& settings) {
  return ReplaceWithLines(dataFolder / kDensitySettingsFile,
                          {WrittenNumber(settings.c), settings.unitScale ? "1" : "0"});
}

DensitySettings ReadDensitySettings(const fs::path& dataFolder) {
  DensitySettings s;
  const auto lines = ReadLines(dataFolder / kDensitySettingsFile);
  if (!lines || lines->size() < 2) return s;
  const auto c = NumberOfLine((*lines)[0]);
  const auto choice = NumberOfLine((*lines)[1]);
  // One bad line discards both settings, so a valid c is never paired with a default scale choice.
  // The negated test also turns away a NaN.
  if (!c || !(*c > 0) || !choice) return s;
  return {*c, *choice == 1};
}

ReadResult<SampleResiduals> ReadSampleResiduals(const fs::path& dataFolder) {
  const auto obs = ReadObservationFlagsFile(dataFolder / kObservationFlagsFile);
  if (!obs) return ReadFailure::OfFile(dataFolder / kObservationFlagsFile);
  const int N = static_cast<int>(obs->flags.size());
  const auto u = ReadVariableFile(dataFolder / kResidualFile, N);
  // The row count must equal the number of flags, because the loop below uses t for both.
  if (!u || u->names.empty() || u->values.rows() != N)
    return ReadFailure::OfFile(dataFolder / kResidualFile, "it does not hold a series of the observations of " +
                                                               std::string(kObservationFlagsFile));
  SampleResiduals r;
  r.name = u->names.back();
  // Name and values both come from the last series. Flags 1, 0, 1 with values 0.2, -0.1, 0.4 give
  // 0.2, 0.4.
  for (int t = 0; t < N; ++t)
    if (obs->flags[static_cast<size_t>(t)].c == 1) r.values.push_back(u->values(t, u->values.cols() - 1));
  return r;
}

}  // namespace tav

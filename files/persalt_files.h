#pragma once
// The hand-over files of the complex unit root program in the data folder:
// PERSALT.TMP, the standardized periodogram the plot window draws, and
// PERSALTC.TMP, the cycle periods chosen on it for the tests. Lines end in
// CR LF.
//
// PERSALT.TMP: the number of grid points M, the title (quoted), then the
// ordinates as 32-bit values: M of them for the cycle grid (k = 1..M),
// M + 1 for a grid of frequencies (k = 0..M, the first 0).
// PERSALTC.TMP: one period a line; lines whose value is not above 0 (empty
// lines too) count for nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kPeriodogramFile = "PERSALT.TMP";
inline constexpr const char* kChosenCyclesFile = "PERSALTC.TMP";

struct PeriodogramFile {
  int gridPoints = 0;           // M
  std::string title;            // unquoted
  std::vector<float> ordinate;  // as written, M or M + 1 values
};

bool WritePeriodogramFile(const std::filesystem::path& path, const PeriodogramFile& file);
// onGrid: M + 1 values are expected, else M. A count outside 1..32767, a
// title missing, fewer values or a line that is no number is a failure.
ReadResult<PeriodogramFile> ReadPeriodogramFile(const std::filesystem::path& path, bool onGrid);

// The periods of PERSALTC.TMP, in file order. A missing file, and a line
// that is neither empty nor a number, is a failure that names it.
ReadResult<std::vector<double>> ReadChosenCycles(const std::filesystem::path& path);
// Appends one period as a whole number (the plot's choices).
bool AppendChosenCycle(const std::filesystem::path& path, double period);
// Replaces the file by the lines given, each ended, and one more empty line
// (the form of the cycles' editor).
bool WriteChosenCycleLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace tav

#pragma once
// LagListFile: the lags the lag form chose, variable by variable (LAGY.TMP
// for the dependent variables, LAGX.TMP for the X variables, in the data
// folder). One whole number a line, CR LF line ends: for each variable in
// turn its count c, then its c lags in ascending order.
#include <filesystem>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kLagYFile = "LAGY.TMP";
inline constexpr const char* kLagXFile = "LAGX.TMP";

// Lag lists of m variables: counts[i - 1] lags for variable i, lags[i - 1]
// holding them (lag 0 stands for the current value).
struct LagLists {
  std::vector<int> counts;
  std::vector<std::vector<int>> lags;
  int m() const { return static_cast<int>(counts.size()); }
};

// Replaces the file with the blocks of every variable of lists.
bool WriteLagListFile(const std::filesystem::path& path, const LagLists& lists);

// The lag lists of the file's first `variables` variables; a failure, with
// its cause, when the file is missing or holds anything but those blocks: a count or lag that is
// no whole number, a negative count or lag, a block cut short, or lines left
// over after the last block.
ReadResult<LagLists> ReadLagListFile(const std::filesystem::path& path, int variables);

}  // namespace tav

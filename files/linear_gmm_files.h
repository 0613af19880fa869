#pragma once
// The two work files that carry a linear GMM system from the program's
// forms into its estimation, in the data folder:
//
// MOMFITXASZ.TMP, the instruments of every equation: a line "m,k", then for
// each equation its instrument count q(i) and the q(i) positions (1..k) in
// the pooled regressor list, one a line, in increasing order.
// PMMOMFIT.TMP, the parameter map: p, then A(i,j,l) (0 or 1) for i = 1..m,
// j = 1..k and l = 1..p, l fastest, one a line. It holds neither m nor k;
// its reader takes them from the instrument file.
//
// Lines end in CR LF; the readers take a comma and a line end alike as the
// end of an item (and LF alone). They never create the file they read, and
// check what they read: a missing or cut file, an item that is not a whole
// number, counts below 1, a position outside 1..k or a map entry other than
// 0 and 1 is a failure naming the file and the cause.
#include <Eigen/Core>
#include <filesystem>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kInstrumentSelectionFileName = "MOMFITXASZ.TMP";
inline constexpr const char* kParameterMapFileName = "PMMOMFIT.TMP";

struct InstrumentSelection {
  int m = 0, k = 0;
  std::vector<std::vector<int>> instruments;  // m lists of positions 1..k
};

// Replaces the file; false when it cannot be written or the selection does
// not fit its m and k (an equation without instruments included).
bool WriteInstrumentSelection(const std::filesystem::path& path, const InstrumentSelection& selection);
ReadResult<InstrumentSelection> ReadInstrumentSelection(const std::filesystem::path& path);

// One k x p matrix per equation, all of the same size with p >= 1.
bool WriteParameterMap(const std::filesystem::path& path, const std::vector<Eigen::MatrixXi>& map);
// p alone (the first item).
ReadResult<int> ReadParameterCount(const std::filesystem::path& path);
ReadResult<std::vector<Eigen::MatrixXi>> ReadParameterMap(const std::filesystem::path& path, int m, int k);

}  // namespace tav

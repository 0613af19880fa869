#pragma once
// The kernel regression program's own hand-over files in the data folder,
// one plain number a line, CR LF:
//   NPXTYP.TMP: k, the number of X variables (1 or 2), then a line per X
//               with its type, 1 discrete and 0 continuous (a reader takes
//               any value other than 1 as continuous);
//   NPROPT.TMP: the kernel order m, then the bandwidth constant c of the
//               fit, for the plot grid.
#include <filesystem>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kKernelXTypesFile = "NPXTYP.TMP";
inline constexpr const char* kKernelOptionsFile = "NPROPT.TMP";

// discrete[j] for X variable j; false for no or more than two X.
bool WriteKernelXTypes(const std::filesystem::path& path, const std::vector<bool>& discrete);
// A failure, with its cause, when the file cannot be read, is cut short,
// gives a k other than 1 or 2, or a type line that is no number.
ReadResult<std::vector<bool>> ReadKernelXTypes(const std::filesystem::path& path);

struct KernelOptions {
  int order = 2;  // m, even
  double c = 0;   // > 0
};
// False for an order that is not an even number from 2 or a c that is not
// finite and above 0.
bool WriteKernelOptions(const std::filesystem::path& path, const KernelOptions& options);
// A failure when the file cannot be read, is cut short, or holds what the
// writer refuses.
ReadResult<KernelOptions> ReadKernelOptions(const std::filesystem::path& path);

}  // namespace tav

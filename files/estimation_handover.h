#pragma once
// The two small files an estimation leaves in the data folder for the
// programs after it: ROUTE.TMP names the kind of the last estimated model
// (the route keyword, by which the post-estimation menu offers its items),
// WALDT.TMP holds the sample size, the parameter labels, the estimates and
// the variance matrices of sqrt(n) times the estimation error, which the
// Wald, KVB and forecast windows read.
//
// Both are made of the written lines of the hand-over files
// (files/handover_lines.h): one item a line, texts in double quotes (in the
// Windows code page on disk), numbers in the general file form, lines ending
// in CR LF. The readers also take LF alone, a bare or quoted keyword, and
// any plain decimal or exponent notation; a last line without its end means
// the file was cut short. They never create the file they read.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kRouteFileName = "ROUTE.TMP";
inline constexpr const char* kWaldFileName = "WALDT.TMP";

// How a writer spells its keyword: LINFIT writes "LINFIT" in quotes, IVFIT
// writes 2SLS bare; readers see no difference.
enum class RouteQuoting { Quoted, Bare };

// One line: the keyword, quoted or bare, then CR LF; replaces the file.
// false when it cannot be written (the old file then stays as it was).
bool WriteModelRoute(const std::filesystem::path& path, std::string_view keyword, RouteQuoting quoting);
// The first line without the double quotes at its start and end and without
// blanks around it; not upper-cased. A missing, empty or cut file is a
// failure.
ReadResult<std::string> ReadModelRoute(const std::filesystem::path& path);

struct WaldInputs {
  int n = 0;                        // the sample size
  std::vector<std::string> labels;  // one per parameter, without quotes
  Eigen::VectorXd estimates;        // k
  Eigen::MatrixXd V;                // k x k: n times the variance matrix of the estimates
  // After least squares, White's heteroskedasticity-consistent counterpart
  // of V; other estimators leave it out.
  std::optional<Eigen::MatrixXd> W;

  int k() const { return static_cast<int>(estimates.size()); }
};

// Line 1 "n,k"; k quoted labels; the k estimates; V row by row; W row by
// row when present; one number a line, in the fewest digits that read back
// as the same double (NumToFileText). Replaces the file; false when it
// cannot be written or the sizes of labels, estimates and matrices disagree.
bool WriteWaldInputs(const std::filesystem::path& path, const WaldInputs& inputs);
// Fails on a missing or cut file, a first line that is not two whole numbers
// 0 <= n and 1 <= k of the files' 16-bit range, fewer lines than labels,
// estimates and V need, a line where a number belongs that holds none or one
// that is not finite (named by its line), a W begun and not finished, or
// more lines than V and W take. Empty lines after the last value are
// allowed.
ReadResult<WaldInputs> ReadWaldInputs(const std::filesystem::path& path);

}  // namespace tav

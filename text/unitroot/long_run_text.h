#pragma once
// The texts of Phillips' test and the Phillips-Perron tests, the KPSS tests
// and the Cauchy-type stationarity tests: the descriptions the form opens
// with and the result lines of a run.
#include <span>
#include <string>

#include "num/unitroot/long_run_tests.h"
#include "text/unitroot/adf_text.h"

namespace tav {

std::string PhillipsPerronDescription(int type);
std::string PhillipsPerronResultText(int type, const std::string& seriesName, const PhillipsPerron& pp,
                                     const DickeyFullerValues& df);

inline constexpr double kKpssCritical[2][2] = {{0.463, 0.347}, {0.146, 0.119}};  // type, then 5% and 10%
std::string KpssDescription(int type);
std::string KpssResultText(int type, double statistic);

// Student's t with one degree of freedom, two-sided.
inline constexpr double kCauchyCritical5 = 12.706;
inline constexpr double kCauchyCritical10 = 6.314;
std::string CauchyDescription(int type);
// The table rows of the tests first, first + 1, ... with their statistics,
// and the remarks of the family (tests 1-4 or 5-6).
std::string CauchyResultText(int first, std::span<const double> statistics);
// Why tests 1-4 were aborted.
std::string CauchyLevelAbortText(CauchyLevelFailure failure);

}  // namespace tav

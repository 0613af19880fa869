#pragma once
// The periodogram listing of the spectral program and the lines of its plot
// file.
#include <string>

#include "num/timeseries/periodogram.h"

namespace tav {

struct PeriodogramNames {
  std::string x;            // the variable
  std::string first, last;  // labels of the first and last observation used
};

// option: 1 not standardized, 2 standardized, 3 standardized with F p-values.
// The head (which variable, which observations, the method) and, unless
// headOnly, the table with its footnotes; lines ended by CR LF.
std::string PeriodogramListing(const PeriodogramNames& names, const Periodogram& p, int option, bool headOnly);

// m, the title in double quotes, then p_0..p_m rounded to single precision.
std::string PeriodogramPlotFile(const PeriodogramNames& names, const Periodogram& p, int option);
// The title of the plot file.
std::string PeriodogramTitle(const std::string& name, int option);

}  // namespace tav

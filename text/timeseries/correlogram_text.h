#pragma once
// The listings of the correlogram program (correlations, Q statistics,
// partial autocorrelations) and the lines of its two plot files.
#include <string>

#include "num/timeseries/correlogram.h"

namespace tav {

struct CorrelogramNames {
  std::string y, x;         // x empty for one series
  std::string first, last;  // labels of the first and last observation
  int n = 0;
};

// Lines ended by CR LF. One series: lags 1..m; two series: lags 0..m.
std::string CorrelationListing(const CorrelogramNames& names, const Correlations& r, int m);
std::string QStatisticsListing(const CorrelogramNames& names, const QStatistics& q, int m);
// The heading alone when the partial autocorrelations stopped at a singular order.
std::string PartialAutocorrelationListing(const CorrelogramNames& names, const PartialAutocorrelations& p, int m);

// The plot files: m, the caption in double quotes, then r(0..m) (correlations)
// or "PAC,se" for lags 1..m (partial), each rounded to single precision.
std::string CorrelationPlotFile(const CorrelogramNames& names, const Correlations& r, int m);
std::string PartialPlotFile(const CorrelogramNames& names, const PartialAutocorrelations& p, int m);

}  // namespace tav

#pragma once
// The Dickey-Fuller distributions from the suite's table of their quantiles:
// 10000 records, record r holding the quantiles of order r / 10000 of the
// six distributions, columns 1 to 3 rho 1 to 3 and 4 to 6 tau 1 to 3. The
// table itself is read by files/dickey_fuller_table.h; these routines only
// say which record and column a question needs and what its answer is.
//
// A case numbers the distributions as the distributions program's menu
// does: 1 to 3 tau 1 to 3, 4 to 6 rho 1 to 3; within a statistic 1 is the
// model without constant, 2 with a constant, 3 with a constant and a trend.
#include <span>
#include <string>

#include "num/distributions/distributions.h"

namespace tav {

inline constexpr int kDickeyFullerRecords = 10000;
inline constexpr int kDickeyFullerColumns = 6;
// The random walks the shipped table was simulated from (its text says so
// too: timeseries/unitroot/table/dickey_fuller_table.txt).
inline constexpr int kDickeyFullerReplications = 24000000;

// The table column of a case (tau 1 is column 4, rho 1 column 1); 0 for a
// case outside 1 to 6.
int DickeyFullerColumn(int dfCase);
// "tau 2", "rho 1": the statistic and its number, for a case 1 to 6.
std::string DickeyFullerCaseName(int dfCase);

// The record that holds the quantile of order level/100 (level in percent):
// 100 level rounded half to even, at least 1 and at most 10000, so 0.004
// still reads record 1 and 99.99 record 9999. A level outside (0, 100)
// gives 0.
int DickeyFullerRecordForLevel(double level);

// A stored quantile in two decimals (100 v rounded half to even, divided by
// 100): -2.8649 gives -2.86. Beyond +-327.67 the two-decimal value is no
// longer what the suite can hold: InvalidInput.
DistributionValue DickeyFullerQuantileInHundredths(float stored);

// The distribution function at x from one column of the table, in order of
// the records: the records passed while the value is at most x (x taken in
// single precision), divided by 100, rounded half to even and divided by 100
// again: a multiple of 0.01. A column of another length than the table's
// gives InvalidInput.
DistributionValue DickeyFullerCDFFromColumn(double x, std::span<const float> column);

}  // namespace tav

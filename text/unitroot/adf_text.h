#pragma once
// The texts of the ADF tests: the description the form opens with, and the
// results of a run (the regression, the decision, the lag-reduction Wald
// tests and the choice of p by the criteria).
#include <string>
#include <vector>

#include "num/unitroot/adf.h"

namespace tav {

std::string AdfDescription(int type);

// What the table gives the results: the critical values at 5 and 10
// percent in two decimals with their Monte Carlo standard errors, the
// p-value of the statistic to the table's resolution (0.0001), and the
// table's own quantiles, which the p-value counts against and the decision
// compares with: a statistic between a quantile and its two-decimal value
// is decided as its p-value reads.
struct DickeyFullerValues {
  double cv5 = 0, cv10 = 0, pValue = 0;
  double cv5Error = 0, cv10Error = 0;
  double quantile5 = 0, quantile10 = 0;
};
// A critical value in two decimals, with its error where the simulation
// leaves the second in doubt, and the quantile the decision compares with
// to as many decimals (4 to 7) as set it apart from the statistic, which
// follows with them where its own text has fewer (statisticDecimals).
std::string DickeyFullerCriticalText(const DickeyFullerValues& df, int level, double statistic, int statisticDecimals);
// The decimals (4 to 7) that set the statistic apart from the quantile
// that decides at the level, so that the text shows on which side it lies.
int DickeyFullerDecidingDecimals(const DickeyFullerValues& df, double statistic);
std::string AdfResultText(const AdfRegression& r, const std::string& seriesName, const DickeyFullerValues& df);

// A row of the Wald table: q, W, its degrees of freedom, the chi-square
// critical values at 5 and 10 percent and the p-value.
struct AdfWaldRow {
  int q = 0;
  AdfWald wald;
  double cv5 = 0, cv10 = 0, pValue = 0;
};
std::string AdfWaldText(int p, const std::vector<AdfWaldRow>& rows);
// The criteria for q = 0..p (all defined) and the optimal q of each.
std::string AdfCriteriaText(const std::vector<AdfCriteria>& criteria);

}  // namespace tav

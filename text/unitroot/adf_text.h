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
// percent with their Monte Carlo standard errors, and the p-value of the
// statistic to the table's resolution (0.0001).
struct DickeyFullerValues {
  double cv5 = 0, cv10 = 0, pValue = 0;
  double cv5Error = 0, cv10Error = 0;
};
// A critical value in two decimals, with its error where the simulation
// leaves the second in doubt.
std::string DickeyFullerCriticalText(const DickeyFullerValues& df, int level);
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

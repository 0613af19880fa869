#pragma once
// The result texts of the ICM test and the ICM estimation of a median or
// quantile regression, as the test form shows them and appends them to the
// session text. Lines end in CR LF. The date and time lines are the
// caller's, so that a text can be compared byte for byte.
#include <string>

#include "num/icm/quantile_icm.h"

namespace tav {

// The model line "Y = b(1)X(1) + ... + u, where P[u<0|X(1),...] = 1/2, with"
// for K parameters (the quantile q in place of 1/2 when it is not the median).
std::string QuantileIcmModelLine(int K, double q);

// "b(i) =" and the value with five decimals right-aligned in 20 places.
std::string QuantileIcmEstimateLine(int i, double b);

// The headings of the parameter values that the test form lists and tests:
// the LAD or quantile estimates before any ICM estimation, afterwards the
// values that the last one reached. Those are ICM estimators only when that
// estimation converged with no sign switch, which the work files do not
// keep, so the headings name where the values come from instead.
std::string QuantileIcmValuesHeading(bool icmEstimated, bool median);
std::string QuantileIcmTestHeading(bool icmEstimated, bool median);

// "Conclusion:" and the two decisions at 10 and 5 percent.
std::string IcmConclusionLine(double statistic);

// The lines of one statistic: its value to the digits its Monte Carlo
// error fixes, with that error (SimulatedValueText, at most two decimals),
// the critical values, the conclusion (taken on the value itself) and,
// when the value as shown would decide otherwise, a note saying on which
// side of which critical value the statistic lies. `label` is "simulated
// I(2)" or "exact I(2)"; `marked` adds the "(*)" of the footnote.
std::string IcmStatisticLines(const std::string& label, double statistic, double error, bool marked);

// The test's text from "The ICM test statistic has been computed ..." to
// the footnote and the empty line after it. I(1) and the simulated I(2)
// are written to the digits their Monte Carlo errors fix, with the errors.
std::string QuantileIcmTestText(const QuantileIcmTest& test, const IcmTestSettings& settings, int d);

// The estimation's text from "Start values:" on: the start values and the
// estimates with their objective values, the simplex's ending, the sign
// switches of the held residuals and, only for a genuine estimator, the
// statistic with its conclusion; otherwise what keeps the minimum from
// being the statistic.
std::string QuantileIcmEstimationText(const QuantileIcmEstimate& estimate);

}  // namespace tav

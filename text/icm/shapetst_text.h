#pragma once
// The texts of the ICM test with chosen instruments (SHAPETST): the
// description that opens the session text, the block of the chosen
// instruments, lags, c and weight function, the results block of a test and
// the help document. Lines end in CR LF; numbers are written by the suite's
// number routines, "." as decimal mark.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// The description of the test for cross-section or time-series data,
// wrapped to width characters.
std::string ShapetstDescription(bool timeSeries, int width);

// "Y(t-j), j >= 1" for a time series, the name alone for cross-section data.
std::string ShapetstInstrumentLine(const std::string& name, bool timeSeries, int lag);
// The same line of an instrument whose lag is still to be given.
std::string ShapetstPendingInstrumentLine(const std::string& name);
// "Chosen value for c: c = 5".
std::string ShapetstChoiceOfC(double c);
// "Weight function: w(.) = cos(.) + sin(.)" (weight 1) or "... exp(.)".
std::string ShapetstWeightLine(int weight);

// The results block of a test: for Monte Carlo integrals the count of draws
// and the seed of their random numbers, then T(1), T(2), the statistic with
// the upper bounds of its critical values and the conclusion, or the line
// saying that the statistic cannot be computed.
struct ShapetstResult {
  double t1 = 0, t2 = 0;
  std::optional<int64_t> draws;  // set for Monte Carlo integrals
  uint32_t seed = 0;
};
std::string ShapetstResultBlock(const ShapetstResult& result);

// The conclusion words at 10 and 5 percent: "reject reject", "reject accept"
// or "accept accept".
std::string ShapetstConclusion(double statistic);

// The rich text of the help document SHAPETST.PDF.
std::string ShapetstHelpDocument();

}  // namespace tav

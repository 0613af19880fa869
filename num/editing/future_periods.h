#pragma once
// Periods of missing values at the end of a data set, for forecasting: how
// many each variable has, and the number of periods to append (or, below 0,
// to remove) as the dialogue steps it.
#include <Eigen/Core>

#include <vector>

namespace tav {

// The most observations a data set holds: its counts are 16-bit numbers.
inline constexpr int kMostObservations = 32767;

struct TrailingMissing {
  // Per variable, the observations after its last value that is not missing
  // (n when it is missing everywhere).
  std::vector<int> perVariable;
  // The fewest of them, n for a data set without variables: the periods at
  // the end in which every variable is missing.
  int common = 0;
};

// hasCode false: the data set has no missing-value code, and no value is
// missing, whatever it is.
TrailingMissing CountTrailingMissing(const Eigen::Ref<const Eigen::MatrixXd>& values, double missingCode, bool hasCode);

// The number p of periods chosen, from -removable upwards: p > 0 appends p
// periods, p < 0 removes the last -p, in which every variable is missing.
struct FuturePeriods {
  int n = 0;
  int removable = 0;
  int p = 0;

  // p + 1; refused (false, nothing changed) when the data set would then
  // hold more than kMostObservations.
  [[nodiscard]] bool Up();
  // p - 1, never below -removable.
  void Down();

  bool downEnabled() const { return p > -removable; }
  bool okEnabled() const { return p != 0; }
};

// The values with p periods of code appended (p > 0) or the last -p periods
// removed (p < 0, at most n).
Eigen::MatrixXd WithFuturePeriods(const Eigen::Ref<const Eigen::MatrixXd>& values, int p, double code);

}  // namespace tav

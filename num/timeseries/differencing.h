#pragma once
// Differencing of a series with missing values: d first differences
// (1 - L)^d, then D seasonal ones (1 - L^s)^D. A difference is missing where
// either of its two values is, so missing values at the ends of a series
// spread into its differences and the first d + D s observations have none.
#include <Eigen/Core>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

struct DifferencingOptions {
  int order = 0;          // d
  int seasonalOrder = 0;  // D
  int period = 1;         // s, the lag of a seasonal difference
};

struct [[nodiscard]] DifferencedSeries {
  // The series (stage 0) and the series after each difference in turn:
  // stages 1..d the first differences, then D seasonal ones. Every stage
  // holds all n observations, the missing-value code where it has no value.
  std::vector<Eigen::VectorXd> stages;
  // The first and last observation (from 1) at which the last stage has a
  // value; 0 when it has none.
  int firstKnown = 0;
  int lastKnown = 0;
  // InvalidInput for orders below 0, a seasonal difference without a period
  // of at least 1, or a code of 0 (a zero difference would read as missing):
  // then there are no stages. Also InvalidInput when the series is too short
  // to keep a value after its differences; the stages are then still given,
  // all missing, for a caller that hands the whole series over anyway.
  NumericStatus status = NumericStatus::InvalidInput;

  const Eigen::VectorXd& values() const { return stages.back(); }
};

// x: the series at observations 1..n (x[t - 1]); a value equal to
// missingCode is missing.
DifferencedSeries DifferenceSeries(std::span<const double> x, double missingCode, const DifferencingOptions& options);

}  // namespace tav

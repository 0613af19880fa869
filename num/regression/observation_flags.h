#pragma once
// Which observations of a specified model can be used, and which of them
// form the estimation sample; and the degrees of freedom that leaves.
#include <Eigen/Core>
#include <cstdint>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/regression/model_spec.h"

namespace tav {

// The three flags of an observation t:
//   a: every regressor has a value at t;
//   b: a, and the dependent variable has a value at t;
//   c: b, and t lies in the estimation range.
// A value counts as missing when it equals the missing-value code; a code of
// 0 (no missing values) makes a and b hold everywhere.
struct ObservationFlag {
  int8_t a = 0;
  int8_t b = 0;
  int8_t c = 0;
  friend bool operator==(const ObservationFlag&, const ObservationFlag&) = default;
};

struct [[nodiscard]] ObservationFlagsResult {
  std::vector<ObservationFlag> flags;  // observation t at index t - 1
  int usable = 0;                      // observations with c = 1: the estimation sample
  // Time series only: the first observation of the estimation range without
  // a value (0 when there is none). A time series may lack values only at
  // its beginning and end; such a gap makes the status InvalidInput.
  int gapInRange = 0;
  NumericStatus status = NumericStatus::InvalidInput;
};

// regressors: n x k as RegressorMatrix gives them; y: the dependent
// variable's values, n of them; missingCode as EffectiveMissingCode gives it.
// Regressors and y of other lengths than the model's n give InvalidInput and
// no flags.
ObservationFlagsResult ComputeObservationFlags(const ModelSpec& model,
                                               const Eigen::Ref<const Eigen::MatrixXd>& regressors,
                                               const Eigen::Ref<const Eigen::VectorXd>& y, double missingCode);

// Degrees of freedom: the usable observations of the estimation range less
// the number of regressors. Counted on the observations that are usable,
// not on the length of the range, so that gaps in cross-section data count.
int DegreesOfFreedom(const ObservationFlagsResult& flags, int regressorCount);

}  // namespace tav

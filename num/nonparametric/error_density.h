#pragma once
// The density of a model's residuals as the what-next menus show it: a
// normal-kernel estimate with the window width h = c s n^(-1/5) on a grid
// over a range symmetric about zero, beside the normal density with the
// residuals' standard error. The range is cut at the shorter tail, so the
// picture centres on zero and neither side stretches it.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

struct ErrorDensityOptions {
  double c = 1.0;          // the window constant, above 0
  bool unitScale = false;  // true: s = 1; false: s = the residuals' standard error
  int points = 101;
};

struct [[nodiscard]] ErrorDensityEstimate {
  NumericStatus status = NumericStatus::InvalidInput;
  std::string failure;                 // why nothing could be estimated, for the message
  double lo = 0, hi = 0;               // the symmetric range
  double mean = 0, variance = 0;       // divisor n
  double se = 0;                       // sqrt(variance)
  double s = 0, h = 0;                 // the scale and the window width
  std::vector<double> kernel, normal;  // on the grid lo + (hi - lo) g / (points - 1)
  double fmax = 0;                     // the largest value of both curves
  bool ok() const { return status == NumericStatus::Success; }
};

// InvalidInput, with the failure text, for no residuals, a window constant
// not above 0, fewer than two grid points, residuals all equal (no standard
// error) or all of one sign (a range of width 0 about zero).
ErrorDensityEstimate EstimateErrorDensity(const Eigen::Ref<const Eigen::VectorXd>& residuals,
                                          const ErrorDensityOptions& options = {});

}  // namespace tav

#pragma once
// The sample of an integrated conditional moment (ICM) test of a regression,
// as the estimation left it in its hand-over files: the residuals U, the
// conditioning variables Z and the derivatives g of the regression function
// with respect to its parameters, one row per observation of the data set.
// The test keeps the observations of the estimation sample, in file order,
// and bounds each conditioning variable by the arctangent of its
// standardised value.
//
// Indices here run from 0: observation t of the sample is row t - 1.
#include <Eigen/Core>

#include <cstdint>
#include <vector>

#include "num/regression/observation_flags.h"

namespace tav {

// The largest sample, number of conditioning variables or of parameters a
// test takes: the 16-bit counts of the suite's files and forms.
inline constexpr int kIcmLargestCount = 32767;

// Which observations make up the sample: all three flags 1, or the third
// (estimation-sample) flag alone.
enum class IcmSampleRule : int { AllFlags, EstimationFlag };

// How each conditioning variable is standardised before the arctangent:
// by the mean and root mean square deviation of the observations up to and
// including the one at hand (a time series, where later values must not
// shape earlier ones), or by those of the whole sample. A deviation of 0
// divides by 1.
enum class IcmStandardisation : int { Recursive, WholeSample };

struct IcmSample {
  Eigen::VectorXd residual;    // U, n
  Eigen::MatrixXd zhat;        // bounded conditioning variables, n x kz
  Eigen::MatrixXd derivative;  // g, n x m
  int n() const { return static_cast<int>(residual.size()); }
};

enum class IcmSampleFault : int {
  None,
  CountMismatch,  // a series with another number of rows than the flags
  NotFinite,      // a value of the sample that is not a finite number
  TooLarge,       // more observations, variables or parameters than kIcmLargestCount
};

struct [[nodiscard]] IcmSampleResult {
  IcmSampleFault fault = IcmSampleFault::None;
  IcmSample sample;
};

// The rows of the sample, the conditioning variables bounded. u is N x 1,
// z is N x kz and dg is N x m, N the number of flags.
IcmSampleResult SelectIcmSample(const std::vector<ObservationFlag>& flags, const Eigen::MatrixXd& u,
                                const Eigen::MatrixXd& z, const Eigen::MatrixXd& dg, IcmSampleRule rule,
                                IcmStandardisation standardisation);

// atan((z - M) / s) column by column, as described above.
Eigen::MatrixXd BoundedConditioning(const Eigen::MatrixXd& z, IcmStandardisation standardisation);

}  // namespace tav

/*
 * Cuts the data set down to the observations whose flags admit them and turns the conditioning
 * columns into arctangents of standardised values. SelectIcmSample compares sizes first, then
 * filters, then tests for finite values, and only then calls BoundedConditioning, so means and
 * scales come from the kept rows alone. The first fault met ends the work and leaves the sample
 * empty.
 */
#include "num/icm/icm_sample.h"

#include <cmath>

namespace tav {

Eigen::MatrixXd BoundedConditioning(const Eigen::MatrixXd& z, IcmStandardisation standardisation) {
  const Eigen::Index n = z.rows();
  Eigen::MatrixXd out(n, z.cols());
  for (Eigen::Index j = 0; j < z.cols(); ++j) {
    if (standardisation == IcmStandardisation::WholeSample) {
      // Eigen's mean() may not be taken of an empty column, hence the test of n. The variance
      // below divides by n, not n - 1.
      const double mean = n > 0 ? z.col(j).mean() : 0.0;
      const Eigen::VectorXd dev = z.col(j).array() - mean;
      const double var = n > 0 ? dev.squaredNorm() / static_cast<double>(n) : 0.0;
      const double s = var > 0 ? std::sqrt(var) : 1.0;
      for (Eigen::Index t = 0; t < n; ++t) out(t, j) = std::atan(dev(t) / s);
      continue;
    }
    // Observation t is centred on the mean of 1..t; the scale is the root
    // of the mean of the squares of those running deviations.
    double sum = 0, squares = 0;
    for (Eigen::Index t = 0; t < n; ++t) {
      sum += z(t, j);
      const double count = static_cast<double>(t + 1);
      // The mean already includes the current value, so the first row always gives 0. For the
      // values 1, 3 the second row has mean 2, deviation 1 and scale sqrt(1/2), hence atan(1.414)
      // = 0.955.
      const double dev = z(t, j) - sum / count;
      squares += dev * dev;
      const double var = squares / count;
      const double s = var > 0 ? std::sqrt(var) : 1.0;
      out(t, j) = std::atan(dev / s);
    }
  }
  return out;
}

IcmSampleResult SelectIcmSample(const std::vector<ObservationFlag>& flags, const Eigen::MatrixXd& u,
                                const Eigen::MatrixXd& z, const Eigen::MatrixXd& dg, IcmSampleRule rule,
                                IcmStandardisation standardisation) {
  IcmSampleResult result;
  const auto rows = static_cast<Eigen::Index>(flags.size());
  if (u.rows() != rows || z.rows() != rows || dg.rows() != rows || u.cols() < 1) {
    result.fault = IcmSampleFault::CountMismatch;
    return result;
  }
  if (z.cols() > kIcmLargestCount || dg.cols() > kIcmLargestCount) {
    result.fault = IcmSampleFault::TooLarge;
    return result;
  }
  std::vector<Eigen::Index> kept;
  for (Eigen::Index t = 0; t < rows; ++t) {
    const ObservationFlag& f = flags[static_cast<std::size_t>(t)];
    const bool in = rule == IcmSampleRule::EstimationFlag ? f.c == 1 : (f.a == 1 && f.b == 1 && f.c == 1);
    if (in) kept.push_back(t);
  }
  // The limit applies to the rows kept, not to the length of the data set.
  if (kept.size() > static_cast<std::size_t>(kIcmLargestCount)) {
    result.fault = IcmSampleFault::TooLarge;
    return result;
  }
  const auto n = static_cast<Eigen::Index>(kept.size());
  Eigen::VectorXd residual(n);
  Eigen::MatrixXd zs(n, z.cols()), g(n, dg.cols());
  for (Eigen::Index i = 0; i < n; ++i) {
    const Eigen::Index t = kept[static_cast<std::size_t>(i)];
    // Where u has several columns, the last one is taken.
    residual(i) = u(t, u.cols() - 1);
    zs.row(i) = z.row(t);
    g.row(i) = dg.row(t);
  }
  // Values in rows left out are not looked at, so a NaN there is no fault.
  if (!residual.allFinite() || !zs.allFinite() || !g.allFinite()) {
    result.fault = IcmSampleFault::NotFinite;
    return result;
  }
  result.sample.residual = std::move(residual);
  result.sample.zhat = BoundedConditioning(zs, standardisation);
  result.sample.derivative = std::move(g);
  return result;
}

}  // namespace tav

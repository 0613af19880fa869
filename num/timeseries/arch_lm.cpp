#include "num/timeseries/arch_lm.h"

#include <Eigen/Core>
#include <cstddef>

#include "num/linalg/matrix_inversion.h"

namespace tav {

ArchLMResult ArchLMStatistic(std::span<const double> u, int q) {
  ArchLMResult r;
  const auto n = static_cast<std::ptrdiff_t>(u.size());
  if (q < 1 || n - q < q + 2) return r;
  const std::ptrdiff_t T = n - q;
  r.observations = static_cast<int>(T);

  auto square = [&](std::ptrdiff_t t) { return u[static_cast<std::size_t>(t)] * u[static_cast<std::size_t>(t)]; };
  double mean = 0.0;
  for (std::ptrdiff_t t = q; t < n; ++t) mean += square(t);
  mean /= static_cast<double>(T);
  double tss = 0.0;
  for (std::ptrdiff_t t = q; t < n; ++t) tss += (square(t) - mean) * (square(t) - mean);

  // Moments divided by T, as the suite's inversion routine expects them.
  const int m = q + 1;
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(m, m);
  Eigen::VectorXd c = Eigen::VectorXd::Zero(m);
  Eigen::VectorXd x(m);
  for (std::ptrdiff_t t = q; t < n; ++t) {
    x(0) = 1.0;
    for (int i = 1; i <= q; ++i) x(i) = square(t - i);
    M.noalias() += x * x.transpose();
    c += square(t) * x;
  }
  M /= static_cast<double>(T);
  c /= static_cast<double>(T);

  const MatrixInversionResult inv = InvertMatrix(M);
  if (inv.singular != 0 || tss <= 0.0) {
    r.status = NumericStatus::NumericalIssue;
    return r;
  }
  const Eigen::VectorXd b = inv.inverse * c;
  double rss = 0.0;
  for (std::ptrdiff_t t = q; t < n; ++t) {
    x(0) = 1.0;
    for (int i = 1; i <= q; ++i) x(i) = square(t - i);
    const double e = square(t) - x.dot(b);
    rss += e * e;
  }
  r.statistic = static_cast<double>(T) * (1.0 - rss / tss);
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav

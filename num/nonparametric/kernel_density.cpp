#include "num/nonparametric/kernel_density.h"

#include <cmath>

namespace tav {
namespace {

double SqrtTwoPi() {
  static const double v = std::sqrt(8 * std::atan(1.0));
  return v;
}

double Sum(const Eigen::Ref<const Eigen::VectorXd>& data, double x, double h, DensityKernel kernel) {
  double sum = 0;
  if (kernel == DensityKernel::Normal) {
    // The normal kernel as the estimation programs write it:
    // exp(-0.5 ((x - u)/h)^2) / (sqrt(2 pi) h), term by term.
    const double scale = SqrtTwoPi() * h;
    // exp(-a) is exactly 0 beyond a = 745.2: the term adds nothing, and
    // skipping it spares the slow underflow path of exp. Nor does a term
    // below half the last place of the sum so far change the sum, which
    // only grows: once the sum has reached 2^(e-1), every a beyond
    // -ln(2^(e-55) scale) + 1 gives a term below a quarter of its last place,
    // and its exp is spared as well. The sum is the one of every term.
    double skipBeyond = 750, nextPower = 0;
    for (Eigen::Index i = 0; i < data.size(); ++i) {
      const double z = (x - data(i)) / h;
      const double a = 0.5 * z * z;
      if (a > skipBeyond) continue;
      sum += std::exp(-a) / scale;
      if (sum >= nextPower && sum > 0) {
        int e = 0;
        std::frexp(sum, &e);  // sum in [2^(e-1), 2^e)
        nextPower = std::ldexp(1.0, e);
        const double quarterPlace = std::ldexp(1.0, e - 55);
        skipBeyond = std::fmin(750.0, -std::log(quarterPlace * scale) + 1);
      }
    }
  } else {
    for (Eigen::Index i = 0; i < data.size(); ++i) sum += KernelValue(kernel, (x - data(i)) / h) / h;
  }
  return sum / static_cast<double>(data.size());
}

}  // namespace

double KernelValue(DensityKernel kernel, double z) {
  const double a = std::fabs(z);
  switch (kernel) {
    case DensityKernel::Normal:
      return std::exp(-0.5 * z * z) / SqrtTwoPi();
    case DensityKernel::Epanechnikov:
      return a < 1 ? 0.75 * (1 - z * z) : 0.0;
    case DensityKernel::Biweight:
      return a < 1 ? 0.9375 * (1 - z * z) * (1 - z * z) : 0.0;
    case DensityKernel::Triangular:
      return a < 1 ? 1 - a : 0.0;
    case DensityKernel::Uniform:
      return a <= 1 ? 0.5 : 0.0;
  }
  return 0;
}

double WindowWidth(double c, double s, double n, double power) { return c * s * std::pow(n, power); }

KernelDensityValue KernelDensityAt(const Eigen::Ref<const Eigen::VectorXd>& data, double x, double h,
                                   DensityKernel kernel) {
  KernelDensityValue r;
  if (data.size() == 0 || !(h > 0) || !std::isfinite(h) || !std::isfinite(x) || !data.allFinite()) return r;
  r.value = Sum(data, x, h, kernel);
  r.status = std::isfinite(r.value) ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return r;
}

KernelDensityGrid KernelDensityOnGrid(const Eigen::Ref<const Eigen::VectorXd>& data, double from, double to, int points,
                                      double h, DensityKernel kernel, const std::function<bool()>& progress) {
  KernelDensityGrid g;
  if (data.size() == 0 || !(h > 0) || !std::isfinite(h) || points < 2 || !std::isfinite(from) || !std::isfinite(to) ||
      from > to || !data.allFinite())
    return g;
  g.x.resize(points);
  g.f = Eigen::VectorXd::Zero(points);
  g.status = NumericStatus::Success;
  for (int j = 0; j < points; ++j) {
    g.x(j) = from + (to - from) * j / (points - 1);
    g.f(j) = Sum(data, g.x(j), h, kernel);
    if (g.f(j) > g.fmax) g.fmax = g.f(j);
    if (progress && !progress()) {
      g.status = NumericStatus::NoConvergence;
      return g;
    }
  }
  return g;
}

KernelDensityValue KernelDensity2At(const Eigen::Ref<const Eigen::MatrixXd>& data, const double* u,
                                    const Eigen::Matrix2d& bandwidth) {
  KernelDensityValue r;
  // H through its standard deviations and correlation, so that neither
  // det H nor its inverse is formed: for data near 1E-150 (or 1E+150) det H
  // is near 1E-600 (1E+600), beyond the doubles, while the density is not.
  const double s1 = std::sqrt(bandwidth(0, 0)), s2 = std::sqrt(bandwidth(1, 1));
  const double rho = 0.5 * (bandwidth(0, 1) + bandwidth(1, 0)) / s1 / s2;
  const double oneMinus = 1 - rho * rho;
  if (data.rows() == 0 || data.cols() != 2 || !(s1 > 0) || !(s2 > 0) || !std::isfinite(s1) || !std::isfinite(s2) ||
      !(oneMinus > 0) || !std::isfinite(u[0]) || !std::isfinite(u[1]) || !data.allFinite())
    return r;
  // The terms of the standardized differences, by products alone; the
  // normaliser once, at the end, and each deviation apart, so that a
  // density a double holds is not lost to an underflow of its terms.
  const double i1 = 1 / s1, i2 = 1 / s2, cross = 2 * rho, half = 0.5 / oneMinus;
  double sum = 0;
  for (Eigen::Index t = 0; t < data.rows(); ++t) {
    const double z1 = (u[0] - data(t, 0)) * i1, z2 = (u[1] - data(t, 1)) * i2;
    sum += std::exp(-half * (z1 * z1 - cross * z1 * z2 + z2 * z2));
  }
  r.value = sum / static_cast<double>(data.rows()) / (8 * std::atan(1.0) * std::sqrt(oneMinus)) / s1 / s2;
  // Every term 0 inside the data: the bandwidth is too small for it. A sum
  // of terms that stays under the smallest double only in the units of the
  // data is the density's nearest double.
  const auto inside = [&] {
    return u[0] >= data.col(0).minCoeff() && u[0] <= data.col(0).maxCoeff() && u[1] >= data.col(1).minCoeff() &&
           u[1] <= data.col(1).maxCoeff();
  };
  if (!std::isfinite(r.value) || (sum == 0 && inside()))
    r.status = NumericStatus::NumericalIssue;
  else
    r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav

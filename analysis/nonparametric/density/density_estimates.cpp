/*
 * Turns a sample of one or two variables into density values, along a line of equally spaced
 * points or on a grid, and writes the texts shown beside them. The kernel estimators test the
 * sample, and both surfaces test their grid, before a formula runs. Trouble at a single point
 * discards the values found so far and returns only a failure text. The SMINK estimators take a
 * sample object that the caller has built and checked. The estimators get bounds, widths and
 * counts as arguments and do not read the shared option record.
 */
#include "analysis/nonparametric/density/density_estimates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/descriptive/viewing_session.h"
#include "common/selection_settings.h"
#include "num/core/square_range.h"
#include "num/nonparametric/kernel_density.h"
#include "text/core/numtext.h"
#include "text/core/too_large_text.h"

namespace tav {
namespace {

// Bounds each axis and also the product of the two axis counts.
constexpr int kMostGridPoints = 32767;

struct SampleMoments {
  Eigen::RowVectorXd mean;
  Eigen::MatrixXd covariance;  // divisor n - 1
};

// Centres each column and forms d'd / (n - 1), so it needs at least 2 rows; one row would divide 0
// by 0. The values 1, 2, 3 give mean 2, deviations -1, 0, 1 and variance 2 / 2 = 1.
SampleMoments MomentsOf(const Eigen::MatrixXd& x) {
  SampleMoments m;
  m.mean = x.colwise().mean();
  const Eigen::MatrixXd d = x.rowwise() - m.mean;
  m.covariance = d.transpose() * d / static_cast<double>(x.rows() - 1);
  return m;
}

// Point i of intervals + 1 points, i counted from 0. From 0 to 1 in 100 intervals, point 25 is
// 0.25. The number of intervals must not be 0.
double PointOf(double lower, double upper, int i, int intervals) { return lower + i * (upper - lower) / intervals; }

std::string GridFailure(const double lower[2], const double upper[2], int m1, int m2) {
  if (m1 < 2 || m2 < 2) return "The surface needs at least 2 grid points along each variable.";
  // The axes are tested before their product: with both at most 32767 the product stays below 2^31
  // and fits even a 32-bit long. A grid of 200 x 200 = 40000 points is refused although each axis
  // passes.
  if (m1 > kMostGridPoints || m2 > kMostGridPoints || static_cast<long>(m1) * m2 > kMostGridPoints)
    return "The surface may have at most 32767 grid points.";
  // Written as a negation so that a bound that is not a number is refused too.
  for (int j = 0; j < 2; ++j)
    if (!(upper[j] > lower[j])) return "The upper bound of each variable must lie above its lower bound.";
  return {};
}

// Reserves room but leaves the values empty. The surface functions append them with x in the outer
// loop and y in the inner, so the value of point (i, j) lies at i * m2 + j.
SurfaceGrid EmptyGrid(const std::string (&names)[2], const double lower[2], const double upper[2], int m1, int m2) {
  SurfaceGrid g;
  g.xName = names[0];
  g.yName = names[1];
  g.xMin = lower[0];
  g.xMax = upper[0];
  g.yMin = lower[1];
  g.yMax = upper[1];
  g.Mx = m1;
  g.My = m2;
  g.values.reserve(static_cast<size_t>(m1) * static_cast<size_t>(m2));
  return g;
}

}  // namespace

DensityOptions& DensityRun() {
  static DensityOptions options;
  return options;
}

SminkSettings DensitySminkSettings() {
  SminkSettings s;
  s.unitTolerance = 1e-10;
  return s;
}

Eigen::MatrixXd DensitySample() { return CompleteObservations(Sel().FirstChosenObs, Sel().LastChosenObs); }

// The order of the tests matters: the row count comes before the moments, whose divisor is n - 1,
// and each column's range is tested before its deviations are squared.
std::string DensitySampleFailure(const Eigen::MatrixXd& x) {
  if (x.cols() < 1 || x.cols() > 2) return "The density is estimated for one or two variables.";
  if (x.rows() < 2) return "At least 2 complete observations are needed to estimate a density.";
  for (Eigen::Index j = 0; j < x.cols(); ++j) {
    std::string why =
        SquareRangeText(SquareRangeOf(x.col(j)), x.cols() == 1 ? "The values of the variable"
                                                               : "The values of X(" + std::to_string(j + 1) + ")");
    if (!why.empty()) return why;
  }
  const SampleMoments m = MomentsOf(x);
  if (x.cols() == 1 && !(m.covariance(0, 0) > 0))
    return "The variable has no spread (all its values are equal): its density cannot be estimated.";
  // The joint spread by the correlation, not det S, which leaves the doubles
  // for data near 1E-150 or 1E+150.
  const auto uncorrelated = [&m] {
    // Variances 4 and 9 with covariance 6 give r = 6 / 2 / 3 = 1 and a joint spread of 0: the
    // points lie on a line.
    const double r = m.covariance(0, 1) / std::sqrt(m.covariance(0, 0)) / std::sqrt(m.covariance(1, 1));
    return 1 - r * r;
  };
  // The correlation is worked out only once both variances are known to be positive, so it does
  // not divide by 0.
  if (x.cols() == 2 && !(m.covariance(0, 0) > 0 && m.covariance(1, 1) > 0 && uncorrelated() > 0))
    return "The two variables have no joint spread (one is constant, or they lie on a line): their density "
           "cannot be estimated.";
  return {};
}

DensityCurve KernelDensityCurve(const Eigen::MatrixXd& x, double lower, double upper, int m, double c) {
  DensityCurve r;
  if (const std::string why = DensitySampleFailure(x); !why.empty()) return {why, {}};
  const auto n = static_cast<double>(x.rows());
  const double s = std::sqrt(MomentsOf(x).covariance(0, 0));
  // By the rule c s n^(-1/5), c = 1, s = 2 and n = 32 give h = 2 * 0.5 = 1.
  const double h = WindowWidth(c, s, n);
  const Eigen::VectorXd data = x.col(0);
  for (int i = 0; i <= m; ++i) {
    const KernelDensityValue v = KernelDensityAt(data, PointOf(lower, upper, i, m), h);
    if (v.status != NumericStatus::Success) return {"The kernel density could not be computed on the plot range.", {}};
    r.values.push_back(v.value);
  }
  return r;
}

DensityCurve NormalDensityCurve(const Eigen::MatrixXd& x, double lower, double upper, int m, int kind) {
  DensityCurve r;
  // The zeros are already the answer for kind -1, and they keep this curve as long as the estimate
  // it is plotted with. Kind 1 goes on with mean 0 and deviation 1 and does not look at x.
  r.values.assign(static_cast<size_t>(m) + 1, 0.0);
  if (kind < 0) return r;
  double mu = 0, sigma = 1;
  if (kind == 0) {
    if (const std::string why = DensitySampleFailure(x); !why.empty()) return {why, {}};
    const SampleMoments mm = MomentsOf(x);
    mu = mm.mean(0);
    sigma = std::sqrt(mm.covariance(0, 0));
  }
  const double k = 1 / std::sqrt(2 * std::numbers::pi);
  for (int i = 0; i <= m; ++i) {
    const double z = (PointOf(lower, upper, i, m) - mu) / sigma;
    r.values[static_cast<size_t>(i)] = std::exp(-z * z / 2) * k / sigma;
  }
  return r;
}

DensityCurve SminkDensityCurve(const SminkSample& sample, double lower, double upper, int m, double gamma) {
  DensityCurve r;
  for (int i = 0; i <= m; ++i) {
    const double u = PointOf(lower, upper, i, m);
    // The point is passed as an array of coordinates, here of length one, so the sample must have
    // one dimension.
    const SminkValue v = SminkDensityAt(sample, &u, gamma, DensitySminkSettings());
    if (!v.Ok()) return {std::string(SminkFailureText(v.failure)) + ".", {}};
    r.values.push_back(v.value);
  }
  return r;
}

DensitySurface KernelDensitySurface(const Eigen::MatrixXd& x, const std::string (&names)[2], const double lower[2],
                                    const double upper[2], int m1, int m2, double c, const std::atomic<bool>* cancel) {
  if (std::string why = DensitySampleFailure(x); !why.empty() || x.cols() != 2) return {why, {}};
  if (std::string why = GridFailure(lower, upper, m1, m2); !why.empty()) return {why, {}};
  DensitySurface r;
  r.grid = EmptyGrid(names, lower, upper, m1, m2);
  // The exponent is -1.0 / 3 because -1 / 3 in integers is 0. For c = 2 and n = 8 the factor is 4
  // * 0.5 = 2, so the matrix is 2 S. It scales as a variance, hence c squared.
  const Eigen::Matrix2d bandwidth = c * c * std::pow(static_cast<double>(x.rows()), -1.0 / 3) * MomentsOf(x).covariance;
  for (int i = 0; i < m1; ++i) {
    // Polled once for each x value, so a cancel waits for at most one run of m2 points.
    if (cancel && cancel->load()) return {"The computation was cancelled.", {}};
    for (int j = 0; j < m2; ++j) {
      const double u[2] = {r.grid.xAt(i), r.grid.yAt(j)};
      const KernelDensityValue v = KernelDensity2At(x, u, bandwidth);
      if (v.status != NumericStatus::Success)
        return {
            "Every kernel value underflowed to 0 at a grid point inside the data: the bandwidth is too small "
            "for the data.",
            {}};
      r.grid.values.push_back(v.value);
    }
  }
  return r;
}

DensitySurface SminkDensitySurface(const SminkSample& sample, const std::string (&names)[2], const double lower[2],
                                   const double upper[2], int m1, int m2, double gamma,
                                   const std::atomic<bool>* cancel) {
  if (sample.Dimension() != 2) return {SminkFailureText(SminkFailure::BadDimension), {}};
  if (std::string why = GridFailure(lower, upper, m1, m2); !why.empty()) return {why, {}};
  DensitySurface r;
  r.grid = EmptyGrid(names, lower, upper, m1, m2);
  for (int i = 0; i < m1; ++i) {
    if (cancel && cancel->load()) return {"The computation was cancelled.", {}};
    for (int j = 0; j < m2; ++j) {
      const double u[2] = {r.grid.xAt(i), r.grid.yAt(j)};
      const SminkValue v = SminkDensityAt(sample, u, gamma, DensitySminkSettings());
      if (!v.Ok()) return {std::string(SminkFailureText(v.failure)) + ".", {}};
      r.grid.values.push_back(v.value);
    }
  }
  return r;
}

// Starting at 0 gives 0 for two empty curves. A value that is not a number fails the comparison
// inside max and is passed over.
double LargestDensity(const DensityCurve& f, const DensityCurve& g) {
  double top = 0;
  for (const double v : f.values) top = std::max(top, v);
  for (const double v : g.values) top = std::max(top, v);
  return top;
}

std::string DensityCaptionLine1(bool smink, const std::string& name) {
  return std::string(smink ? "SMINK" : "Kernel") + " estimate of the density f(y) of Y = " + name;
}

std::string DensityCaptionLine2(bool smink, double gamma, bool optimized, double c, int comparison) {
  // NumToText puts a blank before a number that is not negative, so its text ends at the equals
  // sign; FormatNum with this pattern does not, so a blank is written out.
  std::string line =
      smink ? std::string(optimized ? "with optimal 'gamma' = " : "with 'gamma' = ") + FormatNum(gamma, "0.00000")
            : "with bandwidth h = c.n^(-1/5), where c =" + NumToText(c);
  if (comparison == 0) line += ", compared with the corresponding normal density (dashed curve)";
  if (comparison == 1) line += ", compared with the standard normal density (dashed curve)";
  return line;
}

std::string DensitySurfaceCaption(bool smink, double gammaOrC) {
  if (smink) return "Bivariate SMINK density estimator for gamma = " + FormatNum(gammaOrC, "0.00000");
  return "Bivariate kernel density estimator for c = " + std::string(TrimBlanks(FormatNum(gammaOrC, "#######0.00000")));
}

std::string DensityArgumentText(double a, double b, double r) {
  // The wider the range, the fewer the decimals. From a = 0 to b = 5 the range 5 gets two
  // decimals, so r = 0.5 gives 2.50, which the reading back below shortens to 2.5.
  const double d = b - a;
  const char* pattern = d > 100   ? "#############0"
                        : d > 10  ? "#############0.#"
                        : d > 1   ? "#############0.##"
                        : d > 0.1 ? "#############0.###"
                                  : "#############0.####";
  std::string text = FormatNumAnySize(a + d * r, pattern, 4, 0.5);
  // A text with an exponent is returned as it stands, without the reading back.
  if (text.find('E') != std::string::npos) return text;
  const NumberReading read = ReadNumber(text);
  return std::string(TrimBlanks(NumToText(read.value)));
}

// For n = 100, alpha = 0.5 and k = 1 this is 10^(-0.5) = 0.316228; with k = 2 it is 10^(-0.25) =
// 0.562341. The rounding goes through the text, so the stored number equals the six decimals a box
// shows.
double ProposedSminkGamma(int n, int k, double alpha) {
  const double gamma = std::pow(std::sqrt(static_cast<double>(n)), -alpha / k);
  return ReadNumber(FormatNum(gamma, "0.000000")).value;
}

}  // namespace tav

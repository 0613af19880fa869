#pragma once
// Gaussian maximum likelihood of a model with GARCH errors:
//   y(t) = g(x(t), b) + u(t), u(t) possibly passed through an ARMA filter to e(t),
//   [1 - r1(L)][1 - s1(L^s)] V(t) = d + [r2(L)][1 + s2(L^s)] e(t)^2,
// e(t) normal with conditional variance V(t). The mean part is the caller's:
// a residual function turns the mean and ARMA parameters into e(1..n); this
// file holds the variance recursion, the log-likelihood terms, their
// scores and the outer-product variance, the information criteria and the
// one-step variance forecast.
//
// The parameter vector is theta = (b(1..k), ARMA(1..nA), d, then the GARCH
// coefficients group by group: GARCH, seasonal GARCH, ARCH, seasonal ARCH,
// each in the order of its lags). While the start values are found one lag
// parameter at a time, fewer coefficients than the full count are in use;
// the counts are then cut to G in the order ARCH, GARCH, seasonal ARCH,
// seasonal GARCH, so that the first coefficient in use is always an ARCH one.
#include <Eigen/Core>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

// The four lag groups of the variance equation; a seasonal lag j stands for
// j times the season length.
struct GarchLags {
  enum Group : uint8_t { Garch = 0, SeasonalGarch = 1, Arch = 2, SeasonalArch = 3 };
  std::array<std::vector<int>, 4> groups;

  int count() const;    // all chosen lags
  int largest() const;  // the largest count of a group
  int largestGarchLag() const;
  int largestArchLag() const;
};

// What stands for the values before the first observation.
enum class GarchPresample : uint8_t {
  // The program's rule: a lagged squared error before the sample is the
  // sample's mean squared error, a lagged variance before the sample is the
  // variance V(1) being built, so V(1) = (d + beta s^2)(1 + gamma) for
  // GARCH(1,1).
  RepeatFirstVariance,
  // The common rule of the published benchmarks: both pre-sample squared
  // errors and pre-sample variances are the mean squared error.
  MeanSquaredError,
};

struct [[nodiscard]] GarchVarianceResult {
  Eigen::VectorXd V;
  NumericStatus status = NumericStatus::InvalidInput;
};

// V(1..T) from the squared errors e2(1..T) and w = (d, the coefficients in
// use). The mean squared error is taken over the first sampleLength values
// (T may exceed it by one: e2(n + 1) = 0 gives the one-step forecast).
// NumericalIssue when a variance is not a positive number.
GarchVarianceResult GarchConditionalVariances(std::span<const double> e2, std::span<const double> w,
                                              const GarchLags& lags, int season, GarchPresample rule, int sampleLength);

// Turns the mean and ARMA parameters theta(0..k+nA-1) into the errors e of
// the estimation sample; false when the model or the filter cannot be
// evaluated there. The starts of an estimation call it from several threads
// at once: it keeps no scratch that two calls share.
using GarchResidualFunction = std::function<bool(std::span<const double> theta, std::vector<double>& e)>;

struct GarchModel {
  int k = 1;   // mean parameters
  int nA = 0;  // ARMA parameters
  GarchLags lags;
  int season = 1;
  GarchPresample presample = GarchPresample::RepeatFirstVariance;
  GarchResidualFunction residuals;
  // Bounds of the mean parameters (inclusive); empty: unbounded.
  std::vector<double> lower, upper;
  // The estimation sample is the first sampleLength errors (0: all of them);
  // later ones (valid observations after the sample) get terms and scores
  // but do not enter the mean squared error of the pre-sample values.
  int sampleLength = 0;

  int fullCount() const { return k + nA + 1 + lags.count(); }
};

struct [[nodiscard]] GarchTerms {
  Eigen::VectorXd terms;      // -0.5 e^2/V - 0.5 ln V - 0.5 ln 2pi
  Eigen::VectorXd e;          // errors
  Eigen::VectorXd variances;  // V
  NumericStatus status = NumericStatus::InvalidInput;
};

// The terms at theta (its size is the number of parameters in use). d and
// every coefficient in use must be at least 1e-20; the mean bounds are not
// checked here.
GarchTerms GarchLogLikelihoodTerms(const GarchModel& model, std::span<const double> theta);

// The value the simplex minimises: minus the log-likelihood, in full
// precision, or the rejection value 1e30 for a mean parameter outside its
// bounds or a failed evaluation.
double GarchObjective(const GarchModel& model, std::span<const double> theta);

// The likelihood refuses d and every coefficient at or below 0, so a search
// that goes to that bound stops just above it. A coefficient below
// kGarchOnBound lies on the bound, and so does d below kGarchOnBound times
// the scale of the variances (the mean squared error), as d has the units
// of the series squared.
inline constexpr double kGarchOnBound = 1e-8;
// The positions of theta from `first` (that of d) on that lie on the bound 0.
std::vector<int> GarchParametersOnBound(std::span<const double> theta, int first, double varianceScale);

struct [[nodiscard]] GarchScoreResult {
  Eigen::MatrixXd scores;  // n x m
  NumericStatus status = NumericStatus::InvalidInput;
  int failedParameter = 0;  // from 1, when a step found no evaluable point
};

// Per-observation scores at theta: exact in d and the lag coefficients
// (their derivatives carried through the variance recursion, so that they
// hold at any scale of the variances, which may grow thousands of times
// over a sample), and by the chain rule through the errors' difference
// quotients (SteppedDifferenceQuotients of the residual function, a first
// step of kDerivativeRelativeStep times each parameter's size, at least
// that share of a millionth of the series' root mean square for a mean
// parameter and of 1 for an ARMA one) for the mean and ARMA parameters.
// `done` runs after each parameter.
GarchScoreResult GarchScores(const GarchModel& model, std::span<const double> theta,
                             const std::function<void(int parameter)>& done = {});

struct [[nodiscard]] OuterProductResult {
  Eigen::MatrixXd A;  // the average outer product of the scores
  Eigen::MatrixXd V;  // its inverse: the variance of sqrt(n)(theta - theta0)
  NumericStatus status = NumericStatus::InvalidInput;
};
// Rows of `scores` are observations; only the rows `use` marks count (all when empty).
OuterProductResult OuterProductVariance(const Eigen::MatrixXd& scores, const std::vector<bool>& use = {});

// The persistence of the variance process at w = (d, every coefficient of
// the lags): with the lag polynomials at L = 1,
// 1 - [1 - r1(1)][1 - s1(1)] + r2(1)[1 + s2(1)], for GARCH(1,1) the sum
// gamma + beta. At 1 or more the process is explosive: the variance has no
// finite long-run level, and a shock to it never dies out.
double GarchPersistence(const GarchLags& lags, std::span<const double> w);

// -2LL/n + 2m/n, + 2m ln(ln n)/n and + m ln(n)/n, each plus `shift`.
// InvalidInput when n <= 1 (ln ln n does not exist).
struct [[nodiscard]] GarchCriteria {
  double akaike = 0.0, hannanQuinn = 0.0, schwarz = 0.0;
  NumericStatus status = NumericStatus::InvalidInput;
};
// The Gaussian constant 1 + ln(2 pi) that a regression program takes off
// its criteria, so that they compare with those of its least-squares fit.
inline constexpr double kGaussianCriteriaShift = -2.83787706640934;
GarchCriteria GarchInformationCriteria(double logLikelihood, double n, double m, double shift);

}  // namespace tav

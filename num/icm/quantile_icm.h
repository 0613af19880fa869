#pragma once
// The integrated conditional moment (ICM) test of a median or quantile
// regression, and the ICM estimator that minimises its statistic inside a
// box of parameter bounds.
//
// With residuals u(t), bounded instruments v(t) (t = 1..n), the weight
// w(s) = exp(s) or sin(s) + cos(s) and m points x_j drawn uniformly on the
// hypercube [-c, c]^d,
//   z(x)  = n^(-1/2) sum_t psi(u(t)) w(x'v(t)),
//   I(1)  = (1/m) sum_j z(x_j)^2,
//   I(2)  = (1/n) sum_t E[w(x'v(t))^2], exactly (closed form) or by the
//           mean over the same m points,
// and the statistic is I(1) / I(2). psi is the sign of the residual for the
// median and (sgn(u) + 2q - 1) / (2 sqrt(q (1 - q))) for the quantile q, so
// that its square has mean 1 under the null hypothesis.
//
// Indices run from 0: observation t of the work files is row t - 1.
#include <Eigen/Core>

#include <cstdint>
#include <vector>

#include "num/core/iteration_ending.h"
#include "num/core/numeric_status.h"
#include "num/icm/icm_weight.h"
#include "num/optim/nelder_mead.h"

namespace tav {

// 100 q rounded to a whole percentage, halves to even (the estimation
// program rounds halves away from zero; the two differ only at a half
// percent, which the test words as its neighbour below or above); 50 is
// the median.
int IcmQuantilePercent(double q);

// psi of one residual for the quantile q (the sign alone for the median).
double QuantilePsi(double u, double q);

// The instruments of the test from their raw values on the estimation
// sample (rows the observations, columns the instruments): each column is
// centred on its mean, divided by its standard deviation (divisor N - 1)
// and mapped by atan(d * .). The values, the mean, the deviations and the
// deviation's divisor are held in single precision as the work files keep
// them; the sum of squares in double precision. A column that is constant
// over the sample has no deviation to divide by: it is named in `constant`
// and the result has no values.
struct [[nodiscard]] IcmInstruments {
  NumericStatus status = NumericStatus::InvalidInput;
  Eigen::MatrixXd v;          // N x J, in (-pi/2, pi/2)
  std::vector<int> constant;  // columns with a zero deviation (0-based)
};
IcmInstruments BoundedIcmInstruments(const Eigen::MatrixXd& raw, double d);

// m points on [-c, c]^d, one a row, from the subtractive generator re-seeded
// with `seed`: the same seed, m, d and c give the same points, and d decides
// how one stream of uniform numbers is cut into points.
Eigen::MatrixXd HypercubePoints(int m, int d, double c, double seed);

// u(t) = y(t) - x(t)'b.
Eigen::VectorXd QuantileResiduals(const Eigen::VectorXd& y, const Eigen::MatrixXd& X, const Eigen::VectorXd& b);

// z(x_j) over the positions first..last - 1 of `order` (observation
// order[p]), divided by sqrt(n) for the full n whatever the range.
Eigen::VectorXd IcmMomentValues(IcmWeight weight, double q, const Eigen::VectorXd& u, const Eigen::MatrixXd& v,
                                const Eigen::MatrixXd& points, const std::vector<int>& order, int first, int last);

// I(2) in closed form: 1 for sin + cos; for exp the mean over t of the
// product over i of sinh(2 c v)/(2 c v) (1 where |4 c v| <= 1e-30).
double ExactIcmI2(IcmWeight weight, const Eigen::MatrixXd& v, double c);
// I(2) as the mean over the points of the mean over t of w(x'v(t))^2.
double SimulatedIcmI2(IcmWeight weight, const Eigen::MatrixXd& v, const Eigen::MatrixXd& points);
// Its terms: the mean over t of w(x_j'v(t))^2 for each point j.
Eigen::VectorXd SimulatedIcmI2Terms(IcmWeight weight, const Eigen::MatrixXd& v, const Eigen::MatrixXd& points);
// Their mean, added in the order of the points: SimulatedIcmI2 from the terms.
double MeanOfIcmI2Terms(const Eigen::VectorXd& terms);

// The Monte Carlo standard error of mean(a) / mean(b), a and b terms of
// the same m independent points, by the delta method:
// sqrt(sum over j of (a_j - R b_j)^2 / (m (m - 1))) / mean(b), R the ratio.
// b constant gives the error of mean(a) divided by that constant. NaN for
// m < 2. The statistics are means over m points, so their error over
// point sets is this one: at the default m = 100 a quarter to a half of
// the statistic.
double RatioMonteCarloError(const Eigen::VectorXd& a, const Eigen::VectorXd& b);

// The observations in an order whose first f are the f smallest |u| in
// ascending order (a selection by exchanges: among equal values the one
// at the earlier position as the exchanges have left them comes first, and
// the rest keep the order the exchanges leave).
std::vector<int> OrderByAbsoluteResidual(const Eigen::VectorXd& u, int f);

// The two upper-bound critical values of the statistic, 10 and 5 percent.
inline constexpr double kIcmBound10 = 3.23;
inline constexpr double kIcmBound5 = 4.26;

// How many of the two levels reject: 0 (accept accept), 1 (reject at 10
// percent only) or 2 (reject at both).
int IcmRejections(double statistic);

struct IcmTestSettings {
  double q = 0.5;
  double c = 5;
  int m = 100;
  IcmWeight weight = IcmWeight::CosSin;
  double seed = 0;
};

struct [[nodiscard]] QuantileIcmTest {
  NumericStatus status = NumericStatus::InvalidInput;
  double i1 = 0, simulatedI2 = 0, exactI2 = 0;
  double simulated = 0, exact = 0;  // I(1) / I(2), in double precision
  // Their Monte Carlo standard errors over the points.
  double simulatedError = 0, exactError = 0;
  // Those of I(1) and of the simulated I(2), means over the same points.
  double i1Error = 0, simulatedI2Error = 0;
};

// The test at the parameter values b.
QuantileIcmTest RunQuantileIcmTest(const Eigen::VectorXd& y, const Eigen::MatrixXd& X, const Eigen::VectorXd& b,
                                   const Eigen::MatrixXd& v, const IcmTestSettings& settings);

// The data of one estimation run, fixed for the run: the observations whose
// residuals at the start values are the share f smallest are adjusted at
// every trial point, the others held at their start-value terms.
struct IcmObjectiveData {
  Eigen::VectorXd y;
  Eigen::MatrixXd X, v, points;
  std::vector<int> order;  // the first f adjusted
  int f = 0;
  Eigen::VectorXd held;  // z0: the terms of positions f..n-1 at the start values
  Eigen::VectorXd lower, upper;
  double i2 = 1;  // the exact I(2)
  double q = 0.5;
  IcmWeight weight = IcmWeight::CosSin;
};

IcmObjectiveData PrepareIcmObjective(const Eigen::VectorXd& y, const Eigen::MatrixXd& X, const Eigen::VectorXd& start,
                                     const Eigen::MatrixXd& v, const IcmTestSettings& settings, int f,
                                     const Eigen::VectorXd& lower, const Eigen::VectorXd& upper);

// The statistic at b with the held terms fixed: exactly 1e30 outside the
// box (the bounds belong to it). `single` rounds it to single precision, as
// the simplex compares it.
inline constexpr double kIcmOutsideBox = 1e30;
double IcmObjective(const IcmObjectiveData& data, const double* b, bool single);
// z(x_j)^2 of each point at b with the held terms fixed, whatever the box:
// the objective is their mean over the exact I(2).
Eigen::VectorXd IcmObjectiveTerms(const IcmObjectiveData& data, const double* b);

// f = p percent of n, rounded to a whole number (halves to even); usable
// when 1 <= f <= n - 1.
int AdjustedCount(double p, int n);

struct [[nodiscard]] QuantileIcmEstimate {
  NumericStatus status = NumericStatus::InvalidInput;
  // Converged only when the simplex met the spread rule without being flat,
  // no probe beside its best vertex found a lower value and that vertex
  // lies inside the box (SimplexBoundSides: moving a coordinate onto its
  // bound raises the objective by more than the spread rule tells apart).
  IterationEnding ending = IterationEnding::InvalidInput;
  IterationEnding simplexStop = IterationEnding::InvalidInput;  // how the simplex run itself ended
  Eigen::VectorXd start, b;                                     // b: the lowest point the search visited
  double startValue = 0;                                        // the objective at the start values (single precision)
  double value = 0;                                             // at b (single precision)
  double statistic = 0;       // at b in double precision: the ICM statistic when genuine
  double statisticError = 0;  // its Monte Carlo standard error over the points
  double iterations = 0;      // the simplex counter: 1 + the iterations made
  Eigen::VectorXd stop;       // where the simplex stopped, its best vertex
  double stopValue = 0;
  // From 0: the parameter whose move alone, from `stop`, reached the lower
  // value at b; -1 when the probes found none.
  int lowerCoordinate = -1;
  int held = 0;          // n - f
  int signSwitches = 0;  // held residuals whose sign differs at the estimates
  // The minimum is the ICM statistic only when the search converged and no
  // held residual changed its sign.
  bool genuine() const { return ending == IterationEnding::Converged && signSwitches == 0; }
};

// The simplex from the start values, its start simplex by a line search of
// step 0.001 along each coordinate, stopped by the rules. The objective is a
// step function, so a spread below r says only that the vertices lie on
// nearly one step: after such a stop each parameter alone is moved from the
// best vertex by 0.001, 0.002, 0.004, ... to either bound, and a lower value
// found there denies the minimum and becomes the estimate.
QuantileIcmEstimate EstimateQuantileIcm(const IcmObjectiveData& data, const Eigen::VectorXd& start,
                                        const SimplexStoppingRules& rules, const SimplexCallbacks& callbacks = {});

}  // namespace tav

#pragma once
// The SMINK density of one or two variables: a mixture of normal densities,
// each centred on a shrunken observation a X_t + (1 - a) mean with
// a = sqrt(1 - gamma^2) and the sample covariance scaled by gamma^2, so that
// gamma = 1 gives the normal density of the sample and a small gamma the
// kernel density. One engine serves the regression program (which weights
// and divides by it) and the density programs; the few settings in which
// they differ travel in SminkSettings.
//
// Every routine returns a failure state instead of dividing 0 by 0 or
// passing an overflow on, so a caller can say what went wrong.
#include <Eigen/Core>
#include <functional>
#include <vector>

namespace tav {

class BlockPool;

enum class SminkFailure {
  None,
  TooFewObservations,  // n < 2
  ZeroSpread,          // s = 0 (one variable) or det S = 0 (two)
  BadDimension,        // the sample or point has neither 1 nor 2 columns
  WidthOutOfRange,     // gamma <= 0 or gamma > 1 (beyond the unit tolerance)
  Underflow,           // every kernel value at the point underflowed to 0
  Overflow,            // a value came out infinite or not a number
  TooFewGridPoints,    // a grid search of fewer than 2 points
  TooManyGridPoints,   // a grid count beyond 16 bits
  Cancelled,           // the progress callback asked to stop
};

// The sentence a program shows for a failure (no trailing full stop).
const char* SminkFailureText(SminkFailure failure);

struct SminkSettings {
  // |gamma - 1| below this counts as gamma = 1: the density is the normal
  // density of the sample, every observation counted.
  double unitTolerance = 1e-7;
};

// The sample with the statistics every SMINK routine needs, the variables
// standardized: each column less its mean, over its standard deviation
// (divisor n - 1), so that no product of two spreads is ever formed. Data
// near 1E-150 or 1E+150 have a covariance determinant beyond the doubles,
// their correlation matrix never. A density in the units of the data is the
// standardized one over the product of the standard deviations. Built once
// per selection.
struct SminkSample {
  Eigen::MatrixXd x;  // n x p, p = 1 or 2, as given
  Eigen::MatrixXd z;  // n x p, standardized
  Eigen::Vector2d mean = Eigen::Vector2d::Zero();
  Eigen::Vector2d scale = Eigen::Vector2d::Ones();    // the standard deviations
  Eigen::Matrix2d inverse = Eigen::Matrix2d::Zero();  // of the correlation matrix
  double determinant = 0;                             // of the correlation matrix: 1 - r^2, or 1 for one variable
  int Dimension() const { return static_cast<int>(x.cols()); }
  Eigen::Index Size() const { return x.rows(); }
};

struct [[nodiscard]] SminkSampleResult {
  SminkFailure failure = SminkFailure::BadDimension;
  SminkSample sample;
};

// x: n rows, 1 or 2 columns. Fails on n < 2, a zero spread (two columns
// with 1 - r^2 below 1E-14 count as collinear) or a value that is not
// finite (Overflow).
SminkSampleResult MakeSminkSample(const Eigen::Ref<const Eigen::MatrixXd>& x);

// A density of the standardized variables in the units of the data: divided
// by each standard deviation in turn, so that a density a double holds is
// shown although the product of the deviations is not.
double SminkInDataUnits(const SminkSample& sample, double standardized);

struct [[nodiscard]] SminkValue {
  SminkFailure failure = SminkFailure::None;
  double value = 0;
  bool Ok() const { return failure == SminkFailure::None; }
};

// The normal density with mean 0 and the sample's correlation matrix at the
// standardized u (elements 0..p-1 used).
double SminkBaseDensity(const SminkSample& sample, const double* u);

// Whose terms a SMINK sum takes at a point. The estimate that is drawn and
// handed over takes every observation; the cross-validation criteria leave
// out every observation equal to the point in all coordinates, the divisor
// staying n.
enum class SminkTerms { Every, LeaveOutEqual };

// The SMINK density at `point` (p elements, in the units of the data).
SminkValue SminkDensityAt(const SminkSample& sample, const double* point, double gamma,
                          const SminkSettings& settings = {}, SminkTerms terms = SminkTerms::Every);
// The same for the standardized variables (the point still in the units of
// the data): SminkDensityAt times the product of the standard deviations.
SminkValue SminkStandardizedDensityAt(const SminkSample& sample, const double* point, double gamma,
                                      const SminkSettings& settings, SminkTerms terms);
// The standardized point of a point in the units of the data.
void SminkStandardize(const SminkSample& sample, const double* point, double* standardizedPoint);

// The criteria below are those of the standardized variables: the criterion
// in the units of the data times the product of the standard deviations
// (once for the density's, squared for the regression's), so that the
// search that minimizes them finds the same width at any scale of the data.

// The integral of the squared SMINK density over the plane or line,
// (1/n^2) sum_i sum_j of the pair terms, the diagonal i = j counted as n
// terms. The pair sum is shared out over `pool` when given; the result is
// the same on any number of threads.
SminkValue SminkSquaredIntegral(const SminkSample& sample, double gamma, const SminkSettings& settings = {},
                                BlockPool* pool = nullptr);

// The least-squares cross-validation criterion
// Q(gamma) = integral of f^2 - (2/n) sum_t f_(-t)(x_t), where f_(-t) leaves
// out every observation equal to x_t. Same threading rule as above.
SminkValue SminkDensityCriterion(const SminkSample& sample, double gamma, const SminkSettings& settings = {},
                                 BlockPool* pool = nullptr);
// That rule in the words of the help documents.
inline constexpr const char* kSminkDensityLeaveOutRule =
    "f(-t) is the estimate computed without the observations equal to X(t)";

// The grid gamma_i = gamma0 + i (1 - gamma0) / (points - 1), i = 0..points-1.
struct [[nodiscard]] SminkGridSearch {
  SminkFailure failure = SminkFailure::None;
  std::vector<double> gammas;     // the points evaluated so far
  std::vector<double> criterion;  // their criterion values
  double best = 0;                // the gamma of the smallest criterion; ties go to the later point
  bool Ok() const { return failure == SminkFailure::None; }
};

// Searches the grid from gamma0 (0 < gamma0 <= 1) to 1 for the smallest
// criterion(gamma). A failing criterion stops the search with its failure.
// progress(done, points), when given, is called after each point; false
// stops the search (Cancelled).
SminkGridSearch SearchSminkGamma(double gamma0, int points, const std::function<SminkValue(double)>& criterion,
                                 const std::function<bool(int, int)>& progress = {});

}  // namespace tav

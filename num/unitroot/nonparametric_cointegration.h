#pragma once
// The nonparametric cointegration test of n series (2 to 10) from
// cosine-weighted sums of their levels and differences: the lambda-min tests
// of r = r0 against r = r0 + 1 at 20, 10 and 5 %, the estimate of r, the
// standardized cointegrating vectors for a chosen r, and the lambda-max and
// trace tests of x = Hy on those vectors.
//
// Everything after the weighted sums works on them alone (20 x n tables), so
// the program keeps one WeightedSums value for the session and passes it to
// the vectors and the restriction tests; its file of the sums is a record,
// never read back for numbers. Eigenvalues are largest first throughout.
//
// Nothing here writes text: the result structures hold every number the
// session text prints (the printers are the program's). Degenerate input
// (a constant or exactly linear series, too few observations, collinear
// series) is refused with an issue that names the series; no NaN is passed
// on.
#include <Eigen/Core>
#include <array>
#include <string>
#include <vector>

#include "num/unitroot/cointegration_tables.h"

namespace tav {

inline constexpr int kWeightFunctions = 20;

enum class NonparametricFailure {
  None,
  BadInput,              // n outside 1..10, c not > 0, a non-finite value, or fewer than 2 observations
  TooFewToStandardize,   // 2 observations: no standard error of the differences
  ConstantDifferences,   // all differences of `series` are equal (s = 0)
  ZeroLevelSums,         // `series` is constant, or its first level sum is 0: A(i,i) = 0 in its own test
  SingularLevelMatrix,   // A(m) is singular (collinear series, or m below n)
  SingularWeightMatrix,  // B(m) + cA(m)^-1/N^2, or A + cA^-1/N^2, is not positive definite
  NoConvergence,         // a Jacobi run needed more than its sweeps
};

struct NonparametricIssue {
  NonparametricFailure failure = NonparametricFailure::None;
  int series = -1;  // from 0, where one series is the cause
  int m = 0;        // the number of weight functions, where a matrix is the cause
};
// A sentence for the user; series are named from `names` (numbered from 1
// when the list is short).
std::string NonparametricIssueMessage(const NonparametricIssue& issue, const std::vector<std::string>& names);

struct [[nodiscard]] StandardizedSeries {
  Eigen::MatrixXd z;          // T x n, each column divided by its s
  std::vector<double> scale;  // s of each series: the standard error of its differences (divisor T - 2)
  NonparametricIssue issue;
};
// z: T x n, a column per series.
StandardizedSeries StandardizeSeries(const Eigen::MatrixXd& z);

struct WeightedSums {
  int series = 0;              // n
  int differences = 0;         // N = T - 1, the sample size of every formula after the sums
  Eigen::MatrixXd level;       // 20 x n: row j - 1 holds a(j, 1..n)
  Eigen::MatrixXd difference;  // 20 x n: row j - 1 holds b(j, 1..n)
};
struct [[nodiscard]] WeightedSumsResult {
  WeightedSums sums;
  NonparametricIssue issue;
};
// a(j,i) = sqrt(8) pi j N^(-3/2) sum_t cos(2 pi j (t - 1/2)/N) z(t+1,i) and
// b(j,i) = sqrt(2/N) sum_t cos(2 pi j (t - 1/2)/N) dz(t+1,i), t = 1..N, for
// j = 1..20; z: T x n (T >= 2), standardized or not.
WeightedSumsResult CosineWeightedSums(const Eigen::MatrixXd& z);

// sum_{j=1..m} x_j x_j' of the rows x_j of X (all zeros for m < 1); m <= rows of X.
Eigen::MatrixXd OuterProductSum(const Eigen::MatrixXd& X, int m);

// The number of weight functions of the test of H0: r = r0 among n series
// at a level: n when r0 > 0; for r0 = 0 the level's rule (1 for n = 1).
// 0 outside 1 <= n <= 10, 0 <= r0 < n.
int ChooseM(int n, int r0, CointegrationLevel level);

// A(m), B(m), B*(m) = B(m) + c A(m)^-1 / N^2 and their decompositions.
struct LambdaMinMatrices {
  int m = 0;
  Eigen::MatrixXd A, B, Bstar;
  Eigen::VectorXd eigenA, eigenB;      // largest first
  Eigen::MatrixXd vectorsA, vectorsB;  // unit columns
  Eigen::VectorXd lambda;              // generalized eigenvalues of A w.r.t. B*, largest first
  Eigen::MatrixXd vectors;             // column k belongs to lambda(k), largest component 1
};
struct [[nodiscard]] LambdaMinMatricesResult {
  LambdaMinMatrices value;
  NonparametricIssue issue;
};
LambdaMinMatricesResult ComputeLambdaMinMatrices(const WeightedSums& sums, int m, double c);

// H0 is accepted when the statistic, rounded to single precision, exceeds
// the critical value so rounded.
bool LambdaMinAccepts(double statistic, double critical);

// N^(2 r0) times the product of the r0 smallest of lambda (largest first)
// over the product of the n - r0 largest.
double Ghat(int r0, const Eigen::VectorXd& lambda, double N);

struct LambdaMinLine {
  CointegrationLevel level = CointegrationLevel::Twenty;
  int m = 0;
  double statistic = 0;
  double critical = 0;
  bool accepted = false;
};
using LambdaMinLines = std::array<LambdaMinLine, 3>;  // 20, 10, 5 %

struct [[nodiscard]] NonparametricTestResult {
  int n = 0;
  int N = 0;
  double c = 1;
  std::vector<LambdaMinLines> seriesTests;  // each series alone (n = 1, m = 1)
  bool trendStationaryWarning = false;      // some series alone rejected at 10 or 5 %
  std::vector<LambdaMinMatrices> matrices;  // every m the tests of r use, ascending
  std::vector<LambdaMinLines> rankTests;    // r0 = 0..n-1
  int r10 = 0;                              // first r0 accepted at 10 % (n when none)
  int r5 = 0;                               // the same at 5 %
  int mStar = 0;                            // m of the estimate of r
  Eigen::VectorXd lambdaStar;               // generalized eigenvalues at mStar, largest first
  std::vector<double> ghat;                 // ghat(r), r = 0..n
  int rHat = 0;                             // the minimizer of ghat (the smaller r on a tie)
  int proposal = 0;                         // r5 when r5 = r10 = rHat, else 0
  NonparametricIssue issue;                 // when set, nothing above is to be shown
  std::string internalError;                // a critical value the tables lack: nothing is to be shown
};
NonparametricTestResult NonparametricCointegrationTest(const WeightedSums& sums, double c);

// The generalized eigenvectors of A = A(2n) with respect to
// (A + c A^-1 / N^2)^-1, each scaled so that its component of largest size
// is 1.
struct [[nodiscard]] CointegratingVectorsResult {
  int m = 0;
  Eigen::MatrixXd A, Bstar;  // Bstar = (A + c A^-1 / N^2)^-1
  Eigen::VectorXd lambda;    // largest first
  Eigen::MatrixXd E;         // column k belongs to lambda(k)
  NonparametricIssue issue;
  // The n x r matrix of the vectors of the r smallest eigenvalues, the
  // smallest first (column j is column n - 1 - j of E).
  Eigen::MatrixXd Vectors(int r) const;
};
CointegratingVectorsResult EstimateCointegratingVectors(const WeightedSums& sums, double c);

enum class RestrictionFailure {
  None,
  Incorrect,        // H is not n x s with 1 <= s <= r
  NotFullRank,      // an eigenvalue of H'H below 1e-10
  SingularProblem,  // H'B*H is not positive definite, or the vectors could not be formed (see issue)
  NoConvergence,
};
// "Matrix H below is incorrect. Try again", "Matrix H is not of full column
// rank! Try again." and the like.
std::string RestrictionFailureMessage(RestrictionFailure failure);

struct [[nodiscard]] RestrictionTestResult {
  int s = 0;
  Eigen::MatrixXd P, Q;                                        // H'AH and H'B*H
  Eigen::VectorXd mu;                                          // generalized eigenvalues of P w.r.t. Q, largest first
  double lambdaMax = 0;                                        // N^2 max mu
  double trace = 0;                                            // N^2 sum mu
  std::array<double, 3> lambdaMaxCritical{}, traceCritical{};  // 20, 10, 5 %
  std::array<bool, 3> lambdaMaxRejects{}, traceRejects{};      // statistic > critical in single precision
  RestrictionFailure failure = RestrictionFailure::None;
  NonparametricIssue issue;   // when the vectors' matrices failed
  std::string internalError;  // a critical value the tables lack: nothing is to be shown
};
// H: n x s, the user's matrix; r: the chosen number of vectors (1..n-1).
RestrictionTestResult RestrictionTest(const WeightedSums& sums, double c, int r, const Eigen::MatrixXd& H);

}  // namespace tav

#pragma once
// Nonparametric nonlinear co-trending of two to five series: the moment
// matrices of the cumulative trend F(t/n) = (1/n)[x(1) + ... + x(t)] and of
// its local derivative, the moving mean of the last m values, their eigen
// decompositions, the test of the number r of co-trending vectors on the
// generalized eigenvalues of M1 with respect to M2, the test that a matrix H
// spans co-trending vectors, the relations that express the nonlinear trends
// of r series by those of the others, and the curves the plots draw.
//
// Matrices count from 0: series j of the suite's numbering is column j - 1.
// Eigenvalues are in ascending order throughout, with their eigenvectors in
// the matching columns.
//
// Both tests decide by one rule: a statistic at or above its critical value
// rejects (the critical region is T >= c).
#include <Eigen/Core>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

// The critical values of the rank test at 10% and 5% for r = 1..5
// co-trending vectors (and of the restriction test for s columns of H), for
// detrended or demeaned series.
struct CotrendingCriticalValues {
  double c10 = 0;
  double c5 = 0;
};
inline constexpr int kMaxCotrendingSeries = 5;
// r from 1 to 5; r outside that range gives zeros.
CotrendingCriticalValues CotrendingCriticalValuesOf(int r, bool detrended);
bool CotrendingRejects(double statistic, double critical);

// m = [n^alpha], truncated toward zero.
int CotrendingWindow(int n, double alpha);
// The test needs 1 < m < n - k.
bool CotrendingSampleLargeEnough(int n, int k, double alpha);

enum class CotrendingFailure {
  None,
  TooFewSeries,    // fewer than 2 or more than 5 series, or a non-finite value
  SampleTooSmall,  // not 1 < m < n - k
  ConstantSeries,  // failedSeries is constant, so nothing of it is left after demeaning
  TrendOnly,       // failedSeries is a straight line in time, so nothing is left after detrending
  SingularM2,      // M2 is not positive definite (series that move together exactly)
  NoConvergence,   // a Jacobi decomposition ran out of sweeps
};

struct CotrendingInputs {
  Eigen::MatrixXd z;  // n x k, the series over the chosen sample
  double alpha = 0.5;
  bool detrend = false;
};

struct [[nodiscard]] CotrendingAnalysis {
  NumericStatus status = NumericStatus::InvalidInput;
  CotrendingFailure failure = CotrendingFailure::TooFewSeries;
  int failedSeries = -1;  // from 0, for ConstantSeries and TrendOnly

  int n = 0, k = 0, m = 0;
  double alpha = 0.5;
  bool detrended = false;
  Eigen::MatrixXd x;  // n x k, demeaned (and detrended) series

  Eigen::MatrixXd M1, M2;
  Eigen::VectorXd eigenM1, eigenM2;                // ascending
  Eigen::MatrixXd vectorsM1, vectorsM2;            // orthonormal
  Eigen::MatrixXd standardizedM1, standardizedM2;  // each column divided by its element largest in size
  Eigen::VectorXd lambda;                          // generalized eigenvalues of M1 w.r.t. M2, ascending
  Eigen::MatrixXd generalizedVectors;              // standardized

  Eigen::VectorXd statistic;  // T(r) = lambda(r) n^(1 - alpha), r = 1..k at 0..k-1
  std::vector<CotrendingCriticalValues> critical;
  std::vector<bool> reject10, reject5;
  int r10 = 0, r5 = 0;  // the largest r accepted at 10% and 5%, 0 when none is
};

CotrendingAnalysis AnalyseCotrending(const CotrendingInputs& inputs);

// Each column divided by its element of greatest size (the first on ties),
// so that element becomes +1.
Eigen::MatrixXd StandardizedColumns(const Eigen::MatrixXd& V);

// --- The test of linear restrictions: x = H y spans co-trending vectors ----------

enum class RestrictionFailure {
  None,
  WrongShape,         // H is not k rows, or has no column or more than r columns
  NotFullColumnRank,  // an eigenvalue of H'H below 1e-10
  Singular,           // H'M2H is not positive definite
  NoConvergence,
};

struct [[nodiscard]] RestrictionTest {
  NumericStatus status = NumericStatus::InvalidInput;
  RestrictionFailure failure = RestrictionFailure::WrongShape;
  int s = 0;
  double lambdaMax = 0;
  double statistic = 0;  // n^(1 - alpha) lambdaMax
  CotrendingCriticalValues critical;
  bool reject10 = false, reject5 = false;
};

RestrictionTest TestCotrendingRestriction(const Eigen::MatrixXd& H, const Eigen::MatrixXd& M1,
                                          const Eigen::MatrixXd& M2, int n, double alpha, bool detrended, int r);

// --- The nonlinear trend relations -----------------------------------------------

struct [[nodiscard]] TrendRelations {
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: the chosen basis leaves A singular
  std::vector<int> order;  // the r expressed series, then the k - r basis series, each in list order (from 0)
  Eigen::MatrixXd C;       // r x (k - r): trend of order[i] = sum_j C(i, j) trend of order[r + j]
};

// V: the standardized eigenvectors of M1 (its first r columns the
// co-trending vectors); basis: k flags, true for the k - r series that
// express the others.
TrendRelations RelateNonlinearTrends(const Eigen::MatrixXd& V, int r, const std::vector<bool>& basis);

// --- The curves of the plots ------------------------------------------------------

// F(j/n), j = 0..n (row j), each column divided by its largest size; a
// column that is all zero stays zero.
Eigen::MatrixXd ScaledCumulativeTrends(const Eigen::MatrixXd& x);
// The moving means of m values ending at t = m..n (n - m + 1 rows), scaled
// alike.
Eigen::MatrixXd ScaledMovingMeans(const Eigen::MatrixXd& x, int m);
// The moving means themselves, unscaled.
Eigen::MatrixXd MovingMeans(const Eigen::MatrixXd& x, int m);

// Series s's moving mean (first column) and its part carried by the common
// nonlinear trends, Q2 Q2' applied to the moving means with Q2 the columns
// r..k-1 of the orthonormal eigenvectors of M2 (second column).
Eigen::MatrixXd NonlinearTrendCurves(const Eigen::MatrixXd& x, int m, const Eigen::MatrixXd& vectorsM2, int r, int s);

// Relation j's expressed series (first column) and the combination of the
// basis series the relation sets equal to it (second column), t = 1..n.
Eigen::MatrixXd RelationCurves(const Eigen::MatrixXd& x, const TrendRelations& relations, int j);

}  // namespace tav

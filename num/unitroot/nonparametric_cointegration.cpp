/*
 * Tests how many cointegrating relations a set of series has, and restrictions on them, from
 * cosine-weighted sums instead of a fitted model. CosineWeightedSums reduces the data to one row
 * of sums per weight function; the tests work on those sums alone. OuterProductSum turns the first
 * m rows into matrices, whose generalized eigenvalues give the statistics.
 * NonparametricCointegrationTest finds the rank, EstimateCointegratingVectors the vectors, and
 * RestrictionTest builds on the latter. The code relies on eigenvalues in descending order
 * throughout. Failures are returned as an issue in the result, which callers check before reading
 * the values.
 */
#include "num/unitroot/nonparametric_cointegration.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "num/linalg/symmetric_eigen.h"

namespace tav {
namespace {

// A series of -1 means that the failure concerns no single series; m is 0 where no matrix is
// involved.
NonparametricIssue NonparIssue(NonparametricFailure failure, int series = -1, int m = 0) {
  return {failure, series, m};
}

// Falls back to a number counted from 1 when there is no name: index 2 becomes "series 3".
std::string NonparSeriesName(int series, const std::vector<std::string>& names) {
  if (series >= 0 && static_cast<size_t>(series) < names.size()) return names[static_cast<size_t>(series)];
  return "series " + std::to_string(series + 1);
}

// A symmetric positive definite matrix and its decomposition, or why not:
// an eigenvalue at or below this share of the largest is rounding noise, the
// matrix singular.
constexpr double kNonparSingularShare = 1e-13;

// The two flags are separate because callers need them at different points: singular before they
// take the inverse, converged once the remaining decompositions are done.
struct NonparDecomposed {
  SymmetricEigenResult eigen;
  bool singular = false;
  bool converged = true;
};
// Compares the last eigenvalue with the first, which is right only while SymmetricEigen returns
// them in descending order. With a largest eigenvalue of 1000 a smallest of 1e-10 or less counts
// as singular. The negated comparison makes a NaN singular as well.
NonparDecomposed NonparDecomposePositive(const Eigen::MatrixXd& M) {
  NonparDecomposed out{SymmetricEigen(M)};
  out.converged = out.eigen.status == NumericStatus::Success;
  const Eigen::VectorXd& d = out.eigen.d;
  out.singular = out.eigen.status == NumericStatus::InvalidInput || d.size() == 0 ||
                 !(d(d.size() - 1) > kNonparSingularShare * d(0));
  return out;
}

// The inverse from the decomposition, V diag(1/d) V'.
Eigen::MatrixXd NonparInverse(const SymmetricEigenResult& eigen) {
  // Takes reciprocals of the eigenvalues, so callers must have ruled out a singular matrix first.
  MatrixPowerResult inverse = SymmetricMatrixPower(-1, eigen.V, eigen.d);
  return std::move(inverse.P);
}

// P(a, b) = sum_l sum_t H(l, a) M(l, t) H(t, b), summed in that order.
Eigen::MatrixXd RestrictedProduct(const Eigen::MatrixXd& H, const Eigen::MatrixXd& M) {
  // M has to be square with as many rows as H. With the identity as M the result is H'H, which
  // RestrictionTest uses to judge the rank of H.
  const Eigen::Index n = H.rows();
  const Eigen::Index s = H.cols();
  Eigen::MatrixXd P(s, s);
  for (Eigen::Index a = 0; a < s; ++a) {
    for (Eigen::Index b = 0; b < s; ++b) {
      double sum = 0;
      for (Eigen::Index l = 0; l < n; ++l)
        for (Eigen::Index t = 0; t < n; ++t) sum += H(l, a) * M(l, t) * H(t, b);
      P(a, b) = sum;
    }
  }
  return P;
}

// Rounding to float first makes values that agree to about seven digits equal, and equal is not
// greater: 1.00000001 does not exceed 1.
bool NonparSinglePrecisionGreater(double x, double y) { return static_cast<float>(x) > static_cast<float>(y); }

}  // namespace

std::string NonparametricIssueMessage(const NonparametricIssue& issue, const std::vector<std::string>& names) {
  const std::string m = std::to_string(issue.m);
  switch (issue.failure) {
    case NonparametricFailure::None:
      return {};
    case NonparametricFailure::BadInput:
      return "The nonparametric cointegration test needs 1 to 10 series with at least 2 observations, all of them "
             "numbers, and a constant c greater than 0.";
    case NonparametricFailure::TooFewToStandardize:
      return "With 2 observations the series cannot be standardized: the standard error of their first differences "
             "needs at least 3.";
    case NonparametricFailure::ConstantDifferences:
      return "The first differences of " + NonparSeriesName(issue.series, names) +
             " are all equal, so it cannot be standardized.";
    case NonparametricFailure::ZeroLevelSums:
      return NonparSeriesName(issue.series, names) +
             " is constant over the chosen observations (its weighted sums are 0), so it cannot be tested.";
    case NonparametricFailure::SingularLevelMatrix:
      return "The matrix A(m) for m = " + m + " is singular (the series are collinear), so it has no inverse.";
    case NonparametricFailure::SingularWeightMatrix:
      return "The matrix B(m) + c(A(m)^-1)/n^2 or A + c[A^-1]/n^2 for m = " + m + " is not positive definite.";
    case NonparametricFailure::NoConvergence:
      return "The eigenvalues for m = " + m + " did not converge within 50 Jacobi sweeps.";
  }
  return {};
}

// Divides each series by the standard deviation of its first differences, without removing a mean
// from the levels. The values 1, 2, 4 have differences 1 and 2, mean 1.5 and s = sqrt(0.5 / 1) =
// 0.707, so they become 1.41, 2.83, 5.66. On a constant difference it stops at that series, with
// the earlier columns already scaled.
StandardizedSeries StandardizeSeries(const Eigen::MatrixXd& z) {
  StandardizedSeries out{z, {}, {}};
  const Eigen::Index T = z.rows();
  if (z.cols() < 1 || T < 2 || !z.allFinite()) {
    out.issue = NonparIssue(NonparametricFailure::BadInput);
    return out;
  }
  if (T == 2) {
    out.issue = NonparIssue(NonparametricFailure::TooFewToStandardize);
    return out;
  }
  for (Eigen::Index i = 0; i < z.cols(); ++i) {
    // The differences telescope, so their mean needs only the last and first values.
    const double mu = (z(T - 1, i) - z(0, i)) / static_cast<double>(T - 1);
    double sum = 0, largest = 0;
    for (Eigen::Index t = 1; t < T; ++t) {
      const double d = z(t, i) - z(t - 1, i);
      sum += (d - mu) * (d - mu);
      largest = std::max(largest, std::fabs(d));
    }
    // There are T - 1 differences and one degree of freedom goes to their mean, which leaves T -
    // 2. This is why T = 2 is refused above.
    const double s = std::sqrt(sum / static_cast<double>(T - 2));
    // Equal differences leave only rounding noise, which must not pass for
    // variation.
    if (!(s > 1e-12 * largest) || s == 0) {
      out.issue = NonparIssue(NonparametricFailure::ConstantDifferences, static_cast<int>(i));
      return out;
    }
    out.scale.push_back(s);
    out.z.col(i) /= s;
  }
  return out;
}

// Forms, for each weight function j and series i, one sum over the levels and one over the
// differences. Row j - 1 belongs to weight function j, so the first m rows are the ones a test
// with m uses.
WeightedSumsResult CosineWeightedSums(const Eigen::MatrixXd& z) {
  WeightedSumsResult out;
  const Eigen::Index T = z.rows();
  const Eigen::Index n = z.cols();
  if (n < 1 || n > 10 || T < 2 || !z.allFinite()) {
    out.issue = NonparIssue(NonparametricFailure::BadInput);
    return out;
  }
  // A constant series has level sums that are rounding noise and no
  // differences at all.
  for (Eigen::Index i = 0; i < n; ++i) {
    // Judged relative to the size of the series, so that its unit of measurement does not matter.
    // A series of zeros fails too, as 0 > 0 is false.
    const double range = z.col(i).maxCoeff() - z.col(i).minCoeff();
    if (!(range > 1e-12 * z.col(i).cwiseAbs().maxCoeff())) {
      out.issue = NonparIssue(NonparametricFailure::ZeroLevelSums, static_cast<int>(i));
      return out;
    }
  }
  WeightedSums& sums = out.sums;
  sums.series = static_cast<int>(n);
  sums.differences = static_cast<int>(T - 1);
  sums.level = Eigen::MatrixXd::Zero(kWeightFunctions, n);
  sums.difference = Eigen::MatrixXd::Zero(kWeightFunctions, n);
  const double pi = 4 * std::atan(1.0);
  const double N = static_cast<double>(T - 1);
  for (int j = 1; j <= kWeightFunctions; ++j) {
    for (Eigen::Index t = 2; t <= T; ++t) {
      // The argument (t - 1.5) / N takes the midpoints 0.5 / N to (N - 0.5) / N. Over them the
      // weights sum to 0 unless j is a multiple of N, so a constant added to a series then leaves
      // its level sums unchanged up to rounding.
      const double w = std::cos(2 * pi * j * (static_cast<double>(t) - 1.5) / N);
      for (Eigen::Index i = 0; i < n; ++i) {
        // Only the level sums carry the factor j; the differences are weighted by the cosine
        // alone.
        sums.level(j - 1, i) += z(t - 1, i) * (j * w);
        sums.difference(j - 1, i) += (z(t - 1, i) - z(t - 2, i)) * w;
      }
    }
    for (Eigen::Index i = 0; i < n; ++i) {
      // Scaled here, so that the outer products later need no factors of their own. Changing
      // either scale would make the tabulated critical values inapplicable.
      sums.level(j - 1, i) = std::sqrt(8 / N) * pi * sums.level(j - 1, i) / N;
      sums.difference(j - 1, i) = std::sqrt(2 * N) * sums.difference(j - 1, i) / N;
    }
  }
  // Finite input can still overflow in the sums, and that is reported as bad input too.
  if (!sums.level.allFinite() || !sums.difference.allFinite()) out.issue = NonparIssue(NonparametricFailure::BadInput);
  return out;
}

// The sum of x x' over the first m rows x of X, or over the rows there are if m is larger. Rows
// (1, 2) and (3, 4) give [1 2; 2 4] for m = 1 and [10 14; 14 20] for m = 2. The rank is at most m,
// so m below the number of series gives a singular matrix.
Eigen::MatrixXd OuterProductSum(const Eigen::MatrixXd& X, int m) {
  const Eigen::Index n = X.cols();
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(n, n);
  const Eigen::Index rows = std::min<Eigen::Index>(m, X.rows());
  for (Eigen::Index p = 0; p < n; ++p) {
    // Computes the upper triangle and mirrors it, which makes the matrix exactly symmetric for the
    // eigenvalue routines.
    for (Eigen::Index q = p; q < n; ++q) {
      double sum = 0;
      for (Eigen::Index j = 0; j < rows; ++j) sum += X(j, p) * X(j, q);
      M(p, q) = sum;
      M(q, p) = sum;
    }
  }
  return M;
}

// The number of weight functions for testing rank r0 among n series, at least n for valid
// arguments, as fewer would make A(m) singular. For n = 3 and r0 = 0 it gives 3, 4 and 4 at the
// levels twenty, ten and five; for r0 > 0 it gives 3 at each. Arguments out of range give 0, which
// the matrix code refuses.
int ChooseM(int n, int r0, CointegrationLevel level) {
  if (n < 1 || n > 10 || r0 < 0 || r0 >= n) return 0;
  if (r0 > 0) return n;
  switch (level) {
    case CointegrationLevel::Twenty:
      return n <= 5 ? n : n + 1;
    case CointegrationLevel::Ten:
      return n <= 2 ? n : (n <= 9 ? n + 1 : n + 2);
    case CointegrationLevel::Five:
      return n == 1 ? 1 : (n <= 6 ? n + 1 : n + 2);
  }
  return 0;
}

// Solves A v = lambda B* v with B* = B + c A^-1 / N^2. The term with c keeps B* away from
// singularity, but needs the inverse of A, so A is checked first. After a failure the value holds
// only the matrices formed up to then.
LambdaMinMatricesResult ComputeLambdaMinMatrices(const WeightedSums& sums, int m, double c) {
  LambdaMinMatricesResult out;
  LambdaMinMatrices& v = out.value;
  v.m = m;
  if (sums.series < 1 || m < 1 || m > sums.level.rows() || !(c > 0) || sums.differences < 1) {
    out.issue = NonparIssue(NonparametricFailure::BadInput, -1, m);
    return out;
  }
  // Kept as a double so that N * N below is not an integer product.
  const double N = sums.differences;
  v.A = OuterProductSum(sums.level, m);
  const NonparDecomposed a = NonparDecomposePositive(v.A);
  if (a.singular) {
    out.issue = NonparIssue(NonparametricFailure::SingularLevelMatrix, -1, m);
    return out;
  }
  const Eigen::MatrixXd inverse = NonparInverse(a.eigen);
  v.eigenA = a.eigen.d;
  v.vectorsA = a.eigen.V;
  v.B = OuterProductSum(sums.difference, m);
  SymmetricEigenResult b = SymmetricEigen(v.B);
  // Only the values and vectors are moved out of b; its status is still read below.
  v.eigenB = std::move(b.d);
  v.vectorsB = std::move(b.V);
  v.Bstar = v.B;
  for (Eigen::Index p = 0; p < v.B.rows(); ++p)
    for (Eigen::Index q = 0; q < v.B.cols(); ++q) v.Bstar(p, q) = v.B(p, q) + c * inverse(p, q) / (N * N);
  GeneralizedEigenResult g = GeneralizedEigen(v.A, v.Bstar);
  // Checked before the general failure below, so that a lack of convergence is not reported as a
  // singular matrix.
  if (!a.converged || b.status != NumericStatus::Success || g.status == NumericStatus::NoConvergence) {
    out.issue = NonparIssue(NonparametricFailure::NoConvergence, -1, m);
    return out;
  }
  if (g.status != NumericStatus::Success || !g.lambda.allFinite()) {
    out.issue = NonparIssue(NonparametricFailure::SingularWeightMatrix, -1, m);
    return out;
  }
  v.lambda = std::move(g.lambda);
  v.vectors = std::move(g.V);
  return out;
}

// The hypothesis is kept when the statistic lies above the critical value, since small eigenvalues
// speak against it. A tie or a NaN does not accept.
bool LambdaMinAccepts(double statistic, double critical) { return NonparSinglePrecisionGreater(statistic, critical); }

// The product of the r0 smallest eigenvalues times N^(2 r0), over the product of the others. With
// eigenvalues 4 and 0.001 and N = 10 the values for r0 = 0, 1, 2 are 1 / 0.004 = 250, 0.001 * 100
// / 4 = 0.025 and 0.004 * 10000 = 40, so the minimum picks rank 1. An empty product counts as 1.
double Ghat(int r0, const Eigen::VectorXd& lambda, double N) {
  const auto n = static_cast<int>(lambda.size());
  double d = 1, h = 1;
  for (int i = 0; i < n - r0; ++i) d *= lambda(i);
  for (int i = std::max(n - r0, 0); i < n; ++i) h *= lambda(i);
  return h * std::pow(N, 2.0 * r0) / d;
}

// Runs in three stages: each series alone, the sequence of rank hypotheses r0 = 0..n-1, and the
// minimum of Ghat over the ranks 0..n. It returns at the first issue, so later fields then keep
// their initial values.
NonparametricTestResult NonparametricCointegrationTest(const WeightedSums& sums, double c) {
  NonparametricTestResult out;
  const int n = sums.series;
  out.n = n;
  out.N = sums.differences;
  out.c = c;
  if (n < 1 || n > 10 || !(c > 0) || sums.differences < 1 || sums.level.cols() != n ||
      sums.level.rows() < kWeightFunctions || sums.difference.cols() != n) {
    out.issue = NonparIssue(NonparametricFailure::BadInput);
    return out;
  }
  const double N = sums.differences;
  // One line of a test table. A failed lookup does not stop the test: the first error text is
  // kept, and the comparison still uses the value the lookup returned.
  auto line = [&](CointegrationLevel level, int m, double statistic, int nn, int r0) {
    LambdaMinLine l{level, m, statistic, 0, false};
    const CriticalLookup critical = LambdaMinCritical(nn, r0, level);
    if (!critical.Found() && out.internalError.empty()) out.internalError = critical.internalError;
    l.critical = critical.value;
    l.accepted = LambdaMinAccepts(statistic, l.critical);
    return l;
  };
  // Each series alone: the 1 x 1 problem of its own sums with m = 1.
  for (int i = 0; i < n; ++i) {
    LambdaMinLines lines;
    for (size_t k = 0; k < 3; ++k) {
      const CointegrationLevel level = kCointegrationLevels[k];
      const int m = ChooseM(1, 0, level);
      const double a = OuterProductSum(sums.level.col(i), m)(0, 0);
      const double b = OuterProductSum(sums.difference.col(i), m)(0, 0);
      // a is a divisor below. CosineWeightedSums refuses constant series, but the sums passed in
      // may come from elsewhere or vanish for this one weight.
      if (a == 0) {
        out.issue = NonparIssue(NonparametricFailure::ZeroLevelSums, i, m);
        return out;
      }
      // The scalar form of the eigenvalue problem. With a = 4, b = 1, c = 1 and N = 10 it is 4 /
      // (1 + 1 / 400) = 3.99.
      lines[k] = line(level, m, a / (b + c * (1 / (N * N * a))), 1, 0);
      if (!lines[k].accepted && level != CointegrationLevel::Twenty) out.trendStationaryWarning = n > 1;
    }
    out.seriesTests.push_back(lines);
  }
  // Several hypotheses share an m, so the matrices are computed once for each distinct one. For n
  // = 3 the set is {3, 4}.
  std::set<int> ms;
  for (int r0 = 0; r0 < n; ++r0)
    for (const CointegrationLevel level : kCointegrationLevels) ms.insert(ChooseM(n, r0, level));
  for (const int m : ms) {
    LambdaMinMatricesResult matrices = ComputeLambdaMinMatrices(sums, m, c);
    if (matrices.issue.failure != NonparametricFailure::None) {
      out.issue = matrices.issue;
      return out;
    }
    out.matrices.push_back(std::move(matrices.value));
  }
  // Dereferences the search result unchecked, so it may be asked only for an m in ms. The
  // reference is into out.matrices, which must not grow while it is in use.
  auto matricesFor = [&](int m) -> const LambdaMinMatrices& {
    return *std::find_if(out.matrices.begin(), out.matrices.end(), [m](const auto& v) { return v.m == m; });
  };
  // The smallest r0 accepted at the ten and five percent levels; -1 until one is found.
  int r10 = -1, r5 = -1;
  for (int r0 = 0; r0 < n; ++r0) {
    LambdaMinLines lines;
    for (size_t k = 0; k < 3; ++k) {
      const CointegrationLevel level = kCointegrationLevels[k];
      const int m = ChooseM(n, r0, level);
      // With descending eigenvalues this is the smallest for r0 = 0, the second smallest for r0 =
      // 1, and so on.
      lines[k] = line(level, m, matricesFor(m).lambda(n - 1 - r0), n, r0);
      if (lines[k].accepted && level == CointegrationLevel::Ten && r10 < 0) r10 = r0;
      if (lines[k].accepted && level == CointegrationLevel::Five && r5 < 0) r5 = r0;
    }
    out.rankTests.push_back(lines);
  }
  // If each rank below n is rejected, what remains is n.
  out.r10 = r10 < 0 ? n : r10;
  out.r5 = r5 < 0 ? n : r5;
  // ChooseM takes only ranks below n, so a rank of n is lowered by one. For n = 3, r5 = 0 leads to
  // mStar = 4 and r5 = 3 to mStar = 3.
  const int rPrime = out.r5 == n ? n - 1 : out.r5;
  out.mStar = std::max(ChooseM(n, rPrime, CointegrationLevel::Ten), n);
  if (ms.count(out.mStar) != 0) {
    out.lambdaStar = matricesFor(out.mStar).lambda;
  } else {
    LambdaMinMatricesResult star = ComputeLambdaMinMatrices(sums, out.mStar, c);
    if (star.issue.failure != NonparametricFailure::None) {
      out.issue = star.issue;
      return out;
    }
    out.lambdaStar = std::move(star.value.lambda);
  }
  for (int r = 0; r <= n; ++r) {
    const double g = Ghat(r, out.lambdaStar, N);
    // The test for r == 0 comes first because ghat is still empty then. The strict comparison
    // keeps the smaller rank on a tie.
    if (r == 0 || g < out.ghat[static_cast<size_t>(out.rHat)]) out.rHat = r;
    out.ghat.push_back(g);
  }
  // A rank is proposed only when the three results agree. A 0 stands both for agreement on rank 0
  // and for disagreement, so read it along with rHat, r5 and r10.
  out.proposal = out.rHat == out.r5 && out.rHat == out.r10 ? out.r5 : 0;
  return out;
}

// The eigenvectors of the r smallest eigenvalues, smallest first: for n = 3 and r = 2 these are
// columns 3 and 2 of E. r must lie in 0..n.
Eigen::MatrixXd CointegratingVectorsResult::Vectors(int r) const { return E.rightCols(r).rowwise().reverse(); }

// Uses m = 2n and the levels only. Unlike the rank test, the second matrix here is the inverse (A
// + c A^-1 / N^2)^-1, which takes two decompositions, each checked for singularity before it is
// inverted.
CointegratingVectorsResult EstimateCointegratingVectors(const WeightedSums& sums, double c) {
  CointegratingVectorsResult out;
  const int n = sums.series;
  out.m = 2 * n;
  if (n < 1 || n > 10 || !(c > 0) || sums.differences < 1 || sums.level.cols() != n ||
      sums.level.rows() < kWeightFunctions) {
    out.issue = NonparIssue(NonparametricFailure::BadInput);
    return out;
  }
  const double N = sums.differences;
  out.A = OuterProductSum(sums.level, out.m);
  const NonparDecomposed a = NonparDecomposePositive(out.A);
  if (a.singular) {
    out.issue = NonparIssue(NonparametricFailure::SingularLevelMatrix, -1, out.m);
    return out;
  }
  const Eigen::MatrixXd inverse = NonparInverse(a.eigen);
  Eigen::MatrixXd S = out.A;
  for (Eigen::Index p = 0; p < S.rows(); ++p)
    for (Eigen::Index q = 0; q < S.cols(); ++q) S(p, q) = out.A(p, q) + c * inverse(p, q) / (N * N);
  const NonparDecomposed s = NonparDecomposePositive(S);
  if (s.singular) {
    out.issue = NonparIssue(NonparametricFailure::SingularWeightMatrix, -1, out.m);
    return out;
  }
  out.Bstar = NonparInverse(s.eigen);
  GeneralizedEigenResult g = GeneralizedEigen(out.A, out.Bstar);
  if (!a.converged || !s.converged || g.status == NumericStatus::NoConvergence) {
    out.issue = NonparIssue(NonparametricFailure::NoConvergence, -1, out.m);
    return out;
  }
  if (g.status != NumericStatus::Success || !g.lambda.allFinite()) {
    out.issue = NonparIssue(NonparametricFailure::SingularWeightMatrix, -1, out.m);
    return out;
  }
  out.lambda = std::move(g.lambda);
  out.E = std::move(g.V);
  return out;
}

std::string RestrictionFailureMessage(RestrictionFailure failure) {
  switch (failure) {
    case RestrictionFailure::None:
      return {};
    case RestrictionFailure::Incorrect:
      return "Matrix H below is incorrect. Try again";
    case RestrictionFailure::NotFullRank:
      return "Matrix H is not of full column rank! Try again.";
    case RestrictionFailure::SingularProblem:
      return "The matrix H'B*H of this H is not positive definite, so the test has no value. Try again.";
    case RestrictionFailure::NoConvergence:
      return "The eigenvalues of the test did not converge within 50 Jacobi sweeps. Try again.";
  }
  return {};
}

// Tests whether the s columns of H lie in the space of the r cointegrating vectors. It projects
// both matrices of EstimateCointegratingVectors on H and solves the smaller s x s problem. This
// needs 1 <= s <= r < n and one row of H per series.
RestrictionTestResult RestrictionTest(const WeightedSums& sums, double c, int r, const Eigen::MatrixXd& H) {
  RestrictionTestResult out;
  const int n = sums.series;
  const auto s = static_cast<int>(H.cols());
  out.s = s;
  if (H.rows() != n || s < 1 || s > r || r >= n || !H.allFinite()) {
    out.failure = RestrictionFailure::Incorrect;
    return out;
  }
  const SymmetricEigenResult g = SymmetricEigen(RestrictedProduct(H, Eigen::MatrixXd::Identity(n, n)));
  if (g.status == NumericStatus::NoConvergence) {
    out.failure = RestrictionFailure::NoConvergence;
    return out;
  }
  // The limit is absolute, so the scale of H matters: a column (1e-6, 1e-6) has H'H = 2e-12 and
  // counts as rank deficient.
  if (g.status != NumericStatus::Success || (g.d.array() < 1e-10).any()) {
    out.failure = RestrictionFailure::NotFullRank;
    return out;
  }
  const CointegratingVectorsResult vectors = EstimateCointegratingVectors(sums, c);
  if (vectors.issue.failure != NonparametricFailure::None) {
    // The issue keeps the actual cause, which the failure code alone does not tell.
    out.issue = vectors.issue;
    out.failure = RestrictionFailure::SingularProblem;
    return out;
  }
  out.P = RestrictedProduct(H, vectors.A);
  out.Q = RestrictedProduct(H, vectors.Bstar);
  GeneralizedEigenResult mu = GeneralizedEigen(out.P, out.Q);
  if (mu.status == NumericStatus::NoConvergence) {
    out.failure = RestrictionFailure::NoConvergence;
    return out;
  }
  if (mu.status != NumericStatus::Success || !mu.lambda.allFinite()) {
    out.failure = RestrictionFailure::SingularProblem;
    return out;
  }
  out.mu = std::move(mu.lambda);
  double largest = out.mu(0), sum = 0;
  for (Eigen::Index i = 0; i < out.mu.size(); ++i) {
    if (out.mu(i) > largest) largest = out.mu(i);
    sum += out.mu(i);
  }
  // The cast comes first so that the product is formed in double.
  const double N2 = static_cast<double>(sums.differences) * sums.differences;
  // Eigenvalues 0.003 and 0.001 with N = 100 give a maximum statistic of 30 and a trace of 40.
  // With s = 1 the two are equal.
  out.lambdaMax = N2 * largest;
  out.trace = N2 * sum;
  // Here a statistic above its critical value rejects, the reverse of the rank test, where it
  // accepts.
  for (size_t k = 0; k < 3; ++k) {
    const CriticalLookup maxValue = RestrictionLambdaMaxCritical(n, r, s, kCointegrationLevels[k]);
    const CriticalLookup traceValue = RestrictionTraceCritical(n, r, s, kCointegrationLevels[k]);
    for (const CriticalLookup* lookup : {&maxValue, &traceValue})
      if (!lookup->Found() && out.internalError.empty()) out.internalError = lookup->internalError;
    out.lambdaMaxCritical[k] = maxValue.value;
    out.traceCritical[k] = traceValue.value;
    out.lambdaMaxRejects[k] = NonparSinglePrecisionGreater(out.lambdaMax, maxValue.value);
    out.traceRejects[k] = NonparSinglePrecisionGreater(out.trace, traceValue.value);
  }
  return out;
}

}  // namespace tav

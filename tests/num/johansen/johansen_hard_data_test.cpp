// The hard-data rows of VECRANK's rank tests and the VECM for the chosen
// rank, on statsmodels' macro data set (real GDP, M1, the T-bill rate; VAR
// order 2, a free constant), each against gretl's vecm on the same data
// (tests/reference/johansen/johansen_hard.inp) or the statement that no
// estimate exists. A road may say why it has no estimate; what it may never
// do is give numbers where none exist or numbers other than the reference's.
//
// The cells of the other rows:
// - each series rescaled by 1e-6 to 1e6 in turn: JohansenInOtherUnits
//   (johansen_test.cpp) and VECRANK's printed text (vecm_road_test.cpp);
// - the iteration limit cannot occur: both roads are closed-form (moment
//   matrices, one generalized eigenproblem, least squares), and the one
//   routine that iterates, the Jacobi eigen routine, stops at its sweep
//   limit with NoConvergence, which the roads pass on as their failure;
// - separation, censoring, an empty category and durations do not arise in
//   a linear Gaussian system.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "num/johansen/johansen.h"
#include "tests/support/reference_series.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

// case -> (rank, what) -> the values in the order of the file.
std::map<std::string, std::map<std::pair<int, std::string>, std::vector<double>>> HardReference() {
  std::map<std::string, std::map<std::pair<int, std::string>, std::vector<double>>> ref;
  const auto lines = test::ReferenceCells("johansen", "johansen_hard.csv");
  for (size_t l = 1; l < lines.size(); ++l) {
    const auto& c = lines[l];
    if (c.size() != 6) continue;
    ref[c[0]][{std::stoi(c[1]), c[2]}].push_back(test::ReferenceCellNumber(c[5]));
  }
  return ref;
}

// e(t) = (7919 t mod 101)/101 - 0.5, t from 1: a fixed irregular series.
double Irregular(int t) { return static_cast<double>((7919 * t) % 101) / 101.0 - 0.5; }

JohansenSpecification MacroWith(const std::function<void(Eigen::MatrixXd&)>& change) {
  JohansenSpecification spec;
  spec.series = test::MacroSeries();
  spec.order = 2;
  change(spec.series);
  return spec;
}

void NearlyCollinearM1(Eigen::MatrixXd& y, double d) {
  for (Eigen::Index t = 0; t < y.rows(); ++t) y(t, 1) = y(t, 0) / 10 + d * Irregular(static_cast<int>(t) + 1);
}

// What a row must end with.
enum class HardEnd {
  Reference,  // the reference's eigenvalues and VECM
  Refused,    // a refusal that names the cause: the data keep no digit of the answer
  NoEstimate  // none exists: a refusal
};

TEST(JohansenHardData, EachRowReachesGretlOrSaysThereIsNoEstimate) {
  const auto refs = HardReference();
  const struct {
    const char* row;
    const char* reference;  // the case of the reference file
    std::function<void(Eigen::MatrixXd&)> change;
    HardEnd end;
    double tolerance;  // relative, of the eigenvalues and of the VECM's b and a
    JohansenFailure failure = JohansenFailure::None;
  } rows[] = {
      {"one outlying value (M1 ten times at observation 101)", "outlier", [](Eigen::MatrixXd& y) { y(100, 1) *= 10; },
       HardEnd::Reference, 1e-8},
      // The levels span the space of a well-conditioned problem, whose
      // answer the reference holds; double precision keeps about
      // 16 - log10(cond) digits of it, and the road says how many.
      {"nearly collinear levels, condition 5e10", "collinear_2", [](Eigen::MatrixXd& y) { NearlyCollinearM1(y, 1e-2); },
       HardEnd::Reference, 1e-3},
      // Here the differences of M1 and GDP/10 keep no digit of d e(t):
      // the short-run regressors are collinear to double precision.
      {"nearly collinear levels, condition 6e16", "collinear_6", [](Eigen::MatrixXd& y) { NearlyCollinearM1(y, 1e-6); },
       HardEnd::Refused, 0, JohansenFailure::SingularShortRun},
      {"a constant series (the T-bill rate)", "constant", [](Eigen::MatrixXd& y) { y.col(2).setConstant(5); },
       HardEnd::NoEstimate, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    ASSERT_EQ(refs.count(row.reference), 1U);
    const auto& ref = refs.at(row.reference);
    const JohansenSpecification spec = MacroWith(row.change);
    const JohansenMoments moments = ComputeJohansenMoments(spec);
    const VecmRankEstimation vecm = EstimateVecmForRank(spec, 1);
    if (row.end != HardEnd::Reference) {
      EXPECT_EQ(ref.count({0, "none"}), row.end == HardEnd::NoEstimate ? 1U : 0U);
      EXPECT_NE(moments.status, NumericStatus::Success) << "rank tests where the data hold none";
      EXPECT_NE(vecm.status, NumericStatus::Success) << "a VECM where the data hold none";
      if (row.failure != JohansenFailure::None) {
        EXPECT_EQ(vecm.failure, row.failure);
      }
      continue;
    }
    ASSERT_EQ(moments.status, NumericStatus::Success);
    const JohansenEigen eigen = SolveJohansenEigen(moments.skk, moments.skoSooSok);
    ASSERT_EQ(eigen.status, NumericStatus::Success);
    EXPECT_EQ(moments.n, ref.at({0, "n"}).at(0));
    const std::vector<double>& lambda = ref.at({0, "lambda"});
    ASSERT_EQ(eigen.lambda.size(), 3);
    for (Eigen::Index i = 0; i < 3; ++i) {
      const double expected = lambda[static_cast<size_t>(i)];
      EXPECT_CLOSE(eigen.lambda(i), expected, Rel(row.tolerance)) << "lambda " << i;
      // The rounding the road states (and prints where it is large) holds.
      EXPECT_LE(std::abs(eigen.lambda(i) - expected), eigen.rounding) << "lambda " << i;
    }
    ASSERT_EQ(vecm.status, NumericStatus::Success);
    const std::vector<double>& beta = ref.at({1, "beta"});
    const std::vector<double>& alpha = ref.at({1, "alpha"});
    for (Eigen::Index i = 0; i < 3; ++i) {
      EXPECT_CLOSE(vecm.model.beta(i, 0), beta[static_cast<size_t>(i)], Rel(row.tolerance)) << "beta " << i;
      EXPECT_CLOSE(vecm.model.alpha(i, 0), alpha[static_cast<size_t>(i)], Rel(row.tolerance)) << "alpha " << i;
    }
  }
}

}  // namespace
}  // namespace tav

// The structural VAR numerics against independent computations
// (svar_reference.py: numerical solutions of B'B = S^-1, a likelihood
// maximised by BFGS and polished by Newton, both variance methods and the
// unused-restriction test written from their formulas), on the residuals of
// a VAR(2) of quarterly US growth rates of output, consumption and
// investment.
#include <gtest/gtest.h>

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <chrono>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "num/optim/nelder_mead.h"
#include "num/svar/structural_estimation.h"
#include "num/svar/structural_model.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

// what -> the matrix it names (rows and columns from 1 in the file).
std::map<std::string, Eigen::MatrixXd> ReadSvarReference() {
  std::map<std::string, std::map<std::pair<int, int>, double>> cells;
  const auto rows = test::ReferenceCells("svar", "svar_reference.csv");
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() != 4) continue;
    cells[rows[r][0]][{std::stoi(rows[r][1]), std::stoi(rows[r][2])}] = test::ReferenceCellNumber(rows[r][3]);
  }
  std::map<std::string, Eigen::MatrixXd> out;
  for (const auto& [what, entries] : cells) {
    const auto [last, v] = *entries.rbegin();
    Eigen::MatrixXd M(last.first, last.second);
    for (const auto& [at, value] : entries) M(at.first - 1, at.second - 1) = value;
    out[what] = M;
  }
  return out;
}

// Every element within rel of the largest element of the reference.
void ExpectMatrixNear(const Eigen::MatrixXd& actual, const Eigen::MatrixXd& expected, double rel) {
  ASSERT_EQ(actual.rows(), expected.rows());
  ASSERT_EQ(actual.cols(), expected.cols());
  const double scale = expected.cwiseAbs().maxCoeff();
  for (Eigen::Index i = 0; i < expected.rows(); ++i)
    for (Eigen::Index j = 0; j < expected.cols(); ++j)
      EXPECT_CLOSE(actual(i, j), expected(i, j), RelAbs(rel, rel * scale)) << "(" << i << "," << j << ")";
}

StructuralModel Pattern(std::initializer_list<std::initializer_list<int>> rows) {
  Eigen::MatrixXi A(static_cast<Eigen::Index>(rows.size()), static_cast<Eigen::Index>(rows.size()));
  Eigen::Index i = 0;
  for (const auto& row : rows) {
    Eigen::Index j = 0;
    for (const int v : row) A(i, j++) = v;
    ++i;
  }
  return StructuralModel::FromPattern(A);
}

Eigen::MatrixXd LowerFactor(const Eigen::MatrixXd& sigma) { return Eigen::LLT<Eigen::MatrixXd>(sigma).matrixL(); }

class StructuralVar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ref_ = new std::map<std::string, Eigen::MatrixXd>(ReadSvarReference());
    const auto rows = test::ReferenceNumberRows("svar", "svar_residuals.csv");
    U_ = new Eigen::MatrixXd(static_cast<Eigen::Index>(rows.size()), 3);
    for (size_t t = 0; t < rows.size(); ++t)
      for (int j = 0; j < 3; ++j) (*U_)(static_cast<Eigen::Index>(t), j) = rows[t][static_cast<size_t>(j)];
  }
  static void TearDownTestSuite() {
    delete ref_;
    delete U_;
  }
  static const Eigen::MatrixXd& Ref(const std::string& what) { return ref_->at(what); }
  static const Eigen::MatrixXd& U() { return *U_; }
  static double N() { return static_cast<double>(U_->rows()); }
  static Eigen::MatrixXd Sigma() { return U_->transpose() * *U_ / N(); }

  // B = [[b1 b2 0] [0 b3 0] [b4 b5 b6]]: just identified, not lower triangular.
  static StructuralModel Just() { return Pattern({{1, -1, 0}, {0, 1, 0}, {-1, -1, 1}}); }
  // B = [[b1 0 0] [b2 b3 0] [0 b4 b5]]: the element (3,1) of B'B is 0.
  static StructuralModel Over() { return Pattern({{1, 0, 0}, {-1, 1, 0}, {0, -1, 1}}); }

 private:
  static std::map<std::string, Eigen::MatrixXd>* ref_;
  static Eigen::MatrixXd* U_;
};
std::map<std::string, Eigen::MatrixXd>* StructuralVar::ref_ = nullptr;
Eigen::MatrixXd* StructuralVar::U_ = nullptr;

TEST_F(StructuralVar, RecursivePatternSolvesToInverseOfTheFactor) {
  // Three series of the data, and four with ten unknowns, whose names
  // b(1) and b(10) a search in text would confuse.
  Eigen::MatrixXd four(4, 4);
  four << 2.0, 0.3, -0.4, 0.1, 0.3, 1.5, 0.2, -0.3, -0.4, 0.2, 1.2, 0.25, 0.1, -0.3, 0.25, 0.9;
  for (const Eigen::MatrixXd& sigma : {Sigma(), four}) {
    const int m = static_cast<int>(sigma.rows());
    const StructuralModel model =
        StructuralModel::FromPattern(Eigen::MatrixXi::Ones(m, m).triangularView<Eigen::Lower>());
    const SvarIdentification id = CheckSvarIdentification(model, sigma);
    ASSERT_EQ(id.verdict, IdentificationVerdict::JustIdentified);
    EXPECT_EQ(id.system.zeroCount(), 0);
    const MomentSolution solution = SolveMomentSystem(id.system, id.sigmaInverse, false, false);
    ASSERT_TRUE(solution.solved()) << static_cast<int>(solution.failure);
    ExpectMatrixNear(StructuralB(model, solution.b), LowerFactor(sigma).inverse(), 1e-13);
    // The identification's own solve, from right sides in single precision,
    // is as near as those are.
    const MomentSolution rounded = SolveMomentSystem(id.system, id.sigmaInverse, false, true);
    ASSERT_TRUE(rounded.solved());
    ExpectMatrixNear(StructuralB(model, rounded.b), LowerFactor(sigma).inverse(), 1e-6);
  }
}

TEST_F(StructuralVar, JustIdentifiedNonRecursivePatternMatchesANumericalSolution) {
  const StructuralModel model = Just();
  const SvarIdentification id = CheckSvarIdentification(model, Sigma());
  ASSERT_EQ(id.verdict, IdentificationVerdict::JustIdentified);
  const MomentSolution solution = SolveMomentSystem(id.system, id.sigmaInverse, false, false);
  ASSERT_TRUE(solution.solved());
  ExpectMatrixNear(solution.b.transpose(), Ref("just_b"), 1e-11);
  const ResolvedStructure resolved = ResolveStructure(model, id.system, LowerFactor(Sigma()));
  ASSERT_EQ(resolved.status, NumericStatus::Success);
  Eigen::VectorXd theta(6);
  theta << resolved.coefficients.a, resolved.coefficients.c;
  ExpectMatrixNear(theta.transpose(), Ref("just_theta"), 1e-11);
}

// The worked example of two series: the steps come in the order square,
// linear, substitution, square, and the trace shows each.
TEST(StructuralSolver, StepsOfTheTwoSeriesExample) {
  const StructuralModel model = Pattern({{1, 0}, {-1, 1}});
  const MomentSystem system = BuildMomentSystem(model);
  ASSERT_EQ(system.equations.size(), 3U);
  EXPECT_EQ(system.equations[1].terms, (std::vector<MomentTerm>{{2, 1, 1.0}}));  // b(3)b(2)
  Eigen::Matrix2d sigmaInverse{{2.0, 0.5}, {0.5, 1.0}};
  const MomentSolution s = SolveMomentSystem(system, sigmaInverse, true, true);
  ASSERT_TRUE(s.solved());
  EXPECT_DOUBLE_EQ(s.b(0), std::sqrt(1.75));
  EXPECT_DOUBLE_EQ(s.b(1), 0.5);
  EXPECT_DOUBLE_EQ(s.b(2), 1.0);
  using K = MomentSolverStep::Kind;
  std::vector<K> kinds;
  for (const MomentSolverStep& step : s.trace) kinds.push_back(step.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Square, K::Linear, K::Substitute, K::Square}));
  EXPECT_EQ(s.trace[2].p, 1);
  EXPECT_DOUBLE_EQ(s.trace[2].value, 0.25);
  ASSERT_EQ(s.trace[2].lines.size(), 1U);
  EXPECT_DOUBLE_EQ(s.trace[2].lines[0].rhs, 1.75);
  EXPECT_EQ(s.trace.back().solved.size(), 3U);
  const StructuralCoefficients c = StructuralCoefficientsOf(model, Eigen::Matrix2d{{2, 0}, {1, 4}});
  EXPECT_DOUBLE_EQ(c.a(0), -0.25);
  EXPECT_EQ(c.c, Eigen::Vector2d(0.5, 0.25));
}

// A system written out as tokens: line i is element (i, i), its right side
// on the diagonal of the matrix handed to the solver.
using HandLines = std::vector<std::pair<std::vector<MomentTerm>, double>>;
MomentSolution SolveHandBuilt(const HandLines& lines) {
  MomentSystem system;
  system.m = static_cast<int>(lines.size());
  Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(system.m, system.m);
  for (const auto& [terms, value] : lines) {
    MomentEquation e;
    e.row = e.col = static_cast<int>(system.equations.size());
    rhs(e.row, e.col) = value;
    e.terms = terms;
    e.zero = false;
    for (const MomentTerm& t : terms) system.unknowns = std::max({system.unknowns, t.p + 1, t.q + 1});
    system.equations.push_back(e);
  }
  return SolveMomentSystem(system, rhs, true, false);
}

// Known products leave a left side with their sign: leading, so that the
// rest is negated, and after a minus, so that they add to the right side.
TEST(StructuralSolver, SubstitutionKeepsTheSigns) {
  struct Case {
    const char* what;
    HandLines lines;
    double b2;
  };
  const std::vector<Case> cases = {
      {"b(1)b(2)-b(3)b(3) = 2 with b(1)b(2) = 6",
       {{{{0, 0}}, 4.0}, {{{1, 1}}, 9.0}, {{{0, 1}, {2, 2, -1.0}}, 2.0}},
       2.0},
      {"b(3)b(3)-b(1)b(2) = 1 with b(1)b(2) = 6",
       {{{{0, 0}}, 4.0}, {{{1, 1}}, 9.0}, {{{2, 2}, {0, 1, -1.0}}, 1.0}},
       std::sqrt(7.0)},
      {"b(3)b(3)+b(1)b(2)-b(1)b(1) = 8",
       {{{{0, 0}}, 4.0}, {{{1, 1}}, 9.0}, {{{2, 2}, {0, 1}, {0, 0, -1.0}}, 8.0}},
       std::sqrt(6.0)},
  };
  for (const Case& c : cases) {
    const MomentSolution s = SolveHandBuilt(c.lines);
    ASSERT_TRUE(s.solved()) << c.what;
    EXPECT_DOUBLE_EQ(s.b(2), c.b2) << c.what;
    // Every system the trace shows leads each line with a positive term.
    for (const MomentSolverStep& step : s.trace)
      for (const MomentLine& line : step.lines) EXPECT_GT(line.terms.front().coefficient, 0) << c.what;
  }
}

// Each the smallest system that shows one way a solve fails; none may
// divide by a solved zero or loop.
TEST(StructuralSolver, FailuresEndTheSolveWithTheirReason) {
  struct Case {
    const char* what;
    HandLines lines;
    MomentSolveFailure failure;
  };
  const std::vector<Case> cases = {
      {"a square equal to a negative number",
       {{{{1, 1}}, 1.0}, {{{0, 0}, {1, 1}}, 0.5}},
       MomentSolveFailure::SquareNotPositive},
      {"no single square", {{{{0, 0}, {1, 1}}, 2.0}, {{{1, 0}}, 0.5}}, MomentSolveFailure::NoSquareEquation},
      {"a division by an unknown solved as 0",
       {{{{0, 0}}, 4.0}, {{{0, 1}}, 0.0}, {{{1, 2}}, 1.0}},
       MomentSolveFailure::DivisionByZero},
      {"two unknowns that only appear together",
       {{{{0, 0}}, 1.0}, {{{1, 2}}, 1.0}, {{{1, 1}, {2, 2}}, 3.0}},
       MomentSolveFailure::Stalled},
  };
  for (const Case& c : cases) {
    const MomentSolution s = SolveHandBuilt(c.lines);
    EXPECT_FALSE(s.solved()) << c.what;
    EXPECT_EQ(s.failure, c.failure) << c.what;
  }
}

TEST(StructuralIdentification, CountingRuleAndPatternTest) {
  Eigen::MatrixXd sigma4 = Eigen::MatrixXd::Identity(4, 4);
  sigma4(1, 0) = sigma4(0, 1) = 0.3;
  struct Case {
    const char* what;
    StructuralModel model;
    Eigen::MatrixXd sigma;
    IdentificationVerdict verdict;
    int zeros;
  };
  StructuralModel zeroDiagonal = Pattern({{1, 0}, {0, 1}});
  zeroDiagonal.entries[3] = StructuralEntry::Zero;
  const std::vector<Case> cases = {
      {"one series", Pattern({{1}}), Eigen::MatrixXd::Constant(1, 1, 2.0), IdentificationVerdict::JustIdentified, 0},
      {"the diagonal alone", Pattern({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), Eigen::MatrixXd::Identity(3, 3),
       IdentificationVerdict::Overidentified, 3},
      {"every element free", Pattern({{1, 1}, {1, 1}}), Eigen::MatrixXd::Identity(2, 2),
       IdentificationVerdict::PatternNotInvertible, 0},
      {"enough conditions, too few with a product", Pattern({{1, 1, 1, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}}),
       sigma4, IdentificationVerdict::Underidentified, 3},
      {"a singular variance", Pattern({{1, 0}, {1, 1}}), Eigen::MatrixXd::Ones(2, 2),
       IdentificationVerdict::SingularVariance, 0},
      {"an innovation left out", zeroDiagonal, Eigen::MatrixXd::Identity(2, 2), IdentificationVerdict::InvalidModel, 0},
  };
  for (const Case& c : cases) {
    const SvarIdentification id = CheckSvarIdentification(c.model, c.sigma);
    EXPECT_EQ(id.verdict, c.verdict) << c.what;
    if (id.verdict != IdentificationVerdict::InvalidModel && id.verdict != IdentificationVerdict::SingularVariance) {
      EXPECT_EQ(id.system.zeroCount(), c.zeros) << c.what;
    }
  }
  EXPECT_FALSE(CheckSvarIdentification(zeroDiagonal, Eigen::MatrixXd::Identity(2, 2)).problem.empty());
}

TEST_F(StructuralVar, LikelihoodEstimateMatchesAPolishedMaximum) {
  const StructuralModel model = Over();
  const SvarIdentification id = CheckSvarIdentification(model, Sigma());
  ASSERT_EQ(id.verdict, IdentificationVerdict::Overidentified);
  const MomentSolution start = SolveMomentSystem(id.system, id.sigmaInverse, false, true);
  ASSERT_TRUE(start.solved());
  SvarSimplexSpecification spec{model, Sigma(), N(), start.b};
  spec.seed = 7;
  double lastShown = 0;
  SvarSimplexCallbacks callbacks;
  callbacks.progress = [&](const SimplexProgress& p) {
    if (p.kind == SimplexProgress::Kind::Iteration) lastShown = -p.best;
  };
  const SvarMlEstimate e = EstimateSvarBySimplex(spec, callbacks);
  ASSERT_TRUE(e.converged()) << e.ending;
  EXPECT_EQ(e.status, NumericStatus::Success);
  EXPECT_CLOSE(lastShown, e.logLikelihood, Rel(1e-12));
  EXPECT_CLOSE(e.logLikelihood, Ref("over_lnl")(0, 0), Rel(1e-10));
  ExpectMatrixNear(e.b.transpose(), Ref("over_b"), 1e-6);
  EXPECT_GT(e.maxAbsDeviation, 0.0);
  // The seed repeats a run; a start at 0 still gets a simplex that spans
  // every direction and finds the same maximum.
  const SvarMlEstimate again = EstimateSvarBySimplex(spec);
  EXPECT_EQ(again.b, e.b);
  spec.start = Eigen::VectorXd::Zero(5);
  const SvarMlEstimate fromZero = EstimateSvarBySimplex(spec);
  EXPECT_NE(fromZero.ending, IterationEnding::Flat);
  EXPECT_CLOSE(fromZero.logLikelihood, Ref("over_lnl")(0, 0), Rel(1e-10)) << fromZero.ending;
}

TEST_F(StructuralVar, AnIterationLimitIsNoSuccess) {
  SvarSimplexSpecification spec{Over(), Sigma(), N(), SvarFallbackStart(Over(), Sigma())};
  spec.rules.m = 3;
  spec.maxRestarts = 0;
  const SvarMlEstimate e = EstimateSvarBySimplex(spec);
  EXPECT_EQ(e.ending, IterationEnding::IterationLimit);
  EXPECT_EQ(e.status, NumericStatus::NoConvergence);
  EXPECT_FALSE(e.converged());
}

TEST_F(StructuralVar, VarianceFromScoresMatchesTheFormula) {
  const StructuralVariance v = StructuralVarianceFromScores(Over(), Ref("over_b").transpose(), U());
  ASSERT_EQ(v.status, NumericStatus::Success) << static_cast<int>(v.failure);
  ExpectMatrixNear(v.varianceOfB, Ref("over_Vb"), 1e-8);
  ExpectMatrixNear(v.V, Ref("over_V"), 1e-8);
  ASSERT_EQ(v.tA.size(), 2);
  EXPECT_CLOSE(v.tA(1), std::sqrt(N()) * v.coefficients.a(1) / std::sqrt(v.VA(1, 1)), Rel(1e-15));
  EXPECT_TRUE(v.nonpositive.empty());
  // A zero diagonal of B has no variance.
  Eigen::VectorXd b = Ref("over_b").transpose();
  b(0) = 0;
  EXPECT_EQ(StructuralVarianceFromScores(Over(), b, U()).failure, StructuralVarianceFailure::SingularB);
}

TEST_F(StructuralVar, VarianceFromTheFactorMatchesTheFormula) {
  const StructuralModel model = Just();
  const MomentSystem system = BuildMomentSystem(model);
  std::vector<double> shown;
  const StructuralVariance v = StructuralVarianceFromFactor(model, system, LowerFactor(Sigma()), Ref("W"), N(),
                                                            [&](double p) { shown.push_back(p); });
  ASSERT_EQ(v.status, NumericStatus::Success) << static_cast<int>(v.failure);
  // The reference takes five-point differences of a numerical solution
  // polished to about 1e-15, with steps of a thousandth of each element of
  // L (some 0.005 in the units of these series); ours are central with
  // steps relative to the elements, both within about 1e-9 of the
  // derivative. A step fixed at 1e-5 would be off by some 1e-5.
  ExpectMatrixNear(v.V, Ref("just_V"), 1e-7);
  EXPECT_EQ(shown.size(), 6U);
  EXPECT_DOUBLE_EQ(shown.back(), 100.0);
  // After OLS or SUR there is no variance of L to start from.
  EXPECT_EQ(StructuralVarianceFromFactor(model, system, LowerFactor(Sigma()), Eigen::MatrixXd(), N()).failure,
            StructuralVarianceFailure::NeedsFimlVariance);
}

// Method 2: the delta method's central differences of B^-1 in b (steps
// relative to b) against the analytic derivative of the inverse; the zeros of B^-1
// above the diagonal of a lower triangular B have no place in the variance.
TEST_F(StructuralVar, BInverseVarianceFromBMatchesTheAnalyticDerivative) {
  Eigen::VectorXd b = Ref("over_b").transpose();
  const BInverseVariance v = StructuralBInverseVariance(Over(), b, Ref("over_Vb"));
  ASSERT_EQ(v.status, NumericStatus::Success);
  EXPECT_EQ(v.nonzero, (Eigen::Matrix3i{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
  ExpectMatrixNear(v.V, Ref("over_VBinv"), 1e-6);
  // A zero diagonal of B at the point gives no variance.
  b(2) = 0;
  EXPECT_EQ(StructuralBInverseVariance(Over(), b, Ref("over_Vb")).status, NumericStatus::NumericalIssue);
}

// Method 1: the outer product of the scores of each observation's density
// in the nonzero elements of B^-1, against the analytic scores' variance:
// the elements are some 0.005 in the units of these series, so steps fixed
// at 0.0001 would be off by a thousandth of it, while steps relative to
// the elements are not. B^-1 = L of
// the recursive model, and the non-triangular B^-1 of the just-identified
// one, whose exact zeros are left out.
TEST_F(StructuralVar, BInverseVarianceFromScoresMatchesTheReference) {
  const Eigen::MatrixXd justBinv = StructuralB(Just(), Ref("just_b").transpose()).inverse();
  struct Case {
    const char* name;
    Eigen::MatrixXd Binv;
    Eigen::MatrixXi nonzero;
  };
  const Case cases[] = {
      {"recursive", LowerFactor(Sigma()), Eigen::Matrix3i{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}}},
      {"just", justBinv, Eigen::Matrix3i{{1, 1, 0}, {0, 1, 0}, {1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    ExpectMatrixNear(c.Binv, Ref(name + "_Binv"), 1e-12);
    const BInverseVariance v = BInverseVarianceFromScores(c.Binv, U());
    ASSERT_EQ(v.status, NumericStatus::Success);
    EXPECT_EQ(v.nonzero, c.nonzero);
    ExpectMatrixNear(v.V, Ref(name + "_VBinv_scores"), 1e-8);
    EXPECT_CLOSE(v.logLikelihood, Ref(name + "_lnl_scores")(0, 0), Rel(1e-12));
  }
  // Fewer observations than nonzero elements leave the outer product
  // singular; a B^-1 with a zero column leaves MM' singular.
  EXPECT_EQ(BInverseVarianceFromScores(LowerFactor(Sigma()), U().topRows(4)).status, NumericStatus::NumericalIssue);
  Eigen::MatrixXd flat = LowerFactor(Sigma());
  flat.col(2).setZero();
  EXPECT_EQ(BInverseVarianceFromScores(flat, U()).status, NumericStatus::NumericalIssue);
}

TEST_F(StructuralVar, UnusedRestrictionTestMatchesTheFormula) {
  const MomentSystem over = BuildMomentSystem(Over());
  const UnusedRestrictionTest t = TestUnusedMomentRestrictions(over, LowerFactor(Sigma()), Ref("W"), N());
  ASSERT_EQ(t.status, NumericStatus::Success);
  EXPECT_EQ(t.df, 1);
  EXPECT_CLOSE(t.statistic, Ref("wald")(0, 0), Rel(1e-9));
  EXPECT_EQ(TestUnusedMomentRestrictions(over, LowerFactor(Sigma()), Eigen::MatrixXd(), N()).failure,
            UnusedRestrictionFailure::NeedsFimlVariance);
  EXPECT_EQ(TestUnusedMomentRestrictions(BuildMomentSystem(Just()), LowerFactor(Sigma()), Ref("W"), N()).failure,
            UnusedRestrictionFailure::NoRestrictions);
}

// A fixed coefficient enters B as -a(i,j) B(i,i): the likelihood of the
// model with it fixed is that of the free model at the same B.
TEST(StructuralModelValue, FixedElementsEnterB) {
  StructuralModel fixed = Pattern({{1, 0}, {1, 1}});
  fixed.entries[2] = StructuralEntry::Fixed;
  fixed.values[2] = 0.5;
  ASSERT_EQ(fixed.unknownCount(), 2);
  const Eigen::MatrixXd B = StructuralB(fixed, Eigen::Vector2d(2.0, 4.0));
  EXPECT_EQ(B, (Eigen::Matrix2d{{2.0, 0.0}, {-2.0, 4.0}}));
  const Eigen::Matrix2d sigma{{1.0, 0.2}, {0.2, 0.5}};
  const std::vector<double> bFixed = {2.0, 4.0}, bFree = {2.0, -2.0, 4.0};
  EXPECT_DOUBLE_EQ(SvarLogLikelihood(fixed, bFixed, 100, sigma),
                   SvarLogLikelihood(Pattern({{1, 0}, {1, 1}}), bFree, 100, sigma));
  EXPECT_EQ(SolveMomentSystem(BuildMomentSystem(fixed), sigma.inverse(), false, false).failure,
            MomentSolveFailure::FixedElements);
}

// Four series, ten unknowns, 200 observations: the search from a start
// with no off-diagonal element reaches the unrestricted maximum
// n(-ln det L - m/2 - (m/2) ln 2 pi). The time is printed; it takes a
// fraction of a second.
TEST(StructuralEstimationSpeed, FourSeriesTenUnknowns) {
  Eigen::MatrixXd sigma(4, 4);
  sigma << 2.0, 0.3, -0.4, 0.1, 0.3, 1.5, 0.2, -0.3, -0.4, 0.2, 1.2, 0.25, 0.1, -0.3, 0.25, 0.9;
  const StructuralModel model =
      StructuralModel::FromPattern(Eigen::MatrixXi::Ones(4, 4).triangularView<Eigen::Lower>());
  Eigen::VectorXd start = Eigen::VectorXd::Zero(10);
  for (int i = 0, k = 0; i < 4; k += i + 1, ++i) start(k + i) = 1.0 / std::sqrt(sigma(i, i));
  const double n = 200;
  const auto began = std::chrono::steady_clock::now();
  const SvarMlEstimate e = EstimateSvarBySimplex({model, sigma, n, start});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_TRUE(e.converged()) << e.ending;
  const Eigen::MatrixXd L = LowerFactor(sigma);
  const double lnDetL = L.diagonal().array().log().sum();
  EXPECT_CLOSE(e.logLikelihood, n * (-lnDetL - 2.0 - 2.0 * std::log(2.0 * std::numbers::pi)), Rel(1e-10));
  RecordProperty("seconds", std::to_string(seconds));
  std::printf("structural simplex, m = 4, K = 10: %.3f s, %d runs, %ld evaluations\n", seconds, e.runs, e.evaluations);
  // A bound against a hang only, ten times what the search takes.
  EXPECT_LT(seconds, 5.0);
}

}  // namespace
}  // namespace tav

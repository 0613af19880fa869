// The artificial VAR and VECM series against a NumPy re-implementation of
// the model (vector_process.py, fed the same normal draws), the known
// coefficients recovered by the suite's own VAR least squares and Johansen
// estimates on 10,000 simulated observations, and the refusals.
#include "num/generator/var_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "num/johansen/johansen.h"
#include "num/var/var_estimation.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

// name -> (i, j) from 0 -> value.
using ProcessEntries = std::map<std::string, std::map<std::pair<int, int>, double>>;
const ProcessEntries& VectorProcessReference() {
  static const ProcessEntries entries = [] {
    ProcessEntries e;
    const auto cells = test::ReferenceCells("generator", "vector_process.csv");
    for (size_t r = 1; r < cells.size(); ++r) {
      if (cells[r].size() != 4) continue;
      e[cells[r][0]][{std::stoi(cells[r][1]), std::stoi(cells[r][2])}] = test::ReferenceCellNumber(cells[r][3]);
    }
    return e;
  }();
  return entries;
}

Eigen::MatrixXd ReferenceMatrix(const std::string& name) {
  const auto& m = VectorProcessReference().at(name);
  int rows = 0, cols = 0;
  for (const auto& [ij, v] : m) rows = std::max(rows, ij.first + 1), cols = std::max(cols, ij.second + 1);
  Eigen::MatrixXd out(rows, cols);
  for (const auto& [ij, v] : m) out(ij.first, ij.second) = v;
  return out;
}

// The stored draws, one a call; counts the calls.
struct StoredDraws {
  Eigen::VectorXd values;
  int taken = 0;
  NormalSource Source() {
    return [this] { return values(taken++); };
  }
};

void ExpectMatricesClose(const Eigen::MatrixXd& actual, const Eigen::MatrixXd& expected, test::Tolerance tol,
                         const std::string& what) {
  ASSERT_EQ(actual.rows(), expected.rows()) << what;
  ASSERT_EQ(actual.cols(), expected.cols()) << what;
  for (Eigen::Index i = 0; i < actual.rows(); ++i)
    for (Eigen::Index j = 0; j < actual.cols(); ++j)
      EXPECT_CLOSE(actual(i, j), expected(i, j), tol) << what << " (" << i << ", " << j << ")";
}

TEST(VarSimulationTest, FactorsExpandAndSimulateAsTheReference) {
  std::vector<Eigen::MatrixXd> factors;
  for (int f = 1; f <= 3; ++f) {
    const VarFactor factor =
        MakeVarFactor(ReferenceMatrix("S" + std::to_string(f)), ReferenceMatrix("R" + std::to_string(f)).col(0));
    ASSERT_EQ(factor.status, NumericStatus::Success);
    factors.push_back(factor.B);
  }
  VarProcess process;
  process.lags = ExpandVarFactors(factors);
  ASSERT_EQ(process.lags.size(), 3u);
  for (int l = 1; l <= 3; ++l)
    ExpectMatricesClose(process.lags[l - 1], ReferenceMatrix("C" + std::to_string(l)), RelAbs(1e-13, 1e-14),
                        "C" + std::to_string(l));

  process.intercept = ReferenceMatrix("var_a").col(0);
  process.impact = ReferenceMatrix("var_D");
  process.observations = 4;
  StoredDraws draws{ReferenceMatrix("var_draw").col(0)};
  const VectorProcessSimulation run = SimulateVar(process, draws.Source());
  ASSERT_EQ(run.status, NumericStatus::Success);
  EXPECT_EQ(draws.taken, 3 * (2 * 4 + 1));
  ExpectMatricesClose(run.data, ReferenceMatrix("var_y"), Rel(1e-12), "y");
}

TEST(VarSimulationTest, VecmSimulatesAsTheReference) {
  VecmProcess process;
  process.intercept = ReferenceMatrix("vecm_a").col(0);
  process.adjustment = ReferenceMatrix("vecm_b").col(0);
  process.impact = ReferenceMatrix("vecm_D");
  process.observations = 5;
  StoredDraws draws{ReferenceMatrix("vecm_draw").col(0)};
  const VectorProcessSimulation run = SimulateVecm(process, draws.Source());
  ASSERT_EQ(run.status, NumericStatus::Success);
  EXPECT_EQ(draws.taken, 2 * (2 * 5 + 1));
  ExpectMatricesClose(run.data, ReferenceMatrix("vecm_y"), Rel(1e-12), "y");
}

// With b = (1, 0), a = 0 and D = I the gap y_1 - y_2 is u_1 - u_2 itself and
// y_2 a random walk: the draws can be read back from the data.
TEST(VarSimulationTest, VecmWithUnitAdjustmentOfTheFirstSeriesHasWhiteNoiseGap) {
  std::vector<double> taken;
  const NormalSource seeded = SeededNormalSource(7);
  const NormalSource recording = [&] { return taken.emplace_back(seeded()); };
  VecmProcess process;
  process.observations = 6;
  const VectorProcessSimulation run = SimulateVecm(process, recording);
  ASSERT_EQ(run.status, NumericStatus::Success);
  ASSERT_EQ(taken.size(), 26u);
  for (int t = 1; t <= 6; ++t) {
    const double u1 = taken[static_cast<size_t>(2 * (t + 6))], u2 = taken[static_cast<size_t>(2 * (t + 6) + 1)];
    EXPECT_CLOSE(run.data(t - 1, 0) - run.data(t - 1, 1), u1 - u2, RelAbs(1e-12, 1e-12)) << t;
    if (t > 1) {
      EXPECT_CLOSE(run.data(t - 1, 1) - run.data(t - 2, 1), u2, RelAbs(1e-12, 1e-12)) << t;
    }
  }
}

TEST(VarSimulationTest, SameSeedGivesTheSameDataToTheBit) {
  VarProcess process;
  process.intercept = Eigen::Vector2d(1, -1);
  process.lags = {Eigen::Matrix2d::Identity() * 0.5};
  process.impact = Eigen::Matrix2d::Identity();
  process.observations = 250;
  const VectorProcessSimulation first = SimulateVar(process, SeededNormalSource(42));
  const VectorProcessSimulation again = SimulateVar(process, SeededNormalSource(42));
  const VectorProcessSimulation other = SimulateVar(process, SeededNormalSource(43));
  ASSERT_EQ(first.status, NumericStatus::Success);
  EXPECT_TRUE((first.data.array() == again.data.array()).all());
  EXPECT_EQ(first.largest, again.largest);
  EXPECT_FALSE((first.data.array() == other.data.array()).all());
  VecmProcess vecm;
  EXPECT_TRUE(
      (SimulateVecm(vecm, SeededNormalSource(5)).data.array() == SimulateVecm(vecm, SeededNormalSource(5)).data.array())
          .all());
}

// An explosive process is refused once a value leaves the double range; one
// that only grows large is kept, with its largest value for the warning.
TEST(VarSimulationTest, OverflowRefusesTheRunAndLargeValuesAreReported) {
  struct Case {
    double root;
    int n;
    NumericStatus status;
    bool warned;
  } cases[] = {
      {0.5, 1000, NumericStatus::Success, false},
      {1.1, 1000, NumericStatus::Success, true},  // about 1.1^2001, near 1e83
      {3.0, 1000, NumericStatus::NumericalIssue, true},
  };
  for (const Case& c : cases) {
    VarProcess process;
    process.intercept = Eigen::Vector2d(1, 1);
    process.lags = {Eigen::Matrix2d::Identity() * c.root};
    process.impact = Eigen::Matrix2d::Identity();
    process.observations = c.n;
    const VectorProcessSimulation run = SimulateVar(process, SeededNormalSource(1));
    EXPECT_EQ(run.status, c.status) << c.root;
    EXPECT_EQ(run.largest > kVectorProcessWarningSize, c.warned) << c.root;
    EXPECT_EQ(run.overflowed(), run.data.size() == 0) << c.root;
  }
  VecmProcess vecm;
  vecm.adjustment = Eigen::Vector2d(5, 0);  // the gap multiplies by -4 each period
  vecm.observations = 1000;
  EXPECT_TRUE(SimulateVecm(vecm, SeededNormalSource(1)).overflowed());
}

TEST(VarSimulationTest, FactorRefusesSingularSAndRootsOnOrOutsideTheInterval) {
  struct Case {
    Eigen::Matrix2d S;
    Eigen::Vector2d R;
    VarFactorRefusal refusal;
  };
  const Eigen::Matrix2d I = Eigen::Matrix2d::Identity();
  Eigen::Matrix2d equalRows;
  equalRows << 1, 2, 1, 2;
  const Case cases[] = {
      {I, Eigen::Vector2d(0.999, 0), VarFactorRefusal::None},
      {I, Eigen::Vector2d(1, 0.5), VarFactorRefusal::RootOutsideInterval},
      {I, Eigen::Vector2d(0.5, -1), VarFactorRefusal::RootOutsideInterval},
      {equalRows, Eigen::Vector2d(1.5, 0.5), VarFactorRefusal::SingularS},  // S is looked at first
  };
  for (const Case& c : cases) {
    const VarFactor f = MakeVarFactor(c.S, c.R);
    EXPECT_EQ(f.refusal, c.refusal) << c.S << "\n" << c.R;
    EXPECT_EQ(f.status == NumericStatus::Success, c.refusal == VarFactorRefusal::None);
  }
  Eigen::Matrix2d S;
  S << 2, 1, 1, 1;
  const VarFactor f = MakeVarFactor(S, Eigen::Vector2d(0.5, -0.25));
  ASSERT_EQ(f.status, NumericStatus::Success);
  // B S = S diag(R): the columns of S are eigenvectors of B.
  ExpectMatricesClose(f.B * S, S * Eigen::Vector2d(0.5, -0.25).asDiagonal().toDenseMatrix(), RelAbs(1e-14, 1e-15),
                      "BS");
}

TEST(VarSimulationTest, VecmAdjustmentBoundsAreStrict) {
  EXPECT_TRUE(VecmAdjustmentIsStationary({0.5, -1.4}));
  EXPECT_TRUE(VecmAdjustmentIsStationary({1, 0}));
  EXPECT_FALSE(VecmAdjustmentIsStationary({2, 0}));
  EXPECT_FALSE(VecmAdjustmentIsStationary({0, 0}));
  EXPECT_FALSE(VecmAdjustmentIsStationary({-1, 0}));
}

// The seed of the recovery runs below; any other seed serves as well, and
// the bounds are three standard errors so that one seed in a few hundred
// would fail them by chance.
constexpr uint32_t kRecoverySeed = 20261220;

TEST(VarSimulationTest, VarLeastSquaresRecoversTheCoefficientsWithinTheirStandardErrors) {
  Eigen::Matrix2d S1, S2;
  S1 << 1, 0.5, -0.3, 1;
  S2 << 1, 0, 0.8, 1;
  const VarFactor B1 = MakeVarFactor(S1, Eigen::Vector2d(0.6, -0.4));
  const VarFactor B2 = MakeVarFactor(S2, Eigen::Vector2d(0.3, 0.5));
  ASSERT_EQ(B1.status, NumericStatus::Success);
  ASSERT_EQ(B2.status, NumericStatus::Success);
  VarProcess process;
  process.intercept = Eigen::Vector2d(1.0, -0.5);
  process.lags = ExpandVarFactors({B1.B, B2.B});
  process.impact = (Eigen::Matrix2d() << 1.0, 0.0, 0.4, 0.7).finished();
  process.observations = 10000;
  const VectorProcessSimulation run = SimulateVar(process, SeededNormalSource(kRecoverySeed));
  ASSERT_EQ(run.status, NumericStatus::Success);

  VarSpecification spec;
  spec.series = run.data;
  spec.order = 2;
  spec.deterministic = Eigen::MatrixXd::Ones(10000 - 2, 1);
  const VarSystemResult system = BuildVarSystem(spec);
  ASSERT_EQ(system.status, NumericStatus::Success);
  const VarEstimate estimate = EstimateVarOls(system.system);
  ASSERT_EQ(estimate.status, NumericStatus::Success);
  // Equation i: C(1)(i, 0..1), C(2)(i, 0..1), a(i).
  const double n = system.system.observations();
  for (int i = 0; i < 2; ++i) {
    const double known[] = {process.lags[0](i, 0), process.lags[0](i, 1), process.lags[1](i, 0), process.lags[1](i, 1),
                            process.intercept(i)};
    for (int c = 0; c < 5; ++c) {
      const int at = 5 * i + c;
      const double se = std::sqrt(estimate.V(at, at) / n);
      EXPECT_LT(std::abs(estimate.b(at) - known[c]), 3 * se) << "equation " << i << " coefficient " << c;
    }
  }
  // The error variance is D D'.
  const Eigen::MatrixXd DDt = process.impact * process.impact.transpose();
  ExpectMatricesClose(estimate.sigma, DDt, RelAbs(0.05, 0.03), "sigma");
}

TEST(VarSimulationTest, JohansenRecoversTheCointegratingVectorAndAdjustment) {
  VecmProcess process;
  process.intercept = Eigen::Vector2d(0.1, 0.2);
  process.adjustment = Eigen::Vector2d(0.5, -0.4);
  process.impact = (Eigen::Matrix2d() << 1.0, 0.0, 0.3, 0.8).finished();
  process.observations = 10000;
  const VectorProcessSimulation run = SimulateVecm(process, SeededNormalSource(kRecoverySeed));
  ASSERT_EQ(run.status, NumericStatus::Success);

  JohansenSpecification spec;
  spec.series = run.data;
  spec.order = 1;
  const VecmRankEstimation estimate = EstimateVecmForRank(spec, 1);
  ASSERT_EQ(estimate.status, NumericStatus::Success);
  // The vector is scaled so that its larger element is 1: (1, -1) or (-1, 1)
  // up to the estimation error, which shrinks as 1/n for a cointegrating
  // vector; alpha beta' is -b (1, -1).
  const Eigen::MatrixXd& beta = estimate.model.beta;
  EXPECT_CLOSE(beta(1, 0) / beta(0, 0), -1.0, test::Abs(0.005));
  const VecmEstimate model = EstimateVecmGivenBeta(spec, beta, true);
  ASSERT_EQ(model.status, NumericStatus::Success);
  for (int i = 0; i < 2; ++i) {
    const int at = i * model.regressors;  // the error-correction term comes first, before the constant
    const double se = std::sqrt(model.variance(at, at) / model.n);
    EXPECT_LT(std::abs(model.alpha(i, 0) * beta(0, 0) + process.adjustment(i)), 3 * se) << i;
  }
}

}  // namespace
}  // namespace tav

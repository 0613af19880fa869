#include "num/duration/hazard_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/num/duration/hazard_reference.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

Eigen::VectorXd Vec(std::initializer_list<double> v) {
  Eigen::VectorXd r(static_cast<Eigen::Index>(v.size()));
  Eigen::Index i = 0;
  for (double x : v) r(i++) = x;
  return r;
}

TEST(HazardBaselines, PiecewiseLinearIntegratedHazardThroughTheBracketPoints) {
  Eigen::MatrixXd B(2, 3);
  B << 0, 1, 2, 1, 2, 5;
  Baseline h{HazardOption::PiecewiseLinear, BracketPoints(B)};
  ASSERT_EQ(h.points, (std::vector<double>{0, 1, 2, 5}));
  const Eigen::VectorXd a = Vec({0.2, 0.5, 0.1});
  EXPECT_DOUBLE_EQ(IntegratedBaselineHazard(h, 1.5, a), 0.2 + 0.25);
  EXPECT_DOUBLE_EQ(IntegratedBaselineHazard(h, 2, a), 0.7);
  EXPECT_DOUBLE_EQ(IntegratedBaselineHazard(h, 7, a), 0.7 + 0.5);  // the last slope goes on
  const BracketPointCount c = CountBracketPoints(B);
  EXPECT_EQ(c.M(), 3);
  EXPECT_EQ(c.smallestPositive, 1.0);
  Eigen::MatrixXd B2(2, 2);
  B2 << 1, 2, 2, 4;
  const BracketPointCount c2 = CountBracketPoints(B2);
  EXPECT_EQ(c2.N, 3);
  EXPECT_EQ(c2.q, 0);
  EXPECT_EQ(c2.smallestPositive, 1.0);
  EXPECT_EQ(BracketPoints(B2), (std::vector<double>{0, 1, 2, 4}));
}

// Every option's integrated hazard starts at 0 (the generalized ones used to
// jump there, leaving S(0) < 1), grows by lambda, and its analytic alpha
// gradients agree with central differences.
TEST(HazardBaselines, IntegratedHazardsStartAtZeroAndDifferentiateToTheHazard) {
  const std::vector<std::pair<HazardOption, Eigen::VectorXd>> cases = {
      {HazardOption::Weibull, Vec({0.3, 1.7})},
      {HazardOption::GeneralizedWeibull, Vec({0.3, 0.6, 0.4})},
      {HazardOption::Unimodal, Vec({0.8, 2.5})},
      {HazardOption::GeneralizedUnimodal, Vec({0.8, 2.5, 0.7})},
  };
  for (const auto& [option, a] : cases) {
    SCOPED_TRACE(static_cast<int>(option));
    const Baseline h{option, {}};
    EXPECT_EQ(IntegratedBaselineHazard(h, 0.0, a), 0.0);
    EXPECT_NEAR(IntegratedBaselineHazard(h, 1e-9, a), 0.0, 1e-6);
    for (double s : {0.5, 3.0}) {
      const double d = 1e-6;
      const double slope = (IntegratedBaselineHazard(h, s + d, a) - IntegratedBaselineHazard(h, s - d, a)) / (2 * d);
      EXPECT_CLOSE(slope, BaselineHazardValue(h, s, a), Rel(1e-7));
      Eigen::VectorXd gL(a.size()), gl(a.size());
      IntegratedHazardGradient(h, s, a, gL);
      BaselineHazardGradient(h, s, a, gl);
      for (Eigen::Index j = 0; j < a.size(); ++j) {
        Eigen::VectorXd up = a, dn = a;
        up(j) += d;
        dn(j) -= d;
        EXPECT_CLOSE(gL(j), (IntegratedBaselineHazard(h, s, up) - IntegratedBaselineHazard(h, s, dn)) / (2 * d),
                     RelAbs(1e-6, 1e-9));
        EXPECT_CLOSE(gl(j), (BaselineHazardValue(h, s, up) - BaselineHazardValue(h, s, dn)) / (2 * d),
                     RelAbs(1e-6, 1e-9));
      }
    }
  }
}

TEST(HazardBaselines, BracketsOutOfOrderOrOverlappingAreRefused) {
  struct Case {
    std::vector<double> lower, upper;
    BracketProblem problem;
    int bracket;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2}, {1, 2, 5}, BracketProblem::None, -1},
      {{0, 2}, {1, 3}, BracketProblem::None, -1},  // a gap is allowed
      {{0, 0.5}, {1, 2}, BracketProblem::Overlapping, 1},
      {{2, 0}, {3, 1}, BracketProblem::Overlapping, 1},  // unordered
      {{0, 2}, {1, 2}, BracketProblem::Empty, 1},
      {{-1}, {2}, BracketProblem::Negative, 0},
  };
  for (const Case& c : cases) {
    Eigen::MatrixXd B(2, static_cast<Eigen::Index>(c.lower.size()));
    for (size_t i = 0; i < c.lower.size(); ++i) {
      B(0, static_cast<Eigen::Index>(i)) = c.lower[i];
      B(1, static_cast<Eigen::Index>(i)) = c.upper[i];
    }
    const BracketCheck r = CheckBrackets(B);
    EXPECT_EQ(r.problem, c.problem);
    EXPECT_EQ(r.bracket, c.bracket);
  }
}

HazardModel SmallIntervalModel(HazardOption option) {
  HazardModel m;
  m.interval = true;
  m.intervalData.bounds.resize(2, 3);
  m.intervalData.bounds << 0.5, 1, 3, 1, 2, 5;  // a leading part and a gap left to "beyond"
  m.intervalData.bracket = {0, 1, 2, -1, -1, 1};
  m.intervalData.X.resize(6, 2);
  m.intervalData.X << 0.3, 800, -1.2, 1500, 0.8, 200, 0.1, 1000, -0.4, 50, 1.5, 400;  // x2 on a large scale
  m.baseline = {option, BracketPoints(m.intervalData.bounds)};
  m.alphaCount = HazardAlphaCount(option, static_cast<int>(m.baseline.points.size()) - 1);
  return m;
}

HazardModel SmallRightModel(HazardOption option) {
  HazardModel m;
  m.interval = false;
  m.rightData.T = Vec({0.7, 2.5, 1.1, 4.0, 0.2});
  m.rightData.censored = {0, 1, 0, 1, 0};
  m.rightData.X.resize(5, 2);
  m.rightData.X << 0.3, 800, -1.2, 1500, 0.8, 200, 0.1, 1000, -0.4, 50;
  m.baseline = {option, {}};
  m.alphaCount = HazardAlphaCount(option, 0);
  return m;
}

// Each observation's analytic score against central differences of its
// log-likelihood contribution.
void ExpectScoresMatchDifferences(const HazardModel& m, const Eigen::VectorXd& theta) {
  HazardLikelihood like(m);
  for (int t = 0; t < m.n(); ++t) {
    double l = 0;
    Eigen::VectorXd s;
    ASSERT_TRUE(like.Observation(t, theta, l, &s)) << t;
    ASSERT_EQ(s.size(), theta.size());
    for (Eigen::Index i = 0; i < theta.size(); ++i) {
      const double h = 1e-6 * std::max(1e-3, std::abs(theta(i)));
      Eigen::VectorXd up = theta, dn = theta;
      up(i) += h;
      dn(i) -= h;
      double lu = 0, ld = 0;
      ASSERT_TRUE(like.Observation(t, up, lu));
      ASSERT_TRUE(like.Observation(t, dn, ld));
      EXPECT_CLOSE(s(i), (lu - ld) / (2 * h), RelAbs(1e-5, 1e-7)) << "t " << t << " i " << i;
    }
  }
}

// The analytic scores agree with central differences of the same
// contributions, for a covariate of scale 1000 as well (the old fixed step of
// 0.01 in such a beta changed x'b by 10 and the standard errors with it).
TEST(HazardLikelihoodTest, AnalyticScoresAgreeWithDifferencesForEveryOptionAndBothKinds) {
  std::vector<HazardModel> models;
  for (int o = 0; o <= 4; ++o) models.push_back(SmallIntervalModel(static_cast<HazardOption>(o)));
  for (int o = 1; o <= 4; ++o) models.push_back(SmallRightModel(static_cast<HazardOption>(o)));
  for (const HazardModel& m : models) {
    SCOPED_TRACE(std::to_string(m.interval) + " " + std::to_string(static_cast<int>(m.baseline.option)));
    Eigen::VectorXd theta(m.k() + m.alphaCount);
    theta.head(2) = Vec({0.4, -0.0007});
    for (int j = 0; j < m.alphaCount; ++j) theta(2 + j) = 0.3 + 0.2 * j;
    ExpectScoresMatchDifferences(m, theta);
  }
}

// The same with unobserved heterogeneity: the Gamma family and SNP series of
// orders 2 and 4, whose coefficients follow the alphas.
TEST(HazardLikelihoodTest, ScoresWithHeterogeneityAgreeWithDifferences) {
  struct Case {
    HeterogeneityFamily family;
    int order;
    std::vector<double> c;
  };
  const std::vector<Case> cases = {{HeterogeneityFamily::Gamma, 1, {0.7}},
                                   {HeterogeneityFamily::Gamma, 1, {25.0}},
                                   {HeterogeneityFamily::SemiNonparametric, 2, {0.6}},
                                   {HeterogeneityFamily::SemiNonparametric, 4, {-0.4, 0.3, 0.8}}};
  std::vector<HazardModel> models;
  for (int o : {0, 1, 4}) models.push_back(SmallIntervalModel(static_cast<HazardOption>(o)));
  for (int o : {1, 3}) models.push_back(SmallRightModel(static_cast<HazardOption>(o)));
  for (const Case& hc : cases)
    for (HazardModel m : models) {
      m.heterogeneity = {hc.family, hc.order};
      SCOPED_TRACE(std::to_string(m.interval) + " option " + std::to_string(static_cast<int>(m.baseline.option)) +
                   " family " + std::to_string(static_cast<int>(hc.family)) + " q " + std::to_string(hc.order));
      const int P = m.heterogeneity.ParameterCount();
      ASSERT_EQ(P, static_cast<int>(hc.c.size()));
      Eigen::VectorXd theta(m.parameterCount());
      theta.head(2) = Vec({0.4, -0.0007});
      for (int j = 0; j < m.alphaCount; ++j) theta(2 + j) = 0.3 + 0.2 * j;
      for (int j = 0; j < P; ++j) theta(2 + m.alphaCount + j) = hc.c[static_cast<size_t>(j)];
      ExpectScoresMatchDifferences(m, theta);
    }
}

// With heterogeneity the brackets and what they leave still carry all the
// probability, and an SNP series of order 1 (d_1 held at 0) is no
// heterogeneity at all.
TEST(HazardLikelihoodTest, HeterogeneityKeepsTheProbabilitiesAndOrderOneIsNone) {
  HazardModel m;
  m.intervalData.bounds.resize(2, 3);
  m.intervalData.bounds << 0, 1, 2, 1, 2, 5;
  m.intervalData.bracket = {0, 1, 2, -1};
  m.intervalData.X = Eigen::MatrixXd::Constant(4, 1, 0.5);
  m.baseline = {HazardOption::Weibull, {}};
  m.alphaCount = 2;
  for (const auto& [het, theta] : std::vector<std::pair<Heterogeneity, Eigen::VectorXd>>{
           {{HeterogeneityFamily::Gamma, 1}, Vec({0.3, 0.4, 1.3, 0.5})},
           {{HeterogeneityFamily::SemiNonparametric, 3}, Vec({0.3, 0.4, 1.3, 0.9, -0.5})}}) {
    m.heterogeneity = het;
    HazardLikelihood like(m);
    double total = 0;
    for (int t = 0; t < 4; ++t) {
      double l = 0;
      ASSERT_TRUE(like.Observation(t, theta, l));
      total += std::exp(l);
    }
    EXPECT_NEAR(total, 1.0, 1e-13);
  }
  // Gamma beyond the brackets: ln H = -delta ln(1 + z / delta), z = e^0.15 0.4 5^1.3.
  m.heterogeneity = {HeterogeneityFamily::Gamma, 1};
  HazardLikelihood gamma(m);
  double l = 0;
  ASSERT_TRUE(gamma.Observation(3, Vec({0.3, 0.4, 1.3, 0.5}), l));
  EXPECT_CLOSE(l, -0.5 * std::log1p(std::exp(0.15) * 0.4 * std::pow(5.0, 1.3) / 0.5), Rel(1e-13));

  HazardModel r = SmallRightModel(HazardOption::Weibull), q1 = r;
  q1.heterogeneity = {HeterogeneityFamily::SemiNonparametric, 1};
  EXPECT_EQ(q1.parameterCount(), r.parameterCount());
  HazardLikelihood plain(r), order1(q1);
  const Eigen::VectorXd theta = Vec({0.4, -0.0007, 0.3, 1.2});
  for (int t = 0; t < r.n(); ++t) {
    double a = 0, b = 0;
    ASSERT_TRUE(plain.Observation(t, theta, a));
    ASSERT_TRUE(order1.Observation(t, theta, b));
    EXPECT_CLOSE(b, a, RelAbs(1e-13, 1e-14)) << t;
  }
}

// A long spell keeps a finite log-likelihood with heterogeneity as well:
// ln H(u) for u far below the smallest double.
TEST(HazardLikelihoodTest, LongSpellsWithHeterogeneityStayFinite) {
  HazardModel m = SmallRightModel(HazardOption::Weibull);
  m.rightData.T = Vec({30.0, 30.0});
  m.rightData.censored = {1, 0};
  m.rightData.X = Eigen::MatrixXd::Zero(2, 2);
  m.heterogeneity = {HeterogeneityFamily::SemiNonparametric, 3};
  HazardLikelihood like(m);
  double l = 0;
  // z = 2 30^3 = 54000: u underflows, ln H = ln G(0) - z with G(0) = h(0).
  const Eigen::VectorXd theta = Vec({0, 0, 2.0, 3.0, 0.5, -0.2});
  ASSERT_TRUE(like.Observation(0, theta, l));
  Eigen::VectorXd d(3);
  d << 0, 0.5, -0.2;
  EXPECT_CLOSE(l, std::log(SNPDensity(0.0, d)) - 54000.0, Rel(1e-12));
  ASSERT_TRUE(like.Observation(1, theta, l));
  EXPECT_TRUE(std::isfinite(l));
}

TEST(HazardLikelihoodTest, ProbabilitiesOfTilingBracketsAndBeyondAddToOne) {
  HazardModel m;
  m.intervalData.bounds.resize(2, 3);
  m.intervalData.bounds << 0, 1, 2, 1, 2, 5;
  m.intervalData.bracket = {0, 1, 2, -1};
  m.intervalData.X = Eigen::MatrixXd::Constant(4, 1, 0.5);
  m.baseline = {HazardOption::Weibull, {}};
  m.alphaCount = 2;
  HazardLikelihood like(m);
  const Eigen::VectorXd theta = Vec({0.3, 0.4, 1.3});
  double total = 0;
  for (int t = 0; t < 4; ++t) {
    double l = 0;
    ASSERT_TRUE(like.Observation(t, theta, l));
    total += std::exp(l);
  }
  EXPECT_NEAR(total, 1.0, 1e-14);
  double l = 0;
  ASSERT_TRUE(like.Observation(3, theta, l));
  EXPECT_CLOSE(l, -std::exp(0.15) * 0.4 * std::pow(5.0, 1.3), Rel(1e-14));  // ln S(5)
}

// A spell far in the tail keeps its log-likelihood: -e Lambda, not the log
// of a survival value that underflows or is cut off at 1e-10.
TEST(HazardLikelihoodTest, LongCensoredSpellsKeepAFiniteLogLikelihood) {
  HazardModel m = SmallRightModel(HazardOption::Weibull);
  m.rightData.T = Vec({30.0});
  m.rightData.censored = {1};
  m.rightData.X = Eigen::MatrixXd::Zero(1, 2);
  HazardLikelihood like(m);
  double l = 0;
  ASSERT_TRUE(like.Observation(0, Vec({0, 0, 1.0, 1.0}), l));
  EXPECT_DOUBLE_EQ(l, -30.0);
  ASSERT_TRUE(like.Observation(0, Vec({0, 0, 2.0, 3.0}), l));
  EXPECT_DOUBLE_EQ(l, -54000.0);

  HazardModel b = SmallIntervalModel(HazardOption::Weibull);
  b.intervalData.bounds << 0, 1, 2, 1, 2, 5;
  b.intervalData.bracket = {-1, -1, -1, -1, -1, -1};
  HazardLikelihood like2(b);
  ASSERT_TRUE(like2.Observation(0, Vec({0, 0, 10.0, 2.0}), l));
  EXPECT_CLOSE(l, -10.0 * 25.0, Rel(1e-12));  // the spell beyond all brackets: ln S(5)
}

// The integrated hazards at the bounds are kept for the alphas they were made
// with: a call for another observation with other alphas never reads them.
TEST(HazardLikelihoodTest, TheHazardTableFollowsTheAlphasNotTheOrderOfCalls) {
  const HazardModel m = SmallIntervalModel(HazardOption::Weibull);
  HazardLikelihood kept(m);
  const Eigen::VectorXd first = Vec({0.1, 0.0001, 0.5, 1.2}), second = Vec({0.1, 0.0001, 0.9, 0.7});
  double l = 0, fresh = 0;
  ASSERT_TRUE(kept.Observation(0, first, l));
  ASSERT_TRUE(kept.Observation(1, second, l));
  HazardLikelihood other(m);
  ASSERT_TRUE(other.Observation(1, second, fresh));
  EXPECT_EQ(l, fresh);
}

TEST(HazardLikelihoodTest, AnOverflowingIndexFailsTheEvaluation) {
  HazardModel m = SmallRightModel(HazardOption::Weibull);
  HazardLikelihood like(m);
  double l = 0;
  EXPECT_FALSE(like.Observation(0, Vec({0, 1.0, 1.0, 1.0}), l));  // x'b = 800
  const SimplexObjective f = HazardObjective(m, Eigen::VectorXd::Constant(4, -100), Eigen::VectorXd::Constant(4, 100));
  const std::vector<double> v{0, 1.0, 1.0, 1.0}, out{0, 0, 101, 1};
  EXPECT_EQ(f(v), 1e30);
  EXPECT_EQ(f(out), 1e30);
}

struct ReferenceCase {
  const char* model;
  bool interval;
  HazardOption option;
  Heterogeneity heterogeneity = {};
};

class HazardReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

// Estimates agree with survreg (Weibull) and with the complementary log-log
// GLM on person-period data (piecewise constant), and the mixed models with
// a by-hand maximisation of the same likelihoods in R (Gamma in closed form,
// SNP through exact polynomial integrals, not our quadrature), to 6 digits
// with a tight stop rule; the OPG standard errors from analytic scores to 4.
TEST_P(HazardReferenceTest, EstimatesAndOuterProductErrorsAgreeWithR) {
  const ReferenceCase c = GetParam();
  const bool mixed = c.heterogeneity.family != HeterogeneityFamily::None;
  const std::string prefix = mixed ? "hazards_heterogeneity" : "hazards";
  HazardEstimateInputs in;
  in.model.interval = c.interval;
  if (c.interval)
    in.model.intervalData = test::HazardIntervalFixture(prefix + "_interval_input.csv");
  else
    in.model.rightData = test::HazardRightFixture(prefix + "_right_input.csv");
  const Eigen::MatrixXd B = test::HazardReferenceBounds();
  in.model.baseline = {c.option, c.interval ? BracketPoints(B) : std::vector<double>{}};
  in.model.alphaCount = HazardAlphaCount(c.option, 4);
  in.model.heterogeneity = c.heterogeneity;
  in.smallestPoint = 1.0;
  in.rules.r = 1e-15;
  const HazardEstimate r = EstimateHazardModel(in);
  const auto ref = test::HazardReferenceValues(c.model, prefix + ".csv");
  ASSERT_EQ(static_cast<size_t>(r.b.size()), ref.size());
  EXPECT_TRUE(r.converged());
  EXPECT_TRUE(r.interior());
  ASSERT_EQ(r.variance.status, NumericStatus::Success);
  EXPECT_CLOSE(r.logLikelihood, ref[0].loglik, Rel(1e-10));
  for (size_t i = 0; i < ref.size(); ++i) {
    const auto j = static_cast<Eigen::Index>(i);
    EXPECT_CLOSE(r.b(j), ref[i].estimate, Rel(1e-6)) << ref[i].parameter;
    EXPECT_CLOSE(std::sqrt(r.variance.V(j, j) / r.n), ref[i].se, Rel(1e-4)) << ref[i].parameter;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, HazardReferenceTest,
    ::testing::Values(
        ReferenceCase{"interval_weibull", true, HazardOption::Weibull},
        ReferenceCase{"interval_piecewise", true, HazardOption::PiecewiseLinear},
        ReferenceCase{"right_weibull", false, HazardOption::Weibull},
        ReferenceCase{"right_weibull_gamma", false, HazardOption::Weibull, {HeterogeneityFamily::Gamma, 1}},
        ReferenceCase{"interval_weibull_gamma", true, HazardOption::Weibull, {HeterogeneityFamily::Gamma, 1}},
        ReferenceCase{
            "right_weibull_snp3", false, HazardOption::Weibull, {HeterogeneityFamily::SemiNonparametric, 3}}));

// A solution held at a bound is reported there, not as an interior estimate.
TEST(HazardEstimation, ASolutionOnItsBoundIsFlagged) {
  HazardEstimateInputs in;
  in.model.intervalData = test::HazardIntervalFixture();
  in.model.baseline = {HazardOption::Weibull, {}};
  in.model.alphaCount = 2;
  in.betaLower = Vec({-0.1, -100});
  in.betaUpper = Vec({0.1, 100});  // the estimate of beta(1) is about 0.72
  in.rules.r = 1e-12;
  const HazardEstimate r = EstimateHazardModel(in);
  EXPECT_FALSE(r.interior());
  EXPECT_TRUE(r.onBound(0));
  EXPECT_FALSE(r.onBound(1));
}

TEST(HazardEstimation, AnIterationLimitIsNoConvergence) {
  HazardEstimateInputs in;
  in.model.intervalData = test::HazardIntervalFixture();
  in.model.baseline = {HazardOption::Weibull, {}};
  in.model.alphaCount = 2;
  in.rules.m = 5;
  const HazardEstimate r = EstimateHazardModel(in);
  EXPECT_FALSE(r.converged());
  EXPECT_EQ(r.ending, IterationEnding::IterationLimit);
  EXPECT_NE(r.status, NumericStatus::Success);
}

// The hard cases of hazards_hard.R (the right-censored program's) and
// hazards_interval_hard.R (the interval-censored one's) on the Weibull
// model, each against survreg's maximum or, where none exists, with no
// estimate claimed: the run does not converge to an interior point (the
// road then shows its values without t-values and hands nothing on). The
// tolerance is that of the simplex's default rule, as in the table of hard
// data. Cells the models cannot have: a constant covariate is refused by
// the survival data check before any estimation (HazardDataCheck);
// separation by an outcome, an empty category, a crash day and a growing
// variance belong to other models.
struct HardHazardReference {
  bool exists = true;
  std::vector<double> b;
  double logLikelihood = 0;
};

std::map<std::string, HardHazardReference> HardHazardReferences(const std::string& file) {
  std::map<std::string, HardHazardReference> refs;
  const auto cells = test::ReferenceCells("hazards", file);
  for (size_t i = 1; i < cells.size(); ++i) {
    HardHazardReference& r = refs[cells[i].at(0)];
    if (cells[i].at(1) == "none")
      r.exists = false;
    else if (cells[i].at(1) == "loglik")
      r.logLikelihood = test::ReferenceCellNumber(cells[i].at(2));
    else
      r.b.push_back(test::ReferenceCellNumber(cells[i].at(2)));
  }
  return refs;
}

// model: the data of the case, Weibull with two alphas. stillRising: the
// cases where the simplex settles short of the maximum and its scores say
// so. betaTolerance: the cases whose likelihood is so flat along a
// coefficient that the simplex's default rule leaves the betas further
// from the maximum than 1e-5 (0: the log-likelihood alone is compared).
void CheckHardHazardCases(const std::map<std::string, HardHazardReference>& refs,
                          const std::vector<std::pair<std::string, HazardModel>>& cases,
                          const std::set<std::string>& stillRising,
                          const std::map<std::string, double>& betaTolerance = {}) {
  EXPECT_EQ(cases.size(), refs.size()) << "a case of the script without its row here";
  for (const auto& [name, model] : cases) {
    SCOPED_TRACE(name);
    ASSERT_EQ(refs.count(name), 1u);
    const HardHazardReference& ref = refs.at(name);
    HazardEstimateInputs in;
    in.model = model;
    in.model.baseline = {HazardOption::Weibull, {}};
    in.model.alphaCount = 2;
    HazardEstimate e = EstimateHazardModel(in);
    bool estimated = e.status == NumericStatus::Success && e.converged() && e.interior();
    if (ref.exists && (std::abs(ref.b[0]) > 100 || std::abs(ref.b[1]) > 100)) {
      // The maximum lies beyond the betas' default bounds (+-100): the run
      // ends on one, which the road names with the advice to widen it; with
      // the bounds widened it reaches the maximum.
      EXPECT_FALSE(estimated);
      EXPECT_FALSE(e.interior());
      in.betaLower = Vec({-1e7, -1e7});
      in.betaUpper = Vec({1e7, 1e7});
      e = EstimateHazardModel(in);
      estimated = e.status == NumericStatus::Success && e.converged() && e.interior();
    }
    if (!ref.exists) {
      EXPECT_FALSE(estimated) << "an estimate where none exists: " << e.b.transpose();
      continue;
    }
    if (stillRising.count(name)) {
      // Not reached: the covariate's beta is of the order 1e-8 inside
      // bounds of +-100, and the simplex, whose steps follow the bounds,
      // settles below the maximum. Its scores say so: no estimate.
      EXPECT_FALSE(estimated);
      EXPECT_EQ(e.ending, IterationEnding::StillImproving);
      EXPECT_LT(e.logLikelihood, ref.logLikelihood - 0.5);
      continue;
    }
    if (!estimated) {
      ADD_FAILURE() << "no estimate where the reference has one: ending " << static_cast<int>(e.ending) << ", "
                    << e.b.transpose() << ", log-likelihood " << e.logLikelihood;
      continue;
    }
    ASSERT_EQ(e.b.size(), 4);
    const auto loose = betaTolerance.find(name);
    const double tolerance = loose == betaTolerance.end() ? 1e-5 : loose->second;
    for (int j = 0; j < 4 && tolerance > 0; ++j)
      EXPECT_CLOSE(e.b(j), ref.b[static_cast<size_t>(j)], Rel(tolerance)) << j;
    EXPECT_CLOSE(e.logLikelihood, ref.logLikelihood, test::RelAbs(1e-8, 1e-7));
  }
}

// The cases of the covariates, named as the scripts name them: the first
// spell's first covariate at each power of ten ("z1[0]=1e6"), the second
// covariate the first plus or minus 1e-4 ("z2=z1+1e-4*(-1)^t"), and each
// covariate in turn multiplied by 1e-6 and 1e6 ("z1*1e-6").
template <class Data>
void AddCovariateCases(std::vector<std::pair<std::string, HazardModel>>& cases, const Data& base,
                       const std::function<HazardModel(const Data&)>& model, const char* names[2],
                       std::initializer_list<int> outlyingPowers) {
  for (const int p : outlyingPowers) {
    Data d = base;
    d.X(0, 0) = std::pow(10.0, p);
    cases.emplace_back(std::string(names[0]) + "[0]=1e" + std::to_string(p), model(d));
  }
  Data collinear = base;
  for (Eigen::Index i = 0; i < collinear.X.rows(); ++i)
    collinear.X(i, 1) = collinear.X(i, 0) + (i % 2 == 0 ? -1e-4 : 1e-4);
  cases.emplace_back(std::string(names[1]) + "=" + names[0] + "+1e-4*(-1)^t", model(collinear));
  for (const int column : {0, 1})
    for (const int p : {-6, 6}) {
      Data d = base;
      d.X.col(column) *= std::pow(10.0, p);
      cases.emplace_back(std::string(names[column]) + "*1e" + std::to_string(p), model(d));
    }
}

TEST(HazardEstimation, HardRightCensoredDataReachTheReferenceOrSayNoMaximumExists) {
  const RightCensoredData base = test::HazardRightFixture();
  const Eigen::Index n = base.T.size();
  const std::function<HazardModel(const RightCensoredData&)> model = [](const RightCensoredData& d) {
    HazardModel m;
    m.interval = false;
    m.rightData = d;
    return m;
  };
  std::vector<std::pair<std::string, HazardModel>> cases;
  std::vector<Eigen::Index> ended;
  for (Eigen::Index i = 0; i < n; ++i)
    if (base.censored[static_cast<size_t>(i)] == 0) ended.push_back(i);
  std::stable_sort(ended.begin(), ended.end(),
                   [&base](Eigen::Index a, Eigen::Index b) { return base.T(a) < base.T(b); });
  for (int k = 0; k <= 5; ++k) {
    RightCensoredData d = base;
    d.censored.assign(static_cast<size_t>(n), 1);
    for (int j = 0; j < k; ++j) d.censored[static_cast<size_t>(ended[static_cast<size_t>(j)])] = 0;
    cases.emplace_back("ended=" + std::to_string(k), model(d));
  }
  RightCensoredData equal = base;
  equal.T.setConstant(5);
  cases.emplace_back("T equal", model(equal));
  for (const int p : {-6, 6}) {
    RightCensoredData d = base;
    d.T *= std::pow(10.0, p);
    cases.emplace_back("T*1e" + std::to_string(p), model(d));
  }
  const char* names[2] = {"z1", "z2"};
  AddCovariateCases(cases, base, model, names, {3, 6, 10, 14});
  CheckHardHazardCases(HardHazardReferences("hazards_hard.csv"), cases, {});
}

TEST(HazardEstimation, HardIntervalCensoredDataReachTheReferenceOrSayNoMaximumExists) {
  const IntervalCensoredData base = test::HazardIntervalFixture();
  const Eigen::Index n = base.X.rows();
  const std::function<HazardModel(const IntervalCensoredData&)> model = [](const IntervalCensoredData& d) {
    HazardModel m;
    m.intervalData = d;
    return m;
  };
  std::vector<std::pair<std::string, HazardModel>> cases;
  for (int k = 0; k <= 5; ++k) {
    IntervalCensoredData d = base;
    int kept = 0;
    for (int& bracket : d.bracket)
      if (bracket >= 0 && kept++ >= k) bracket = -1;
    cases.emplace_back("ended=" + std::to_string(k), model(d));
  }
  IntervalCensoredData first = base;
  first.bracket.assign(static_cast<size_t>(n), 0);
  cases.emplace_back("one bracket", model(first));
  const char* names[2] = {"x1", "x2"};
  AddCovariateCases(cases, base, model, names, {6, 14});
  // One bracketed spell's x1 far out, and two covariates all but equal,
  // leave the likelihood flat to 1e-9 along a coefficient: the default rule
  // ends within 1e-9 of the maximum's log-likelihood but with betas 1.4e-4
  // (and at 1e14, x1's beta of -2.4e-13 at a fourth of its value) from it.
  CheckHardHazardCases(HardHazardReferences("hazards_interval_hard.csv"), cases, {},
                       {{"x1[0]=1e6", 2e-4}, {"x1[0]=1e14", 0}, {"x2=x1+1e-4*(-1)^t", 2e-4}});
}

// The estimation's unit of the durations, and the way back from it: for
// every option and both kinds of data, the log-likelihood, the scores and
// the OPG variance of the scaled model at theta, carried to the data's
// units, are those of the data's model at the carried theta (with a Gamma
// heterogeneity, whose coefficient has no unit, on the right-censored data).
TEST(HazardDurationUnits, ResultsCarriedBackAreThoseOfTheDataUnits) {
  std::vector<HazardModel> models;
  for (int o = 0; o <= 4; ++o) models.push_back(SmallIntervalModel(static_cast<HazardOption>(o)));
  for (int o = 1; o <= 4; ++o) models.push_back(SmallRightModel(static_cast<HazardOption>(o)));
  models.back().heterogeneity = {HeterogeneityFamily::Gamma, 1};
  for (const double factor : {0.001, 1000.0}) {
    for (HazardModel data : models) {
      SCOPED_TRACE(std::to_string(factor) + " " + std::to_string(data.interval) + " " +
                   std::to_string(static_cast<int>(data.baseline.option)));
      data.rightData.T *= factor;
      data.intervalData.bounds *= factor;
      for (double& p : data.baseline.points) p *= factor;
      const DurationUnits units = DurationUnitsOf(data);
      EXPECT_EQ(units.scale, factor);
      const HazardModel scaled = InDurationUnits(data, units.scale);
      Eigen::VectorXd theta(data.parameterCount());
      theta.head(2) = Vec({0.4, -0.0007});
      for (int j = 0; j < data.alphaCount; ++j) theta(2 + j) = 0.3 + 0.2 * j;
      if (data.heterogeneityCount() > 0) theta.tail(1) = HeterogeneityStart(data.heterogeneity);
      const Eigen::VectorXd inData = units.ToData(theta);
      EXPECT_LT((units.ToScaled(inData) - theta).cwiseAbs().maxCoeff(), 1e-13);
      double ls = 0, ld = 0;
      HazardLikelihood scaledLikelihood(scaled), dataLikelihood(data);
      ASSERT_TRUE(scaledLikelihood.Sample(theta, ls));
      ASSERT_TRUE(dataLikelihood.Sample(inData, ld));
      EXPECT_CLOSE(units.LogLikelihood(ls), ld, Rel(1e-12));
      const HazardVariance carried = units.ToData(HazardOuterProductVariance(scaled, theta), theta);
      const HazardVariance direct = HazardOuterProductVariance(data, inData);
      // More parameters than observations leave A singular (option 0 on the brackets): A and the scores then.
      ASSERT_EQ(carried.status, direct.status);
      const bool inverted = direct.status == NumericStatus::Success;
      for (Eigen::Index i = 0; i < theta.size(); ++i) {
        for (Eigen::Index j = 0; j < theta.size(); ++j) {
          EXPECT_CLOSE(carried.A(i, j), direct.A(i, j), RelAbs(1e-8, 1e-8 * std::sqrt(direct.A(i, i) * direct.A(j, j))))
              << i << " " << j;
          if (inverted) {
            EXPECT_CLOSE(carried.V(i, j), direct.V(i, j),
                         RelAbs(1e-8, 1e-8 * std::sqrt(direct.V(i, i) * direct.V(j, j))))
                << i << " " << j;
          }
        }
        for (int t = 0; t < data.n(); ++t)
          EXPECT_CLOSE(carried.scores(t, i), direct.scores(t, i), RelAbs(1e-9, 1e-9 * direct.scores.col(i).norm()));
      }
    }
  }
  // Durations between 1 and 10 on average keep their unit.
  EXPECT_EQ(DurationScaleOf(SmallRightModel(HazardOption::Weibull)), 1.0);
  EXPECT_EQ(DurationScaleOf(SmallIntervalModel(HazardOption::Weibull)), 1.0);
}

TEST(HazardPlots, PiecewiseCurvesAreThePointsAndTheSteps) {
  const Baseline h{HazardOption::PiecewiseLinear, {0, 1, 2, 5}};
  const HazardPlotData d = MakeHazardPlotData(h, Vec({0.2, 0.5, 0.1}), 5, 0);
  EXPECT_EQ(d.integrated.x, (std::vector<double>{0, 1, 2, 5}));
  EXPECT_NEAR(d.integrated.y[3], 1.0, 1e-15);
  EXPECT_EQ(d.hazard.x, (std::vector<double>{0, 1, 1, 2, 2, 5}));
  EXPECT_EQ(d.hazard.y, (std::vector<double>{0.2, 0.2, 0.5, 0.5, 0.1, 0.1}));
  // The Weibull hazard with a2 < 1 cannot be computed at 0: marked, not filled in.
  const HazardPlotData w = MakeHazardPlotData({HazardOption::Weibull, {}}, Vec({1, 0.5}), 6, 0);
  EXPECT_FALSE(w.hazard.valid[0]);
  EXPECT_TRUE(w.hazard.valid[1]);
  EXPECT_EQ(w.integrated.x.size(), 101u);
}

}  // namespace
}  // namespace tav

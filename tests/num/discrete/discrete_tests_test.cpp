// The predicted probabilities, the Hausman test and the overdispersion test
// against statsmodels, scipy and R's AER.
#include <gtest/gtest.h>

#include <cmath>

#include "num/discrete/discrete_models.h"
#include "num/discrete/outcome_probabilities.h"
#include "num/discrete/specification_tests.h"
#include "tests/num/discrete/discrete_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::DiscreteInput;
using test::Rel;

DiscreteEstimate Fit(DiscreteModel model, const DiscreteData& d, double tolerance = 1e-11) {
  DiscreteEstimationInputs in;
  in.model = model;
  in.data = d;
  in.tolerance = tolerance;
  return EstimateDiscreteModel(in);
}

// Rounding to seven decimals moves a probability by at most 5e-8.
constexpr double kRounded = 5.0001e-8;

TEST(DiscreteProbabilities, AgreeWithThePeersAtTheirEstimates) {
  const auto ref = test::DiscreteValues("discrete_models.csv");
  struct Case {
    DiscreteModel model;
    const char* input;
    int m;
    const char* prefix;
  } cases[] = {
      {DiscreteModel::Logit, "discrete_binary_input.csv", 1, "logit"},
      {DiscreteModel::Probit, "discrete_binary_input.csv", 1, "probit"},
      {DiscreteModel::Poisson, "discrete_count_input.csv", 1, "poisson"},
      {DiscreteModel::NegativeBinomialLogit, "discrete_count_input.csv", 2, "negbin"},
      {DiscreteModel::BinomialLogit, "discrete_binomial_input.csv", 1, "binomial"},
      {DiscreteModel::OrderedLogit, "discrete_ordered_input.csv", 1, "ordered"},
      {DiscreteModel::MultinomialLogit, "discrete_multinomial_input.csv", 1, "multinomial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    DiscreteData d = DiscreteInput(c.input);
    d.m = c.m;
    const DiscreteEstimate e = Fit(c.model, d);
    ASSERT_TRUE(e.converged);
    if (OneColumnModel(c.model)) {
      for (int t = 0; t < 3; ++t) {
        const auto P = OutcomeProbabilities(c.model, d.M, d.m, d.X.row(t), e.b, static_cast<int>(d.y(t)));
        ASSERT_TRUE(P);
        EXPECT_CLOSE((*P)(0), ref.at(std::string(c.prefix) + "_p_obs" + std::to_string(t + 1)), Abs(kRounded));
      }
    } else if (c.model == DiscreteModel::Logit || c.model == DiscreteModel::Probit) {
      for (int t = 0; t < 3; ++t) {
        const auto P = OutcomeProbabilities(c.model, d.M, d.m, d.X.row(t), e.b);
        ASSERT_TRUE(P);
        EXPECT_CLOSE((*P)(1), ref.at(std::string(c.prefix) + "_p1_obs" + std::to_string(t + 1)), Abs(kRounded));
        EXPECT_CLOSE(FittedMean(c.model, d.M, d.m, d.X.row(t), e.b),
                     ref.at(std::string(c.prefix) + "_p1_obs" + std::to_string(t + 1)), Rel(1e-9));
      }
    } else {
      const auto P = OutcomeProbabilities(c.model, d.M, d.m, d.X.row(0), e.b);
      ASSERT_TRUE(P);
      ASSERT_EQ(P->size(), d.M + 1);
      double mean = 0;
      for (int j = 0; j <= d.M; ++j) {
        const double expected = ref.at(std::string(c.prefix) + "_p_obs1_" + std::to_string(j));
        EXPECT_CLOSE((*P)(j), expected, Abs(c.model == DiscreteModel::OrderedLogit ? 1e-7 : kRounded)) << j;
        mean += j * expected;
      }
      EXPECT_CLOSE(FittedMean(c.model, d.M, d.m, d.X.row(0), e.b), mean, Rel(1e-7));
    }
  }
}

TEST(DiscreteProbabilities, CountBelowTheMinimumHasNoProbability) {
  const Eigen::RowVectorXd x = Eigen::RowVectorXd::Ones(1);
  const Eigen::VectorXd b = Eigen::VectorXd::Constant(1, -3.0);
  for (const DiscreteModel model : {DiscreteModel::Poisson, DiscreteModel::NegativeBinomialLogit}) {
    EXPECT_FALSE(OutcomeProbabilities(model, 4, 1, x, b, -1));
    const auto p = OutcomeProbabilities(model, 4, 1, x, b, 0);
    ASSERT_TRUE(p);
    EXPECT_LE((*p)(0), 1.0);
  }
  // Poisson at j = 0 is exp(-exp(x'b)); negative binomial with m = 1 is p (1-p)^j.
  EXPECT_DOUBLE_EQ((*OutcomeProbabilities(DiscreteModel::Poisson, 4, 1, x, b, 0))(0),
                   RoundTo7Decimals(std::exp(-std::exp(-3.0))));
  const double p = 1 / (1 + std::exp(3.0));
  EXPECT_DOUBLE_EQ((*OutcomeProbabilities(DiscreteModel::NegativeBinomialLogit, 4, 1, x, b, 2))(0),
                   RoundTo7Decimals(p * (1 - p) * (1 - p)));
  EXPECT_DOUBLE_EQ(RoundTo7Decimals(0.123456789), 0.1234568);
  EXPECT_DOUBLE_EQ(RoundTo7Decimals(4e-8), 0.0);
}

TEST(HausmanTest, AgreesWithLeastSquaresOfThePeers) {
  const auto ref = test::DiscreteValues("discrete_models.csv");
  const DiscreteData d = DiscreteInput("discrete_binary_input.csv");
  for (const DiscreteModel model : {DiscreteModel::Logit, DiscreteModel::Probit}) {
    const std::string prefix = model == DiscreteModel::Logit ? "logit" : "probit";
    SCOPED_TRACE(prefix);
    const DiscreteEstimate e = Fit(model, d);
    HausmanInputs in{model, d.y, d.X, e.b, e.V, 1e-12, 100};
    const HausmanResult h = HausmanTest(in);
    ASSERT_EQ(h.status, NumericStatus::Success) << static_cast<int>(h.failure);
    EXPECT_EQ(h.degreesOfFreedom, 3);
    for (int i = 0; i < 3; ++i) EXPECT_CLOSE(h.bNLLS(i), ref.at(prefix + "_nlls_b" + std::to_string(i + 1)), Rel(1e-8));
    EXPECT_CLOSE(h.statistic, ref.at(prefix + "_hausman"), Rel(1e-7));
    EXPECT_CLOSE(h.smallestEigenvalue, ref.at(prefix + "_hausman_min_eigen"), Rel(1e-7));
    // The documented rules: one step is never enough.
    in.maxIterations = 1;
    EXPECT_EQ(HausmanTest(in).failure, HausmanFailure::IterationLimit);
  }
  HausmanInputs other{DiscreteModel::Poisson, d.y, d.X, Eigen::VectorXd::Zero(3), Eigen::MatrixXd::Identity(3, 3)};
  EXPECT_EQ(HausmanTest(other).failure, HausmanFailure::NotAvailable);
}

TEST(OverdispersionTest, AgreesWithAer) {
  const auto ref = test::DiscreteValues("discrete_overdispersion.csv");
  const DiscreteData d = DiscreteInput("discrete_count_input.csv");
  const DiscreteEstimate e = Fit(DiscreteModel::Poisson, d);
  Eigen::VectorXd m(d.y.size());
  for (Eigen::Index t = 0; t < m.size(); ++t) m(t) = FittedMean(DiscreteModel::Poisson, d.M, 1, d.X.row(t), e.b);
  const OverdispersionResult r = OverdispersionTest(d.y, m);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_CLOSE(r.alpha, ref.at("alpha"), Rel(1e-9));
  EXPECT_CLOSE(r.t, ref.at("t"), Rel(1e-9));
  // y = m everywhere: alpha = -sum y / sum m^2.
  const Eigen::Vector3d y(1, 2, 3);
  EXPECT_CLOSE(OverdispersionTest(y, y).alpha, -6.0 / 14.0, Rel(1e-15));
}

}  // namespace
}  // namespace tav

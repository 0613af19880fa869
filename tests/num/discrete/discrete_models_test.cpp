// The seven discrete models against statsmodels (and, for the ordered
// logit's outer-product variance, against that matrix rebuilt from
// statsmodels' estimates), their log-likelihoods and derivatives, and the
// guards that keep tails finite.
#include "num/discrete/discrete_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "num/discrete/outcome_probabilities.h"
#include "num/linalg/matrix_inversion.h"
#include "tests/num/discrete/discrete_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::DiscreteInput;
using test::Rel;
using test::RelAbs;

struct ModelCase {
  DiscreteModel model;
  const char* input;
  const char* prefix;
  int m;
  double sign;  // the reported vector: the negative binomial's is negated
  double estimateTolerance;
};

DiscreteEstimate Estimate(const ModelCase& c, double tolerance, int maxIterations = 100) {
  DiscreteEstimationInputs in;
  in.model = c.model;
  in.data = DiscreteInput(c.input);
  in.data.m = c.m;
  in.tolerance = tolerance;
  in.maxIterations = maxIterations;
  return EstimateDiscreteModel(in);
}

const ModelCase kCases[] = {
    {DiscreteModel::Logit, "discrete_binary_input.csv", "logit", 1, 1, 1e-9},
    {DiscreteModel::Probit, "discrete_binary_input.csv", "probit", 1, 1, 1e-9},
    {DiscreteModel::Poisson, "discrete_count_input.csv", "poisson", 1, 1, 1e-9},
    {DiscreteModel::NegativeBinomialLogit, "discrete_count_input.csv", "negbin", 2, -1, 1e-9},
    {DiscreteModel::BinomialLogit, "discrete_binomial_input.csv", "binomial", 1, 1, 1e-9},
    // statsmodels' ordered model ends with a mean score of about 1e-10, so
    // its estimates carry about eight digits.
    {DiscreteModel::OrderedLogit, "discrete_ordered_input.csv", "ordered", 1, 1, 1e-8},
    {DiscreteModel::MultinomialLogit, "discrete_multinomial_input.csv", "multinomial", 1, 1, 1e-9},
};

TEST(DiscreteModels, EstimatesStandardErrorsAndLogLikelihoodsAgreeWithStatsmodels) {
  const auto ref = test::DiscreteValues("discrete_models.csv");
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.prefix);
    // The documented stopping rule, and a tight one that shows the limit of
    // the method's own accuracy.
    for (const double tolerance : {1e-5, 1e-11}) {
      const DiscreteEstimate e = Estimate(c, tolerance);
      ASSERT_EQ(e.status, NumericStatus::Success) << static_cast<int>(e.failure);
      EXPECT_TRUE(e.converged);
      const double n = static_cast<double>(DiscreteInput(c.input).y.size());
      for (Eigen::Index i = 0; i < e.b.size(); ++i) {
        const std::string index = std::to_string(i + 1);
        EXPECT_CLOSE(c.sign * e.b(i), ref.at(std::string(c.prefix) + "_b" + index), Rel(c.estimateTolerance))
            << "b" << index;
        EXPECT_CLOSE(std::sqrt(e.V(i, i) / n), ref.at(std::string(c.prefix) + "_se" + index), Rel(c.estimateTolerance))
            << "se" << index;
      }
      EXPECT_CLOSE(e.logLikelihood, ref.at(std::string(c.prefix) + "_ll"), Rel(1e-11));
      EXPECT_FALSE(ref.count(std::string(c.prefix) + "_b" + std::to_string(e.b.size() + 1)));
    }
  }
}

// The seven models' cells of the table of hard data (the outlying
// regressor's rows are the tests below; separation by a continuous x,
// quasi-complete and complete, with its references is in
// separation_test.cpp). Each regressor in turn times 1e-6 .. 1e6: the same
// maximum, its coefficient divided by the factor (statsmodels' estimates so
// transformed). A regressor made constant beside the constant: no estimate
// exists, and none is called one. Near-collinearity, x3 = x2 + d (-1)^t with
// cond(X'X) about 1e10 and 1e17: the maximum of statsmodels' fit on the same
// span (discrete_hard_data.py), or a said failure, never separation. The
// iteration limit: never converged. A dummy on ten observations of each
// outcome value: an end category (any of the multinomial logit's, a count
// of 0) is separated and D named; a value between the ends (a count above 0)
// leaves a finite maximum. An empty middle value: the binomial logit's
// maximum exists; the ordered logit refuses it by name
// (separation_test.cpp); the multinomial logit's empty category has no
// estimate. Cells that cannot occur: an empty category at either end (the
// range of y is that of the data), an empty value of the binary models (two
// values, both present) and of the count models (a count has no categories
// to leave empty: a missing count is just data).
TEST(DiscreteModels, HardDataCellsOfTheSevenModels) {
  const auto ref = test::DiscreteValues("discrete_models.csv");
  const auto inner = test::DiscreteValues("discrete_hard_data.csv");
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.prefix);
    const DiscreteData data = DiscreteInput(c.input);
    const Eigen::Index k = data.X.cols();
    DiscreteEstimationInputs in;
    in.model = c.model;
    in.data = data;
    in.data.m = c.m;
    in.tolerance = 1e-11;
    for (Eigen::Index j = 0; j < k; ++j)
      for (const double factor : {1e-6, 1e-3, 1e3, 1e6}) {
        SCOPED_TRACE(testing::Message() << "x(" << j + 1 << ") times " << factor);
        DiscreteEstimationInputs scaled = in;
        scaled.data.X.col(j) *= factor;
        const DiscreteEstimate e = EstimateDiscreteModel(scaled);
        ASSERT_TRUE(e.converged) << static_cast<int>(e.failure);
        EXPECT_CLOSE(e.logLikelihood, ref.at(std::string(c.prefix) + "_ll"), Rel(1e-11));
        for (Eigen::Index i = 0; i < e.b.size(); ++i) {
          const bool ofX = c.model == DiscreteModel::MultinomialLogit ? i % k == j : i == j;
          const double by = ofX ? factor : 1;
          EXPECT_CLOSE(c.sign * e.b(i) * by, ref.at(std::string(c.prefix) + "_b" + std::to_string(i + 1)),
                       RelAbs(1e-7, 1e-9))
              << "b" << i + 1;
        }
      }
    {
      SCOPED_TRACE("x(1) constant");
      DiscreteEstimationInputs constant = in;
      constant.data.X.col(0).setConstant(3);
      const DiscreteEstimate e = EstimateDiscreteModel(constant);
      EXPECT_FALSE(e.converged);
      EXPECT_NE(e.status, NumericStatus::Success);
    }
    for (const double d : {2e-5, 3e-9}) {
      SCOPED_TRACE(testing::Message() << "x3 = x2 + " << d << " (-1)^t");
      DiscreteEstimationInputs collinear = in;
      collinear.data.X.conservativeResize(Eigen::NoChange, k + 1);
      collinear.data.X.col(k) = collinear.data.X.col(k - 1);
      for (Eigen::Index t = 0; t < data.y.size(); ++t)
        collinear.data.X(t, k - 1) = data.X(t, 1) + d * (t % 2 == 0 ? 1 : -1);
      const DiscreteEstimate e = EstimateDiscreteModel(collinear);
      EXPECT_FALSE(e.separation.found);
      if (e.converged) {
        EXPECT_CLOSE(e.logLikelihood, inner.at(std::string(c.prefix) + "_collinear_ll"), Rel(1e-10));
      } else {
        EXPECT_NE(e.status, NumericStatus::Success);
      }
      if (d == 2e-5) {
        EXPECT_TRUE(e.converged) << "a cond(X'X) of 1e10 still has its maximum in reach";
      }
    }
    if (c.model == DiscreteModel::BinomialLogit || c.model == DiscreteModel::MultinomialLogit) {
      SCOPED_TRACE("empty middle value");
      // The binomial's 2 made 1; the multinomial logit's 1 made 2.
      const bool binomial = c.model == DiscreteModel::BinomialLogit;
      const double from = binomial ? 2 : 1, to = binomial ? 1 : 2;
      DiscreteEstimationInputs empty = in;
      for (Eigen::Index t = 0; t < data.y.size(); ++t)
        if (empty.data.y(t) == from) empty.data.y(t) = to;
      const DiscreteEstimate e = EstimateDiscreteModel(empty);
      if (binomial) {
        ASSERT_TRUE(e.converged);
        EXPECT_CLOSE(e.logLikelihood, inner.at("binomial_empty2_ll"), Rel(1e-10));
      } else {
        EXPECT_FALSE(e.converged);
        EXPECT_NE(e.status, NumericStatus::Success);
      }
    }
    {
      SCOPED_TRACE("iteration limit");
      DiscreteEstimationInputs limited = in;
      limited.maxIterations = 2;
      const DiscreteEstimate e = EstimateDiscreteModel(limited);
      EXPECT_FALSE(e.converged);
      EXPECT_NE(e.status, NumericStatus::Success);
    }
    const bool counts = c.model == DiscreteModel::Poisson || c.model == DiscreteModel::NegativeBinomialLogit;
    const int top = counts ? 2 : data.M;
    for (int v = 0; v <= top; ++v) {
      SCOPED_TRACE(testing::Message() << "D on y = " << v);
      DiscreteEstimationInputs dummy = in;
      dummy.data.X.conservativeResize(Eigen::NoChange, k + 1);
      dummy.data.X.col(k) = dummy.data.X.col(k - 1);
      int marked = 0;
      for (Eigen::Index t = 0; t < data.y.size(); ++t) dummy.data.X(t, k - 1) = data.y(t) == v && marked++ < 10 ? 1 : 0;
      const DiscreteEstimate e = EstimateDiscreteModel(dummy);
      const bool end = c.model == DiscreteModel::MultinomialLogit || v == 0 || (!counts && v == data.M);
      if (end) {
        ASSERT_TRUE(e.separation.found);
        EXPECT_FALSE(e.converged);
        EXPECT_EQ(e.separation.predictedCount, 10);
        // Only D has no estimate. It runs off in each block but, where the
        // multinomial logit's category v is not the base, in that block
        // only: the other blocks' D is merely undetermined.
        ASSERT_FALSE(e.separation.infinite.empty());
        for (size_t i = 0; i < e.separation.infinite.size(); ++i) {
          const int p = e.separation.infinite[i];
          EXPECT_EQ(p % (k + 1), k - 1);
          const bool runsOff = c.model != DiscreteModel::MultinomialLogit || v == 0 || p / (k + 1) == v - 1;
          EXPECT_EQ(e.separation.signs[i] != 0, runsOff) << "b(" << p + 1 << ")";
        }
      } else {
        EXPECT_FALSE(e.separation.found);
        ASSERT_TRUE(e.converged);
        EXPECT_CLOSE(e.logLikelihood, inner.at(std::string(c.prefix) + "_D" + std::to_string(v) + "_ll"), Rel(1e-10));
      }
    }
  }
}

// Under the documented rule the ordered logit's outer-product steps stop
// about the tolerance away from the maximum (they converge linearly); the
// steps with the exact Hessian that follow them reach it to the digits the
// results print (six decimals, seven for the probabilities), here on data
// whose large constant shows the difference, against an optimum found by
// another method in another parameterization.
TEST(DiscreteModels, OrderedLogitUnderTheDocumentedRuleReachesTheMaximum) {
  const auto ref = test::DiscreteValues("ordered_logit_optimum.csv");
  const DiscreteData d = DiscreteInput("ordered_level_input.csv");
  DiscreteEstimationInputs in;
  in.model = DiscreteModel::OrderedLogit;
  in.data = d;
  const DiscreteEstimate e = EstimateDiscreteModel(in);
  ASSERT_EQ(e.status, NumericStatus::Success);
  ASSERT_EQ(e.b.size(), 5);
  const double n = static_cast<double>(d.y.size());
  for (Eigen::Index i = 0; i < e.b.size(); ++i) {
    const std::string index = std::to_string(i + 1);
    EXPECT_CLOSE(e.b(i), ref.at("ordered_level_b" + index), test::Abs(1e-9)) << "b" << index;
    EXPECT_CLOSE(std::sqrt(e.V(i, i) / n), ref.at("ordered_level_se" + index), Rel(1e-8)) << "se" << index;
  }
  EXPECT_CLOSE(e.logLikelihood, ref.at("ordered_level_ll"), Rel(1e-13));
  const auto p = OutcomeProbabilities(DiscreteModel::OrderedLogit, d.M, 1, d.X.row(0), e.b);
  ASSERT_TRUE(p);
  for (int j = 0; j <= d.M; ++j)
    EXPECT_EQ((*p)(j), RoundTo7Decimals(ref.at("ordered_level_p_obs1_" + std::to_string(j)))) << j;
}

// The exact Hessian against central differences of the score, away from
// the maximum, with every kind of category (first, inner, last).
TEST(DiscreteModels, OrderedLogitExactHessianIsTheDerivativeOfTheScore) {
  const DiscreteData d = DiscreteInput("discrete_ordered_input.csv");
  Eigen::VectorXd b(5);
  b << 0.5, -0.2, 0.3, 0.4, -0.3;
  const NewtonDerivatives exact = OrderedLogitExactDerivatives(d, b);
  ASSERT_EQ(exact.status, NumericStatus::Success);
  const NewtonDerivatives opg = DiscreteDerivatives(DiscreteModel::OrderedLogit, d, b);
  EXPECT_EQ(exact.g, opg.g);
  const double h = 1e-6;
  for (Eigen::Index j = 0; j < b.size(); ++j) {
    Eigen::VectorXd up = b, down = b;
    up(j) += h;
    down(j) -= h;
    const Eigen::VectorXd column =
        (OrderedLogitExactDerivatives(d, up).g - OrderedLogitExactDerivatives(d, down).g) / (2 * h);
    for (Eigen::Index i = 0; i < b.size(); ++i)
      EXPECT_CLOSE(exact.H(i, j), column(i), RelAbs(1e-7, 1e-9)) << i << "," << j;
  }
}

TEST(DiscreteModels, LogLikelihoodsAtZero) {
  const DiscreteData binary = DiscreteInput("discrete_binary_input.csv");
  DiscreteData count = DiscreteInput("discrete_count_input.csv");
  count.m = 3;
  const DiscreteData binomial = DiscreteInput("discrete_binomial_input.csv");
  const DiscreteData multinomial = DiscreteInput("discrete_multinomial_input.csv");
  const double ln2 = std::numbers::ln2;
  const double nb = static_cast<double>(binary.y.size()), nc = static_cast<double>(count.y.size());
  const Eigen::VectorXd zero3 = Eigen::VectorXd::Zero(3);
  struct Case {
    DiscreteModel model;
    const DiscreteData* data;
    double expected;
  } cases[] = {
      {DiscreteModel::Logit, &binary, -nb * ln2},
      {DiscreteModel::Probit, &binary, -nb * ln2},
      {DiscreteModel::Poisson, &count, -nc},
      {DiscreteModel::BinomialLogit, &binomial, -static_cast<double>(binomial.y.size()) * binomial.M * ln2},
      {DiscreteModel::NegativeBinomialLogit, &count, -(count.y.sum() + nc * 3) * ln2},
      {DiscreteModel::MultinomialLogit, &multinomial, -static_cast<double>(multinomial.y.size()) * std::log(3.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DiscreteModelName(c.model));
    const int K = DiscreteParameterCount(c.model, 3, c.data->M);
    const NewtonValue v = DiscreteLogLikelihood(c.model, *c.data, Eigen::VectorXd::Zero(K));
    ASSERT_EQ(v.status, NumericStatus::Success);
    EXPECT_CLOSE(v.value, c.expected, Rel(1e-13));
  }
  // Ordered logit, M = 2, thresholds 0 and 1 at b = 0.
  DiscreteData ordered;
  ordered.M = 2;
  ordered.X = Eigen::MatrixXd::Ones(3, 1);
  ordered.y = Eigen::Vector3d(0, 1, 2);
  const NewtonValue v = DiscreteLogLikelihood(DiscreteModel::OrderedLogit, ordered, Eigen::VectorXd::Zero(2));
  EXPECT_CLOSE(v.value, std::log(0.5) + std::log(0.2310585786300049) + std::log(0.2689414213699951), Rel(1e-13));
}

TEST(DiscreteModels, ScoresAreDerivativesOfTheLogLikelihoodAndMatricesSymmetric) {
  struct Case {
    DiscreteModel model;
    const char* input;
  } cases[] = {
      {DiscreteModel::Probit, "discrete_binary_input.csv"},
      {DiscreteModel::NegativeBinomialLogit, "discrete_count_input.csv"},
      {DiscreteModel::OrderedLogit, "discrete_ordered_input.csv"},
      {DiscreteModel::MultinomialLogit, "discrete_multinomial_input.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DiscreteModelName(c.model));
    DiscreteData d = DiscreteInput(c.input);
    d.m = 2;
    const int K = DiscreteParameterCount(c.model, 3, d.M);
    Eigen::VectorXd b(K);
    for (int i = 0; i < K; ++i) b(i) = 0.1 * ((i % 3) - 1) + 0.05;
    const NewtonDerivatives der = DiscreteDerivatives(c.model, d, b);
    ASSERT_EQ(der.status, NumericStatus::Success);
    EXPECT_TRUE(der.H.isApprox(der.H.transpose(), 0.0));
    const double n = static_cast<double>(d.y.size()), h = 1e-6;
    for (int i = 0; i < K; ++i) {
      Eigen::VectorXd up = b, down = b;
      up(i) += h;
      down(i) -= h;
      const double numeric =
          (DiscreteLogLikelihood(c.model, d, up).value - DiscreteLogLikelihood(c.model, d, down).value) / (2 * h * n);
      EXPECT_CLOSE(der.g(i), numeric, RelAbs(1e-6, 1e-8)) << i;
    }
  }
}

TEST(DiscreteModels, ProbitTailsStayFiniteAndExact) {
  const auto ref = test::DiscreteValues("discrete_models.csv");
  for (int i = 1; ref.count("lognormalcdf_x" + std::to_string(i)); ++i) {
    const double x = ref.at("lognormalcdf_x" + std::to_string(i));
    // erfc itself carries about 13 digits this far out.
    EXPECT_CLOSE(LogNormalCdf(x), ref.at("lognormalcdf_v" + std::to_string(i)), Rel(1e-12)) << x;
  }
  // Indices far beyond +-10 on the side of probability 0: finite log-likelihood
  // and derivatives, where a clipped c.d.f. takes ln 0 or divides by 0.
  DiscreteData d;
  d.X = Eigen::MatrixXd(4, 1);
  d.X << 12, -15, 40, -3;
  d.y = Eigen::Vector4d(0, 1, 0, 1);
  const Eigen::VectorXd b = Eigen::VectorXd::Ones(1);
  const NewtonValue v = DiscreteLogLikelihood(DiscreteModel::Probit, d, b);
  ASSERT_EQ(v.status, NumericStatus::Success);
  EXPECT_CLOSE(v.value, LogNormalCdf(-12) + LogNormalCdf(-15) + LogNormalCdf(-40) + LogNormalCdf(-3), Rel(1e-15));
  const NewtonDerivatives der = DiscreteDerivatives(DiscreteModel::Probit, d, b);
  ASSERT_EQ(der.status, NumericStatus::Success);
  EXPECT_TRUE(der.g.allFinite() && der.H.allFinite());
  // The Mills ratio at -40 is close to 40: the score of that observation.
  DiscreteData one;
  one.X = Eigen::MatrixXd::Constant(1, 1, 40);
  one.y = Eigen::VectorXd::Zero(1);
  EXPECT_CLOSE(DiscreteDerivatives(DiscreteModel::Probit, one, b).g(0), -40 * 40.02498439450079, Rel(1e-6));
}

TEST(DiscreteModels, OrderedLogitWithEqualClippedNeighboursStaysFinite) {
  // Both cumulative values of category 1 lie above 23.03, where the clipped
  // logistic gives one number for both.
  DiscreteData d;
  d.M = 2;
  d.X = Eigen::MatrixXd::Constant(2, 1, -30);
  d.y = Eigen::Vector2d(1, 2);
  const Eigen::VectorXd b = Eigen::Vector2d(1.0, 0.0);  // z0 = 30, z1 = 31
  const NewtonValue v = DiscreteLogLikelihood(DiscreteModel::OrderedLogit, d, b);
  ASSERT_EQ(v.status, NumericStatus::Success);
  // ln(F(31) - F(30)) and ln(1 - F(31)).
  const double p1 = std::exp(-30.0) * (1 - std::exp(-1.0)) / ((1 + std::exp(-30.0)) * (1 + std::exp(-31.0)));
  EXPECT_CLOSE(v.value, std::log(p1) + -std::log1p(std::exp(31.0)), Rel(1e-12));
  const NewtonDerivatives der = DiscreteDerivatives(DiscreteModel::OrderedLogit, d, b);
  ASSERT_EQ(der.status, NumericStatus::Success);
  EXPECT_TRUE(der.g.allFinite() && der.H.allFinite());
}

TEST(DiscreteModels, IterationLimitIsNotConvergence) {
  for (const int limit : {1, 2}) {
    const DiscreteEstimate e = Estimate(kCases[0], 1e-5, limit);
    EXPECT_EQ(e.status, NumericStatus::NoConvergence);
    EXPECT_EQ(e.failure, DiscreteFailure::None);
    EXPECT_FALSE(e.converged);
    EXPECT_EQ(e.iterations, limit);
    EXPECT_EQ(e.V.rows(), 3);  // the estimates are still reported, with the warning
  }
}

// The estimate under the tolerance, converged to within it of the maximum
// log-likelihood; on a failure it holds no estimates to compare.
DiscreteEstimate ConvergedTo(DiscreteEstimationInputs in, double tolerance, double maximum) {
  in.tolerance = tolerance;
  DiscreteEstimate e = EstimateDiscreteModel(in);
  EXPECT_EQ(e.status, NumericStatus::Success) << static_cast<int>(e.failure) << " after " << e.iterations;
  EXPECT_TRUE(e.converged);
  if (e.status != NumericStatus::Success) e.b.resize(0);
  EXPECT_CLOSE(e.logLikelihood, maximum, test::Abs(tolerance));
  return e;
}

// One observation's regressor far from the rest (y = 1 there): at the
// start its curvature in b(1) is that value squared, so every early step
// moves b(1) by a tiny amount while the log-likelihood still rises by whole
// units. The estimation goes on to the maximum, and its standard errors are
// those of the Hessian there, whatever the size of that value.
TEST(DiscreteModels, AnOutlyingRegressorValueStillReachesTheMaximum) {
  const auto ref = test::DiscreteValues("outlying_regressor.csv");
  const auto rows = test::DiscreteRows("outlying_regressor_input.csv");
  const Eigen::Index n = static_cast<Eigen::Index>(rows.size()) + 1;
  DiscreteData d;
  d.y.resize(n);
  d.X.resize(n, 2);
  for (Eigen::Index t = 0; t + 1 < n; ++t) {
    d.y(t) = test::DiscreteNumber(rows[t].at(0));
    d.X(t, 0) = test::DiscreteNumber(rows[t].at(1));
    d.X(t, 1) = 1;
  }
  d.y(n - 1) = 1;
  d.X(n - 1, 1) = 1;
  for (const auto& [model, name] :
       {std::pair{DiscreteModel::Logit, "logit"}, std::pair{DiscreteModel::Probit, "probit"}})
    for (int power = 3; power <= 14; ++power) {
      const std::string key = std::string(name) + "_1e" + std::to_string(power);
      SCOPED_TRACE(key);
      d.X(n - 1, 0) = std::pow(10.0, power);
      DiscreteEstimationInputs in;
      in.model = model;
      in.data = d;
      // The documented rule leaves the estimates within sqrt(tolerance)
      // standard errors of the maximum and the log-likelihood within the
      // tolerance; a tight one shows the method's own accuracy.
      for (const double tolerance : {1e-5, 1e-11}) {
        const DiscreteEstimate e = ConvergedTo(in, tolerance, ref.at(key + "_ll"));
        if (e.b.size() != 2) continue;
        // A converged run's last step no longer raised the likelihood.
        EXPECT_LE(std::abs(e.percentChange), 100 * tolerance);
        const double rel = tolerance > 1e-6 ? 1e-2 : 1e-6;
        EXPECT_CLOSE(e.b(0), ref.at(key + "_b1"), Rel(rel));
        EXPECT_CLOSE(e.b(1), ref.at(key + "_b2"), Rel(rel));
        EXPECT_CLOSE(std::sqrt(e.V(0, 0) / n), ref.at(key + "_se1"), Rel(rel));
        EXPECT_CLOSE(std::sqrt(e.V(1, 1) / n), ref.at(key + "_se2"), Rel(rel));
      }
      // With too few steps for the maximum the run says it did not converge.
      in.maxIterations = 3;
      const DiscreteEstimate limited = EstimateDiscreteModel(in);
      EXPECT_EQ(limited.status, NumericStatus::NoConvergence);
      EXPECT_FALSE(limited.converged);
    }
}

// The ordered logit with x1 of one observation (y = 0, against the sign of
// x1's coefficient) far from the rest: the maximum lies where that
// observation's index is moderate, so b(1) is all but 0 and the start's
// full steps overshoot into regions where the likelihood is far lower. The
// run still ends at the maximum, with the outer-product standard errors
// there.
TEST(DiscreteModels, OrderedLogitWithAnOutlyingRegressorValueReachesTheMaximum) {
  const auto ref = test::DiscreteValues("ordered_outlying_regressor.csv");
  DiscreteData d = DiscreteInput("ordered_outlying_regressor_input.csv");
  const Eigen::Index n = d.X.rows();
  ASSERT_EQ(d.M, 3);
  for (int power = 3; power <= 6; ++power) {
    const std::string key = "ordered_1e" + std::to_string(power);
    SCOPED_TRACE(key);
    d.X(1, 0) = std::pow(10.0, power);
    DiscreteEstimationInputs in;
    in.model = DiscreteModel::OrderedLogit;
    in.data = d;
    for (const double tolerance : {1e-5, 1e-11}) {
      const DiscreteEstimate e = ConvergedTo(in, tolerance, ref.at(key + "_ll"));
      if (e.b.size() != 5) continue;
      // The refinement with the exact Hessian takes the estimates to the
      // maximum whatever the tolerance; statsmodels' carry about eight digits.
      for (int j = 0; j < 5; ++j) {
        const std::string i = std::to_string(j + 1);
        EXPECT_CLOSE(e.b(j), ref.at(key + "_b" + i), Rel(1e-6)) << i;
        EXPECT_CLOSE(std::sqrt(e.V(j, j) / n), ref.at(key + "_se" + i), Rel(1e-6)) << i;
      }
    }
  }
}

TEST(DiscreteModels, PoissonOverflowRestartsOnceFromLeastSquares) {
  // From zero the first full step overshoots far beyond exp's range; the
  // least-squares start takes the same first step and overflows too, which
  // ends the estimation with the overflow failure (never with stale values).
  DiscreteData d;
  const int n = 40;
  d.X = Eigen::MatrixXd(n, 2);
  d.y.resize(n);
  for (int t = 0; t < n; ++t) {
    d.X(t, 0) = t / 10.0;
    d.X(t, 1) = 1;
    d.y(t) = std::round(std::exp(1 + 1.8 * d.X(t, 0))) + (t % 3);
  }
  d.M = static_cast<int>(d.y.maxCoeff() - d.y.minCoeff());
  DiscreteEstimationInputs in;
  in.model = DiscreteModel::Poisson;
  in.data = d;
  const DiscreteEstimate e = EstimateDiscreteModel(in);
  EXPECT_TRUE(e.restarted);
  EXPECT_EQ(e.failure, DiscreteFailure::PoissonOverflow);
  EXPECT_EQ(e.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(e.V.size(), 0);

  // On the count fixture the least-squares start is the minimum of the
  // criterion: its gradient vanishes.
  const DiscreteData counts = DiscreteInput("discrete_count_input.csv");
  const PoissonStartResult start = PoissonLeastSquaresStart(counts, 1e-10, 100);
  ASSERT_EQ(start.status, NumericStatus::Success);
  const Eigen::VectorXd mu = (counts.X * start.b).array().exp();
  const Eigen::VectorXd gradient = counts.X.transpose() * ((counts.y - mu).array() * mu.array()).matrix();
  EXPECT_LT(gradient.cwiseAbs().maxCoeff() / counts.y.size(), 1e-8);
}

TEST(DiscreteModels, SingularStepReportsItsMatrix) {
  DiscreteEstimationInputs in;
  in.model = DiscreteModel::Logit;
  in.data.X = Eigen::MatrixXd::Ones(5, 2);  // two equal columns
  in.data.y = (Eigen::VectorXd(5) << 0, 1, 0, 1, 1).finished();
  const DiscreteEstimate e = EstimateDiscreteModel(in);
  EXPECT_EQ(e.failure, DiscreteFailure::SingularStep);
  EXPECT_EQ(e.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(e.singularHessian.rows(), 2);
}

TEST(DiscreteModels, CancelEndsTheRunBetweenSteps) {
  DiscreteEstimationInputs in;
  in.model = DiscreteModel::Logit;
  in.data = DiscreteInput("discrete_binary_input.csv");
  int reports = 0;
  in.progress = [&reports](const NewtonProgress&) { ++reports; };
  in.cancelled = [&reports] { return reports >= 2; };
  const DiscreteEstimate e = EstimateDiscreteModel(in);
  EXPECT_EQ(e.failure, DiscreteFailure::Cancelled);
  EXPECT_EQ(e.iterations, 1);
}

TEST(DiscreteModels, ConstantRegressorCheck) {
  DiscreteData d;
  d.M = 3;
  d.y = (Eigen::VectorXd(7) << 0, 1, 1, 2, 2, 0, 1).finished();
  d.X = Eigen::MatrixXd(7, 3);
  // x1 varies everywhere; x2 is constant within y = 2; the constant is 1.
  d.X << 1, 5, 1, 2, 6, 1, 3, 7, 1, 4, 8, 1, 5, 8, 1, 6, 2, 1, 7, 3, 1;
  const auto refused = CheckConstantRegressors(d);
  // y = 2: x2 and the constant; y = 3: nobody, so every regressor.
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].value, 2);
  EXPECT_EQ(refused[0].regressors, (std::vector<int>{1, 2}));
  EXPECT_EQ(refused[1].value, 3);
  EXPECT_EQ(refused[1].regressors, (std::vector<int>{0, 1, 2}));
  d.M = 2;
  d.X(4, 1) = 9;
  EXPECT_TRUE(CheckConstantRegressors(d).empty());
}

TEST(DiscreteModels, NamesAndParameterCounts) {
  for (const char* name : {"Logit", "Probit", "Poisson", "Negative Binomial Logit", "Binomial Logit", "Ordered Logit",
                           "Multinomial Logit"}) {
    DiscreteModel m{};
    ASSERT_TRUE(DiscreteModelFromName(name, m));
    EXPECT_STREQ(DiscreteModelName(m), name);
  }
  DiscreteModel m{};
  EXPECT_FALSE(DiscreteModelFromName("logit", m));
  EXPECT_EQ(DiscreteParameterCount(DiscreteModel::MultinomialLogit, 3, 2), 6);
  EXPECT_EQ(DiscreteParameterCount(DiscreteModel::OrderedLogit, 3, 2), 4);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The estimation forms the derivatives at a point from the evaluation that
// gave the value there: what it hands back must be, to the last bit, what
// the likelihood and derivatives give when they are called afresh.
TEST(DiscreteModels, EstimatesReuseEvaluationsExactly) {
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.prefix);
    DiscreteData data = DiscreteInput(c.input);
    data.m = c.m;
    const DiscreteEstimate e = Estimate(c, 1e-5);
    ASSERT_EQ(e.failure, DiscreteFailure::None);
    const NewtonValue ll = DiscreteLogLikelihood(c.model, data, e.b);
    const NewtonDerivatives d = DiscreteDerivatives(c.model, data, e.b);
    ASSERT_EQ(d.status, NumericStatus::Success);
    EXPECT_EQ(e.logLikelihood, ll.value);
    const MatrixInversionResult inv = InvertMatrix(-d.H);
    ASSERT_EQ(inv.singular, 0);
    EXPECT_TRUE((e.V.array() == inv.inverse.array()).all());
  }
}

// X' diag(v) X / n without the temporary: the same products, summed in the
// same order, as the plain expression, at sizes below and far above the
// blocks of the matrix product and with weights of both signs.
TEST(DiscreteModels, WeightedMomentsEqualThePlainExpression) {
  for (const Eigen::Index n : {1, 7, 300, 5000}) {
    for (const Eigen::Index k : {1, 3, 10}) {
      const Eigen::MatrixXd X = Eigen::MatrixXd::Random(n, k) * 3.0;
      const Eigen::VectorXd v = Eigen::VectorXd::Random(n);
      const Eigen::MatrixXd plain = X.transpose() * (X.array().colwise() * v.array()).matrix() / static_cast<double>(n);
      EXPECT_TRUE((WeightedMoments(X, v).array() == plain.array()).all()) << n << " x " << k;
    }
  }
}

}  // namespace
}  // namespace tav

// Separation in the discrete models: the test on the data, the parameters it
// names, and the maximum of the others against statsmodels' fits of the
// observations not predicted perfectly (tests/reference/discrete/separation.py).
#include "num/discrete/separation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "num/discrete/discrete_models.h"
#include "tests/num/discrete/discrete_reference.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

DiscreteEstimate Estimate(DiscreteModel model, const DiscreteData& d) {
  DiscreteEstimationInputs in;
  in.model = model;
  in.data = d;
  in.tolerance = 1e-10;
  return EstimateDiscreteModel(in);
}

// The rows of the quasi-complete case with x != 0: y = 1(x > 0) everywhere.
DiscreteData Complete(const DiscreteData& quasi) {
  DiscreteData d = quasi;
  d.y = quasi.y.tail(quasi.y.size() - 6);
  d.X = quasi.X.bottomRows(quasi.X.rows() - 6);
  return d;
}

TEST(Separation, NamesTheParametersWithoutAnEstimateAndGivesTheMaximumOfTheRest) {
  const auto ref = test::ReferenceValueTable("discrete", "separation.csv");
  const DiscreteData dummy = test::DiscreteInput("separation_dummy_input.csv");  // x1, x2, D, constant
  const DiscreteData quasi = test::DiscreteInput("separation_quasi_input.csv");  // x, constant
  const DiscreteData ordered = test::DiscreteInput("separation_ordered_input.csv");
  const DiscreteData noise = test::DiscreteInput("separation_noise_input.csv");  // x, x2, constant
  const DiscreteData multinomial = test::DiscreteInput("separation_multinomial_input.csv");
  DiscreteData count = test::DiscreteInput("separation_count_input.csv");
  count.m = 1;
  struct Case {
    const char* name;
    DiscreteModel model;
    DiscreteData data;
    std::vector<int> infinite;
    std::vector<int> signs;
    int predicted;
    // Reference names of the finite parameters in order (b1.. of the rest), empty when none is finite.
    const char* rest;
    std::vector<int> predictors = {};
    // The reference's parameters are those reported: the negative binomial's negated.
    double reported = 1;
  } cases[] = {
      {"dummy logit", DiscreteModel::Logit, dummy, {2}, {1}, 10, "dummy_logit"},
      {"dummy probit", DiscreteModel::Probit, dummy, {2}, {1}, 10, "dummy_probit"},
      {"quasi logit", DiscreteModel::Logit, quasi, {0}, {1}, 74, "quasi_logit"},
      {"quasi probit", DiscreteModel::Probit, quasi, {0}, {1}, 74, "quasi_probit"},
      // x runs off; the constant is left undetermined, since x alone separates.
      {"complete logit", DiscreteModel::Logit, Complete(quasi), {0, 1}, {1, 0}, 74, "", {0}},
      {"complete probit", DiscreteModel::Probit, Complete(quasi), {0, 1}, {1, 0}, 74, "", {0}},
      // x separates alone: x2 (noise) and the constant are undetermined, and x alone is named.
      {"noise logit", DiscreteModel::Logit, noise, {0, 1, 2}, {1, 0, 0}, 60, "", {0}},
      {"noise probit", DiscreteModel::Probit, noise, {0, 1, 2}, {1, 0, 0}, 60, "", {0}},
      {"ordered logit", DiscreteModel::OrderedLogit, ordered, {2}, {1}, 10, "ordered"},
      // The count models: ten zeros with D = 1; D runs off to -infinity in
      // the Poisson model's index and in the negative binomial's mean.
      {"count poisson", DiscreteModel::Poisson, count, {2}, {-1}, 10, "count_poisson", {2}},
      {"count negbin", DiscreteModel::NegativeBinomialLogit, count, {2}, {1}, 10, "count_negbin", {2}, -1},
      // The multinomial logit: D's coefficient in both blocks.
      {"multinomial", DiscreteModel::MultinomialLogit, multinomial, {2, 6}, {-1, -1}, 10, "", {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DiscreteEstimate e = Estimate(c.model, c.data);
    ASSERT_TRUE(e.separation.found);
    EXPECT_FALSE(e.converged);
    EXPECT_EQ(e.status, NumericStatus::NoConvergence);
    EXPECT_EQ(e.separation.infinite, c.infinite);
    EXPECT_EQ(e.separation.signs, c.signs);
    EXPECT_EQ(e.separation.predictedCount, c.predicted);
    if (!c.predictors.empty()) {
      EXPECT_EQ(e.separation.predictors, c.predictors);
    }
    for (const int j : c.infinite) {
      EXPECT_FALSE(std::isfinite(e.b(j)));
      EXPECT_TRUE(std::isnan(e.V(j, j)));
    }
    EXPECT_EQ(e.separation.finiteRest, c.rest[0] != 0);
    if (!c.rest[0]) continue;
    EXPECT_CLOSE(e.logLikelihood, ref.at(std::string(c.rest) + "_ll"), Rel(1e-9));
    const double n = static_cast<double>(c.data.X.rows());
    int r = 1;
    for (Eigen::Index j = 0; j < e.b.size(); ++j) {
      if (!std::isfinite(e.b(j))) continue;
      const std::string at = std::string(c.rest) + "_b" + std::to_string(r);
      EXPECT_CLOSE(c.reported * e.b(j), ref.at(at), test::RelAbs(1e-7, 1e-9)) << at;
      // The ordered logit's variance is its own (the outer product), not statsmodels'.
      if (c.model != DiscreteModel::OrderedLogit) {
        EXPECT_CLOSE(std::sqrt(e.V(j, j) / n), ref.at(std::string(c.rest) + "_se" + std::to_string(r)), Rel(1e-7))
            << at;
      }
      ++r;
    }
  }
}

// The ordered logit with D = 1 for every observation in the top category
// and ten in the one below, D = 0 only up to that one: the threshold between
// the two moves off with D, neither has an estimate, and no observation is
// predicted perfectly (each keeps its other side), so nothing else is
// estimated.
TEST(Separation, AnOrderedThresholdSeparatedWithADummy) {
  DiscreteData d = test::DiscreteInput("separation_ordered_input.csv");  // x1, x2, D, constant
  int below = 0;
  for (Eigen::Index i = 0; i < d.y.size(); ++i) d.X(i, 2) = d.y(i) == 3 || (d.y(i) == 2 && below++ < 10) ? 1 : 0;
  const DiscreteEstimate e = Estimate(DiscreteModel::OrderedLogit, d);
  ASSERT_TRUE(e.separation.found);
  EXPECT_FALSE(e.converged);
  EXPECT_EQ(e.separation.infinite, (std::vector<int>{2, 5}));
  EXPECT_EQ(e.separation.signs, (std::vector<int>{1, 1}));
  EXPECT_EQ(e.separation.predictors, std::vector<int>{2});
  EXPECT_EQ(e.separation.predictedCount, 0);
  EXPECT_FALSE(e.separation.finiteRest);
}

// An ordered logit whose middle category is empty: its thresholds have no
// estimate, so nothing is estimated and the category is named.
TEST(Separation, AnEmptyMiddleCategoryIsNamedAndNotEstimated) {
  DiscreteData d = test::DiscreteInput("discrete_ordered_input.csv");
  for (Eigen::Index i = 0; i < d.y.size(); ++i)
    if (d.y(i) == 2) d.y(i) = 1;
  const DiscreteEstimate e = Estimate(DiscreteModel::OrderedLogit, d);
  EXPECT_EQ(e.failure, DiscreteFailure::EmptyCategory);
  EXPECT_FALSE(e.converged);
  EXPECT_EQ(e.emptyCategories, std::vector<int>{2});
}

// Ordinary data whose maximum puts some probabilities within 1e-6 of 1 (one
// regressor value far out, an index beyond the probit's 4.75): the other
// observations have full rank, which no separation allows, so the linear
// program is not needed; the suspicion holds only where it can be right.
TEST(Separation, NearlyCertainObservationsAloneAreNoSignOfSeparation) {
  DiscreteData d = test::DiscreteInput("outlying_regressor_input.csv");
  d.y(0) = 1;
  d.X(0, 0) = 1e7;
  for (const DiscreteModel model : {DiscreteModel::Logit, DiscreteModel::Probit}) {
    const DiscreteEstimate e = Estimate(model, d);
    ASSERT_TRUE(e.converged);
    EXPECT_FALSE(SeparationSuspected(model, d, e, 1e-10));
    EXPECT_FALSE(FindSeparation(model, d, &e, 1e-10).found);
  }
  // Not converged: the rows on their way to certainty are tried (and on
  // data this small every row).
  const DiscreteData dummy = test::DiscreteInput("separation_dummy_input.csv");
  DiscreteEstimationInputs in;
  in.data = dummy;
  in.maxIterations = 2;
  in.checkSeparation = false;
  const DiscreteEstimate limited = EstimateDiscreteModel(in);
  ASSERT_FALSE(limited.converged);
  EXPECT_TRUE(SeparationSuspected(DiscreteModel::Logit, dummy, limited));
  EXPECT_TRUE(FindSeparation(DiscreteModel::Logit, dummy, &limited).found);
}

// Data with overlap, where every estimate exists: no separation, the same
// estimates as before; and a binomial count at both ends of its range for
// a dummy's cases.
TEST(Separation, OverlapIsNoSeparationAndTheBinomialEndsAreOne) {
  const DiscreteData binary = test::DiscreteInput("discrete_binary_input.csv");
  EXPECT_FALSE(FindSeparation(DiscreteModel::Logit, binary).found);
  // Its maximum leaves no sign that would make the estimation run the test.
  for (const DiscreteModel model : {DiscreteModel::Logit, DiscreteModel::Probit}) {
    const DiscreteEstimate e = Estimate(model, binary);
    ASSERT_TRUE(e.converged);
    EXPECT_FALSE(SeparationSuspected(model, binary, e));
  }
  EXPECT_FALSE(FindSeparation(DiscreteModel::OrderedLogit, test::DiscreteInput("discrete_ordered_input.csv")).found);
  DiscreteData binomial = test::DiscreteInput("discrete_binomial_input.csv");
  EXPECT_FALSE(FindSeparation(DiscreteModel::BinomialLogit, binomial).found);
  // A regressor that is positive only where all M trials succeeded.
  Eigen::MatrixXd X(binomial.X.rows(), binomial.X.cols() + 1);
  X << binomial.X, Eigen::VectorXd::Zero(binomial.X.rows());
  for (Eigen::Index i = 0; i < X.rows(); ++i)
    if (binomial.y(i) == binomial.M) X(i, X.cols() - 1) = 1;
  binomial.X = X;
  const DiscreteSeparation s = FindSeparation(DiscreteModel::BinomialLogit, binomial);
  ASSERT_TRUE(s.found);
  EXPECT_EQ(s.infinite, std::vector<int>{3});
  EXPECT_EQ(s.signs, std::vector<int>{1});
}

}  // namespace
}  // namespace tav

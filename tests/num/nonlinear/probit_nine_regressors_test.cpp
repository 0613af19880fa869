// The probit log-likelihood of a constant and nine regressors, as the
// maximum likelihood program builds it in the model language and maximises
// it by the simplex, against glm's Newton-type fit of the same data
// (tests/reference/nonlinear/probit_nine_regressors.R): the objective at
// glm's estimates is minus glm's log-likelihood, and the simplex, restarted
// from its last result as the estimation form advises, ends within what its
// stopping rule allows of glm's maximum, and on glm's estimates under a
// tight rule.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "num/nonlinear/nonlinear_objective.h"
#include "num/optim/nelder_mead.h"
#include "num/random/uniform_random.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/support/model_steps.h"

namespace tav {
namespace {

constexpr int kParameters = 10;

using test::S;

// Z(1) = y, Z(2..10) = X1..X9, Z(11) = 1; the model
// y ln p + (1 - y) ln(1 - p), p = Phi(b(1) X1 + ... + b(9) X9 + b(10)).
NonlinearObjectiveInputs ProbitInputs() {
  const std::vector<ModelStepSource> steps = {S({2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Linear combination"),  // Z(12)
                                              S({12}, "Probit: c.d.f. of N(0,1)"),                        // Z(13) = p
                                              S({13}, "LOG(z)"),                                          // Z(14)
                                              S({13}, "Negative: -z"),                                    // Z(15)
                                              S({15, 11}, "Add up"),    // Z(16) = 1 - p
                                              S({16}, "LOG(z)"),        // Z(17)
                                              S({1, 14}, "Multiply"),   // Z(18)
                                              S({11, 1}, "Subtract"),   // Z(19) = 1 - y
                                              S({19, 17}, "Multiply"),  // Z(20)
                                              S({18, 20}, "Add up"),    // Z(21)
                                              S({21}, "Model")};
  const PreparedModelProgram prepared = PrepareModelProgram(steps, 11);
  EXPECT_EQ(prepared.status, NumericStatus::Success);
  NonlinearObjectiveInputs in;
  in.program = prepared.program;
  const auto rows = test::ReferenceRows("probit_nine_regressors_input.csv");
  in.data.resize(static_cast<Eigen::Index>(rows.size()), 12);
  for (size_t t = 0; t < rows.size(); ++t) {
    const auto i = static_cast<Eigen::Index>(t);
    in.data(i, 0) = 0;  // the evaluator's y column, unused by a log-likelihood
    for (Eigen::Index j = 0; j < 10; ++j) in.data(i, j + 1) = test::ReferenceNumber(rows[t].at(static_cast<size_t>(j)));
    in.data(i, 11) = 1;
  }
  in.lower.assign(kParameters, -2);
  in.upper.assign(kParameters, 2);
  in.mode = ObjectiveMode::NegativeLogLikelihood;
  return in;
}

struct Glm {
  std::vector<double> b, se;
  double loglik = 0;
};

Glm Reference() {
  std::map<std::string, double> v;
  for (const auto& row : test::ReferenceRows("probit_nine_regressors.csv"))
    v[row.at(0)] = test::ReferenceNumber(row.at(1));
  Glm g;
  for (int i = 1; i <= kParameters; ++i) {
    g.b.push_back(v.at("b" + std::to_string(i)));
    g.se.push_back(v.at("se" + std::to_string(i)));
  }
  g.loglik = v.at("loglik");
  return g;
}

// Runs from b = 0 and then from each run's result, `runs` in all, with a
// fixed stream of uniform numbers; the best vertex of all.
SimplexResult Estimate(NonlinearObjective& objective, double r, int runs) {
  RandomState random;
  random.runSeed = std::bit_cast<uint32_t>(43200.5f);
  const UniformSource u = [&] { return UniformRandom(random, 0); };
  SimplexInputs in;
  in.start.assign(kParameters, 0.0);
  in.lower = objective.inputs().lower;
  in.upper = objective.inputs().upper;
  in.rules = {r, 10000};
  const SimplexObjective f = [&](std::span<const double> b) { return objective(b); };
  SimplexResult best;
  for (int run = 0; run < runs; ++run) {
    SimplexResult result = MinimizeSimplex(f, in, u);
    EXPECT_EQ(result.stop, IterationEnding::Converged) << "run " << run;
    if (run == 0 || result.f < best.f) best = result;
    in.start = result.b;
  }
  return best;
}

TEST(ProbitNineRegressors, TheObjectiveAtGlmsEstimatesIsMinusItsLogLikelihood) {
  const Glm glm = Reference();
  NonlinearObjective objective(ProbitInputs());
  EXPECT_NEAR(objective(glm.b), -glm.loglik, 1e-11 * std::fabs(glm.loglik));
}

TEST(ProbitNineRegressors, TheDefaultRuleWithRestartsEndsWithinWhatItAllows) {
  // The rule stops a run once its vertices lie within r (|LL| + 1) of each
  // other; the best may so fall short of the maximum by about that much, D,
  // and an estimate lie up to sqrt(2 D) standard errors from the maximum.
  const Glm glm = Reference();
  NonlinearObjective objective(ProbitInputs());
  const double r = 0.001;
  const SimplexResult best = Estimate(objective, r, 5);
  const double allowedShortfall = r * (std::fabs(glm.loglik) + 1);
  const double shortfall = glm.loglik - (-best.f);
  EXPECT_GE(shortfall, -1e-9);  // nothing above the maximum
  EXPECT_LE(shortfall, allowedShortfall);
  for (int i = 0; i < kParameters; ++i)
    EXPECT_LE(std::fabs(best.b[static_cast<size_t>(i)] - glm.b[static_cast<size_t>(i)]),
              std::sqrt(2 * allowedShortfall) * glm.se[static_cast<size_t>(i)])
        << "b(" << i + 1 << ")";
}

TEST(ProbitNineRegressors, ATightRuleGivesGlmsEstimates) {
  const Glm glm = Reference();
  NonlinearObjective objective(ProbitInputs());
  const SimplexResult best = Estimate(objective, 1e-13, 4);
  EXPECT_NEAR(-best.f, glm.loglik, 1e-9 * std::fabs(glm.loglik));
  for (int i = 0; i < kParameters; ++i)
    EXPECT_NEAR(best.b[static_cast<size_t>(i)], glm.b[static_cast<size_t>(i)], 1e-4 * glm.se[static_cast<size_t>(i)])
        << "b(" << i + 1 << ")";
}

}  // namespace
}  // namespace tav

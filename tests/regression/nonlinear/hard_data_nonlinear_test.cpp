// The nonlinear roads' rows of the table of hard data
// (tests/num/optim/hard_data_test.cpp holds the table's overview): CURVFIT's
// least squares and OPTLIK's likelihood, each run as the estimation form
// runs it (RunSimplexSequence, the program's seeds and rules) on its
// reference data with one value changed as tests/reference/hard_data/
// hard_data.R changes it. An estimate is a result the runs call converged
// and not on a bound; where the reference has none, the road must not give
// one, and a run stopped at its iteration limit is none either.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "regression/nonlinear/simplex_runner.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/num/optim/hard_data_reference.h"
#include "tests/support/model_steps.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

struct NonlinearHardEnd {
  bool estimated = false;
  std::vector<double> b;
};

NonlinearHardEnd Run(SimplexRunRequest request) {
  const auto never = [] { return false; };
  const SimplexSequenceResult r = RunSimplexSequence(request, {}, never, never);
  return {r.converged() && !SolutionOnBound(r), r.best.b};
}

// CURVFIT: y = b(2) exp(b(1) x), b(1) in [-10, 10], b(2) in [0, 10000].
NonlinearHardEnd Curvfit(const std::function<void(Eigen::MatrixXd&)>& change, double iterationLimit = 10000) {
  SimplexRunRequest request;
  PreparedModelProgram p =
      PrepareModelProgram(std::vector<ModelStepSource>{test::S({1}, "Linear combination"), test::S({2}, "EXP(z)"),
                                                       test::S({3}, "Linear combination"), test::S({4}, "Model")},
                          1);
  EXPECT_EQ(p.status, NumericStatus::Success);
  request.objective.program = p.program;
  request.objective.data = test::ReferenceColumns("curvfit_exponential_input.csv");  // Y, then x
  change(request.objective.data);
  request.objective.lower = {-10, 0};
  request.objective.upper = {10, 10000};
  request.objective.mode = ObjectiveMode::SumOfSquares;
  request.start = {0.1, 1};
  request.rules.m = iterationLimit;
  request.seed = 2024;
  return Run(request);
}

// OPTLIK: y ln p + (1 - y) ln(1 - p), p = Probit(b1 x + b2), from one seed
// as the program runs a likelihood; both in [-100, 100].
NonlinearHardEnd Optlik(const std::function<void(Eigen::MatrixXd&)>& change, double iterationLimit = 10000) {
  SimplexRunRequest request;
  request.objective.program = test::PreparedWithoutTreatment(
      {test::S({2, 3}, "Linear combination"), test::S({4}, "Probit: c.d.f. of N(0,1)"), test::S({5}, "LOG(z)"),
       test::S({5}, "Negative: -z"), test::S({7, 3}, "Add up"), test::S({8}, "LOG(z)"), test::S({1, 6}, "Multiply"),
       test::S({3, 1}, "Subtract"), test::S({11, 9}, "Multiply"), test::S({10, 12}, "Add up"), test::S({13}, "Model")},
      3);
  Eigen::MatrixXd input = test::ReferenceColumns("probit_model_input.csv");  // y, x
  change(input);
  const Eigen::Index n = input.rows();
  request.objective.data.resize(n, 4);
  request.objective.data << Eigen::VectorXd::Zero(n), input.col(0), input.col(1), Eigen::VectorXd::Ones(n);
  request.objective.lower = {-100, -100};
  request.objective.upper = {100, 100};
  request.objective.mode = ObjectiveMode::NegativeLogLikelihood;
  request.start = {0.1, 0.1};
  request.rules.m = iterationLimit;
  request.seed = 2024;
  request.seeds = 1;
  return Run(request);
}

double Median(Eigen::VectorXd v) {
  std::sort(v.begin(), v.end());
  const Eigen::Index n = v.size();
  return n % 2 == 1 ? v(n / 2) : (v(n / 2 - 1) + v(n / 2)) / 2;
}

TEST(HardData, TheNonlinearRoadsReachTheReferenceOrSayTheyHaveNoEstimate) {
  const auto none = [](Eigen::MatrixXd&) {};
  const struct {
    const char* road;
    const char* hardCase;
    std::function<NonlinearHardEnd()> run;
    bool limit;  // stopped at the iteration limit: no estimate whatever the reference
  } rows[] = {
      {"CURVFIT", "y[10]*10", [] { return Curvfit([](Eigen::MatrixXd& d) { d(10, 0) *= 10; }); }, false},
      {"CURVFIT", "x constant", [] { return Curvfit([](Eigen::MatrixXd& d) { d.col(1).setConstant(3); }); }, false},
      {"CURVFIT", "iteration limit 3", [&] { return Curvfit(none, 3); }, true},
      {"OPTLIK", "x[0]=+-1000",
       [] { return Optlik([](Eigen::MatrixXd& d) { d(0, 1) = d(0, 0) > 0.5 ? 1000 : -1000; }); }, false},
      {"OPTLIK", "y=1(x>median)",
       [] {
         return Optlik([](Eigen::MatrixXd& d) {
           const double m = Median(d.col(1));
           for (Eigen::Index t = 0; t < d.rows(); ++t) d(t, 0) = d(t, 1) > m ? 1 : 0;
         });
       },
       false},
      {"OPTLIK", "iteration limit 3", [&] { return Optlik(none, 3); }, true},
  };
  const auto refs = test::HardDataReferenceTable();
  for (const auto& row : rows) {
    const std::string key = std::string(row.road) + " " + row.hardCase;
    SCOPED_TRACE(key);
    ASSERT_EQ(refs.count(key), 1u);
    const test::HardReference& ref = refs.at(key);
    const NonlinearHardEnd end = row.run();
    if (!ref.exists || row.limit) {
      EXPECT_FALSE(end.estimated) << "an estimate where the runs have none";
      continue;
    }
    ASSERT_TRUE(end.estimated);
    ASSERT_EQ(end.b.size(), ref.b.size());
    // Every printed digit (six decimals).
    for (size_t i = 0; i < ref.b.size(); ++i) EXPECT_CLOSE(end.b[i], ref.b[i], test::Abs(1e-7)) << "estimate " << i;
  }
}

}  // namespace
}  // namespace tav

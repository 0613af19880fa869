// Small model programs run through the evaluator: the value at an
// observation, the replacement of the If steps, the parameters of the
// combinations, the sample steps, and every failure a step reports.
#include "num/nonlinear/model_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "num/nonlinear/normal_functions.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/support/model_steps.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using Steps = std::vector<ModelStepSource>;
using Kind = EvaluationFailureKind;

using test::S;

using test::PreparedWithoutTreatment;

// One observation of initial variables x (no dependent variable needed).
Eigen::MatrixXd Row(std::vector<double> x) {
  Eigen::MatrixXd data(1, static_cast<Eigen::Index>(x.size()) + 1);
  data(0, 0) = 0;
  for (size_t i = 0; i < x.size(); ++i) data(0, static_cast<Eigen::Index>(i) + 1) = x[i];
  return data;
}

struct ModelEvaluationCase {
  const char* what;
  Steps steps;
  std::vector<double> x;
  std::vector<double> b;
  double expected;
};

TEST(ModelEvaluation, ValuesOfSmallPrograms) {
  const double l3 = std::log(3.0);
  const std::vector<ModelEvaluationCase> cases = {
      {"linear in a logarithm",
       {S({2}, "LOG(z)"), S({1, 4}, "Linear combination"), S({5}, "Model")},
       {1, 3, 7},
       {0.5, 2},
       0.5 + 2 * l3},
      {"If guards the logarithm of its first argument only",
       {S({2}, "If z = 0 then next = 0"), S({2, 3}, "LOG(z)"), S({5, 6}, "Add up"), S({7}, "Model")},
       {1, 0, 3},
       {},
       0 + l3},
      {"If whose condition fails leaves the next step alone",
       {S({2}, "If z = 1 then next = 1"), S({2}, "Negative: -z"), S({5}, "Model")},
       {1, 0.5, 3},
       {},
       -0.5},
      {"two If steps in a row: the second's value, once",
       {S({2}, "If z = 0 then next = 0"), S({3}, "If z = 1 then next = 1"), S({1, 1}, "ABS(z)"), S({6, 7}, "Subtract"),
        S({8}, "Model")},
       {-4, 0, 1},
       {},
       1 - 4},
      {"a replacement takes the whole combining step and still counts its parameters",
       {S({2}, "If z = 0 then next = 1"), S({1, 2, 3}, "Multiplicative combination"), S({5, 3}, "Linear combination"),
        S({6}, "Model")},
       {2, 0, -1},
       {9, 9, 9, 10, 100},
       10 * 1 + 100 * -1},
      {"parameters numbered across steps",
       {S({1, 2}, "Linear combination"), S({1, 2, 3}, "Linear combination"), S({4}, "Model")},
       {2, 3},
       {1, 1, 10, 100, 1000},
       10 * 2 + 100 * 3 + 1000 * 5},
      {"multiplicative combination of powers",
       {S({1, 2}, "Multiplicative combination"), S({3}, "Model")},
       {4, -2},
       {0.5, 3},
       2 * -8},
      {"minimum, maximum, subtract",
       {S({1, 2, 3}, "Minimum"), S({4, 5}, "Maximum"), S({1, 2}, "Subtract"), S({6, 7, 8}, "Add up"), S({9}, "Model")},
       {3, 1, 2, -1, -5},
       {},
       1 + -1 + 2},
      {"constant steps read the prepared constant",
       {S({1, 2}, "Dummy z=c, with c = 2", 2), S({1}, "Dummy z<c, with c = 0", 0), S({3}, "c*z, with c = 2.5", 2.5),
        S({3}, "z^c, with c = -2", -2), S({4, 5, 6, 7, 8}, "Add up"), S({9}, "Model")},
       {2, 2.0000001, 4},
       {},
       1 + 0 + 0 + 10 + 1.0 / 16},
      {"elementwise functions",
       {S({1, 2}, "Logit: 1/(1+EXP(-z))"), S({1}, "(COS(z)-1)/(z^2)"), S({2}, "SQR(z)"), S({1}, "Dummy z>0"),
        S({3, 4, 5, 6, 7}, "Add up"), S({8}, "Model")},
       {0, 4},
       {},
       0.5 + 1 / (1 + std::exp(-4.0)) - 0.5 + 2 + 0},
      {"normal integral and fixed point",
       {S({1, 2}, "NormalIntegral(a,b)"), S({3, 1, 2}, "FixedPoint(a,b,c)"), S({4, 5}, "Add up"), S({6}, "Model")},
       {0.5, 2, 1},
       {},
       NormalCdfClipped(0.5 / std::sqrt(5.0)) + 4},
      {"the value is the last variable before the first Model record",
       {S({1}, "EXP(z)"), S({1}, "Model"), S({2}, "Model")},
       {0},
       {},
       1},
  };
  for (const ModelEvaluationCase& c : cases) {
    const int k = static_cast<int>(c.x.size());
    const ModelProgram program = PreparedWithoutTreatment(c.steps, k);
    ModelWorkspace ws(program);
    const Eigen::MatrixXd data = Row(c.x);
    const ModelValueResult r = EvaluateModelAt(program, data, 1, c.b, {}, ws);
    EXPECT_EQ(r.status, NumericStatus::Success) << c.what;
    EXPECT_CLOSE(r.value, c.expected, test::Rel(1e-15)) << c.what;
  }
}

struct FailureCase {
  const char* what;
  Steps steps;
  std::vector<double> x;
  std::vector<double> b;
  Kind kind;
  int variable;
  int position;
};

TEST(ModelEvaluation, DomainErrorsAndOverflowsAreFailuresNotValues) {
  const std::vector<FailureCase> cases = {
      {"log of 0", {S({2, 1}, "LOG(z)")}, {0, 1}, {}, Kind::LogOfNonPositive, 4, 2},
      {"log(z+1)/z of -1", {S({1}, "LOG(z+1)/z")}, {-1}, {}, Kind::LogOfOnePlusNonPositive, 2, 1},
      {"log-gamma of 0", {S({1}, "LogGamma(z)")}, {0}, {}, Kind::LogGammaOfNonPositive, 2, 1},
      {"reciprocal of 0", {S({1}, "Reciprocal: 1/z")}, {0}, {}, Kind::ReciprocalOfZero, 2, 1},
      {"ratio 0/0", {S({1, 1}, "Ratio")}, {0}, {}, Kind::RatioByZero, 2, 2},
      {"square root of a negative", {S({1}, "SQR(z)")}, {-0.0001}, {}, Kind::SquareRootOfNegative, 2, 1},
      {"zero to a negative power", {S({1}, "z^c, with c = -2", -2)}, {0}, {}, Kind::PowerFailed, 2, 1},
      {"negative base, real exponent",
       {S({1, 2}, "Multiplicative combination")},
       {4, -2},
       {1, 0.5},
       Kind::FactorFailed,
       3,
       2},
      {"exp overflows", {S({1}, "EXP(z)")}, {1000}, {}, Kind::NotFinite, 2, 1},
      {"a sum overflows", {S({1, 1}, "Add up")}, {1e308}, {}, Kind::NotFinite, 2, 2},
      {"a square that overflows", {S({1}, "EXP(z)"), S({2}, "z^2")}, {400}, {}, Kind::NotFinite, 3, 1},
      {"fixed point without a root", {S({1, 2, 2}, "FixedPoint(a,b,c)")}, {2, -1}, {}, Kind::FixedPointProblem, 3, 3},
      {"integral arguments",
       {S({1, 2, 1, 1}, "Integral(exp[-c.(ln(1/x))^d]dx|a<x<b)(a,b,c,d)")},
       {0.5, 2},
       {},
       Kind::IntegralArguments,
       3,
       4},
  };
  for (const FailureCase& c : cases) {
    Steps steps = c.steps;
    const ModelProgram program = PreparedWithoutTreatment(steps, static_cast<int>(c.x.size()));
    ModelWorkspace ws(program);
    const ModelValueResult r = EvaluateModelAt(program, Row(c.x), 1, c.b, {}, ws);
    EXPECT_EQ(r.status, NumericStatus::NumericalIssue) << c.what;
    EXPECT_EQ(r.value, kFailedObjective) << c.what;
    EXPECT_EQ(r.failure.kind, c.kind) << c.what;
    EXPECT_EQ(r.failure.variable, c.variable) << c.what;
    EXPECT_EQ(r.failure.position, c.position) << c.what;
    EXPECT_EQ(r.observation, 1) << c.what;
  }
}

TEST(ModelEvaluation, AFailureKeepsTheValuesComputedBeforeIt) {
  const ModelProgram program = PreparedWithoutTreatment({S({1}, "EXP(z)"), S({1, 2}, "Subtract"), S({3}, "LOG(z)")}, 1);
  ModelWorkspace ws(program);
  const ModelValueResult r = EvaluateModelAt(program, Row({0}), 1, {}, {}, ws);
  ASSERT_EQ(r.failure.kind, Kind::LogOfNonPositive);
  EXPECT_EQ(r.failure.variable, 4);
  EXPECT_EQ(ws.Values()[2], 1.0);
  EXPECT_EQ(ws.Values()[3], -1.0);
}

TEST(ModelEvaluation, SampleSumsFollowTheParameters) {
  // X(3) = b1 X(1); X(4) = its sample mean; the model X(5) = X(2) - X(4).
  const ModelProgram program = PreparedWithoutTreatment(
      {S({1}, "Linear combination"), S({3}, "Sample mean"), S({2, 4}, "Subtract"), S({5}, "Model")}, 2);
  Eigen::MatrixXd data(3, 3);
  data << 0, 1, 10, 0, 2, 20, 0, 6, 30;
  ModelWorkspace ws(program);
  const std::vector<double> b1 = {1}, b2 = {2};
  EXPECT_EQ(EvaluateModelAt(program, data, 1, b1, {}, ws).value, 10 - 3);
  EXPECT_EQ(EvaluateModelAt(program, data, 3, b1, {}, ws).value, 30 - 3);
  // A derivative pass perturbs b between observations: the sums must follow,
  // whichever observation comes first.
  EXPECT_EQ(EvaluateModelAt(program, data, 2, b2, {}, ws).value, 20 - 6);
  EXPECT_EQ(EvaluateModelAt(program, data, 2, b1, {}, ws).value, 20 - 3);
  const ModelValueResult total = EvaluateObjective(program, data, b2, ObjectiveKind::SumOfValues, {}, ws);
  EXPECT_EQ(total.value, 60 - 18);
  // Sample sum of an initial variable needs no run.
  const ModelProgram sum = PreparedWithoutTreatment({S({2}, "Sample sum"), S({3}, "Model")}, 2);
  ModelWorkspace ws2(sum);
  EXPECT_EQ(EvaluateModelAt(sum, data, 2, {}, {}, ws2).value, 60);
}

TEST(ModelEvaluation, ProbitLogLikelihoodAgreesWithR) {
  // X(1) = y, X(2) = x, X(3) = 1; p = Probit(b1 x + b2);
  // y log p + (1 - y) log(1 - p), summed over the observations.
  const Steps steps = {
      S({2, 3}, "Linear combination"),     // X(4)
      S({4}, "Probit: c.d.f. of N(0,1)"),  // X(5) = p
      S({5}, "LOG(z)"),                    // X(6)
      S({5}, "Negative: -z"),              // X(7)
      S({7, 3}, "Add up"),                 // X(8) = 1 - p
      S({8}, "LOG(z)"),                    // X(9)
      S({1, 6}, "Multiply"),               // X(10)
      S({3, 1}, "Subtract"),               // X(11) = 1 - y
      S({11, 9}, "Multiply"),              // X(12)
      S({10, 12}, "Add up"),               // X(13)
      S({13}, "Model"),
  };
  const ModelProgram program = PreparedWithoutTreatment(steps, 3);
  EXPECT_EQ(program.parameterCount, 2);
  EXPECT_EQ(program.variableCount, 13);
  const auto input = test::ReferenceRows("probit_model_input.csv");
  Eigen::MatrixXd data(static_cast<Eigen::Index>(input.size()), 4);
  for (size_t t = 0; t < input.size(); ++t) {
    const auto i = static_cast<Eigen::Index>(t);
    const double y = test::ReferenceNumber(input[t].at(0));
    data.row(i) << 0, y, test::ReferenceNumber(input[t].at(1)), 1;
  }
  ModelWorkspace ws(program);
  int checked = 0;
  for (const auto& row : test::ReferenceRows("probit_model.csv")) {
    const std::vector<double> b = {test::ReferenceNumber(row.at(0)), test::ReferenceNumber(row.at(1))};
    const ModelValueResult r = EvaluateObjective(program, data, b, ObjectiveKind::SumOfValues, {}, ws);
    ASSERT_EQ(r.status, NumericStatus::Success);
    EXPECT_CLOSE(r.value, test::ReferenceNumber(row.at(2)), test::Rel(1e-12));
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

TEST(ModelEvaluation, SumOfSquaresAndRecords) {
  // y = b1 x: residuals of (y, x) = (1, 1), (5, 2) at b = 2 are -1 and 1.
  const ModelProgram program = PreparedWithoutTreatment({S({1}, "Linear combination"), S({2}, "Model")}, 1);
  Eigen::MatrixXd data(2, 2);
  data << 1, 1, 5, 2;
  ModelWorkspace ws(program);
  const std::vector<double> b = {2};
  EXPECT_EQ(EvaluateObjective(program, data, b, ObjectiveKind::SumOfSquares, {}, ws).value, 2.0);

  // Two moment records with 2 and 3 instruments: five moments.
  const ModelProgram moments =
      PreparedWithoutTreatment({S({1, 2}, "Subtract"), S({4, 1, 2}, "Model"), S({4, 1, 2, 3}, "Model")}, 3);
  EXPECT_EQ(moments.recordCount, 2);
  EXPECT_EQ(moments.momentCount, 5);
  ModelWorkspace mws(moments);
  std::vector<double> out(5);
  const Eigen::MatrixXd x = Row({5, 2, 3});
  ASSERT_EQ(EvaluateModelRecords(moments, x, 1, {}, true, out, {}, mws).status, NumericStatus::Success);
  EXPECT_EQ(out, (std::vector<double>{15, 6, 15, 6, 9}));
  std::vector<double> firsts(2);
  ASSERT_EQ(EvaluateModelRecords(moments, x, 1, {}, false, firsts, {}, mws).status, NumericStatus::Success);
  EXPECT_EQ(firsts, (std::vector<double>{3, 3}));
}

TEST(ModelProgramPreparation, RefusesWhatCouldNotBeEvaluated) {
  struct Refusal {
    const char* what;
    Steps steps;
    ProgramProblem problem;
    int step;
  };
  const std::vector<Refusal> cases = {
      {"unknown text", {S({1}, "LOG(z)"), S({2}, "LOG(Z)")}, ProgramProblem::UnknownTransformation, 2},
      {"a trailing blank is another text", {S({1}, "EXP(z) ")}, ProgramProblem::UnknownTransformation, 1},
      {"a ratio of three", {S({1, 2, 1}, "Ratio")}, ProgramProblem::ArgumentCount, 1},
      {"a normal integral of three", {S({1, 2, 1}, "NormalIntegral(a,b)")}, ProgramProblem::ArgumentCount, 1},
      {"a step without arguments", {S({}, "EXP(z)")}, ProgramProblem::ArgumentCount, 1},
      {"a variable not yet made", {S({1}, "EXP(z)"), S({4}, "LOG(z)")}, ProgramProblem::ArgumentIndex, 2},
      {"variable 0", {S({0}, "EXP(z)")}, ProgramProblem::ArgumentIndex, 1},
      {"treatment where the program has no routine",
       {S({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}, "Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)")},
       ProgramProblem::TreatmentNotAvailable,
       1},
  };
  for (const Refusal& c : cases) {
    const PreparedModelProgram p = PrepareModelProgram(c.steps, 2);
    EXPECT_EQ(p.status, NumericStatus::InvalidInput) << c.what;
    EXPECT_EQ(p.problem, c.problem) << c.what;
    EXPECT_EQ(p.step, c.step) << c.what;
  }
  const PreparedModelProgram sample =
      PrepareModelProgram(Steps{S({1}, "EXP(z)"), S({3, 1}, "Sample mean"), S({1}, "Sample sum")}, 2);
  ASSERT_EQ(sample.status, NumericStatus::Success);
  EXPECT_EQ(sample.program.sampleStepMaxArgument, 3);
}

}  // namespace
}  // namespace tav

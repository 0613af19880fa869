#include "text/nonlinear/evaluation_messages.h"

#include <gtest/gtest.h>

#include "tests/support/model_steps.h"
#include "text/nonlinear/debug_log.h"

namespace tav {
namespace {

using test::S;

// The message of the first failure of the program at the one observation x.
EvaluationMessage MessageFor(const std::vector<ModelStepSource>& steps, std::vector<double> x,
                             std::vector<double> b = {}, char letter = 'X') {
  const PreparedModelProgram p = PrepareModelProgram(steps, static_cast<int>(x.size()));
  EXPECT_EQ(p.status, NumericStatus::Success);
  ModelWorkspace ws(p.program);
  Eigen::MatrixXd data(1, static_cast<Eigen::Index>(x.size()) + 1);
  data(0, 0) = 0;
  for (size_t i = 0; i < x.size(); ++i) data(0, static_cast<Eigen::Index>(i) + 1) = x[i];
  const ModelValueResult r = EvaluateModelAt(p.program, data, 1, b, {}, ws);
  EXPECT_NE(r.status, NumericStatus::Success);
  return EvaluationFailureMessage(p.program, r.failure, {letter, static_cast<int>(x.size())});
}

TEST(EvaluationMessages, NameTheFailingFormula) {
  struct Case {
    std::vector<ModelStepSource> steps;
    std::vector<double> x;
    std::vector<double> b;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{S({1}, "EXP(z)"), S({1}, "EXP(z)"), S({2, 1}, "LOG(z)")},
       {0, 1},
       {},
       "Error in transformation X(6)=LOG[X(1)] (argument LOG not > 0). Program will be aborted! "},
      {{S({1}, "LOG(z+1)/z")},
       {-1},
       {},
       "Error in transformation X(2)=LOG[X(1)+1]/X(1) (argument LOG not > 0). Program will be aborted! "},
      {{S({1}, "Reciprocal: 1/z")},
       {0},
       {},
       "Error in transformation X(2)=1/X(1) (division by zero). Program will be aborted! "},
      {{S({1}, "SQR(z)")},
       {-1e-4},
       {},
       "Error in transformation X(2)=SQR[X(1)] (negative argument). Program will be aborted! "},
      {{S({1, 2}, "EXP(z)"), S({3}, "z^c, with c = -2", -2)},
       {-1e6, 1},
       {},
       "Error in transformation X(5)=X(3)^-2. Program will be aborted! "},
      {{S({1}, "EXP(z)"), S({1, 2}, "Multiplicative combination")},
       {4, -2},
       {1, 0.5},
       "Error in transformation X(4)=X(1)^b(1).X(2)^b(2)(error in factor X(2)^b(2) (overflow). Program will be "
       "aborted! "},
      {{S({1, 2, 2}, "FixedPoint(a,b,c)")},
       {2, -1},
       {},
       "Fixed point solution X(3) of \r\nX(3)^X(1) = X(2).X(3) + X(2)\r\nProblem: X(1) > 1, X(2) <= 0, X(2) <= 0. "
       "Equation has no solution."},
      {{S({1, 2, 1, 2}, "Integral(exp[-c.(ln(1/x))^d]dx|a<x<b)(a,b,c,d)")},
       {-0.5, 2},
       {},
       "X(3) = Integral(exp[-c.(ln(1/x))^d]dx|a<x<b)(a,b,c,d), where a = X(1), b = X(2), c = X(1), d = X(2), "
       "The integral cannot be calculated because \r\na < 0\r\nb > 1\r\n"},
      {{S({1, 2, 1, 2, 2}, "IntegralUp((a[1+x+d.b.(x+c)^r+(1-d)b.x^r]^(-a-1)dx)(a,b,c,d,r)")},
       {0, -1},
       {},
       "X(3) = IntegralUp(a[1+x+b.x^c]^(-a-1)dx), where a = X(1), b = X(2), c = X(1). d = X(2). r = X(2). "
       "The integral cannot be calculated because \r\na is not positive\r\nb is negative\r\nd is negative\r\nr is "
       "negative\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageFor(c.steps, c.x, c.b).text, c.text);
  const EvaluationMessage z = MessageFor({S({1}, "LOG(z)")}, {0}, {}, 'Z');
  EXPECT_EQ(z.logText, "Z(2)=LOG[Z(1)]");
  EXPECT_EQ(z.title, "Transformation error");
}

TEST(EvaluationMessages, TreatmentArgumentsNameEachFailingTest) {
  // s1 = X(1) = -1, W = X(2) = 0.5, c1 = L2 = X(3) = 0: s1 negative, L2 not
  // positive, W no dummy; c1 = 0 passes.
  const std::vector<ModelStepSource> steps = {
      S({1, 1, 3, 3, 2, 2, 2, 2, 2, 3, 2}, "Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)")};
  const PreparedModelProgram p = PrepareModelProgram(steps, 3, {.treatmentAvailable = true});
  ASSERT_EQ(p.status, NumericStatus::Success);
  ModelWorkspace ws(p.program);
  Eigen::MatrixXd data(1, 4);
  data << 0, -1, 0.5, 0;
  EvaluationOptions options;
  options.treatmentProbability = [](std::span<const double, 11>, int) { return 0.25; };
  const ModelValueResult r = EvaluateModelAt(p.program, data, 1, {}, options, ws);
  ASSERT_EQ(r.failure.kind, EvaluationFailureKind::TreatmentArguments);
  EXPECT_EQ(EvaluationFailureMessage(p.program, r.failure, {'Z', 3}).text,
            "Error in transformation \r\nProb_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)\r\n"
            "s1=Z(1) is negative. \r\nL2=Z(3) is not positive. \r\n"
            "W=Z(2) is not a dummy variable. \r\n");
  data << 0, 1, 1, 2;
  EXPECT_EQ(EvaluateModelAt(p.program, data, 1, {}, options, ws).value, 0.25);
}

TEST(EvaluationMessages, ProgramRefusals) {
  const std::vector<ModelStepSource> unknown = {S({1}, "LOG(Z)")};
  const PreparedModelProgram p = PrepareModelProgram(unknown, 1);
  const std::vector<std::string> parts = {"LOG(Z)"};
  const ProgramRefusal r = ModelProgramRefusal(p, parts, "curvfit");
  EXPECT_EQ(r.text, "Transformation LOG(Z) is not available");
  EXPECT_EQ(r.title, "Oops");
  const std::vector<ModelStepSource> treatment = {
      S({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)")};
  const ProgramRefusal t =
      ModelProgramRefusal(PrepareModelProgram(treatment, 1), {{treatment[0].transformation}}, "curvfit");
  EXPECT_EQ(t.title, "CURVFIT");
  EXPECT_NE(t.text.find("cannot be estimated here"), std::string::npos);
}

TEST(DebugLog, ListsValuesUpToTheFailureAndTheRest) {
  const std::vector<double> b = {0.5, -2};
  const std::vector<double> values = {0, 1, 2.5, -3, 0};
  const std::vector<std::string> definitions = {"X(1)=const", "X(2)=x", "X(3)=b(1).X(1)+b(2).X(2)", "X(4)=LOG[X(3)]",
                                                "ln[f(z|b)] = X(4), where ..."};
  const std::vector<std::string> expected = {
      "Last observation = 7",
      "Last parameter values:",
      "b(1) = .5",
      "b(2) =-2",
      "1.00000000E+000 = X(1)=const",
      "2.50000000E+000 = X(2)=x",
      "-3.00000000E+000 = X(3)=b(1).X(1)+b(2).X(2)",
      "Error          = X(4)=LOG[X(3)]",
      "X(4)=LOG[X(3)]",
      "The following transformations could not be computed",
      "ln[f(z|b)] = X(4), where ...",
  };
  EXPECT_EQ(DebugLogLines(7, b, values, 4, definitions, "X(4)=LOG[X(3)]"), expected);
}

}  // namespace
}  // namespace tav

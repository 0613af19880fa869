#include "text/nonlinear/model_listing.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

ModelFileContent File(int header, std::vector<ModelFileStep> steps) { return {header, std::move(steps)}; }

ModelListingInputs Inputs(std::vector<std::string> names, ModelLineKind kind = ModelLineKind::LogLikelihood) {
  ModelListingInputs in;
  in.regressorNames = std::move(names);
  in.kind = kind;
  in.programName = "optlik";
  return in;
}

TEST(ModelListing, ListsAProbitTypeModel) {
  const ModelFileContent file = File(
      0, {{{2, 3}, "Linear combination"}, {{4}, "Probit: c.d.f. of N(0,1)#p"}, {{1, 5}, "Multiply"}, {{6}, "Model"}});
  const ModelListingResult r = ListModelProgram(file, Inputs({"y", "  income", "1"}));
  ASSERT_TRUE(r.ok) << r.message;
  const std::vector<std::string> display = {
      "X(1)=y",
      "X(2)=income",
      "X(3)=1",
      "X(4)=b(1).X(2)+b(2)",
      "X(5)=Probit[X(4)] {= p}",
      "X(6)=X(1).X(5)",
      "ln[f(z|b)] = X(6), where x = (X(1),..,X(6))' and b = (b(1),b(2))'",
      "",
  };
  EXPECT_EQ(r.listing.displayLines, display);
  const std::vector<std::string> raw = {
      " 2", " 2", " 3", "Linear combination", " 1", " 4", "Probit: c.d.f. of N(0,1)#p",
      " 2", " 1", " 5", "Multiply",           " 1", " 6", "Model"};
  EXPECT_EQ(r.listing.rawList, raw);
  EXPECT_EQ(r.listing.variableCount, 6);
  EXPECT_EQ(r.listing.parameterCount, 2);
}

TEST(ModelListing, ModelLineOfAFunctionWithoutParameters) {
  ModelListingInputs in = Inputs({"x"}, ModelLineKind::Function);
  in.style.letter = 'Z';
  const ModelListingResult r = ListModelProgram(File(1, {{{1}, "EXP(z)"}, {{2}, "Model"}}), in);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.listing.displayLines.at(2), "g[z,b] = Z(2), where z = (Z(1),Z(2))' and ");
}

TEST(ModelListing, RefusesWhatDoesNotFitTheSelection) {
  struct Case {
    ModelFileContent file;
    int k;
    const char* message;
  };
  const std::vector<Case> cases = {
      {File(3, {{{1}, "EXP(z)"}, {{5}, "Model"}}), 4,
       "The initial number of variables, including the constant 1, on which the model was based is  3 while the "
       "current number of initial variables is  4. Therefore, this model is incompatible with the current selection "
       "of initial variables!"},
      {File(0, {{{1, 2, 1}, "Multiplicative combination"}, {{3}, "Model"}}), 2,
       "Attempt to take a multiplicative combination of more variables than available!"},
      {File(0, {{{1}, "LOG(Z)"}, {{2}, "Model"}}), 1, "Transformation LOG(Z) is not available"},
      {File(0, {{{1}, "c*z, with c = x"}, {{2}, "Model"}}), 1, "The constant in step 1 of the model is not a number."},
  };
  for (const Case& c : cases) {
    const ModelListingResult r =
        ListModelProgram(c.file, Inputs(std::vector<std::string>(static_cast<size_t>(c.k), "v")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, c.message);
  }
  // Without a header the number of initial variables is never a reason.
  EXPECT_TRUE(ListModelProgram(File(0, {{{1}, "EXP(z)"}, {{5}, "Model"}}), Inputs({"a", "b", "c", "d"})).ok);
}

TEST(ModelListing, MomentRestrictions) {
  const ModelFileContent file = File(0, {{{1, 2}, "Linear combination"}, {{4}, "Negative: -z"}, {{5, 2, 3}, "Model"}});
  const ModelListingResult r = ListModelProgram(file, Inputs({"y", "x", "z"}, ModelLineKind::Moments));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.listing.conditionalMoments,
            std::vector<std::string>{"Estimated X(5) in conditional moment restriction E[X(5)|b,X(2),X(3)] = 0"});
  EXPECT_EQ(r.listing.unconditionalMoments.back(),
            "Estimated X(7)=X(5)*X(3) in unconditional moment restriction E[X(7)] = 0");
  const std::vector<std::string> tail = {" ",
                                         "Conditional moment restriction 1:",
                                         "E[X(5)|b,Z] = 0, ",
                                         "with instrumental variables Z:",
                                         "  Z(1)=X(2)",
                                         "  Z(2)=X(3)",
                                         "",
                                         "Corresponding unconditional moment restrictions:",
                                         "E[X(6)] = 0, where X(6)=X(5)*X(2)",
                                         "E[X(7)] = 0, where X(7)=X(5)*X(3)",
                                         ""};
  EXPECT_EQ(std::vector<std::string>(r.listing.displayLines.end() - 11, r.listing.displayLines.end()), tail);
  // Two parameters, one unconditional moment: not identified.
  const ModelListingResult under = ListModelProgram(File(0, {{{1, 2}, "Linear combination"}, {{4, 2}, "Model"}}),
                                                    Inputs({"y", "x", "z"}, ModelLineKind::Moments));
  EXPECT_FALSE(under.ok);
  EXPECT_EQ(under.message, "Number of parameters exceeds the number of unconditional moments! Respecify your model.");
}

}  // namespace
}  // namespace tav

#include "text/nonlinear/step_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(StepText, SplitsAtTheFirstHash) {
  const SplitStepText a = SplitTransformationComment("   LOG(z)   # log of # income ");
  EXPECT_EQ(a.transformation, "LOG(z)");
  EXPECT_EQ(a.comment, "log of # income");
  const SplitStepText b = SplitTransformationComment("LOG(z)");
  EXPECT_EQ(b.transformation, "LOG(z)");
  EXPECT_EQ(b.comment, "");
}

TEST(StepText, InsertsAndReplacesTheConstant) {
  const std::string once = InsertTransformationConstant("c*z, with c a constant", 2.5);
  EXPECT_EQ(once, "c*z, with c = 2.5");
  EXPECT_EQ(InsertTransformationConstant(once, 3), "c*z, with c = 3");
  EXPECT_EQ(InsertTransformationConstant("z^c, with c =  7 #  square ", 0.5), "z^c, with c = .5#square");
  EXPECT_EQ(InsertTransformationConstant("Dummy z<c, with c a constant", -1.5), "Dummy z<c, with c = -1.5");
  EXPECT_EQ(InsertTransformationConstant("LOG(z)", 2), "LOG(z)");
}

TEST(StepText, ReadsTheConstantBehindWithC) {
  struct Case {
    const char* text;
    double value;
    bool valid;
  };
  const Case cases[] = {
      {"Dummy z=c, with c = 1.5", 1.5, true}, {"c*z, with c = .5#c = 9", 0.5, true},
      {"z^c, with c = -2", -2, true},         {"LOG(z)", 0, true},
      {"Linear combination", 0, true},        {"Dummy z>c, with c a constant", 0, true},
      {"LOG(z)#with c = 4", 0, true},         {"c*z, with c = two", 0, false},
  };
  for (const Case& c : cases) {
    const StepConstant k = TransformationConstant(c.text);
    EXPECT_EQ(k.value, c.value) << c.text;
    EXPECT_EQ(k.valid, c.valid) << c.text;
  }
}

TEST(StepText, AppendsANonEmptyComment) {
  EXPECT_EQ(AppendStepComment("X(5)=LOG[X(2)]", " wage "), "X(5)=LOG[X(2)] {= wage}");
  EXPECT_EQ(AppendStepComment("X(5)=LOG[X(2)]", ""), "X(5)=LOG[X(2)]");
}

}  // namespace
}  // namespace tav

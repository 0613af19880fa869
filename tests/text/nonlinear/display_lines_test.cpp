#include "text/nonlinear/display_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

// The lines of one step on four initial variables (X(4) the last regressor).
std::vector<std::string> Lines(const std::string& text, std::vector<int> args, DisplayCounters& counters,
                               double c = 2.5, char letter = 'X') {
  return TransformationLines(text, c, args, counters, {letter, 4}).lines;
}

TEST(DisplayLines, OneLinePerCreatedVariable) {
  struct Case {
    const char* text;
    std::vector<int> args;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"c*z, with c = 2.5", {2}, "X(5)=2.5*X(2)"},
      {"z^c, with c = 2.5", {2}, "X(5)=X(2)^2.5"},
      {"Dummy z>c, with c = 2.5", {2}, "X(5)= Dummy X(2) > 2.5"},
      {"Dummy z=c, with c = 2.5", {2}, "X(5)= Dummy X(2) = 2.5"},
      {"Sample mean", {2}, "X(5)=Sample mean X(2)"},
      {"Negative: -z", {2}, "X(5)=-X(2)"},
      {"Reciprocal: 1/z", {2}, "X(5)=1/X(2)"},
      {"If z = 0 then next = 1", {2}, "X(5)=If X(2) = 0 then next = 1"},
      {"Probit: c.d.f. of N(0,1)", {2}, "X(5)=Probit[X(2)]"},
      {"Dummy z<0", {2}, "X(5)= Dummy X(2) < 0"},
      {"LogGamma(z)", {2}, "X(5)=LogGamma[X(2)]"},
      {"(EXP(z)-1)/z", {2}, "X(5)=(EXP[X(2)]-1)/X(2)"},
      {"LOG(z+1)/z", {2}, "X(5)=LOG[X(2)+1]/X(2)"},
      {"(COS(z)-1)/(z^2)", {2}, "X(5)=(COS[X(2)]-1)/(X(2)^2)"},
      {"z^2", {2}, "X(5)=X(2)^2"},
      {"Add up", {2, 3, 4}, "X(5)=X(2)+X(3)+X(4)"},
      {"Multiply", {2, 3, 4}, "X(5)=X(2).X(3).X(4)"},
      {"Ratio", {2, 3}, "X(5)=X(2)/X(3)"},
      {"Maximum", {2, 3, 4}, "X(5)=MAXIMUM[X(2),X(3),X(4)]"},
      {"Linear combination", {2, 3, 4}, "X(5)=b(1).X(2)+b(2).X(3)+b(3)"},
      {"Multiplicative combination", {2, 3, 4}, "X(5)=X(2)^b(1).X(3)^b(2).X(4)^b(3)"},
      {"NormalIntegralDown(z1,z2,z3)", {2, 3, 4}, "X(5)=NormalIntegralDown(X(2),X(3),X(4))"},
      {"z>0: z^z1=z2*z+z3, z1>0", {2, 3, 4}, "X(5)=FixedPoint(X(2),X(3),X(4))"},
      {"Integral(exp[-c.(ln(1/x))^d]dx|a<x<b)(a,b,c,d)",
       {1, 2, 3, 4},
       "X(5)=Integral(exp[-X(3).(ln(1/x)^X(4)]dx|X(1)<x<X(2))"},
      {"IntegralUp((a[1+x+d.b.(x+c)^r+(1-d)b.x^r]^(-a-1)dx)(a,b,c,d,r)",
       {1, 2, 3, 4, 4},
       "X(5)=IntegralUp(X(1)[1+x+X(4)X(2)(x+X(3))^X(4)+(1-X(4))X(2)x^X(4)]^(-X(1)-1)dx|x>0)"},
      {"Integral(a[b+x+c(q^r-x^r)]^(-a-1).dx|p<x<q)(a,b,c,p,q,r)",
       {1, 2, 3, 4, 1, 2},
       "X(5)=Integral(X(1)[X(2)+x+X(3)(X(1)^X(2)-x^X(2))]^(-X(1)-1).dx|X(4)<x<X(1))"},
  };
  for (const Case& c : cases) {
    DisplayCounters counters{4, 0};
    EXPECT_EQ(Lines(c.text, c.args, counters), std::vector<std::string>{c.line}) << c.text;
    EXPECT_EQ(counters.variables, 5) << c.text;
  }
}

TEST(DisplayLines, CountersCommentsAndLetter) {
  DisplayCounters counters{4, 0};
  EXPECT_EQ(Lines("LOG(z)#wage", {2}, counters), std::vector<std::string>{"X(5)=LOG[X(2)] {= wage}"});
  counters = {4, 0};
  EXPECT_EQ(Lines("EXP(z)", {1, 2, 3}, counters).size(), 3u);
  EXPECT_EQ(counters.variables, 7);
  counters = {5, 2};
  EXPECT_EQ(Lines("Linear combination", {1, 4}, counters), std::vector<std::string>{"X(6)=b(3).X(1)+b(4)"});
  EXPECT_EQ(counters.parameters, 4);
  counters = {4, 0};
  EXPECT_EQ(Lines("LOG(z)", {2}, counters, 0, 'Z'), std::vector<std::string>{"Z(5)=LOG[Z(2)]"});
  counters = {4, 0};
  EXPECT_TRUE(Lines("Model", {5}, counters).empty());
  EXPECT_EQ(counters.variables, 4);
  const StepLines integral = TransformationLines("Integral(exp[-c.(ln(1/x))^d]dx|a<x<b)(a,b,c,d)", 0,
                                                 std::vector<int>{1, 2, 3, 4}, counters, {});
  EXPECT_TRUE(integral.needsIntegrationGrid);
}

}  // namespace
}  // namespace tav

// The names of the model terms and the texts of the model specification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "num/regression/model_terms.h"
#include "text/regression/model_summary_text.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

TEST(ModelTermNames, VariableAndConstantTerms) {
  ModelSpec series;
  series.dataType = 2;
  series.y = {{1, "Y", {1, 2}}};
  series.x = {{2, " Z ", {0, 4}}};
  series.constants = ConstantsFormTerms({true, false, 0});
  NameConstantTerms(series.constants, "t", false);
  EXPECT_EQ(RegressorNames(series), (std::vector<std::string>{"LAG1[Y]", "LAG2[Y]", " Z ", "LAG4[Z]", "1"}));
  EXPECT_EQ(RegressorName(series, 5), "1");
  EXPECT_EQ(RegressorName(series, 6), "");
  EXPECT_EQ(RegressorName(series, 0), "");

  ModelSpec cross;
  cross.x = {{3, "C", {1}}, {1, "A", {}}, {2, "B", {}}};
  EXPECT_EQ(RegressorNames(cross), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(RegressorName(cross, 4), "");  // no constant terms

  EXPECT_EQ(LagTermName("GDP", 3), "LAG3[GDP]");
  EXPECT_EQ(LagTermName("GDP", 12), "LAG12[GDP]");
  EXPECT_EQ(LagTermName(" GDP", 0), " GDP");
}

TEST(ModelTermNames, NamesOfConstantTerms) {
  struct Case {
    ObservationDating dating;
    std::string trendItem;
    std::string buildTrend;
  };
  const std::vector<Case> cases = {
      {{2, 1990, 1, 4}, "t (1990.1 = 1)", "t (1990.1=1)"},
      {{3, 1990, 3, 12}, "t (1990.03 = 1)", "t (1990.03=1)"},
      {{4, 1990, 5, 365}, "t (1990.005 = 1)", "t (1990.005=1)"},
      {{1, 1960, 1, 1}, "t (1960 = 1)", "t (1960=1)"},
      {{1, 1, 1, 1}, "t (1 = 1)", "t"},  // a first label reading as 1 names the trend plain t
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrendItemText(c.dating), c.trendItem);
    const ObservationLabelResult first = ObservationLabelOf(1, c.dating);
    EXPECT_EQ(PolynomialBuildTrendName(first.label), c.buildTrend);
  }
  std::vector<ConstantTerm> terms = TimePolynomialTerms({true, true, 4}, {true, 3, true}, 4);
  NameConstantTerms(terms, "t (1990.1=1)", true);
  std::vector<std::string> names;
  for (const ConstantTerm& t : terms) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"1", "t (1990.1=1)", "Seasonal dummy 1", "Seasonal dummy 2",
                                             "Seasonal dummy 3", "Detr.Cheb.Pol(2)", "Detr.Cheb.Pol(3)"}));
  EXPECT_EQ(TimePolynomialName(1, false), "Cheb.Pol(1)");
}

TEST(ModelTermNames, VariablesThatStandForConstantTerms) {
  for (const char* name :
       {"1", " 1 ", "Time trend t (1990.1 = 1)", "Seasonal dummy 3", "Detr.Cheb.Pol(2)", "Cheb.Pol(1)"})
    EXPECT_TRUE(NamesConstantTerm(name)) << name;
  for (const char* name : {"11", "Time trend", "t (1990.1 = 1)", "GDP", "Seasonal"})
    EXPECT_FALSE(NamesConstantTerm(name)) << name;
}

TEST(ModelText, DescriptionHeadingByProgramGroup) {
  const std::vector<std::string> names = {"GDP", "1"};
  EXPECT_EQ(ModelDescriptionLines({true, false}, "Y", names),
            (std::vector<std::string>{"Model variables:", "Z(1) = GDP", "Z(2) = 1"}));
  EXPECT_EQ(ModelDescriptionLines({false, true}, "Cons", names),
            (std::vector<std::string>{"Dependent (Y) variable:", "Y = Cons",
                                      "X variables, including instrumental variables:", "X(1) = GDP", "X(2) = 1"}));
  EXPECT_EQ(RegressorHeading({true, true}), "Model variables, including instrumental variables:");
  EXPECT_EQ(RegressorLine({false, false}, 12, "1"), "X(12) = 1");
}

TEST(ModelText, TimePolynomialNotes) {
  const std::string reference = "\r\nAbout the polynomials: \r\n" + TimePolynomialExplanation()[0] + "\r\n" +
                                TimePolynomialExplanation()[1] + "\r\n" + TimePolynomialExplanation()[2] + "\r\n";
  struct Case {
    TimePolynomialChoice choice;
    std::string note;
  };
  const std::vector<Case> cases = {
      {{false, 4, true}, ""},
      {{true, 4, true},
       "\r\nThe model has been augmented with 3 detrended Chebyshev time polynomials, \r\n"
       "Detr.Cheb.Pol(k), of orders k = 2,..., 4" +
           reference},
      {{true, 2, true},
       "\r\nThe model has been augmented with 1 detrended Chebyshev time polynomial, \r\n"
       "Detr.Cheb.Pol(k), of order k = 2" +
           reference},
      {{true, 2, false},
       "\r\nThe model has been augmented with 2 Chebyshev time polynomials, \r\n"
       "Cheb.Pol(k), of orders k = 1, 2" +
           reference},
  };
  for (const Case& c : cases) EXPECT_EQ(TimePolynomialNote(c.choice), c.note);

  EXPECT_EQ(
      PolynomialConfirmationText(4, 1),
      "X will be augmented with 3 detrended Chebyshev time polynomials, Detr.Cheb.Pol(k), of orders k = 2,..., 4" +
          reference);
  EXPECT_EQ(PolynomialConfirmationText(1, 0),
            "X will be augmented with one Chebyshev time polynomial, Cheb.Pol(k), of order k = 1" + reference);
  EXPECT_EQ(PolynomialConfirmationText(1, 1), "");
  // The VAR's d(t) takes the same sentence.
  EXPECT_EQ(
      PolynomialConfirmationText(2, 1, "d(t) is"),
      "d(t) is augmented with one detrended Chebyshev time polynomial, Detr.Cheb.Pol(k), of order k = 2" + reference);
}

TEST(ModelText, DegreesOfFreedomNotes) {
  EXPECT_EQ(DegreesOfFreedomNote(-2), "\r\nNumber of X variables exceeds the effective number of observations! \r\n");
  EXPECT_EQ(DegreesOfFreedomNote(0),
            "\r\nNumber of X variables is equal to the effective number of observations! \r\n");
  EXPECT_EQ(DegreesOfFreedomNote(26),
            "\r\nWARNING: The effective degrees of freedom is only 26. \r\n"
            "Therefore, the estimation results may be unreliable!\r\n");
  EXPECT_NE(DegreesOfFreedomNote(29).find("only 29. "), std::string::npos);
  EXPECT_EQ(DegreesOfFreedomNote(30), "");
  EXPECT_FALSE(Estimable(0));
  EXPECT_TRUE(Estimable(1));
}

TEST(ModelText, SummaryAndListing) {
  const std::string summary =
      ModelSummaryText("Dependent variable:\r\nY = Cons\r\n", {false, false}, {"GDP", "1"}, {}, 97);
  EXPECT_EQ(summary, "Dependent variable:\r\nY = Cons\r\n\r\nX variables:\r\nX(1) = GDP\r\nX(2) = 1\r\n\r\n");
  // The maximum likelihood programs leave out what the forms before wrote.
  EXPECT_EQ(ModelSummaryText("ignored", {true, false}, {"GDP"}, {}, 5),
            "Model variables:\r\nZ(1) = GDP\r\n\r\n\r\nWARNING: The effective degrees of freedom is only 5. \r\n"
            "Therefore, the estimation results may be unreliable!\r\n");
  EXPECT_EQ(ModelTermsListing("M\r\n", "Cons", {"GDP", "t"}),
            "M\r\n\r\nModel variables: \r\nY = Cons\r\nX(1) = GDP\r\nX(2) = t\r\n");
}

}  // namespace
}  // namespace tav

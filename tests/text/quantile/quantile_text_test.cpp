// The quantile regression's session text: the estimation form's header, the
// results table with its column widths and the WALDT.TMP labels, the median
// and quantile wordings, and the reports of estimations that could not be
// completed.
#include <gtest/gtest.h>

#include <string>

#include "tests/text/printer_inputs.h"
#include "text/quantile/quantile_text.h"

namespace tav {
namespace {

using test::QuantileThreeParameters;

TEST(QuantileText, HeaderNamesTheQuantileAndAbbreviatesLongModels) {
  const std::string median = QuantileHeaderText(50, 1, "Dependent variable:\r\n     y");
  EXPECT_NE(median.find("     y\r\n\r\nModel: Y = b(1)X(1) + u,\r\nwhere: P[u < 0|X(1)] = 0.50\r\n"), std::string::npos)
      << median;
  EXPECT_EQ(median.find("Quantile ="), std::string::npos);
  EXPECT_EQ(median.rfind("Method:\r\n     ", 0), 0u);

  const std::string q25 = QuantileHeaderText(25, 3, "");
  EXPECT_NE(q25.find("Quantile = 25%\r\nModel: Y = b(1)X(1) + b(2)X(2) + b(3)X(3) + u,\r\n"
                     "where: P[u < 0|X(1),X(2),X(3)] = 0.25\r\n"),
            std::string::npos)
      << q25;
  const std::string k4 = QuantileHeaderText(7, 4, "");
  EXPECT_NE(
      k4.find("Model: Y = b(1)X(1) + b(2)X(2) + b(3)X(3) + b(4)X(4) + u,\r\nwhere: P[u < 0|X(1),...,X(4)] = 0.07"),
      std::string::npos)
      << k4;
  const std::string k6 = QuantileHeaderText(50, 6, "");
  EXPECT_NE(k6.find("Model: Y = b(1)X(1) + ... + b(6)X(6) + u,\r\n"), std::string::npos) << k6;
  EXPECT_EQ(QuantileResultsTitle(50), " Median regression results");
  EXPECT_EQ(QuantileResultsTitle(7), " 7% Quantile regression results");
}

TEST(QuantileText, ResultsTableAndNotes) {
  QuantileTextInputs in;
  in.percent = 50;
  in.regressorNames = {"Income", "EXPERIENCE_SQUARED_DIV_100_X", "1"};
  in.c = 1;
  const QuantileText out = WriteQuantileResults(QuantileThreeParameters(), in);
  ASSERT_TRUE(out.complete);
  const std::string expected =
      "Median regression results:\r\n"
      "(t-values in parentheses)\r\n"
      "[p-values in square brackets]\r\n"
      "X(1) = Income                  b(1)   =   1.500000  (2.345) [0.01902]\r\n"
      "X(2) = EXPERIENCE_SQUARED_DI.. b(2)   =   0.081234 (12.500) [0.00000]\r\n"
      "X(3) = 1                       b(3)   =  -0.012300 (-1.250) [0.21130]\r\n"
      "[The p-values are two-sided and based on the normal approximation]\r\n"
      "n = 120\r\n"
      "LAD/n = 1.02881\r\n"
      "Number of positive residuals:  58\r\n"
      "Number of negative residuals:  59\r\n"
      "\r\n"
      "N.B.: The t-values are based on the assumption that the error u\r\n"
      "is independent of the X variables!\r\n"
      "The error density f(u) has been estimated by a kernel density estimator\r\n"
      "with standard normal kernel and window width h = c.s.n^(-.2), where\r\n"
      "c = 1 and s = 1.23456E-01\r\n"
      "s: the smaller of the residuals' standard deviation and their\r\n"
      "interquartile range divided by 1.34\r\n";
  EXPECT_EQ(out.text, expected);
  ASSERT_EQ(out.waldLabels.size(), 3u);
  EXPECT_EQ(out.waldLabels[0], "X(1) = Income                  b(1)   =   1.500000  (2.345) [0.01902]");
  EXPECT_EQ(out.waldLabels[0].size(), 69u);

  // A quantile other than the median, with the variance matrix and s = 1.
  in.percent = 25;
  in.showVarianceMatrix = true;
  in.c = 0.5;
  QuantileRegressionResult r = QuantileThreeParameters();
  r.s = 1;
  const std::string q = WriteQuantileResults(r, in).text;
  EXPECT_EQ(q.rfind("25% Quantile regression results \r\n", 0), 0u) << q;
  EXPECT_EQ(q.find("LAD/n"), std::string::npos);
  EXPECT_NE(
      q.find("Asymptotic variance matrix of square root n times the difference\r\nof the estimated and true b:\r\n\r\n"
             " 4.90900000E+01"),
      std::string::npos)
      << q;
  EXPECT_NE(q.find("N.B.: The t-values and the variance matrix are based"), std::string::npos);
  EXPECT_NE(q.find("c = .5 and s = 1\r\n"), std::string::npos) << q;
  EXPECT_EQ(q.find("s: the smaller"), std::string::npos) << "s = 1 is no spread";
}

// The coefficients come from the linear program in single precision: an
// intercept of two whole digits shows five decimals, the seven digits it
// carries, in the table, its hand-over label and the singular report alike.
TEST(QuantileText, CoefficientsShowTheDigitsTheirSinglePrecisionCarries) {
  QuantileTextInputs in;
  in.percent = 50;
  in.regressorNames = {"income", "x", "1"};
  in.c = 1;
  QuantileRegressionResult r = QuantileThreeParameters();
  r.b(2) = static_cast<float>(81.48233381189675);
  r.V(2, 2) = 49.09;
  const QuantileText out = WriteQuantileResults(r, in);
  ASSERT_EQ(out.waldLabels.size(), 3u);
  EXPECT_EQ(out.waldLabels[2], "X(3) = 1                       b(3)   =  81.48233 (127.397) [0.00000]");
  EXPECT_EQ(out.waldLabels[0], "X(1) = income                  b(1)   =  1.500000   (2.345) [0.01902]");
  r.failure = QuantileRegressionFailure::SingularMoments;
  EXPECT_NE(WriteQuantileResults(r, in).text.find("b(3)  =             81.48233\r\n"), std::string::npos);
}

TEST(QuantileText, FailuresAreReportedNotPrinted) {
  QuantileTextInputs in;
  in.percent = 25;
  in.regressorNames = {"a", "b", "c"};
  QuantileRegressionResult r = QuantileThreeParameters();
  r.status = NumericStatus::NumericalIssue;
  r.failure = QuantileRegressionFailure::SingularMoments;
  QuantileText out = WriteQuantileResults(r, in);
  EXPECT_FALSE(out.complete);
  EXPECT_TRUE(out.waldLabels.empty());
  EXPECT_EQ(out.text,
            "25% Quantile regression results:\r\n"
            "b(1)  =             1.500000\r\n"
            "b(2)  =             0.081234\r\n"
            "b(3)  =            -0.012300\r\n"
            "\r\n"
            "Due to the singularity of the X'X matrix, the t-values could not\r\n"
            "be computed! Consequently, Tavolin cannot continue.\r\n");
  // A variance that is not positive: the table's head stays in front.
  r.failure = QuantileRegressionFailure::NonPositiveVariance;
  out = WriteQuantileResults(r, in);
  EXPECT_EQ(out.text.rfind("25% Quantile regression results \r\n(t-values in parentheses)\r\n[p-values in "
                           "square brackets]\r\n25% Quantile regression results:\r\n",
                           0),
            0u)
      << out.text;
  for (QuantileRegressionFailure f : {QuantileRegressionFailure::NoObservations, QuantileRegressionFailure::ZeroScale,
                                      QuantileRegressionFailure::ZeroDensity, QuantileRegressionFailure::LinearProgram,
                                      QuantileRegressionFailure::StoredCountMismatch}) {
    r.failure = f;
    out = WriteQuantileResults(r, in);
    EXPECT_FALSE(out.complete);
    EXPECT_FALSE(out.text.empty());
    EXPECT_EQ(out.text.find("b(1)"), std::string::npos);
  }
  r.failure = QuantileRegressionFailure::ZeroScale;
  EXPECT_NE(QuantileFailureMessage(r).find("s = 0"), std::string::npos);
  // Values beyond single precision: the cause, not a program that could not be solved.
  r.failure = QuantileRegressionFailure::SinglePrecisionY;
  EXPECT_EQ(QuantileFailureMessage(r),
            "The values of Y lie beyond the range of the single-precision numbers the linear program works in "
            "(about 3.4E+38 in absolute value), so it cannot be solved: no estimates. Divide the variable by a "
            "power of ten and estimate again.");
  r.failure = QuantileRegressionFailure::SinglePrecisionX;
  EXPECT_NE(QuantileFailureMessage(r).find("The values of an X variable lie beyond"), std::string::npos);
}

}  // namespace
}  // namespace tav

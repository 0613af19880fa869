// The texts of the selection program: the identification check over the
// frequencies that mark its thresholds, the probit table, and the results
// table with an estimate on a bound and an unconfirmed simplex.
#include "text/selection/selection_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav {
namespace {

// Both ends of the frequency are tried, since too few zeros are as harmful as too few ones: 93
// ones leave 7 zeros and bring a warning like 6 ones, 97 leave 3 and fail like 4 ones.
TEST(SelectionText, IdentificationLinesByFrequency) {
  // The chosen range 1..100 whole, kx = 3, kz = 4.
  struct Case {
    int selected;
    const char* line;  // "" when no line follows the frequency
  };
  const Case cases[] = {
      {10, ""},
      {6, "WARNING: This frequency is too low! The model may not be sufficiently identified."},
      {4, "OOPS: The model is not identified!"},
      {93, "WARNING: This frequency is too high! The model may not be sufficiently identified."},
      {97, "OOPS: The model is not identified!"},
  };
  for (const Case& c : cases) {
    // The facts are set by position, so a change in the order of the struct's members changes what
    // these numbers mean, often without a compile error.
    SelectionSampleFacts f{1, 100, 1, 100, 100, c.selected, 3, 4, "D"};
    const std::string t = SelectionSampleText(f);
    EXPECT_EQ(t.find("minus"), std::string::npos);
    const std::string freq = "Frequency of D = 1: " + std::to_string(c.selected) + ".00\r\n";
    const size_t at = t.find(freq);
    // The test must stop here when the frequency is not found: npos plus the length would wrap to
    // a small offset, and the comparison below would look at unrelated text.
    ASSERT_NE(at, std::string::npos) << t;
    // The whole rest of the text is compared, so a second message after the expected one, or any
    // message for a frequency of 10, fails.
    EXPECT_EQ(t.substr(at + freq.size()), std::string(c.line) + (*c.line ? "\r\n" : "")) << c.selected;
  }
  // The range 1 to 100 holds 100 observations and 98 are used, which leaves the 2 missing values.
  SelectionSampleFacts f{1, 100, 1, 100, 98, 50, 3, 4, "D"};
  EXPECT_NE(SelectionSampleText(f).find("minus 2 missing values in between.\r\n"), std::string::npos);
  // Observations 2 to 100 are 99, as many as n, so a shorter range by itself does not count as
  // missing values.
  f.n = 99;
  f.first = 2;
  f.last = 100;
  const std::string one = SelectionSampleText(f);
  EXPECT_NE(one.find("Chosen subsample: Observations 2 to 100"), std::string::npos);
  EXPECT_EQ(one.find("minus"), std::string::npos);
}

TEST(SelectionText, ProbitTableAndItsRefusal) {
  // V is divided by the sample size before the root is taken: the first standard error is sqrt(4 /
  // 100) = 0.2, and -1.234568 / 0.2 gives the t-value -6.17.
  Eigen::MatrixXd V(2, 2);
  V << 4.0, 0.0, 0.0, 1.0;
  const ProbitResultsTable t =
      WriteProbitResults({"1", "AGE"}, Eigen::Vector2d(-1.234568, 0.03456789), V, -50.0, 100.0);
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.lines.size(), 3u);
  EXPECT_EQ(t.lines[0], "Z variables          c(.) (t-value)  [p-value]");
  EXPECT_EQ(t.lines[1], "Z(1)=1      -1.234568E+00   (-6.17)  [0.00000]");
  // A zero variance gives no t-value, so the table is refused. failedAt counts from 1 and names
  // the second parameter.
  V(1, 1) = 0.0;
  const ProbitResultsTable bad = WriteProbitResults({"1", "AGE"}, Eigen::Vector2d(1, 1), V, -50.0, 100.0);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.failedAt, 2);
}

// The probit step's end: a first step's astronomical percentage in exponent
// form; a separated selection equation named in the selection's own names.
TEST(SelectionText, ProbitEndAndSeparation) {
  DiscreteEstimate e;
  e.iterations = 1;
  e.change = 0.5;
  // expm1(85) is e^85 - 1, about 8.223E+36, and the factor 100 makes it the percentage 8.2230E+38.
  e.percentChange = 100 * std::expm1(85.0);
  EXPECT_NE(ProbitIterationReport(e, 1e-5).find("\r\nLast percentage change of the likelihood = 8.2230E+38\r\n"),
            std::string::npos);
  e.separation.found = true;
  // These indices count from 0, so 1 stands for the second name, z1, which the text calls c(2).
  e.separation.infinite = {1};
  e.separation.signs = {1};
  e.separation.predictors = {1};
  // The total of 300 comes from the length of this vector and the 10 from predictedCount; none of
  // the flags is set, so the text does not count them.
  e.separation.predicted.assign(300, false);
  e.separation.predictedCount = 10;
  EXPECT_EQ(ProbitSeparationText(e, {"x1", "z1", "1"}, "Dummy not missing[wage]"),
            "\r\nWARNING:\r\n Separation: the maximum likelihood estimates do not all exist.\r\n"
            "z1 predicts Dummy not missing[wage] perfectly for 10 of the 300 observations.\r\n"
            "No finite estimate exists for c(2) (z1): it is infinite.\r\n"
            "The observations predicted perfectly carry no further information.\r\nProgram aborted!\r\n");
}

TEST(SelectionText, ResultsSayWhatTheSimplexDid) {
  FimlResultsInputs in;
  in.names = {"b(1)", "r", "s"};
  in.theta = Eigen::Vector3d(1.5, 0.999999, 2.0);
  // With unit variances and n = 100 each standard error is 0.1, which makes the t-value of b(1)
  // 1.5 / 0.1 = 15.
  in.V = Eigen::Matrix3d::Identity();
  in.n = 100;
  in.logLikelihood = -123.5;
  in.bounds = {BoundSide::Interior, BoundSide::Upper, BoundSide::Interior};
  in.ending = IterationEnding::Converged;
  const FimlResultsText r = WriteFimlResults(in);
  ASSERT_TRUE(r.ok);
  // "on upper" widens the t-value column to 8.
  EXPECT_EQ(r.rows[0], "b(1)           1.500000   15.000 [0.00000]");
  // An estimate on a bound gets words in place of its t-value and p-value, although V holds a
  // variance for it.
  EXPECT_EQ(r.rows[1], "r              0.999999 on upper     bound");
  EXPECT_NE(r.text.find("WARNING: The solution lies on a parameter bound: r (upper)"), std::string::npos);
  EXPECT_EQ(r.text.find("without convergence"), std::string::npos);
  EXPECT_NE(r.text.find("Log-Likelihood = -123.5\r\nn = 100\r\n"), std::string::npos);

  // With no estimate on a bound, the ending alone has to bring the warning.
  in.bounds.assign(3, BoundSide::Interior);
  in.ending = IterationEnding::IterationLimit;
  const FimlResultsText limit = WriteFimlResults(in);
  EXPECT_NE(limit.text.find("WARNING: The simplex iteration stopped without convergence"), std::string::npos);
  EXPECT_NE(limit.text.find("exceeded the maximum"), std::string::npos);
  // Short of the maximum the values stand alone: no t-value, p-value or
  // variance, whatever V holds (none was made).
  in.showVariance = true;
  // An empty V also proves that it is not read here: the variance matrix is asked for, yet the
  // call must succeed without it.
  in.V = Eigen::MatrixXd();
  const FimlResultsText alone = WriteFimlResults(in);
  ASSERT_TRUE(alone.ok);
  EXPECT_EQ(alone.rows[0], "b(1)           1.500000");
  EXPECT_NE(alone.text.find("Parameters  Last values\r\n"), std::string::npos) << alone.text;
  EXPECT_NE(alone.text.find("[No t-values or p-values: they hold at the maximum only, which was not reached]"),
            std::string::npos);
  EXPECT_EQ(alone.text.find("variance matrix"), std::string::npos);
  in.showVariance = false;
  in.V = Eigen::Matrix3d::Identity();
  // The ending has to be Converged again before the last case, because V is not used after an
  // unfinished iteration and its negative variance would go unnoticed.
  in.ending = IterationEnding::Converged;
  EXPECT_EQ(WriteFimlResults(in).text.find("WARNING"), std::string::npos);
  in.V(2, 2) = -1;
  const FimlResultsText bad = WriteFimlResults(in);
  EXPECT_FALSE(bad.ok);
  // The third parameter, counted from 1, is the one whose variance was made negative.
  EXPECT_EQ(bad.failedAt, 3);
}

}  // namespace
}  // namespace tav

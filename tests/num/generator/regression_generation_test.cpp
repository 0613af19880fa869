// The generator's variates and its regression and discrete-choice data:
// reproducible to the bit from a seed; the continuous variates against
// scipy's distribution functions on 10^5 draws; the known parameters
// recovered by the suite's own least squares and discrete-choice estimators
// on 10,000 generated observations; and the refusals of designs that cannot
// give data.
#include <gtest/gtest.h>

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "num/discrete/discrete_models.h"
#include "num/generator/generator_variates.h"
#include "num/generator/regression_generation.h"
#include "num/regression/least_squares.h"
#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"

namespace tav {
namespace {

RegressionDesign TwoRegressors(int n, double b1, double b2, double b0) {
  RegressionDesign d;
  d.n = n;
  d.m = 2;
  d.B = {1, 0.5, 0, 1};
  d.a = {0, 0.25};
  d.codes = {1, 1};
  d.slopes = {b1, b2};
  d.intercept = b0;
  return d;
}

// Views the flat values as a matrix with n rows, stored column by column: Y in column 0, then the
// regressors. 6000 values at n = 2000 give 3 columns. Nothing is copied, so the GeneratedValues
// must outlive the map.
Eigen::Map<const Eigen::MatrixXd> AsMatrix(const GeneratedValues& g, int n) {
  return {g.values.data(), n, static_cast<Eigen::Index>(g.values.size()) / n};
}

TEST(GeneratorVariates, TheSameSeedGivesTheSameDataToTheBit) {
  const RegressionDesign d = TwoRegressors(500, 1, -1, 0.5);
  auto run = [&](uint32_t seed, CountModel model) {
    // A new source per call starts the stream again from the seed; a shared one would go on where
    // the last call stopped and the two runs would differ.
    VariateSource s(seed);
    return GenerateCountValues(d, model, 3, s).values;
  };
  auto linear = [&](uint32_t seed) {
    VariateSource s(seed);
    return GenerateRegressionValues(d, ErrorLaw::StudentT, 4, 2, s).values;
  };
  EXPECT_EQ(linear(7), linear(7));
  // Without this check a generator that ignored its seed would pass the equality above.
  EXPECT_NE(linear(7), linear(8));
  for (CountModel model : {CountModel::Logit, CountModel::Poisson, CountModel::NegativeBinomialProbit})
    EXPECT_EQ(run(11, model), run(11, model));
}

TEST(GeneratorVariates, ContinuousLawsPassTheKolmogorovSmirnovTest) {
  std::map<std::string, std::vector<std::pair<double, double>>> points;
  double critical = 0;
  for (const auto& row : test::ReferenceCells("generator", "variate_cdfs.csv")) {
    if (row.size() != 3 || row[0] == "law") continue;
    // The critical value travels in the same table as the distribution function, in a row of its
    // own, and must not become a point of a law. If that row is absent, critical stays 0 and the
    // assertion after the loop stops the test.
    if (row[0].starts_with("ks_critical")) {
      critical = test::ReferenceCellNumber(row[2]);
      continue;
    }
    points[row[0]].emplace_back(test::ReferenceCellNumber(row[1]), test::ReferenceCellNumber(row[2]));
  }
  ASSERT_GT(critical, 0);
  VariateSource s(20261220);
  // All laws draw from the one source, and the map runs through them in the order of their names,
  // chi2_4 first and t5 last. Adding or renaming a law therefore changes the draws of those that
  // come after it.
  const std::map<std::string, std::function<double()>> draws = {
      {"normal", [&] { return s.Normal(); }},      {"logistic", [&] { return *s.Logistic(); }},
      {"t5", [&] { return *s.StudentT(5); }},      {"t1", [&] { return *s.StudentT(1); }},
      {"chi2_4", [&] { return *s.ChiSquare(4); }}, {"exponential", [&] { return s.Exponential(); }}};
  ASSERT_EQ(points.size(), draws.size());
  constexpr int kDraws = 100000;
  for (const auto& [law, draw] : draws) {
    std::vector<double> x(kDraws);
    for (double& v : x) v = draw();
    std::sort(x.begin(), x.end());
    double distance = 0;
    for (const auto& [at, F] : points.at(law)) {
      // upper_bound counts the draws at or below the point, which is the empirical distribution
      // function there: 50,120 of 100,000 against F = 0.5 is a distance of 0.0012. The maximum
      // over the tabulated points cannot exceed the one over the whole line, so the critical value
      // of the full statistic still bounds it.
      const auto below = std::upper_bound(x.begin(), x.end(), at) - x.begin();
      distance = std::max(distance, std::fabs(static_cast<double>(below) / kDraws - F));
    }
    EXPECT_LT(distance, critical) << law;
  }
}

TEST(GeneratorVariates, DistributionFunctionsStayInsideTheUnitInterval) {
  EXPECT_EQ(NormalCDFClipped(0), 0.5);
  EXPECT_EQ(NormalCDFClipped(40), 1 - 1e-10);
  EXPECT_EQ(NormalCDFClipped(-40), 1e-10);
  // The ratio tests relative accuracy; a plain difference with this tolerance would accept 0 as
  // well. The value at -7 is smaller than the 1e-10 expected at -40, so 1e-10 replaces the extreme
  // tail and is not a floor under all results.
  EXPECT_NEAR(NormalCDFClipped(-7) / 1.279812543885835e-12, 1, 1e-6) << "a small tail passes unchanged";
  EXPECT_NEAR(NormalCDFClipped(-1.3) + NormalCDFClipped(1.3), 1, 1e-15);
  EXPECT_EQ(LogisticCDF(0), 0.5);
  // At 30 the upper tail is about 9e-14, already replaced by 1e-10. At 800 exp(x) itself is beyond
  // a double, and the result must still be the bound and not a NaN.
  for (double x : {30.0, 50.0, 800.0}) {
    EXPECT_EQ(LogisticCDF(x), 1 - 1e-10) << x;
    EXPECT_EQ(LogisticCDF(-x), 1e-10) << x;
  }
}

TEST(GeneratorVariates, ArgumentsOutsideTheirDomainGiveNoNumberAndSayWhy) {
  VariateSource s(3);
  struct Case {
    std::optional<double> draw;
    const char* title;
  };
  // The draws are taken while the table is being built, one after another from the same source.
  // The probabilities 0 and 1 are outside the domain, as the second Binomial and the
  // NegativeBinomial case show.
  const Case cases[] = {{s.StudentT(0), "Function tRnd(n)"},
                        {s.ChiSquare(0), "Function ChiSquareRnd(n)"},
                        {s.Binomial(0, 0.5), "Function BinomialRnd(n,p)"},
                        {s.Binomial(3, 1), "Function BinomialRnd(n,p)"},
                        {s.NegativeBinomial(1, 0), "Function NegBinRnd(m,p)"},
                        {s.Poisson(0), "Function PoissonRnd(lambda)"},
                        {s.Poisson(HUGE_VAL), "Function PoissonRnd(lambda)"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(c.draw) << c.title;
  }
  // The table's draws had all been made before its loop began, so a new refused call comes
  // directly before failure() is read.
  EXPECT_FALSE(s.Poisson(0));
  EXPECT_EQ(s.failure().text, "Invalid argument lambda");
  EXPECT_EQ(s.failure().title, "Function PoissonRnd(lambda)");
}

TEST(XFunctions, EachCodeGivesItsFunction) {
  struct Case {
    int code;
    double z, x;
  };
  // Codes 5 and 6 keep the positive and the negative part of z. Codes 7 and 8 are steps to -1
  // below zero and to 1 above it, and both give 0 at z = 0 itself. Codes outside 1 to 8, here 0
  // and 9, give 0.
  const Case cases[] = {{1, -1.5, -1.5}, {2, -1.5, 1.5}, {3, -1.5, 2.25}, {4, 1, std::exp(1.0)},
                        {5, -1.5, 0},    {5, 2, 2},      {6, -1.5, -1.5}, {6, 2, 0},
                        {7, -0.1, -1},   {7, 0, 0},      {8, 0, 0},       {8, 0.3, 1},
                        {8, -2, 0},      {0, 3, 0},      {9, 3, 0}};
  for (const Case& c : cases) EXPECT_EQ(XFunctionValue(c.z, c.code), c.x) << c.code << " at " << c.z;
}

// The data of a design follow it: X = F(a + BZ) with Y from the index, and
// the Logit's frequency is the mean model probability.
TEST(RegressionGeneration, ValuesFollowTheDesign) {
  RegressionDesign d = TwoRegressors(2000, 0, 0, 0);
  d.codes = {8, 4};
  VariateSource s(5);
  const GeneratedValues g = GenerateCountValues(d, CountModel::Logit, 1, s);
  ASSERT_TRUE(g.ok);
  const auto x = AsMatrix(g, d.n);
  ASSERT_EQ(x.cols(), 3);
  EXPECT_EQ(*g.frequency, 0.5) << "index 0 everywhere";
  EXPECT_TRUE(((x.col(1).array() == 0) || (x.col(1).array() == 1)).all());
  EXPECT_GT(x.col(2).minCoeff(), 0);
  // The mean of 2000 fair zero-one values has a standard deviation of about 0.011, so 0.04 leaves
  // room for more than three of them. The frequency above is a mean of probabilities and can be
  // compared exactly.
  EXPECT_NEAR(x.col(0).mean(), 0.5, 0.04);
  EXPECT_NEAR(x.col(1).mean(), 0.5, 0.04) << "Z(1) + Z(2)/2 > 0 half the time";

  // The index is 2Z(1) - Z(2) - 0.5, which spreads widely enough for probabilities near 0 and near
  // 1. Among 500 counts both ends, 0 and k, are then reached, and none lies outside.
  for (const int k : {2, 5}) {
    VariateSource b(k);
    const GeneratedValues y = GenerateCountValues(TwoRegressors(500, 2, -2, 0), CountModel::BinomialProbit, k, b);
    ASSERT_TRUE(y.ok);
    const auto counts = AsMatrix(y, 500).col(0);
    EXPECT_EQ(counts.minCoeff(), 0);
    EXPECT_EQ(counts.maxCoeff(), k);
  }
}

// A mean that underflows, an index that overflows, or a value of X beyond
// a double's range refuses the data set with a message; a Poisson mean's
// message names the observation and the term of the index to change.
TEST(RegressionGeneration, DesignsThatCannotGiveDataAreRefused) {
  VariateSource s(1);
  // With both slopes 0 the index is -800 at each observation, and exp(-800) is below the smallest
  // positive double. The first observation already fails, so the whole message is known
  // beforehand.
  const GeneratedValues underflow = GenerateCountValues(TwoRegressors(50, 0, 0, -800), CountModel::Poisson, 1, s);
  EXPECT_FALSE(underflow.ok);
  EXPECT_EQ(underflow.failure.text,
            "The Poisson mean exp(index) underflows to zero at observation 1: the index there is -800, and its "
            "largest term is the intercept -800. No data set has been made. Choose coefficients that keep the "
            "index between -700 and 700.");
  EXPECT_EQ(underflow.failure.title, "Underflow");
  // X(1) = |Z(1) + Z(2)/2| with slope 1000: the first observation where it passes 0.70978.
  RegressionDesign steep = TwoRegressors(50, 1000, 0, 0);
  steep.codes = {2, 1};
  const GeneratedValues over = GenerateCountValues(steep, CountModel::Poisson, 1, s);
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.failure.title, "Overflow");
  // Which observation fails first, and its X(1), depend on the draws, so the message is checked by
  // its fixed parts.
  EXPECT_NE(over.failure.text.find("overflows at observation "), std::string::npos) << over.failure.text;
  EXPECT_NE(over.failure.text.find("its largest term is slope 1 times X(1), 1000 x "), std::string::npos)
      << over.failure.text;

  // A desktop's decimal comma does not reach the message's numbers.
  {
    // The intercept -800.5 is chosen for its fraction: -800 prints without a decimal sign and
    // could not show the effect of the locale.
    test::CommaLocaleScope comma;
    const GeneratedValues halfway = GenerateCountValues(TwoRegressors(50, 0, 0, -800.5), CountModel::Poisson, 1, s);
    EXPECT_NE(halfway.failure.text.find("the index there is -800.5, and its largest term is the intercept -800.5."),
              std::string::npos)
        << halfway.failure.text;
  }

  RegressionDesign big = TwoRegressors(50, 1, 0, 0);
  // Code 4 makes X(1) = exp(800 + Z(1) + Z(2)/2), while a double ends near exp(709.78). Here the
  // regressor itself overflows, before any index is formed, and no partial data may be left in
  // values.
  big.a = {800, 0};
  big.codes = {4, 1};
  const GeneratedValues overflow = GenerateRegressionValues(big, ErrorLaw::Normal, 0, 1, s);
  EXPECT_FALSE(overflow.ok);
  EXPECT_EQ(overflow.failure.title, "Overflow");
  EXPECT_TRUE(overflow.values.empty());
}

// The known parameters come back, within three standard errors, from the
// suite's estimators on 10,000 generated observations (one seed for every
// case). The negative binomial estimator's index is minus the generator's: its
// p is F(x'b).
TEST(RegressionGeneration, EstimatorsRecoverTheKnownParameters) {
  constexpr int kN = 10000;
  constexpr uint32_t kSeed = 2026;
  auto regressors = [](const Eigen::Map<const Eigen::MatrixXd>& x) {
    Eigen::MatrixXd X(x.rows(), 3);
    // The constant goes last, so that coefficients 0 to 2 are slope 1, slope 2 and the intercept,
    // the order of the truth arrays below.
    X << x.col(1), x.col(2), Eigen::VectorXd::Ones(x.rows());
    return X;
  };
  struct Linear {
    ErrorLaw law;
    int k;
    double c;
  };
  for (const Linear& c :
       {Linear{ErrorLaw::Normal, 0, 1.5}, Linear{ErrorLaw::Logistic, 0, -1}, Linear{ErrorLaw::StudentT, 5, 2}}) {
    // Restarting from the seed in each case keeps its data independent of the cases before it, so
    // cases can be added or reordered.
    VariateSource s(kSeed);
    const RegressionDesign d = TwoRegressors(kN, 0.8, -1.2, 2.5);
    const GeneratedValues g = GenerateRegressionValues(d, c.law, c.k, c.c, s);
    ASSERT_TRUE(g.ok);
    LeastSquaresSpecification spec;
    spec.y = AsMatrix(g, kN).col(0);
    spec.X = regressors(AsMatrix(g, kN));
    const LeastSquaresResult r = EstimateLeastSquares(spec);
    ASSERT_EQ(r.status, NumericStatus::Success);
    const double truth[3] = {0.8, -1.2, 2.5};
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(r.b(i), truth[i], 3 * r.standardError(i)) << "law " << static_cast<int>(c.law) << " b" << i;
  }

  struct Count {
    CountModel generated;
    DiscreteModel estimated;
    int k;
    double sign;
  };
  for (const Count& c :
       {Count{CountModel::Logit, DiscreteModel::Logit, 1, 1}, Count{CountModel::Probit, DiscreteModel::Probit, 1, 1},
        Count{CountModel::Poisson, DiscreteModel::Poisson, 1, 1},
        Count{CountModel::BinomialLogit, DiscreteModel::BinomialLogit, 3, 1},
        Count{CountModel::NegativeBinomialLogit, DiscreteModel::NegativeBinomialLogit, 2, -1}}) {
    VariateSource s(kSeed);
    const RegressionDesign d = TwoRegressors(kN, 0.6, -0.4, 0.3);
    const GeneratedValues g = GenerateCountValues(d, c.generated, c.k, s);
    ASSERT_TRUE(g.ok);
    DiscreteEstimationInputs in;
    in.model = c.estimated;
    in.data.y = AsMatrix(g, kN).col(0);
    in.data.X = regressors(AsMatrix(g, kN));
    in.data.M = static_cast<int>(in.data.y.maxCoeff());
    in.data.m = c.k;
    const DiscreteEstimate e = EstimateDiscreteModel(in);
    ASSERT_TRUE(e.converged) << DiscreteModelName(c.estimated);
    const double truth[3] = {0.6, -0.4, 0.3};
    for (int i = 0; i < 3; ++i) {
      // V is on the scale of a single observation and has to be divided by the sample size: V(i,
      // i) = 4 gives a standard error of 0.02 at 10,000 observations.
      const double se = std::sqrt(e.V(i, i) / kN);
      // For the negative binomial the sign of -1 turns the expected values into -0.6, 0.4 and
      // -0.3, the intercept included.
      EXPECT_NEAR(e.b(i), c.sign * truth[i], 3 * se) << DiscreteModelName(c.estimated) << " b" << i;
    }
  }
}

}  // namespace
}  // namespace tav

// The GARCH likelihood against R (tests/reference/garch/garch_likelihood.R):
// maximised by the suite's simplex with either pre-sample rule, it must meet
// a by-hand maximisation of the same likelihood, the published DEM/GBP
// benchmark and fGarch; the outer-product variance must equal the one from
// exact scores (tests/reference/garch/garch_scores.py) in any units.
#include "num/timeseries/garch_likelihood.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "num/optim/nelder_mead.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

std::string Reference(const std::string& name) {
  return test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/garch/" + name);
}

std::vector<double> ReadSeries(const std::string& name) { return test::ReferenceSeries("garch", name); }

struct GarchLikelihoodReferenceRow {
  std::vector<double> theta;  // mu, d, gamma1, beta1
  double ll = 0.0;
  std::vector<double> V;  // 16 values row by row, or NA
};

std::map<std::string, GarchLikelihoodReferenceRow> ReadReferences() {
  std::istringstream csv(Reference("garch_likelihood.csv"));
  std::string line;
  std::getline(csv, line);
  std::map<std::string, GarchLikelihoodReferenceRow> rows;
  while (std::getline(csv, line)) {
    std::stringstream cells(line);
    std::string c;
    std::vector<std::string> f;
    while (std::getline(cells, c, ',')) f.push_back(c);
    GarchLikelihoodReferenceRow r;
    for (int i = 1; i <= 4; ++i) r.theta.push_back(std::stod(f[i]));
    r.ll = std::stod(f[5]);
    std::istringstream v(f[6]);
    std::string x;
    while (v >> x)
      if (x != "NA") r.V.push_back(std::stod(x));
    rows[f[0]] = r;
  }
  return rows;
}

// GARCH(1,1) around a constant mean; theta = (mu, d, gamma(1), beta(1)).
GarchModel ConstantMeanGarch11(const std::vector<double>& y, GarchPresample rule) {
  GarchModel m;
  m.k = 1;
  m.lags.groups[GarchLags::Garch] = {1};
  m.lags.groups[GarchLags::Arch] = {1};
  m.presample = rule;
  m.residuals = [&y](std::span<const double> b, std::vector<double>& e) {
    e.resize(y.size());
    for (size_t t = 0; t < y.size(); ++t) e[t] = y[t] - b[0];
    return true;
  };
  return m;
}

std::vector<double> Maximise(const GarchModel& model, std::vector<double> start) {
  SimplexInputs in;
  in.start = std::move(start);
  in.lower = {-10, 1e-8, 1e-8, 1e-8};
  in.upper = {10, 10, 0.9999, 0.9999};
  in.rules.r = 1e-15;
  in.rules.m = 30000;
  SimplexSequenceOptions opt;
  opt.maxRestarts = 200;
  const SimplexSequenceResult r =
      MinimizeSimplexSequence([&](std::span<const double> b) { return GarchObjective(model, b); }, in, opt);
  EXPECT_NE(r.ending, IterationEnding::EvaluationFailed);
  return r.best.b;
}

TEST(GarchLikelihood, MaximumMeetsRAndTheBenchmarks) {
  const auto refs = ReadReferences();
  struct Case {
    const char* series;
    GarchPresample rule;
    const char* reference;
    double rel;
  };
  const Case cases[] = {
      {"garch_dem2gbp_input.csv", GarchPresample::RepeatFirstVariance, "dem2gbp_repeat", 1e-6},
      {"garch_dax_input.csv", GarchPresample::RepeatFirstVariance, "dax_repeat", 1e-6},
      {"garch_dem2gbp_input.csv", GarchPresample::MeanSquaredError, "dem2gbp_mean", 1e-6},
      // The published estimates have six digits and fGarch stops at its own tolerance.
      {"garch_dem2gbp_input.csv", GarchPresample::MeanSquaredError, "dem2gbp_published", 1e-5},
      {"garch_dem2gbp_input.csv", GarchPresample::MeanSquaredError, "dem2gbp_fgarch", 1e-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const std::vector<double> y = ReadSeries(c.series);
    const GarchModel model = ConstantMeanGarch11(y, c.rule);
    const std::vector<double> b = Maximise(model, {0.0, 0.05, 0.5, 0.2});
    const GarchLikelihoodReferenceRow& ref = refs.at(c.reference);
    // The mean is near 0 and the likelihood flat in it: its digits are counted
    // against its standard error (about 0.01), not against its own size.
    for (int i = 0; i < 4; ++i)
      EXPECT_CLOSE(b[i], ref.theta[i], test::RelAbs(c.rel, i == 0 ? 1e-8 : 0.0)) << "parameter " << i + 1;
    EXPECT_CLOSE(-GarchObjective(model, b), ref.ll, test::Rel(1e-9));
  }
}

// The variance from the scores against one from exact scores (complex-step
// derivatives, tests/reference/garch/garch_scores.py), on the returns as
// given and as fractions (times 0.01): the steps follow the parameters'
// sizes, so d, a hundredth of its step of the returns in per cent once
// they are fractions, keeps its digits and every t-value stays.
TEST(GarchLikelihood, OuterProductVarianceMatchesExactScoresInAnyUnits) {
  const auto refs = ReadReferences();
  std::istringstream csv(Reference("garch_scores.csv"));
  std::string line;
  std::getline(csv, line);
  int cases = 0;
  while (std::getline(csv, line)) {
    std::stringstream cells(line);
    std::string name, scaleText, values;
    std::getline(cells, name, ',');
    std::getline(cells, scaleText, ',');
    std::getline(cells, values);
    const double scale = std::stod(scaleText);
    SCOPED_TRACE(name + " x " + scaleText);
    const bool dem = name.starts_with("dem");
    std::vector<double> y = ReadSeries(dem ? "garch_dem2gbp_input.csv" : "garch_dax_input.csv");
    for (double& v : y) v *= scale;
    const GarchModel model =
        ConstantMeanGarch11(y, dem ? GarchPresample::RepeatFirstVariance : GarchPresample::MeanSquaredError);
    std::vector<double> theta = refs.at(name).theta;
    theta[0] *= scale;
    theta[1] *= scale * scale;
    int done = 0;
    const GarchScoreResult s = GarchScores(model, theta, [&](int i) { EXPECT_EQ(i, ++done); });
    ASSERT_EQ(s.status, NumericStatus::Success);
    EXPECT_EQ(done, 4);
    const OuterProductResult v = OuterProductVariance(s.scores);
    ASSERT_EQ(v.status, NumericStatus::Success);
    std::istringstream ref(values);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double r = 0;
        ref >> r;
        EXPECT_CLOSE(v.V(i, j), r, test::Rel(1e-6)) << i << "," << j;
      }
    ++cases;
  }
  EXPECT_EQ(cases, 4);
}

// Returns whose standard deviation grows as e^(t/200), so that the last
// variances are some 22,000 times the first ones, on three scales: the
// t-values from the scores at the maximum equal those from exact scores
// (tests/reference/garch/garch_growing_variance.py) far beyond their
// printed digits. A difference step for d that follows the sample's mean
// square, which the late variances set, is as large as d itself and moved
// d's t-value in its second digit.
TEST(GarchLikelihood, TValuesHoldWhereTheVarianceGrowsThousandsOfTimes) {
  const std::vector<double> series = ReadSeries("garch_growing_variance_input.csv");
  ASSERT_EQ(series.size(), 1000u);
  const auto rows = test::ReferenceNumberRows("garch", "garch_growing_variance.csv");
  ASSERT_EQ(rows.size(), 3u);
  for (const std::vector<double>& row : rows) {
    ASSERT_EQ(row.size(), 10u);
    SCOPED_TRACE(row[0]);
    std::vector<double> y = series;
    for (double& v : y) v *= row[0];
    const GarchModel model = ConstantMeanGarch11(y, GarchPresample::RepeatFirstVariance);
    const std::vector<double> theta(row.begin() + 1, row.begin() + 5);
    EXPECT_CLOSE(-GarchObjective(model, theta), row[5], test::Rel(1e-12));
    const GarchScoreResult s = GarchScores(model, theta);
    ASSERT_EQ(s.status, NumericStatus::Success);
    const OuterProductResult v = OuterProductVariance(s.scores);
    ASSERT_EQ(v.status, NumericStatus::Success);
    for (int i = 0; i < 4; ++i)
      EXPECT_CLOSE(theta[i] / std::sqrt(v.V(i, i) / 1000.0), row[6 + i], test::Rel(1e-8)) << "parameter " << i + 1;
  }
}

// Four observations whose squared errors are 1, 4, 9 and 16 (mean 7.5).
GarchModel Tiny(GarchLags lags, int k = 1) {
  GarchModel m;
  m.k = k;
  m.lags = std::move(lags);
  m.residuals = [](std::span<const double>, std::vector<double>& e) {
    e = {1, -2, 3, -4};
    return true;
  };
  return m;
}

TEST(GarchLikelihood, VarianceRecursionAndItsPresampleRules) {
  const std::vector<double> e2 = {1, 4, 9, 16};
  GarchLags l;
  l.groups[GarchLags::Garch] = {1, 2};
  l.groups[GarchLags::Arch] = {1};
  const std::vector<double> w = {0.5, 0.2, 0.1, 0.3};  // d, r1(1), r1(2), r2(1)
  // The program's rule: V(1) = (d + beta s2)(1 + r1(1))(1 + r1(2)); V(2) takes V(1) for lag 2.
  const double V1 = (0.5 + 0.3 * 7.5) * 1.2 * 1.1;
  const double V2 = 0.5 + 0.3 * 1 + 0.2 * V1 + 0.1 * V1;
  GarchVarianceResult r = GarchConditionalVariances(e2, w, l, 1, GarchPresample::RepeatFirstVariance, 4);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_DOUBLE_EQ(r.V(0), V1);
  EXPECT_DOUBLE_EQ(r.V(1), V2);
  // The common rule: every pre-sample value is the mean squared error.
  r = GarchConditionalVariances(e2, w, l, 1, GarchPresample::MeanSquaredError, 4);
  EXPECT_DOUBLE_EQ(r.V(0), 0.5 + 0.3 * 7.5 + 0.2 * 7.5 + 0.1 * 7.5);
  // One coefficient in use: it is the ARCH one's slot that is kept, and it is 0.
  const std::vector<double> one = {0.5, 0.2};
  r = GarchConditionalVariances(e2, one, l, 1, GarchPresample::RepeatFirstVariance, 4);
  for (int t = 0; t < 4; ++t) EXPECT_DOUBLE_EQ(r.V(t), 0.5);
  // The one-step forecast: a fifth squared error of 0, the mean over four.
  const std::vector<double> e2f = {1, 4, 9, 16, 0};
  GarchLags arch1;
  arch1.groups[GarchLags::Arch] = {1};
  r = GarchConditionalVariances(e2f, std::vector<double>{0.5, 0.3}, arch1, 1, GarchPresample::RepeatFirstVariance, 4);
  EXPECT_DOUBLE_EQ(r.V(4), 0.5 + 0.3 * 16);
  EXPECT_DOUBLE_EQ(r.V(0), 0.5 + 0.3 * 7.5);
  // Seasonal ARCH with season 2 on top of ARCH lag 1: W'(t) = W(t) + s2 W(t - 2), W(1) before the sample.
  GarchLags sa = arch1;
  sa.groups[GarchLags::SeasonalArch] = {1};
  r = GarchConditionalVariances(e2, std::vector<double>{0.5, 0.3, 0.4}, sa, 2, GarchPresample::RepeatFirstVariance, 4);
  const double W1 = 0.3 * 7.5, W3 = 0.3 * 4;
  EXPECT_DOUBLE_EQ(r.V(0), 0.5 + W1 + 0.4 * W1);
  EXPECT_DOUBLE_EQ(r.V(2), 0.5 + W3 + 0.4 * W1);
}

// The recursion as its definition reads, one observation and one lag at a
// time with the test for a value before the sample at every term: the
// evaluation, which runs the later observations without the test and
// carries a first-order recursion in a register, must give the same bits,
// and the objective minus the sum of the terms made from them.
std::vector<double> VariancesByDefinition(const std::vector<double>& e2, const std::vector<double>& w,
                                          const GarchLags& lags, int season, GarchPresample rule) {
  const int T = static_cast<int>(e2.size());
  double sigma2 = 0.0;
  for (double v : e2) sigma2 += v;
  sigma2 /= T;
  const bool common = rule == GarchPresample::MeanSquaredError;
  // Coefficients in group order 1..4 (w[1..]), cut in the order ARCH, GARCH, seasonal ARCH, seasonal GARCH.
  std::array<std::vector<double>, 4> c;
  size_t i = 1;
  for (int g = 0; g < 4; ++g)
    for (size_t j = 0; j < lags.groups[g].size(); ++j) c[g].push_back(i < w.size() ? w[i++] : 0.0);
  const auto lagged = [&](int g, int t, int j, const std::vector<double>& x, double before) {
    const int s = t - (g == GarchLags::Garch || g == GarchLags::Arch ? 1 : season) * lags.groups[g][j];
    return c[g][j] * (s >= 0 ? x[s] : before);
  };
  std::vector<double> W(T, 0.0), V(T);
  for (int t = 0; t < T; ++t)
    for (int j = 0; j < static_cast<int>(c[GarchLags::Arch].size()); ++j)
      W[t] += lagged(GarchLags::Arch, t, j, e2, sigma2);
  if (!lags.groups[GarchLags::SeasonalArch].empty()) {
    double archSum = 0.0;
    for (double a : c[GarchLags::Arch]) archSum += a;
    std::vector<double> Ws = W;
    for (int t = 0; t < T; ++t)
      for (int j = 0; j < static_cast<int>(c[GarchLags::SeasonalArch].size()); ++j)
        Ws[t] += lagged(GarchLags::SeasonalArch, t, j, W, common ? archSum * sigma2 : W[0]);
    W = Ws;
  }
  for (int t = 0; t < T; ++t) V[t] = w[0] + W[t];
  for (int g : {GarchLags::Garch, GarchLags::SeasonalGarch})
    for (int t = 0; t < T; ++t)
      for (int j = 0; j < static_cast<int>(c[g].size()); ++j) V[t] += lagged(g, t, j, V, common ? sigma2 : V[0]);
  return V;
}

TEST(GarchLikelihood, LongSeriesGiveTheBitsOfTheRecursionAsDefined) {
  std::vector<double> y(600);
  for (size_t t = 0; t < y.size(); ++t) y[t] = 0.2 + std::sin(0.37 * static_cast<double>(t * t % 101)) * (1 + t % 7);
  struct Case {
    std::vector<int> garch, seasonalGarch, arch, seasonalArch;
    int season;
  };
  const Case cases[] = {{{}, {}, {1}, {}, 1},        {{1}, {}, {1}, {}, 1},      {{2}, {}, {1, 3}, {}, 1},
                        {{1, 2}, {}, {2, 1}, {}, 1}, {{1}, {1, 2}, {1}, {1}, 4}, {{}, {1}, {1}, {2}, 12}};
  for (const Case& k : cases)
    for (GarchPresample rule : {GarchPresample::RepeatFirstVariance, GarchPresample::MeanSquaredError}) {
      GarchLags l;
      l.groups[GarchLags::Garch] = k.garch;
      l.groups[GarchLags::SeasonalGarch] = k.seasonalGarch;
      l.groups[GarchLags::Arch] = k.arch;
      l.groups[GarchLags::SeasonalArch] = k.seasonalArch;
      GarchModel m;
      m.lags = l;
      m.season = k.season;
      m.presample = rule;
      m.residuals = [&y](std::span<const double> b, std::vector<double>& e) {
        e.resize(y.size());
        for (size_t t = 0; t < y.size(); ++t) e[t] = y[t] - b[0];
        return true;
      };
      std::vector<double> theta = {0.1, 0.3};
      for (int j = 0; j < l.count(); ++j) theta.push_back(0.05 + 0.1 / (j + 1));
      std::vector<double> e2(y.size());
      for (size_t t = 0; t < y.size(); ++t) e2[t] = (y[t] - theta[0]) * (y[t] - theta[0]);
      const std::vector<double> w(theta.begin() + 1, theta.end());
      const std::vector<double> V = VariancesByDefinition(e2, w, l, k.season, rule);
      const GarchVarianceResult r = GarchConditionalVariances(e2, w, l, k.season, rule, static_cast<int>(e2.size()));
      ASSERT_EQ(r.status, NumericStatus::Success);
      Eigen::VectorXd terms(static_cast<Eigen::Index>(y.size()));
      for (size_t t = 0; t < y.size(); ++t) {
        ASSERT_EQ(r.V(static_cast<Eigen::Index>(t)), V[t]) << t;
        terms(static_cast<Eigen::Index>(t)) = -0.5 * e2[t] / V[t] - 0.5 * std::log(V[t]) - 0.5 * std::log(2.0 * M_PI);
      }
      const GarchTerms L = GarchLogLikelihoodTerms(m, theta);
      ASSERT_EQ(L.status, NumericStatus::Success);
      EXPECT_EQ(L.terms, terms);
      EXPECT_EQ(GarchObjective(m, theta), -terms.sum());
    }
}

TEST(GarchLikelihood, InadmissiblePointsAreRejected) {
  GarchLags l;
  l.groups[GarchLags::Arch] = {1};
  GarchModel m = Tiny(l);
  EXPECT_LT(GarchObjective(m, std::vector<double>{0, 1, 1e-20}), 1e30);
  EXPECT_EQ(GarchObjective(m, std::vector<double>{0, 1, 1e-21}), 1e30);
  EXPECT_EQ(GarchObjective(m, std::vector<double>{0, 0, 0.5}), 1e30);
  EXPECT_EQ(GarchObjective(m, std::vector<double>{0, std::nan(""), 0.5}), 1e30);
  m.lower = {-1};
  m.upper = {1};
  EXPECT_LT(GarchObjective(m, std::vector<double>{1, 1, 0.5}), 1e30);  // a bound itself is admissible
  EXPECT_EQ(GarchObjective(m, std::vector<double>{1.0000001, 1, 0.5}), 1e30);
  m.residuals = [](std::span<const double>, std::vector<double>&) { return false; };
  EXPECT_EQ(GarchObjective(m, std::vector<double>{0, 1, 0.5}), 1e30);
}

TEST(GarchLikelihood, ScoresStepDownAndSingularInformationIsReported) {
  GarchLags l;
  l.groups[GarchLags::Arch] = {1};
  // d at 5e-5, where a difference step of its scale would leave the
  // admissible points: the scores in d and beta are exact there,
  // 0.5 (e^2/V - 1)/V times V's derivative (1, and the lagged square or
  // the mean square 7.5 before the sample).
  GarchModel m = Tiny(l);
  const std::vector<double> theta = {0.0, 5e-5, 0.5};
  GarchScoreResult s = GarchScores(m, theta);
  ASSERT_EQ(s.status, NumericStatus::Success);
  const double e[] = {1, -2, 3, -4};
  for (int t = 0; t < 4; ++t) {
    const double lagged = t == 0 ? 7.5 : e[t - 1] * e[t - 1];
    const double V = 5e-5 + 0.5 * lagged, dl = 0.5 * (e[t] * e[t] / V - 1.0) / V;
    EXPECT_CLOSE(s.scores(t, 1), dl, test::Rel(1e-14)) << t;
    EXPECT_CLOSE(s.scores(t, 2), dl * lagged, test::Rel(1e-14)) << t;
  }
  // A mean parameter the errors ignore has zero scores: the information matrix is singular.
  const OuterProductResult v = OuterProductVariance(s.scores);
  EXPECT_EQ(v.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(v.A.rows(), 3);
  // A mean whose every step away from the estimate cannot be evaluated.
  m.residuals = [](std::span<const double> b, std::vector<double>& e) {
    e = {1, -2, 3, -4};
    return b[0] == 0.0;
  };
  s = GarchScores(m, std::vector<double>{0.0, 1.0, 0.5});
  EXPECT_EQ(s.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(s.failedParameter, 1);
  EXPECT_EQ(OuterProductVariance(Eigen::MatrixXd(0, 3)).status, NumericStatus::InvalidInput);
}

// A coefficient's bound is scale-free; d's is counted in the variances' own
// units, so that a series in small units keeps its small d off the bound.
TEST(GarchLikelihood, WhichParametersLieOnTheirBound) {
  const std::vector<double> theta = {-0.5, 1e-9, 0.8, 1e-12, 2e-8};
  EXPECT_EQ(GarchParametersOnBound(theta, 1, 1.0), (std::vector<int>{1, 3}));
  EXPECT_EQ(GarchParametersOnBound(theta, 1, 1e-4), (std::vector<int>{3}));
  EXPECT_EQ(GarchParametersOnBound(theta, 2, 1.0), (std::vector<int>{3}));
  EXPECT_TRUE(GarchParametersOnBound(std::vector<double>{0.1, 0.2, 0.3}, 1, 1.0).empty());
}

TEST(GarchLikelihood, InformationCriteriaWithAndWithoutTheGaussianShift) {
  GarchCriteria c = GarchInformationCriteria(-100, 50, 3, kGaussianCriteriaShift);
  ASSERT_EQ(c.status, NumericStatus::Success);
  EXPECT_CLOSE(c.akaike, 1.282122934, test::Abs(5e-10));
  EXPECT_CLOSE(c.hannanQuinn, 1.325809490, test::Abs(5e-10));
  EXPECT_CLOSE(c.schwarz, 1.396844314, test::Abs(5e-10));
  c = GarchInformationCriteria(-100, 50, 3, 0.0);
  EXPECT_CLOSE(c.akaike, 4.120000000, test::Abs(5e-10));
  EXPECT_CLOSE(c.hannanQuinn, 4.163686556, test::Abs(5e-10));
  EXPECT_CLOSE(c.schwarz, 4.234721380, test::Abs(5e-10));
  for (double n : {0.0, 1.0}) EXPECT_EQ(GarchInformationCriteria(-1, n, 1, 0).status, NumericStatus::InvalidInput);
}

}  // namespace
}  // namespace tav

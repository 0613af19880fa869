// The SMINK density, its squared integral and criteria, the SMINK
// regression and the kernel regression against an independent numpy
// evaluation of their formulas (tests/reference/nonparametric/
// nonparametric_numpy.py) on the houses data set (price, sqft, bedrms).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "num/core/block_pool.h"
#include "num/nonparametric/kernel_exp.h"
#include "num/nonparametric/kernel_fit.h"
#include "num/nonparametric/kernel_regression.h"
#include "num/nonparametric/regression_grid.h"
#include "num/nonparametric/smink.h"
#include "num/nonparametric/smink_regression.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

struct Houses {
  Eigen::VectorXd price, sqft, bedrms;
  Eigen::MatrixXd one, two;  // sqft; sqft and bedrms
};

Houses LoadHouses() {
  const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");  // price, sqft, bedrms, baths
  Houses h;
  const auto n = static_cast<Eigen::Index>(rows.size());
  h.price.resize(n);
  h.sqft.resize(n);
  h.bedrms.resize(n);
  for (Eigen::Index t = 0; t < n; ++t) {
    h.price(t) = rows[static_cast<size_t>(t)][0];
    h.sqft(t) = rows[static_cast<size_t>(t)][1];
    h.bedrms(t) = rows[static_cast<size_t>(t)][2];
  }
  h.one = h.sqft;
  h.two.resize(n, 2);
  h.two << h.sqft, h.bedrms;
  return h;
}

// A criterion of the standardized variables in the units of the data: over
// the product of the standard deviations, `power` times.
SminkValue InDataUnits(const SminkSample& s, const SminkValue& v, int power = 1) {
  SminkValue r = v;
  for (int k = 0; k < power; ++k) r.value = SminkInDataUnits(s, r.value);
  return r;
}

std::string ReferenceKey(const std::string& head, double v) {
  std::string s = std::to_string(v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s += '0';
  return head + "_" + s;
}

TEST(SminkDensity, MatchesTheFormulasOnTheHouses) {
  const Houses h = LoadHouses();
  const auto ref = ReferenceValueTable("nonparametric", "smink_density.csv");
  const SminkSampleResult one = MakeSminkSample(h.one);
  const SminkSampleResult two = MakeSminkSample(h.two);
  ASSERT_EQ(one.failure, SminkFailure::None);
  ASSERT_EQ(two.failure, SminkFailure::None);
  BlockPool pool(3);
  const double p1[1] = {1800};
  const double p2[2] = {1800, 4};  // equal to observation 7 in both coordinates, to others in bedrms only
  const double off[2] = {2000, 3.5};
  for (const double g : {0.3, 0.6, 0.9, 1.0}) {
    SCOPED_TRACE(g);
    const auto check = [&](const std::string& name, const SminkValue& v) {
      ASSERT_TRUE(v.Ok()) << name << " " << SminkFailureText(v.failure);
      EXPECT_CLOSE(v.value, ref.at(ReferenceKey(name, g)), Rel(1e-11)) << name;
    };
    check("density_sqft", SminkDensityAt(one.sample, p1, g));
    check("density_sqft_bedrms", SminkDensityAt(two.sample, p2, g));
    check("density_sqft_bedrms_off", SminkDensityAt(two.sample, off, g));
    check("density_sqft_bedrms_leftout", SminkDensityAt(two.sample, p2, g, {}, SminkTerms::LeaveOutEqual));
    check("integral_sqft", InDataUnits(one.sample, SminkSquaredIntegral(one.sample, g)));
    check("integral_sqft_bedrms", InDataUnits(two.sample, SminkSquaredIntegral(two.sample, g, {}, &pool)));
    check("criterion_sqft", InDataUnits(one.sample, SminkDensityCriterion(one.sample, g, {}, &pool)));
    check("criterion_sqft_bedrms", InDataUnits(two.sample, SminkDensityCriterion(two.sample, g)));
  }
}

TEST(SminkDensity, SmallSampleLeavesEqualObservationsOutAndCountsTheDiagonalNTimes) {
  // The sample 1, 2, 4 at gamma = 0.5: at the sample point 2 the
  // criterion's rule drops its own term while the divisor stays 3; the
  // integral's diagonal counts three times (once would give about 0.128).
  const Eigen::MatrixXd x = (Eigen::MatrixXd(3, 1) << 1, 2, 4).finished();
  const SminkSample s = MakeSminkSample(x).sample;
  const double between[1] = {2.5}, onPoint[1] = {2};
  EXPECT_NEAR(SminkDensityAt(s, between, 0.5).value, 0.22780545246638675, 1e-15);
  EXPECT_NEAR(SminkDensityAt(s, between, 0.5, {}, SminkTerms::LeaveOutEqual).value, 0.22780545246638675, 1e-15);
  EXPECT_NEAR(SminkDensityAt(s, onPoint, 0.5, {}, SminkTerms::LeaveOutEqual).value, 0.10928893623597334, 1e-15);
  EXPECT_NEAR(InDataUnits(s, SminkSquaredIntegral(s, 0.5)).value, 0.209870800012491, 1e-15);
  // Within the unit tolerance the density is the normal one of the sample,
  // every observation counted; a tolerance of a parameter moves that edge.
  const double unit = SminkDensityAt(s, onPoint, 1).value;
  EXPECT_EQ(SminkDensityAt(s, onPoint, 1 - 1e-8).value, unit);
  EXPECT_NE(SminkDensityAt(s, onPoint, 1 - 1e-8, {1e-10}).value, unit);
}

TEST(SminkDensity, SaysWhyItCannotCompute) {
  const Eigen::MatrixXd constant = Eigen::MatrixXd::Constant(4, 1, 3.0);
  const Eigen::MatrixXd collinear = (Eigen::MatrixXd(3, 2) << 1, 2, 2, 4, 3, 6).finished();
  EXPECT_EQ(MakeSminkSample(Eigen::MatrixXd::Ones(1, 1)).failure, SminkFailure::TooFewObservations);
  EXPECT_EQ(MakeSminkSample(constant).failure, SminkFailure::ZeroSpread);
  EXPECT_EQ(MakeSminkSample(collinear).failure, SminkFailure::ZeroSpread);
  EXPECT_EQ(MakeSminkSample(Eigen::MatrixXd::Ones(3, 3)).failure, SminkFailure::BadDimension);

  const Eigen::MatrixXd x = (Eigen::MatrixXd(3, 1) << 1, 2, 4).finished();
  const SminkSample s = MakeSminkSample(x).sample;
  const double far[1] = {1e6}, mid[1] = {2};
  EXPECT_EQ(SminkDensityAt(s, mid, 1.01).failure, SminkFailure::WidthOutOfRange);
  EXPECT_EQ(SminkDensityAt(s, mid, 0).failure, SminkFailure::WidthOutOfRange);
  EXPECT_EQ(SminkSquaredIntegral(s, 1.5).failure, SminkFailure::WidthOutOfRange);
  EXPECT_EQ(SminkDensityAt(s, far, 0.5).failure, SminkFailure::Underflow);
  EXPECT_EQ(SminkDensityAt(s, far, 1).failure, SminkFailure::Underflow);
}

// Both variables times 1E-150 to 1E+150: det S (1E+-600) and the squared
// densities of the regression's weights leave the doubles, the estimates in
// the units of the data do not. The density is the one at scale 1 over the
// scale squared, the criteria (of the standardized variables) and the
// regression function those at scale 1, so the searches choose alike.
TEST(SminkDensity, BothVariablesScaledGiveTheEstimatesOfScaleOne) {
  const Houses h = LoadHouses();
  const SminkSample unit = MakeSminkSample(h.two).sample;
  const SminkRegressionSetup unitFit = MakeSminkRegression(h.price, h.two, 0.6);
  ASSERT_TRUE(unitFit.Ok());
  const double p2[2] = {1800, 4}, off[2] = {2000, 3.5};
  for (const double s : {1e-150, 1e70, 1e80, 1e100, 1e150}) {
    SCOPED_TRACE(s);
    const SminkSampleResult scaled = MakeSminkSample(h.two * s);
    ASSERT_EQ(scaled.failure, SminkFailure::None);
    const SminkRegressionSetup fit = MakeSminkRegression(h.price, h.two * s, 0.6);
    ASSERT_TRUE(fit.Ok());
    for (const double g : {0.3, 0.6, 1.0}) {
      SCOPED_TRACE(g);
      for (const double* point : {p2, off}) {
        const double at[2] = {point[0] * s, point[1] * s};
        EXPECT_CLOSE(SminkDensityAt(scaled.sample, at, g).value * s * s, SminkDensityAt(unit, point, g).value,
                     Rel(1e-12));
        EXPECT_CLOSE(SminkRegressionAt(fit.model, at, g).value, SminkRegressionAt(unitFit.model, point, g).value,
                     Rel(1e-12));
      }
      EXPECT_CLOSE(SminkDensityCriterion(scaled.sample, g).value, SminkDensityCriterion(unit, g).value, Rel(1e-12));
      EXPECT_CLOSE(SminkRegressionCriterion(fit.model, g).value, SminkRegressionCriterion(unitFit.model, g).value,
                   Rel(1e-12));
    }
  }
}

TEST(SminkGridSearch, TakesTheLaterPointOnATieAndRefusesBadGrids) {
  const auto flat = [](double) { return SminkValue{SminkFailure::None, 1.0}; };
  const SminkGridSearch tie = SearchSminkGamma(0.5, 3, flat);
  ASSERT_TRUE(tie.Ok());
  EXPECT_EQ(tie.gammas, (std::vector<double>{0.5, 0.75, 1}));
  EXPECT_EQ(tie.best, 1);
  const auto bowl = [](double g) { return SminkValue{SminkFailure::None, (g - 0.6) * (g - 0.6)}; };
  EXPECT_NEAR(SearchSminkGamma(0.2, 5, bowl).best, 0.6, 1e-15);

  EXPECT_EQ(SearchSminkGamma(0.5, 1, flat).failure, SminkFailure::TooFewGridPoints);
  EXPECT_EQ(SearchSminkGamma(0.5, 40000, flat).failure, SminkFailure::TooManyGridPoints);
  EXPECT_EQ(SearchSminkGamma(1.2, 3, flat).failure, SminkFailure::WidthOutOfRange);
  EXPECT_EQ(SearchSminkGamma(0, 3, flat).failure, SminkFailure::WidthOutOfRange);
  int calls = 0;
  const SminkGridSearch stopped = SearchSminkGamma(0.5, 5, flat, [&](int, int) { return ++calls < 2; });
  EXPECT_EQ(stopped.failure, SminkFailure::Cancelled);
  EXPECT_EQ(stopped.gammas.size(), 2U);
  const auto failing = [](double g) { return SminkValue{g > 0.7 ? SminkFailure::Underflow : SminkFailure::None, 0}; };
  EXPECT_EQ(SearchSminkGamma(0.5, 3, failing).failure, SminkFailure::Underflow);
}

TEST(SminkRegression, MatchesTheFormulasAndIsTheLeastSquaresLineAtUnitWidths) {
  const Houses h = LoadHouses();
  const auto ref = ReferenceValueTable("nonparametric", "smink_regression.csv");
  BlockPool pool(3);
  const double p1[1] = {2000}, p2[2] = {2000, 3};
  for (const double delta : {0.6, 1.0}) {
    const SminkRegressionSetup one = MakeSminkRegression(h.price, h.one, delta, {}, &pool);
    const SminkRegressionSetup two = MakeSminkRegression(h.price, h.two, delta);
    ASSERT_TRUE(one.Ok() && two.Ok());
    for (const double g : {0.4, 0.8, 1.0}) {
      SCOPED_TRACE(ReferenceKey(std::to_string(delta), g));
      const auto check = [&](const std::string& name, const SminkValue& v) {
        ASSERT_TRUE(v.Ok()) << name << " " << SminkFailureText(v.failure);
        EXPECT_CLOSE(v.value, ref.at(ReferenceKey(ReferenceKey(name, delta), g)), Rel(1e-10)) << name;
      };
      check("at_sqft", SminkRegressionAt(one.model, p1, g));
      check("at_sqft_bedrms", SminkRegressionAt(two.model, p2, g));
      check("criterion_sqft", InDataUnits(one.model.sample, SminkRegressionCriterion(one.model, g, &pool), 2));
      check("criterion_sqft_bedrms", InDataUnits(two.model.sample, SminkRegressionCriterion(two.model, g), 2));
    }
  }
  // gamma = delta = 1: the line itself, to the last bit, at any point.
  const SminkRegressionSetup unit = MakeSminkRegression(h.price, h.two, 1);
  for (const auto& point : {std::array<double, 2>{1500, 3}, std::array<double, 2>{2600, 3}}) {
    EXPECT_EQ(SminkRegressionAt(unit.model, point.data(), 1).value, SminkLeastSquaresLine(unit.model, point.data()));
  }
}

TEST(SminkRegression, RefusesACollinearOrConstantX) {
  const Eigen::VectorXd y = (Eigen::VectorXd(4) << 1, 2, 3, 5).finished();
  const Eigen::MatrixXd constant = Eigen::MatrixXd::Constant(4, 1, 2.0);
  EXPECT_EQ(MakeSminkRegression(y, constant, 1).failure, SminkFailure::ZeroSpread);
  const Eigen::MatrixXd twoX = (Eigen::MatrixXd(4, 2) << 1, 3, 2, 5, 3, 7, 4, 9).finished();  // x2 = 2 x1 + 1
  EXPECT_FALSE(MakeSminkRegression(y, twoX, 1).Ok());
}

TEST(KernelRegression, MatchesTheFormulasWithAndWithoutTheBiasCorrection) {
  const Houses h = LoadHouses();
  const auto ref = ReferenceValueTable("nonparametric", "kernel_regression.csv");
  const KernelRegressionSetup one = MakeKernelRegression(h.price, h.one, {false});
  const KernelRegressionSetup two = MakeKernelRegression(h.price, h.two, {false, true});
  const KernelRegressionSetup discrete = MakeKernelRegression(h.price, h.bedrms, {true});
  ASSERT_EQ(one.status, NumericStatus::Success);
  ASSERT_EQ(two.status, NumericStatus::Success);
  ASSERT_EQ(discrete.status, NumericStatus::Success);
  const double p1[1] = {2000}, p2[2] = {2000, 3}, p3[1] = {4};
  const double own[1] = {h.sqft(3)};
  const std::vector<double> grid = {0.5, 1.0, 2.0};
  for (const double c : grid) {
    SCOPED_TRACE(c);
    EXPECT_CLOSE(KernelRegressionAt(one.data, p1, c).value, ref.at(ReferenceKey("at_sqft", c)), Rel(1e-10));
    EXPECT_CLOSE(KernelRegressionAt(two.data, p2, c).value, ref.at(ReferenceKey("at_sqft_bedrms", c)), Rel(1e-10));
    EXPECT_CLOSE(KernelRegressionAt(discrete.data, p3, c).value, ref.at(ReferenceKey("at_bedrms", c)), Rel(1e-10));
    EXPECT_CLOSE(KernelRegressionAt(one.data, own, c, 3).value, ref.at(ReferenceKey("leftout3_sqft", c)), Rel(1e-10));
  }
  // X near 1E-150 or 1E+150, whose variance matrix has a determinant
  // beyond the doubles, give the estimate of the X at scale 1.
  for (const double scale : {1e-150, 1e150}) {
    const KernelRegressionSetup scaled = MakeKernelRegression(h.price, h.two * scale, {false, true});
    ASSERT_EQ(scaled.status, NumericStatus::Success) << scale;
    const double at[2] = {p2[0] * scale, p2[1] * scale};
    EXPECT_CLOSE(KernelRegressionAt(scaled.data, at, 1.0).value, ref.at(ReferenceKey("at_sqft_bedrms", 1.0)),
                 Rel(1e-10))
        << scale;
  }
  BlockPool pool(4);
  // On the discrete bedrms every observation shares its value with others,
  // which stay in its leave-one-out estimate.
  for (const auto& [data, name] : {std::pair{&one.data, "cv_sqft"}, std::pair{&two.data, "cv_sqft_bedrms"},
                                   std::pair{&discrete.data, "cv_bedrms"}}) {
    const KernelCrossValidation cv = CrossValidateBandwidth(*data, grid, &pool);
    ASSERT_EQ(cv.status, NumericStatus::Success);
    for (size_t j = 0; j < grid.size(); ++j) {
      EXPECT_CLOSE(cv.mse[j], ref.at(ReferenceKey(name, grid[j])), Rel(1e-10)) << name;
    }
    // The same digits on one thread as on four.
    const KernelCrossValidation serial = CrossValidateBandwidth(*data, grid);
    EXPECT_EQ(serial.mse, cv.mse);
    EXPECT_EQ(serial.best, cv.best);
  }
}

TEST(KernelRegression, FitChoosesCAndComparesWithLeastSquares) {
  const Houses h = LoadHouses();
  const auto ref = ReferenceValueTable("nonparametric", "kernel_regression.csv");
  const KernelRegressionSetup one = MakeKernelRegression(h.price, h.one, {false});
  const KernelRegressionSetup two = MakeKernelRegression(h.price, h.two, {false, true});
  const std::vector<double> grid = BandwidthGrid(0.5, 2.0, 4);
  for (const auto& [data, name] : {std::pair{&one.data, "fit_sqft"}, std::pair{&two.data, "fit_sqft_bedrms"}}) {
    SCOPED_TRACE(name);
    const KernelFit fit = FitKernelRegression(*data, grid);
    ASSERT_EQ(fit.status, NumericStatus::Success);
    const std::string key = name;
    EXPECT_EQ(fit.figures.bestC, ref.at(key + "_c"));
    EXPECT_CLOSE(fit.figures.bestMse, ref.at(key + "_mse"), Rel(1e-10));
    EXPECT_CLOSE(fit.figures.olsSsr, ref.at(key + "_ssr"), Rel(1e-10));
    EXPECT_CLOSE(fit.olsBeta(fit.olsBeta.size() - 1), ref.at(key + "_constant"), Rel(1e-10));
    EXPECT_CLOSE(fit.olsBeta(0), ref.at(key + "_slope"), Rel(1e-10));
    EXPECT_CLOSE(fit.figures.yVariance * 14, fit.figures.olsTss, Rel(1e-15));
  }
  // An X that is constant leaves least squares singular.
  KernelRegressionData flat = one.data;
  flat.x.setConstant(3);
  EXPECT_EQ(FitKernelRegression(flat, grid).status, NumericStatus::NumericalIssue);
}

// Stopping distance on speed, whose speeds repeat: observation i alone
// leaves its estimate, as the sentence of the result text and the help
// says, and the criterion and the chosen c are the numpy script's; leaving
// out every car of the same speed would choose another c.
TEST(KernelRegression, CrossValidationOnRepeatedSpeedsLeavesOutOneObservation) {
  EXPECT_NE(std::string(kKernelLeaveOneOutRule)
                .find("from all the other observations, those at the same value of X "
                      "included"),
            std::string::npos);
  const auto rows = ReferenceNumberRows("nonparametric", "cars.csv");
  const auto n = static_cast<Eigen::Index>(rows.size());
  Eigen::VectorXd dist(n);
  Eigen::MatrixXd speed(n, 1);
  for (Eigen::Index t = 0; t < n; ++t) {
    speed(t, 0) = rows[static_cast<size_t>(t)][0];
    dist(t) = rows[static_cast<size_t>(t)][1];
  }
  const auto ref = ReferenceValueTable("nonparametric", "kernel_regression.csv");
  const KernelRegressionSetup setup = MakeKernelRegression(dist, speed, {false});
  ASSERT_EQ(setup.status, NumericStatus::Success);
  const std::vector<double> grid = BandwidthGrid(0.1, 2.0, 20);
  const KernelFit fit = FitKernelRegression(setup.data, grid);
  ASSERT_EQ(fit.status, NumericStatus::Success);
  EXPECT_CLOSE(fit.figures.bestC, ref.at("fit_cars_c"), Rel(1e-12));
  EXPECT_CLOSE(fit.figures.bestMse, ref.at("fit_cars_mse"), Rel(1e-10));
  const auto rules = ReferenceValueTable("nonparametric", "leave_out_rules.csv");
  EXPECT_CLOSE(fit.figures.bestC, rules.at("kernel_cars_alone_c"), Rel(1e-12));
  EXPECT_GT(std::abs(fit.figures.bestC - rules.at("kernel_cars_same_x_out_c")), 0.3);
  const KernelCrossValidation cv = CrossValidateBandwidth(setup.data, grid);
  ASSERT_EQ(cv.mse.size(), grid.size());
  for (size_t j = 0; j < grid.size(); ++j) {
    const std::string key = "cv_cars_" + std::to_string((j + 1) / 10) + "." + std::to_string((j + 1) % 10);
    EXPECT_CLOSE(cv.mse[j], ref.at(key), Rel(1e-10)) << key;
  }
}

// The SMINK criteria on the houses' bedrooms (3 or 4 each): every house with
// as many bedrooms leaves the estimate at X(t), as the sentences of the
// help say, and house t alone leaving it would give other values.
TEST(SminkCriteria, OnRepeatedValuesLeaveOutEveryObservationEqualToX) {
  for (const char* rule : {kSminkDensityLeaveOutRule, kSminkRegressionLeaveOutRule})
    EXPECT_NE(std::string(rule).find("without the observations equal to X(t)"), std::string::npos) << rule;
  const Houses h = LoadHouses();
  const auto ref = ReferenceValueTable("nonparametric", "leave_out_rules.csv");
  const Eigen::MatrixXd bedrms = h.bedrms;
  const SminkSampleResult sample = MakeSminkSample(bedrms);
  ASSERT_EQ(sample.failure, SminkFailure::None);
  const SminkRegressionSetup regression = MakeSminkRegression(h.price, bedrms, 0.6);
  ASSERT_TRUE(regression.Ok());
  for (const double g : {0.4, 0.8}) {
    SCOPED_TRACE(g);
    const SminkValue density = InDataUnits(sample.sample, SminkDensityCriterion(sample.sample, g));
    const SminkValue fit = InDataUnits(sample.sample, SminkRegressionCriterion(regression.model, g), 2);
    ASSERT_TRUE(density.Ok());
    ASSERT_TRUE(fit.Ok());
    EXPECT_CLOSE(density.value, ref.at(ReferenceKey("smink_density_bedrms_same_x_out", g)), Rel(1e-11));
    EXPECT_CLOSE(fit.value, ref.at(ReferenceKey("smink_regression_bedrms_same_x_out", g)), Rel(1e-11));
    EXPECT_GT(std::abs(density.value - ref.at(ReferenceKey("smink_density_bedrms_alone", g))), 0.5);
    EXPECT_GT(std::abs(fit.value - ref.at(ReferenceKey("smink_regression_bedrms_alone", g))), 1000);
  }
}

TEST(KernelRegression, SaysWhatItCannotCompute) {
  const Eigen::VectorXd y = (Eigen::VectorXd(3) << 1, 2, 4).finished();
  const Eigen::MatrixXd x = (Eigen::MatrixXd(3, 1) << 0, 1, 2).finished();
  EXPECT_EQ(MakeKernelRegression(y, Eigen::MatrixXd::Ones(3, 1), {false}).status, NumericStatus::NumericalIssue);
  EXPECT_EQ(MakeKernelRegression(y.head(1), x.topRows(1), {false}).status, NumericStatus::InvalidInput);
  const KernelRegressionData d = MakeKernelRegression(y, x, {false}).data;
  const double far[1] = {1e9};
  EXPECT_EQ(KernelRegressionAt(d, far, 0.1).status, NumericStatus::NumericalIssue);
  EXPECT_EQ(CrossValidateBandwidth(d, {1e-6}).status, NumericStatus::NumericalIssue);
  // Two observations leave least squares with two coefficients no residual
  // degree of freedom: no fit to compare.
  const KernelRegressionData two = MakeKernelRegression(y.head(2), x.topRows(2), {false}).data;
  EXPECT_EQ(FitKernelRegression(two, {1.0}).status, NumericStatus::InvalidInput);
  EXPECT_EQ(FitKernelRegression(d, {1.0}).status, NumericStatus::Success);
  EXPECT_EQ(BandwidthGrid(1, 2, 3), (std::vector<double>{1, 1.5, 2}));
  EXPECT_EQ(BandwidthGrid(1, 2, 1), (std::vector<double>{1}));
}

TEST(KernelExp, IsCloseToExpAndAlikeOnBothPaths) {
  // Across the whole range, the subnormal results and the underflow to 0
  // included; four a time (where the processor can) against one a time.
  std::vector<double> x;
  for (double v = -760; v <= 5; v += 0.37) x.push_back(v);
  x.push_back(-745.2);
  x.push_back(-708.2);
  x.push_back(0);
  std::vector<double> column(x.size());
  KernelExpColumn(x.data(), column.data(), static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) {
    double one = 0;
    KernelExpColumn(&x[i], &one, 1);
    EXPECT_EQ(column[i], one) << x[i];
    const double e = std::exp(x[i]);
    if (e < 2.3e-308) {
      EXPECT_EQ(column[i], e) << x[i];  // subnormal or 0: as the C library gives it
    } else {
      EXPECT_CLOSE(column[i], e, Rel(4e-16)) << x[i];
    }
  }
}

TEST(RegressionGrid, NamesTheFirstPointWhereTheEstimateFails) {
  // The kernel regression of the houses on sqft with a tiny constant: far
  // beyond the data every weight underflows.
  const Houses h = LoadHouses();
  const KernelRegressionData d = MakeKernelRegression(h.price, h.one, {false}).data;
  const PointEstimate kernel = [&](const double* x, double& v) {
    const KernelRegressionValue m = KernelRegressionAt(d, x, 0.05);
    v = m.value;
    return m.status == NumericStatus::Success;
  };
  std::vector<double> values;
  BlockPool pool(3);
  ASSERT_EQ(EvaluateCurve(1065, 3000, 200, kernel, values, &pool).status, NumericStatus::Success);
  EXPECT_EQ(values.size(), 200U);
  EXPECT_EQ(values.front(), KernelRegressionAt(d, std::array<double, 1>{1065}.data(), 0.05).value);
  const GridEvaluation far = EvaluateCurve(1065, 9000, 3, kernel, values);
  EXPECT_EQ(far.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(far.failedX, 5032.5);
  EXPECT_EQ(EvaluateCurve(0, 1, 1, kernel, values).status, NumericStatus::InvalidInput);

  SurfaceGrid grid{"sqft", "bedrms", 1000, 3000, 3, 4, 3, 2, {}};
  const KernelRegressionData d2 = MakeKernelRegression(h.price, h.two, {false, true}).data;
  const PointEstimate surface = [&](const double* x, double& v) {
    const KernelRegressionValue m = KernelRegressionAt(d2, x, 1);
    v = m.value;
    return m.status == NumericStatus::Success;
  };
  ASSERT_EQ(EvaluateSurface(grid, surface, &pool).status, NumericStatus::Success);
  const double corner[2] = {3000, 4};  // x outer: the last value is the upper corner
  EXPECT_EQ(grid.values.back(), KernelRegressionAt(d2, corner, 1).value);
}

TEST(RegressionGrid, GridButtonsStayWithinTwoAnd16Bits) {
  const std::vector<std::tuple<GridButton, int, int>> cases = {
      {GridButton::Down, 2, 2},      {GridButton::Up, 32767, 32767},
      {GridButton::Up, 9, 10},       {GridButton::TimesTen, 5000, 32767},
      {GridButton::TimesTen, 3, 30}, {GridButton::Tenth, 15, 2},
      {GridButton::Tenth, 25, 3},    {GridButton::Tenth, 14, 2},
      {GridButton::Tenth, 200, 20},
  };
  for (const auto& [button, from, to] : cases) EXPECT_EQ(GridCountAfter(button, from), to) << from;
  // A plot grid's side: 10 at least, and the surface within 16 bits.
  const std::vector<std::tuple<GridButton, int, int, int>> plot = {
      {GridButton::Down, 10, 1, 10},     {GridButton::Down, 11, 29, 10},   {GridButton::Up, 200, 1, 201},
      {GridButton::Up, 32767, 1, 32767}, {GridButton::Up, 1129, 29, 1129}, {GridButton::Up, 1128, 29, 1129},
  };
  for (const auto& [button, from, other, to] : plot) EXPECT_EQ(PlotGridCountAfter(button, from, other), to) << from;
}

}  // namespace
}  // namespace tav::test

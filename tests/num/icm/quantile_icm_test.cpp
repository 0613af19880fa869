// The ICM test and estimator of a quantile regression against an
// independent numpy implementation of the formulas on Longley's data, with
// gretl's median and 25 % regression quantiles as the parameter values.
#include "num/icm/quantile_icm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tests/support/reference_tables.h"

namespace tav {
namespace {

struct LongleyQuantileData {
  Eigen::VectorXd y;
  Eigen::MatrixXd X, raw;  // X: constant, GNP, unemployment; raw: the instruments GNP, unemployment
};

LongleyQuantileData LongleyForIcm() {
  const auto rows = test::ReferenceNumberRows("icm", "quantile_icm_longley.csv");
  LongleyQuantileData out;
  const auto n = static_cast<Eigen::Index>(rows.size());
  out.y.resize(n);
  out.X.resize(n, 3);
  out.raw.resize(n, 2);
  for (Eigen::Index t = 0; t < n; ++t) {
    const auto& r = rows[static_cast<size_t>(t)];
    out.y(t) = r[0];
    out.X.row(t) << 1, r[1], r[2];
    out.raw.row(t) << r[1], r[2];
  }
  return out;
}

Eigen::VectorXd StartValues(double q) {
  Eigen::VectorXd b(3);
  for (const auto& r : test::ReferenceNumberRows("icm", "quantile_icm_start.csv"))
    if (r[0] == q) b(static_cast<int>(r[1]) - 1) = r[2];
  return b;
}

// case -> quantity -> index -> value
using IcmReference = std::map<std::string, std::map<std::string, std::map<int, double>>>;
IcmReference IcmReferenceValues() {
  IcmReference ref;
  const auto cells = test::ReferenceCells("icm", "quantile_icm.csv");
  for (size_t t = 1; t < cells.size(); ++t)
    ref[cells[t][0]][cells[t][1]][test::ReferenceCellInt(cells[t][2])] = test::ReferenceCellNumber(cells[t][3]);
  return ref;
}

void ExpectRelative(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-11 * std::max(1.0, std::abs(expected))) << what;
}

struct IcmReferenceCase {
  const char* name;
  IcmTestSettings settings;
  double scale;  // d of the arctangent
};

const IcmReferenceCase kIcmCases[] = {
    {"median_sincos", {0.5, 5.0, 100, IcmWeight::CosSin, 43210.0}, 1.0},
    {"median_exp", {0.5, 1.0, 50, IcmWeight::Exp, 777.0}, 1.0},
    {"q25_sincos_d2", {0.25, 2.0, 80, IcmWeight::CosSin, 31415.0}, 2.0},
};

TEST(QuantileIcm, TestAndObjectiveAgreeWithTheIndependentImplementation) {
  const LongleyQuantileData data = LongleyForIcm();
  const IcmReference ref = IcmReferenceValues();
  for (const IcmReferenceCase& c : kIcmCases) {
    SCOPED_TRACE(c.name);
    const auto& r = ref.at(c.name);
    const Eigen::VectorXd b = StartValues(c.settings.q);
    const IcmInstruments v = BoundedIcmInstruments(data.raw, c.scale);
    ASSERT_EQ(v.status, NumericStatus::Success);
    for (const auto& [t, value] : r.at("v1")) ExpectRelative(v.v(t - 1, 0), value, "v");
    const Eigen::VectorXd u = QuantileResiduals(data.y, data.X, b);
    for (const auto& [t, value] : r.at("psi")) EXPECT_EQ(QuantilePsi(u(t - 1), c.settings.q), value) << t;
    const Eigen::MatrixXd x = HypercubePoints(c.settings.m, 2, c.settings.c, c.settings.seed);
    for (const auto& [j, value] : r.at("x1")) EXPECT_EQ(x(j - 1, 0), value) << j;
    std::vector<int> order(16);
    for (int t = 0; t < 16; ++t) order[static_cast<size_t>(t)] = t;
    const Eigen::VectorXd z = IcmMomentValues(c.settings.weight, c.settings.q, u, v.v, x, order, 0, 16);
    for (const auto& [j, value] : r.at("z")) ExpectRelative(z(j - 1), value, "z");

    const QuantileIcmTest test = RunQuantileIcmTest(data.y, data.X, b, v.v, c.settings);
    ASSERT_EQ(test.status, NumericStatus::Success);
    ExpectRelative(test.i1, r.at("I1").at(0), "I(1)");
    ExpectRelative(test.simulatedI2, r.at("simulatedI2").at(0), "simulated I(2)");
    ExpectRelative(test.exactI2, r.at("exactI2").at(0), "exact I(2)");
    ExpectRelative(test.simulated, r.at("simulated").at(0), "statistic, simulated I(2)");
    ExpectRelative(test.exact, r.at("exact").at(0), "statistic, exact I(2)");

    // Four residuals adjusted, the other twelve held at the start values.
    const IcmObjectiveData o = PrepareIcmObjective(data.y, data.X, b, v.v, c.settings, 4,
                                                   Eigen::Vector3d::Constant(-1e9), Eigen::Vector3d::Constant(1e9));
    const Eigen::Vector3d moved = b + Eigen::Vector3d(3.0, -0.0005, 0.02);
    ExpectRelative(IcmObjective(o, moved.data(), false), r.at("objective").at(0), "objective");
    EXPECT_EQ(IcmObjective(o, moved.data(), true), static_cast<float>(r.at("objective").at(0)));
  }
}

// The statistics and the integrals I(1) and simulated I(2) are means over
// m random points: the errors each run reports from its own points match
// the spread of each over 400 point sets (each a seed), and they are a large share of the statistic
// at the default m = 100 for the statistics (the standard deviation of an estimated standard
// deviation from 400 values is 3.5 %: the bounds are five of those).
TEST(QuantileIcm, MonteCarloErrorsMatchTheSpreadOverPointSets) {
  const LongleyQuantileData data = LongleyForIcm();
  const Eigen::VectorXd b = StartValues(0.5);
  const IcmInstruments v = BoundedIcmInstruments(data.raw, 1);
  for (IcmWeight weight : {IcmWeight::CosSin, IcmWeight::Exp}) {
    SCOPED_TRACE(weight == IcmWeight::Exp ? "exp" : "sin + cos");
    const int sets = 400;
    double sum[4] = {0, 0, 0, 0}, squares[4] = {0, 0, 0, 0}, errors[4] = {0, 0, 0, 0};
    for (int k = 0; k < sets; ++k) {
      const QuantileIcmTest t = RunQuantileIcmTest(
          data.y, data.X, b, v.v, {0.5, weight == IcmWeight::Exp ? 1.0 : 5.0, 100, weight, 1000.0 + k});
      ASSERT_EQ(t.status, NumericStatus::Success);
      const double values[4] = {t.simulated, t.exact, t.i1, t.simulatedI2};
      const double error[4] = {t.simulatedError, t.exactError, t.i1Error, t.simulatedI2Error};
      for (int i = 0; i < 4; ++i) {
        sum[i] += values[i];
        squares[i] += values[i] * values[i];
        errors[i] += error[i] / sets;
      }
    }
    const char* const names[4] = {"statistic, simulated I(2)", "statistic, exact I(2)", "I(1)", "simulated I(2)"};
    for (int i = 0; i < 4; ++i) {
      const double mean = sum[i] / sets;
      const double spread = std::sqrt((squares[i] - sets * mean * mean) / (sets - 1));
      EXPECT_NEAR(errors[i] / spread, 1, 0.18) << names[i];
      if (i < 2) {
        EXPECT_GT(errors[i] / mean, 0.1) << names[i];
      }
    }
  }
  Eigen::VectorXd one(1);
  one << 2;
  EXPECT_TRUE(std::isnan(RatioMonteCarloError(one, one)));
  // A constant denominator divides the error of the mean.
  const Eigen::Vector4d a(1, 2, 3, 6);
  EXPECT_NEAR(RatioMonteCarloError(a, Eigen::Vector4d::Constant(2)), std::sqrt(14.0 / 12) / 2, 1e-15);
}

TEST(QuantileIcm, PsiHasUnitMeanSquareUnderTheNull) {
  struct Case {
    double q, u, psi;
  };
  const Case cases[] = {{0.5, 2, 1},
                        {0.5, -1e-300, -1},
                        {0.5, 0, 0},
                        {0.25, 1, 0.5773502691896258},
                        {0.25, -1, -1.7320508075688774},
                        {0.25, 0, -0.5773502691896258},
                        {0.499, 1, 1}};
  for (const Case& c : cases) EXPECT_NEAR(QuantilePsi(c.u, c.q), c.psi, 1e-15) << c.q << " " << c.u;
  // q = 0.25: P(u < 0) = 0.25 gives E psi^2 = 0.75/3 + 0.25*3 = 1.
  EXPECT_NEAR(0.75 * std::pow(QuantilePsi(1, 0.25), 2) + 0.25 * std::pow(QuantilePsi(-1, 0.25), 2), 1, 1e-15);
}

TEST(QuantileIcm, PointsRepeatForASeedAndCutOneStream) {
  const Eigen::MatrixXd a = HypercubePoints(4, 2, 3, 1234);
  EXPECT_EQ(a, HypercubePoints(4, 2, 3, 1234));
  EXPECT_NE(a, HypercubePoints(4, 2, 3, 1235));
  const Eigen::MatrixXd line = HypercubePoints(8, 1, 3, 1234);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(a(k / 2, k % 2), line(k, 0)) << k;
  EXPECT_LE(a.cwiseAbs().maxCoeff(), 3);
}

TEST(QuantileIcm, ExactI2ClosedForms) {
  Eigen::MatrixXd v(2, 2);
  v << 0.3, -1.2, 0.0, 1e-40;
  EXPECT_EQ(ExactIcmI2(IcmWeight::CosSin, v, 5), 1);
  // Row 2: both factors 1 (one zero, one below the cut); row 1: sinh(2y)/(2y).
  const double g1 = std::sinh(2 * 1.5) / (2 * 1.5), g2 = std::sinh(-2 * 6.0) / (-2 * 6.0);
  EXPECT_NEAR(ExactIcmI2(IcmWeight::Exp, v, 5), (g1 * g2 + 1) / 2, 1e-12 * g1 * g2);
  // The simulated integral of the exp weight tends to it.
  const Eigen::MatrixXd x = HypercubePoints(20000, 2, 0.5, 99);
  EXPECT_NEAR(SimulatedIcmI2(IcmWeight::Exp, v, x), ExactIcmI2(IcmWeight::Exp, v, 0.5), 0.02);
}

TEST(QuantileIcm, OrderPutsTheSmallestAbsoluteResidualsFirstAndKeepsTies) {
  Eigen::VectorXd u(6);
  u << 3, -1, 0.5, 1, -0.5, 2;
  EXPECT_EQ(OrderByAbsoluteResidual(u, 1), (std::vector<int>{2, 1, 0, 3, 4, 5}));
  // Among equal values the earlier position wins as the exchanges have left
  // them: observation 3 has moved before observation 1 by then.
  EXPECT_EQ(OrderByAbsoluteResidual(u, 4), (std::vector<int>{2, 4, 3, 1, 0, 5}));
}

TEST(QuantileIcm, InstrumentsRefuseAConstantColumn) {
  Eigen::MatrixXd raw(4, 3);
  raw << 1, 7, 2, 2, 7, 4, 3, 7, 8, 4, 7, 16;
  const IcmInstruments v = BoundedIcmInstruments(raw, 1);
  EXPECT_EQ(v.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(v.constant, std::vector<int>{1});
  EXPECT_EQ(v.v.size(), 0);
  const IcmInstruments kept = BoundedIcmInstruments(raw.leftCols(1), 2);
  ASSERT_EQ(kept.status, NumericStatus::Success);
  // (1..4 - 2.5) / sd(1..4) = -1.1619 ... 1.1619
  EXPECT_NEAR(kept.v(0, 0), std::atan(2 * -1.5 / std::sqrt(5.0 / 3)), 1e-7);
  EXPECT_NEAR(kept.v(3, 0), -kept.v(0, 0), 1e-7);
}

TEST(QuantileIcm, DecisionIsTakenOnTheDoubleValue) {
  struct Case {
    double t;
    int rejections;
  };
  const Case cases[] = {{4.26, 1}, {static_cast<float>(4.26), 2}, {3.23, 0}, {static_cast<float>(3.23), 1}, {0.5, 0},
                        {100, 2}};
  for (const Case& c : cases) EXPECT_EQ(IcmRejections(c.t), c.rejections) << c.t;
}

TEST(QuantileIcm, AdjustedShareRoundsHalvesToEven) {
  EXPECT_EQ(AdjustedCount(25, 10), 2);
  EXPECT_EQ(AdjustedCount(25, 6), 2);
  EXPECT_EQ(AdjustedCount(25, 2), 0);
  EXPECT_EQ(AdjustedCount(100, 16), 16);
}

class QuantileIcmEstimation : public ::testing::Test {
 protected:
  QuantileIcmEstimation() : data_(LongleyForIcm()), start_(StartValues(0.5)) {
    v_ = BoundedIcmInstruments(data_.raw, 1).v;
    lower_ = start_ - Eigen::Vector3d(2000, 0.01, 0.5);
    upper_ = start_ + Eigen::Vector3d(2000, 0.01, 0.5);
  }
  IcmObjectiveData Objective(int f) const {
    return PrepareIcmObjective(data_.y, data_.X, start_, v_, {0.5, 5, 100, IcmWeight::CosSin, 43210}, f, lower_,
                               upper_);
  }
  LongleyQuantileData data_;
  Eigen::VectorXd start_, lower_, upper_;
  Eigen::MatrixXd v_;
};

TEST_F(QuantileIcmEstimation, ObjectiveIsRejectedOnlyOutsideTheBox) {
  const IcmObjectiveData o = Objective(4);
  EXPECT_LT(IcmObjective(o, lower_.data(), true), kIcmOutsideBox);
  EXPECT_LT(IcmObjective(o, upper_.data(), true), kIcmOutsideBox);
  Eigen::Vector3d out = upper_;
  out(2) = std::nextafter(out(2), 1e300);
  EXPECT_EQ(IcmObjective(o, out.data(), true), kIcmOutsideBox);
  EXPECT_EQ(IcmObjective(o, start_.data(), true), IcmObjective(o, start_.data(), true));
}

TEST_F(QuantileIcmEstimation, MinimisesTheStatisticAndCountsSignSwitches) {
  const IcmObjectiveData o = Objective(4);
  const QuantileIcmEstimate e = EstimateQuantileIcm(o, start_, {0.001, 10000});
  // The simplex shrinks onto one step of the objective: a flat simplex,
  // which is no minimum, and no probe beside it finds a lower value.
  EXPECT_EQ(e.simplexStop, IterationEnding::Flat);
  EXPECT_EQ(e.ending, IterationEnding::Flat);
  EXPECT_EQ(e.lowerCoordinate, -1);
  EXPECT_EQ(e.b, e.stop);
  EXPECT_EQ(e.held, 12);
  EXPECT_LE(e.value, e.startValue);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e.b(i), lower_(i));
    EXPECT_LE(e.b(i), upper_(i));
  }
  // The held residuals' signs at the estimates, counted independently.
  const Eigen::VectorXd before = QuantileResiduals(data_.y, data_.X, start_);
  const Eigen::VectorXd after = QuantileResiduals(data_.y, data_.X, e.b);
  int switches = 0;
  for (int j = 4; j < 16; ++j) {
    const int t = o.order[static_cast<size_t>(j)];
    switches += (before(t) > 0) != (after(t) > 0) || (before(t) < 0) != (after(t) < 0);
  }
  EXPECT_EQ(e.signSwitches, switches);
  EXPECT_EQ(switches, 0);
  EXPECT_FALSE(e.genuine());
  EXPECT_EQ(static_cast<float>(e.statistic), static_cast<float>(e.value));
  // No held residual changed its sign, so the statistic and its error are
  // the test's at the estimates.
  const QuantileIcmTest t = RunQuantileIcmTest(data_.y, data_.X, e.b, v_, {0.5, 5, 100, IcmWeight::CosSin, 43210});
  EXPECT_NEAR(e.statistic, t.exact, 1e-12 * t.exact);
  EXPECT_NEAR(e.statisticError, t.exactError, 1e-9 * t.exactError);
  EXPECT_GT(e.statisticError, 0);
}

TEST_F(QuantileIcmEstimation, OnlyAConvergedRunWithoutSwitchesIsGenuine) {
  QuantileIcmEstimate e;
  for (IterationEnding ending : kIterationEndings)
    for (int switches : {0, 1}) {
      e.ending = ending;
      e.signSwitches = switches;
      EXPECT_EQ(e.genuine(), ending == IterationEnding::Converged && switches == 0);
    }
  for (int f : {0, 16}) {
    const QuantileIcmEstimate bad = EstimateQuantileIcm(Objective(f), start_, {0.001, 100});
    EXPECT_EQ(bad.status, NumericStatus::InvalidInput);
    EXPECT_FALSE(bad.genuine());
  }
}

// Food expenditure on income and a constant at the 25 % regression
// quantile: the simplex from the quantile estimates stops on a flat step of
// the objective right beside its start, where moving the constant alone
// lowers the objective (the numpy values of quantile_icm_engel.py).
TEST(QuantileIcm, AStopOnAStepIsNoMinimumAndTheLowerPointFoundIsTheEstimate) {
  const auto rows = test::ReferenceNumberRows("icm", "quantile_icm_engel_data.csv");
  const auto n = static_cast<Eigen::Index>(rows.size());
  Eigen::VectorXd y(n);
  Eigen::MatrixXd X(n, 2), raw(n, 1);
  for (Eigen::Index t = 0; t < n; ++t) {
    const auto& r = rows[static_cast<size_t>(t)];
    y(t) = r[1];
    X.row(t) << r[0], 1;
    raw(t, 0) = r[0];
  }
  std::map<std::string, std::map<int, double>> ref;
  const auto cells = test::ReferenceCells("icm", "quantile_icm_engel.csv");
  for (size_t t = 1; t < cells.size(); ++t)
    ref[cells[t][0]][test::ReferenceCellInt(cells[t][1])] = test::ReferenceCellNumber(cells[t][2]);
  const Eigen::Vector2d start(ref["start"][1], ref["start"][2]);
  const Eigen::Vector2d lower(0, 0), upper(1, 200);
  const IcmObjectiveData o =
      PrepareIcmObjective(y, X, start, BoundedIcmInstruments(raw, 1).v, {0.25, 5, 100, IcmWeight::CosSin, 50000},
                          AdjustedCount(10, 235), lower, upper);
  const Eigen::Vector2d moved[] = {{0, -4}, {0, -6}, {-0.005, 0}};
  for (int i = 0; i < 3; ++i) {
    const Eigen::Vector2d b = start + moved[i];
    EXPECT_NEAR(IcmObjective(o, b.data(), true), ref["moved"][i + 1], 1e-6) << i;
  }
  EXPECT_NEAR(IcmObjective(o, start.data(), true), ref["objective"][0], 1e-6);

  const QuantileIcmEstimate e = EstimateQuantileIcm(o, start, {0.001, 10000});
  EXPECT_EQ(e.simplexStop, IterationEnding::Flat);
  EXPECT_NE(e.ending, IterationEnding::Converged);
  EXPECT_FALSE(e.genuine());
  EXPECT_LE(std::abs(e.stop(0) - start(0)) + std::abs(e.stop(1) - start(1)), 0.01) << "beside the start";
  // The lower point the probes found beside the stop is the estimate:
  // the stop moved in the constant alone, as low as the moves above.
  EXPECT_EQ(e.lowerCoordinate, 1);
  EXPECT_EQ(e.b(0), e.stop(0));
  EXPECT_LT(e.value, e.stopValue);
  EXPECT_LE(e.value, ref["moved"][2] + 1e-6);
  EXPECT_EQ(IcmObjective(o, e.b.data(), true), e.value);
}

}  // namespace
}  // namespace tav

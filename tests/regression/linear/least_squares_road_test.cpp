// The least-squares road without windows: a quarterly model with lags, a
// forecast period and time polynomials, built as a value; what the
// estimator is given, and the series and files that come out of it.
#include "regression/linear/least_squares_road.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/dataset_commit.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "num/regression/time_polynomials.h"
#include "tests/regression/handover_kills.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Y and X over 24 quarters from 1990.1; Y unknown in the last two quarters
// (the forecast period), which the sample 1..22 leaves out.
struct Quarterly {
  ModelSpec model;
  Eigen::MatrixXd data;
};

Quarterly QuarterlyModel(bool polynomials) {
  Quarterly q;
  q.data.resize(24, 2);
  for (int t = 1; t <= 24; ++t) q.data.row(t - 1) << 3 + 0.2 * t + std::sin(1.3 * t), 1 + std::cos(0.4 * t) + 0.05 * t;
  q.data(22, 0) = kDefaultMissingValueCode;
  q.data(23, 0) = kDefaultMissingValueCode;
  ModelSpec& m = q.model;
  m.dataType = 2;
  m.firstYear = 1990;
  m.periodsPerYear = 4;
  m.observations = 24;
  m.sampleFirst = 1;
  m.sampleLast = 22;
  m.y = {{1, "Y", {1}}};
  m.x = {{2, "X", {0, 2}}};
  if (polynomials) {
    m.polynomials = {true, 2, false};
    m.constants = {{ConstantKind::Intercept, 0, "1"},
                   {ConstantKind::TimePolynomial, 1, "Cheb.Pol(1)"},
                   {ConstantKind::TimePolynomial, 2, "Cheb.Pol(2)"}};
  } else {
    m.constantChoice.intercept = true;
    m.constants = {{ConstantKind::Intercept, 0, "1"}};
  }
  return q;
}

TEST(LeastSquaresRoad, InputsCoverTheEstimationRangeAfterTheLags) {
  const Quarterly q = QuarterlyModel(false);
  const LinearModelData d = GatherLinearModel(q.model, q.data, kDefaultMissingValueCode);
  // Terms: LAG1[Y], X, LAG2[X], 1; the largest lag takes two quarters off.
  ASSERT_EQ(d.regressors.cols(), 4);
  EXPECT_EQ(d.estimationFirst, 3);
  EXPECT_EQ(d.largestYLag, 1);
  EXPECT_TRUE(d.interceptChosen);
  EXPECT_TRUE(d.trendColumns.empty());
  const LeastSquaresSpecification spec = LeastSquaresInputs(d);
  ASSERT_EQ(spec.y.size(), 20);  // observations 3..22
  EXPECT_EQ(spec.y(0), q.data(2, 0));
  EXPECT_EQ(spec.X(0, 0), q.data(1, 0));  // Y lagged once at observation 3
  EXPECT_EQ(spec.X(0, 2), q.data(0, 1));  // X lagged twice
  EXPECT_TRUE(spec.timeSeries);
  EXPECT_EQ(spec.missingCode, kDefaultMissingValueCode);
}

TEST(LeastSquaresRoad, SeriesCoverEveryObservationAndTheForecastPeriod) {
  const Quarterly q = QuarterlyModel(false);
  const LinearModelData d = GatherLinearModel(q.model, q.data, kDefaultMissingValueCode);
  const LeastSquaresSession s = RunLeastSquares(d, "summary\r\n", LeastSquaresTextOptions{});
  ASSERT_TRUE(s.estimated);
  EXPECT_EQ(s.result.n, 20);
  EXPECT_EQ(s.text.rfind("summary\r\n", 0), 0u);

  const std::string folder = test::MakeTempFolder("lsroad");
  SeriesSet x{d.regressorNames, d.regressors};
  ASSERT_TRUE(WriteVariableFile(fs::path(folder) / "X.TMP", x));
  ASSERT_TRUE(WriteModelDescriptionFile(fs::path(folder) / "MODEL.TMP", {"Dependent (Y) variable:"}));
  EXPECT_TRUE(WriteLeastSquaresHandOver(folder, d, s).empty());

  const auto u = ReadSingleSeriesFile(fs::path(folder) / "U.TMP", 24);
  const auto g = ReadSingleSeriesFile(fs::path(folder) / "G.TMP", 24);
  ASSERT_TRUE(u && g);
  EXPECT_EQ(u->name, "OLS Residual of Y");
  EXPECT_EQ(g->name, "OLS Response of Y");
  // Before the lags reach: no value in either series.
  for (int t : {0, 1}) {
    EXPECT_EQ(u->values(t), kDefaultMissingValueCode);
    EXPECT_EQ(g->values(t), kDefaultMissingValueCode);
  }
  // Inside the sample the residuals are those of the estimation.
  EXPECT_DOUBLE_EQ(u->values(2), s.result.residuals(0));
  EXPECT_DOUBLE_EQ(g->values(2) + u->values(2), q.data(2, 0));
  // Observation 23: its regressors known (Y lagged is that of 22), Y
  // missing: a fitted value and no residual. Observation 24: Y lagged is
  // missing, so neither.
  EXPECT_EQ(u->values(22), kDefaultMissingValueCode);
  EXPECT_DOUBLE_EQ(g->values(22), d.regressors.row(22).dot(s.result.b));
  EXPECT_EQ(u->values(23), kDefaultMissingValueCode);
  EXPECT_EQ(g->values(23), kDefaultMissingValueCode);

  EXPECT_EQ(test::ReadWholeFile(folder + "/DG.TMP"), test::ReadWholeFile(folder + "/X.TMP"));
  EXPECT_EQ(*ReadModelRoute(fs::path(folder) / "ROUTE.TMP"), "LINFIT");
  const auto waldRead = ReadWaldInputs(fs::path(folder) / "WALDT.TMP");
  ASSERT_TRUE(waldRead);
  const WaldInputs* wald = &waldRead.value();
  EXPECT_EQ(wald->n, 20);
  EXPECT_EQ(wald->estimates, s.result.b);
  ASSERT_TRUE(wald->W);
  EXPECT_EQ(*wald->W, s.result.W);
  const auto inverse = ReadInverseMomentFile(fs::path(folder) / "x1xinv.tmp", 4);
  ASSERT_TRUE(inverse);
  EXPECT_EQ(*inverse, s.result.xtxInverse);
  // MODEL.TMP keeps the summary's lines and gets the equation and the table.
  const auto model = ReadModelDescriptionFile(fs::path(folder) / "MODEL.TMP");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->front(), "Dependent (Y) variable:");
  EXPECT_EQ((*model)[2], "Model:");
  EXPECT_FALSE(fs::exists(folder + "/NLTREND.TMP"));
  EXPECT_EQ(ReadSessionLines(fs::path(folder) / "OUTPUT.TMP")->front(), "summary");
}

TEST(LeastSquaresRoad, TrendIsTheInterceptAndThePolynomialPartOfTheFit) {
  const Quarterly q = QuarterlyModel(true);
  const LinearModelData d = GatherLinearModel(q.model, q.data, kDefaultMissingValueCode);
  ASSERT_EQ(d.trendColumns, (std::vector<int>{3, 4, 5}));
  const LeastSquaresSession s = RunLeastSquares(d, "", LeastSquaresTextOptions{});
  ASSERT_TRUE(s.estimated);
  const std::string folder = test::MakeTempFolder("lstrend");
  ASSERT_TRUE(WriteVariableFile(fs::path(folder) / "X.TMP", {d.regressorNames, d.regressors}));
  EXPECT_TRUE(WriteLeastSquaresHandOver(folder, d, s).empty());
  const auto trend = ReadTrendFile(fs::path(folder) / "NLTREND.TMP", 24);
  ASSERT_TRUE(trend);
  EXPECT_EQ(trend->name, "Nonlinear time trend in Y");
  // The polynomials run over the estimation range 3..22 (n = 20 there).
  const Eigen::VectorXd& b = s.result.b;
  for (int t = 3; t <= 22; ++t) {
    const double expected = b(3) + b(4) * ChebPolValue(t - 2, 1, 20) + b(5) * ChebPolValue(t - 2, 2, 20);
    EXPECT_NEAR(trend->values(t - 1), expected, 1e-12 * (1 + std::abs(expected))) << t;
  }
  EXPECT_EQ(trend->values(0), kDefaultMissingValueCode);
  EXPECT_EQ(trend->values(23), kDefaultMissingValueCode);
}

TEST(LeastSquaresRoad, SingularModelWritesNoResults) {
  Quarterly q = QuarterlyModel(false);
  q.model.x = {{2, "X", {0, 0}}};  // the same regressor twice
  const LinearModelData d = GatherLinearModel(q.model, q.data, kDefaultMissingValueCode);
  const LeastSquaresSession s = RunLeastSquares(d, "summary", LeastSquaresTextOptions{});
  EXPECT_FALSE(s.estimated);
  EXPECT_EQ(s.text, "summary" + MulticollinearityText());
  EXPECT_EQ(s.failureTitle, " Attempt to invert a singular matrix!");
  const std::string folder = test::MakeTempFolder("lssingular");
  WriteLeastSquaresHandOver(folder, d, s);
  for (const char* name : {"ROUTE.TMP", "WALDT.TMP", "OUTPUT.TMP", "U.TMP", "MODEL.TMP"})
    EXPECT_FALSE(fs::exists(fs::path(folder) / name)) << name;
}

// Sums of squares beyond the doubles are named for what they are: one Y
// of 1e300 (at the last observation, so that no lag of it is a regressor)
// makes no X variables multicollinear.
TEST(LeastSquaresRoad, AnOverflowingYIsNamedNotCalledMulticollinear) {
  Quarterly q = QuarterlyModel(false);
  q.data(21, 0) = 1e300;
  const LinearModelData d = GatherLinearModel(q.model, q.data, kDefaultMissingValueCode);
  const LeastSquaresSession s = RunLeastSquares(d, "summary", LeastSquaresTextOptions{});
  EXPECT_FALSE(s.estimated);
  EXPECT_EQ(s.result.failure, LeastSquaresFailure::ResponseSumsOverflow);
  EXPECT_EQ(s.text, "summary" + SumsOverflowText(true));
  EXPECT_EQ(s.text.find("multicollinear, i.e."), std::string::npos);
  // The form's title names the overflow too, not a singular matrix.
  EXPECT_EQ(s.failureTitle, " The sums of squares exceed the range of the numbers!");
}

// A later estimation of another model (without the time polynomials, so
// that its set has no trend) killed at each step of its hand-over, or
// failing on one file: POSTFIT sees the earlier model's files or the later
// one's, never some of each.
struct LeastSquaresEnd {
  LinearModelData data;
  LeastSquaresSession session;
  std::string x;  // X.TMP as the model forms leave it
};
LeastSquaresEnd QuarterlyEnd(bool polynomials) {
  const Quarterly q = QuarterlyModel(polynomials);
  LeastSquaresEnd e{
      GatherLinearModel(q.model, q.data, kDefaultMissingValueCode), {}, polynomials ? "\"X\"\r\n" : "\"X\",\"X2\"\r\n"};
  e.session = RunLeastSquares(e.data, polynomials ? "first\r\n" : "second\r\n", LeastSquaresTextOptions{});
  return e;
}

class LeastSquaresHandOverSet : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::MakeTempFolder("lsset");
    ASSERT_TRUE(earlier_.session.estimated && later_.session.estimated);
    End(earlier_);
    old_ = test::ReadHandOverFiles(folder_, kSet);
    oldView_ = test::ReadPostfitView(folder_);
    ASSERT_TRUE(old_.at("NLTREND.TMP"));
    End(later_);
    new_ = test::ReadHandOverFiles(folder_, kSet);
    newView_ = test::ReadPostfitView(folder_);
    ASSERT_FALSE(new_.at("NLTREND.TMP"));
    ASSERT_NE(oldView_, newView_);
    test::RestoreHandOverFiles(folder_, old_);
  }
  void TearDown() override {
    SetFileFaultInjector({});
    fs::remove_all(folder_);
  }

  std::vector<std::string> End(const LeastSquaresEnd& e) {
    test::WriteWholeFile(folder_ + "/X.TMP", e.x);
    return WriteLeastSquaresHandOver(folder_, e.data, e.session);
  }
  void ExpectOldOrNew(const std::string& when) {
    const test::HandOverFiles now = test::ReadHandOverFiles(folder_, kSet);
    EXPECT_TRUE(now == old_ || now == new_) << when;
    const test::PostfitView view = test::ReadPostfitView(folder_);
    EXPECT_TRUE(view == (now == new_ ? newView_ : oldView_)) << when;
  }

  const std::vector<std::string> kSet = {"x1xinv.tmp",  "MODEL.TMP", "WALDT.TMP", "U.TMP",     "G.TMP",
                                         "NLTREND.TMP", "DG.TMP",    "ROUTE.TMP", "OUTPUT.TMP"};
  const LeastSquaresEnd earlier_ = QuarterlyEnd(true), later_ = QuarterlyEnd(false);
  std::string folder_;
  test::HandOverFiles old_, new_;
  test::PostfitView oldView_, newView_;
};

TEST_F(LeastSquaresHandOverSet, AKillAtAnyStepLeavesTheEarlierFilesOrTheLater) {
  const int kills = test::KillAtEachHandOverStep(
      folder_, [&] { test::RestoreHandOverFiles(folder_, old_); }, [&] { End(later_); },
      [&](int step) { ExpectOldOrNew("killed at step " + std::to_string(step)); });
  // At least one kill at each rename of the eight files.
  EXPECT_GE(kills, 8);
}

TEST_F(LeastSquaresHandOverSet, AFileThatCannotBeWrittenOrMovedLeavesTheEarlierFilesAndIsNamed) {
  for (const std::string& name : kSet) {
    if (name == "NLTREND.TMP") continue;  // not in the later set
    for (const bool target : {false, true}) {
      SCOPED_TRACE(name + (target ? " cannot be replaced" : " cannot be written"));
      // A folder that stays where the file or its new file belongs.
      const fs::path blocked = fs::path(folder_) / (target ? name : name + kSetScratchSuffix);
      fs::remove(blocked);
      fs::create_directory(blocked);
      test::WriteWholeFile((blocked / "keep").string(), "x");
      test::HandOverFiles expected = old_;
      if (target) expected[name] = std::nullopt;
      EXPECT_EQ(End(later_), std::vector<std::string>{name});
      EXPECT_TRUE(test::ReadHandOverFiles(folder_, kSet) == expected);
      fs::remove_all(blocked);
      test::RestoreHandOverFiles(folder_, old_);
    }
  }
  // An input-output error at each rename in turn.
  for (int failing = 1; failing <= 8; ++failing) {
    SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
    int renames = 0;
    SetFileFaultInjector([&](std::string_view op, const fs::path&) { return op != "rename" || ++renames != failing; });
    EXPECT_EQ(End(later_).size(), 1u);
    SetFileFaultInjector({});
    EXPECT_TRUE(CompletePendingCommit(folder_));
    EXPECT_TRUE(test::ReadHandOverFiles(folder_, kSet) == old_);
  }
}

TEST(LeastSquaresRoad, TextSwitchesFollowGlobalVar) {
  int16_t switches[24] = {};
  switches[UserLevel] = 1;
  switches[RegressionStatistics] = 1;
  switches[MultipleRegression] = 1;
  switches[NormalityTest] = 1;
  const LeastSquaresTextOptions o = LeastSquaresTextSwitches(switches, true, false);
  EXPECT_EQ(o.userLevel, 1);
  EXPECT_TRUE(o.tValues);
  EXPECT_TRUE(o.multivariate);
  EXPECT_TRUE(o.jarqueBera);
  EXPECT_FALSE(o.bivariateOnly);
  EXPECT_FALSE(o.durbinWatson);
  EXPECT_FALSE(o.heteroskedasticityConsistent);
  EXPECT_FALSE(o.breuschPagan);
  EXPECT_TRUE(o.floatingPoint);
  EXPECT_FALSE(o.hideVarianceMatrices);
}

}  // namespace
}  // namespace tav

#include "regression/duration/hazard_road.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/curve_data_file.h"
#include "files/estimation_handover.h"
#include "files/variable_file.h"
#include "regression/duration/hazard_forms.h"
#include "tests/num/duration/hazard_reference.h"
#include "tests/regression/handover_kills.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

class HazardRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("hazard_road_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path folder;
};

TEST(HazardDataCheck, ConstantDependentAndNonDummyDataAreFound) {
  Eigen::MatrixXd Y(4, 2), X(4, 2);
  Y << 1, 0, 0, 1, 0, 0, 1, 0;
  X << 1, 1000, 2, 3000, 3, 2000, 4, 7000;  // a covariate on a large scale is no dependent one
  EXPECT_FALSE(CheckSurvivalData(Y, X).error());
  Eigen::MatrixXd Xc = X;
  Xc.col(0).setConstant(2.0);
  EXPECT_EQ(CheckSurvivalData(Y, Xc).constantCovariates, std::vector<int>{0});
  Eigen::MatrixXd Xd = X;
  Xd.col(1) = 2 * X.col(0);
  EXPECT_TRUE(CheckSurvivalData(Y, Xd).dependent);
  Eigen::MatrixXd Yn = Y;
  Yn(2, 1) = 0.5;
  EXPECT_EQ(CheckSurvivalData(Yn, X).notDummy, std::vector<int>{1});
  // A censoring dummy coded 1/2 is refused, not shifted to 0/1.
  Eigen::MatrixXd C(3, 1);
  C << 1, 2, 1;
  EXPECT_EQ(CheckSurvivalData(C, X.topRows(3)).notDummy, std::vector<int>{0});
  EXPECT_EQ(BracketOfObservations(Y), (std::vector<int>{0, 1, -1, 0}));
}

TEST(HazardDataCheck, BracketsFromTheDummiesNames) {
  struct Case {
    const char* name;
    const char* lower;
    const char* upper;
  };
  for (const Case& c : {Case{"DUR[0,5)", " 0", " 5"}, Case{"DUR(5,INF)", " 5", ""}, Case{"AGE", "", ""},
                        Case{"D(3)", "", ""}, Case{"D()", "", ""}, Case{"D[a b]", "", ""}, Case{"D[2,1]", " 2", ""}}) {
    const NamedBounds b = BoundsFromName(c.name);
    EXPECT_EQ(b.lower, c.lower) << c.name;
    EXPECT_EQ(b.upper, c.upper) << c.name;
  }
  Eigen::MatrixXd B(2, 2);
  B << 0, 1, 2, 3;
  const std::string m = BracketProblemMessage(CheckBrackets(B), {"A", "B"});
  EXPECT_NE(m.find("Y(2) = B"), std::string::npos);
  EXPECT_NE(m.find("must not overlap"), std::string::npos);
}

// The output of an estimate of the model.
HazardOutputInputs OutputOf(const HazardEstimateInputs& e, const HazardEstimate& r) {
  HazardOutputInputs o;
  o.model = e.model;
  o.model.alphasFree = true;
  o.b = r.b;
  o.logLikelihood = r.logLikelihood;
  o.ending = r.ending;
  o.lower = r.lower;
  o.upper = r.upper;
  o.covariateNames = {"x1", "x2"};
  o.sessionText = "Proportional hazard model:\r\n";
  return o;
}

HazardOutputInputs FixtureOutput(HazardOption option, int M) {
  HazardEstimateInputs e;
  e.model.intervalData = test::HazardIntervalFixture();
  e.model.baseline = {option, BracketPoints(e.model.intervalData.bounds)};
  e.model.alphaCount = M;
  return OutputOf(e, EstimateHazardModel(e));
}

TEST_F(HazardRoad, FullResultsWriteEveryFile) {
  HazardHandOverInputs in;
  in.route = "HAZFITB";
  in.output = FixtureOutput(HazardOption::PiecewiseLinear, 4);
  in.plotEnd = 8;
  const HazardOutput out = MakeHazardOutput(in.output);
  ASSERT_FALSE(out.reduced);
  EXPECT_TRUE(WriteHazardHandOver(folder, in, out).empty());
  EXPECT_EQ(Read("ROUTE.TMP"), "\"HAZFITB\"\r\n");
  const auto w = ReadWaldInputs(folder / "WALDT.TMP");
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w.value().k(), 6);
  EXPECT_EQ(w.value().labels[4].substr(0, 8), "alpha(3)");
  const auto ref = test::HazardReferenceValues("interval_piecewise");
  EXPECT_CLOSE(w.value().estimates(3), ref[3].estimate, test::Rel(1e-5));
  const std::string model = Read("MODEL.TMP");
  EXPECT_EQ(model.substr(0, 49), "Parameters ML estimate t-value p-value Covariates");
  const std::string output = Read("OUTPUT.TMP");
  EXPECT_EQ(output.substr(0, 28), "Proportional hazard model:\r\n");
  EXPECT_LT(output.find("Estimation results:"), output.find("Bracket point Integrated hazard"));
  const auto dg = ReadVariableFile(folder / "DG.TMP", 400);
  ASSERT_TRUE(dg);
  EXPECT_EQ(dg->names[5], "dg(z,b)/db(6)");
  const auto h2 = ReadCurveDataFile(folder / "HAZARD2.TMP");
  ASSERT_TRUE(h2);
  EXPECT_EQ(h2->caption, "Piecewise linear baseline hazard");
}

// A right-censored estimation after an interval-censored one, killed at
// each step of its hand-over: POSTFIT finds the earlier model's route,
// estimates and two plot files, or the later model's with its one plot file.
TEST_F(HazardRoad, AKillAtAnyStepLeavesTheEarlierModelsFilesOrTheLaters) {
  HazardHandOverInputs earlier;
  earlier.route = "HAZFITB";
  earlier.output = FixtureOutput(HazardOption::PiecewiseLinear, 4);
  earlier.plotEnd = 8;
  HazardEstimateInputs e;
  e.model.interval = false;
  e.model.rightData = test::HazardRightFixture("hazards_heterogeneity_right_input.csv");
  e.model.baseline = {HazardOption::Weibull, {}};
  e.model.alphaCount = 2;
  HazardHandOverInputs later;
  later.route = "HAZFITA";
  later.output = OutputOf(e, EstimateHazardModel(e));
  later.plotEnd = 4;
  const HazardOutput earlierOut = MakeHazardOutput(earlier.output), laterOut = MakeHazardOutput(later.output);
  const std::vector<std::string> set = {"DG.TMP",    "MODEL.TMP",   "WALDT.TMP",  "OUTPUT.TMP",
                                        "ROUTE.TMP", "HAZARD1.TMP", "HAZARD2.TMP"};
  ASSERT_TRUE(WriteHazardHandOver(folder, earlier, earlierOut).empty());
  const test::HandOverFiles old = test::ReadHandOverFiles(folder, set);
  const test::PostfitView oldView = test::ReadPostfitView(folder);
  ASSERT_TRUE(WriteHazardHandOver(folder, later, laterOut).empty());
  const test::HandOverFiles now = test::ReadHandOverFiles(folder, set);
  const test::PostfitView newView = test::ReadPostfitView(folder);
  ASSERT_EQ(oldView.route, "HAZFITB");
  ASSERT_EQ(newView.route, "HAZFITA");
  ASSERT_TRUE(old.at("HAZARD2.TMP") && !now.at("HAZARD2.TMP"));

  const int kills = test::KillAtEachHandOverStep(
      folder, [&] { test::RestoreHandOverFiles(folder, old); },
      [&] { (void)WriteHazardHandOver(folder, later, laterOut); },
      [&](int step) {
        const test::HandOverFiles files = test::ReadHandOverFiles(folder, set);
        EXPECT_TRUE(files == old || files == now) << "killed at step " << step;
        EXPECT_TRUE(test::ReadPostfitView(folder) == (files == now ? newView : oldView)) << "killed at step " << step;
      });
  EXPECT_GE(kills, 7);  // the six renames and the removal at least
}

// With heterogeneity its coefficients are named after the alphas and are no
// alphas of the plotted hazard (an SNP series of order 3: delta(2), delta(3)).
TEST_F(HazardRoad, HeterogeneityRowsFollowTheAlphasAndStayOutOfThePlots) {
  HazardEstimateInputs e;
  e.model.interval = false;
  e.model.rightData = test::HazardRightFixture("hazards_heterogeneity_right_input.csv");
  e.model.baseline = {HazardOption::Weibull, {}};
  e.model.alphaCount = 2;
  e.model.heterogeneity = {HeterogeneityFamily::SemiNonparametric, 3};
  const HazardEstimate r = EstimateHazardModel(e);
  HazardHandOverInputs in;
  in.route = "HAZFITA";
  in.output = OutputOf(e, r);
  in.plotEnd = 4;
  const HazardOutput out = MakeHazardOutput(in.output);
  ASSERT_FALSE(out.reduced);
  EXPECT_TRUE(WriteHazardHandOver(folder, in, out).empty());
  const auto w = ReadWaldInputs(folder / "WALDT.TMP");
  ASSERT_TRUE(w.ok());
  ASSERT_EQ(w.value().k(), 6);
  EXPECT_EQ(w.value().labels[3].substr(0, 8), "alpha(2)");
  EXPECT_EQ(w.value().labels[4].substr(0, 8), "delta(2)");
  EXPECT_EQ(w.value().labels[5].substr(0, 8), "delta(3)");
  const auto h1 = ReadCurveDataFile(folder / "HAZARD1.TMP");
  ASSERT_TRUE(h1);
  // The Weibull hazard a1 a2 s^(a2 - 1) at s = 4, from the estimated alphas.
  EXPECT_CLOSE(h1->y.back(), r.b(2) * r.b(3) * std::pow(4.0, r.b(3) - 1), test::Rel(1e-12));
}

// Every order of the SNP heterogeneity up to q = 3, each started from the
// order before, reaches the log-likelihood and criteria of that order's own
// estimation, and order 3's that of R's maximisation; the hand-over is order
// 3's, and the session text lists every order, an order that did not
// converge marked so and passed over by the smallest criteria.
TEST_F(HazardRoad, EveryHeterogeneityOrderAgreesWithItsOwnEstimation) {
  HazardEstimateInputs e;
  e.model.interval = false;
  e.model.rightData = test::HazardRightFixture("hazards_heterogeneity_right_input.csv");
  e.model.baseline = {HazardOption::Weibull, {}};
  e.model.alphaCount = 2;
  e.model.heterogeneity = {HeterogeneityFamily::SemiNonparametric, 3};
  e.rules.r = 1e-15;
  e.orderCriteria = true;
  const HazardEstimate all = EstimateHazardModel(e);
  ASSERT_EQ(all.orders.size(), 3u);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    HazardEstimateInputs one = e;
    one.orderCriteria = false;
    one.model.heterogeneity.order = p;
    const HazardEstimate own = EstimateHazardModel(one);
    const HeterogeneityOrderFit& f = all.orders[static_cast<size_t>(p - 1)];
    EXPECT_EQ(f.order, p);
    EXPECT_EQ(f.parameters, own.b.size());
    EXPECT_TRUE(f.converged());
    EXPECT_CLOSE(f.logLikelihood, own.logLikelihood, test::Rel(1e-9));
    const InformationCriteria c =
        LikelihoodInformationCriteria(own.logLikelihood, own.n, static_cast<double>(own.b.size()));
    EXPECT_CLOSE(f.criteria.akaike, c.akaike, test::Rel(1e-9));
    EXPECT_CLOSE(f.criteria.hannanQuinn, c.hannanQuinn, test::Rel(1e-9));
    EXPECT_CLOSE(f.criteria.schwarz, c.schwarz, test::Rel(1e-9));
  }
  const auto ref = test::HazardReferenceValues("right_weibull_snp3", "hazards_heterogeneity.csv");
  EXPECT_CLOSE(all.orders.back().logLikelihood, ref[0].loglik, test::Rel(1e-10));
  EXPECT_TRUE(all.b == all.orders.back().b);

  HazardHandOverInputs in;
  in.route = "HAZFITA";
  in.output = OutputOf(e, all);
  in.output.orderFits = all.orders;
  in.output.orderFits[1].ending = IterationEnding::IterationLimit;
  in.output.orderFits[1].criteria = {-1, -1, -1};  // would be the smallest
  in.plotEnd = 4;
  const HazardOutput out = MakeHazardOutput(in.output);
  ASSERT_FALSE(out.reduced);
  EXPECT_TRUE(WriteHazardHandOver(folder, in, out).empty());
  const auto w = ReadWaldInputs(folder / "WALDT.TMP");
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w.value().k(), 6);
  const std::string output = Read("OUTPUT.TMP");
  const size_t table = output.find("Information criteria of the orders q of the heterogeneity distribution:");
  ASSERT_NE(table, std::string::npos) << output;
  EXPECT_LT(output.find("Estimation results:"), table);
  const size_t row2 = output.find("\r\n  2", table), row3 = output.find("\r\n  3", table);
  ASSERT_NE(row2, std::string::npos);
  EXPECT_NE(output.substr(row2, row3 - row2).find("not converged"), std::string::npos);
  EXPECT_EQ(output.substr(row3).find("not converged"), std::string::npos);
  const size_t smallest = output.find("Smallest at q =", table);
  ASSERT_NE(smallest, std::string::npos);
  const std::string line = output.substr(smallest, output.find("\r\n", smallest) - smallest);
  EXPECT_EQ(line.find('2'), std::string::npos) << line;
}

// A parameter whose scores are 0 everywhere: the variance matrix fails, the
// reduced results go to OUTPUT.TMP, and no WALDT.TMP or MODEL.TMP is left.
TEST_F(HazardRoad, ReducedResultsWithoutAVarianceMatrix) {
  HazardHandOverInputs in;
  in.route = "HAZFITB";
  in.output = FixtureOutput(HazardOption::Weibull, 2);
  in.output.model.intervalData.X.col(1).setZero();
  // The stage found the solution inside its bounds; judged again on the
  // changed data, beta(2)'s flat likelihood would put it on one.
  in.output.bounds.assign(static_cast<size_t>(in.output.b.size()), BoundSide::Interior);
  in.plotEnd = 8;
  std::ofstream(folder / "WALDT.TMP") << "old";
  const HazardOutput out = MakeHazardOutput(in.output);
  ASSERT_TRUE(out.reduced);
  EXPECT_EQ(out.variance.failure, HazardVarianceFailure::Singular);
  EXPECT_NE(out.failureText.find("Attempt to invert a singular matrix"), std::string::npos);
  EXPECT_TRUE(WriteHazardHandOver(folder, in, out).empty());
  EXPECT_FALSE(fs::exists(folder / "WALDT.TMP"));
  EXPECT_FALSE(fs::exists(folder / "MODEL.TMP"));
  EXPECT_NE(Read("OUTPUT.TMP").find("ML estimates"), std::string::npos);
  // The solution and the simplex form's progress come before the diagnosis.
  EXPECT_NE(Read("OUTPUT.TMP")
                .find(HazardSolutionText(in.output.logLikelihood, in.output.b) +
                      "\r\nDone\r\nMaking scores of log-likelihood: " + out.failureText),
            std::string::npos);
  EXPECT_EQ(Read("ROUTE.TMP"), "\"HAZFITB\"\r\n");
}

// Every duration equal (the tests' censoring and covariates): the
// likelihood rises without end in alpha(2), and the solution has alpha(1)
// on its bound. Such values, as those of a run stopped short of
// convergence, get no t-value or p-value and go to no later program: the
// text alone is written, and what an earlier estimate handed over goes.
TEST_F(HazardRoad, ValuesThatAreNoEstimateAreShownAloneAndHandedToNoProgram) {
  HazardEstimateInputs e;
  e.model.interval = false;
  e.model.rightData = test::HazardRightFixture();
  e.model.rightData.T.setConstant(5);
  e.model.baseline = {HazardOption::Weibull, {}};
  e.model.alphaCount = 2;
  const HazardEstimate r = EstimateHazardModel(e);
  HazardOutputInputs equal = OutputOf(e, r);
  HazardOutputInputs unfinished = FixtureOutput(HazardOption::Weibull, 2);
  unfinished.ending = IterationEnding::IterationLimit;
  // Called converged, but a standard error or so from the maximum: the
  // scores say the likelihood still rises.
  HazardOutputInputs short_ = FixtureOutput(HazardOption::Weibull, 2);
  short_.b(0) += 0.2;
  short_.bounds.assign(static_cast<size_t>(short_.b.size()), BoundSide::Interior);
  const struct {
    const char* what;
    HazardOutputInputs output;
    const char* route;
  } cases[] = {{"every duration equal", equal, "HAZFITA"},
               {"iteration limit", unfinished, "HAZFITB"},
               {"short of the maximum", short_, "HAZFITB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HazardHandOverInputs earlier;
    earlier.route = "HAZFITB";
    earlier.output = FixtureOutput(HazardOption::Weibull, 2);
    earlier.plotEnd = 8;
    ASSERT_TRUE(WriteHazardHandOver(folder, earlier, MakeHazardOutput(earlier.output)).empty());
    ASSERT_TRUE(fs::exists(folder / "WALDT.TMP"));

    HazardHandOverInputs in;
    in.route = c.route;
    in.output = c.output;
    in.plotEnd = 8;
    const HazardOutput out = MakeHazardOutput(in.output);
    EXPECT_FALSE(out.estimate);
    EXPECT_EQ(out.results.text.find("t-value"), std::string::npos) << out.results.text;
    EXPECT_EQ(out.results.text.find("p-value"), std::string::npos);
    EXPECT_NE(out.results.text.find("Last values"), std::string::npos);
    EXPECT_EQ(out.results.title.find("successfully"), std::string::npos);
    EXPECT_TRUE(WriteHazardHandOver(folder, in, out).empty());
    for (const char* f : {"WALDT.TMP", "ROUTE.TMP", "DG.TMP", "MODEL.TMP", "HAZARD1.TMP", "HAZARD2.TMP"})
      EXPECT_FALSE(fs::exists(folder / f)) << f;
    EXPECT_NE(Read("OUTPUT.TMP").find(out.results.text.substr(0, 200)), std::string::npos);
  }
}

// A hazard value that cannot be computed (the Weibull hazard at 0 with a2 < 1)
// is left out of the plot file, never replaced by its neighbour.
TEST_F(HazardRoad, PlotFilesLeaveOutWhatCannotBeComputed) {
  Eigen::VectorXd a(2);
  a << 1.0, 0.5;
  EXPECT_TRUE(WriteHazardPlotFiles(folder, {HazardOption::Weibull, {}}, a, 6.0, 0.0, false).empty());
  const auto h1 = ReadCurveDataFile(folder / "HAZARD1.TMP");
  const auto h2 = ReadCurveDataFile(folder / "HAZARD2.TMP");
  ASSERT_TRUE(h1 && h2);
  EXPECT_EQ(h1->x.size(), 101u);
  ASSERT_EQ(h2->x.size(), 100u);
  EXPECT_EQ(h2->x.front(), 0.06);
  EXPECT_NE(h2->y[0], h2->y[1]);
  // The right-censored program writes the hazard alone and removes HAZARD2.TMP.
  EXPECT_TRUE(WriteHazardPlotFiles(folder, {HazardOption::Weibull, {}}, a, 6.0, 0.06, true).empty());
  EXPECT_FALSE(fs::exists(folder / "HAZARD2.TMP"));
  const auto r1 = ReadCurveDataFile(folder / "HAZARD1.TMP");
  ASSERT_TRUE(r1);
  EXPECT_EQ(r1->caption, "Plot of the baseline hazard (Option = 1)");
  EXPECT_EQ(r1->x.front(), 0.06);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Data in which every spell is censored stay so: the dummy is read as coded,
// never shifted by its smallest value.
TEST(HazardProgramState, AllCensoredDataStayCensored) {
  HazardInputs s;
  s.rightCensored = true;
  s.option = HazardOption::Weibull;
  s.alphaCount = 2;
  s.Y.resize(3, 2);
  s.Y << 1.5, 1, 2.0, 1, 0.7, 1;
  s.X = Eigen::MatrixXd::Ones(3, 1);
  EXPECT_TRUE(CheckSurvivalData(s.Y.col(1), s.X).notDummy.empty());
  const HazardModel m = s.Model(false);
  EXPECT_EQ(m.rightData.censored, (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(m.alphasFree);  // before the final stage the alphas are held
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Four spells in two brackets [0,1) and [1,3), the last beyond both, with
// two covariates.
HazardInputs SmallIntervalInputs() {
  HazardInputs in;
  in.yNames = {"DUR[0,1)", "DUR[1,3)"};
  in.covariateNames = {"x1", "x2"};
  in.Y.resize(4, 2);
  in.Y << 1, 0, 0, 1, 0, 1, 0, 0;
  in.X.resize(4, 2);
  in.X << 1, 0.5, 1, -0.2, 1, 0.1, 1, 0.9;
  in.firstChosen = 3;
  in.lastChosen = 6;
  in.bounds.resize(2, 2);
  in.bounds << 0, 1, 1, 3;
  in.option = HazardOption::Weibull;
  in.alphaCount = 2;
  return in;
}

// Six spells, T up to 6, the second and fourth censored.
HazardInputs SmallRightInputs() {
  HazardInputs in;
  in.rightCensored = true;
  in.yNames = {"T", "C"};
  in.covariateNames = {"x1"};
  in.Y.resize(6, 2);
  in.Y << 1.5, 0, 2.0, 1, 0.7, 0, 6.0, 1, 3.1, 0, 4.2, 0;
  in.X = Eigen::MatrixXd::Ones(6, 1);
  in.option = HazardOption::Weibull;
  in.alphaCount = 2;
  return in;
}

// The first stage frees the betas only; the final one starts them at the
// first stage's solution within the bounds the user gave them, and the
// alphas and the heterogeneity's coefficients follow at their start values.
TEST(HazardStages, TheFinalStageTakesTheFirstStagesBetasAndBounds) {
  struct Case {
    const char* label;
    int k;
    Heterogeneity heterogeneity;
  };
  for (const Case& c : {Case{"none", 2, {}}, Case{"gamma", 2, {HeterogeneityFamily::Gamma, 1}},
                        Case{"snp3", 2, {HeterogeneityFamily::SemiNonparametric, 3}},
                        Case{"no covariates", 0, {HeterogeneityFamily::SemiNonparametric, 2}}}) {
    SCOPED_TRACE(c.label);
    HazardInputs in = SmallIntervalInputs();
    in.X = in.X.leftCols(c.k).eval();
    in.heterogeneity = c.heterogeneity;
    HazardStage first = FirstHazardStage(in);
    EXPECT_FALSE(first.final);
    EXPECT_EQ(first.names, HazardParameterNames(c.k, 0));
    EXPECT_EQ(first.start, std::vector<double>(static_cast<size_t>(c.k), 0.0));
    EXPECT_EQ(first.upper, std::vector<double>(static_cast<size_t>(c.k), kBetaBound));
    EXPECT_EQ(in.Model(first.final).parameterCount(), c.k);
    std::vector<double> solution(static_cast<size_t>(c.k), 0.25);
    if (c.k > 0) first.lower[1] = -5;  // as edited on the first stage's form

    const HazardStage last = FinalHazardStage(in, first, solution);
    const HazardModel model = in.Model(last.final);
    ASSERT_EQ(static_cast<int>(last.start.size()), model.parameterCount());
    ASSERT_EQ(last.names.size(), last.start.size());
    ASSERT_EQ(last.lower.size(), last.start.size());
    for (int i = 0; i < c.k; ++i) EXPECT_EQ(last.start[static_cast<size_t>(i)], 0.25);
    if (c.k > 0) {
      EXPECT_EQ(last.lower[1], -5);
    }
    const Eigen::VectorXd a = DefaultAlphas(in.option, in.alphaCount, in.smallestPoint);
    for (int j = 0; j < in.alphaCount; ++j) {
      EXPECT_EQ(last.start[static_cast<size_t>(c.k + j)], a(j));
      EXPECT_EQ(last.lower[static_cast<size_t>(c.k + j)], kAlphaLower);
    }
    const std::vector<std::string> het = HeterogeneityNames(c.heterogeneity);
    EXPECT_EQ(std::vector<std::string>(last.names.end() - model.heterogeneityCount(), last.names.end()),
              std::vector<std::string>(het.begin(), het.begin() + model.heterogeneityCount()));
  }
}

// The hand-over of the final stage: its model with the alphas free, the
// stage's bounds, the order fits only where they were asked for, and where
// the hazard plot starts (away from 0 for a Weibull hazard that may be
// infinite there).
TEST(HazardStages, TheHandOverOfTheFinalStage) {
  struct Case {
    const char* label;
    bool right;
    HazardOption option;
    double a2;
    double hazardStart;
  };
  for (const Case& c : {Case{"interval Weibull", false, HazardOption::Weibull, 0.5, 0.5},
                        Case{"interval piecewise", false, HazardOption::PiecewiseLinear, 0.5, 0.0},
                        Case{"right Weibull falling", true, HazardOption::Weibull, 0.5, 0.06},
                        Case{"right Weibull rising", true, HazardOption::Weibull, 1.5, 0.0},
                        Case{"right generalized", true, HazardOption::GeneralizedWeibull, 0.5, 0.0}}) {
    SCOPED_TRACE(c.label);
    HazardInputs in = c.right ? SmallRightInputs() : SmallIntervalInputs();
    in.option = c.option;
    in.sessionText = "Model\r\n";
    const HazardStage stage = FinalHazardStage(in, FirstHazardStage(in), {});
    HazardStageResult r;
    r.b = stage.start;
    r.b[static_cast<size_t>(in.k() + 1)] = c.a2;
    r.logLikelihood = -3.5;
    r.orderFits.resize(2);
    for (bool criteria : {false, true}) {
      in.orderCriteria = criteria;
      const HazardHandOverInputs h = HazardHandOverOf(in, stage, r, true, false);
      EXPECT_EQ(h.route, c.right ? "HAZFITA" : "HAZFITB");
      EXPECT_EQ(h.hazardStart, c.hazardStart);
      EXPECT_EQ(h.plotEnd, c.right ? 6.0 : 3.0);
      EXPECT_TRUE(h.output.model.alphasFree);
      EXPECT_EQ(h.output.model.interval, !c.right);
      EXPECT_EQ(h.output.b(in.k() + 1), c.a2);
      EXPECT_EQ(h.output.lower(in.k()), kAlphaLower);
      EXPECT_EQ(h.output.logLikelihood, -3.5);
      EXPECT_EQ(h.output.sessionText, "Model\r\n");
      EXPECT_TRUE(h.output.floatingPoint);
      EXPECT_EQ(h.output.orderFits.size(), criteria ? 2u : 0u);
    }
  }
}

// The model descriptions that begin the session text, made from the
// inputs: the brackets as they were typed.
TEST(HazardStages, ModelDescriptionsOfTheSessionText) {
  const HazardInputs interval = SmallIntervalInputs();
  EXPECT_EQ(IntervalModelDescription(interval, {" 0, 1", "1,3"}),
            "Proportional hazard model:\r\n\r\nDependent variables and their brackets:\r\n"
            "Y(1) = DUR[0,1) Brackets:  0, 1\r\nY(2) = DUR[1,3) Brackets: 1,3\r\n\r\n"
            "Covariates:\r\nX(1) = x1\r\nX(2) = x2\r\n\r\n"
            "Chosen (sub-)sample: 3->6\r\nEffective (sub-)sample size: 4\r\n");
  HazardInputs none = interval;
  none.covariateNames.clear();
  EXPECT_NE(IntervalModelDescription(none, {}).find("Covariates:\r\nNONE\r\n\r\n"), std::string::npos);
  EXPECT_EQ(RightCensoredModelDescription(SmallRightInputs()),
            "Duration:\r\nT = T\r\n\r\nCensoring dummy variable:\r\nC = C (1=>censored, 0=>not)\r\n\r\n\r\n"
            "Covariates:\r\nX(1) = x1\r\n\r\nEffective sample size (n) = 6\r\n");
}

// A stage's run reports the log-likelihood at its solution and at its start.
// With every SNP order, the first run fits each order; a restart improves
// the chosen order alone and leaves the lower orders' fits as they were.
TEST(HazardStages, ARunReturnsItsSolutionAndTheOrdersFits) {
  HazardModel model;
  model.interval = false;
  model.rightData = test::HazardRightFixture("hazards_heterogeneity_right_input.csv");
  model.baseline = {HazardOption::Weibull, {}};
  model.alphaCount = 2;
  model.heterogeneity = {HeterogeneityFamily::SemiNonparametric, 2};
  const int K = model.parameterCount();
  HazardStageInputs in;
  in.start = Eigen::VectorXd::Zero(K);
  in.lower = Eigen::VectorXd::Constant(K, -kBetaBound);
  in.upper = Eigen::VectorXd::Constant(K, kBetaBound);
  const int k = model.k();
  in.start.segment(k, 2) = DefaultAlphas(HazardOption::Weibull, 2, 1.0);
  in.lower.segment(k, 2).setConstant(kAlphaLower);
  in.upper.segment(k, 2).setConstant(kAlphaUpper);
  in.start.tail(1) = HeterogeneityStart(model.heterogeneity);
  in.lower.tail(1) = HeterogeneityLower(model.heterogeneity);
  in.upper.tail(1) = HeterogeneityUpper(model.heterogeneity);
  std::vector<int> told;
  HazardStageRun run;
  run.allOrders = true;
  run.orderStarted = [&told](int p) { told.push_back(p); };
  const HazardStageResult r = RunHazardSimplexStage(model, in, run);
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  ASSERT_EQ(r.orderFits.size(), 2u);
  ASSERT_EQ(static_cast<int>(r.b.size()), K);
  EXPECT_GE(r.runs, 1);
  const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(r.b.data(), K);
  HazardLikelihood likelihood(model);
  double atSolution = 0;
  ASSERT_TRUE(likelihood.Sample(b, atSolution));
  EXPECT_CLOSE(r.logLikelihood, atSolution, test::Rel(1e-12));
  EXPECT_EQ(r.orderFits.back().logLikelihood, r.logLikelihood);
  // Order 2 starts from order 1's solution with its new coefficient at its start.
  Eigen::VectorXd order2Start(K);
  order2Start << r.orderFits.front().b, HeterogeneityStart(model.heterogeneity).tail(1);
  double atStart = 0;
  ASSERT_TRUE(likelihood.Sample(order2Start, atStart));
  EXPECT_CLOSE(r.startLogLikelihood, atStart, test::Rel(1e-12));

  in.start = b;
  run.orderFits = r.orderFits;
  told.clear();
  const HazardStageResult again = RunHazardSimplexStage(model, in, run);
  EXPECT_TRUE(told.empty());
  ASSERT_EQ(again.orderFits.size(), 2u);
  EXPECT_EQ(again.orderFits.front().logLikelihood, r.orderFits.front().logLikelihood);
  EXPECT_EQ(again.orderFits.back().logLikelihood, again.logLikelihood);
  EXPECT_CLOSE(again.startLogLikelihood, r.logLikelihood, test::Rel(1e-12));
  EXPECT_GE(again.logLikelihood, r.logLikelihood);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The reference data as the selection forms hand them on, the durations
// (or the brackets) times `factor`, with the Weibull hazard chosen.
HazardInputs ReferenceInputs(bool right, double factor) {
  HazardInputs in;
  in.rightCensored = right;
  in.covariateNames = {"z1", "z2"};
  const auto rows = test::HazardNumberRows(right ? "hazards_right_input.csv" : "hazards_interval_input.csv");
  const auto n = static_cast<Eigen::Index>(rows.size());
  const int m = right ? 2 : 4;
  in.Y.resize(n, m);
  in.X.resize(n, 2);
  for (Eigen::Index t = 0; t < n; ++t) {
    const auto& row = rows[static_cast<size_t>(t)];
    for (int j = 0; j < m; ++j) in.Y(t, j) = row[static_cast<size_t>(j)];
    in.X(t, 0) = row[static_cast<size_t>(m)];
    in.X(t, 1) = row[static_cast<size_t>(m) + 1];
  }
  if (right) {
    in.yNames = {"T", "C"};
    in.Y.col(0) *= factor;
    in.smallestPoint = in.Y.col(0).minCoeff();
  } else {
    in.yNames = {"D1", "D2", "D3", "D4"};
    in.bounds = test::HazardReferenceBounds() * factor;
    in.smallestPoint = factor;
  }
  in.option = HazardOption::Weibull;
  in.alphaCount = 2;
  return in;
}

// A stage run as the simplex form runs it, with the default rules.
HazardStageResult RunStage(const HazardInputs& in, const HazardStage& stage) {
  HazardStageInputs s;
  const auto K = static_cast<Eigen::Index>(stage.start.size());
  s.start = Eigen::Map<const Eigen::VectorXd>(stage.start.data(), K);
  s.lower = Eigen::Map<const Eigen::VectorXd>(stage.lower.data(), K);
  s.upper = Eigen::Map<const Eigen::VectorXd>(stage.upper.data(), K);
  HazardStageRun run;
  run.units = in.Units();
  return RunHazardSimplexStage(in.EstimationModel(stage.final), s, run);
}

// The lines of a results text from its table on, as the user reads them.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

// Both programs' roads, stage by stage as the forms go, on the reference
// durations in their units and in thousands or thousandths of them: the
// solution is interior at every scale and the results text the same line
// for line, but for alpha(1), which is alpha(1) times the factor to the
// power -alpha(2), and the right-censored log-likelihood and criteria,
// which gain ln(factor) for every spell that ended. With fixed bounds the
// thousandths ended on alpha(1)'s bound 100, and the thousands put an
// interior 5.2E-07 "on" its bound 1E-10.
TEST(HazardStages, BothRoadsFollowTheUnitsOfTheDurations) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "HAZFITA" : "HAZFITB");
    HazardOutputInputs given;
    std::vector<std::string> givenLines;
    for (const double factor : {1.0, 0.001, 1000.0}) {
      SCOPED_TRACE(factor);
      const HazardInputs in = ReferenceInputs(right, factor);
      const HazardStage first = FirstHazardStage(in);
      const HazardStageResult r1 = RunStage(in, first);
      const HazardStage last = FinalHazardStage(in, first, r1.b);
      const HazardStageResult r2 = RunStage(in, last);
      EXPECT_EQ(r2.ending, IterationEnding::Converged);
      const HazardHandOverInputs h = HazardHandOverOf(in, last, r2, false, false);
      const HazardOutput out = MakeHazardOutput(h.output);
      ASSERT_FALSE(out.reduced);
      EXPECT_EQ(out.results.title, " SIMPLEX procedure successfully completed");
      EXPECT_EQ(out.results.text.find("WARNING"), std::string::npos) << out.results.text;
      EXPECT_EQ(out.results.text.find("bound "), std::string::npos) << out.results.text;
      const std::vector<std::string> lines = TextLines(out.results.text);
      if (factor == 1.0) {
        given = h.output;
        givenLines = lines;
        const auto ref = test::HazardReferenceValues(right ? "right_weibull" : "interval_weibull");
        for (int i = 0; i < 4; ++i) EXPECT_CLOSE(given.b(i), ref[static_cast<size_t>(i)].estimate, test::Rel(1e-4));
        continue;
      }
      const Eigen::VectorXd& b = h.output.b;
      for (const int i : {0, 1, 3}) EXPECT_CLOSE(b(i), given.b(i), test::Rel(1e-9)) << i;
      EXPECT_CLOSE(b(2), given.b(2) * std::pow(factor, -given.b(3)), test::Rel(1e-8));
      int ended = 0;
      for (int c : h.output.model.rightData.censored) ended += right && c == 0 ? 1 : 0;
      EXPECT_CLOSE(h.output.logLikelihood + ended * std::log(factor), given.logLikelihood, test::Rel(1e-12));
      ASSERT_EQ(lines.size(), givenLines.size());
      for (size_t l = 0; l < lines.size(); ++l) {
        const bool unitsOfTime = lines[l].rfind("alpha(1)", 0) == 0;
        const bool likelihood =
            right && (lines[l].find("Log-likelihood:") != std::string::npos || lines[l].find("     ") == 0);
        if (!unitsOfTime && !likelihood) {
          EXPECT_EQ(lines[l], givenLines[l]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tav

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
  EXPECT_EQ(Read("ROUTE.TMP"), "\"HAZFITB\"\r\n");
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
  HazardState s;
  s.rightCensored = true;
  s.option = HazardOption::Weibull;
  s.alphaCount = 2;
  s.Y.resize(3, 2);
  s.Y << 1.5, 1, 2.0, 1, 0.7, 1;
  s.X = Eigen::MatrixXd::Ones(3, 1);
  EXPECT_TRUE(CheckSurvivalData(s.Y.col(1), s.X).notDummy.empty());
  const HazardModel m = s.Model();
  EXPECT_EQ(m.rightData.censored, (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(m.alphasFree);  // before the final stage the alphas are held
}

}  // namespace
}  // namespace tav

// SHAPEMED run whole after a real median regression: QUANTILE estimates
// Longley's employment on GNP, unemployment and a constant and starts
// POSTFIT; POSTFIT's ICM item starts SHAPEMED; SHAPEMED prepares its work
// files, takes the bounds, runs the test and the ICM estimation and returns
// to POSTFIT. The start values are checked against gretl's median
// regression, the statistics against the test computed directly on the same
// work files (whose numerics are checked against an independent
// implementation in the unit tests).
#include <Eigen/Core>

#include <cmath>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "files/observation_flags_file.h"
#include "files/quantile_icm_files.h"
#include "files/quantile_options_file.h"
#include "files/variable_file.h"
#include "num/icm/quantile_icm.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"
#include "text/core/numtext.h"

namespace tav::test {
namespace {

class ShapemedRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    for (const char* p : {"QUANTILE", "POSTFIT", "SHAPEMED"}) InstallProgram(MainFolderProgram(p), p);
    WriteResearchGlobals();
    const auto rows = ReferenceNumberRows("icm", "quantile_icm_longley.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
    for (size_t t = 0; t < rows.size(); ++t)
      for (int j = 0; j < 3; ++j) x(static_cast<Eigen::Index>(t), j) = rows[t][static_cast<size_t>(j)];
    ASSERT_TRUE(WriteCrossSection(x, {"Employed", "GNP", "Unemployed"}, "Longley"));
  }

  // The median regression of Employed on GNP, Unemployed and a constant.
  void EstimateMedian() {
    const auto run =
        Run("QUANTILE",
            FirstOnTheOthers(3, {"form ModelForY1", "mouse-click Command2", "form Quantile4", "equals Label2 50",
                                 "mouse-click Command3", "form Quantile5", "mouse-click Command1", "visible Command4 1",
                                 "mouse-click Command4", "form Quantile6", "mouse-click Command3"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Starts(), Started("POSTFIT", {work}));
  }
};

TEST_F(ShapemedRun, TestAndEstimationOfAMedianRegressionFromThePostEstimationMenu) {
  EstimateMedian();
  // The start values are the median regression of an independent program,
  // to the single precision in which QUANTILE hands its estimates over.
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald.ok());
  const auto x = ReadVariableFile(dataFolder + "/X.TMP");
  ASSERT_TRUE(x.ok());
  std::map<std::string, double> gretl;  // by regressor name
  const char* gretlNames[] = {"1", "GNP", "Unemployed"};
  for (const auto& r : ReferenceNumberRows("icm", "quantile_icm_start.csv"))
    if (r[0] == 0.5) gretl[gretlNames[static_cast<int>(r[1]) - 1]] = r[2];
  ASSERT_EQ(wald->estimates.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const double expected = gretl.at(x->names[static_cast<size_t>(i)]);
    EXPECT_NEAR(wald->estimates(i), expected, 1e-7 * std::abs(expected)) << x->names[static_cast<size_t>(i)];
  }
  const std::string zBefore = Data("Z.TMP");
  WriteWholeFile(dataFolder + "/FORCAST.TMP", "kept\r\n");

  // POSTFIT's item.
  auto run =
      Run("POSTFIT", {"form FPostfit", "equals Label1 Model type: MEDIAN. What to do next ?", "mouse-click Command2",
                      "equals MenuLabel1(4) Integrated Conditional Moment (ICM) test of model correctness",
                      "mouse-click MenuLabel1(4)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("SHAPEMED", {work}));

  run = Run(
      "SHAPEMED",
      {"form MEDICM2", "equals List1 GNP", "equals List1 Unemployed", "shot /tmp/tavolin-shapemed-medicm2.png",
       "mouse-click Command4", "form MEDICM1", "expect Label1 Vanter's integrated conditional moment test of quantile",
       "shot /tmp/tavolin-shapemed-medicm1.png", "mouse-click Command1", "form MEDICM2", "keyboard d 0",
       "mouse-click Command1", "equals d 1", "mouse-click Command1", "equals Command1 Continue",
       "equals List1 ATN[GNP (standardized)]", "mouse-click Command1", "form MEDICM3",
       "equals Text1 LAD estimators:", "shot /tmp/tavolin-shapemed-medicm3.png",
       // A lower bound above the estimate is refused, then each pair accepted by Enter.
       "keyboard Lowerbound 1e9", "keyboard Upperbound 2e9", "press Enter", "equals Lowerbound",
       "keyboard Lowerbound -1", "keyboard Upperbound 1", "press Enter", "equals ParNo 2", "keyboard Lowerbound -5",
       "keyboard Upperbound 5", "press Enter", "equals ParNo 3", "keyboard Lowerbound 40000",
       "keyboard Upperbound 70000", "press Enter", "visible Command3 1", "equals Text1 40000 <= b(3) <= 70000",
       "mouse-click Command3", "form MEDICM4", "equals Text1 Effective sample size: 16",
       // A c that is no number, and m = 0, get the loaded values back without a dialogue.
       "keyboard c x", "mouse-click Command1", "equals c 5", "keyboard m 0", "mouse-click Command1", "equals m 100",
       "equals Command1 Continue", "mouse-click Command1", "equals Command1 Again",
       "expect Text1 ICM test statistic (exact I(2)) = ", "shot /tmp/tavolin-shapemed-medicm4.png",
       "mouse-click Command4", "visible p 1", "equals Command4 Continue", "keyboard p 25", "mouse-click Command4",
       "equals Command4 Again", "expect Text1 Number of sign switches of the 12 largest residuals =",
       // Whether or not they are ICM estimators, the values are those the estimation reached.
       "visible Label10 1",
       "equals Label10 If you click 'Again', you can redo the ICM estimation starting from its last values",
       // The simplex button, shown with the estimation, holds its caption whole.
       "visible Command6 1", "layout", "shot /tmp/tavolin-shapemed-estimation.png", "mouse-click Command3"},
      {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Data("Z.TMP"), zBefore);
  EXPECT_EQ(Data("FORCAST.TMP"), "kept\r\n");

  // The statistic of the session text is the test computed directly on the
  // work files the start form wrote, at the start values and the seed it drew.
  const auto data = ReadQuantileIcmData(dataFolder + "/YXMED.TMP");
  const auto z = ReadQuantileIcmInstruments(dataFolder + "/ZMED.TMP");
  const auto options = ReadQuantileIcmOptions(dataFolder + "/MEDOPT.TMP");
  const auto bounds = ReadQuantileIcmBounds(dataFolder + "/MEDBOUND.TMP");
  ASSERT_TRUE(data.ok() && z.ok() && options.ok() && bounds.ok());
  EXPECT_EQ(bounds->lower, Eigen::Vector3d(-1, -5, 40000)) << "in the order of X.TMP";
  EXPECT_EQ(options->estimations, 1);
  const IcmTestSettings s{0.5, 5, 100, IcmWeight::CosSin, options->seed};
  const QuantileIcmTest t = RunQuantileIcmTest(data->y, data->X, wald->estimates, z->v, s);
  ASSERT_EQ(t.status, NumericStatus::Success);
  const std::string output = Data("OUTPUT.TMP");
  // To the digits of its Monte Carlo error over the 100 points, with it.
  EXPECT_GT(t.exactError, 0.05 * t.exact);
  EXPECT_NE(output.find("ICM test statistic (exact I(2)) = " + SimulatedValueText(t.exact, t.exactError, 2) + "\r\n"),
            std::string::npos)
      << output;
  // The estimation from the same start: its estimates are BETAMED.TMP now.
  const IcmObjectiveData o =
      PrepareIcmObjective(data->y, data->X, wald->estimates, z->v, s, 4, bounds->lower, bounds->upper);
  const QuantileIcmEstimate e = EstimateQuantileIcm(o, wald->estimates, {0.001, 10000});
  EXPECT_EQ(*ReadQuantileIcmParameters(dataFolder + "/BETAMED.TMP"), e.b);
  EXPECT_NE(output.find("ICM estimation and testing:"), std::string::npos);
  EXPECT_EQ(output.find("genuine ICM estimators") != std::string::npos, e.genuine());
  // Each run appended once: the description of the model with the first.
  size_t count = 0;
  for (size_t at = output.find("Effective sample size:"); at != std::string::npos;
       at = output.find("Effective sample size:", at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
}

// The candidates of a 25 % quantile model whose Z.TMP repeats a column,
// holds a constant, a name that contains another variable's and the
// dependent variable: each data-set variable once, by whole name; the
// constant is named and refused until it is marked deleted; the kept ones
// reach ZMED.TMP while Z.TMP stays; Cancel goes back to POSTFIT.
TEST_F(ShapemedRun, CandidatesAreWholeNamesOnceAndAConstantIsRefusedByName) {
  Eigen::MatrixXd d(8, 5);
  for (int t = 0; t < 8; ++t) d.row(t) << 10 + t * t % 5, t, 7, (t * 3) % 8, 1;
  ASSERT_TRUE(WriteCrossSection(d, {"Y", "X", "Seven", "X2", "Xa"}, "candidates"));
  ObservationFlagsFile obs;
  for (int t = 0; t < 8; ++t) {
    obs.labels.push_back(std::to_string(t + 1));
    obs.flags.push_back({1, 1, 1});
  }
  ASSERT_TRUE(WriteObservationFlagsFile(dataFolder + "/OBS.TMP", obs));
  Eigen::MatrixXd x(8, 2), z(8, 6);
  x << d.col(1), Eigen::VectorXd::Ones(8);
  z << d.col(3), d.col(2), Eigen::VectorXd::Ones(8), d.col(3), d.col(0), d.col(1);
  ASSERT_TRUE(WriteVariableFile(dataFolder + "/Y.TMP", {{"Y"}, d.col(0)}));
  ASSERT_TRUE(WriteVariableFile(dataFolder + "/X.TMP", {{"X", "1"}, x}));
  ASSERT_TRUE(WriteVariableFile(dataFolder + "/Z.TMP", {{"X2", "Seven", "1", "X2", "Y", "X"}, z}));
  WaldInputs wald;
  wald.n = 8;
  wald.labels = {"b(1)", "b(2)"};
  wald.estimates = Eigen::Vector2d(0.5, 10);
  wald.V = Eigen::Matrix2d::Identity();
  ASSERT_TRUE(WriteWaldInputs(dataFolder + "/WALDT.TMP", wald));
  ASSERT_TRUE(WriteQuantileOptions(dataFolder + "/QUANTILE.TMP", {0.25, 1, false}));
  const std::string zBefore = Data("Z.TMP");

  const auto run =
      Run("SHAPEMED",
          {"form MEDICM2", "equals Label0 Selection of the instruments for the ICM test of the 25% quantile model",
           "equals List1 X2", "equals List1 Seven", "equals List1 X", "keyboard d 2", "mouse-click Command1",
           "form MyMessageBoxFrm", "expect Label2 The instrument Seven is constant over the estimation sample",
           "answer 1", "form MEDICM2", "equals Command1 OK", "mouse-dblclick List1 1", "equals List1 * Seven",
           "mouse-click Command1", "equals Command1 Continue", "equals List1 ATN[2*X2 (standardized)]",
           "equals List1 ATN[2*X (standardized)]", "mouse-click Command3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Data("Z.TMP"), zBefore);
  const auto zmed = ReadQuantileIcmInstruments(dataFolder + "/ZMED.TMP");
  ASSERT_TRUE(zmed.ok());
  EXPECT_EQ(zmed->labels, (std::vector<std::string>{"ATN[2*X2 (standardized)]", "ATN[2*X (standardized)]"}));
  Eigen::MatrixXd raw(8, 2);
  raw << d.col(3), d.col(1);
  EXPECT_EQ(zmed->v, BoundedIcmInstruments(raw, 2).v);
  EXPECT_EQ(ReadQuantileIcmOptions(dataFolder + "/MEDOPT.TMP")->estimations, 0);
}

}  // namespace
}  // namespace tav::test

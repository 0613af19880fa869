// The VAR program's road without windows: the model value into d(t), the
// order criteria and the system; the estimation steps with their reports
// and hand-over files; the back-ups of the estimate.
#include "timeseries/var/var_road.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/fit_series_files.h"
#include "files/variable_file.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::Rel;

// The quarterly growth rates of the reference scripts: observation 1 is
// 1950:2.
VarModel GrowthModel() {
  const auto rows = test::ReferenceNumberRows("var", "var_estimation_input.csv");
  VarModel model;
  model.seriesNames = {"g", "c", "i"};
  model.data.resize(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    for (int j = 0; j < 3; ++j) model.data(static_cast<Eigen::Index>(t), j) = rows[t][j];
  model.first = 1;
  // The whole data set is the sample. Its 203 observations leave 201 once order 2 has taken its
  // two starting values, the count the estimation test expects.
  model.last = static_cast<int>(rows.size());
  model.calendar = {4, 2};
  model.dataType = 2;
  model.firstLabel = "1950.2";
  // The zero pattern is left unset; a test that depends on particular restrictions sets its own
  // before it builds the estimation.
  model.order = 2;
  model.modelText = "A VAR of growth rates";
  return model;
}

// Each test gets its own folder, because the estimation steps pass their results on through files
// with fixed names and would otherwise read one another's.
class VarRoad : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("tavolin_varroad"); }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path Path(const std::string& name) const { return fs::path(folder_) / name; }
  std::string Bytes(const std::string& name) const { return test::ReadWholeFile(Path(name).string()); }
  std::string folder_;
};

TEST(VarDeterministic, NamesFollowTheChoiceOfDt) {
  VarModel model = GrowthModel();
  EXPECT_EQ(VarDeterministicNamesText(model), "1\r\n");
  // The three entries switch the intercept, the trend and the seasonal dummies. With an intercept
  // one of the four dummies is left out, since all four would add up to the intercept's column.
  model.deterministic = {true, true, 1};
  EXPECT_EQ(VarDeterministicNamesText(model),
            "1\r\nt (1950.2=1)\r\nSeasonal dummy 1\r\nSeasonal dummy 2\r\nSeasonal dummy 3\r\n");
  model.deterministic = {false, false, 1};
  EXPECT_EQ(VarDeterministicTerms(model).size(), 4u);  // every season without the intercept
  // With no deterministic term at all the text is a single 0, not an empty string.
  model.deterministic = {false, false, 0};
  EXPECT_EQ(VarDeterministicNamesText(model), "0\r\n");
  model.deterministic = {true, true, 0};
  // With 3 as the upper number the polynomials listed are 2 and 3; there is no number 1 beside the
  // trend.
  model.polynomials = {true, 3, true};
  EXPECT_EQ(VarDeterministicNamesText(model), "1\r\nt (1950.2=1)\r\nDetr.Cheb.Pol(2)\r\nDetr.Cheb.Pol(3)\r\n");
  // The trend counts the data set's observations; the polynomials run over
  // the observations used, so they move with the order.
  model.first = 11;
  // Starting at observation 11, two lags make observation 13 the first one used, so the trend
  // begins at 13 and last - 12 rows remain. Column 2 is the first polynomial; its mean 0 and mean
  // square 1 hold over just these rows.
  const VarSpecification spec = VarSpecificationOf(model, 2);
  ASSERT_EQ(spec.deterministic.rows(), model.last - 10 - 2);
  EXPECT_EQ(spec.deterministic(0, 1), 13);
  EXPECT_NEAR(spec.deterministic.col(2).mean(), 0, 1e-12);
  EXPECT_NEAR(spec.deterministic.col(2).squaredNorm() / static_cast<double>(spec.deterministic.rows()), 1, 1e-9);
}

TEST(VarOrderSearchTest, EachOrderOnItsOwnSampleAndTheBestAmongThem) {
  const VarOrderSearch search = SearchVarOrder(GrowthModel(), 4);
  ASSERT_EQ(search.criteria.size(), 4u);
  const auto rows = test::ReferenceNumberRows("var", "var_criteria.csv");
  // The constant part of -2 log L / n for three Gaussian series, 3 * (1 + ln(2 pi)), about 8.51.
  // The reference values include it and the program's do not. Being the same for every order, it
  // cannot change which order is best.
  const double shift = 3 * (1 + std::log(2 * 3.14159265358979323846));
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(search.criteria[p].n, static_cast<int>(rows[p][1]));
    EXPECT_CLOSE(search.criteria[p].schwarz, rows[p][5] - shift, Rel(1e-10));
  }
  // The best values are orders, counted from 1, whereas criteria[p] belongs to order p + 1.
  // Schwarz penalises parameters more heavily than Akaike in a sample of this size, so the two may
  // differ.
  EXPECT_EQ(search.best.schwarz, 1);
  EXPECT_EQ(search.best.akaike, 3);
}

TEST_F(VarRoad, AnUnrestrictedVarGoesFromLeastSquaresToTheVarianceOfL) {
  VarModel model = GrowthModel();
  model.pattern = Eigen::MatrixXi::Ones(3, 3);
  test::WriteWholeFile(Path("BVARL.TMP").string(), "old");  // a back-up of an earlier VAR
  // The constructor already touches the folder: it removes the back-up planted above and writes
  // the system files read below, before any estimation step is called.
  VarEstimation est(model, folder_);
  EXPECT_TRUE(est.unwritten().empty());
  EXPECT_FALSE(fs::exists(Path("BVARL.TMP")));
  // Three equations with 3 * 2 lag coefficients and one intercept each.
  EXPECT_EQ(est.K(), 21);
  EXPECT_EQ(est.zeros(), 0);
  EXPECT_EQ(est.n(), 201);
  const auto system = ReadVarSystemFiles(Path(kVarYFile), Path(kVarXFile));
  ASSERT_TRUE(system);
  // The regressors run lag by lag, within a lag by series, and the deterministic terms come last;
  // the order of the coefficients in the hand-over file rests on this.
  EXPECT_EQ(system->regressorNames[0][0], "LAG1[g]");
  EXPECT_EQ(system->regressorNames[0][3], "LAG2[g]");
  EXPECT_EQ(system->regressorNames[0][6], "1");

  const VarEstimation::Step ols = est.Ols();
  ASSERT_TRUE(ols.ok) << ols.text;
  EXPECT_TRUE(ols.unwritten.empty());
  // Searching backwards from position 0 tests for a prefix: the report must open with the model's
  // text and the heading.
  EXPECT_EQ(ols.text.rfind("A VAR of growth rates\r\nOLS estimation results:\r\n", 0), 0u);
  EXPECT_NE(ols.text.find("the OLS results are also maximum likelihood results."), std::string::npos);
  const auto wald = ReadWaldInputs(Path(kWaldFileName));
  ASSERT_TRUE(wald);
  EXPECT_EQ(wald->k(), 21);
  EXPECT_EQ(wald->labels[0].size(), 66u);
  EXPECT_NE(ols.text.find(wald->labels[20]), std::string::npos);  // the label is the report's line
  const auto u = ReadVariableFile(Path(kResidualFile));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->names[2], "OLS residuals of i");
  // The pattern of L, row by row: lower triangular, with six free elements.
  EXPECT_EQ(Bytes(kVarFactorPatternFile), "1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1\r\n1\r\n1\r\n");

  const VarEstimation::Step fiml = est.Fiml();
  ASSERT_TRUE(fiml.ok) << fiml.text;
  EXPECT_NE(fiml.text.find("Log-likelihood: 18.720043E+002"), std::string::npos);
  const auto joined = ReadWaldInputs(Path(kWaldFileName));
  ASSERT_TRUE(joined);
  // The 21 coefficients are followed by the six elements of L, which the least squares file did
  // not have.
  EXPECT_EQ(joined->k(), 27);
  EXPECT_EQ(FactorElementCount(*joined), 6);
  EXPECT_EQ(Bytes(kWaldFileName), Bytes(kVarWaldFactorFile));
  EXPECT_EQ(Bytes(kRouteFileName), "\"NSVARML\"\r\n");
  // The block between coefficients and L must be exactly zero: in the Gaussian VAR the two
  // estimates are asymptotically independent.
  EXPECT_TRUE((joined->V.topRightCorner(21, 6).array() == 0).all());
}

TEST_F(VarRoad, SurRoundsOfARestrictedVarSettleAndTitleTheirRound) {
  VarModel model = GrowthModel();
  model.pattern.resize(3, 3);
  // With two zeros the equations no longer share the same regressors, so least squares loses its
  // equality with maximum likelihood and the report advises SUR.
  model.pattern << 1, 1, 0, 1, 1, 1, 1, 0, 1;
  model.deterministic = {true, true, 0};
  VarEstimation est(model, folder_);
  EXPECT_EQ(est.zeros(), 2);
  const VarEstimation::Step ols = est.Ols();
  ASSERT_TRUE(ols.ok);
  EXPECT_NE(ols.text.find("that you conduct SUR estimation."), std::string::npos);
  const VarEstimation::Step first = est.SurRound();
  ASSERT_TRUE(first.ok);
  EXPECT_NE(first.text.find("SUR estimation results:"), std::string::npos);
  EXPECT_EQ(first.text.find("OLS estimation results:"), std::string::npos);  // the earlier report is gone
  // One round before the loop, 60 in it and one after it make the 62 in the title. That many
  // rounds also bring the coefficients to the converged reference within 1e-10.
  for (int r = 0; r < 60; ++r) ASSERT_TRUE(est.SurRound().ok);
  const VarEstimation::Step last = est.SurRound();
  EXPECT_NE(last.text.find("SUR estimation results for SUR iteration round 62"), std::string::npos);
  const auto ref = test::ReferenceCells("var", "var_sur_converged.csv");
  EXPECT_CLOSE(est.last()->b(0), test::ReferenceCellNumber(ref[1][3]), Rel(1e-10));
  const auto u = ReadVariableFile(Path(kResidualFile));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->names[0], "SUR residuals of g");
  // The route is written by a call of its own here; after the maximum likelihood step in the test
  // above the file is there without one.
  EXPECT_TRUE(est.WriteRoute().empty());
  EXPECT_EQ(Bytes(kRouteFileName), "\"NSVARSUR\"\r\n");
}

TEST_F(VarRoad, ASingularEquationStopsLeastSquaresWithItsNumber) {
  VarModel model = GrowthModel();
  // Doubling is exact in floating point, so the lags of i are exact multiples of those of g and
  // the cross-product matrix is singular. The first equation already contains both, hence its
  // number in the message.
  model.data.col(2) = model.data.col(0) * 2;  // i is twice g: the lags are dependent
  VarEstimation est(model, folder_);
  const VarEstimation::Step ols = est.Ols();
  EXPECT_FALSE(ols.ok);
  EXPECT_EQ(ols.text, "Singular matrix in procedure OLS (Equation 1)\r\n");
  // A failed step must leave no hand-over file that a later step could take for estimates.
  EXPECT_FALSE(fs::exists(Path(kWaldFileName)));
}

TEST_F(VarRoad, BackupsComeBackAndAreClearedByTheNextEstimation) {
  test::WriteWholeFile(Path("ROUTE.TMP").string(), "\"NSVARSUR\"\r\n");
  test::WriteWholeFile(Path("VARL.TMP").string(), "1\r\n2\r\n");
  test::WriteWholeFile(Path("OUTPUT.TMP").string(), "session");
  EXPECT_TRUE(BackupVarFiles(folder_).empty());
  EXPECT_EQ(Bytes("BROUTE.TMP"), "\"NSVARSUR\"\r\n");
  // No WALDT.TMP was there to copy, and that counts as no failure: the list returned above is
  // empty.
  EXPECT_FALSE(fs::exists(Path("BWALDT.TMP")));  // a file the estimate did not write
  test::WriteWholeFile(Path("ROUTE.TMP").string(), "\"SVARSURBERNANKE\"\r\n");
  test::WriteWholeFile(Path("OUTPUT.TMP").string(), "changed");
  EXPECT_TRUE(RestoreVarFiles(folder_).empty());
  EXPECT_EQ(Bytes("ROUTE.TMP"), "\"NSVARSUR\"\r\n");
  // The output file holds the session's text and not the estimate, so restoring must leave later
  // output as it is.
  EXPECT_EQ(Bytes("OUTPUT.TMP"), "changed");
  ClearVarBackups(folder_);
  EXPECT_FALSE(fs::exists(Path("BROUTE.TMP")));
  EXPECT_FALSE(fs::exists(Path("BVARL.TMP")));
}

}  // namespace
}  // namespace tav

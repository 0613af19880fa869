// The road from an estimated VAR's files to its forecast tables: gretl's
// static and dynamic forecasts of a VAR(2) with intercept and trend
// (tests/reference/var/var_gretl.inp) reach the table files and the texts
// of the forecast form; estimates of another model are refused before any
// table is written.
#include "timeseries/var/var_forecast_road.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "files/estimation_handover.h"
#include "files/var_files.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"
#include "text/core/text_lines.h"
#include "timeseries/var/var_forecast_forms.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
// A zero-based row: 48 years of four quarters from 1950:2 to 1998:2, plus two, give 194. The first
// forecast therefore belongs to row kSampleEnd + 1 = 195, which is 1999:1.
constexpr int kSampleEnd = 194;  // 1998:4; row 0 is 1950:2

// SetUp plays the part of the estimation: it writes coefficients and a zero pattern into a fresh
// folder, so that the tests check the forecasting alone and not the estimates behind it.
class VarForecastRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    data = test::MakeTempFolder("tavolin_varforecastroad");
    const auto rows = test::ReferenceNumberRows("var", "var_input.csv");
    in.dataFolder = data;
    in.names = {"g", "c", "i"};
    in.series.resize(static_cast<Eigen::Index>(rows.size()), 3);
    in.deterministic.resize(static_cast<Eigen::Index>(rows.size()), 2);
    for (size_t t = 0; t < rows.size(); ++t) {
      in.series.row(static_cast<Eigen::Index>(t)) << rows[t][0], rows[t][1], rows[t][2];
      in.deterministic.row(static_cast<Eigen::Index>(t)) << 1.0, rows[t][3];
      // The shift by one makes integer division turn the year at the right place: t = 0 gives
      // quarter 1, hence 1950.2; t = 194 gives 195 = 48 * 4 + 3, hence 1998.4; t = 195 gives 196 =
      // 49 * 4 + 0, hence 1999.1.
      const size_t quarter = t + 1;  // from 1950:1
      in.periods.push_back(1950.0 + static_cast<double>(quarter / 4) + static_cast<double>(quarter % 4 + 1) / 10.0);
    }
    in.periodHeading = ForecastPeriodHeading(2);
    in.order = 2;
    in.sampleEnd = kSampleEnd;
    // WALDT.TMP in the order of the estimation: each equation's lags by lag
    // and series, then its intercept and trend.
    WaldInputs wald;
    // Rows 0 to 194 are 195 observations, and the two lags use up the first two of them.
    wald.n = 193;
    // Three equations of eight coefficients: two lags of three series, then intercept and trend.
    wald.estimates.resize(24);
    const auto cells = test::ReferenceCells("var", "var_forecast.csv");
    // Row 0 holds the headings. The first cell of each later row says what its number is, and with
    // it what the index cells mean.
    for (size_t r = 1; r < cells.size(); ++r) {
      const auto& c = cells[r];
      const double x = test::ReferenceCellNumber(c[4]);
      // The equation in a coefficient row, but the forecast period, 1 to 8, in a forecast row;
      // there it becomes the row of oneStep or recursive.
      const int eq = static_cast<int>(test::ReferenceCellNumber(c[1])) - 1;
      const int lag = static_cast<int>(test::ReferenceCellNumber(c[2]));
      const int v = static_cast<int>(test::ReferenceCellNumber(c[3])) - 1;
      // Lag 0 marks the deterministic terms, which follow the six lag coefficients. Equation 2,
      // lag 2, first series lands at 1 * 8 + 1 * 3 + 0 = 11; the trend of the same equation lands
      // at 8 + 6 + 1 = 15.
      if (c[0] == "coefficient") wald.estimates(eq * 8 + (lag == 0 ? 6 + v : (lag - 1) * 3 + v)) = x;
      if (c[0] == "onestep") oneStep(eq, v) = x;
      if (c[0] == "recursive") recursive(eq, v) = x;
    }
    for (int j = 0; j < 24; ++j) wald.labels.push_back("x(" + std::to_string(j + 1) + ")");
    // No test here compares a standard error, so an identity matrix of the matching size is
    // enough.
    wald.V = Eigen::MatrixXd::Identity(24, 24);
    EXPECT_TRUE(WriteWaldInputs(data / kWaldFileName, wald));
    EXPECT_TRUE(WriteVarPatternFile(data / kVarZeroFile, Eigen::MatrixXi::Ones(3, 3)));
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
  VarForecastRoadInputs in;
  // One row per forecast period from 1999:1 to 2000:4 and one column per series. Eigen does not
  // zero them; the values come from the reference rows read in SetUp.
  Eigen::Matrix<double, 8, 3> oneStep, recursive;
};

TEST_F(VarForecastRoad, TablesHoldGretlsForecasts) {
  const VarForecastRoadResult r = WriteVarForecastTables(in);
  ASSERT_EQ(r.refusal, "");
  EXPECT_EQ(r.oneStep, VarForecastOutcome::Computed);
  EXPECT_EQ(r.recursive, VarForecastOutcome::Computed);
  EXPECT_TRUE(r.unwritten.empty());
  for (int v = 0; v < 3; ++v)
    for (const VarForecastKind kind : {VarForecastKind::OneStep, VarForecastKind::Recursive}) {
      // The table's file name counts the series from 1, while v and the columns of the matrices
      // count from 0.
      const auto table = ReadVarForecastTable(data / VarForecastTableName(kind, v + 1), in.missingCode);
      ASSERT_TRUE(table);
      EXPECT_EQ(table->headings[0], "Quarter");
      EXPECT_EQ(table->headings[3], "Forecast error of " + in.names[static_cast<size_t>(v)]);
      ASSERT_EQ(table->rows.size(), 8U);
      EXPECT_EQ(table->rows[0].period, 1999.1);
      EXPECT_EQ(table->rows[7].period, 2000.4);
      for (size_t t = 0; t < 8; ++t) {
        const double expected =
            (kind == VarForecastKind::OneStep ? oneStep : recursive)(static_cast<Eigen::Index>(t), v);
        // Forecasts are computed and get a tolerance. Realizations are observations passed through
        // the file, so they must come back exactly, starting with series row 195.
        EXPECT_CLOSE(table->rows[t].forecast, expected, test::Rel(1e-11));
        EXPECT_EQ(table->rows[t].realization, in.series(kSampleEnd + 1 + static_cast<Eigen::Index>(t), v));
      }
    }
  // This call counts the series from 0, unlike the file name: 2 is the third series, i, as the
  // heading of column 4 confirms below.
  const ShownForecastTable shown = ShowVarForecastTable(data, in.names, 2, VarForecastKind::Recursive, in.missingCode);
  ASSERT_TRUE(shown.shown);
  const auto lines = SplitResultLines(shown.text);
  EXPECT_EQ(lines[0], "Recursive forecasts:");
  EXPECT_EQ(lines[4], "Column 4: Forecast error of i");
  EXPECT_EQ(lines[6].substr(0, 7), "1999.1 ");
  EXPECT_EQ(lines.back().substr(0, 34), "Root mean-square forecast error = ");
  const std::string output = VarForecastOutputText(data, in.names, in.missingCode, "1998:4");
  EXPECT_NE(output.find("employ the data up to the previous period."), std::string::npos);
  EXPECT_NE(output.find("N.B.: The recursive forecasts employ the data up to period 1998:4 only."), std::string::npos);
}

TEST_F(VarForecastRoad, SeriesEndingBeforeTheDataSetGiveFewerOneStepRows) {
  // Rows 0 to 197 stay known. A one-step forecast needs the two rows before it, so it reaches row
  // 198 and no further: rows 195 to 198 make four. The recursive forecasts feed on their own
  // earlier values after row 194 and keep all eight rows.
  in.series.bottomRows(in.series.rows() - 198).setConstant(std::nan(""));
  const VarForecastRoadResult r = WriteVarForecastTables(in);
  ASSERT_EQ(r.refusal, "");
  const auto one = ReadVarForecastTable(data / VarForecastTableName(VarForecastKind::OneStep, 1), in.missingCode);
  const auto rec = ReadVarForecastTable(data / VarForecastTableName(VarForecastKind::Recursive, 1), in.missingCode);
  ASSERT_TRUE(one && rec);
  EXPECT_EQ(one->rows.size(), 4U);  // up to the last known row and one after it
  EXPECT_EQ(rec->rows.size(), 8U);
  EXPECT_TRUE(std::isnan(one->rows[3].realization));
  EXPECT_NE(ShowVarForecastTable(data, in.names, 0, VarForecastKind::OneStep, in.missingCode).text.find("N.A."),
            std::string::npos);
}

TEST_F(VarForecastRoad, EstimatesOfAnotherModelAreRefused) {
  Eigen::MatrixXi z = Eigen::MatrixXi::Ones(3, 3);
  // One zero in the pattern asks for fewer coefficients than the 24 in the hand-over file, which
  // is how the mismatch shows.
  z(1, 0) = 0;
  ASSERT_TRUE(WriteVarPatternFile(data / kVarZeroFile, z));
  const VarForecastRoadResult r = WriteVarForecastTables(in);
  EXPECT_NE(r.refusal.find("another model"), std::string::npos);
  // The check has to come before any writing; otherwise tables of the wrong model would be left
  // for the form to show.
  EXPECT_FALSE(fs::exists(data / VarForecastTableName(VarForecastKind::OneStep, 1)));
  const ShownForecastTable t = ShowVarForecastTable(data, in.names, 1, VarForecastKind::OneStep, in.missingCode);
  EXPECT_FALSE(t.shown);
  EXPECT_EQ(t.message, "The one-step ahead forecasts for c are not available!");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST(VarForecastInputs, TheModelsSeriesAndDtContinueOverEveryObservation) {
  VarModel model;
  model.seriesNames = {"a", "b"};
  model.data.resize(6, 2);
  // Filled row by row: the fifth observation lacks a but has b = 10, and the sixth lacks both. A
  // missing value must blank its own cell and not the whole row.
  model.data << 1, 2, 3, 4, 5, 6, 7, 8, -99999.99, 10, -99999.99, -99999.99;
  model.first = 1;
  model.last = 4;
  model.calendar = {4, 3};  // quarterly, starting in the third quarter
  model.dataType = 2;
  model.firstLabel = "1990.3";
  model.deterministic = {true, true, 1};
  model.order = 1;
  const VarForecastRoadInputs in =
      VarForecastInputsOf(model, "F", {1990.3, 1990.4, 1991.1, 1991.2, 1991.3, 1991.4}, -99999.99);
  // Observation 4 counted from 1 is row 3 counted from 0.
  EXPECT_EQ(in.sampleEnd, 3);
  EXPECT_EQ(in.periodHeading, "Quarter");
  EXPECT_TRUE(std::isnan(in.series(4, 0)) && std::isnan(in.series(5, 1)));
  EXPECT_EQ(in.series(4, 1), 10.0);
  ASSERT_EQ(in.deterministic.cols(), 5);  // intercept, trend and three seasonal dummies
  // The trend runs on to 5 and 6 although the sample ends at 4, because the forecasts need d(t)
  // beyond the sample.
  EXPECT_EQ(in.deterministic.col(1).transpose(), Eigen::RowVectorXd::LinSpaced(6, 1, 6));
  // The first dummy is 1 in the first quarter: observation 3, and on beyond the sample.
  EXPECT_EQ(in.deterministic.col(2).transpose(), (Eigen::RowVectorXd(6) << 0, 0, 1, 0, 0, 0).finished());
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST(VarForecastPeriod, AnObservationAfterTheSampleIsNeededAndItsAbsenceSaid) {
  // The sample's last observation comes first, then the number of observations: with 40 of 40
  // nothing is left to forecast, with 39 of 40 one period is.
  EXPECT_FALSE(ForecastPeriodFollows(40, 40));
  EXPECT_TRUE(ForecastPeriodFollows(39, 40));
  const struct {
    // Chooses the noun in the message: 1 year, 2 quarter, 3 month, 0 period.
    int type;
    const char* label;
    const char* end;
  } cases[] = {{2, "2010.4", "with last quarter less than quarter 2010.4, or add missing values to the data."},
               {1, "1999", "with last year less than year 1999, or add missing values to the data."},
               {3, "1990.12", "with last month less than month 1990.12, or add missing values to the data."},
               {0, "40", "with last period less than period 40, or add missing values to the data."}};
  for (const auto& c : cases) {
    // Only the ending is compared, so the sentence before it may be reworded without touching the
    // table.
    const std::string text = NothingToForecastText(c.type, c.label);
    EXPECT_EQ(text.substr(text.size() - std::string(c.end).size()), c.end);
  }
}

}  // namespace
}  // namespace tav

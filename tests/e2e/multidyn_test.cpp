// MULTIDYN run whole under a script on quarterly US growth rates of output,
// consumption and investment: the series and the sample, d(t), the order
// by its criteria, the zero pattern, least squares and the maximum
// likelihood step, and the hub; the hand-over files are checked against
// gretl and the layouts, and the back-ups against the estimate.
#include <sys/stat.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "files/svar_files.h"
#include "files/var_files.h"
#include "files/var_forecast_files.h"
#include "files/var_response_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/multidyn_script.h"
#include "tests/support/reference_tables.h"
#include "tests/support/rename_faults.h"
#include "tests/support/tolerance.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class MultidynRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("MULTIDYN"), "MULTIDYN");
    InstallProgram(MainFolderProgram("MULTIPRED"), "MULTIPRED");
    ASSERT_TRUE(WriteGrowthRates(dataFolder));
  }
  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
  // The main program's menu starts the program: Menu > Multiple equations
  // models > the item of that row.
  void StartFromTheMenu(int row, const std::string& item, const std::string& program) {
    InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
    WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
    const std::string label = "Label3(" + std::to_string(row) + ")";
    const auto menu = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(6)",
                                      "expect " + label + " " + item, "mouse-click " + label});
    ASSERT_EQ(menu.exitCode, 0) << menu.err;
    ASSERT_EQ(Starts(), Started(program, {work}));
  }
};

// The number of lines of text that, trimmed, are line.
size_t LinesEqualTo(const std::string& text, const std::string& line) {
  const auto lines = SplitResultLines(text);
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return Trimmed(l) == line; }));
}

TEST_F(MultidynRun, AnUnrestrictedVarOfOrderTwoReachesTheHubWithGretlsEstimates) {
  StartFromTheMenu(3, "VAR innovation response analysis", "MULTIDYN");
  const auto run = Run(
      "MULTIDYN",
      Join(UpToOrder(), {"enabled Check1 0",
                         "mouse-click Command2",
                         "enabled Check1 1",
                         "equals Check1 Compute the Akaike, Hannan-Quinn, and Schwarz information criteria for p = 1,2",
                         "mouse-click Check1",
                         "mouse-click Command5",
                         "equals Text1 Information criteria:",
                         "equals Text1 p =                2                2                1",
                         "enabled Command4 0",
                         "mouse-click Command5",
                         "equals Text1 Chosen VAR(p) order: p = 2",
                         "shot /tmp/tavolin-multidyn-order.png",
                         "mouse-click Command4",
                         "form VAR3",
                         "equals Label3 Zeros in matrices A(1), A(2):",
                         "mouse-click Command1",
                         "form VARSUR",
                         "equals Text1 Zeros in matrices A(1), A(2): (1 = nonzero)",
                         "mouse-click Command3",
                         "equals Text1 the OLS results are also maximum likelihood results.",
                         "enabled Command4 0",
                         "shot /tmp/tavolin-multidyn-ols.png",
                         "mouse-click Command5",
                         "equals Text1 Log-likelihood: 18.720043E+002",
                         "inview Text1 L =",
                         "expect Label2 Click the 'Continue' button now.",
                         "enabled Command1 1",
                         "shot /tmp/tavolin-multidyn-fiml.png",
                         "mouse-click Command1",
                         "form VWaldT2",
                         "mouse-click Command2",
                         "form VARSTR1",
                         "equals Text1 The matrices A and C are 3 x 3.",
                         "shot /tmp/tavolin-multidyn-hub.png",
                         "mouse-click Command2",
                         "form VBernanke1",
                         "mouse-click Command3",
                         "form VARSTR1",
                         "mouse-click Command4",
                         "form SelVar1",
                         "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MultidynRun, TheEstimateAndItsBackupsHoldGretlsNumbers) {
  const auto run = Run("MULTIDYN", Join(ToTheTests(), {"mouse-click Command2", "form VARSTR1", "mouse-click Command1",
                                                       "form VARIR2", "mouse-click Command2", "form VARSTR1",
                                                       "shot /tmp/tavolin-multidyn-back.png", "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << "the script ends on the hub, which stays open";
  EXPECT_EQ(Data("ROUTE.TMP"), "\"NSVARML\"\r\n");
  EXPECT_EQ(Data("VARZERO.TMP"), "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(Data("VARLPAT.TMP"), "1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(Data("BWALDT.TMP"), Data("WALDT.TMP"));
  EXPECT_EQ(Data("BVARL.TMP"), Data("VARL.TMP"));
  EXPECT_EQ(Data("WALDTN.TMP"), Data("WALDT.TMP"));
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald);
  ASSERT_EQ(wald->k(), 27);
  EXPECT_EQ(wald->n, 201);
  EXPECT_EQ(wald->labels[0].substr(0, 18), "x(1,1) = LAG1[g]  ");
  EXPECT_EQ(wald->labels[21].substr(0, 6), "L(1,1)");
  // gretl's VAR coefficients: the intercept first, then each series' lags.
  std::map<std::pair<int, int>, double> coef;
  for (const auto& r : ReferenceCells("var", "var_ols.csv"))
    if (r.size() == 4 && r[0] == "coef") coef[{std::stoi(r[1]), std::stoi(r[2])}] = ReferenceCellNumber(r[3]);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 7; ++k) {
      const int gretlRow = k == 6 ? 1 : 2 + (k % 3) * 2 + k / 3;
      EXPECT_CLOSE(wald->estimates(i * 7 + k), (coef[{gretlRow, i + 1}]), Rel(1e-10)) << i << "," << k;
    }
  const auto L = ReadVarFactorFile(dataFolder + "/VARL.TMP");
  ASSERT_TRUE(L);
  const auto fiml = ReferenceCells("var", "var_fiml.csv");
  EXPECT_CLOSE((*L)(2, 1), ReferenceCellNumber(fiml[5][3]), Rel(1e-10));
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_NE(output.find("****************************\r\nNon-structural VAR analysis\r\n"), std::string::npos);
  EXPECT_NE(output.find("Log-likelihood: 18.720043E+002"), std::string::npos);
}

// The series of the run are the reference scripts' growth rates divided by
// 100: the lag coefficients and the decomposition are the same, the
// responses and their standard errors 1/100 of the references'.
constexpr double kScale = 0.01;

// The hub's explanation, saved, shown over the hub and added to the output
// text in lines of at most 70 characters; the hub below offers the saving
// no more.
TEST_F(MultidynRun, TheSavedExplanationReachesTheOutputTextWrapped) {
  const auto run = Run(
      "MULTIDYN",
      Join(ToTheTests(),
           {"mouse-click Command2", "form VARSTR1", "mouse-click Command3", "form VARSTR2",
            "equals Text1 The matrices A and C are 3 x 3.", "equals Command1 Edit and print text via the text editor",
            "shot /tmp/tavolin-multidyn-text.png", "mouse-click Command2", "equals Command3 Done", "enabled Command1 0",
            "enabled Command2 0", "mouse-click Command3", "form VARSTR1", "enabled Command3 0", "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  const std::vector<std::string> saved = SplitResultLines(Data("VARTEXT.TMP"));
  ASSERT_GT(saved.size(), 12U);
  bool cut = false;
  for (const std::string& line : saved) {
    EXPECT_LE(line.size(), 70U) << line;
    cut = cut || (line.size() > 60 && line.back() == ' ');
  }
  EXPECT_TRUE(cut) << "the long paragraphs are cut after a blank";
  const std::string output = Data("OUTPUT.TXT");
  std::string block = "\r\n";
  for (const std::string& line : saved) block += std::string(TrimBlanks(line)) + "\r\n";
  EXPECT_NE(output.find("-\r\n" + block), std::string::npos) << "after a session header and an empty line";
  EXPECT_TRUE(output.ends_with(block));
}

TEST_F(MultidynRun, TheWaldTestResponsesDecompositionAndPlotsOfTheEstimate) {
  const double w = ReferenceCellNumber(ReferenceCells("var", "var_wald.csv")[1][1]);
  const std::string waldLine = "Wald test:" + std::string(19, ' ') + PadLeft(FormatNum(w, "##########.00"), 15);
  const auto run =
      Run("MULTIDYN", Join(ToTheTests(), {"equals Text1 y(3) = i",
                                          "mouse-dblclick List1 2",
                                          "mouse-dblclick List1 5",
                                          "mouse-click Command1",
                                          "equals List1 Asymptotic null distribution:  Chi-square(2)",
                                          "equals List1 " + waldLine,
                                          "shot /tmp/tavolin-multidyn-wald.png",
                                          "mouse-click Command2",
                                          "form VARSTR1",
                                          "mouse-click Command1",
                                          "form VARIR2",
                                          "equals Label1 Innovation response horizon = 10",
                                          "enabled Command4 0",
                                          "mouse-click Command1",
                                          "equals Text2 Response of g to a unit shock in c",
                                          "shot /tmp/tavolin-multidyn-responses.png",
                                          "mouse-click Check1",
                                          "mouse-click Command3",
                                          "form VARDECOMP",
                                          "equals Text1 Forecast error variance decomposition of",
                                          "equals Text1 1   2   3   4",
                                          "shot /tmp/tavolin-multidyn-decomposition.png",
                                          "mouse-click Command1",
                                          "form VIRPlot2",
                                          "equals List1 Response of g to a unit shock in g (not yet saved)",
                                          "mouse-click Command1",
                                          "equals Label0 Plot saved as TAVOLIN.DAT/IRP00001.BMP",
                                          "shot /tmp/tavolin-multidyn-plot.png",
                                          "mouse-dblclick List1 4",
                                          "form VIRPlot2",
                                          "equals List1 Response of g to a unit shock in g (already saved)",
                                          "enabled Command1 1",
                                          "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << "the script ends on the plots, which stay open";

  // The responses against numpy's; their variances hold numpy's part of
  // the lag coefficients (the same after the maximum likelihood step) and
  // a part of L that is never negative; at horizon 0, the part of L alone.
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald);
  const auto plots = ReadResponsePlotFile(dataFolder + "/VARIR2.TMP");
  ASSERT_TRUE(plots);
  EXPECT_EQ(Data("VARIR2.TMP").substr(0, 6), "10,3\r\n");
  const std::string irf = Data("VARIR2.TMP");
  EXPECT_EQ(std::count(irf.begin(), irf.end(), '\n'), 1 + 9 * 13);
  int checked = 0;
  for (const auto& c : ReferenceCells("var", "var_delta_se.csv")) {
    if (c[0] != "wholesample") continue;
    const int j = std::stoi(c[1]) - 1, i = std::stoi(c[2]) - 1, k = std::stoi(c[3]);
    const ResponsePlotBlock& b = plots->blocks[static_cast<size_t>(3 * j + i)];
    EXPECT_CLOSE(b.response[static_cast<size_t>(k)], kScale * ReferenceCellNumber(c[4]), RelAbs(1e-9, 1e-16));
    const double lagPart = kScale * ReferenceCellNumber(c[5]);
    const double se = b.standardError[static_cast<size_t>(k)];
    EXPECT_GE(se * se - lagPart * lagPart, -1e-12 * se * se) << j << "," << i << "," << k;
    if (k == 0) {
      EXPECT_EQ(lagPart, 0.0);
    }
    ++checked;
  }
  EXPECT_EQ(checked, 9 * 11);
  EXPECT_EQ(plots->blocks[5].title, "Response of c to a unit shock in i");
  // At horizon 0 the responses are the free elements of L (after the 21
  // coefficients in WALDT.TMP, by row), their errors those of its variance.
  const int at[3][3] = {{0, -1, -1}, {1, 2, -1}, {3, 4, 5}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const ResponsePlotBlock& b = plots->blocks[static_cast<size_t>(3 * j + i)];
      const int w = at[j][i];
      EXPECT_EQ(b.response[0], w < 0 ? 0.0 : wald->estimates(21 + w));
      EXPECT_CLOSE(b.standardError[0], w < 0 ? 0.0 : std::sqrt(wald->V(21 + w, 21 + w) / wald->n), Rel(1e-14));
    }

  // The decomposition's rows: gretl's shares, rounded; gretl's horizon h
  // takes the responses at horizons 0..h-1, the table's row k those at 0..k.
  const auto table = ReadDecompositionFile(dataFolder + "/VARDECOMP.TMP");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 3U * 23U);
  EXPECT_EQ(Data("VARDECOMP.TMP").substr(0, 45), "\"Forecast error variance decomposition of \"\r\n");
  for (const auto& c : ReferenceCells("var", "var_fevd_whole.csv")) {
    if (c[0] == "target" || std::stoi(c[1]) < 2) continue;
    const int j = std::stoi(c[0]) - 1, k = std::stoi(c[1]) - 1;
    std::string row = PadLeft(std::to_string(k), 4);
    for (int i = 0; i < 3; ++i)
      row += PadLeft(FormatNum(100 * ReferenceCellNumber(c[static_cast<size_t>(2 + i)]), "###0"), 4);
    EXPECT_EQ((*table)[static_cast<size_t>(23 * j + 11 + k)], row) << j << "," << k;
  }

  // The plot list knows the saved picture; the picture and its note are there.
  std::string list;
  for (const char* r : {"g", "c", "i"})
    for (const char* s : {"g", "c", "i"})
      list += std::string("\"Response of ") + r + " to a unit shock in " + s + "\"\r\n" +
              (std::string(r) == "g" && std::string(s) == "g" ? "1" : "0") + "\r\n";
  EXPECT_EQ(Data("VARIRPL.TMP"), list);
  EXPECT_EQ(Data("NOIRPLOT.TMP"), "5\r\n");
  EXPECT_TRUE(fs::exists(dataFolder + "/IRP00001.BMP"));
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_NE(output.find(waldLine), std::string::npos);
  EXPECT_EQ(output.find("coefficients only."), std::string::npos);  // the variance of L is there
  EXPECT_NE(output.find((*table)[12] + "\r\n"), std::string::npos);
  EXPECT_NE(output.find("\r\nInsert picture file TAVOLIN.DAT\\IRP00001.BMP\r\n"), std::string::npos);
}

// "Again" after a test stands clear of "Continue", so a click reaches it.
TEST_F(MultidynRun, ALongerHorizonAndDoneStartANewSelection) {
  const auto run =
      Run("MULTIDYN",
          Join(ToTheTests(), {"equals Label0 Tests of joint significance (Nonstructural VAR model estimated by FIML)",
                              "mouse-dblclick List1 0",
                              "mouse-dblclick List1 1",
                              "mouse-click Command1",
                              "equals Label2 Test results:",
                              "mouse-click Command7",
                              "form VWaldT2",
                              "visible Command7 0",
                              "mouse-click Command2",
                              "form VARSTR1",
                              "mouse-click Command1",
                              "form VARIR2",
                              "mouse-click Command5",
                              "enabled Command4 1",
                              "equals Label1 Innovation response horizon = 11",
                              "mouse-click Command4",
                              "enabled Command4 0",
                              "mouse-click Command5",
                              "mouse-click Command1",
                              "enabled Command3 1",
                              "mouse-click Check1",
                              "mouse-click Command3",
                              "form VARDECOMP",
                              "mouse-click Check1",
                              "mouse-click Command1",
                              "form VIRPlot2",
                              "equals List1 Response of i to a unit shock in i (not yet saved)",
                              "mouse-click Command2",
                              "form SelVar1",
                              "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The responses were stored, horizons 0 to 11 in each of the nine blocks;
  // the decomposition, its box cleared, was not.
  const std::string output = Data("OUTPUT.TXT");
  size_t rows = 0;
  for (size_t at = output.find("\r\n  11    "); at != std::string::npos; at = output.find("\r\n  11    ", at + 1))
    ++rows;
  EXPECT_EQ(rows, 9U);
  EXPECT_EQ(output.find("Forecast error variance decomposition of"), std::string::npos);
  EXPECT_FALSE(fs::exists(dataFolder + "/VARIR2.TMP"));  // the new selection removed the hand-over files
}

// MULTIPRED: the same forms up to the tests on the sample up to 1998:4, with
// an intercept and a trend, estimated by least squares alone; the forecasts of 1999:1 to 2000:4 are gretl's
// static and dynamic ones (times 1/100; its trend counts from 1950:1, the
// suite's from the data set's first observation, which moves the intercept
// and leaves the forecasts alone).
std::vector<std::string> ForecastsUpToTheTests() {
  std::vector<std::string> s = {"form SelVar1",           "mouse-dblclick List2 0",
                                "mouse-dblclick List2 1", "mouse-dblclick List2 2",
                                "mouse-click Command1",   "form SELOBS",
                                "mouse-click SubsetYes",  "form SELSS1"};
  for (int k = 0; k < 8; ++k) s.push_back("mouse-click UDown");
  return Join(
      {s,
       {"equals Upper Upperbound: t = 195 (1998.4)", "mouse-click BoundsOK", "mouse-click Continue", "form SELOBS",
        "mouse-click SubsetNo", "mouse-click Continue", "form SelvarYInfo", "mouse-click Command1", "form VARDetermin",
        "equals Text1 Y(2) = c", "mouse-click Command2", "mouse-click Command5", "form VAR2"},
       FromOrderToTheTests(false),
       {"equals Label0 Tests of joint significance (Nonstructural VAR model estimated by OLS or SUR)",
        "mouse-click Command2", "form VARFOREC"}});
}

// A table that cannot be read (an I/O error on c's recursive table) is
// named with its cause in place of the table.
TEST_F(MultidynRun, ForecastTablesHoldGretlsForecasts) {
  const std::string unreadable = VarForecastTableName(VarForecastKind::Recursive, 2);
  const auto run =
      Run("MULTIPRED",
          Join(ForecastsUpToTheTests(),
               {"mouse-dblclick List1 0", "equals Text2 One-step ahead forecasts:",
                "equals Text2 Column 4: Forecast error of g", "mouse-click Option2", "mouse-dblclick List1 1",
                "equals Text2 The recursive forecasts for c are not available!",
                "equals Text2 Error encountered while reading file TAVOLIN.DAT/" + unreadable + " (Input/output error)",
                "mouse-dblclick List1 2",
                "equals Text2 Recursive forecasts:", "shot /tmp/tavolin-multipred-forecasts.png", "leave"}),
          {work}, FailReadOf(unreadable));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  std::map<std::string, Eigen::Matrix<double, 8, 3>> gretl;
  for (const auto& c : ReferenceCells("var", "var_forecast.csv"))
    if (c[0] == "onestep" || c[0] == "recursive")
      gretl[c[0]](std::stoi(c[1]) - 1, std::stoi(c[3]) - 1) = ReferenceCellNumber(c[4]);
  const auto input = ReferenceNumberRows("var", "var_estimation_input.csv");
  for (int v = 0; v < 3; ++v)
    for (const auto& [kind, name] :
         {std::pair{VarForecastKind::OneStep, "onestep"}, std::pair{VarForecastKind::Recursive, "recursive"}}) {
      const auto table = ReadVarForecastTable(dataFolder + "/" + VarForecastTableName(kind, v + 1), -99999.99);
      ASSERT_TRUE(table) << name << " " << v;
      EXPECT_EQ(table->headings[0], "Quarter");
      ASSERT_EQ(table->rows.size(), 8U);
      for (size_t t = 0; t < 8; ++t) {
        EXPECT_EQ(table->rows[t].period,
                  (std::array{1999.1, 1999.2, 1999.3, 1999.4, 2000.1, 2000.2, 2000.3, 2000.4})[t]);
        EXPECT_CLOSE(table->rows[t].forecast, kScale * gretl[name](static_cast<Eigen::Index>(t), v), Rel(1e-9))
            << name << " " << v << " " << t;
        EXPECT_EQ(table->rows[t].realization, input[195 + t][static_cast<size_t>(v)]);
      }
    }
}

// The model's files that cannot be read: the one that failed is named with
// its cause, and only the way back is offered.
TEST_F(MultidynRun, AnUnreadableModelFileIsNamedWithItsCause) {
  const auto run = Run(
      "MULTIPRED",
      Join(ForecastsUpToTheTests(), {"visible Frame3 1", "visible Frame2 0",
                                     "equals Label1 The forecasts could not be computed! The zero pattern of the VAR "
                                     "cannot be read. Error encountered while reading file TAVOLIN.DAT/VARZERO.TMP "
                                     "(Input/output error).",
                                     "leave"}),
      {work}, FailReadOf("VARZERO.TMP"));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
}

// The forecasting program's estimation form under a zero pattern (d(t)
// without time polynomials): least
// squares, then SUR rounds, no maximum likelihood step, Continue open
// throughout; the tests lead to the forecasts, and the one-step forecasts
// are those of the last SUR round's coefficients.
TEST_F(MultidynRun, ForecastsOfARestrictedVarComeFromItsSurRounds) {
  std::vector<std::string> s = ForecastsUpToTheTests();
  s.resize(static_cast<size_t>(std::find(s.begin(), s.end(), "form VAR3") - s.begin()) + 1);
  // No time polynomials in d(t): they have no values after the sample.
  s.insert(std::find(s.begin(), s.end(), "form VARDetermin") + 1, "visible Command6 0");
  const auto run =
      Run("MULTIPRED",
          Join(s, {// i out of the equation of g, c out of the equation of i.
                   "mouse-click ColumnUp",
                   "mouse-click ColumnUp",
                   "mouse-click Command3",
                   "mouse-click RowUp",
                   "mouse-click RowUp",
                   "mouse-click ColumnDown",
                   "mouse-click Command3",
                   "equals Text2 1 0 1",
                   "mouse-click Command1",
                   "form VARSUR",
                   "visible Command4 0",
                   "visible Command5 0",
                   "enabled Command1 1",
                   "mouse-click Command3",
                   "equals Label0 OLS estimation results",
                   "visible Command4 1",
                   "visible Command5 0",
                   "enabled Command1 1",
                   "mouse-click Command4",
                   "equals Text1 SUR estimation results:",
                   "enabled Command1 1",
                   "mouse-click Command4",
                   "equals Text1 SUR estimation results for SUR iteration round 2",
                   "visible Command5 0",
                   "shot /tmp/tavolin-multipred-sur.png",
                   "mouse-click Command1",
                   "form VWaldT2",
                   "equals Label0 Tests of joint significance (Nonstructural VAR model estimated by OLS or SUR)",
                   "mouse-click Command2",
                   "form VARFOREC",
                   "mouse-dblclick List1 0",
                   "equals Text2 One-step ahead forecasts:",
                   "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(Data("VARZERO.TMP"), "1\r\n1\r\n0\r\n1\r\n1\r\n1\r\n1\r\n0\r\n1\r\n");
  EXPECT_EQ(Data("ROUTE.TMP"), "\"NSVARSUR\"\r\n");
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald);
  ASSERT_EQ(wald->k(), 17 + 3) << "no elements of L without the maximum likelihood step";
  const auto rows = ReferenceNumberRows("var", "var_estimation_input.csv");
  VarSpecification spec;
  spec.series.resize(195, 3);
  for (Eigen::Index t = 0; t < 195; ++t)
    for (Eigen::Index j = 0; j < 3; ++j) spec.series(t, j) = rows[static_cast<size_t>(t)][static_cast<size_t>(j)];
  // d(t): the intercept and the trend, which counts from the data set's first observation.
  spec.deterministic.resize(193, 2);
  for (Eigen::Index t = 0; t < 193; ++t) spec.deterministic.row(t) << 1.0, static_cast<double>(t + 3);
  spec.order = 2;
  spec.pattern.resize(3, 3);
  spec.pattern << 1, 1, 0, 1, 1, 1, 1, 0, 1;
  const VarSystemResult built = BuildVarSystem(spec);
  VarEstimate e = EstimateVarOls(built.system);
  for (int r = 0; r < 2; ++r) e = EstimateVarSurStep(built.system, e.L);
  for (int k = 0; k < 20; ++k) EXPECT_CLOSE(wald->estimates(k), e.b(k), Rel(1e-15)) << k;
  // The first forecast, 1999.1, by hand from the file's coefficients: each
  // equation's lags of the series its row of the pattern keeps, then its
  // intercept and trend.
  int k = 0;
  for (int v = 0; v < 3; ++v) {
    double forecast = 0;
    for (int lag = 1; lag <= 2; ++lag)
      for (int w = 0; w < 3; ++w)
        if (spec.pattern(v, w) == 1) forecast += wald->estimates(k++) * rows[static_cast<size_t>(195 - lag)][w];
    forecast += wald->estimates(k) + wald->estimates(k + 1) * 196;
    k += 2;
    const auto table =
        ReadVarForecastTable(dataFolder + "/" + VarForecastTableName(VarForecastKind::OneStep, v + 1), -99999.99);
    ASSERT_TRUE(table) << v;
    ASSERT_FALSE(table->rows.empty());
    EXPECT_CLOSE(table->rows[0].forecast, forecast, Rel(1e-12)) << v;
  }
}

// An output text that cannot take a text (a FIFO in its place): the saved
// explanation of MULTIDYN and the forecasts of MULTIPRED are kept beside it,
// and the message says where.
TEST_F(MultidynRun, TextsTheOutputTextCannotTakeAreKept) {
  const struct {
    const char* program;
    bool fromTheMenu;
    std::vector<std::string> script;
    const char* keptLine;
  } cases[] = {
      {"MULTIDYN", false,
       Join({ToTheTests(),
             {"mouse-click Command2", "form VARSTR1", "mouse-click Command3", "form VARSTR2", "mouse-click Command2"},
             AnswerKeptOutputText(),
             {"form VARSTR2", "equals Command3 Done", "leave"}}),
       "The matrices A and C are 3 x 3."},
      {"MULTIPRED", true,
       Join({ForecastsUpToTheTests(),
             {"mouse-click Command1"},
             AnswerKeptOutputText(),
             {"form SelVar1", "mouse-click Command2"}}),
       "VAR estimation and forecast results"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    if (c.fromTheMenu) StartFromTheMenu(4, "VAR forecasting", c.program);
    std::filesystem::remove(dataFolder + "/OUTPUT.TXT");
    std::filesystem::remove(dataFolder + "/OUTPUTKEPT.TXT");
    ASSERT_EQ(::mkfifo((dataFolder + "/OUTPUT.TXT").c_str(), 0600), 0);
    const auto run = Run(c.program, c.script);
    ASSERT_TRUE(run.exitCode == 0 || run.err.find("the program left running") != std::string::npos) << run.err;
    EXPECT_NE(Data("OUTPUTKEPT.TXT").find(c.keptLine), std::string::npos) << Data("OUTPUTKEPT.TXT");
  }
}

// The forecasts reach the output text with the estimate by Done, and as
// Done writes them when the frame is closed on them.
class MultipredLeft : public MultidynRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(MultipredLeft, ForecastsGoToTheOutputTextWithTheEstimate) {
  StartFromTheMenu(4, "VAR forecasting", "MULTIPRED");
  const bool done = std::string(GetParam()) == "Done";
  const auto run = Run(
      "MULTIPRED", Join(ForecastsUpToTheTests(),
                        done ? std::vector<std::string>{"mouse-click Command1", "form SelVar1", "mouse-click Command2"}
                             : std::vector<std::string>{"close"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_EQ(output.find("VAR estimation and forecast results\r\n"),
            output.rfind("VAR estimation and forecast results"));
  EXPECT_NE(output.find("VAR estimation and forecast results\r\n"), std::string::npos);
  EXPECT_NE(output.find("Column 2: Forecast of i\r\n"), std::string::npos);
  EXPECT_NE(output.find("Root mean-square forecast error = "), std::string::npos);
  EXPECT_NE(output.find("N.B.: The one-step ahead forecasts employ the data up to the previous period."),
            std::string::npos);
  EXPECT_NE(output.find("N.B.: The recursive forecasts employ the data up to period 1998.4 only."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Exits, MultipredLeft, ::testing::Values("Done", "Closed"),
                         [](const auto& info) { return std::string(info.param); });

// Estimates that cannot be written (a folder named WALDT.TMP): the tests
// and the forecasts each say why in full, within their labels, which the
// layout check holds them to.
TEST_F(MultidynRun, UnreadableEstimatesAreSaidInFullOnTheTestsAndTheForecasts) {
  ASSERT_TRUE(std::filesystem::create_directory(dataFolder + "/WALDT.TMP"));
  std::vector<std::string> s = ForecastsUpToTheTests();
  const auto ols = std::find(s.begin(), s.end(), "form VWaldT2");
  ASSERT_NE(ols, s.end());
  s.erase(ols, s.end());
  s.insert(s.end() - 2, "answer 1");  // the unwritten files, after OLS
  const auto run = Run(
      "MULTIPRED",
      Join(s, {"form VWaldT2", "visible Command1 0", "expect Label2 there is nothing to test.", "mouse-click Command2",
               "form VARFOREC", "visible Frame3 1", "expect Label1 The estimates of the VAR cannot be read.",
               "shot /tmp/tavolin-multipred-unreadable.png", "mouse-click Command2", "form SelVar1",
               "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MultidynRun, NoObservationAfterTheSampleLeavesNothingToForecast) {
  const auto run =
      Run("MULTIPRED",
          {"form SelVar1", "mouse-dblclick List2 0", "mouse-dblclick List2 1", "mouse-click Command1", "form SELOBS",
           "mouse-click SubsetNo", "mouse-click Continue", "form VarForecOops",
           "expect Label1 with last quarter less than quarter 2000.4, or add missing values to the data.",
           "shot /tmp/tavolin-multipred-oops.png", "mouse-click Command2", "form SelVar1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MultidynRun, DeterministicPartTakesTrendSeasonsAndDetrendedPolynomials) {
  std::vector<std::string> s = UpToOrder();
  s.resize(s.size() - 2);  // stay on the d(t) form
  const auto run =
      Run("MULTIDYN",
          Join(s, {"mouse-click Command2", "equals Text1 t (1950.2=1)", "mouse-click Command3",
                   "equals Text1 Seasonal dummy 3", "mouse-click Command6", "form ChebishevPol", "equals qval 1",
                   "enabled qdown 0", "mouse-click qup", "mouse-click qup", "equals qval 3", "visible Command3 0",
                   "mouse-click Klaar",
                   "equals Text1 d(t) is augmented with 2 detrended Chebyshev time polynomials, Detr.Cheb.Pol(k), of "
                   "orders k = 2, 3",
                   "shot /tmp/tavolin-multidyn-chebishev.png", "mouse-click Command2", "form VARDetermin",
                   "equals Text1 Detr.Cheb.Pol(3)", "shot /tmp/tavolin-multidyn-determin.png",
                   // Removing the intercept drops the trend and the polynomials, and keeps the dummies.
                   "mouse-click Command1", "equals Command1 Intercept", "enabled Command6 0",
                   "equals Text1 Seasonal dummy 4", "mouse-click Command4", "form VARDetermin", "equals Text1 1",
                   "equals Command1 No intercept", "mouse-click Command7", "form SelVar1", "mouse-click Command2"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MultidynRun, ARestrictedVarTakesSurRoundsBeforeItsVarianceOfL) {
  const auto run =
      Run("MULTIDYN",
          Join(UpToOrder(), {"mouse-click Command2", "mouse-click Command5", "mouse-click Command4", "form VAR3",
                             // i out of the equation of g, c out of the equation of i.
                             "mouse-click ColumnUp", "mouse-click ColumnUp", "equals Index2 3", "mouse-click Command3",
                             "equals aij 0", "mouse-click RowUp", "mouse-click RowUp", "mouse-click ColumnDown",
                             "mouse-click Command3", "equals Text2 1 1 0", "equals Text2 1 0 1", "mouse-click Command1",
                             "form VARSUR", "mouse-click Command3", "equals Text1 that you conduct SUR estimation.",
                             "enabled Command5 0", "enabled Command1 0", "mouse-click Command4",
                             "equals Text1 SUR estimation results:", "mouse-click Command4",
                             "equals Text1 SUR estimation results for SUR iteration round 2", "mouse-click Command4",
                             "equals Text1 SUR estimation results for SUR iteration round 3",
                             "shot /tmp/tavolin-multidyn-sur.png", "mouse-click Command5", "enabled Command1 1",
                             "mouse-click Command1", "form VWaldT2", "mouse-click Command2", "form VARSTR1", "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(Data("VARZERO.TMP"), "1\r\n1\r\n0\r\n1\r\n1\r\n1\r\n1\r\n0\r\n1\r\n");
  EXPECT_EQ(Data("ROUTE.TMP"), "\"NSVARML\"\r\n");
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald);
  ASSERT_EQ(wald->k(), 17 + 6);
  // The program's three rounds are the estimator's three rounds.
  VarSpecification spec;
  const auto rows = ReferenceNumberRows("var", "var_estimation_input.csv");
  spec.series.resize(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    for (int j = 0; j < 3; ++j) spec.series(static_cast<Eigen::Index>(t), j) = rows[t][j];
  spec.deterministic = Eigen::MatrixXd::Ones(spec.series.rows() - 2, 1);
  spec.order = 2;
  spec.pattern.resize(3, 3);
  spec.pattern << 1, 1, 0, 1, 1, 1, 1, 0, 1;
  const VarSystemResult built = BuildVarSystem(spec);
  VarEstimate e = EstimateVarOls(built.system);
  for (int r = 0; r < 3; ++r) e = EstimateVarSurStep(built.system, e.L);
  for (int k = 0; k < 17; ++k) EXPECT_CLOSE(wald->estimates(k), e.b(k), Rel(1e-15)) << k;
  // The system files hold the system the estimator took, value for value,
  // and the coefficient and factor files the last round's estimate.
  const auto files = ReadVarSystemFiles(dataFolder + "/YSURE.TMP", dataFolder + "/XSURE.TMP");
  ASSERT_TRUE(files);
  EXPECT_EQ(files->seriesNames, (std::vector<std::string>{"g", "c", "i"}));
  EXPECT_EQ(files->regressorNames[2], (std::vector<std::string>{"LAG1[g]", "LAG1[i]", "LAG2[g]", "LAG2[i]", "1"}));
  EXPECT_TRUE(files->system.Y == built.system.Y);
  ASSERT_EQ(files->system.equations(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(files->system.X[static_cast<size_t>(i)] == built.system.X[static_cast<size_t>(i)]) << i;
  const auto b = ReadVarCoefficientFile(dataFolder + "/VARB.TMP");
  ASSERT_TRUE(b);
  EXPECT_TRUE(*b == wald->estimates.head(17));
  const auto L = ReadVarFactorFile(dataFolder + "/VARL.TMP");
  ASSERT_TRUE(L);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_CLOSE((*L)(i, j), e.L(i, j), RelAbs(1e-14, 0)) << i << "," << j;
  const auto u = ReadLines(dataFolder + "/U.TMP");
  ASSERT_TRUE(u);
  EXPECT_EQ((*u)[1], "\"SUR residuals of g\"");
}

// The equations of a structural model on VBernanke1, from its first.
std::vector<std::string> StructuralEquations(const std::vector<std::vector<int>>& marks) {
  std::vector<std::string> s;
  for (const auto& equation : marks) {
    for (const int p : equation) s.push_back("mouse-dblclick List2 " + std::to_string(p));
    if (&equation == &marks.back()) s.push_back("shot /tmp/tavolin-multidyn-svar-model.png");
    // The list takes the focus with a mark; Enter confirms through the
    // form's default button only from elsewhere.
    s.push_back(equation.empty() ? "press Enter" : "mouse-click Command1");
  }
  s.push_back("form VBernanke2");
  return s;
}

// The structural model of the estimate, equation by equation from the hub:
// marks[k] are the candidate positions double-clicked in equation k + 1.
std::vector<std::string> ToTheStructuralModel(const std::vector<std::vector<int>>& marks) {
  return Join(Join(ToTheTests(), {"mouse-click Command2", "form VARSTR1", "mouse-click Command2", "form VBernanke1",
                                  "equals Label4 g"}),
              StructuralEquations(marks));
}

Eigen::MatrixXd FileMatrix(const std::string& path) {
  const auto M = ReadVarFactorFile(path);
  return M ? *M : Eigen::MatrixXd();
}

// A recursive structural model is the Cholesky factor again: B^-1 = L, and
// method 1's variance of B^-1 is that of the scores of the residuals'
// density in B^-1 (the reference script's, on the same VAR's residuals).
// The identification shown is kept once when the frame is closed on it, as
// the way on writes it.
TEST_F(MultidynRun, TheIdentificationIsKeptWhenTheFrameIsClosedOnIt) {
  const auto run = Run("MULTIDYN", Join(ToTheStructuralModel({{}, {0}, {0, 1}}),
                                        {"equals Text1 the latter is no guarantee that the system is solvable!",
                                         "equals Command1 Method 1", "close"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LinesEqualTo(Data("OUTPUT.TXT"), "the latter is no guarantee that the system is solvable!"), 1U);
}

TEST_F(MultidynRun, ARecursiveStructuralModelGivesBackLWithItsVariance) {
  const auto run =
      Run("MULTIDYN",
          Join(ToTheStructuralModel({{}, {0}, {0, 1}}),
               {"equals Text1 the latter is no guarantee that the system is solvable!", "equals Command1 Method 1",
                "enabled Command4 1", "shot /tmp/tavolin-multidyn-svar-identified.png", "mouse-click Command1",
                "form VWaldT3", "mouse-dblclick List1 1",
                // A row marked for the test, above the last, grows wider than the list and is read whole.
                "layout", "mouse-dblclick List1 2", "mouse-click Command1",
                "equals List1 Asymptotic null distribution:  Chi-square(2)", "shot /tmp/tavolin-multidyn-svar-wald.png",
                "mouse-click Command2", "form VARIR2", "mouse-click Command1",
                "equals Text2 Response of g to a unit shock in c", "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(Data("SVARA.TMP"), "1\r\n0\r\n0\r\n-1\r\n1\r\n0\r\n-1\r\n-1\r\n1\r\n");
  EXPECT_EQ(Data("ROUTE.TMP"), "\"SVARMLBERNANKE\"\r\n");
  const Eigen::MatrixXd L = FileMatrix(dataFolder + "/BVARL.TMP");
  const Eigen::MatrixXd Binv = FileMatrix(dataFolder + "/VARL.TMP");
  ASSERT_EQ(Binv.rows(), 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_CLOSE(Binv(i, j), L(i, j), RelAbs(1e-12, 1e-15)) << i << "," << j;
  EXPECT_EQ(Data("VARLPAT.TMP"), "1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1\r\n1\r\n1\r\n");
  const auto backup = ReadWaldInputs(dataFolder + "/BWALDT.TMP");
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(backup && wald);
  ASSERT_EQ(wald->k(), 21 + 6);
  EXPECT_EQ(wald->labels[21].substr(0, 31), "B^-1(1,1)                      ");
  EXPECT_EQ(wald->labels[26].size(), 61U);
  EXPECT_EQ(Data("WALDTN.TMP"), Data("WALDT.TMP"));
  std::map<std::pair<int, int>, double> scores;
  for (const auto& r : ReferenceCells("svar", "svar_reference.csv"))
    if (r.size() == 4 && r[0] == "recursive_VBinv_scores")
      scores[{std::stoi(r[1]) - 1, std::stoi(r[2]) - 1}] = ReferenceCellNumber(r[3]);
  ASSERT_EQ(scores.size(), 36U);
  double scale = 0;
  for (const auto& [at, v] : scores) scale = std::max(scale, std::fabs(v));
  for (int p = 0; p < 6; ++p)
    for (int q = 0; q < 6; ++q)
      EXPECT_CLOSE(wald->V(21 + p, 21 + q), (scores[{p, q}]), RelAbs(1e-6, 1e-6 * scale)) << p << "," << q;
  // The VAR coefficients keep their block; B^-1's stands apart from it.
  EXPECT_TRUE(wald->V.topLeftCorner(21, 21) == backup->V.topLeftCorner(21, 21));
  EXPECT_TRUE(wald->V.topRightCorner(21, 6).isZero(0));
  const auto offered = ReadStructuralWaldCount(dataFolder + "/WALDTSV.TMP");
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->r, 3);
  const std::string output = Data("OUTPUT.TXT");
  const std::string identified = "Structural model seems just identified";
  ASSERT_NE(output.find(identified), std::string::npos);
  EXPECT_EQ(output.find(identified), output.rfind(identified)) << "the identification reaches the output once";
  EXPECT_NE(output.find("Method 1 has been chosen."), std::string::npos);
  // B by its names and B'B as text, beside Var(u)^-1; the solved system's
  // trace stays off the account.
  EXPECT_NE(output.find("(C^-1)A = B is a matrix with elements\r\n  b(1)     0     0\r\n  b(2)  b(3)     0\r\n"),
            std::string::npos);
  EXPECT_NE(output.find("B'B =\r\n b(1)b(1)+b(2)b(2)+b(4)b(4)"), std::string::npos);
  EXPECT_EQ(output.find("New system:"), std::string::npos);
  EXPECT_NE(output.find("Chi-square(2)"), std::string::npos);
}

// A just-identified model that is not recursive in the order of the series:
// g's equation holds c, i's holds g and c. Its moment solution solves
// B'B = Var(u)^-1; respecified from the Wald tests as the same model and
// estimated by the likelihood, it gives that solution again.
TEST_F(MultidynRun, AJustIdentifiedNonRecursiveModelSolvesItsMomentEquations) {
  const std::vector<std::vector<int>> model = {{0}, {}, {0, 1}};
  const auto run =
      Run("MULTIDYN",
          Join(Join(ToTheStructuralModel(model),
                    {"equals Text1 Solution:", "equals Command1 Method 1",
                     "equals Text1 equivalent. Therefore method 1 is recommended.", "mouse-click Command1",
                     "form VWaldT3", "mouse-click Command5", "form VBernanke1", "equals Label4 g"}),
               Join(StructuralEquations(model), {"mouse-click Command4", "form VBernanke3", "mouse-click Command2",
                                                 "mouse-click Command4", "enabled Command5 1", "leave"})));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(Data("SVARA.TMP"), "1\r\n-1\r\n0\r\n0\r\n1\r\n0\r\n-1\r\n-1\r\n1\r\n");
  const Eigen::MatrixXd L = FileMatrix(dataFolder + "/BVARL.TMP");
  const Eigen::MatrixXd sigmaInverse = (L * L.transpose()).inverse();
  // The unknowns are the free elements of B row by row.
  const auto BOf = [](const std::vector<double>& b) {
    Eigen::Matrix3d B;
    B << b[0], b[1], 0, 0, b[2], 0, b[3], b[4], b[5];
    return B;
  };
  const auto solution = ReadStructuralStartFile(dataFolder + "/BERNSV.TMP");
  ASSERT_TRUE(solution) << solution.failure().cause;
  ASSERT_EQ(solution->size(), 6U);
  const Eigen::Matrix3d B = BOf(*solution);
  const Eigen::Matrix3d BtB = B.transpose() * B;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_CLOSE(BtB(i, j), sigmaInverse(i, j), RelAbs(1e-9, 1e-9 * sigmaInverse.norm())) << i << "," << j;
  EXPECT_EQ(Data(kStructuralStartFile), Data(kStructuralSolutionFile));

  // Just identified, the likelihood's maximum is the moment solution; the
  // responses then trace its B^-1, which is not lower triangular.
  const auto log = ReadStructuralRunLog(dataFolder + "/TMP.TMP");
  ASSERT_TRUE(log);
  const StructuralRun* best = BestStructuralRun(*log);
  ASSERT_NE(best, nullptr);
  for (size_t k = 0; k < 6; ++k) EXPECT_CLOSE(best->b[k], (*solution)[k], Rel(1e-6)) << k;
  const Eigen::MatrixXd Binv = FileMatrix(dataFolder + "/VARL.TMP");
  ASSERT_EQ(Binv.rows(), 3);
  const Eigen::Matrix3d expected = BOf(best->b).inverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_CLOSE(Binv(i, j), expected(i, j), RelAbs(1e-12, 1e-15)) << i << "," << j;
  EXPECT_EQ(Data("VARLPAT.TMP"), "1\r\n1\r\n0\r\n0\r\n1\r\n0\r\n1\r\n1\r\n1\r\n");
}

// An over-identified model (g's equation holds c, i's holds c; nothing ties
// g to i) goes to the simplex: two runs from the moment solution, the final
// output with its hand-over files, the Wald test of the two coefficients and
// the responses.
TEST_F(MultidynRun, AnOverIdentifiedModelIsEstimatedBySimplexAndTested) {
  const auto run = Run("MULTIDYN", Join(ToTheStructuralModel({{0}, {}, {1}}),
                                        {"equals Text1 Structural model is overidentified.",
                                         "equals Text1 Since your model is over-identified, method 2 is recommended.",
                                         "mouse-click Command4",
                                         "form VBernanke3",
                                         "mouse-click Command6",
                                         "form SimplexOptions",
                                         "type Text3 10000",
                                         "shot /tmp/tavolin-multidyn-svar-options.png",
                                         "mouse-click Command1",
                                         "form VBernanke3",
                                         "mouse-click Command2",
                                         "equals Text1 It is recommended to restart the simplex iteration until the",
                                         "equals Command2 Restart Simplex iteration",
                                         "mouse-click Command2",
                                         "mouse-click Command4",
                                         "equals Text1 Asymptotic variance matrix of b():",
                                         "enabled Command5 1",
                                         "shot /tmp/tavolin-multidyn-svar-simplex.png",
                                         "mouse-click Command5",
                                         "form VWaldT3",
                                         "mouse-dblclick List1 0",
                                         "mouse-dblclick List1 1",
                                         "mouse-click Command1",
                                         "equals List1 Asymptotic null distribution:  Chi-square(2)",
                                         "mouse-click Command2",
                                         "form VARIR2",
                                         "mouse-click Command1",
                                         "equals Text2 Response of g to a unit shock in c",
                                         "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  const auto log = ReadStructuralRunLog(dataFolder + "/TMP.TMP");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->K, 5);
  ASSERT_EQ(log->runs.size(), 2U);
  EXPECT_NE(log->runs[0].seed, log->runs[1].seed) << "a restart draws its start simplex afresh";
  // The restart starts at the first run's maximum and cannot end below it.
  EXPECT_GE(log->runs[1].ll, log->runs[0].ll - 1e-9 * std::fabs(log->runs[0].ll));
  const auto offered = ReadStructuralWaldCount(dataFolder + "/WALDTSV.TMP");
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->r, 2);
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald);
  EXPECT_EQ(wald->labels.back(), "B^-1(3,3)");
  EXPECT_EQ(Data("WALDTN.TMP"), Data("WALDT.TMP"));
  const std::string output = Data("OUTPUT.TXT");
  const std::string identified = "Structural model is overidentified.";
  EXPECT_EQ(output.find(identified), output.rfind(identified)) << "the identification reaches the output once";
  EXPECT_NE(output.find("Method 2 has been chosen."), std::string::npos);
  EXPECT_NE(output.find("Asymptotic variance matrix of b():"), std::string::npos);
  EXPECT_NE(output.find("Asymptotic variance matrix of the structural parameters in A:"), std::string::npos);
  EXPECT_NE(output.find("Chi-square(2)"), std::string::npos);
}

// Every way out after a shown estimate keeps it in the output text, once:
// back to the selection or the frame's close on the estimation form, the
// tests and the hub, and a hub left after the responses, whose choice wrote
// the estimate already (the stored responses with it).
struct LeftAfterEstimate {
  const char* kase;
  std::vector<std::string> from;  // after the estimate is shown
  bool tested = false;            // a Wald test shown before leaving
  bool responses = false;         // responses stored before leaving
};
void PrintTo(const LeftAfterEstimate& c, std::ostream* os) { *os << c.kase; }
class MultidynLeft : public MultidynRun, public ::testing::WithParamInterface<LeftAfterEstimate> {};

TEST_P(MultidynLeft, TheShownEstimateIsKeptOnce) {
  const LeftAfterEstimate& c = GetParam();
  const double w = ReferenceCellNumber(ReferenceCells("var", "var_wald.csv")[1][1]);
  const std::string waldLine = "Wald test:" + std::string(19, ' ') + PadLeft(FormatNum(w, "##########.00"), 15);
  const std::vector<std::string> estimated =
      Join(UpToOrder(), {"mouse-click Command2", "mouse-click Command5", "mouse-click Command4", "form VAR3",
                         "mouse-click Command1", "form VARSUR", "mouse-click Command3", "mouse-click Command5",
                         "enabled Command1 1", "equals Text1 Log-likelihood: 18.720043E+002"});
  const auto run = Run("MULTIDYN", Join(estimated, c.from));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_EQ(LinesEqualTo(output, "Log-likelihood: 18.720043E+002"), 1U) << output;
  EXPECT_EQ(LinesEqualTo(output, Trimmed(waldLine)), c.tested ? 1U : 0U);
  EXPECT_EQ(LinesEqualTo(output, "Response of g to a unit shock in c"), c.responses ? 1U : 0U);
}

const std::vector<std::string> kToTheHub = {"mouse-click Command1", "form VWaldT2", "mouse-click Command2",
                                            "form VARSTR1"};
const std::vector<std::string> kQuit = {"form SelVar1", "mouse-click Command2"};

INSTANTIATE_TEST_SUITE_P(
    Exits, MultidynLeft,
    ::testing::Values(LeftAfterEstimate{"EstimationRespecified", Join({"mouse-click Command2"}, kQuit)},
                      LeftAfterEstimate{"EstimationClosed", {"close"}},
                      LeftAfterEstimate{"TestsClosed",
                                        {"mouse-click Command1", "form VWaldT2", "mouse-dblclick List1 2",
                                         "mouse-dblclick List1 5", "mouse-click Command1",
                                         "equals List1 Asymptotic null distribution:  Chi-square(2)", "close"},
                                        true},
                      LeftAfterEstimate{"HubRespecified", Join(kToTheHub, Join({"mouse-click Command4"}, kQuit))},
                      LeftAfterEstimate{"HubClosed", Join(kToTheHub, {"close"})},
                      LeftAfterEstimate{
                          "HubRespecifiedAfterTheResponses",
                          Join(kToTheHub, Join({"mouse-click Command1", "form VARIR2", "mouse-click Command1",
                                                "enabled Command3 1", "mouse-click Check1", "mouse-click Command2",
                                                "form VARSTR1", "mouse-click Command4"},
                                               kQuit)),
                          false, true}),
    [](const auto& info) { return std::string(info.param.kase); });

}  // namespace
}  // namespace tav::test

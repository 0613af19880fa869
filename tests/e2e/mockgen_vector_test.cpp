// MOCKGEN's VAR and VECM generators driven through their forms by pointer
// and keyboard: the model taken step by step with its refusals, the series
// simulated, staged with the model text as comment and installed as a new
// data set; Cancel on the way back to the menu with nothing staged. The
// main menu then starts MULTIDYN and VECRANK on the installed VAR and VECM,
// whose estimates recover the known coefficients.
#include <Eigen/Core>
#include <Eigen/LU>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/selection_script.h"
#include "tests/e2e/vecrank_script.h"
#include "tests/support/read_into.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class MockgenVectorRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("MOCKGEN"), "MOCKGEN");
  }

  // StartupDir installs the staged data set in a new start-up folder "fresh".
  static std::vector<std::string> InstallFresh() {
    return {"form StartupDir", "keyboard Text1 fresh", "mouse-click Command4", "mouse-click Command1"};
  }
  // A multi-line entry typed as a person types it: the first line into the
  // emptied box, then Enter and the keys of each further line.
  static std::vector<std::string> TypeLines(const std::string& box, const std::string& first, const std::string& rest) {
    return Join({"keyboard " + box + " " + first}, KeysTyping("\n" + rest));
  }
  std::string FreshSet() const { return start + "/fresh/TAVOLIN.DAT"; }

  // The main program's menu, Multiple equations models > the item of that
  // row, starts the program on the data set installed in "fresh", which the
  // hand-over files are then read from; the user works at the research level.
  void EstimateFromTheMenu(int row, const std::string& item, const std::string& program) {
    InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
    InstallEstimationProgram(program);
    WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
    const std::string label = "Label3(" + std::to_string(row) + ")";
    const auto menu = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(6)",
                                      "expect " + label + " " + item, "mouse-click " + label});
    ASSERT_EQ(menu.exitCode, 0) << menu.err;
    ASSERT_EQ(Starts(), Started(program, {work}));
    dataFolder = FreshSet();
  }
  // The seed the model text records, for the message of a failed bound.
  std::string Seed() const {
    std::string comment;
    if (!ReadInto(ReadComment(FreshSet() + "/INPUT2.RAN"), comment)) return "unread";
    const std::string mark = "Seed of the random numbers: ";
    const auto at = comment.find(mark);
    if (at == std::string::npos) return "not recorded";
    const auto from = at + mark.size();
    return comment.substr(from, comment.find('\r', from) - from);
  }

  void ExpectInstalled(int n, int k, const std::vector<std::string>& commentPieces) {
    const auto header = ReadDataSetHeader(FreshSet() + "/INPUT1.RAN");
    ASSERT_TRUE(header) << "installed";
    EXPECT_EQ(header->n, n);
    EXPECT_EQ(header->k, k);
    EXPECT_EQ(header->dataType, 1);
    EXPECT_EQ(header->firstYear, 1);
    EXPECT_EQ(header->firstPeriod, 0);
    EXPECT_EQ(header->periodsPerYear, 1);
    EXPECT_EQ(header->missingCode, 0);
    std::vector<std::string> names;
    ASSERT_TRUE(ReadInto(ReadVariableNames(FreshSet() + "/INPUT2.RAN", k), names));
    for (int i = 0; i < k; ++i) EXPECT_EQ(names[static_cast<size_t>(i)], "Y(" + std::to_string(i + 1) + ")");
    std::string comment;
    ASSERT_TRUE(ReadInto(ReadComment(FreshSet() + "/INPUT2.RAN"), comment));
    for (const std::string& piece : commentPieces)
      EXPECT_NE(comment.find(piece), std::string::npos) << piece << "\nin\n" << comment;
    Eigen::MatrixXd y;
    ASSERT_TRUE(ReadInto(ReadDataMatrix(FreshSet() + "/INPUT1.RAN"), y));
    EXPECT_EQ(y.rows(), n);
    EXPECT_TRUE(y.allFinite());
    EXPECT_GT(y.col(0).maxCoeff(), y.col(0).minCoeff());
    for (const char* gone : {"INPUT1.RAN", "INPUT2.RAN", "ARTTMP.TMP"}) EXPECT_FALSE(Exists(work + "/" + gone)) << gone;
  }
};

// k = 2, p = 2, n = 100: B(1) from S with a refused Diag(R) of 1 first,
// B(2) = 0.5 I; the model text shows both factors and C(1), C(2).
TEST_F(MockgenVectorRun, VarIsSpecifiedGeneratedAndInstalled) {
  WriteWholeFile(work + "/CURVEVIEW.TMP", "kept");
  const auto run = Run(
      "MOCKGEN", Join({{"form ARTDATA0", "mouse-click Option3", "mouse-click Command1", "form ArtDataVAR",
                        "equals Label0 Artificial VAR time series data generator", "mouse-click List2 1",
                        "mouse-click List3 1", "shot /tmp/mockgen_var_options.png", "mouse-click Command1",
                        "expect Text0 [(I-B(1)L)(I-B(2)L)]y(t) = a + Du(t)"},
                       TypeLines("Text1", "1 2", "3"),
                       {"mouse-click Command3", "equals Label5 Try again: Modify the vector 'a' and click 'a OK'",
                        "equals Text1 0"},
                       TypeLines("Text1", "1", "-0,5"),
                       {"mouse-click Command3", "equals Text0 -.5", "equals D_Val 1 0"},
                       TypeLines("D_Val", "1 0", ".5  2"),
                       {"mouse-click Command5", "equals Text0 .5 4.25", "equals Frame4 Specify the matrix B(1)",
                        "shot /tmp/mockgen_var_factor.png"},
                       TypeLines("S_Val", "1 1", "0 1"),
                       TypeLines("DiagR_Val", ".5", "1"),
                       {"mouse-click Command7", "answer 1", "form ArtDataVAR", "equals DiagR_Val .5",
                        "equals Frame4 Specify the matrix B(1)"},
                       TypeLines("S_Val", "1 1", "0 1"),
                       TypeLines("DiagR_Val", ".5", "-.5"),
                       {"mouse-click Command7", "equals Frame4 Specify the matrix B(2)", "equals S_Val 1 0",
                        "mouse-click Command7", "equals Text0 .5  -1", "equals Text0 C(2) =", "equals Text0 -.25   .5",
                        "visible Frame4 0", "shot /tmp/mockgen_var_ready.png", "mouse-click Command9"},
                       InstallFresh()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectInstalled(100, 2,
                  {"Specification of the stationary 2-variate VAR(2) process\r\n", "a =\r\n 1\r\n -.5\r\n\r\nD =\r\n",
                   "Var(Du(t)) = DD' =\r\n    1   .5\r\n   .5 4.25\r\n", "B(1) =\r\n  .5  -1\r\n   0 -.5\r\n",
                   "B(2) =\r\n .5  0\r\n  0 .5\r\n", "C(1) =\r\n  1 -1\r\n  0  0\r\n",
                   "C(2) =\r\n -.25   .5\r\n    0  .25\r\n", "The VAR process y(t) is generated for t=-100,..,100,\r\n",
                   "has been used as data.\r\nSeed of the random numbers: "});
  EXPECT_EQ(ReadWholeFile(work + "/CURVEVIEW.TMP"), "kept");
}

// A teacher's road for a VAR: a bivariate VAR(1) with a = 0, D = I and
// B = S.diag(.5, -.5).S^-1 = [.5 -1; 0 -.5] on the most observations the
// window offers, installed, and MULTIDYN started on it from the main menu
// estimates a VAR(1) with a constant by least squares. The six coefficients
// are held jointly to the truth: their Wald statistic is chi-square(6) in
// large samples, above 40 with probability 4.6e-7, so the bound holds
// whatever seed the clock gives (three standard errors on each coefficient
// apart would fail one run in sixty).
TEST_F(MockgenVectorRun, MultidynEstimatesTheGeneratedVar) {
  auto run = Run("MOCKGEN",
                 Join({{"form ARTDATA0", "mouse-click Option3", "mouse-click Command1", "form ArtDataVAR",
                        "mouse-click List3 5", "mouse-click Command1", "mouse-click Command3", "mouse-click Command5"},
                       TypeLines("S_Val", "1 1", "0 1"),
                       TypeLines("DiagR_Val", ".5", "-.5"),
                       {"mouse-click Command7", "visible Frame4 0", "mouse-click Command9"},
                       InstallFresh()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectInstalled(1000, 2, {"B =\r\n  .5  -1\r\n   0 -.5\r\n"});
  EstimateFromTheMenu(3, "VAR innovation response analysis", "MULTIDYN");
  run = Run("MULTIDYN", Join(WholeSampleOf({0, 1}),
                             {"form SelvarYInfo", "mouse-click Command1", "form VARDetermin",
                              "equals Text1 d(t)=", "mouse-click Command5", "form VAR2", "mouse-click Command5",
                              "equals Text1 Chosen VAR(p) order: p = 1", "mouse-click Command4", "form VAR3",
                              "mouse-click Command1", "form VARSUR", "mouse-click Command3", "mouse-click Command5",
                              "mouse-click Command1", "form VWaldT2", "leave"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald) << "WALDT.TMP";
  ASSERT_GE(wald->k(), 6);
  // Each equation's lags of Y(1) and Y(2), then its constant.
  const Eigen::VectorXd truth = (Eigen::VectorXd(6) << .5, -1, 0, 0, -.5, 0).finished();
  const Eigen::VectorXd gap = wald->estimates.head(6) - truth;
  const Eigen::MatrixXd variance = wald->V.topLeftCorner(6, 6) / wald->n;
  const double statistic = gap.dot(variance.lu().solve(gap));
  EXPECT_LT(statistic, 40) << "seed " << Seed() << "\nestimates " << wald->estimates.head(6).transpose();
  EXPECT_EQ(wald->n, 999);
}

// Values beyond 1e30 are warned of, and the data set is staged all the same.
TEST_F(MockgenVectorRun, VarOfLargeValuesIsWarnedOfAndStaged) {
  const auto run = Run("MOCKGEN", Join({{"form ARTDATA0", "mouse-click Option3", "mouse-click Command1",
                                         "form ArtDataVAR", "mouse-click Command1", "mouse-click Command3"},
                                        TypeLines("D_Val", "1E40 0", "0 1E40"),
                                        {"mouse-click Command5", "mouse-click Command7", "mouse-click Command9",
                                         "form MyMessageBoxFrm", "answer 1", "form StartupDir", "leave"}}));
  // "leave": the installation is not driven here.
  ASSERT_EQ(run.exitCode, 3) << run.err;
  ASSERT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;
  const auto header = ReadDataSetHeader(work + "/INPUT1.RAN");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->n, 50);
}

// Cancel part-way drops a data set staged before and shows the menu again.
TEST_F(MockgenVectorRun, VarCancelLeavesNothingStaged) {
  WriteWholeFile(work + "/INPUT1.RAN", "an earlier series");
  WriteWholeFile(work + "/INPUT2.RAN", "an earlier series");
  const auto run = Run("MOCKGEN", {"form ARTDATA0", "mouse-click Option3", "mouse-click Command1", "form ArtDataVAR",
                                   "mouse-click Command1", "mouse-click Command3", "mouse-click Command6",
                                   "form ARTDATA0", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
  EXPECT_FALSE(Exists(work + "/INPUT2.RAN"));
}

// n = 250 and a b refused by the stationarity check before one is taken;
// the comment names the VECM.
TEST_F(MockgenVectorRun, VecmIsSpecifiedGeneratedAndInstalled) {
  const auto run =
      Run("MOCKGEN",
          Join({{"form ARTDATA0", "mouse-click Option4", "mouse-click Command1", "form ArtDataVECM",
                 "equals Label0 Artificial cointegrated VECM time series data generator", "mouse-click List3 2",
                 "shot /tmp/mockgen_vecm_n.png", "mouse-click Command1", "expect Text0 for  t=1,..,250, where b",
                 "mouse-click Command3", "equals Text3 1"},
                TypeLines("Text3", "2", "0"),
                {"mouse-click Command12", "equals Frame5 Specify b such that 0 < (1,-1)b < 2!",
                 "equals Label11 Try again: Modify the vector 'b' and click 'b OK'"},
                TypeLines("Text3", ".5", "-1,4"),
                {"mouse-click Command12", "equals Text0 -1.4", "equals D_Val 0 1", "shot /tmp/mockgen_vecm_d.png"},
                TypeLines("D_Val", "1 0", "x 1"),
                {"mouse-click Command5", "form MyMessageBoxFrm", "answer 2", "form ArtDataVECM",
                 "equals Label6 Try again: Modify the matrix D and click 'D OK'", "mouse-click Command5",
                 "visible Frame3 0", "shot /tmp/mockgen_vecm_ready.png", "mouse-click Command9"},
                InstallFresh()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectInstalled(
      250, 2,
      {"Specification of the bivariate VECM(1) process\r\n", "a =\r\n 0\r\n 0\r\n\r\nb =\r\n .5\r\n -1.4\r\n",
       "Var(Du(t)) = DD' =\r\n 1 0\r\n 0 1\r\n", "\r\nThe VECM(1) process y(t) is generated for t=-250,..,250,\r\n"});
}

// The same road for the VECM: y(t)-y(t-1) = -b.(1,-1)y(t-1) + u(t) with
// b = (.5,-.5)' on 1000 observations, installed, and VECRANK started on it
// from the main menu estimates a VAR(1) with a free constant at rank 1. The
// program gives no standard error of the vector; the estimate converges at
// the rate 1/n and its error is far from normal, so the bound is the spread
// of the same estimator on the same process in the numpy replications beside
// the generator's references: |beta(2)/beta(1) + 1| is beyond 0.04 once in 10,000
// and at most 0.057 in 20,000, and 0.1 holds whatever seed the clock gives.
TEST_F(MockgenVectorRun, VecrankEstimatesTheGeneratedCointegratingVector) {
  auto run = Run("MOCKGEN",
                 Join({{"form ARTDATA0", "mouse-click Option4", "mouse-click Command1", "form ArtDataVECM",
                        "mouse-click List3 5", "mouse-click Command1", "mouse-click Command3"},
                       TypeLines("Text3", ".5", "-.5"),
                       {"mouse-click Command12", "mouse-click Command5", "visible Frame3 0", "mouse-click Command9"},
                       InstallFresh()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectInstalled(1000, 2, {"b =\r\n .5\r\n -.5\r\n", "Var(Du(t)) = DD' =\r\n 1 0\r\n 0 1\r\n"});
  EstimateFromTheMenu(5, "Johansen's cointegration analysis", "VECRANK");
  run = Run("VECRANK", Join(VecrankUpToOrder({0, 1}, 2), {"equals pLabel 1",
                                                          "mouse-click Command5",
                                                          "equals Text1 Chosen VAR(p) order: p = 1",
                                                          "mouse-click Command4",
                                                          "form VECRANK2",
                                                          "mouse-click rdown",
                                                          "mouse-click rdown",
                                                          "mouse-click rup",
                                                          "equals rval 1",
                                                          "mouse-click Command1",
                                                          "layout",
                                                          "mouse-click Command3",
                                                          "form VECRANK4",
                                                          "press Space",
                                                          "form TVCOINT_TEST",
                                                          "mouse-click Command4",
                                                          "form VECRANK1",
                                                          "mouse-click Command4",
                                                          "form SelVar1",
                                                          "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The vector's entries, a line each below its caption.
  const auto lines = SplitResultLines(Data("OUTPUT.TXT"));
  const auto caption = std::find(lines.begin(), lines.end(), "Standardized cointegrating vector: ");
  ASSERT_GE(lines.end() - caption, 3) << Data("OUTPUT.TXT");
  double beta[2] = {0, 0};
  for (int j = 0; j < 2; ++j) {
    std::istringstream row(*(caption + 1 + j));
    ASSERT_TRUE(row >> beta[j]) << *(caption + 1 + j);
  }
  // The program scales the vector by its own rule; (1,-1)' is the direction.
  ASSERT_NE(beta[0], 0);
  EXPECT_NEAR(beta[1] / beta[0], -1, 0.1) << "seed " << Seed() << ", vector " << beta[0] << " " << beta[1];
}

// A drift that leaves the range of a double within two periods: the run is
// refused with its message, nothing is staged and the window stays, its
// Cancel back to the menu.
TEST_F(MockgenVectorRun, VecmOverflowIsRefusedAndStagesNothing) {
  const auto run =
      Run("MOCKGEN", Join({{"form ARTDATA0", "mouse-click Option4", "mouse-click Command1", "form ArtDataVECM",
                            "mouse-click Command1"},
                           TypeLines("Text1", "1E308", "1E308"),
                           {"mouse-click Command3", "mouse-click Command12", "mouse-click Command5",
                            "mouse-click Command9", "form MyMessageBoxFrm", "answer 1", "form ArtDataVECM",
                            "equals Text0 An overflow error has occurred! Choose different parameter "
                            "values.",
                            "enabled Command9 0", "mouse-click Command10", "form ARTDATA0", "mouse-click Command2"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
  EXPECT_FALSE(Exists(work + "/INPUT2.RAN"));
}

// Two X variables, X(2) = exp(1 + Z(2)), T = 4 and N = 100; a Q row short
// of entries, a of 1 and a b list short of entries are refused on the way.
TEST_F(MockgenVectorRun, PanelIsSpecifiedGeneratedAndInstalled) {
  const auto run = Run(
      "MOCKGEN", Join({{"form ARTDATA0", "mouse-click Option5", "mouse-click Command1", "form ArtData4",
                        "equals Label0 Artificial panel data generator", "mouse-click Command1", "mouse-click Command1",
                        "mouse-click Command2", "equals mvalue 2", "mouse-click Command3", "equals MatQ 1 0"},
                       TypeLines("Vecp", "0", "1"),
                       TypeLines("MatQ", "1 0", "0"),
                       {"mouse-click Command5", "expect Label9 Try again: Q needs 2 rows", "visible FunctionList 0"},
                       TypeLines("MatQ", "1 0", "0 1"),
                       {"mouse-click Command5", "equals Label9 Double click the transformation for X(1):",
                        "shot /tmp/mockgen_panel_functions.png", "mouse-dblclick FunctionList 0",
                        "equals Label9 Double click the transformation for X(2):", "mouse-dblclick FunctionList 3",
                        "visible Text1 1", "equals Text1 X(2) = exp(Z(2))", "mouse-click Command6", "form ArtData4",
                        "layout", "keyboard avalue 1", "mouse-click Command8", "equals avalue 0", "keyboard avalue .5",
                        "keyboard bvalues 2", "mouse-click Command8", "equals bvalues 1", "visible Text2 0"},
                       TypeLines("bvalues", "2", "-0,5"),
                       {"mouse-click TValues 1", "mouse-click Nvalues 1", "shot /tmp/mockgen_panel_options.png",
                        "mouse-click Command8", "equals Command8 Make data", "equals Text2 T = 4",
                        "shot /tmp/mockgen_panel_ready.png", "mouse-click Command8"},
                       InstallFresh()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const auto header = ReadDataSetHeader(FreshSet() + "/INPUT1.RAN");
  ASSERT_TRUE(header) << "installed";
  EXPECT_EQ(header->n, 100);
  EXPECT_EQ(header->k, 21);
  EXPECT_EQ(header->dataType, 0);
  EXPECT_EQ(header->missingCode, 0);
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(FreshSet() + "/INPUT2.RAN", 21), names));
  EXPECT_EQ(names[2], "X(t=1,2)");
  EXPECT_EQ(names[12], "Y(t=2) - Y(t=1)");
  EXPECT_EQ(names[20], "X(t=4,2) - X(t=3,2)");
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(FreshSet() + "/INPUT2.RAN"), comment));
  for (const char* piece : {"Panel data model:\r\n", "m = 2\r\n", "p =\r\n0\r\n1\r\n\r\nQ =\r\n1 0 \r\n0 1 \r\n",
                            "Transformation for X(2):\r\nX(2) = exp(Z(2))\r\n", "a = .5\r\n\r\nb =\r\n2\r\n-.5\r\n",
                            "N = 100\r\nSeed of the random numbers: "})
    EXPECT_NE(comment.find(piece), std::string::npos) << piece << "\nin\n" << comment;
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(FreshSet() + "/INPUT1.RAN"), x));
  ASSERT_EQ(x.cols(), 21);
  EXPECT_GT(x.col(2).minCoeff(), 0);  // exp
  EXPECT_TRUE(x.col(12).isApprox(x.col(3) - x.col(0), 1e-12));
  EXPECT_TRUE(x.col(20).isApprox(x.col(11) - x.col(8), 1e-12));
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
}

}  // namespace
}  // namespace tav::test

// NPLINK and NPLINKB run whole under a script on the Danish money-demand
// data (quarterly, 1974.1-1987.3; real money, real income and the bond
// rate), each started from TAVOLIN's menu: the tests, the choice of r, a
// test of restrictions and a simulation of p-values, every number against
// tests/reference/cointegration/statistics.py.
#include <unistd.h>

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/weighted_sums_file.h"
#include "tests/e2e/danish_money_data_set.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class NpcointRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("NPLINK"), "NPLINK");
    InstallProgram(MainFolderProgram("NPLINKB"), "NPLINKB");
    InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
    WriteResearchGlobals();
    WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
    ASSERT_TRUE(WriteDanishMoneyDataSet(dataFolder));
    for (const auto& row : ReferenceCells("cointegration", "statistics.csv"))
      if (row.size() == 4 && row[0] != "name") ref[row[0] + "," + row[1] + "," + row[2]] = ReferenceCellNumber(row[3]);
  }

  // Menu > Multiple equations models > the item of that row starts the program.
  void StartFromTheMenu(int row, const std::string& item, const std::string& program) {
    const std::string label = "Label3(" + std::to_string(row) + ")";
    const auto menu = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(6)",
                                      "expect " + label + " " + item, "mouse-click " + label});
    ASSERT_EQ(menu.exitCode, 0) << menu.err;
    ASSERT_EQ(Starts(), Started(program, {work}));
    fs::remove(log);
  }

  std::vector<std::string> OutputLines() const { return SplitResultLines(Data("OUTPUT.TXT")); }

  // A reference value by its name and indices.
  double Ref(const std::string& name, int i, int j = 0) const {
    return ref.at(name + "," + std::to_string(i) + "," + std::to_string(j));
  }

  std::map<std::string, double> ref;
};

// The three series over the whole sample: SelVar1, then SELOBS.
std::vector<std::string> SelectTheThreeSeries() { return SelectWholeSample(3); }

// The number after `label` in the first line from `from` on that holds it.
double NpNumberAfter(const std::vector<std::string>& lines, const std::string& label, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (const size_t at = lines[i].find(label); at != std::string::npos)
      return std::stod(lines[i].substr(at + label.size()));
  return std::nan("");
}

size_t NpLineIndex(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  return static_cast<size_t>(std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line) -
                             lines.begin());
}

// The numbers of a line, up to the first word that is no number.
std::vector<double> NpNumbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  for (double x = 0; in >> x;) v.push_back(x);
  return v;
}

// NPLINK from the menu: c refused at 0, the tests of each series and of r
// (five decimals), r moved down and up and confirmed at 2, the two vectors
// (seven decimals) with ghat, refused H's (rows of unequal length, too few
// rows, too many) and then H of two columns (two decimals), and the session
// text written on Done. AB.tmp holds the sums while the
// session runs and goes with the restart.
TEST_F(NpcointRun, NplinkTestsChoosesRAndTestsARestriction) {
  StartFromTheMenu(7, "Vanter's nonparametric cointegration test", "NPLINK");
  std::vector<std::string> script =
      Join({SelectTheThreeSeries(),
            {"form SelvarYInfo",
             "mouse-click Command1",
             "form NPLINK1",
             "expect Text1 it is advisable to transform the variables into seasonal moving averages",
             "shot /tmp/tavolin-nplink1.png",
             "keyboard Text2 0",
             "mouse-click Command3",
             "form MyMessageBoxFrm",
             "answer 1",
             "form NPLINK1",
             "equals Text2 1",
             "mouse-click Command3",
             "form NPLINK2",
             "equals rval 2",
             "mouse-click rdown",
             "equals rval 1",
             "mouse-click rup",
             "mouse-click rup",
             "mouse-click rup",
             "equals rval 3",
             "mouse-click rdown",
             "equals rval 2",
             "shot /tmp/tavolin-nplink2.png",
             "mouse-click Command2",
             "form NPLINK4",
             "expect Text1 Conclusion: r = 2",
             "shot /tmp/tavolin-nplink4.png",
             "mouse-click Command1",
             "form NPLINK3",
             "keyboard Text2 1 1"},
            KeysTyping("\n1\n0"),
            {"mouse-click Command1",
             "inview Text1 Row 2 of matrix H below has 1 number, but row 1 has 2: every row needs as many. Try again",
             "enabled Command1 0", "mouse-click Command2", "form NPLINK3", "keyboard Text2 1 0"},
            // A row short, or one too many: the count H needs is said.
            KeysTyping("\n0 1"),
            {"mouse-click Command1",
             "inview Text1 Matrix H below has 2 rows, but it needs 3 rows: one for each series. Try again",
             "mouse-click Command2", "form NPLINK3", "keyboard Text2 1 0"},
            KeysTyping("\n0 1\n0 0\n1 1"),
            {"mouse-click Command1", "inview Text1 Matrix H below has 4 rows, but it needs 3 rows",
             "mouse-click Command2", "form NPLINK3", "keyboard Text2 1 0"},
            KeysTyping("\n-1 0\n0 1"),
            {"mouse-click Command1", "expect Text1 Lambda Max test: Test statistic = ", "visible Text2 0",
             "shot /tmp/tavolin-nplink3.png", "mouse-click Command3", "form NPLINK4", "expect Text1 Trace test:"}});
  script = Join(script, {"mouse-click Command3", "form SelVar1", "mouse-click Command2"});
  const auto run = Run("NPLINK", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/" + kWeightedSumsFile)) << "the restart deletes the record of the sums";

  const std::vector<std::string> lines = OutputLines();
  const char* const names[] = {"LRM", "LRY", "IBO"};
  for (int i = 0; i < 3; ++i) {
    const size_t at = NpLineIndex(lines, std::string("Variable: ") + names[i]);
    ASSERT_LT(at, lines.size()) << names[i];
    for (size_t l = 1; l <= 3; ++l)
      EXPECT_CLOSE(NpNumberAfter(lines, "Test stat. = ", at + l), Ref("c1_single", i), Abs(5.1e-6));
  }
  for (int r0 = 0; r0 < 3; ++r0) {
    const size_t at = NpLineIndex(
        lines, "Tests of H0: r = " + std::to_string(r0) + " against H1: r = " + std::to_string(r0 + 1) + ":");
    ASSERT_LT(at, lines.size()) << r0;
    for (int l = 1; l <= 3; ++l)
      // The (r0 + 1)-th smallest eigenvalue at m = 4 for r0 = 0 at 10 and
      // 5 %, else at m = 3.
      EXPECT_CLOSE(NpNumberAfter(lines, "Test stat. = ", at + static_cast<size_t>(l)),
                   Ref(r0 == 0 && l > 1 ? "c1_lambda_m4" : "c1_lambda_m3", 2 - r0), Abs(5.1e-6));
  }
  // ghat(r) beside each r, with nine significant digits.
  const size_t ghat = NpLineIndex(lines, "r              ghat(r)          Eigenvalue");
  ASSERT_LT(ghat + 4, lines.size());
  for (int r = 0; r <= 3; ++r) {
    const std::vector<double> row = NpNumbers(lines[ghat + 1 + static_cast<size_t>(r)]);
    ASSERT_GE(row.size(), 2u);
    EXPECT_EQ(row[0], r);
    EXPECT_CLOSE(row[1], Ref("c1_ghat_m3", r), RelAbs(1e-8, 0));
  }
  EXPECT_NE(NpLineIndex(lines, "Estimation result: r = 2"), lines.size());
  const size_t vectors = NpLineIndex(lines, "standardized vectors (*):");
  ASSERT_LT(vectors + 3, lines.size());
  for (int i = 0; i < 3; ++i) {
    const std::vector<double> v = NpNumbers(lines[vectors + 1 + static_cast<size_t>(i)]);
    ASSERT_EQ(v.size(), 2u);
    for (int j = 0; j < 2; ++j) EXPECT_CLOSE(v[static_cast<size_t>(j)], Ref("c1_vector", i, 2 - j), Abs(5.1e-8));
  }
  EXPECT_CLOSE(NpNumberAfter(lines, "Lambda Max test: Test statistic = "), Ref("h2_lambda_max", 0), Abs(0.0051));
  EXPECT_CLOSE(NpNumberAfter(lines, "Trace test: Test statistic = "), Ref("h2_trace", 0), Abs(0.0051));
  // (3, 2, 2): 2.23 / 3.11 / 4.36 for the lambda-max test, 3.23 / 4.11 /
  // 5.36 for the trace test.
  size_t lambdaMax = 0;
  while (lambdaMax < lines.size() && !lines[lambdaMax].starts_with("Lambda Max test: ")) ++lambdaMax;
  ASSERT_LT(lambdaMax + 7, lines.size());
  EXPECT_TRUE(lines[lambdaMax + 1].starts_with("20% Critical value: 2.230) -> "));
  EXPECT_TRUE(lines[lambdaMax + 7].starts_with(" 5% Critical value: 5.360) -> "));
}

// NPLINKB from the menu: both cases' eigenvalues (ten decimals) and
// statistics (two), then 500 replications of each cell: every simulated
// share lies within four standard errors of the reference's 20000.
TEST_F(NpcointRun, NplinkbTestsBothCasesAndSimulatesPValues) {
  StartFromTheMenu(6, "Breitung's nonparametric cointegration test", "NPLINKB");
  std::vector<std::string> script =
      Join({SelectTheThreeSeries(),
            {"form BreitungCoint",
             "expect Text1 Test results for the case that y(t) has drift:", "shot /tmp/tavolin-nplinkb.png",
             "mouse-click Command1", "form BREITSIM", "shot /tmp/tavolin-breitsim.png", "enabled Command1 0"}});
  for (int i = 0; i < 19; ++i) script.emplace_back("mouse-click Command2");
  script = Join(script, {"equals Text1 500", "enabled Command2 0", "mouse-click Command4", "form BreitungCoint",
                         "equals Command1 Simulate p-values", "mouse-click Command1",
                         "equals Text1 Actual size at 5% significance level:", "visible Frame1 0",
                         "equals Command2 Done", "mouse-click Command2", "form SelVar1", "mouse-click Command2"});
  const auto run = Run("NPLINKB", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string output = Data("OUTPUT.TXT");
  const std::vector<std::string> lines = SplitResultLines(output);
  size_t at = 0;
  for (const char* kase : {"nodrift", "drift"}) {
    at = NpLineIndex(lines, "Generalized eigenvalues of B with respect to A:", at);
    ASSERT_LT(at + 1, lines.size());
    const std::vector<double> c = NpNumbers(lines[at + 1]);
    ASSERT_EQ(c.size(), 3u);
    for (int i = 0; i < 3; ++i)
      EXPECT_CLOSE(c[static_cast<size_t>(i)], Ref(std::string("breitung_eigen_") + kase, i), Abs(5.1e-11));
    for (int r = 0; r < 3; ++r) {
      // The table's line of r after its "r = 0 r > 0".
      const std::vector<double> row = NpNumbers(lines[at + 4 + static_cast<size_t>(r)].substr(12));
      ASSERT_EQ(row.size(), 3u);
      EXPECT_CLOSE(row[0], Ref(std::string("breitung_stat_") + kase, r), Abs(0.0051));
    }
    ++at;
  }
  const std::string blocks[] = {"p", "size10", "size5"};
  size_t line = NpLineIndex(lines, "S = simulated test statistic");
  for (const std::string& block : blocks) {
    if (block != "p")
      line = NpLineIndex(
          lines,
          block == "size10" ? "Actual size at 10% significance level:" : "Actual size at 5% significance level:", line);
    for (const char* kase : {"nodrift", "drift"})
      for (int r = 0; r < 3; ++r) {
        ++line;
        ASSERT_LT(line, lines.size());
        const double share = std::stod(lines[line].substr(lines[line].rfind(' ') + 1));
        const double p = Ref("sim_" + block + "_" + kase, r);
        EXPECT_CLOSE(share, p, Abs(4 * std::sqrt(p * (1 - p) / 500) + 0.002)) << lines[line];
        EXPECT_EQ(lines[line].rfind(std::string("Case: ") + (std::string(kase) == "drift" ? "Drift " : "No drift"), 0),
                  0u);
      }
  }
  EXPECT_NE(output.find("Based on 500 replications of Gaussian random walks with length n = 55."), std::string::npos);
}

// "Kill simulations" while a long simulation runs (three walks of 20000
// steps, 10000 replications a cell): the program ends, starting TAVOLIN,
// after writing the text gathered before the simulation, which ends with
// its heading and holds no share.
TEST_F(NpcointRun, NplinkbKilledWhileSimulatingWritesWhatItHadAndEnds) {
  Eigen::MatrixXd x(20000, 3);
  uint64_t state = 12345;
  for (Eigen::Index j = 0; j < 3; ++j)
    for (Eigen::Index t = 0; t < x.rows(); ++t) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const double step = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
      x(t, j) = (t > 0 ? x(t - 1, j) : 0) + step;
    }
  ASSERT_TRUE(WriteSeriesDataSet(dataFolder, x, 1, 1, 1, {"a", "b", "c"}, "walks"));
  const auto run = Run(
      "NPLINKB", Join(SelectTheThreeSeries(), {"form BreitungCoint", "mouse-click Command1", "form BREITSIM",
                                               "mouse-click Command4", "form BreitungCoint", "mouse-click Command1",
                                               "visible Frame1 1", "equals Command2 Kill simulations",
                                               "shot /tmp/tavolin-nplinkb-simulating.png", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const std::vector<std::string> lines = SplitResultLines(Data("OUTPUT.TXT"));
  const size_t heading = NpLineIndex(lines, "Simulation results:");
  ASSERT_LT(heading + 1, lines.size());
  EXPECT_EQ(lines[heading + 1], "S = simulated test statistic");
  for (size_t i = heading + 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << "nothing after the heading";
}

// On a full data folder neither the output text nor the text kept beside it
// takes the results: they are kept in the user's data home, and where that
// is on the full disk too they are shown under the message, which says how
// to copy them, and the program goes on; no empty kept file is left there.
TEST_F(NpcointRun, OnAFullDiskNplinkbKeepsItsTextInTheDataHomeOrInView) {
  if (geteuid() != 0) GTEST_SKIP() << "mounts a small file system";
  const std::vector<std::string> notKept = {"could not be written to TAVOLIN.DAT/OUTPUT.TXT (No space left on device).",
                                            "It could not be kept in TAVOLIN.DAT/OUTPUTKEPT.TXT either"};
  const std::string home = root + "/home";
  const std::string fullHome = dataFolder + "/home";
  // The message box wraps its lines: each check is of words that stay on one line.
  const std::vector<std::string> keptInHome = {"form MyMessageBoxFrm",
                                               "expect Label2 could not be written to",
                                               "expect Label2 (No space left",
                                               "expect Label2 either",
                                               "expect Label2 " + home + "/tavolin/OUTPUTKEPT.TXT",
                                               "answer 1"};
  const struct {
    const char* what;
    std::string dataHome;
    std::vector<std::string> said;
  } cases[] = {
      {"a data home with room", home, keptInHome},
      {"a data home on the full disk", fullHome,
       CloseUnappendedText(Join(notKept, {"Nor in " + fullHome + "/tavolin/OUTPUTKEPT.TXT (No space left on device)."}),
                           "Test results for the case that y(t) has drift:")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string after = root + "/after-" + std::to_string(&c - cases);
    const auto run = RunOnFullDataFolder("NPLINKB",
                                         Join({SelectTheThreeSeries(),
                                               {"form BreitungCoint", "equals Command2 Done", "mouse-click Command2"},
                                               c.said,
                                               {"form SelVar1", "mouse-click Command2"}}),
                                         after, {{"XDG_DATA_HOME", c.dataHome}});
    if (run.exitCode == 90) GTEST_SKIP() << "no private mount: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Exists(after + "/OUTPUTKEPT.TXT"));
    EXPECT_FALSE(Exists(after + "/home/tavolin/OUTPUTKEPT.TXT")) << "an empty kept file in the data home";
    if (c.dataHome == home) {
      const std::string kept = ReadWholeFile(home + "/tavolin/OUTPUTKEPT.TXT");
      EXPECT_NE(kept.find("Session date: "), std::string::npos);
      EXPECT_NE(kept.find("Test results for the case that y(t) has drift:"), std::string::npos);
    }
  }
}

// NPLINK with 4 KB free, its record of sums taking the room, and a full
// data home: its results are shown under the message, which says how to
// copy them, and the program goes on.
TEST_F(NpcointRun, OnAFullDiskNplinkKeepsItsResultsInView) {
  if (geteuid() != 0) GTEST_SKIP() << "mounts a small file system";
  const auto run =
      RunOnFullDataFolder("NPLINK",
                          Join({SelectTheThreeSeries(),
                                {"form SelvarYInfo", "mouse-click Command1", "form NPLINK1", "mouse-click Command3",
                                 "form NPLINK2", "mouse-click Command2", "form NPLINK4", "mouse-click Command3"},
                                CloseUnappendedText({"(No space left", "either"}, "Conclusion: r = "),
                                {"form SelVar1", "mouse-click Command2"}}),
                          root + "/after", {{"XDG_DATA_HOME", dataFolder + "/home"}}, 1);
  if (run.exitCode == 90) GTEST_SKIP() << "no private mount: " << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// A series that is an exact linear trend cannot be standardized (its
// differences are all equal) nor detrended: NPLINK's test and NPLINKB's
// case with drift refuse it before any statistic of theirs, the text ends
// with the reason and only the way back is offered. NPLINK leaves no
// record of sums. (A constant series goes no further than the shared
// characteristics form.)
TEST_F(NpcointRun, BothProgramsRefuseASeriesTheyCannotTest) {
  Eigen::MatrixXd x = DanishMoneySeries();
  for (Eigen::Index t = 0; t < x.rows(); ++t) x(t, 2) = 0.25 + 0.5 * static_cast<double>(t);
  ASSERT_TRUE(WriteSeriesDataSet(dataFolder, x, 1, 1950, 1, {"LRM", "LRY", "TREND"}, "an exact trend"));
  const struct {
    const char* program;
    std::vector<std::string> steps;
  } cases[] = {
      {"NPLINK",
       {"form SelvarYInfo", "mouse-click Command1", "form NPLINK1", "mouse-click Command1",
        "equals Command1 Do not standardize", "mouse-click Command3", "form NPLINK2",
        "expect Text1 The first differences of TREND are all equal, so it cannot be standardized.",
        "enabled Command2 0", "visible rup 0", "mouse-click Command1"}},
      {"NPLINKB",
       {"form BreitungCoint", "expect Text1 Test results for the case that y(t) has no drift:",
        "expect Text1 TREND is constant (or, detrended, an exact linear trend)", "visible Command1 0",
        "visible Label4 0", "mouse-click Command2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const auto run = Run(c.program, Join({SelectTheThreeSeries(), c.steps, {"form SelVar1", "mouse-click Command2"}}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  EXPECT_FALSE(Exists(dataFolder + "/" + kWeightedSumsFile));
  EXPECT_NE(Data("OUTPUT.TXT").find("TREND is constant"), std::string::npos) << "NPLINKB's Done writes the refusal";
}

// A test shown is kept once whichever way its pass ends: Cancel at the
// tests, a conclusion r = 0 that only Cancel leads on from, the frame's
// close at the tests, at the results and at the restrictions.
struct NplinkLeft {
  const char* kase;
  std::vector<std::string> from;  // at NPLINK2, the tests shown
};
void PrintTo(const NplinkLeft& c, std::ostream* os) { *os << c.kase; }
class NplinkLeftRun : public NpcointRun, public ::testing::WithParamInterface<NplinkLeft> {};

TEST_P(NplinkLeftRun, TheTestIsKeptOnce) {
  const auto run = Run("NPLINK", Join({SelectTheThreeSeries(),
                                       {"form SelvarYInfo", "mouse-click Command1", "form NPLINK1",
                                        "mouse-click Command3", "form NPLINK2", "equals rval 2"},
                                       GetParam().from}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = OutputLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Tests of H0: r = 0 against H1: r = 1:"), 1);
}

const std::vector<std::string> kNplinkQuit = {"form SelVar1", "mouse-click Command2"};

INSTANTIATE_TEST_SUITE_P(
    Exits, NplinkLeftRun,
    ::testing::Values(NplinkLeft{"TestsCancelled", Join({"mouse-click Command1"}, kNplinkQuit)},
                      NplinkLeft{"RankZeroCancelled", Join({"mouse-click rdown", "mouse-click rdown", "equals rval 0",
                                                            "mouse-click Command2", "equals Text1 Conclusion: r = 0",
                                                            "mouse-click Command1"},
                                                           kNplinkQuit)},
                      NplinkLeft{"TestsClosed", {"close"}},
                      NplinkLeft{"ResultsClosed", {"mouse-click Command2", "form NPLINK4", "close"}},
                      NplinkLeft{
                          "RestrictionsClosed",
                          {"mouse-click Command2", "form NPLINK4", "mouse-click Command1", "form NPLINK3", "close"}}),
    [](const auto& info) { return std::string(info.param.kase); });

// NPLINKB's tests, shown, reach the output text as Done writes them when the
// frame is closed on them.
TEST_F(NpcointRun, NplinkbClosedOnItsTestsKeepsThem) {
  const auto run = Run(
      "NPLINKB", Join(SelectTheThreeSeries(),
                      {"form BreitungCoint", "expect Text1 Test results for the case that y(t) has drift:", "close"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = OutputLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Generalized eigenvalues of B with respect to A:"), 2);
}

}  // namespace
}  // namespace tav::test

// DRIFTPAIR from TAVOLIN's menu and run whole under a script on the Danish
// money-demand data (quarterly, 1974.1-1987.3; LRM, LRY, IBO): the options,
// the rank test, the chosen rank's vectors, a restriction test, the trend
// relations, every plot, and the results in the output text, whose numbers
// agree with the numpy/scipy re-implementation of the formulas.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/cotrending_files.h"
#include "tests/e2e/danish_money_data_set.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class DriftpairRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("DRIFTPAIR"), "DRIFTPAIR");
    ASSERT_TRUE(WriteDanishMoneyDataSet(dataFolder));
  }
  double Ref(const std::string& name) const {
    static const auto table = ReferenceValueTable("cotrending", "cotrending_numpy.csv");
    return table.at(name);
  }
};

const std::vector<std::string> kToDriftpairOptions =
    SelectWholeSample(3, {"form SelvarYInfo", "mouse-click Command1", "form VDRIFTPAIR2"});

std::vector<std::string> KeysOf(const std::string& text) {
  std::vector<std::string> keys;
  for (const char ch : text)
    keys.push_back(ch == '\n' ? "press Enter" : ch == ' ' ? "press Space" : std::string("press ") + ch);
  return keys;
}

// The numbers on the line after the first line equal to caption.
std::vector<double> NumbersAfter(const std::vector<std::string>& lines, const std::string& caption) {
  std::vector<double> v;
  const auto at = std::find(lines.begin(), lines.end(), caption);
  if (at == lines.end() || at + 1 == lines.end()) return v;
  std::istringstream in(*(at + 1));
  for (double x = 0; in >> x;) v.push_back(x);
  return v;
}

// The test statistic of row r of the rank test ("2     .19247  ...").
double RankStatistic(const std::vector<std::string>& lines, int r) {
  const auto head = std::find(lines.begin(), lines.end(),
                              "r  test statistic 10% critical region (concl.) 5% critical region (concl.)");
  if (head == lines.end() || head + r == lines.end()) return std::nan("");
  std::istringstream in(*(head + r));
  int row = 0;
  double T = std::nan("");
  in >> row >> T;
  return row == r ? T : std::nan("");
}

// The menu of the main program starts the program with the work folder.
TEST_F(DriftpairRun, StartsFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  WriteResearchGlobals();
  WriteWholeFile(mainFolder + "/DRIFTPAIR", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/DRIFTPAIR", fs::perms::owner_all);
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(6)",
                                   "expect Label3(8) Vanter's nonlinear cotrending analysis", "enabled Label3(8) 1",
                                   "mouse-click Label3(8)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("DRIFTPAIR", {work}));
}

// Two passes: demeaned with the default alpha, where the test suggests r = 2
// at 10% and r = 3 at 5%, through the vectors, a restriction on them, the
// relations and all plots; then detrended with alpha = .55, where every
// null is accepted and r = 3 leaves only Done.
TEST_F(DriftpairRun, RankTestVectorsRestrictionRelationsAndPlotsAgreeWithTheReference) {
  const std::vector<std::string> demeaned = {"equals Label4 .5",
                                             "equals Label5 m = 7",
                                             "mouse-click Command1",
                                             "equals Label1 New value of alpha",
                                             "equals Label4 .55",
                                             "mouse-click Command2",
                                             "equals Label1 Default value of alpha",
                                             "mouse-click Command4",
                                             "equals Label7 2",
                                             "layout",
                                             "equals Text1 Test result: r = 3 at the 5% level, r = 2 at the 10% level",
                                             "mouse-click Command8",
                                             "form VDRIFTPAIR1",
                                             "equals Text1 Conclusion: r = 2",
                                             "mouse-click Command1",
                                             "form VDRIFTPAIR4",
                                             "equals Command1 Matrix H is O.K.",
                                             "keyboard Text2 1 0"};
  std::vector<std::string> restriction = KeysOf("\n0 1\n0 0");
  const std::vector<std::string> afterRestriction = {
      "mouse-click Command1",
      "equals Text1 Lambda Max test: Test statistic = 0.70",
      "visible Text2 0",
      "shot /tmp/tavolin-driftpair-restriction.png",
      "mouse-click Command3",
      "form VDRIFTPAIR1",
      "mouse-click Command2",
      "form VDRIFTPAIR3",
      "enabled Command3 0",
      "mouse-dblclick List1 2",
      "equals List1 * IBO",
      "equals Text1 Nonlinear trend in LRM =",
      "shot /tmp/tavolin-driftpair-relations.png",
      "mouse-click Command3",
      "form VDRIFTPAIRPlot3",
      "equals Label0  Plot of the nonlinear co-trending relation (demeaned variables)",
      "shot /tmp/tavolin-driftpair-plot3-1.png",
      "mouse-click Command1",
      "equals Label0  Plot saved as TAVOLIN.DAT/CT300001.BMP",
      "mouse-click Command2",
      "form VDRIFTPAIRPlot3",
      "shot /tmp/tavolin-driftpair-plot3-2.png",
      "mouse-click Command2",
      "form VDRIFTPAIRPlot4",
      "equals Command2 Next plot",
      "shot /tmp/tavolin-driftpair-plot4-1.png",
      "mouse-click Command2",
      "form VDRIFTPAIRPlot4",
      "mouse-click Command2",
      "form VDRIFTPAIRPlot4",
      "equals Command2 Done",
      "shot /tmp/tavolin-driftpair-plot4-3.png",
      "mouse-click Command2",
      "form VDRIFTPAIR1",
      "mouse-click Command4",
      "form VDRIFTPAIRPlot1",
      "shot /tmp/tavolin-driftpair-plot1.png",
      "mouse-click Command1",
      "mouse-click Command2",
      "form VDRIFTPAIRPlot2",
      "shot /tmp/tavolin-driftpair-plot2.png",
      "mouse-click Command2",
      "form VDRIFTPAIR1",
      "equals Text1 Insert picture file TAVOLIN.DAT\\CT100001.BMP",
      "mouse-click Command3"};
  const std::vector<std::string> detrended = {
      "form VDRIFTPAIR2",   "mouse-click Command3", "equals Label3 Yes", "mouse-click Command1", "mouse-click Command4",
      "equals Label7 3",    "mouse-click Command8", "form VDRIFTPAIR1",  "enabled Command1 0",   "enabled Command2 0",
      "enabled Command4 0", "mouse-click Command3", "form SelVar1",      "mouse-click Command2"};
  const auto run =
      Run("DRIFTPAIR", Join({kToDriftpairOptions,
                             demeaned,
                             restriction,
                             afterRestriction,
                             {"form SelVar1"},
                             std::vector<std::string>(kToDriftpairOptions.begin() + 1, kToDriftpairOptions.end()),
                             detrended}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  const std::vector<std::string> lines = SplitResultLines(Data("OUTPUT.TXT"));
  // The two passes' results, each from its options line.
  std::vector<size_t> starts;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("Chosen options: alpha =", 0) == 0) starts.push_back(i);
  ASSERT_EQ(starts.size(), 2u);
  const struct {
    const char* name;
    std::vector<std::string> block;
  } passes[] = {
      {"demeaned", {lines.begin() + static_cast<long>(starts[0]), lines.begin() + static_cast<long>(starts[1])}},
      {"detrended", {lines.begin() + static_cast<long>(starts[1]), lines.end()}}};
  for (const auto& p : passes) {
    SCOPED_TRACE(p.name);
    const std::string c = std::string(p.name) + ".";
    const std::vector<double> lambda = NumbersAfter(p.block, "Generalized eigenvalues of M1 w.r.t. M2:");
    ASSERT_EQ(lambda.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // Eight significant digits printed, five decimals in the test rows.
      EXPECT_CLOSE(lambda[static_cast<size_t>(i)], Ref(c + "lambda." + std::to_string(i)), Rel(6e-8));
      EXPECT_CLOSE(RankStatistic(p.block, i + 1), Ref(c + "T." + std::to_string(i)), Abs(6e-6));
    }
    const std::vector<double> m1 = NumbersAfter(p.block, "Matrix M1:");
    ASSERT_EQ(m1.size(), 3u);
    for (int j = 0; j < 3; ++j)
      EXPECT_CLOSE(m1[static_cast<size_t>(j)], Ref(c + "M1.0." + std::to_string(j)), Rel(6e-8));
  }
  const auto& d = passes[0].block;
  // The relations follow the decomposition of F'(x), whose series lines begin alike.
  const auto linesAfter = [&](const std::string& caption) {
    const auto at = std::find(d.rbegin(), d.rend(), caption);
    return at == d.rend() ? std::string() : *(at - 1);
  };
  EXPECT_CLOSE(std::stod(linesAfter("Nonlinear trend in LRM =")), Ref("demeaned.relation2.0.0"), Abs(6e-7));
  EXPECT_CLOSE(std::stod(linesAfter("Nonlinear trend in LRY =")), Ref("demeaned.relation2.1.0"), Abs(6e-7));
  EXPECT_NE(std::find(d.begin(), d.end(), "Lambda Max test: Test statistic = 0.70"), d.end());
  EXPECT_NE(std::find(d.begin(), d.end(), "Insert picture file TAVOLIN.DAT\\CT300001.BMP"), d.end());
  const auto& t = passes[1].block;
  EXPECT_NE(std::find(t.begin(), t.end(), " (this implies that all the series are linear trend stationary)"), t.end());
  EXPECT_TRUE(fs::is_regular_file(dataFolder + "/CT100001.BMP"));
  EXPECT_TRUE(fs::is_regular_file(dataFolder + "/CT300001.BMP"));
}

// The hand-over files the analysis and the relations leave in the data
// folder hold the matrices to the digits of their numbers, the chosen rank
// and the relation's order.
// A series twice another makes M2 singular: the reason the test stops ends
// the results box and shows without the user scrolling to it.
TEST_F(DriftpairRun, SingularM2IsSaidInSight) {
  Eigen::MatrixXd x = DanishMoneySeries();
  x.col(2) = 2 * x.col(0);
  ASSERT_TRUE(WriteSeriesDataSet(dataFolder, x, 2, 1974, 4, {"LRM", "LRY", "IBO"}, "Danish money demand"));
  const auto run =
      Run("DRIFTPAIR", Join(kToDriftpairOptions, {"mouse-click Command4", "inview Text1 The matrix M2 is singular",
                                                  "shot /tmp/tavolin-driftpair-singular-m2.png", "mouse-click Command5",
                                                  "form SelVar1", "mouse-click Command2"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(DriftpairRun, HandOverFilesHoldTheMatricesRankAndRelation) {
  const auto run =
      Run("DRIFTPAIR", Join(kToDriftpairOptions, {"mouse-click Command4", "mouse-click Command8", "form VDRIFTPAIR1",
                                                  "mouse-click Command2", "form VDRIFTPAIR3", "mouse-dblclick List1 0",
                                                  "equals List1 * LRM", "enabled Command3 1", "leave"}));
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  const auto m = ReadCotrendingMatrixFile(dataFolder + "/" + kCotrendingMatrixFile);
  ASSERT_TRUE(m) << m.failure().cause;
  EXPECT_EQ(m->rank, 2);
  EXPECT_EQ(m->names, (std::vector<std::string>{"LRM", "LRY", "IBO"}));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const std::string ij = std::to_string(i) + "." + std::to_string(j);
      EXPECT_CLOSE(m->M1(i, j), Ref("demeaned.M1." + ij), Rel(1e-10));
      EXPECT_CLOSE(m->M2(i, j), Ref("demeaned.M2." + ij), Rel(1e-10));
      EXPECT_CLOSE(m->V(i, j), Ref("demeaned.stdM1." + ij), RelAbs(1e-9, 1e-10));
    }
  const auto x = ReadCotrendingSeriesFile(dataFolder + "/" + kCotrendingSeriesFile);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->m, 7);
  EXPECT_EQ(x->x.rows(), 55);
  EXPECT_NEAR(x->x.col(0).sum(), 0.0, 1e-12);
  const auto e2 = ReadCotrendingEigenvectors(dataFolder + "/" + kCotrendingEigenM2File, 3);
  ASSERT_TRUE(e2);
  EXPECT_TRUE((e2->transpose() * *e2).isIdentity(1e-12));
  const auto rel = ReadCotrendingRelationFile(dataFolder + "/" + kCotrendingRelationFile);
  ASSERT_TRUE(rel);
  // LRM marked: LRY and IBO are expressed by it.
  EXPECT_EQ(rel->order, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(rel->C.rows(), 2);
}

// The results, shown, are kept once when the frame is closed on them or on
// any form they lead to, as Done keeps them.
class DriftpairLeft : public DriftpairRun, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(DriftpairLeft, TheResultsAreKeptOnce) {
  const auto run = Run("DRIFTPAIR", Join({kToDriftpairOptions,
                                          {"mouse-click Command4", "mouse-click Command8", "form VDRIFTPAIR1"},
                                          GetParam(),
                                          {"close"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = SplitResultLines(Data("OUTPUT.TXT"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Generalized eigenvalues of M1 w.r.t. M2:"), 1);
}

INSTANTIATE_TEST_SUITE_P(Exits, DriftpairLeft,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"mouse-click Command1", "form VDRIFTPAIR4"},
                                           std::vector<std::string>{"mouse-click Command2", "form VDRIFTPAIR3"},
                                           std::vector<std::string>{"mouse-click Command4", "form VDRIFTPAIRPlot1"}),
                         [](const auto& info) {
                           return info.param.empty() ? std::string("ResultsClosed")
                                                     : info.param.back().substr(5) + "Closed";
                         });

}  // namespace
}  // namespace tav::test

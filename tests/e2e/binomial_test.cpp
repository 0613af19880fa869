// BINOMIAL run whole under a script: started from the main program's menu,
// then each calculator from its menu by pointer and keyboard, the counts
// stepped to the textbook cases, whose lines are checked against SciPy's
// probabilities (tests/reference/demos/discrete_probabilities.csv), and the
// help document handed to the desktop.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"
#include "text/core/numtext.h"

namespace tav::test {
namespace {

// SciPy's P(X = k), P(X < k) and P(X > k) of a reference row, as the
// result box shows them.
std::vector<std::string> ReferenceLines(const std::string& distribution, double a, double k) {
  for (const auto& cells : ReferenceCells("demos", "discrete_probabilities.csv")) {
    if (cells.size() < 8 || cells[0] != distribution || ReferenceCellNumber(cells[1]) != a ||
        ReferenceCellNumber(cells[4]) != k)
      continue;
    const std::string ks = FormatNum(k, "0");
    auto line = [&](const char* rel, const std::string& cell) {
      return "equals bvalue P(X" + std::string(rel) + ks + ") = " + FormatNum(ReferenceCellNumber(cell), "0.000000000");
    };
    std::vector<std::string> lines = {line("=", cells[5])};
    if (k > 0) lines.push_back(line("<", cells[6]));
    lines.push_back(line(">", cells[7]));
    return lines;
  }
  ADD_FAILURE() << "no reference row " << distribution << " " << a << " " << k;
  return {};
}

std::vector<std::string> Clicks(const std::string& control, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), "mouse-click " + control);
}

std::vector<std::string>& operator+=(std::vector<std::string>& a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class BinomialRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("BINOMIAL"), "BINOMIAL");
  }
  // Under a decimal comma set by LC_ALL (skipped where none is installed):
  // the numbers shown keep their point.
  ProgramRun RunMenu(std::vector<std::string> lines) {
    lines.insert(lines.begin(), "form BinMenu");
    lines.emplace_back("form BinMenu");
    lines.emplace_back("mouse-click Command4");
    return Run("BINOMIAL", lines, {work}, DesktopCommaEnvironment("LC_ALL"));
  }
};

TEST_F(BinomialRun, StartsFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  ASSERT_TRUE(WriteCrossSection(Eigen::MatrixXd::Ones(3, 1), {"x"}, "data"));
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(5)", "mouse-move Label2(3)",
                                   "expect Label3(2) Discrete distributions", "mouse-click Label3(2)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("BINOMIAL", {work}));
}

// n stepped up to 34: C(34, 15) is the last number of that row that fits,
// k = 16 does not; lowering n below k takes k along; at n = 1 "n = n - 1"
// is disabled.
TEST_F(BinomialRun, BinomialNumbersUpToTheirOverflow) {
  std::vector<std::string> s = {"mouse-click Command1", "form BinValue", "equals bvalue 1", "enabled Command1 0",
                                "enabled Command3 0"};
  s += Clicks("Command2", 33);
  s += {"equals nvalue 34"};
  s += Clicks("Command4", 15);
  s += {"equals kvalue 15",        "equals bvalue 1855967520", "mouse-click Command4", "equals bvalue Too big a number",
        "mouse-click Command3",    "equals bvalue 1855967520", "mouse-click Command1", "equals nvalue 33",
        "equals bvalue 1037158320"};
  s += Clicks("Command1", 18);
  s += {"equals nvalue 15", "equals kvalue 15", "equals bvalue 1", "enabled Command4 0"};
  s += Clicks("Command1", 14);
  s += {"equals nvalue 1", "equals kvalue 1", "enabled Command1 0", "shot " + root + "/binvalue.png",
        "mouse-click Command5"};
  const auto run = RunMenu(s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(BinomialRun, BinomialProbabilitiesAfterTheEntryOfP) {
  std::vector<std::string> s = {"mouse-click Command2", "form BinProb", "visible bvalue 0", "visible Command8 0",
                                "equals Command5 Cancel",
                                // Refused entries empty the box.
                                "keyboard Text1 1", "press Enter", "equals Text1", "keyboard Text1 0", "press Enter",
                                "equals Text1", "keyboard Text1 0.123456789", "press Enter", "visible Frame1 0",
                                "equals Label0 Computation of P(X=k), where X is Binomial (n,p) distributed, with p = "
                                "0.12345679",
                                "equals Command5 Done", "mouse-click Command8", "form BinProb", "equals nvalue 1",
                                "equals Label0 Computation of P(X=k), where X is Binomial (n,p) distributed",
                                // A comma is read as the decimal mark; the text shows a point.
                                "keyboard Text1 0,5", "press Enter", "equals Text1 0.5"};
  s += Clicks("Command2", 2);
  s += Clicks("Command4", 2);
  s += ReferenceLines("binomial", 3, 2);
  s += {"shot " + root + "/binprob.png", "mouse-click Command5"};
  const auto run = RunMenu(s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Each description with the widest parameters its entry takes shows whole,
// and so does the prompt for N after the largest r (the layout check of the
// controls whose captions the acceptance changed).
TEST_F(BinomialRun, EachDescriptionShowsWholeWithItsWidestParameters) {
  std::vector<std::string> s;
  for (const auto& [button, form, entry] :
       {std::tuple{"Command2", "BinProb", "0.123456789"}, std::tuple{"Command8", "BinProbN", "0.123456789"},
        std::tuple{"Command10", "BinProbP", "12345678.123456789"}}) {
    s += {std::string("mouse-click ") + button,
          std::string("form ") + form,
          std::string("keyboard Text1 ") + entry,
          "press Enter",
          "visible Frame1 0",
          "layout",
          "mouse-click Command5",
          "form BinMenu"};
  }
  s += {"mouse-click Command3",
        "form BinProbH",
        "keyboard Text1 32766",
        "press Enter",
        "equals Frame1Label1 Enter N (>32766) and click ->",
        "layout",
        "keyboard Text2 32767",
        "press Enter",
        "equals Label0 Computation of P(X=k), where X is Hypergeometric (n,r,N) distributed, with r = 32766 and N "
        "= 32767",
        "layout",
        "mouse-click Command5"};
  const auto run = RunMenu(s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// r is rounded to a whole number, N must exceed it; n stops at N and k at
// min(r, n).
TEST_F(BinomialRun, HypergeometricProbabilitiesAfterTheEntriesOfRAndN) {
  std::vector<std::string> s = {"mouse-click Command3",
                                "form BinProbH",
                                "keyboard Text1 0",
                                "press Enter",
                                "equals Text1",
                                "keyboard Text1 2.6",
                                "press Enter",
                                "equals Frame1Label1 Enter N (>3) and click ->",
                                "equals Frame1Label3 N =",
                                "visible Command8 1",
                                "keyboard Text2 3",
                                "press Enter",
                                "equals Text2",
                                "keyboard Text2 4",
                                "press Enter",
                                "equals Label0 Computation of P(X=k), where X is Hypergeometric (n,r,N) distributed, "
                                "with r = 3 and N = 4"};
  s += Clicks("Command2", 3);
  s += {"equals nvalue 4", "enabled Command2 0"};
  s += Clicks("Command4", 3);
  s += {"equals kvalue 3",  "enabled Command4 0", "mouse-click Command8", "form BinProbH",
        "keyboard Text1 4", "press Enter",        "keyboard Text2 10",    "press Enter"};
  s += Clicks("Command2", 4);
  s += Clicks("Command4", 2);
  s += ReferenceLines("hypergeometric", 5, 2);
  s += {"mouse-click Command5"};
  const auto run = RunMenu(s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(BinomialRun, NegativeBinomialAndPoissonProbabilities) {
  // A text that is no number is asked for again; the answer takes its place.
  std::vector<std::string> s = {"mouse-click Command8", "form BinProbN",   "keyboard Text1 half", "press Enter",
                                "form MyMessageBoxFrm", "answer 4",        "form MyInputBoxFrm",  "input 0.5",
                                "form BinProbN",        "equals Text1 0.5"};
  s += {"mouse-click Command2", "mouse-click Command4"};
  s += ReferenceLines("negative binomial", 2, 1);
  // Lowering m leaves k, which counts failures, as it is.
  s += {"mouse-click Command1",  "equals kvalue 1", "enabled Command1 0", "mouse-click Command5", "form BinMenu",
        "mouse-click Command10", "form BinProbP",   "keyboard Text1 0",   "press Enter",          "equals Text1",
        "keyboard Text1 1",      "press Enter",     "equals Text1 1.0"};
  s += ReferenceLines("poisson", 1, 0);
  s += {"mouse-click Command4", "mouse-click Command4"};
  s += ReferenceLines("poisson", 1, 2);
  s += {"shot " + root + "/binprobp.png", "mouse-click Command5"};
  const auto run = RunMenu(s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(BinomialRun, HelpOpensTheDocumentOfTheMainFolder) {
  std::filesystem::copy_file(std::string(TAVOLIN_MAIN_FOLDER) + "/BINOMIAL.PDF", mainFolder + "/BINOMIAL.PDF");
  const auto run = RunMenu({"mouse-click Command5", "mouse-click Command1", "form BinValue", "mouse-click Command6",
                            "mouse-click Command5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), (std::vector<ProgramStart>{{"xdg-open", {mainFolder + "/BINOMIAL.PDF"}},
                                                 {"xdg-open", {mainFolder + "/BINOMIAL.PDF"}},
                                                 {"TAVOLIN", {work}}}));
}

}  // namespace
}  // namespace tav::test

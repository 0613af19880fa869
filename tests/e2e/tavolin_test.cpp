// The main program driven as a user drives it: its start-up checks, the
// drawn menu, launches, level choices, the output text and leaving the suite.
//
// Drawn menu rows used here: Label1(1) Level, (3) Menu, (7) Exit; under Menu
// Label2(3) Output and Label2(5) Single equation models; under Level rows 2
// to 5 the four levels.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Eigen/Dense>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kOpenLinearRegression = {
    "form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)", "expect Label3(2) Linear regression models"};

class MainRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
    WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
    WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  }
  std::string Guard() const { return work + "/ACTIVEMODULE.TXT"; }
  void WriteDataSet(int dataType, int k) {
    DataSetHeader h;
    h.dataType = static_cast<int16_t>(dataType);
    h.firstYear = 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = dataType == 2 ? 4 : dataType == 3 ? 12 : 1;
    h.n = 4;
    h.k = static_cast<int16_t>(k);
    Eigen::MatrixXd x = Eigen::MatrixXd::Constant(4, k, 1.5);
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    std::vector<std::string> names;
    for (int j = 1; j <= k; ++j) names.push_back("X" + std::to_string(j));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", names, "Test data"));
  }
  void InstallStub(const std::string& name) {
    WriteWholeFile(mainFolder + "/" + name, "#!/bin/sh\n");
    fs::permissions(mainFolder + "/" + name, fs::perms::owner_all);
  }
  static std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST_F(MainRun, LaunchesLinearRegressionWithTheWorkFolderAndEnds) {
  WriteDataSet(2, 2);
  InstallStub("LINFIT");
  WriteWholeFile(dataFolder + "/Y.TMP", "1\r\n");  // a hand-over file of an earlier analysis
  const auto run =
      Run("TAVOLIN", Plus(kOpenLinearRegression, {"shot " + root + "/single.png", "mouse-click Label3(2)"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("LINFIT", {work}));
  EXPECT_FALSE(Exists(Guard())) << "the started program writes its own guard";
  EXPECT_FALSE(Exists(dataFolder + "/Y.TMP")) << "a menu refresh clears the data folder's hand-over files";
  EXPECT_EQ(
      ReadWholeFile(work + "/Global.var"), "3\r\n0\r\n0\r\n" + [] {
        std::string ones;
        for (int i = 0; i < 20; ++i) ones += "1\r\n";
        return ones;
      }());
}

// RECODE, the editing programs, the tools and the cointegration analysis
// start from the menu with the work folder, as every program does; an item
// that only some data sets enable gets one (time series for VECRANK,
// monthly for the conversion to quarters and the forecasting periods, a
// cross-section for the reordering of observations).
TEST_F(MainRun, LaunchesRecodeAndTheEditingPrograms) {
  const struct {
    const char* column;
    const char* group;
    int row;  // 0: the group is the item
    const char* caption;
    const char* program;
    int dataType;
  } cases[] = {
      {"Label1(3)", "Label2(2)", 2, "Transform variables", "RECODE", 0},
      {"Label1(3)", "Label2(2)", 3, "Rename variables", "RELABEL", 0},
      {"Label1(3)", "Label2(2)", 4, "Delete variables", "DROPCOL", 0},
      {"Label1(3)", "Label2(2)", 5, "Convert monthly time series to quarterly", "FREQSHIFT", 3},
      {"Label1(3)", "Label2(2)", 6, "Prepare time series for forecasting", "PREDPREP", 3},
      {"Label1(3)", "Label2(2)", 7, "Reorder variables", "ARRANGE", 0},
      {"Label1(3)", "Label2(2)", 8, "Reorder cross-section observations", "REORDER", 0},
      {"Label1(2)", "Label2(2)", 5, "Edit input file comments", "SETNOTES", 0},
      {"Label1(5)", "Label2(6)", 3, "Take a subsample from a CSV file", "SHEETCUT", 0},
      {"Label1(5)", "Label2(3)", 3, "Continuous distributions", "TAILPROB", 0},
      {"Label1(5)", "Label2(4)", 0, "Matrix tools", "MATRIX", 0},
      {"Label1(3)", "Label2(6)", 5, "Johansen's cointegration analysis", "VECRANK", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    WriteDataSet(c.dataType, 3);
    InstallStub(c.program);
    const std::string item = c.row > 0 ? "Label3(" + std::to_string(c.row) + ")" : std::string(c.group);
    const auto run = Run(
        "TAVOLIN", {"form TavolinFront", std::string("mouse-click ") + c.column, std::string("mouse-move ") + c.group,
                    "expect " + item + " " + c.caption, "enabled " + item + " 1", "mouse-click " + item});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started(c.program, {work}));
    fs::remove(log);
  }
}

// The drawn menu under a pointer: a column opens on hover and stays open
// while the pointer goes down it and into a sub-menu; leaving the menu for
// the page closes it.
TEST_F(MainRun, TheMenuFollowsThePointer) {
  WriteDataSet(2, 2);
  InstallStub("LINFIT");
  const auto run =
      Run("TAVOLIN", {"form TavolinFront", "mouse-move Label1(3)", "visible Picture2 1", "equals Label2(0) Menu",
                      "mouse-move Label2(2)", "visible Picture2 1", "mouse-move Label2(5)", "visible Picture3 1",
                      "mouse-move Label1(1)", "equals Label2(0) Level", "visible Picture3 0", "mouse-move DNU",
                      "visible Picture2 0", "mouse-move Label1(3)", "mouse-move Label2(5)", "mouse-click Label3(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("LINFIT", {work}));
}

// The same menu from the keyboard: Alt with a title's letter opens its
// column, Escape closes it, F10 selects the bar, arrows move and Enter runs.
TEST_F(MainRun, TheMenuAnswersTheKeyboard) {
  WriteDataSet(2, 2);
  InstallStub("LINFIT");
  const auto run = Run("TAVOLIN", {"form TavolinFront",
                                   "press Alt+M",
                                   "visible Picture2 1",
                                   "equals Label2(0) Menu",
                                   "press Escape",
                                   "visible Picture2 0",
                                   "press Right",
                                   "press Left",
                                   "press Down",
                                   "visible Picture2 1",
                                   "equals Label2(0) Menu",
                                   "press Escape",
                                   "press Escape",
                                   "press F10",
                                   "visible Picture2 0",
                                   "press Right",
                                   "press Right",
                                   "press Right",
                                   "press Down",
                                   "visible Picture2 1",
                                   "equals Label2(0) Menu",
                                   "press Down",
                                   "press Down",
                                   "press Down",
                                   "visible Picture3 1",
                                   "equals Label3(2) Linear regression models",
                                   "shot /tmp/tavolin-menu-keyboard.png",
                                   "press Right",
                                   "press Enter"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("LINFIT", {work}));
}

TEST_F(MainRun, MissingProgramIsReportedAndItsItemDisabled) {
  WriteDataSet(2, 2);
  const auto run =
      Run("TAVOLIN", Plus(kOpenLinearRegression,
                          {"mouse-click Label3(2)", "form MyMessageBoxFrm",
                           "expect Label2 Program " + mainFolder + "/LINFIT not found!", "expect Label1 TAVOLIN",
                           "answer 1", "form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)",
                           "enabled Label3(2) 0", "mouse-click Label1(7)", "mouse-click Label2(2)"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts());
}

// The message of a missing program, taken from the keyboard, gives the
// keyboard back to the menu: no click is needed to go on.
TEST_F(MainRun, AfterAMissingProgramTheKeyboardStillWorksTheMenu) {
  WriteDataSet(2, 2);
  const auto run = Run("TAVOLIN", {"form TavolinFront",
                                   "press Alt+M",
                                   "press Down",
                                   "press Down",
                                   "press Down",
                                   "visible Picture3 1",
                                   "press Right",
                                   "press Enter",
                                   "form MyMessageBoxFrm",
                                   "expect Label2 Program " + mainFolder + "/LINFIT not found!",
                                   "enabled CancelOKButton 1",
                                   "press Enter",
                                   "form TavolinFront",
                                   "press Alt+M",
                                   "visible Picture2 1",
                                   "equals Label2(0) Menu",
                                   "press Escape",
                                   "visible Picture2 0",
                                   "mouse-click Label1(7)",
                                   "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts());
}

TEST_F(MainRun, LevelChoicesChangeTheMenuAndReachGlobalVar) {
  WriteDataSet(2, 3);
  InstallStub("LINFIT");
  // Research level: the periodogram (Data analysis, row 10) is offered; at the
  // intermediate level it is not; the level's caption carries " (set)".
  const auto run = Run("TAVOLIN", {"form TavolinFront",
                                   "shot " + root + "/level3.png",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(4)",
                                   "expect Label3(10) Periodogram",
                                   "enabled Label3(10) 1",
                                   "mouse-click Label1(1)",
                                   "expect Label2(5) Research level (set)",
                                   "mouse-click Label2(3)",
                                   "mouse-click Label1(1)",
                                   "expect Label2(3) Intermediate student level (set)",
                                   "expect Label2(5) Research level",
                                   "mouse-move Label2(2)",
                                   "shot " + root + "/novice.png",
                                   "mouse-click Label3(2)",
                                   "mouse-click Label1(1)",
                                   "expect Label2(2) Novice student level (set)",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(4)",
                                   "enabled Label3(10) 0",
                                   "shot " + root + "/level0.png",
                                   "mouse-click Label1(1)",
                                   "mouse-click Label2(3)",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(4)",
                                   "enabled Label3(10) 0",
                                   "shot " + root + "/level1.png",
                                   "mouse-click Label1(1)",
                                   "mouse-click Label2(4)",
                                   "shot " + root + "/level2.png",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(5)",
                                   "mouse-click Label3(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("LINFIT", {work}));
  const std::string levels = ReadWholeFile(work + "/Global.var");
  EXPECT_EQ(levels.substr(0, 9), "2\r\n0\r\n0\r\n") << "advanced level";
  EXPECT_EQ(levels.substr(levels.size() - 6), "1\r\n0\r\n") << "research tools off, censored models on";
}

TEST_F(MainRun, NoDataQuestionUntilTheUserDeclinesIt) {
  // A TAVOLIN.DAT that is there but empty is not said to be missing.
  fs::remove_all(dataFolder);
  fs::create_directory(dataFolder);
  auto run = Run("TAVOLIN", {"form MyMessageBoxFrm", "expect Label1 No data",
                             "expect Label2 whose sub-folder TAVOLIN.DAT holds no data set (INPUT1.RAN and INPUT2.RAN)",
                             "answer 6", "form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  fs::remove_all(dataFolder);
  run = Run("TAVOLIN", {"form MyMessageBoxFrm", "expect Label1 No data",
                        "expect Label2 which does not contain a sub-folder TAVOLIN.DAT", "answer 6",
                        "form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/NODATA.MSG"));
  run = Run("TAVOLIN", {"form MyMessageBoxFrm", "answer 7", "form MyMessageBoxFrm",
                        "expect Label2 A file NODATA.MSG has been placed", "answer 1", "form TavolinFront",
                        "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Exists(work + "/NODATA.MSG"));
  // Asked no more: the front page comes straight away.
  run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Files the main program cannot write are said, never reported as written.
TEST_F(MainRun, UnwrittenLevelsAndNoDataMarkerAreSaid) {
  WriteDataSet(2, 2);
  InstallStub("LINFIT");
  fs::create_directory(work + "/Global.var");
  auto run = Run("TAVOLIN", Plus(kOpenLinearRegression,
                                 {"mouse-click Label3(2)", "form MyMessageBoxFrm",
                                  "expect Label2 Global.var cannot be written (not", "expect Label2 regular file)",
                                  "expect Label2 saved before", "answer 1"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("LINFIT", {work})) << "the program starts all the same";
  fs::remove(work + "/Global.var");

  fs::remove_all(dataFolder);
  fs::create_directory(work + "/NODATA.MSG");
  run = Run("TAVOLIN", {"form MyMessageBoxFrm", "answer 7", "form MyMessageBoxFrm",
                        "expect Label2 The file NODATA.MSG could not be placed", "answer 1", "form TavolinFront",
                        "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Session files that are FIFOs, and data-set files that are a FIFO and a
// link to a device, do not keep the main program from its front page: they
// read as missing (no data set), and nothing waits on them.
TEST_F(MainRun, SpecialFilesDoNotHoldUpTheStart) {
  fs::remove(work + "/STARTDIR");
  WriteWholeFile(work + "/NODATA.MSG", "\"no question\"\r\n");
  for (const char* name : {"STARTDIR", "Global.var", "ACTIVEMODULE.TXT", "FULLSIZE.TXT", "TOPLEFT.TXT", "HISTORY.TXT"})
    ASSERT_EQ(mkfifo((work + "/" + name).c_str(), 0644), 0) << name;
  const std::string data = work + "/TAVOLIN.DAT";  // the start-up folder is the work folder now
  fs::create_directories(data);
  ASSERT_EQ(mkfifo((data + "/INPUT1.RAN").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", data + "/INPUT2.RAN");
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// On a slow network mount each listing of a folder costs many round trips:
// a start lists the data folder once or twice, however many names it looks
// for there (hand-over files to clear, NEW files and journals of a commit,
// each in any case).
TEST_F(MainRun, AStartListsTheDataAndWorkFoldersOnceOrTwice) {
  WriteDataSet(2, 2);
  WriteWholeFile(dataFolder + "/Y.TMP", "1\r\n");  // a hand-over file of an earlier analysis
  // The session files kept as the suite is left, so that the listings
  // counted are the start's, not those of the clearing at the end.
  WriteWholeFile(mainFolder + "/817256390.TXT", "keep\r\n");
  const std::string counts = root + "/listings.txt";
  const char* asan = std::getenv("ASAN_OPTIONS");
  const auto run =
      Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"}, {work},
          {{"LD_PRELOAD", TAVOLIN_LISTING_COUNT},
           {"ASAN_OPTIONS", std::string(asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"},
           {"TAVOLIN_TEST_COUNT_LISTINGS", counts}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, int> listed;
  std::istringstream lines(ReadWholeFile(counts));
  for (std::string line; std::getline(lines, line);) ++listed[line];
  // The start writes its session files into the work folder between its
  // lookups there: its own changes leave the folder's listing good.
  for (const std::string& folder : {dataFolder, work}) {
    const int n = listed[fs::canonical(folder).string()];
    EXPECT_GE(n, 1) << folder << ": the count of listings was not taken";
    EXPECT_LE(n, 2) << folder;
  }
  EXPECT_FALSE(Exists(dataFolder + "/Y.TMP"));
}

// The main window is drawn before the rest of the start: the question of
// the missing data is asked over the front page, its menu already there.
TEST_F(MainRun, TheFrontPageIsUpBeforeTheNoDataQuestion) {
  fs::remove_all(dataFolder);
  const auto run = Run("TAVOLIN", {"timeout 5", "form MyMessageBoxFrm", "expect Label1 No data", "form TavolinFront",
                                   "expect Label1(7) Exit", "form MyMessageBoxFrm", "answer 6", "form TavolinFront",
                                   "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The question before the output text is erased is answered only on
// purpose: a Y held from before the click, and Enter and Space held past
// the pause after which Yes opens, leave it standing; N then keeps the file.
TEST_F(MainRun, OutputTextOpensInTheEditorAndIsErasedOnlyAfterYes) {
  WriteDataSet(0, 2);
  WriteWholeFile(dataFolder + "/OUTPUT.TXT", "results\r\n");
  const std::string output = dataFolder + "/OUTPUT.TXT";
  const auto run = Run("TAVOLIN", {"form TavolinFront",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(3)",
                                   "expect Label3(2) View output text file",
                                   "mouse-click Label3(2)",
                                   "form TavolinFront",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(3)",
                                   "key-down Y",
                                   "mouse-click Label3(3)",
                                   "form MyMessageBoxFrm",
                                   "expect Label2 Are you sure that you want to delete file",
                                   "expect Label2 " + output + "?",
                                   "key-repeat Y",
                                   "key-down Enter",
                                   "key-down Space",
                                   "enabled YesButton 1",
                                   "key-repeat Y",
                                   "key-repeat Enter",
                                   "key-repeat Space",
                                   "key-up Y",
                                   "key-up Enter",
                                   "key-up Space",
                                   "visible YesButton 1",
                                   "press N",
                                   "form TavolinFront",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(3)",
                                   "enabled Label3(2) 1",
                                   "mouse-click Label3(3)",
                                   "answer 6",
                                   "form TavolinFront",
                                   "mouse-click Label1(3)",
                                   "mouse-move Label2(3)",
                                   "enabled Label3(2) 0",
                                   "enabled Label3(3) 0",
                                   "mouse-click Label1(7)",
                                   "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("xdg-open", {output}));
  EXPECT_FALSE(Exists(output));
}

// The desktop's opener finds no program for the output text (its exit
// status says so): the user is told which file could not be shown, and the
// item stays for another try.
TEST_F(MainRun, AnOutputTextNoProgramCouldShowIsSaid) {
  WriteDataSet(0, 2);
  const std::string output = dataFolder + "/OUTPUT.TXT";
  WriteWholeFile(output, "results\r\n");
  const std::string opener = root + "/opener";
  WriteWholeFile(opener, "#!/bin/sh\nexit 3\n");
  fs::permissions(opener, fs::perms::owner_all);
  const auto run =
      Run("TAVOLIN",
          {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(3)", "mouse-click Label3(2)",
           "form MyMessageBoxFrm", "equals Label1 Text Editor Unavailable", "expect Label2 " + output,
           "shot /tmp/tavolin-main-no-editor.png", "answer 1", "form TavolinFront", "mouse-click Label1(3)",
           "mouse-move Label2(3)", "enabled Label3(2) 1", "mouse-click Label1(7)", "mouse-click Label2(2)"},
          {work}, {{"TAVOLIN_SCRIPT_OPENER", opener}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MainRun, LeavingTheSuiteRemovesTheSessionFilesUnlessKept) {
  WriteDataSet(0, 2);
  struct Case {
    bool marker, reload;
    bool tmpKept, levelsKept;
  };
  for (const Case& c :
       {Case{false, false, false, false}, Case{false, true, false, true}, Case{true, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.marker) + std::to_string(c.reload));
    fs::remove(mainFolder + "/817256390.TXT");
    if (c.marker) WriteWholeFile(mainFolder + "/817256390.TXT", "keep\r\n");
    if (c.reload) WriteWholeFile(work + "/RELOAD.ON", "1\r\n");
    const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Exists(Guard()));
    EXPECT_FALSE(Exists(work + "/RELOAD.ON"));
    EXPECT_EQ(Exists(work + "/STARTDIR.TMP"), c.tmpKept);
    EXPECT_EQ(Exists(work + "/Global.var"), c.levelsKept);
    EXPECT_TRUE(Exists(work + "/STARTDIR"));
    EXPECT_TRUE(Exists(dataFolder + "/INPUT1.RAN"));
  }
}

TEST_F(MainRun, RunningProgramBlocksTheStartAStaleGuardDoesNot) {
  WriteDataSet(0, 2);
  const NamedProcess linfit("linfit");
  WriteWholeFile(Guard(), "\"linfit\"\r\n" + std::to_string(linfit.pid()) + "\r\n");
  auto run = Run("TAVOLIN",
                 {"form MyMessageBoxFrm", "expect Label1 Error",
                  "expect Label2 Tavolin module LINFIT is running! End it first before starting Tavolin", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Exists(Guard())) << "a running program's guard stays";

  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const NamedProcess other("bash");
  // Gone, reused by another program, or no process at all: stale.
  for (const std::string& id : {std::to_string(gone), std::to_string(other.pid()), std::string("0"), std::string("-1"),
                                std::string("99999999")}) {
    SCOPED_TRACE(id);
    WriteWholeFile(Guard(), "\"TAVOLIN\"\r\n" + id + "\r\n");
    run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Exists(Guard()));
  }
}

// A program file that is there but cannot be run: the main program says so
// and stays, its guard with it, and the item is disabled.
TEST_F(MainRun, ProgramThatCannotBeRunIsReportedAndTheMainProgramStays) {
  WriteDataSet(2, 2);
  WriteWholeFile(mainFolder + "/LINFIT", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/LINFIT", fs::perms(0644));
  const auto run = Run("TAVOLIN", Plus(kOpenLinearRegression,
                                       {"mouse-click Label3(2)", "form MyMessageBoxFrm",
                                        // The box wraps its text: each piece is looked for on its own.
                                        "expect Label2 Program " + mainFolder + "/LINFIT could not be started",
                                        "expect Label2 (Permission denied)!", "expect Label1 TAVOLIN", "answer 1",
                                        "form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)",
                                        "enabled Label3(2) 0", "mouse-click Label1(7)", "mouse-click Label2(2)"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts());
  EXPECT_FALSE(Exists(Guard())) << "the main program ended normally and took its guard along";
}

TEST_F(MainRun, IncompleteInstallationIsReported) {
  WriteDataSet(0, 2);
  // The check runs before the work folder is known: nothing of the session
  // may land in the folder the program was started from.
  auto entries = [] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::current_path())) names.insert(e.path().filename().string());
    return names;
  };
  const std::set<std::string> startedFrom = entries();
  // Listed files missing on a writable installation without an updater:
  // the report, then the start-up goes on.
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT",
                 "2024,5,1,0,\"TAVOLIN\"\r\n2024,5,1,0,\"LINFIT\"\r\nbad,record\r\n2024,5,1,0,\"SURFVIEW\"\r\n");
  auto run = Run("TAVOLIN",
                 {"form MyMessageBoxFrm",
                  "expect Label2 The following Tavolin files are missing or corrupt:", "expect Label2 LINFIT, SURFVIEW",
                  "answer 1", "form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Neither the list nor the updater: reinstall, and the program ends at once.
  fs::remove(mainFolder + "/TLXCURRENT.TXT");
  run = Run("TAVOLIN", {"form MyMessageBoxFrm", "expect Label2 TLXCURRENT.TXT, SUITEPATCH",
                        "expect Label2 Reinstall Tavolin", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(Guard()));
  // The list missing but the updater there: the updater's copy is started.
  InstallStub("SUITEPATCH");
  run = Run("TAVOLIN", {"form MyMessageBoxFrm", "expect Label2 TLXCURRENT.TXT", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SUITEPATCH2", {}));
  EXPECT_EQ(entries(), startedFrom);
}

// The default work folder under a main folder the user cannot write (a
// system-wide installation): the session goes to the user's data home and
// the home folder is offered as the start-up folder. Run as an unprivileged
// user, since the tests run as root.
TEST_F(MainRun, WriteProtectedMainFolderKeepsTheSessionInTheUsersDataHome) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  const std::string home = root + "/home";
  fs::create_directories(home);
  ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
  WriteWholeFile(log, "");
  fs::permissions(log, fs::perms::all);
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  WriteWholeFile(script, "form MyMessageBoxFrm\nexpect Label2 The current start-up folder is\nexpect Label2 " + home +
                             "/\nanswer 6\nform TavolinFront\nclick Label1(7)\nclick Label2(2)\n");
  pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
    const ProgramRun r = RunProgram(
        mainFolder + "/TAVOLIN", {},
        {{"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", log}, {"HOME", home}, {"XDG_DATA_HOME", ""}}, 60);
    if (r.exitCode != 0) std::fprintf(stderr, "%s%s", r.out.c_str(), r.err.c_str());
    _exit(r.exitCode == 0 ? 0 : 91);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Starts(), NoStarts()) << "no network launcher";
  EXPECT_EQ(ReadWholeFile(home + "/.local/share/tavolin/TEMP/STARTDIR"), "\"" + home + "\"\r\n");
  EXPECT_FALSE(Exists(mainFolder + "/TEMP"));
}

}  // namespace
}  // namespace tav::test

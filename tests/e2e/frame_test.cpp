// The frame's start-up and ending, the message and input boxes, number
// reading and the data-set readers, driven through a test program.
#include <sys/stat.h>
#include <unistd.h>

#include <Eigen/Dense>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/folder_write_hold.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/rename_faults.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class FrameRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/FRAMETEST", "FRAMETEST");
  }
  std::string Guard() const { return work + "/ACTIVEMODULE.TXT"; }
  void WriteDataSet() {
    DataSetHeader h;
    h.dataType = 2;
    h.firstYear = 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = 4;
    h.n = 3;
    h.k = 2;
    h.missingCode = -99999.99;
    Eigen::MatrixXd x(3, 2);
    x << 1.5, -2, 2.25, 1e-5, 3, 100;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"GDP", "Rate"}, "Quarterly test data"));
  }
};

TEST_F(FrameRun, StartsRecordsItselfAndEndsByStartingTheMainProgram) {
  const auto run = Run(
      "FRAMETEST", {"form FrameTest1", "mouse-click Command7", "expect Text2 caption=Tavolin (Module FRAMETEST)",
                    "expect Text2 guard=\"FRAMETEST\"", "expect Text2 start=" + start + "/", "mouse-click Command5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(Guard()));
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(work + "/TOPLEFT.TXT"));
}

// The main program is started on the work folder as one argument, blanks
// and all, and the log gives it back whole.
TEST_F(FrameRun, AWorkFolderWithBlanksIsHandedOnWhole) {
  const std::string spaced = root + "/my work  folder";
  fs::create_directories(spaced);
  WriteWholeFile(spaced + "/STARTDIR", "\"" + start + "\"\r\n");
  const auto run =
      Run("FRAMETEST", {"form FrameTest1", "click Command7", "expect Text2 guard=\"FRAMETEST\"", "click Command5"},
          {spaced});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {spaced}));
  EXPECT_FALSE(Exists(spaced + "/ACTIVEMODULE.TXT"));
  EXPECT_TRUE(Exists(spaced + "/TOPLEFT.TXT"));
}

// A work folder named relative to the folder the program starts in stays
// that folder's once the program has gone into the start-up folder: the
// guard leaves with the program, the session's files are the work folder's
// and the main program gets the whole path.
TEST_F(FrameRun, ARelativeWorkFolderIsTheStartingFoldersOwn) {
  WriteWholeFile(work + "/Global.var", "2\r\n");
  const fs::path before = fs::current_path();
  fs::current_path(root);
  const auto run = Run("FRAMETEST",
                       {"form FrameTest1", "click Command7", "expect Text2 guard=\"FRAMETEST\"", "equals Text2 level=2",
                        "click Command5"},
                       {"./work"});
  fs::current_path(before);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(Guard()));
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(work + "/TOPLEFT.TXT"));
  EXPECT_FALSE(Exists(start + "/work"));
}

// Words after the work folder (a stray one, an option of Qt's it does not
// know) are no part of the folder's name: the program runs on its work
// folder, makes no folder of the words joined under the current one, and
// says what it left alone.
TEST_F(FrameRun, AnArgumentAfterTheWorkFolderIsIgnoredWithAWord) {
  const fs::path before = fs::current_path();
  fs::current_path(root);
  const auto run =
      Run("FRAMETEST", {"form FrameTest1", "click Command7", "expect Text2 guard=\"FRAMETEST\"", "click Command5"},
          {"./work", "extra", "-nonsense"});
  fs::current_path(before);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(work + "/TOPLEFT.TXT"));
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().find(' '), std::string::npos) << e.path();
  EXPECT_NE(run.err.find("further arguments are ignored: \"extra\" \"-nonsense\""), std::string::npos) << run.err;
}

TEST_F(FrameRun, TestRunChecksNothingWritesNoGuardAndStartsNothing) {
  WriteSysFile(root + "/elsewhere");
  // A live guard does not stop a test run.
  WriteWholeFile(Guard(), "\"OTHER\"\r\n" + std::to_string(getpid()) + "\r\n");
  const auto run = Run("FRAMETEST", {"form FrameTest1", "click Command7", "expect Text2 (Module FRAMETEST) [TEST RUN]",
                                     "expect Text2 guard=\"OTHER\"", "equals Text2 level=3", "equals Text2 switch23=1",
                                     "click Command5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts());
}

TEST_F(FrameRun, RefusesToRunWithoutWorkFolder) {
  const auto run = Run("FRAMETEST",
                       {"form MyMessageBoxFrm", "expect Label2 This program will not run stand alone!",
                        "expect Label1 FRAMETEST.EXE", "answer 1"},
                       {"   "});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {mainFolder + "/TEMP"}));
}

TEST_F(FrameRun, RefusesWhileAnotherProgramIsActiveButClearsAStaleGuard) {
  const NamedProcess linfit("linfit");
  const std::string live = "\"linfit\"\r\n" + std::to_string(linfit.pid()) + "\r\n";
  WriteWholeFile(Guard(), live);
  auto run = Run("FRAMETEST", {"form MyMessageBoxFrm",
                               "expect Label2 A previous instance of Tavolin module LINFIT is running! End it first.",
                               "expect Label1 Error!", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts());
  EXPECT_EQ(ReadWholeFile(Guard()), live) << "the running program's guard stays";

  // Another computer's guard stands, with what to do once its program has
  // gone there.
  const std::string remote = "\"linfit\"\r\n4242\r\n\"faraway\"\r\n";
  WriteWholeFile(Guard(), remote);
  run = Run("FRAMETEST", {"form MyMessageBoxFrm", "expect Label2 is running! End it first.",
                          "expect Label2 faraway:", "expect Label2 if it no longer runs there, remove the file",
                          "expect Label2 " + Guard(), "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(Guard()), remote);

  // A guard that cannot stand for a running program is stale: the program
  // starts, takes the guard and removes it as it ends.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const NamedProcess other("bash");
  const std::vector<std::pair<std::string, std::string>> stale = {
      {"a process that has gone", std::to_string(gone)},
      {"a live process of another program", std::to_string(other.pid())},
      {"process id 0", "0"},
      {"a negative process id", "-7"},
      {"a process id beyond the system's", "2147483647"}};
  for (const auto& [what, id] : stale) {
    SCOPED_TRACE(what);
    WriteWholeFile(Guard(), "\"LINFIT\"\r\n" + id + "\r\n");
    run = Run("FRAMETEST", {"form FrameTest1", "click Command7", "expect Text2 guard=\"FRAMETEST\"", "click Command5"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
    EXPECT_FALSE(Exists(Guard()));
  }
}

// A work folder that cannot be written can hold no guard (nor any hand-over
// file): the program says so, with the cause, and ends.
TEST_F(FrameRun, AWorkFolderThatCannotBeWrittenIsRefusedWithItsCause) {
  if (geteuid() != 0) GTEST_SKIP() << "runs the program as another user";
  // Everything readable and runnable by nobody; the work folder not writable.
  for (const std::string& d : {root, mainFolder, start, dataFolder}) fs::permissions(d, fs::perms(0777));
  fs::permissions(mainFolder + "/FRAMETEST", fs::perms(0755));
  fs::permissions(mainFolder + "/TAVOLIN", fs::perms(0755));
  fs::permissions(work, fs::perms(0755));
  fs::permissions(work + "/STARTDIR", fs::perms(0644));
  WriteWholeFile(script,
                 "form MyMessageBoxFrm\nexpect Label1 Warning\n"
                 "expect Label2 The folder " +
                     work +
                     " is write-protected! Choose\n"
                     "expect Label2 another folder.\n"
                     "expect Label2 (Permission denied)\nanswer 1\n");
  fs::permissions(script, fs::perms(0644));
  const auto run = RunProgram(
      "/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", mainFolder + "/FRAMETEST", work},
      {{"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", root + "/nobody.log"}, {"HOME", root}}, 60);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(Guard()));
  EXPECT_EQ(ReadWholeFile(root + "/nobody.log"), "") << "nothing is started";
}

// Session files that are FIFOs (or a data set linked to a device) do not
// keep a program from its first form: they are not waited on, and read as
// missing.
TEST_F(FrameRun, SpecialFilesOfTheSessionDoNotHoldUpTheStart) {
  fs::remove(work + "/STARTDIR");
  for (const char* name : {"STARTDIR", "Global.var", "ACTIVEMODULE.TXT", "FULLSIZE.TXT", "TOPLEFT.TXT", "HISTORY.TXT"})
    ASSERT_EQ(mkfifo((work + "/" + name).c_str(), 0644), 0) << name;
  ASSERT_EQ(mkfifo((dataFolder + "/INPUT1.RAN").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dataFolder + "/INPUT2.RAN");
  const auto run = Run("FRAMETEST", {"form FrameTest1", "click Command5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// What the writes of a program killed half-way left in the work folder goes
// at the next start, however young; while another program writes there,
// only what is too old to be its own. Hidden files of other names stay.
TEST_F(FrameRun, AStartRemovesWhatTheWritesOfAKilledProgramLeft) {
  ProgramRun run = Run("FRAMETEST", {"form FrameTest1", "click Command5"}, {work}, KillAtRename(1));
  ASSERT_EQ(run.exitCode, kKilledAtRename) << run.err;
  std::vector<std::string> killed;
  for (const auto& e : fs::directory_iterator(work))
    if (const std::string name = e.path().filename().string(); name.starts_with(".") && name.ends_with(".tmp"))
      killed.push_back(work + "/" + name);
  ASSERT_EQ(killed.size(), 1u) << "the new file of the write killed at its rename";
  const std::string old = work + "/.HISTORY.TXT.0badf00d.tmp";
  const std::vector<std::string> others = {work + "/.hidden.tmp", work + "/.x.notes.txt", work + "/.A.0badf00d.txt"};
  for (const std::string& f : Join(others, {old})) {
    WriteWholeFile(f, "x");
    fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  {
    const FolderWriteHold writing(work);
    run = Run("FRAMETEST", {"form FrameTest1", "click Command5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Exists(killed[0])) << "it may be the running writer's";
    EXPECT_FALSE(Exists(old));
  }
  run = Run("FRAMETEST", {"form FrameTest1", "click Command5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(killed[0]));
  for (const std::string& f : others) EXPECT_TRUE(Exists(f)) << f;
}

TEST_F(FrameRun, MessageBoxAnswersEveryButtonOfEverySet) {
  struct Case {
    int style;
    std::vector<int> answers;  // every button of the set
  };
  const std::vector<Case> cases = {
      {0, {1}},    {1, {1, 2}},  {2, {3, 4, 5}}, {3, {7, 2, 6}}, {4, {7, 6}},
      {5, {2, 4}}, {36, {7, 6}}, {16, {1}},      {-1, {1}},      {6, {1}},
  };
  std::vector<std::string> lines{"form FrameTest1", "type Text2 Choose one"};
  for (const Case& c : cases) {
    for (int a : c.answers) {
      lines.push_back("form FrameTest1");
      lines.push_back("type Text1 " + std::to_string(c.style));
      lines.push_back("click Command1");
      lines.push_back("answer " + std::to_string(a));
      lines.push_back("form FrameTest1");
      lines.push_back("equals Label1 Answer " + std::to_string(a));
    }
  }
  // ShowMessage shows OK alone, whatever style it is given.
  lines.insert(lines.end(), {"click Command6", "form MyMessageBoxFrm", "visible NoButton 0", "visible YesButton 0",
                             "expect CancelOKButton OK", "answer 1", "form FrameTest1", "click Command5"});
  const auto run = Run("FRAMETEST", lines);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(FrameRun, EscapeAnswersAsCancelOrNoNeverAsYes) {
  // A caller that asks only "No?" must read Escape as No: the box gives its
  // Cancel, else its No; a box with neither gives no answer.
  const struct { int style, answer; } cases[] = {{1, 2}, {3, 2}, {4, 7}, {5, 2}, {36, 7}, {52, 7}, {2, 0}};
  std::vector<std::string> lines{"form FrameTest1", "type Text2 Choose one"};
  for (const auto& c : cases)
    lines.insert(lines.end(),
                 {"form FrameTest1", "type Text1 " + std::to_string(c.style), "click Command1", "form MyMessageBoxFrm",
                  "press Escape", "form FrameTest1", "equals Label1 Answer " + std::to_string(c.answer)});
  lines.push_back("click Command5");
  const auto run = Run("FRAMETEST", lines);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(FrameRun, MessageBoxRefusesAnAnswerItHasNoButtonFor) {
  const auto run = Run("FRAMETEST", {"form FrameTest1", "type Text1 4", "click Command1", "answer 2"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("a button Cancel in the message box (it has No Yes)"), std::string::npos) << run.err;
}

TEST_F(FrameRun, InputBoxEnablesOkOnlyAfterAChangeAndTrimsTheAnswer) {
  const auto run = Run("FRAMETEST", {"form FrameTest1", "type Text1 ", "click Command2", "form MyInputBoxFrm",
                                     "enabled OKButton 0", "enabled CancelButton 1", "type Text1 x",
                                     "enabled OKButton 1", "input   12  ", "form FrameTest1", "equals Label1 [12]",
                                     // A default enables OK at once and Enter returns it.
                                     "type Text1 abc", "click Command2", "form MyInputBoxFrm", "enabled OKButton 1",
                                     "key Text1 Enter", "form FrameTest1", "equals Label1 [abc]",
                                     // Cancel and Escape give no text, whatever was typed; OK
                                     // with the text emptied gives the empty text.
                                     "click Command2", "form MyInputBoxFrm", "type Text1 typed", "click CancelButton",
                                     "form FrameTest1", "equals Label1 Cancelled", "click Command2",
                                     "form MyInputBoxFrm", "type Text1 typed", "press Escape", "form FrameTest1",
                                     "equals Label1 Cancelled", "click Command2", "form MyInputBoxFrm", "type Text1 ",
                                     "click OKButton", "form FrameTest1", "equals Label1 []", "click Command5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(FrameRun, InvalidNumberIsAskedForAgain) {
  auto run = Run("FRAMETEST",
                 {"form FrameTest1", "type Text1 12a", "click Command4", "form MyMessageBoxFrm",
                  "expect Label1 Error in reading text as number", "expect Label2 is not a valid number!", "answer 4",
                  "form MyInputBoxFrm", "expect Label2 Try again.", "input 1E400", "form MyMessageBoxFrm", "answer 4",
                  "input 1,5E2", "form FrameTest1", "equals Label1 Value 150", "click Command5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Cancel ends the program as EndModule does.
  run = Run("FRAMETEST", {"form FrameTest1", "type Text1 1.234,5", "click Command4", "answer 2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(FrameRun, ReadsTheCurrentDataSet) {
  WriteDataSet();
  const auto run = Run("FRAMETEST", {"form FrameTest1", "click Command3", "equals Label1 Read 3 2",
                                     "expect Text2 comment: Quarterly test data", "equals Text2 GDP: 1.5 2.25 3",
                                     "equals Text2 Rate:-2 .00001 100", "click Command5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A STARTDIR that names a file: the program says so, naming STARTDIR, and
// goes back to the main program, which starts in the folder taken instead.
TEST_F(FrameRun, AStartDirNamingAFileIsNamedAsTheCause) {
  WriteDataSet();
  WriteWholeFile(work + "/STARTDIR", "\"" + dataFolder + "/INPUT1.RAN\"\r\n");
  const auto run = Run(
      "FRAMETEST", {"form MyMessageBoxFrm", "expect Label2 The file " + work + "/STARTDIR names",
                    "expect Label2 it is a file, not a folder.", "shot /tmp/tavolin-startdir-file.png", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(ReadWholeFile(work + "/STARTDIR").find("INPUT1.RAN"), std::string::npos);
}

TEST_F(FrameRun, UnreadableDataSetEndsTheProgramAndChangesNothing) {
  WriteDataSet();
  const std::string values = dataFolder + "/INPUT1.RAN";
  std::string bytes = ReadWholeFile(values);
  bytes.resize(bytes.size() - 5);
  WriteWholeFile(values, bytes);
  auto run = Run("FRAMETEST", {"form FrameTest1", "click Command3", "form MyMessageBoxFrm",
                               "expect Label2 Error encountered while reading file TAVOLIN.DAT/INPUT1.RAN",
                               "expect Label1 Tavolin module FRAMETEST", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(values), bytes);
  EXPECT_FALSE(Exists(Guard()));
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  // A missing file is a failure too, and reading does not create it.
  fs::remove(values);
  run = Run("FRAMETEST", {"form FrameTest1", "click Command3", "form MyMessageBoxFrm",
                          "expect Label2 Error encountered while reading file", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(values));
}

TEST_F(FrameRun, ScriptFailureNamesTheLineAndTheShownForms) {
  // The short time-out serves the failing line alone: the start keeps the usual one.
  const auto run = Run("FRAMETEST", {"form FrameTest1", "timeout 1", "click NoSuchButton"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("script line 3 (click NoSuchButton)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("forms shown: FrameTest1"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tav::test

// Folders and session files of the work folder; the level switches.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "common/folders.h"
#include "common/level_switches.h"
#include "common/list_file.h"
#include "common/session.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = S();
    home_ = fs::current_path();
    root_ = test::MakeTempFolder("folders");
    S().WorkFolder = root_ + "/work";
    fs::create_directories(S().WorkFolder);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(root_);
    S() = saved_;
  }
  Session saved_;
  fs::path home_;
  std::string root_;
};

TEST_F(Folders, FileExistsNeedsAReadableFirstLine) {
  WriteWholeFile(root_ + "/empty", "");
  WriteWholeFile(root_ + "/blank", "\r\n");
  WriteWholeFile(root_ + "/one", "x");
  EXPECT_EQ(FileExists(root_ + "/missing"), 0);
  EXPECT_EQ(FileExists(root_ + "/empty"), 0);
  EXPECT_EQ(FileExists(root_ + "/blank"), 1);
  EXPECT_EQ(FileExists(root_ + "/one"), 1);
  EXPECT_EQ(FileExists(root_), 0) << "a folder is no file";
}

TEST_F(Folders, FolderExistsAndMakeDirPath) {
  EXPECT_EQ(FolderExists(root_), 1);
  EXPECT_EQ(FolderExists(root_ + "/new"), 0);
  EXPECT_FALSE(fs::exists(root_ + "/new")) << "the test folder is removed again";
  EXPECT_EQ(FolderExists(root_ + "/no/such/parent"), 1) << "a path that cannot be created counts as present";
  MakeDirPath(root_ + "/a/b/c/");
  EXPECT_TRUE(fs::is_directory(root_ + "/a/b/c"));
}

TEST_F(Folders, StartFolderComesFromStartDirOrFallsBackAndIsWrittenBack) {
  S().OwnWorkFolder = 1;
  // No STARTDIR: the work folder itself, written to STARTDIR and its copy.
  EnterStartFolder();
  EXPECT_EQ(S().StartFolder, S().WorkFolder + "/");
  EXPECT_EQ(fs::current_path().string(), S().WorkFolder);
  EXPECT_EQ(ReadWholeFile(S().WorkFolder + "/STARTDIR"), "\"" + S().WorkFolder + "\"\r\n");
  EXPECT_EQ(ReadWholeFile(S().WorkFolder + "/STARTDIR.TMP"), ReadWholeFile(S().WorkFolder + "/STARTDIR"));

  // A folder named in STARTDIR is entered as written (Linux names are case-sensitive).
  const std::string data = root_ + "/My Data";
  fs::create_directories(data);
  WriteWholeFile(S().WorkFolder + "/STARTDIR", "\"" + data + "\"\r\n");
  EnterStartFolder();
  EXPECT_EQ(S().StartFolder, data + "/");
  EXPECT_EQ(fs::current_path().string(), data);

  // A folder that has gone (a removed drive): the default, and STARTDIR rewritten.
  fs::remove_all(data);
  EnterStartFolder();
  EXPECT_EQ(S().StartFolder, S().WorkFolder + "/");
  EXPECT_EQ(ReadWholeFile(S().WorkFolder + "/STARTDIR"), "\"" + S().WorkFolder + "\"\r\n");
}

TEST_F(Folders, GlobalVarIsWrittenInTableOrderAndReadAsFarAsItGoes) {
  S().LevelSwitches = {};
  SetResearchSwitches();
  ASSERT_TRUE(WriteLevelSwitches());
  std::string expected = "3\r\n0\r\n0\r\n";
  for (int i = 0; i < 20; ++i) expected += "1\r\n";
  EXPECT_EQ(ReadWholeFile(S().WorkFolder + "/Global.var"), expected);

  // A short file fills what it holds; a line that is no number (or beyond
  // 16 bits) leaves its switch as it was and the lines after it still count.
  S().LevelSwitches = {};
  S().LevelSwitches[MultipleRegression] = 7;
  S().LevelSwitches[DurbinWatsonTest] = 5;
  WriteWholeFile(S().WorkFolder + "/Global.var", "1\r\n0\r\n0\r\n1\r\n1\r\nabc\r\n1\r\n99999\r\n1\r\n");
  ReadGlobalVar();
  EXPECT_EQ(S().LevelSwitches[UserLevel], 1);
  EXPECT_EQ(S().LevelSwitches[OutOfSampleForecasting], 1);
  EXPECT_EQ(S().LevelSwitches[MultipleRegression], 7);
  EXPECT_EQ(S().LevelSwitches[LaggedVariables], 1);
  EXPECT_EQ(S().LevelSwitches[DurbinWatsonTest], 5);
  EXPECT_EQ(S().LevelSwitches[DummyVariables], 1);
  EXPECT_EQ(S().LevelSwitches[RobustTValues], 0);
}

TEST(LevelSwitches, EachLevelGivesItsTable) {
  struct Case {
    const char* level;
    std::function<void(LevelSwitchValues&)> set;
    std::string expected;  // items 1 to 23
  };
  const std::vector<Case> cases = {
      {"novice 0", [](auto& v) { SetNoviceSwitches(v, 0); }, "00100000000000000000000"},
      {"novice 1", [](auto& v) { SetNoviceSwitches(v, 1); }, "00010000000000000000000"},
      {"novice 3", [](auto& v) { SetNoviceSwitches(v, 3); }, "00011100000000000000000"},
      {"novice 5", [](auto& v) { SetNoviceSwitches(v, 5); }, "00011110100000000000000"},
      {"novice 7", [](auto& v) { SetNoviceSwitches(v, 7); }, "00011110111000000000000"},
      {"novice 9", [](auto& v) { SetNoviceSwitches(v, 9); }, "00011111111100000000000"},
      {"intermediate", SetIntermediateSwitches, "10011111111111111111000"},
      {"advanced", SetAdvancedSwitches, "20011111111111111111110"},
      {"research", static_cast<void (*)(LevelSwitchValues&)>(SetResearchSwitches), "30011111111111111111111"},
  };
  for (const Case& c : cases) {
    LevelSwitchValues v{};
    v.fill(1);  // whatever came before
    v[SpareSwitch] = 0;
    SetNoviceSwitches(v, 9);
    c.set(v);
    std::string got;
    for (int i = 1; i <= 23; ++i) got += std::to_string(v[i]);
    EXPECT_EQ(got, c.expected) << c.level;
  }
}

TEST_F(Folders, ActiveModuleGuardKnowsWhetherItsProgramStillRuns) {
  S().TestRun = 0;
  WriteActiveModule();
  ActiveModuleGuard g = ReadActiveModule();
  EXPECT_TRUE(g.present);
  EXPECT_FALSE(g.stale) << "this process is running";
  EXPECT_EQ(g.name, ProgramFileName());

  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  WriteWholeFile(S().WorkFolder + "/ACTIVEMODULE.TXT", "\"LINFIT\"\r\n" + std::to_string(gone) + "\r\n");
  g = ReadActiveModule();
  EXPECT_TRUE(g.present && g.stale);

  // A guard without a process id (an older program's) is taken as live.
  WriteWholeFile(S().WorkFolder + "/ACTIVEMODULE.TXT", "\"LINFIT\"\r\n");
  g = ReadActiveModule();
  EXPECT_TRUE(g.present && !g.stale);
  EXPECT_EQ(g.name, "LINFIT");

  DeleteActiveModule();
  EXPECT_FALSE(fs::exists(S().WorkFolder + "/ACTIVEMODULE.TXT"));
  // An empty guard counts as absent and is left alone.
  WriteWholeFile(S().WorkFolder + "/ACTIVEMODULE.TXT", "");
  EXPECT_FALSE(ReadActiveModule().present);
  DeleteActiveModule();
  EXPECT_TRUE(fs::exists(S().WorkFolder + "/ACTIVEMODULE.TXT"));

  // A test run writes no guard.
  fs::remove(S().WorkFolder + "/ACTIVEMODULE.TXT");
  S().TestRun = 1;
  WriteActiveModule();
  EXPECT_FALSE(fs::exists(S().WorkFolder + "/ACTIVEMODULE.TXT"));
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST(ListFile, ItemsOfALineAndOfAFile) {
  const struct {
    const char* line;
    std::vector<std::string> items;
  } cases[] = {
      {"3", {"3"}},
      {"\"C:\\TAVOLIN\"", {"C:\\TAVOLIN"}},
      {"2024, 5 ,1,0,\"TAVOLIN, the main program\"", {"2024", "5", "1", "0", "TAVOLIN, the main program"}},
      {"a,,b", {"a", "", "b"}},
      {"\"unterminated", {"unterminated"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListItemsOfLine(c.line), c.items) << c.line;

  const struct {
    const char* item;
    std::optional<int> value;
  } numbers[] = {{" 1 ", 1},           {"+3", 3},
                 {"-2", -2},           {"1.0", std::nullopt},
                 {"", std::nullopt},   {"99999999999", std::nullopt},
                 {"1 2", std::nullopt}};
  for (const auto& n : numbers) EXPECT_EQ(WholeNumberItem(n.item), n.value) << n.item;

  const std::string dir = test::MakeTempFolder("list");
  test::WriteWholeFile(dir + "/f", "\"x\"\r\n1,2\r\n\r\n3\r4\n");
  EXPECT_EQ(ReadListItems(dir + "/f"), (std::vector<std::string>{"x", "1", "2", "3", "4"}));
  EXPECT_TRUE(ReadListItems(dir + "/missing").empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tav

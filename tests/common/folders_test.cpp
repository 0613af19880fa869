// Folders and session files of the work folder; the level switches.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/folders.h"
#include "common/level_switches.h"
#include "common/session.h"
#include "files/list_file.h"
#include "platform/app.h"
#include "platform/process.h"
#include "tests/support/coarse_clock_mount.h"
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

  // A folder that has gone (a removed drive): the default, and STARTDIR
  // rewritten, without a word.
  fs::remove_all(data);
  EXPECT_EQ(EnterStartFolder(), "");
  EXPECT_EQ(S().StartFolder, S().WorkFolder + "/");
  EXPECT_EQ(ReadWholeFile(S().WorkFolder + "/STARTDIR"), "\"" + S().WorkFolder + "\"\r\n");

  // A file named as the folder: the default as well, and STARTDIR is named
  // as the cause.
  const std::string file = root_ + "/INPUT.CSV";
  WriteWholeFile(file, "a,b\r\n");
  WriteWholeFile(S().WorkFolder + "/STARTDIR", "\"" + file + "\"\r\n");
  EXPECT_EQ(EnterStartFolder(), "The file " + S().WorkFolder + "/STARTDIR names " + file +
                                    " as the start-up folder, but it is a file, not a folder. The folder " +
                                    S().WorkFolder + " is the start-up folder instead.");
  EXPECT_EQ(S().StartFolder, S().WorkFolder + "/");
  EXPECT_EQ(ReadWholeFile(S().WorkFolder + "/STARTDIR"), "\"" + S().WorkFolder + "\"\r\n");
}

// HOME and XDG_DATA_HOME for one test, restored afterwards.
class EnvironmentScope {
 public:
  EnvironmentScope(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value)
        ::setenv(name, value, 1);
      else
        ::unsetenv(name);
    }
  }
  ~EnvironmentScope() {
    for (const auto& [name, value] : saved_)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Folders, DefaultFoldersAreTheMainFoldersOrElseTheUsersOwn) {
  const std::string home = root_ + "/home", main = root_ + "/suite";
  fs::create_directories(home);
  fs::create_directories(main);
  {
    EnvironmentScope env({{"HOME", home.c_str()}, {"XDG_DATA_HOME", nullptr}});
    S().MainFolder = main;
    EXPECT_EQ(DefaultWorkFolder(), main + "/TEMP") << "a main folder that can be written keeps the session";
    // The folder a program is given is the default by name, whatever its
    // case, and only the one of the two that is the default now.
    struct Named {
      std::string folder;
      bool isDefault;
    };
    const Named whileWritable[] = {{main + "/TEMP", true},
                                   {main + "/temp", true},
                                   {home + "/.local/share/tavolin/TEMP", false},
                                   {main, false},
                                   {root_ + "/work", false}};
    for (const Named& n : whileWritable) EXPECT_EQ(IsDefaultWorkFolder(n.folder), n.isDefault) << n.folder;
    // An installation the user cannot write to (here: one that is not
    // there to be written, which holds for root as well).
    S().MainFolder = root_ + "/usr/lib/tavolin";
    EXPECT_EQ(UserDataFolder(), home + "/.local/share/tavolin");
    EXPECT_EQ(DefaultWorkFolder(), home + "/.local/share/tavolin/TEMP");
    const Named whileReadOnly[] = {{root_ + "/usr/lib/tavolin/TEMP", false},
                                   {home + "/.local/share/tavolin/TEMP", true},
                                   {home + "/.LOCAL/share/Tavolin/temp", true},
                                   {root_ + "/work", false}};
    for (const Named& n : whileReadOnly) EXPECT_EQ(IsDefaultWorkFolder(n.folder), n.isDefault) << n.folder;
    // The first start-up folder offered is never the root folder.
    EXPECT_EQ(DefaultStartFolder(), home);
    fs::create_directories(home + "/Documents");
    EXPECT_EQ(DefaultStartFolder(), home + "/Documents");
    S().OwnWorkFolder = 0;
    EnterStartFolder();
    EXPECT_EQ(S().StartFolder, home + "/Documents/");
  }
  {
    EnvironmentScope env({{"HOME", home.c_str()}, {"XDG_DATA_HOME", (root_ + "/data/").c_str()}});
    EXPECT_EQ(UserDataFolder(), root_ + "/data/tavolin");
  }
  {
    // A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
    EnvironmentScope env({{"HOME", home.c_str()}, {"XDG_DATA_HOME", "relative/data"}});
    EXPECT_EQ(UserDataFolder(), home + "/.local/share/tavolin");
  }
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

// STARTDIR and Global.var are written beside and renamed into place: the
// old file is never emptied first, so a program killed while writing leaves
// it whole. A second name of the old file shows that it was not touched.
TEST_F(Folders, SessionFilesAreReplacedNotRewrittenInPlace) {
  const std::string startDir = S().WorkFolder + "/STARTDIR", globalVar = S().WorkFolder + "/Global.var";
  WriteWholeFile(startDir, "\"/gone/for/good\"\r\n");
  WriteWholeFile(globalVar, "2\r\n");
  fs::create_hard_link(startDir, root_ + "/old STARTDIR");
  fs::create_hard_link(globalVar, root_ + "/old Global.var");
  S().OwnWorkFolder = 1;
  EnterStartFolder();  // the folder named has gone: STARTDIR is written anew
  SetResearchSwitches();
  ASSERT_TRUE(WriteLevelSwitches());
  EXPECT_EQ(ReadWholeFile(startDir), "\"" + S().WorkFolder + "\"\r\n");
  EXPECT_EQ(ReadWholeFile(globalVar).substr(0, 3), "3\r\n");
  EXPECT_EQ(ReadWholeFile(root_ + "/old STARTDIR"), "\"/gone/for/good\"\r\n");
  EXPECT_EQ(ReadWholeFile(root_ + "/old Global.var"), "2\r\n");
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
  const std::string guard = S().WorkFolder + "/ACTIVEMODULE.TXT";
  const test::NamedProcess linfit("LINFIT"), other("OTHER");
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string host = ui::HostName();

  struct Case {
    std::string what;
    std::string bytes;
    bool present, stale;
  };
  const std::vector<Case> cases = {
      {"a running LINFIT", "\"LINFIT\"\r\n" + std::to_string(linfit.pid()) + "\r\n", true, false},
      {"its name in another case", "\"linfit\"\r\n" + std::to_string(linfit.pid()) + "\r\n", true, false},
      {"with this computer's name", "\"LINFIT\"\r\n" + std::to_string(linfit.pid()) + "\r\n\"" + host + "\"\r\n", true,
       false},
      {"a process that has gone", "\"LINFIT\"\r\n" + std::to_string(gone) + "\r\n", true, true},
      // The id now belongs to a live process of another program.
      {"another program's process", "\"LINFIT\"\r\n" + std::to_string(other.pid()) + "\r\n", true, true},
      {"process id 0", "\"LINFIT\"\r\n0\r\n", true, true},
      {"a negative process id", "\"LINFIT\"\r\n-5\r\n", true, true},
      {"a process id beyond the system's", "\"LINFIT\"\r\n99999999999\r\n", true, true},
      {"a process id that is no number", "\"LINFIT\"\r\nabc\r\n", true, true},
      // Cannot be checked: taken as running.
      {"no process id (an older program's)", "\"LINFIT\"\r\n", true, false},
      {"another computer's", "\"LINFIT\"\r\n" + std::to_string(gone) + "\r\n\"elsewhere.invalid\"\r\n", true, false},
      {"empty", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(guard, c.bytes);
    const ActiveModuleGuard g = ReadActiveModule();
    EXPECT_EQ(g.present, c.present);
    EXPECT_EQ(g.stale, c.stale);
    EXPECT_FALSE(g.ours);
    // Only the program that holds the guard removes it.
    DeleteActiveModule();
    EXPECT_EQ(ReadWholeFile(guard), c.bytes);
  }
}

TEST_F(Folders, GuardIsTakenUnlessALiveProgramHoldsIt) {
  S().TestRun = 0;
  const std::string guard = S().WorkFolder + "/ACTIVEMODULE.TXT";
  const test::NamedProcess linfit("LINFIT");

  // A free work folder: the guard names this program, its process and computer.
  GuardAttempt a = TakeActiveModule();
  EXPECT_EQ(a.result, GuardAttempt::Result::Taken);
  EXPECT_EQ(ReadWholeFile(guard), "\"" + ProgramFileName() + "\"\r\n" + std::to_string(getpid()) + "\r\n\"" +
                                      ui::HostName() + "\"\r\n\"held\"\r\n");
  EXPECT_TRUE(ReadActiveModule().ours);
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken) << "its own guard";
  // Its own guard taken again is left as it stands; gone meanwhile, it is
  // written again.
  fs::remove(guard);
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken);
  EXPECT_TRUE(ReadActiveModule().ours);
  DeleteActiveModule();
  EXPECT_FALSE(fs::exists(guard));

  // A live program's guard stays; a stale one is replaced.
  const std::string live = "\"LINFIT\"\r\n" + std::to_string(linfit.pid()) + "\r\n";
  WriteWholeFile(guard, live);
  a = TakeActiveModule();
  EXPECT_EQ(a.result, GuardAttempt::Result::HeldByOther);
  EXPECT_EQ(a.holder.name, "LINFIT");
  EXPECT_EQ(ReadWholeFile(guard), live);
  WriteWholeFile(guard, "\"LINFIT\"\r\n0\r\n");
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken);
  EXPECT_TRUE(ReadActiveModule().ours);
  DeleteActiveModule();

  // A FIFO of the guard's name holds no guard and stops nothing.
  ASSERT_EQ(mkfifo(guard.c_str(), 0644), 0);
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken);
  EXPECT_TRUE(ReadActiveModule().ours);
  DeleteActiveModule();

  // A test run takes none and checks nothing.
  WriteWholeFile(guard, live);
  S().TestRun = 1;
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken);
  EXPECT_EQ(ReadWholeFile(guard), live);
}

// A program that took the guard holds a lock on it until it ends, however
// it ends: the lock, not the process id, tells whether it still runs. Its
// guard, left behind by an end without a word, refuses no start, though its
// process id now belongs to a live program of that name, or a viewer it
// started still runs; while it runs, or a lock on its guard is held, a
// start is refused.
TEST_F(Folders, AGuardWhoseProgramHasEndedNeverRefusesAStart) {
  S().TestRun = 0;
  const std::string guard = S().WorkFolder + "/ACTIVEMODULE.TXT";
  const test::NamedProcess perstest("PERSTEST");
  const std::string held =
      "\"PERSTEST\"\r\n" + std::to_string(perstest.pid()) + "\r\n\"" + ui::HostName() + "\"\r\n\"held\"\r\n";
  WriteWholeFile(guard, held);
  EXPECT_TRUE(ReadActiveModule().stale) << "a process id given to another PERSTEST";
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken);
  DeleteActiveModule();

  WriteWholeFile(guard, held);
  const int holder = ::open(guard.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::HeldByOther) << "its lock is held";
  ::close(holder);

  // A program of the suite that takes the guard and starts an opener that
  // runs on (a viewer), then is killed.
  fs::remove(guard);
  const std::string tools = root_ + "/tools";
  fs::create_directories(tools);
  WriteWholeFile(tools + "/xdg-open", "#!/bin/sh\necho $$ >\"$0.pid\"\nexec /bin/sleep 20\n");
  fs::permissions(tools + "/xdg-open", fs::perms::owner_all);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t program = fork();
  if (program == 0) {
    close(ready[0]);
    setenv("PATH", tools.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "PERSTEST";
    char* argv[] = {name, nullptr};
    ui::InitApp(argc, argv);
    const char taken = TakeActiveModule().result == GuardAttempt::Result::Taken ? 1 : 0;
    ui::OpenInViewer("https://tavolin.example.org/", {});
    (void)!write(ready[1], &taken, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  ASSERT_EQ(taken, 1);
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::HeldByOther) << "while the program runs";
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  ASSERT_TRUE(fs::exists(guard));
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken) << "once it has ended";
  EXPECT_TRUE(ReadActiveModule().ours);
  DeleteActiveModule();
  // The viewer goes too (its go-between ends with it).
  for (int i = 0; i < 100 && !fs::exists(tools + "/xdg-open.pid"); ++i) usleep(10000);
  if (const long viewer = std::atol(ReadWholeFile(tools + "/xdg-open.pid").c_str()); viewer > 0) kill(viewer, SIGKILL);
}

// A program that stands between its check of the guard and the guard in
// place (holding the lock beside it) is not passed by: a start that waited
// it out is refused as though the guard were there, and writes nothing.
TEST_F(Folders, AStartWhileAnotherTakesTheGuardIsRefusedNotRunBeside) {
  S().TestRun = 0;
  SetGuardLockWait(std::chrono::milliseconds(30));
  const std::string guard = S().WorkFolder + "/ACTIVEMODULE.TXT";
  const int other = ::open((S().WorkFolder + "/.ACTIVEMODULE.LCK").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  const GuardAttempt a = TakeActiveModule();
  EXPECT_EQ(a.result, GuardAttempt::Result::HeldByOther);
  EXPECT_FALSE(a.holder.present);
  EXPECT_FALSE(fs::exists(guard));
  ::close(other);
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken) << "once the other has let go";
  DeleteActiveModule();
  SetGuardLockWait(std::chrono::milliseconds(5000));
}

// Programs started together, or one a moment after another while the
// first still writes its guard (a share, at a tenth of a second a call):
// the check and the taking are one step, so exactly one of them gets the
// guard, and the others are told that another program runs or is starting
// there, never that the folder cannot be kept.
TEST_F(Folders, OfProgramsStartedTogetherOneTakesTheGuard) {
  S().TestRun = 0;
  enum : char { kTaken = 1, kHeldByOther = 2, kOther = 3 };
  const struct {
    const char* what;
    int programs;
    int apartMs;
    // On a share (no locks, no links, 2 ms a call) whose clock runs this
    // many seconds behind (negative: ahead); 0: the test's own folder.
    int shareBehind = 0;
  } cases[] = {{"at the same moment", 8, 0},
               {"0.3 s apart", 2, 300},
               {"at the same moment on a share 15 s behind", 4, 0, 15},
               {"at the same moment on a share 15 s ahead", 4, 0, -15}};
  // Mounted at once: a share mounted after another has gone may be given
  // its device number.
  const test::ShareOptions share{.noLocks = true, .noLinks = true, .delayMs = 2};
  const test::CoarseClockMount shares[] = {test::CoarseClockMount(15, share), test::CoarseClockMount(-15, share)};
  const std::string ownWorkFolder = S().WorkFolder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    S().WorkFolder = ownWorkFolder;
    if (c.shareBehind != 0) {
      const test::CoarseClockMount& on = shares[c.shareBehind > 0 ? 0 : 1];
      if (!on.mounted()) {
        [&] { GTEST_SKIP() << on.why(); }();
        continue;
      }
      S().WorkFolder = on.mount() + "/work";
    }
    fs::remove_all(S().WorkFolder);
    fs::create_directories(S().WorkFolder);
    int go[2], results[2], release[2], ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(results), 0);
    ASSERT_EQ(pipe(release), 0);
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < c.programs; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(go[1]);
        close(results[0]);
        close(release[1]);
        close(ready[0]);
        // The program's own name, as a program of the suite has it.
        int argc = 1;
        char name[] = "common_tests";
        char* argv[] = {name, nullptr};
        ui::InitApp(argc, argv);
        // Where the share is stood in for (tests/support/no_file_locks.cpp),
        // its renames are slow: the first is still writing its guard.
        if (c.apartMs > 0) setenv("TAVOLIN_TEST_SLOW_RENAME_MS", "600", 1);
        char r = 1;
        (void)!write(ready[1], &r, 1);
        (void)!read(go[0], &r, 1);  // all start at once, or a moment apart
        usleep(static_cast<useconds_t>(1000 * c.apartMs * i));
        const GuardAttempt a = TakeActiveModule();
        r = a.result == GuardAttempt::Result::Taken         ? kTaken
            : a.result == GuardAttempt::Result::HeldByOther ? kHeldByOther
                                                            : kOther;
        if (r == kOther) std::fprintf(stderr, "refused as not writable: %s\n", a.cause.c_str());
        (void)!write(results[1], &r, 1);
        // Running on until every program has tried: a winner that ended
        // would leave a stale guard for the next.
        while (read(release[0], &r, 1) > 0) {}
        _exit(0);
      }
      children.push_back(pid);
    }
    close(go[0]);
    close(results[1]);
    close(release[0]);
    close(ready[1]);
    for (int i = 0; i < c.programs; ++i) {  // every program up and waiting
      char r = 0;
      ASSERT_EQ(read(ready[0], &r, 1), 1);
    }
    close(ready[0]);
    const std::vector<char> start(static_cast<std::size_t>(c.programs));
    ASSERT_EQ(write(go[1], start.data(), start.size()), c.programs);
    int taken = 0, heldByOther = 0;
    for (int i = 0; i < c.programs; ++i) {
      char r = 0;
      ASSERT_EQ(read(results[0], &r, 1), 1);
      taken += r == kTaken;
      heldByOther += r == kHeldByOther;
    }
    close(go[1]);
    close(results[0]);
    close(release[1]);
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(heldByOther, c.programs - 1);
  }
  S().WorkFolder = ownWorkFolder;
}

// A share refuses to rename over a file that another program has open: a
// guard that cannot be put in place for that is another program starting
// there, not a folder to leave.
TEST_F(Folders, AGuardRenameRefusedAsBusyIsAnotherProgramStarting) {
  if (!std::getenv("TAVOLIN_TEST_NO_FILE_LOCKS"))
    GTEST_SKIP() << "runs where renames are refused as a share refuses them (tests/support/no_file_locks.cpp)";
  S().TestRun = 0;
  const std::string guard = S().WorkFolder + "/ACTIVEMODULE.TXT";
  WriteWholeFile(guard, "\"STALE\"\r\n0\r\n");
  setenv("TAVOLIN_TEST_BUSY_RENAME", "ACTIVEMODULE.TXT", 1);
  const GuardAttempt a = TakeActiveModule();
  unsetenv("TAVOLIN_TEST_BUSY_RENAME");
  EXPECT_EQ(a.result, GuardAttempt::Result::HeldByOther) << a.cause;
  EXPECT_FALSE(a.holder.present);
  EXPECT_EQ(GuardBeingTakenMessage(),
            "Another program of Tavolin is starting on the folder " + S().WorkFolder +
                "! End it first. If none is (a start that ended on another computer), remove the file " +
                S().WorkFolder + "/.ACTIVEMODULE.LCK.");
  EXPECT_EQ(TakeActiveModule().result, GuardAttempt::Result::Taken) << "once the other has let go";
  DeleteActiveModule();
}

// A work folder that cannot be written keeps no guard: the program is told.
TEST_F(Folders, UnwritableWorkFolderGivesNoGuardAndSaysWhy) {
  S().TestRun = 0;
  fs::permissions(root_, fs::perms(0755));
  fs::permissions(S().WorkFolder, fs::perms(0555));
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    const GuardAttempt a = TakeActiveModule();
    const bool told = a.result == GuardAttempt::Result::NotWritable && a.cause == "Permission denied" &&
                      WorkFolderNotWritableMessage(a.cause) == "The folder " + S().WorkFolder +
                                                                   " is write-protected! Choose another folder. "
                                                                   "(Permission denied)";
    _exit(told ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(S().WorkFolder, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(S().WorkFolder + "/ACTIVEMODULE.TXT"));
}

// Only a refused permission is called write-protected: a folder in the
// guard's place is named as what it is.
TEST_F(Folders, AGuardThatIsAFolderIsNamedNotCalledWriteProtected) {
  S().TestRun = 0;
  fs::create_directory(S().WorkFolder + "/ACTIVEMODULE.TXT");
  const GuardAttempt a = TakeActiveModule();
  EXPECT_EQ(a.result, GuardAttempt::Result::NotWritable);
  EXPECT_EQ(a.cause, "ACTIVEMODULE.TXT is a folder, not a file");
  EXPECT_EQ(WorkFolderNotWritableMessage(a.cause), "Tavolin cannot keep its file ACTIVEMODULE.TXT in the folder " +
                                                       S().WorkFolder +
                                                       " (ACTIVEMODULE.TXT is a folder, not a file)! Choose "
                                                       "another folder.");
  EXPECT_EQ(WorkFolderNotWritableMessage("Input/output error"),
            "Tavolin cannot keep its file ACTIVEMODULE.TXT in the folder " + S().WorkFolder +
                " (Input/output error)! Choose another folder.");
  EXPECT_TRUE(fs::is_directory(S().WorkFolder + "/ACTIVEMODULE.TXT"));
}

// A volume is tested for writing without opening anything a link of a
// fixed name could point to.
TEST_F(Folders, DriveTestFollowsNoPlantedLink) {
  const std::string victim = root_ + "/victim.txt";
  WriteWholeFile(victim, "precious");
  const std::string drive = root_ + "/drive";
  fs::create_directories(drive);
  fs::create_symlink(victim, drive + "/TavolinDriveTest.tmp");
  EXPECT_EQ(DriveIsWritable(drive), 1);
  EXPECT_EQ(ReadWholeFile(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(drive + "/TavolinDriveTest.tmp"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(drive)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"TavolinDriveTest.tmp"}) << "the test file is removed again";
  EXPECT_EQ(DriveIsWritable(root_ + "/no such folder"), 0);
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
  // The one read tells whether there was a file: an empty one or none is no
  // list, a file of blank lines is a list of no items.
  test::WriteWholeFile(dir + "/empty", "");
  test::WriteWholeFile(dir + "/blank", "\r\n");
  std::vector<std::string> items{"left over"};
  EXPECT_FALSE(ReadListItems(dir + "/missing", items));
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(ReadListItems(dir + "/empty", items));
  EXPECT_FALSE(ReadListItems(dir, items)) << "a folder";
  EXPECT_TRUE(ReadListItems(dir + "/blank", items));
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(ReadListItems(dir + "/f", items));
  EXPECT_EQ(items.size(), 5u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tav

// Installing downloaded files: all of them with their listed dates and the
// modes of the files they replace, or none; a failure or a kill at any step
// leaves the main folder holding one release whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "common/dataset_commit.h"
#include "files/update_dates.h"
#include "main/update/update_install.h"
#include "platform/update/file_times.h"
#include "tests/support/commit_kills.h"
#include "tests/support/file_folder_test.h"
#include "tests/support/run_program.h"

namespace tav::update {
namespace {

namespace fs = std::filesystem;

class UpdateInstall : public test::FileFolderTest {
 protected:
  void SetUp() override {
    test::FileFolderTest::SetUp();
    main_ = Path("main").string();
    staged_ = Path("staged").string();
    fs::create_directories(staged_);
    for (const auto& [name, bytes] : kNew) test::WriteWholeFile(staged_ + "/" + name, bytes);
    Restore();
  }
  // The release before the update.
  void Restore() {
    fs::remove_all(main_);
    fs::create_directories(main_);
    for (const auto& [name, bytes] : kOld) test::WriteWholeFile(main_ + "/" + name, bytes);
    ::chmod((main_ + "/TAVOLIN").c_str(), 0750);
  }
  std::vector<StagedFile> Set() const {
    std::vector<StagedFile> set;
    for (const auto& [name, bytes] : kNew) set.push_back({staged_ + "/" + name, name, kListed});
    return set;
  }
  // Every file under the main folder, hidden ones too: what a commit
  // leaves of itself shows here.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(main_)) {
      const std::string name = fs::relative(e.path(), main_).string();
      files[name] = e.is_directory() ? "<folder>" : test::ReadWholeFile(e.path().string());
    }
    return files;
  }
  mode_t Mode(const std::string& name) const {
    struct stat st {};
    ::stat((main_ + "/" + name).c_str(), &st);
    return st.st_mode & 07777;
  }

  const std::map<std::string, std::string> kOld = {
      {"TAVOLIN", "old program"}, {"HELP.HTM", "old help"}, {"DATA.CSV", "kept"}};
  const std::map<std::string, std::string> kNew = {
      {"TAVOLIN", "new program"}, {"HELP.HTM", "new help"}, {"NEW.PDF", "%PDF"}, {"SMOOTHFIT", "new"}};
  const CalendarDay kListed{2012, 2, 29};
  std::string main_, staged_;
};

TEST_F(UpdateInstall, EveryFileArrivesWithItsListedDateAndAFittingMode) {
  std::string error;
  ASSERT_TRUE(InstallTogether(main_, Set(), error)) << error;
  std::map<std::string, std::string> expected = kNew;
  expected["DATA.CSV"] = "kept";
  EXPECT_EQ(Contents(), expected);
  for (const auto& [name, bytes] : kNew) {
    const auto t = ui::LastWriteTime(main_ + "/" + name);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, *LocalMidnight(kListed)) << name;
  }
  EXPECT_EQ(Mode("TAVOLIN"), 0750u);    // as the file it replaced
  EXPECT_EQ(Mode("SMOOTHFIT"), 0755u);  // a new program
  EXPECT_EQ(Mode("NEW.PDF"), 0644u);
}

TEST_F(UpdateInstall, AFailureOrAKillAtAnyStepLeavesOneReleaseWhole) {
  const std::map<std::string, std::string> before = Contents();
  std::map<std::string, std::string> after = kNew;
  after["DATA.CSV"] = "kept";
  // A rename refused half-way: the old files come back.
  int renames = 0;
  SetFileFaultInjector([&](std::string_view op, const fs::path&) { return op != "rename" || ++renames != 3; });
  std::string error;
  EXPECT_FALSE(InstallTogether(main_, Set(), error));
  SetFileFaultInjector({});
  EXPECT_EQ(Contents(), before);

  bool sawOld = false, sawNew = false;
  const auto kills = test::KillAtEachCommitStep([&] { Restore(); },
                                                [&] {
                                                  std::string e;
                                                  return InstallTogether(main_, Set(), e) ? 0 : 1;
                                                },
                                                [&](int) {
                                                  // The next updater start finishes what the kill left.
                                                  FinishInterruptedInstallation(main_);
                                                  const auto now = Contents();
                                                  sawOld = sawOld || now == before;
                                                  sawNew = sawNew || now == after;
                                                  ASSERT_TRUE(now == before || now == after)
                                                      << ::testing::PrintToString(now);
                                                });
  EXPECT_EQ(kills.exitCode, 0);
  EXPECT_GT(kills.kills, 4);
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

// Several tours in one update: ten renames over four folders, one of them
// new.
TEST_F(UpdateInstall, SeveralToursAreOneCommitWhereverAKillFallsAndNothingOfItStays) {
  const std::map<std::string, std::string> tours = {{"A.HTM", "new page a"},         {"A_Tourfiles/1.jpg", "new a1"},
                                                    {"A_Tourfiles/2.jpg", "new a2"}, {"B.HTM", "new page b"},
                                                    {"B_Tourfiles/1.jpg", "new b1"}, {"B_Tourfiles/2.csv", "new b2"},
                                                    {"C.HTM", "new page c"},         {"C_Tourfiles/1.jpg", "new c1"},
                                                    {"C_Tourfiles/2.jpg", "new c2"}, {"TOURS.REL", "2,2016,3,1\r\n"}};
  std::vector<StagedFile> set;
  for (const auto& [name, bytes] : tours) {
    std::string listed = name;
    std::replace(listed.begin(), listed.end(), '/', '\\');
    fs::create_directories(fs::path(staged_ + "/" + name).parent_path());
    test::WriteWholeFile(staged_ + "/" + name, bytes);
    set.push_back({staged_ + "/" + name, listed, kListed});
  }
  // Tours A and B are installed in an older form, C is new; the user keeps
  // files of his own named like the commit's own copies.
  const auto restore = [&] {
    Restore();
    for (const auto& [name, bytes] : tours) {
      if (name[0] == 'C' || name == "TOURS.REL") continue;
      fs::create_directories(fs::path(main_ + "/" + name).parent_path());
      test::WriteWholeFile(main_ + "/" + name, "old " + bytes.substr(4));
    }
    for (const char* mine : {"A.HTM.OLD", "A.HTM.NEW", "A_Tourfiles/1.jpg.NEW", "TAVOLIN.OLD"})
      test::WriteWholeFile(main_ + "/" + mine, "mine");
  };
  restore();
  const auto before = Contents();
  auto after = before;
  for (const auto& [name, bytes] : tours) after[name] = bytes;
  after["C_Tourfiles"] = "<folder>";

  std::set<std::string> seen;
  const auto kills = test::KillAtEachCommitStep(
      restore,
      [&] {
        std::string e;
        return InstallTogether(main_, set, e) ? 0 : 1;
      },
      [&](int) {
        // The next start finishes what the kill left.
        FinishInterruptedInstallation(main_);
        const auto now = Contents();
        ASSERT_TRUE(now == before || now == after) << ::testing::PrintToString(now);
        seen.insert(now == before ? "before" : "after");
      });
  EXPECT_EQ(kills.exitCode, 0);
  EXPECT_GE(kills.kills, 10);
  EXPECT_EQ(seen, (std::set<std::string>{"before", "after"}));
  EXPECT_EQ(Contents(), after);

  // A rename refused half-way in a tour's folder: every folder as it was.
  restore();
  int renames = 0;
  SetFileFaultInjector([&](std::string_view op, const fs::path&) { return op != "rename" || ++renames != 6; });
  std::string error;
  EXPECT_FALSE(InstallTogether(main_, set, error));
  SetFileFaultInjector({});
  EXPECT_EQ(Contents(), before);
}

// A name listed twice is taken once; a name in another case than the
// installed file's replaces that file rather than standing beside it.
TEST_F(UpdateInstall, ANameIsTakenOnceAndAsTheInstalledFileSpellsIt) {
  fs::rename(main_ + "/HELP.HTM", main_ + "/help.htm");
  fs::create_directories(main_ + "/probit_tourfiles");
  test::WriteWholeFile(main_ + "/probit_tourfiles/A.JPG", "old picture");
  test::WriteWholeFile(staged_ + "/pic", "new picture");
  std::vector<StagedFile> set = Set();
  set.push_back({staged_ + "/HELP.HTM", "HELP.HTM", kListed});
  set.push_back({staged_ + "/pic", "PROBIT_Tourfiles\\a.jpg", kListed});
  std::string error;
  ASSERT_TRUE(InstallTogether(main_, set, error)) << error;
  const auto now = Contents();
  EXPECT_EQ(now.count("HELP.HTM"), 0u);
  EXPECT_EQ(now.at("help.htm"), "new help");
  EXPECT_EQ(now.at("probit_tourfiles/A.JPG"), "new picture");
  EXPECT_EQ(now.count("PROBIT_Tourfiles"), 0u);
}

TEST(UpdateFolders, TheDownloadFolderIsPrivateAndAReadOnlyMainFolderIsLeftAlone) {
  PrivateDownloadFolder download;
  const std::string folder = download.path();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(PrivateDownloadFolder().path(), folder);
  EXPECT_TRUE(MainFolderWritable(folder));
  ::chmod(folder.c_str(), 0500);
  if (::geteuid() != 0) {
    EXPECT_FALSE(MainFolderWritable(folder));
  }
  ::chmod(folder.c_str(), 0700);
  download.Remove();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(MainFolderWritable(""));
}

// What a killed updater left in the temporary folder goes at the next start;
// a running updater's folder, another user's and other names stay.
TEST(UpdateFolders, TheNextStartRemovesOnlyTheDownloadFoldersNoRunningUpdaterHolds) {
  const std::string temp = test::MakeTempFolder("temp");
  const char* was = std::getenv("TMPDIR");
  const std::string saved = was ? was : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  {
    PrivateDownloadFolder running;
    ASSERT_FALSE(running.path().empty());
    const std::string killed = temp + "/" + kDownloadFolderPrefix + "left01";
    const std::string earlier = temp + "/" + kDownloadFolderPrefix + "older1";  // no lock: an earlier updater's
    for (const auto& f : {killed, earlier}) fs::create_directories(f + "/TOUR_Tourfiles");
    test::WriteWholeFile(killed + "/.LOCK", "");
    test::WriteWholeFile(earlier + "/TLXCURRENT.TXT", "list");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(earlier, old);
    fs::create_directories(temp + "/tavolin-other");
    if (::geteuid() == 0) {
      fs::create_directories(temp + "/" + kDownloadFolderPrefix + "nobody");
      ASSERT_EQ(::chown((temp + "/" + kDownloadFolderPrefix + "nobody").c_str(), 65534, 65534), 0);
      fs::last_write_time(temp + "/" + kDownloadFolderPrefix + "nobody", old);
    }
    EXPECT_EQ(RemoveStaleDownloadFolders(), 2);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_TRUE(fs::exists(running.path()));
    EXPECT_TRUE(fs::exists(temp + "/tavolin-other"));
    EXPECT_EQ(fs::exists(temp + "/" + kDownloadFolderPrefix + "nobody"), ::geteuid() == 0);
  }
  if (was) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  fs::remove_all(temp);
}

}  // namespace
}  // namespace tav::update

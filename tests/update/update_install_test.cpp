// Installing downloaded files: all of them with their listed dates and the
// modes of the files they replace, or none; a failure or a kill at any step
// leaves the main folder holding one release whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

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
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(main_))
      files[e.path().filename().string()] = test::ReadWholeFile(e.path().string());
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

TEST(UpdateFolders, TheDownloadFolderIsPrivateAndAReadOnlyMainFolderIsLeftAlone) {
  const std::string folder = MakePrivateDownloadFolder();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(MakePrivateDownloadFolder(), folder);
  EXPECT_TRUE(MainFolderWritable(folder));
  ::chmod(folder.c_str(), 0500);
  if (::geteuid() != 0) {
    EXPECT_FALSE(MainFolderWritable(folder));
  }
  ::chmod(folder.c_str(), 0700);
  RemoveFolder(folder);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(MainFolderWritable(""));
}

}  // namespace
}  // namespace tav::update

// The network launcher's checks of a user folder: the root of a volume, a
// blocked volume however it is spelled, the main folder, a path that is not
// a full one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/TAVOLINNET/network_folders.h"
#include "tests/support/run_program.h"

namespace tav::netlaunch {
namespace {

namespace fs = std::filesystem;

TEST(NetworkFolders, UserFolderChecks) {
  // Two "volumes" of a test machine: folders standing in for mount points.
  const std::string root = test::MakeTempFolder("tavolin_netfolders");
  const std::string usb = root + "/usb", disk = root + "/disk", main = root + "/disk/tavolin";
  fs::create_directories(usb + "/own");
  fs::create_directories(main);
  fs::create_directory_symlink(usb, root + "/link-to-usb");
  const std::vector<std::string> volumes = {"/", usb, disk};
  const std::vector<std::string> blocked = {usb + "/"};  // spelled with a final separator
  const struct {
    std::string typed;
    FolderVerdict verdict;
    std::string folder;
  } cases[] = {
      {"  " + disk + "/me/  ", FolderVerdict::Accepted, disk + "/me"},
      {"/", FolderVerdict::Root, "/"},
      {disk + "/", FolderVerdict::Root, disk},
      {usb + "/own", FolderVerdict::Blocked, usb + "/own"},
      {root + "/link-to-usb/new", FolderVerdict::Blocked, root + "/link-to-usb/new"},
      {disk + "/../usb/own", FolderVerdict::Blocked, disk + "/../usb/own"},
      {main, FolderVerdict::MainFolder, main},
      {disk + "/./tavolin/", FolderVerdict::MainFolder, disk + "/./tavolin"},
      {"me/tavolin", FolderVerdict::NotAbsolute, "me/tavolin"},
      {"", FolderVerdict::NotAbsolute, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const FolderCheck check = CheckUserFolder(c.typed, main, volumes, blocked);
    EXPECT_EQ(check.verdict, c.verdict);
    if (c.verdict == FolderVerdict::Blocked) {
      EXPECT_EQ(check.volume, usb);
    }
    EXPECT_EQ(check.folder, c.folder);
  }
  EXPECT_EQ(AllowedVolumes(volumes, blocked), (std::vector<std::string>{"/", disk}));
  EXPECT_TRUE(IsBlockedVolume(root + "/link-to-usb", blocked)) << "a link to a blocked volume is that volume";
  fs::remove_all(root);
}

}  // namespace
}  // namespace tav::netlaunch

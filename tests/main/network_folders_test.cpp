// The network launcher's checks of a user folder: the root of a volume, a
// blocked volume however it is spelled, the main folder, a path that is not
// a full one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A folder is judged by the device it lies on: a blocked volume reached at a
// path of another volume (as a bind mount puts it) is still blocked, while a
// folder on its own volume's device is not blocked for sharing a disk with a
// blocked one.
TEST(NetworkFolders, AFolderOnABlockedVolumesDeviceIsBlockedWhereverItIsMounted) {
  struct stat shm {};
  struct stat top {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat("/", &top) != 0 || shm.st_dev == top.st_dev)
    GTEST_SKIP() << "no file system of its own at /dev/shm";
  const std::string own = test::MakeTempFolder("tavolin_netdevice");
  const std::string onShm = "/dev/shm/tavolin-netdevice-" + std::to_string(::getpid());
  fs::create_directories(onShm);
  // The machine's list knows /dev/shm as no volume of its own: its folders
  // lie on "/" by their path, as a bind mount's lie on the volume above it.
  const std::vector<std::string> volumes = {"/"};
  EXPECT_EQ(CheckUserFolder(onShm + "/me", "/opt/tavolin", volumes, {}).verdict, FolderVerdict::Accepted);
  const FolderCheck check = CheckUserFolder(onShm + "/me", "/opt/tavolin", volumes, {"/dev/shm"});
  EXPECT_EQ(check.verdict, FolderVerdict::Blocked);
  EXPECT_EQ(check.volume, "/dev/shm");
  // A blocked device that the folder's own volume also lies on: not blocked.
  const std::string sameDisk = fs::path(own).parent_path().string();
  EXPECT_EQ(CheckUserFolder(own + "/me", "/opt/tavolin", {"/", sameDisk}, {"/dev/shm", "/"}).verdict,
            FolderVerdict::Accepted);
  fs::remove_all(onShm);
  fs::remove_all(own);
}

}  // namespace
}  // namespace tav::netlaunch

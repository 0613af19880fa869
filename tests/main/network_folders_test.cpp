// The network launcher's checks of a user folder: the root of a volume, a
// blocked volume however it is spelled or mounted, the main folder, a path
// that is not a full one.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// A blocked volume mounted a second time (a bind mount) at a path listed as
// a volume of its own: a folder there lies on the blocked volume, while a
// folder of the same disk outside the blocked one does not. The mounts are
// made in a child's own mount namespace, which ends with it.
TEST(NetworkFolders, AFolderOnABindMountOfABlockedVolumeIsBlocked) {
  const std::string root = fs::canonical(test::MakeTempFolder("tavolin_netbind")).string();
  const std::string usb = root + "/usb", bind = root + "/bind", other = root + "/other";
  for (const std::string& f : {usb, bind, other}) fs::create_directories(f);
  const std::string verdicts = root + "/verdicts";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The blocked volume is a mount of its own folder, on the disk of the
    // other folders.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(usb.c_str(), usb.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(usb.c_str(), bind.c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(77);
    std::ofstream out(verdicts);
    for (const std::string& folder : {bind + "/me", other + "/me"}) {
      const FolderCheck check = CheckUserFolder(folder, "/opt/tavolin", {"/", usb, bind}, {usb});
      out << (check.verdict == FolderVerdict::Blocked    ? "blocked on " + check.volume
              : check.verdict == FolderVerdict::Accepted ? std::string("accepted")
                                                         : std::string("other"))
          << "\n";
    }
    out.close();
    ::_exit(out ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) {
    fs::remove_all(root);
    GTEST_SKIP() << "no bind mount can be made here (it needs root)";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::ReadWholeFile(verdicts), "blocked on " + usb + "\naccepted\n");
  fs::remove_all(root);
}

}  // namespace
}  // namespace tav::netlaunch

// BLOCKD.TXT: written and read back, and every damaged file read as no
// volume blocked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/blocked_drives_file.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Takes one file through being written with two volumes, refused with none, damaged in five ways
// and removed; a reader that finds no usable list returns an empty one, not a failure.
TEST(BlockedDrivesFile, WrittenListsReadBackAndDamagedOnesBlockNothing) {
  const std::string folder = test::MakeTempFolder("tavolin_blockd");
  const fs::path path = fs::path(folder) / kBlockedDrivesFile;
  ASSERT_TRUE(WriteBlockedDrives(path, {"/media/usb", "/mnt/my disk"}));
  EXPECT_EQ(test::ReadWholeFile(path.string()), "2\r\n\"/media/usb\"\r\n\"/mnt/my disk\"\r\n");
  EXPECT_EQ(ReadBlockedDrives(path), (std::vector<std::string>{"/media/usb", "/mnt/my disk"}));
  EXPECT_FALSE(WriteBlockedDrives(path, {})) << "the file is never written with no volume";
  // The count on the first line must fit the names: 3 before two names gives an empty list, not
  // the two that are there.
  for (const char* damaged : {"", "0\r\n", "3\r\n\"/a\"\r\n\"/b\"\r\n", "two\r\n\"/a\"\r\n", "-1\r\n\"/a\"\r\n"}) {
    test::WriteWholeFile(path.string(), damaged);
    EXPECT_TRUE(ReadBlockedDrives(path).empty()) << damaged;
  }
  fs::remove(path);
  EXPECT_TRUE(ReadBlockedDrives(path).empty());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

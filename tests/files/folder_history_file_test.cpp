// HISTORY.TXT: the recent start-up folders written quoted, one a line, and
// read back in order, whatever the line ends and blank lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/folder_history_file.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

TEST(FolderHistoryFile, FoldersGoOutQuotedAndComeBackInOrder) {
  const fs::path folder = test::MakeTempFolder("tavolin_history");
  const fs::path path = folder / kHistoryFile;
  const std::vector<std::string> folders = {"/home/me/data", "/", "/srv/a, b"};
  ASSERT_TRUE(WriteFolderHistoryFile(path, folders));
  EXPECT_EQ(test::ReadWholeFile(path.string()), "\"/home/me/data\"\r\n\"/\"\r\n\"/srv/a, b\"\r\n");
  const auto back = ReadFolderHistoryFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, folders);

  // Written by hand: LF ends, a blank line, an unquoted folder, a last line
  // without its end.
  test::WriteWholeFile(path.string(), "\"/a\"\n\r\n  /b  \r\n\"/c\"");
  const auto hand = ReadFolderHistoryFile(path);
  ASSERT_TRUE(hand);
  EXPECT_EQ(*hand, (std::vector<std::string>{"/a", "/b", "/c"}));

  EXPECT_FALSE(ReadFolderHistoryFile(folder / "missing.txt"));
  EXPECT_FALSE(WriteFolderHistoryFile(folder / "nowhere" / kHistoryFile, folders));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

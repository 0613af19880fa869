// The files the main program hands to ABOUT: the text with its caption, the
// font mark and the data folder to remove, written and read back as ABOUT
// takes them, and the missing or empty ones refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/about_files.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class AboutFiles : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("tavolin_aboutfiles"); }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path Path(const std::string& name) const { return fs::path(folder_) / name; }
  std::string folder_;
};

TEST_F(AboutFiles, TheTextGoesOverInTheCodePageAndComesBackLineByLine) {
  // The text keeps its own line breaks; the caption is the first line.
  ASSERT_TRUE(WriteAboutText(Path(kAboutTextFile), "Über", "first\r\nsecond"));
  EXPECT_EQ(ReadWholeFile(Path(kAboutTextFile).string()),
            "\xDC"
            "ber\r\nfirst\r\nsecond\r\n");
  const auto back = ReadAboutText(Path(kAboutTextFile));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->caption, "Über");
  EXPECT_EQ(back->lines, (std::vector<std::string>{"first", "second"}));

  WriteWholeFile(Path(kAboutTextFile).string(), "");
  EXPECT_FALSE(ReadAboutText(Path(kAboutTextFile)));
  EXPECT_FALSE(ReadAboutText(Path("MISSING.TMP")));
  EXPECT_FALSE(WriteAboutText(Path("nowhere/ABOUT.TMP"), "c", "t"));
}

TEST_F(AboutFiles, TheFontMarkReadsAsZeroUnlessItIsAWholeNumber) {
  ASSERT_TRUE(WriteAboutTextFont(Path(kAboutFontFile), 1));
  EXPECT_EQ(ReadWholeFile(Path(kAboutFontFile).string()), "1\r\n");
  EXPECT_EQ(ReadAboutTextFont(Path(kAboutFontFile)), 1);
  WriteWholeFile(Path(kAboutFontFile).string(), "x\r\n");
  EXPECT_EQ(ReadAboutTextFont(Path(kAboutFontFile)), 0);
  EXPECT_EQ(ReadAboutTextFont(Path("MISSING.TMP")), 0);
}

TEST_F(AboutFiles, TheFolderToRemoveIsTakenOnce) {
  ASSERT_TRUE(WriteDataFolderToDelete(Path(kDeleteDataFolderFile), "/home/ä/TAVOLIN.DAT"));
  EXPECT_EQ(ReadWholeFile(Path(kDeleteDataFolderFile).string()), "/home/\xE4/TAVOLIN.DAT\r\n");
  const auto taken = TakeDataFolderToDelete(Path(kDeleteDataFolderFile));
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, "/home/ä/TAVOLIN.DAT");
  EXPECT_FALSE(fs::exists(Path(kDeleteDataFolderFile)));
  EXPECT_FALSE(TakeDataFolderToDelete(Path(kDeleteDataFolderFile)));
  // An empty one is removed all the same.
  WriteWholeFile(Path(kDeleteDataFolderFile).string(), "");
  EXPECT_FALSE(TakeDataFolderToDelete(Path(kDeleteDataFolderFile)));
  EXPECT_FALSE(fs::exists(Path(kDeleteDataFolderFile)));
}

}  // namespace
}  // namespace tav

// The main program's file and text routines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "main/TAVOLIN/main_routines.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class MainFolderFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempFolder("mainroutines"); }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& name) const { return dir + "/" + name; }
  std::string dir;
};

TEST(MainText, QuotesDatesAndNumberSetting) {
  EXPECT_EQ(StripOuterQuotes("  \"\"C:\\X\"\"  ", 0), "\"C:\\X\"");
  EXPECT_EQ(StripOuterQuotes(" abc ", 1), "\"abc\"");
  EXPECT_EQ(ReleaseDateText(2, 13, 2006), "February 13, 2006");
  EXPECT_EQ(ReleaseDateText(12, 0, 2013), "December 2013");
  EXPECT_EQ(ReleaseDateText(13, 5, 2013), " 5, 2013");
  EXPECT_EQ(StartFolderForDisplay("/"), "/");
  EXPECT_EQ(StartFolderForDisplay("/home/a/"), "/home/a");
  const std::string comma = NumberSettingText(true);
  EXPECT_NE(comma.find("\"Variable name 1\";\"Variable name 2\";"), std::string::npos);
  EXPECT_NE(comma.find("x(1,1);x(1,2),....;x(1,k)\r\n"), std::string::npos);
  EXPECT_NE(comma.find("separated by a semi-colon (;)"), std::string::npos);
  EXPECT_NE(NumberSettingText(false).find("written as .25 or 0.25. "), std::string::npos);
}

TEST_F(MainFolderFiles, PresenceTestNeverRemovesProgramsOrUnreadableFiles) {
  WriteWholeFile(P("PROG"), "");
  WriteWholeFile(P("GOOD"), "x");
  fs::create_directory(P("DIR"));
  EXPECT_EQ(NonEmptyFileExists(P("GOOD")), 1);
  EXPECT_EQ(NonEmptyFileExists(P("PROG")), 0);
  EXPECT_TRUE(fs::exists(P("PROG")));
  EXPECT_EQ(NonEmptyFileExists(P("DIR"), true), 0);
  EXPECT_TRUE(fs::exists(P("DIR")));
  EXPECT_EQ(NonEmptyFileExists(P("MISSING"), true), 0);
  // A session file the caller names for it: an empty one is removed.
  WriteWholeFile(P("Global.var"), "");
  EXPECT_EQ(NonEmptyFileExists(P("Global.var"), true), 0);
  EXPECT_FALSE(fs::exists(P("Global.var")));
}

TEST_F(MainFolderFiles, InstallationListNamesMissingFilesInOrder) {
  WriteWholeFile(P("TAVOLIN"), "x");
  WriteWholeFile(
      P("TLXCURRENT.TXT"),
      "2014,2,13,1,\"tavolin\"\r\nnot,numbers,at,all,\"X\"\r\n2014,2,13,1,LINFIT\r\n2014,2,13,1,\"SURFVIEW\"\r\n");
  InstallationCheck c = CheckInstallationFiles(dir);
  EXPECT_TRUE(c.listPresent);
  EXPECT_FALSE(c.complete);
  EXPECT_EQ(c.report, "The following Tavolin files are missing or corrupt: \r\nLINFIT, SURFVIEW\r\n");
  WriteWholeFile(P("TLXCURRENT.TXT"), "2014,2,13,1,\"TAVOLIN\"\r\n");
  EXPECT_TRUE(CheckInstallationFiles(dir).complete);
  fs::remove(P("TLXCURRENT.TXT"));
  c = CheckInstallationFiles(dir);
  EXPECT_EQ(c.missing, (std::vector<std::string>{"TLXCURRENT.TXT", "SUITEPATCH"}));
  EXPECT_FALSE(c.updaterPresent);
}

// Leaving the suite removes the session files; a session text kept because
// the output text could not be written goes into it first, or stays.
TEST_F(MainFolderFiles, LeavingAppendsKeptSessionTextBeforeTheSessionFilesGo) {
  const std::string data = P("TAVOLIN.DAT"), work = P("work");
  fs::create_directories(data);
  fs::create_directories(work);
  WriteWholeFile(data + "/OUTPUT.TMP", "this session\r\n");
  WriteWholeFile(data + "/OUTPUTKEPT.TXT", "kept session\r\n");
  fs::create_directory(data + "/OUTPUT.TXT");  // cannot be written
  RemoveSessionFiles(dir, work, data, false);
  EXPECT_FALSE(fs::exists(data + "/OUTPUT.TMP"));
  EXPECT_EQ(ReadWholeFile(data + "/OUTPUTKEPT.TXT"), "kept session\r\n");

  fs::remove(data + "/OUTPUT.TXT");
  WriteWholeFile(data + "/OUTPUT.TXT", "earlier\r\n");
  RemoveSessionFiles(dir, work, data, false);
  EXPECT_EQ(ReadWholeFile(data + "/OUTPUT.TXT"), "earlier\r\nkept session\r\n");
  EXPECT_FALSE(fs::exists(data + "/OUTPUTKEPT.TXT"));
}

// Texts kept one after another (the later ones renamed in on a full disk)
// outlive every leaving that cannot append them, and then go in in their
// order; an empty kept file is taken away.
TEST_F(MainFolderFiles, LeavingKeepsEveryKeptTextUntilItIsAppendedInOrder) {
  const std::string data = P("TAVOLIN.DAT"), work = P("work");
  fs::create_directories(data);
  fs::create_directories(work);
  WriteWholeFile(data + "/OUTPUTKEPT.TXT", "first\r\n");
  WriteWholeFile(data + "/OUTPUTKEPT2.TXT", "second\r\n");
  WriteWholeFile(data + "/OUTPUTKEPT10.TXT", "third\r\n");
  fs::create_directory(data + "/OUTPUT.TXT");  // cannot be written
  RemoveSessionFiles(dir, work, data, false);
  EXPECT_EQ(ReadWholeFile(data + "/OUTPUTKEPT2.TXT"), "second\r\n");
  EXPECT_EQ(ReadWholeFile(data + "/OUTPUTKEPT10.TXT"), "third\r\n");

  fs::remove(data + "/OUTPUT.TXT");
  RemoveSessionFiles(dir, work, data, false);
  EXPECT_EQ(ReadWholeFile(data + "/OUTPUT.TXT"), "first\r\nsecond\r\nthird\r\n");
  for (const char* name : {"OUTPUTKEPT.TXT", "OUTPUTKEPT2.TXT", "OUTPUTKEPT10.TXT"})
    EXPECT_FALSE(fs::exists(data + "/" + name)) << name;

  WriteWholeFile(data + "/OUTPUTKEPT.TXT", "");
  RemoveSessionFiles(dir, work, data, false);
  EXPECT_FALSE(fs::exists(data + "/OUTPUTKEPT.TXT"));
  EXPECT_EQ(ReadWholeFile(data + "/OUTPUT.TXT"), "first\r\nsecond\r\nthird\r\n");
}

TEST_F(MainFolderFiles, DataFolderScanAndCleanUps) {
  const std::string data = P("TAVOLIN.DAT");
  fs::create_directory(data);
  WriteWholeFile(data + "/OUTPUT.TXT", "x");
  DataFolderState s = ScanDataFolder(dir + "/");
  EXPECT_FALSE(s.folderFound) << "a data folder holding only OUTPUT.TXT counts as absent";
  EXPECT_FALSE(s.outputPresent);
  WriteWholeFile(data + "/INPUT1.RAN", "x");
  WriteWholeFile(data + "/input2.ran", "x");
  WriteWholeFile(data + "/PLOT.BMP", "x");
  s = ScanDataFolder(dir + "/");
  EXPECT_TRUE(s.folderFound && s.dataSetPresent && s.outputPresent && s.picturePresent);
  EXPECT_EQ(s.unusable, "");

  // A data-set file that is no file is named, not taken for a missing folder.
  fs::remove(data + "/INPUT1.RAN");
  ASSERT_EQ(::mkfifo((data + "/INPUT1.RAN").c_str(), 0600), 0);
  s = ScanDataFolder(dir + "/");
  EXPECT_FALSE(s.dataSetPresent);
  EXPECT_EQ(s.unusable, "INPUT1.RAN is not a regular file");
  fs::remove(data + "/INPUT1.RAN");
  WriteWholeFile(data + "/INPUT1.RAN", "x");

  // The work folder may be the main folder: programs and pages stay.
  // The start-up folder's copy stays too: the start makes it again at once.
  for (const char* f : {"LINFIT", "LINFIT.EXE", "HELP.HTM", "X.TMP", "y.tmp", "STARTDIR.TMP"})
    WriteWholeFile(P(f), "x");
  CleanWorkFolder(dir);
  for (const char* f : {"LINFIT", "LINFIT.EXE", "HELP.HTM", "STARTDIR.TMP"}) EXPECT_TRUE(fs::exists(P(f))) << f;
  EXPECT_FALSE(fs::exists(P("X.TMP")));
  EXPECT_FALSE(fs::exists(P("y.tmp")));

  // A pair with one file missing comes back whole from the back-up: never
  // a restored file beside one that is not its partner.
  WriteWholeFile(P("TAVOLIN.DB1"), "current");
  WriteWholeFile(P("TLDBBAK.DB1"), "backup1");
  EXPECT_TRUE(RestoreDatabaseFiles(dir).empty()) << "half a back-up restores nothing";
  EXPECT_EQ(ReadWholeFile(P("TAVOLIN.DB1")), "current");
  EXPECT_FALSE(fs::exists(P("TAVOLIN.DB2")));
  WriteWholeFile(P("TLDBBAK.DB2"), "backup2");
  EXPECT_EQ(RestoreDatabaseFiles(dir), (std::vector<std::string>{"TAVOLIN.DB1", "TAVOLIN.DB2"}));
  EXPECT_EQ(ReadWholeFile(P("TAVOLIN.DB1")), "backup1");
  EXPECT_EQ(ReadWholeFile(P("TAVOLIN.DB2")), "backup2");
  EXPECT_TRUE(RestoreDatabaseFiles(dir).empty()) << "a whole pair is left alone";
  EXPECT_EQ(ReadWholeFile(P("TLDBBAK.DB1")), "backup1") << "the back-up stays";
}

TEST_F(MainFolderFiles, MiscellaneousListReadsNineRecords) {
  std::string list;
  for (int i = 1; i <= 12; ++i)
    list += "\"P" + std::to_string(i) + "\",\"  Caption, " + std::to_string(i) + "  \",1\r\n";
  WriteWholeFile(P("MISCELLANEOUSPROGS.TXT"), list);
  const auto records = ReadMiscellaneousRecords(P("MISCELLANEOUSPROGS.TXT"));
  ASSERT_EQ(records.size(), 9u);
  EXPECT_EQ(records[0].program, "P1");
  EXPECT_EQ(records[0].caption, "Caption, 1");
  EXPECT_EQ(records[8].kind, 1);
}

}  // namespace
}  // namespace tav

// Finding data folders: the scan of a volume (links not followed, nested
// data folders not listed, a stop honoured) and the older two-file data set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/data_folder_scan.h"
#include "data/old_data_set.h"
#include "tests/data/data_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class DataFolderSearch : public DataFolders {};

TEST_F(DataFolderSearch, ScanFindsDataFoldersOnceAndEnds) {
  const fs::path top = root / "volume";
  fs::create_directories(top / "a" / "TAVOLIN.DAT" / "inner" / "TAVOLIN.DAT");
  fs::create_directories(top / "b" / "c" / "tavolin.dat");
  fs::create_directories(top / "TAVOLIN.DAT");
  fs::create_directories(top / "d");
  fs::create_directory_symlink(top, top / "d" / "loop");  // back to the top: never ends when followed
  fs::create_directory_symlink(top / "a", top / "alias");
  const DataFolderScan scan = ScanForDataFolders(top.string());
  EXPECT_FALSE(scan.stopped);
  EXPECT_EQ(scan.found, (std::vector<std::string>{(top / "TAVOLIN.DAT").string(), (top / "a" / "TAVOLIN.DAT").string(),
                                                  (top / "b" / "c" / "tavolin.dat").string()}));

  int visits = 0;
  const DataFolderScan stopped = ScanForDataFolders(top.string(), [&](const std::string&) { return ++visits < 3; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(visits, 3);
  EXPECT_EQ(ScanForDataFolders((top / "missing").string()).found.size(), 0u);
}

TEST(DataFolderPaths, StartFolderOfADataFolder) {
  EXPECT_EQ(StartFolderOfDataFolder("/d/p/TAVOLIN.DAT"), "/d/p");
  EXPECT_EQ(StartFolderOfDataFolder("/TAVOLIN.DAT"), "/");
  EXPECT_EQ(StartFolderOfDataFolder("/d/TAVOLIN.DAT/"), "/d");
}

TEST_F(DataFolderSearch, OldFilesAreReadByTheirFirstLines) {
  struct Case {
    const char* what;
    std::string datinfo, input;
    bool infoOk, inputOk;
  };
  const Case cases[] = {
      {"good", "2 1990 2 4 8\r\n", "2 -99\r\nA\r\nB\r\n1 2\r\n", true, true},
      {"quoted DATINFO line", "\"1 1990 0 1 3\"\r\n", "1 0\r\nX\r\n1\r\n", true, true},
      {"DATINFO of four", "2 1990 2 4\r\n", "2 -99\r\nA\r\nB\r\n", false, true},
      {"DATINFO of six", "2 1990 2 4 8 9\r\n", "2 -99\r\nA\r\nB\r\n", false, true},
      {"DATINFO with a word", "2 1990 two 4 8\r\n", "2 -99\r\nA\r\nB\r\n", false, true},
      {"INPUT with k alone", "2 1990 2 4 8\r\n", "2\r\nA\r\nB\r\n", true, false},
      {"INPUT with three numbers", "2 1990 2 4 8\r\n", "2 0 1\r\nA\r\nB\r\n", true, false},
      {"INPUT without variables", "2 1990 2 4 8\r\n", "0 0\r\n1 2\r\n", true, false},
      {"INPUT with k below 0", "2 1990 2 4 8\r\n", "-1 0\r\n", true, false},
      {"INPUT cut among the names", "2 1990 2 4 8\r\n", "3 0\r\nA\r\nB\r\n", true, false},
  };
  for (const auto& c : cases) {
    fs::remove_all(start / "TAVOLIN.DAT");
    Write(start / "TAVOLIN.DAT" / "datinfo", c.datinfo);
    Write(start / "TAVOLIN.DAT" / "Input", c.input);
    const OldFormatFiles f = LocateOldInputFiles(start);
    EXPECT_TRUE(f.folderFound) << c.what;
    EXPECT_EQ(f.info.has_value(), c.infoOk) << c.what;
    EXPECT_EQ(f.header.has_value(), c.inputOk) << c.what;
  }
  const OldFormatFiles good = LocateOldInputFiles(start);
  fs::remove_all(start / "TAVOLIN.DAT");
  Write(start / "TAVOLIN.DAT" / "DATINFO", "2 1990 2 4 8\r\n");
  EXPECT_FALSE(LocateOldInputFiles(start).usable()) << "one file alone is no data set";
  fs::remove_all(start / "TAVOLIN.DAT");
  EXPECT_FALSE(LocateOldInputFiles(start).folderFound);
}

TEST(OldDataSet, DataTypeTexts) {
  EXPECT_EQ(OldDataTypeText({0, 1, 0, 1, 5}), "Cross-section");
  EXPECT_EQ(OldDataTypeText({-3, 1, 0, 1, 5}), "Cross-section");
  EXPECT_EQ(OldDataTypeText({1, 1990, 0, 1, 5}), "Annual time series, starting from year 1990");
  EXPECT_EQ(OldDataTypeText({2, 1990, 2, 4, 5}), "Quarterly time series, starting from quarter 1990.2");
  EXPECT_EQ(OldDataTypeText({3, 1990, 3, 12, 5}), "Monthly time series, starting from month 1990.03");
  EXPECT_EQ(OldDataTypeText({4, 2001, 7, 52, 5}), "Other time series, starting from period 2001.07");
  EXPECT_EQ(OldDataTypeText({4, 2001, 7, 365, 5}), "Other time series, starting from period 2001.007");
  EXPECT_EQ(OldDataTypeText({7, 2001, 7, 365, 5}), "");
}

}  // namespace
}  // namespace tav::test

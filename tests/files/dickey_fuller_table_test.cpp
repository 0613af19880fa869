// TAVOLIN.DB3 read back from the bytes its layout gives (little-endian
// floats, 24 bytes a record), whole, truncated and missing; and the table
// files the distributions program hands to the editor.
#include "files/dickey_fuller_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/table_text_files.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Builds tables in memory, writes their bytes to a folder made afresh for each test, and reads
// them back by record or by column. Table gives the path that Write and the readers share, so a
// test that has not called Write sees a missing file. The last test uses the same folder for the
// text files.
class TableFiles : public ::testing::Test {
 protected:
  void SetUp() override { folder = test::MakeTempFolder("tables"); }
  void TearDown() override { fs::remove_all(folder); }
  fs::path Table() const { return fs::path(folder) / kDickeyFullerTableFile; }
  void Write(const std::vector<char>& bytes) const {
    std::ofstream(Table(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string folder;
};

TEST_F(TableFiles, DickeyFullerRecordsAndColumnsRoundTrip) {
  std::vector<std::array<float, 6>> records(10000);
  // Each entry is a multiple of 0.5 below 5000, which a float holds exactly, so the comparisons
  // need no tolerance.
  for (size_t r = 0; r < records.size(); ++r)
    for (size_t c = 0; c < 6; ++c) records[r][c] = static_cast<float>(r) * 0.5f - static_cast<float>(c);
  const std::vector<char> bytes = DickeyFullerTableBytes(records);
  ASSERT_EQ(bytes.size(), 240000u);
  // Record 3, column 1 holds 1.0f, 0x3F800000, written from its low byte.
  EXPECT_EQ(std::vector<char>(bytes.begin() + 24 * 2, bytes.begin() + 24 * 2 + 4),
            (std::vector<char>{0, 0, static_cast<char>(0x80), 0x3F}));
  Write(bytes);
  // Records and columns count from 1: record 3 is records[2] and column 6 is index 5. Record 0 and
  // column 7 therefore lie outside the table and are refused.
  const auto r = ReadDickeyFullerRecord(Table(), 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, records[2]);
  const auto c = ReadDickeyFullerColumn(Table(), 6);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->size(), 10000u);
  for (size_t i = 0; i < c->size(); ++i) ASSERT_EQ((*c)[i], records[i][5]) << i;
  EXPECT_FALSE(ReadDickeyFullerRecord(Table(), 0));
  EXPECT_FALSE(ReadDickeyFullerColumn(Table(), 7));
}

TEST_F(TableFiles, TruncatedOrMissingDickeyFullerTable) {
  EXPECT_EQ(ReadDickeyFullerRecord(Table(), 1).failure().cause, "the file is absent or cannot be opened");
  std::vector<std::array<float, 6>> records(500);
  std::vector<char> bytes = DickeyFullerTableBytes(records);
  // 500 records take 12000 bytes and 11999 remain. Record 499 ends at byte 11976 and still reads,
  // while record 500 does not. Column 1 is refused too, although the lost byte belongs to column
  // 6.
  bytes.resize(bytes.size() - 1);  // the last record cut short
  Write(bytes);
  EXPECT_TRUE(ReadDickeyFullerRecord(Table(), 499));
  EXPECT_EQ(ReadDickeyFullerRecord(Table(), 500).failure().cause, "the file is too short");
  EXPECT_EQ(ReadDickeyFullerColumn(Table(), 1).failure().cause, "the file is too short");
}

TEST_F(TableFiles, TableTextWithALineEndInTheOutputCodePage) {
  ASSERT_TRUE(WriteTableTextFile(folder, kFTableFile, "a\r\n\xc3\xa9\r\n"));
  // The two UTF-8 bytes of the accented letter become the single byte E9. The writer adds a line
  // end even where the text already has one, which leaves an empty line at the end.
  EXPECT_EQ(test::ReadWholeFile(folder + "/TABLE_F.TMP"), "a\r\n\xe9\r\n\r\n");
  ASSERT_TRUE(WriteTableTextFile(folder, kFTableFile, "b"));
  // The shorter second text replaces the first entirely.
  EXPECT_EQ(test::ReadWholeFile(folder + "/TABLE_F.TMP"), "b\r\n");
  std::string cause;
  EXPECT_FALSE(WriteTableTextFile(fs::path(folder) / "no such folder", kFTableFile, "c", &cause));
  EXPECT_FALSE(cause.empty());
}

}  // namespace
}  // namespace tav

// DATABASE.INP, the mode the database program opens in: what the main
// program writes reads back, a missing file is the view, and a file that
// holds no mode is a failure that says why rather than a quiet view.
#include "files/database_mode_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

class DatabaseModeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("database_mode_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = dir_ / kDatabaseModeFile;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Put(const std::string& bytes) const { std::ofstream(file_, std::ios::binary) << bytes; }
  fs::path dir_, file_;
};

TEST_F(DatabaseModeFile, MissingMalformedAndValidFiles) {
  const ReadResult<DatabaseMode> missing = ReadDatabaseModeFile(file_);
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(*missing, DatabaseMode::ViewOrEdit);

  struct Row {
    const char* bytes;
    std::optional<DatabaseMode> expected;  // nullopt: a failure
  };
  const Row rows[] = {
      {"1\r\n", DatabaseMode::Retrieve},
      {"0\r\n", DatabaseMode::ViewOrEdit},
      {" 1 \r\n", DatabaseMode::Retrieve},
      {"\r\n", DatabaseMode::ViewOrEdit},
      {"", DatabaseMode::ViewOrEdit},
      {"2\r\n", std::nullopt},
      {"yes\r\n", std::nullopt},
      {"0.5\r\n", std::nullopt},
      {"\r\n1\r\n", DatabaseMode::ViewOrEdit},  // only the first line counts
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bytes);
    Put(r.bytes);
    const ReadResult<DatabaseMode> mode = ReadDatabaseModeFile(file_);
    ASSERT_EQ(mode.ok(), r.expected.has_value());
    if (mode) {
      EXPECT_EQ(*mode, *r.expected);
    } else {
      EXPECT_EQ(mode.failure().path, file_);
      EXPECT_EQ(mode.failure().cause, "it holds no mode 0 or 1");
    }
  }

  // A folder in the file's place cannot be read: said, not taken as the view.
  fs::remove(file_);
  fs::create_directory(file_);
  const ReadResult<DatabaseMode> unreadable = ReadDatabaseModeFile(file_);
  ASSERT_FALSE(unreadable.ok());
  EXPECT_FALSE(unreadable.failure().cause.empty());
  EXPECT_FALSE(WriteDatabaseModeFile(file_, DatabaseMode::Retrieve));
}

TEST_F(DatabaseModeFile, WhatIsWrittenReadsBackAsTheMainProgramWroteIt) {
  for (const DatabaseMode m : {DatabaseMode::Retrieve, DatabaseMode::ViewOrEdit}) {
    ASSERT_TRUE(WriteDatabaseModeFile(file_, m));
    EXPECT_EQ(*ReadDatabaseModeFile(file_), m);
  }
  std::ifstream in(file_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "0\r\n");
}

}  // namespace
}  // namespace tav

#pragma once
// A test of file readers and writers in a folder of its own: the folder is
// made before each test and removed after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace tav::test {

class FileFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("files"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path Path(const std::string& name) const { return std::filesystem::path(folder_) / name; }
  void Put(const std::string& name, const std::string& bytes) const { WriteWholeFile(Path(name).string(), bytes); }
  std::string Bytes(const std::string& name) const { return ReadWholeFile(Path(name).string()); }
  std::string folder_;
};

}  // namespace tav::test

// SIMPLEX.TMP and NELDERMEAD.TMP: the bytes written, round trips, LF line
// ends, and files cut short or missing.
#include "files/selection_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class SelectionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("selection_files_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

struct TextFile {
  const char* name;
  std::function<bool(const fs::path&, const std::string&)> write;
  std::function<ReadResult<std::string>(const fs::path&)> read;
};

TEST_F(SelectionFiles, TextLinesRoundTripAndDamage) {
  const TextFile files[] = {{kSimplexSolutionFile, WriteSimplexSolutionFile, ReadSimplexSolutionFile},
                            {kSimplexMethodNoteFile, WriteSimplexMethodNoteFile, ReadSimplexMethodNoteFile}};
  for (const TextFile& f : files) {
    const fs::path p = dir_ / f.name;
    const std::string text = "Optimal solution: \r\nLog-likelihood: -43.271164E+001 Parameters:  \r\n 1.5 ";
    ASSERT_TRUE(f.write(p, text)) << f.name;
    EXPECT_EQ(test::ReadWholeFile(p.string()), text + "\r\n") << f.name;
    ASSERT_TRUE(f.read(p)) << f.name;
    EXPECT_EQ(*f.read(p), text) << f.name;
    // An empty text is one empty line; LF line ends read as CR LF.
    ASSERT_TRUE(f.write(p, ""));
    EXPECT_EQ(test::ReadWholeFile(p.string()), "\r\n");
    EXPECT_EQ(*f.read(p), "");
    test::WriteWholeFile(p.string(), "a\nb\n");
    EXPECT_EQ(*f.read(p), "a\r\nb");
    // Cut in its last line, and missing: refused with the cause.
    test::WriteWholeFile(p.string(), "a\r\nb");
    for (const fs::path& bad : {p, dir_ / "missing"}) {
      const auto read = f.read(bad);
      ASSERT_FALSE(read) << bad;
      EXPECT_EQ(read.failure().path, bad);
      EXPECT_FALSE(read.failure().cause.empty()) << bad;
    }
    // A file that cannot be replaced (a folder of its name) is reported.
    fs::remove(p);
    fs::create_directory(p);
    EXPECT_FALSE(f.write(p, text)) << f.name;
  }
}

}  // namespace
}  // namespace tav

// The frame's size mode, fullsize.txt: written as the programs leave it and
// read back as its first whole number, anything else refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/full_size_file.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Writes mode 1 and compares the bytes, then puts each hand-made content in the same file and
// reads it, expecting either a number or a refusal with a cause. A last round tries a missing file
// and a missing folder.
TEST(FullSizeFile, WrittenAsOneLineAndReadAsItsFirstWholeNumber) {
  const fs::path folder = test::MakeTempFolder("tavolin_fullsize");
  const fs::path path = folder / kFullSizeFile;
  ASSERT_TRUE(WriteFullSizeFile(path, 1));
  EXPECT_EQ(test::ReadWholeFile(path.string()), "1\r\n");
  const auto back = ReadFullSizeFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, 1);

  struct Case {
    std::string bytes;
    std::optional<int> mode;
  };
  // A blank or comma ends the number, so " -2 ,1" gives -2; 40000 shows that the range goes beyond
  // 16 signed bits; 1.5 is refused, not cut to 1.
  const std::vector<Case> cases = {{"0\r\n", 0},
                                   {"0", 0},
                                   {" -2 ,1\n", -2},
                                   {"40000\r\n", 40000},
                                   {"", std::nullopt},
                                   {"yes\r\n", std::nullopt},
                                   {"1.5\r\n", std::nullopt}};
  for (const Case& c : cases) {
    test::WriteWholeFile(path.string(), c.bytes);
    const auto read = ReadFullSizeFile(path);
    // Asserted, since the branches below take the value or the failure according to c.mode.
    ASSERT_EQ(read.ok(), c.mode.has_value()) << c.bytes;
    if (c.mode) {
      EXPECT_EQ(*read, *c.mode) << c.bytes;
    } else {
      EXPECT_FALSE(read.failure().cause.empty()) << c.bytes;
    }
  }
  EXPECT_FALSE(ReadFullSizeFile(folder / "missing.txt"));
  EXPECT_FALSE(WriteFullSizeFile(folder / "nowhere" / kFullSizeFile, 0));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

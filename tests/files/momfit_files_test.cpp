// XTEXT.TMP, COMMONB.TMP and OUTPUT2.TMP: exact bytes, round trips, and
// files that are cut short or hold no count.
#include "files/momfit_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

TEST(MomfitFiles, BytesRoundTripsAndRefusals) {
  const fs::path folder = test::MakeTempFolder("momfitfiles");
  const fs::path lines = folder / kCoefficientLinesFile;
  // Texts go out quoted in the Windows code page and come back in UTF-8.
  const std::vector<std::string> texts = {"0 * Income", "b(2) * Price \xc2\xb1"};
  ASSERT_TRUE(WriteQuotedLinesFile(lines, texts));
  EXPECT_EQ(test::ReadWholeFile(lines.string()), "\"0 * Income\"\r\n\"b(2) * Price \xb1\"\r\n");
  const auto back = ReadQuotedLinesFile(lines);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, texts);

  const fs::path common = folder / kCommonParameterCountFile;
  ASSERT_TRUE(WriteCommonParameterCount(common, 3));
  EXPECT_EQ(test::ReadWholeFile(common.string()), "3\r\n");
  const auto count = ReadCommonParameterCount(common);
  ASSERT_TRUE(count.ok());
  EXPECT_EQ(*count, 3);

  for (const char* bytes : {"", "x\r\n", "1.5\r\n", "3"}) {
    SCOPED_TRACE(bytes);
    test::WriteWholeFile(common.string(), bytes);
    const auto refused = ReadCommonParameterCount(common);
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(refused.failure().cause.empty());
  }
  test::WriteWholeFile(lines.string(), "\"0 * Income\"\r\n\"b(2)");
  EXPECT_FALSE(ReadQuotedLinesFile(lines).ok());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

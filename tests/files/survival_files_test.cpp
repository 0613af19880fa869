// SUBSAMPLE.TMP: exact bytes, a round trip, and files that are cut short or
// hold what is no flag.
#include "files/survival_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

TEST(SurvivalFiles, SubsampleBytesRoundTripAndRefusals) {
  const fs::path folder = test::MakeTempFolder("survivalfiles");
  const fs::path file = folder / kSubsampleFile;
  const std::vector<bool> flags = {true, false, true, true};
  ASSERT_TRUE(WriteSubsampleFile(file, flags));
  EXPECT_EQ(test::ReadWholeFile(file.string()), "1\r\n0\r\n1\r\n1\r\n");
  const auto back = ReadSubsampleFile(file);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, flags);
  for (const char* bytes : {"1\r\n0", "1\r\n2\r\n", "1\r\n.5\r\n", ""}) {
    SCOPED_TRACE(bytes);
    test::WriteWholeFile(file.string(), bytes);
    const auto refused = ReadSubsampleFile(file);
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(refused.failure().cause.empty());
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

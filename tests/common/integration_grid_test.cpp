// The grid size of numerical integrals, read from INTEGRATION.TXT.
#include "common/integration_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

TEST(IntegrationGrid, FirstValueTheDefaultOrWhyNot) {
  const std::string folder = test::MakeTempFolder("grid");
  const std::string path = folder + "/INTEGRATION.TXT";
  ASSERT_TRUE(ReadNumericalIntegrationGrid(folder).ok()) << "absent";
  EXPECT_EQ(*ReadNumericalIntegrationGrid(folder), 500) << "absent";
  struct Row {
    const char* content;
    std::optional<int16_t> expected;  // nullopt: a failure that says why
    const char* cause = "";
  };
  const Row rows[] = {
      {"", 500},
      {"\r\n", 500},
      {"abc\r\n", std::nullopt, "its first value is no number"},
      {"800\r\n", 800},
      {"800", 800},
      {" 801.5 , 3\r\n", 802},
      {"802.5\n", 802},
      {"40000\r\n", std::nullopt, "its first value is out of range"},
      {"-12\r\n", -12},
      {"1E3\r\n", 1000},
      {"\"700\"\r\n", 700},
      {"x 900\r\n", std::nullopt, "its first value is no number"},
      {"\r\n900\r\n", 500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.content);
    test::WriteWholeFile(path, r.content);
    const ReadResult<int16_t> m = ReadNumericalIntegrationGrid(folder);
    ASSERT_EQ(m.ok(), r.expected.has_value());
    if (m)
      EXPECT_EQ(*m, *r.expected);
    else
      EXPECT_EQ(m.failure().cause, r.cause);
  }
  // The lower-case spelling of an existing file is found as well.
  fs::remove(path);
  test::WriteWholeFile(folder + "/integration.txt", "650\r\n");
  EXPECT_EQ(*ReadNumericalIntegrationGrid(folder), 650);
  // A file that cannot be read is no default either.
  fs::remove(folder + "/integration.txt");
  fs::create_directory(path);
  const ReadResult<int16_t> unreadable = ReadNumericalIntegrationGrid(folder);
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.failure().path, path);
  EXPECT_FALSE(unreadable.failure().cause.empty());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

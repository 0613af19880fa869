// The grid size of numerical integrals, read from INTEGRATION.TXT.
#include "common/integration_grid.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

TEST(IntegrationGrid, FirstValueOrTheDefault) {
  const std::string folder = test::MakeTempFolder("grid");
  const std::string path = folder + "/INTEGRATION.TXT";
  EXPECT_EQ(ReadNumericalIntegrationGrid(folder), 500) << "absent";
  struct Row {
    const char* content;
    int16_t expected;
  };
  const Row rows[] = {
      {"", 500},        {"\r\n", 500},           {"abc\r\n", 500},     {"800\r\n", 800},
      {"800", 800},     {" 801.5 , 3\r\n", 802}, {"802.5\n", 802},     {"40000\r\n", 500},
      {"-12\r\n", -12}, {"1E3\r\n", 1000},       {"\"700\"\r\n", 700}, {"x 900\r\n", 500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.content);
    test::WriteWholeFile(path, r.content);
    EXPECT_EQ(ReadNumericalIntegrationGrid(folder), r.expected);
  }
  // The lower-case spelling of an existing file is found as well.
  fs::remove(path);
  test::WriteWholeFile(folder + "/integration.txt", "650\r\n");
  EXPECT_EQ(ReadNumericalIntegrationGrid(folder), 650);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

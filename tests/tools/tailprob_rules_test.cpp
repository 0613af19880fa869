// The distributions program's rules without windows: accepting a typed
// level, the bytes its write button appends to the output text, and the
// lookups in the table of Dickey-Fuller quantiles, a table made for the
// test among them, a missing and a short one.
#include "tools/tailprob/tailprob_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dickey_fuller_lookup.h"
#include "files/dickey_fuller_table.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

TEST(TailProbLevels, AcceptedAfterRoundingToTwoDecimals) {
  struct Case {
    double typed;
    const char* box;
    bool accepted;
  };
  const Case cases[] = {{0, "0.01", false},      {0.004, "0.01", false},   {0.006, "0.01", true},
                        {99.994, "99.99", true}, {99.996, "99.99", false}, {-5, "0.01", false},
                        {150, "99.99", false},   {2.5, "2.50", true},      {5, "5.00", true}};
  for (const Case& c : cases) {
    const LevelEntry e = AcceptLevel(c.typed);
    EXPECT_EQ(e.boxText, c.box) << c.typed;
    EXPECT_EQ(e.accepted, c.accepted) << c.typed;
  }
  EXPECT_EQ(BoundedLevels(std::vector<double>{0, 5, 150, 0.01, 99.995}),
            (std::vector<double>{0.01, 5, 99.99, 0.01, 99.99}));
}

TEST(TailProbOutputText, LinesWrappedAtSeventyFiveAndOneEmptyLineMore) {
  const std::string normal5 =
      "This critical value corresponds to the 2.5% critical value of the right-sided standard normal test, and minus "
      "the 2.5% critical value of the left-sided standard normal test.";
  ASSERT_EQ(normal5.size(), 173u);
  struct Case {
    std::string box, bytes;
  };
  const Case cases[] = {
      {normal5 + "\r\n",
       "This critical value corresponds to the 2.5% critical value of the \r\nright-sided standard normal test, and "
       "minus the 2.5% critical value of the \r\nleft-sided standard normal test.\r\n\r\n\r\n"},
      {std::string(75, 'a'), std::string(75, 'a') + "\r\n\r\n"},
      {std::string(80, 'b'), std::string(75, 'b') + "\r\n" + std::string(5, 'b') + "\r\n\r\n"},
      {"", "\r\n\r\n"},
      {"one line   \r\n", "one line\r\n\r\n\r\n"},
      // A lone line feed, as a text box may hold, ends a line too.
      {"a\nb", "a\r\nb\r\n\r\n"},
      // Leading blanks of the rest of a broken line go.
      {std::string(74, 'c') + "      d", std::string(74, 'c') + " \r\nd\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputTextBytes(c.box), c.bytes) << c.box;
  // The output text's code page: one byte a character.
  EXPECT_EQ(OutputTextBytes("\xc3\xa9"), "\xe9\r\n\r\n");
}

class DickeyFullerTable : public ::testing::Test {
 protected:
  void SetUp() override { main = test::MakeTempFolder("dftable"); }
  void TearDown() override { fs::remove_all(main); }
  // Column c of record r holds c - 5 + r / 1000; records as many as given.
  void Write(int records) {
    std::vector<std::array<float, 6>> rows(static_cast<size_t>(records));
    for (int r = 1; r <= records; ++r)
      for (int c = 1; c <= 6; ++c)
        rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = static_cast<float>(c - 5 + r / 1000.0);
    const std::vector<char> bytes = DickeyFullerTableBytes(rows);
    std::ofstream(fs::path(main) / kDickeyFullerTableFile, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string main;
};

TEST_F(DickeyFullerTable, CriticalValuesAndDistributionFunction) {
  Write(10000);
  // tau 1 is column 4, rho 1 column 1; level 5 is record 500.
  EXPECT_FLOAT_EQ(static_cast<float>(DickeyFullerCriticalFromTable(main, 5, 1).value), -0.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(DickeyFullerCriticalFromTable(main, 5, 4).value), -3.5f);
  // 99.99 reads record 9999 (column 6: 1 + 9.999, 11.00 in two decimals).
  EXPECT_FLOAT_EQ(static_cast<float>(DickeyFullerCriticalFromTable(main, 99.99, 3).value), 11.0f);
  const DickeyFullerLookup f = DickeyFullerCDFFromTable(main, -2.4995, 5);
  ASSERT_TRUE(f.ok) << f.message;
  EXPECT_DOUBLE_EQ(f.value, 0.05);
  EXPECT_EQ(DickeyFullerCDFFromTable(main, -10, 5).value, 0);
  EXPECT_EQ(DickeyFullerCDFFromTable(main, 100, 5).value, 1);
}

TEST_F(DickeyFullerTable, MissingOrShortTableGivesAMessageAndNoValue) {
  for (int records : {0, 499}) {
    SCOPED_TRACE(records);
    if (records > 0) Write(records);
    const DickeyFullerLookup c = DickeyFullerCriticalFromTable(main, 5, 2);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.title, "Dickey-Fuller tau 2 test");
    EXPECT_NE(c.message.find("is not installed or is damaged"), std::string::npos) << c.message;
    const DickeyFullerLookup f = DickeyFullerCDFFromTable(main, 0, 2);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.title, "Dickey-Fuller tau 2 statistic");
  }
  // Record 499 is there, so a level that reads it needs no more.
  EXPECT_TRUE(DickeyFullerCriticalFromTable(main, 4.99, 2).ok);
}

}  // namespace
}  // namespace tav

// The lag files: LAGY.TMP and LAGX.TMP of the model specification's lag
// form, and ARMAMOD.TMP of the ARMA lag forms. The bytes the forms write,
// read back whole, and every damaged or cut file refused with a cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/arma_lag_file.h"
#include "files/lag_list_file.h"
#include "tests/support/file_folder_test.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

// Writes lag lists to the two kinds of file, compares the bytes, reads them back and then tries
// damaged contents. A lag list file holds the counts of all variables first and the lags after
// them, and the reader must be told how many variables there are. An ARMA file puts each group's
// count right before its lags and has four groups, so its reader needs no such number. Lag 0 is
// valid in the first kind and refused in the second.
class LagFiles : public test::FileFolderTest {};

TEST_F(LagFiles, LagListsOfTheModelVariables) {
  // LAG1 and LAG3 of the Y variable; only the unlagged X, then a skipped X.
  LagLists y{{2}, {{1, 3}}}, x{{1, 0}, {{0}, {}}};
  ASSERT_TRUE(WriteLagListFile(Path("LAGY.TMP"), y));
  ASSERT_TRUE(WriteLagListFile(Path("LAGX.TMP"), x));
  EXPECT_EQ(Bytes("LAGY.TMP"), "2\r\n1\r\n3\r\n");
  // Counts 1 and 0 come first, then the lag 0 of the first variable; the skipped one adds no lag
  // line.
  EXPECT_EQ(Bytes("LAGX.TMP"), "1\r\n0\r\n0\r\n");
  const auto back = ReadLagListFile(Path("LAGX.TMP"), 2);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->counts, x.counts);
  EXPECT_EQ(back->lags, x.lags);
  EXPECT_TRUE(ReadLagListFile(Path("LAGY.TMP"), 1));
  // No variables: an empty file is what the form would write.
  Put("LAGX.TMP", "");
  EXPECT_TRUE(ReadLagListFile(Path("LAGX.TMP"), 0));
  EXPECT_FALSE(WriteLagListFile(Path("nowhere/LAGX.TMP"), y));
}

TEST_F(LagFiles, CutOrDamagedLagListsAreRefusedWithTheirCause) {
  ASSERT_TRUE(WriteLagListFile(Path("FULL.TMP"), {{2, 1}, {{1, 3}, {0}}}));
  const std::string bytes = Bytes("FULL.TMP");
  // The whole length is left out, being the valid file. The longest cut lacks just the final LF
  // and is refused too.
  for (size_t length = 0; length < bytes.size(); ++length) {
    Put("LAGY.TMP", bytes.substr(0, length));
    const auto read = ReadLagListFile(Path("LAGY.TMP"), 2);
    ASSERT_FALSE(read) << "read after " << length << " of " << bytes.size() << " bytes";
    EXPECT_FALSE(read.failure().cause.empty()) << length;
  }
  // Read as one variable: 3, 0, 1 promises three lags and holds two, while 1, 0, 7 promises one
  // and leaves the 7 over.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"3\r\n0\r\n1\r\n", "the file ends before the last variable's lags"},
      {"1\r\n0\r\n7\r\n", "lines are left over after the last variable's lags"},
      {"-1\r\n", "line 1 is no count or lag of 0 or more"},
      {"1\r\n-2\r\n", "line 2 is no count or lag of 0 or more"},
      {"1\r\nx\r\n", "line 2 is no count or lag of 0 or more"},
  };
  for (const auto& [content, cause] : damaged) {
    Put("LAGX.TMP", content);
    const auto read = ReadLagListFile(Path("LAGX.TMP"), 1);
    ASSERT_FALSE(read) << content;
    EXPECT_EQ(read.failure().cause, cause) << content;
    EXPECT_EQ(read.failure().path, Path("LAGX.TMP"));
  }
}

TEST_F(LagFiles, ArmaGroupsReadBack) {
  const ArmaLagLists seasonalOnly{{}, {2}, {}, {}};
  ASSERT_TRUE(WriteArmaLagFile(Path("ARMAMOD.TMP"), seasonalOnly));
  // Group one is empty, group two has one lag, 2, and the last two are empty.
  EXPECT_EQ(Bytes("ARMAMOD.TMP"), "0\r\n1\r\n2\r\n0\r\n0\r\n");
  EXPECT_EQ(*ReadArmaLagFile(Path("ARMAMOD.TMP")), seasonalOnly);

  // The lags stay in the order they were chosen in.
  const ArmaLagLists mixed{{3, 1}, {}, {1, 2, 12}, {1}};
  ASSERT_TRUE(WriteArmaLagFile(Path("ARMAMOD.TMP"), mixed));
  // Count 2 with lags 3 and 1, count 0, count 3 with lags 1, 2 and 12, count 1 with lag 1.
  EXPECT_EQ(Bytes("ARMAMOD.TMP"), "2\r\n3\r\n1\r\n0\r\n3\r\n1\r\n2\r\n12\r\n1\r\n1\r\n");
  EXPECT_EQ(*ReadArmaLagFile(Path("ARMAMOD.TMP")), mixed);
  // LF line ends, as an editor may leave them.
  Put("ARMAMOD.TMP", "1\n4\n0\n0\n0\n");
  EXPECT_EQ(*ReadArmaLagFile(Path("ARMAMOD.TMP")), (ArmaLagLists{{4}, {}, {}, {}}));

  EXPECT_FALSE(WriteArmaLagFile(Path("nowhere/ARMAMOD.TMP"), mixed));
}

TEST_F(LagFiles, CutOrDamagedArmaGroupsAreRefusedWithTheirCause) {
  ASSERT_TRUE(WriteArmaLagFile(Path("FULL.TMP"), {{1, 2}, {1}, {1}, {1}}));
  const std::string bytes = Bytes("FULL.TMP");
  for (size_t length = 0; length < bytes.size(); ++length) {
    Put("ARMAMOD.TMP", bytes.substr(0, length));
    const auto read = ReadArmaLagFile(Path("ARMAMOD.TMP"));
    ASSERT_FALSE(read) << "read after " << length << " of " << bytes.size() << " bytes";
    EXPECT_EQ(read.failure().path, Path("ARMAMOD.TMP"));
    EXPECT_FALSE(read.failure().cause.empty()) << length;
  }

  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"1\r\n0\r\n0\r\n0\r\n0\r\n", "line 2 is no lag of 1 or more"},
      {"1\r\n-2\r\n0\r\n0\r\n0\r\n", "line 2 is no lag of 1 or more"},
      {"-1\r\n0\r\n0\r\n0\r\n", "line 1 is no lag count"},
      {"0\r\nx\r\n0\r\n0\r\n", "line 2 is no lag count"},
      {"0\r\n1.5\r\n0\r\n0\r\n", "line 2 is no lag count"},
      {"0\r\n0\r\n0\r\n", "the file ends before the last group of lags"},
      {"3\r\n1\r\n2\r\n", "the file ends before the last group of lags"},
      {"0\r\n0\r\n0\r\n0\r\n7\r\n", "lines are left over after the last group of lags"},
  };
  for (const auto& [content, cause] : damaged) {
    Put("ARMAMOD.TMP", content);
    const auto read = ReadArmaLagFile(Path("ARMAMOD.TMP"));
    ASSERT_FALSE(read) << content;
    EXPECT_EQ(read.failure().cause, cause) << content;
  }
  const auto missing = ReadArmaLagFile(Path("MISSING.TMP"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.failure().path, Path("MISSING.TMP"));
}

}  // namespace
}  // namespace tav

// MOMFITXASZ.TMP and PMMOMFIT.TMP: exact bytes, round trips, and files that
// are cut short or hold what the estimation cannot use.
#include "files/linear_gmm_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Each test works on real files in a temporary folder of its own, since googletest builds a new
// fixture object per test and the folder is made by a member initializer. The first two tests send
// values through a writer, compare the raw bytes, then read them back through the matching reader.
// The last one bypasses the writers and puts raw bytes in place, so that the readers alone are
// judged.
class LinearGmmFiles : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return fs::path(folder_) / name; }
  void Write(const char* name, const std::string& bytes) const { test::WriteWholeFile(File(name).string(), bytes); }
  std::string folder_ = test::MakeTempFolder("lineargmm");
};

TEST_F(LinearGmmFiles, InstrumentSelectionBytesAndRoundTrip) {
  // One equation with three of four regressors as instruments.
  const InstrumentSelection one{1, 4, {{1, 2, 4}}};
  ASSERT_TRUE(WriteInstrumentSelection(File(kInstrumentSelectionFileName), one));
  EXPECT_EQ(test::ReadWholeFile(File(kInstrumentSelectionFileName).string()), "1,4\r\n3\r\n1\r\n2\r\n4\r\n");
  const InstrumentSelection two{2, 3, {{1, 3}, {2}}};
  ASSERT_TRUE(WriteInstrumentSelection(File(kInstrumentSelectionFileName), two));
  const auto back = ReadInstrumentSelection(File(kInstrumentSelectionFileName));
  ASSERT_TRUE(back.ok());
  // The same file name held the one-equation selection before, so m = 2 also shows that the second
  // write replaced the first instead of adding to it.
  EXPECT_EQ(back.value().m, 2);
  EXPECT_EQ(back.value().k, 3);
  EXPECT_EQ(back.value().instruments, two.instruments);
  // An equation without instruments, or a position outside the list, is not written.
  EXPECT_FALSE(WriteInstrumentSelection(File("A.TMP"), {2, 3, {{1}, {}}}));
  EXPECT_FALSE(WriteInstrumentSelection(File("A.TMP"), {1, 3, {{4}}}));
  // A refused selection must leave no file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(File("A.TMP")));
}

TEST_F(LinearGmmFiles, ParameterMapBytesAndRoundTrip) {
  // p = 1, m = 1, k = 2: three lines.
  ASSERT_TRUE(WriteParameterMap(File(kParameterMapFileName), {Eigen::MatrixXi{{1}, {0}}}));
  // Each matrix has k rows and m columns, here 2 by 1; the leading 1 is p.
  EXPECT_EQ(test::ReadWholeFile(File(kParameterMapFileName).string()), "1\r\n1\r\n0\r\n");
  // l runs fastest, then j, then i.
  const std::vector<Eigen::MatrixXi> map{Eigen::MatrixXi{{1, 0}, {0, 0}}, Eigen::MatrixXi{{1, 0}, {0, 1}}};
  ASSERT_TRUE(WriteParameterMap(File(kParameterMapFileName), map));
  // After p = 2 come four lines for the first matrix, 1 0 0 0, then four for the second, 1 0 0 1.
  EXPECT_EQ(test::ReadWholeFile(File(kParameterMapFileName).string()), "2\r\n1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n");
  const auto p = ReadParameterCount(File(kParameterMapFileName));
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(*p, 2);
  // The file stores only p, so the caller has to supply m and k.
  const auto back = ReadParameterMap(File(kParameterMapFileName), 2, 2);
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back.value().size(), 2u);
  EXPECT_EQ((*back)[0], map[0]);
  EXPECT_EQ((*back)[1], map[1]);
}

TEST_F(LinearGmmFiles, MalformedFilesAreRefusedWithTheirCause) {
  // Both texts in a row share one defect. In "too few items" the selection announces two positions
  // and gives one, and the map needs 1 * 1 * 2 = 2 entries after p but has one.
  const struct {
    const char* what;
    const char* instruments;
    const char* map;
  } cases[] = {
      {"missing line end (cut short)", "1,2\r\n1\r\n1", "1\r\n1\r\n0"},
      {"too few items", "1,2\r\n2\r\n1\r\n", "1\r\n1\r\n"},
      {"not a whole number", "1,2\r\n1\r\nx\r\n", "1\r\n0.5\r\n0\r\n"},
      {"outside the range", "1,2\r\n1\r\n3\r\n", "1\r\n2\r\n0\r\n"},
      {"counts below 1", "0,2\r\n", "0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Z.TMP", c.instruments);
    Write("P.TMP", c.map);
    const auto z = ReadInstrumentSelection(File("Z.TMP"));
    ASSERT_FALSE(z.ok());
    EXPECT_FALSE(z.failure().cause.empty());
    EXPECT_FALSE(ReadParameterMap(File("P.TMP"), 1, 2).ok());
  }
  EXPECT_FALSE(ReadInstrumentSelection(File("MISSING.TMP")).ok());
  EXPECT_FALSE(ReadParameterCount(File("MISSING.TMP")).ok());
}

}  // namespace
}  // namespace tav

// The work files of the quantile ICM test: byte-exact layouts, round trips,
// and the refusal of files cut short or out of layout.
#include "files/quantile_icm_files.h"

#include <gtest/gtest.h>

#include "tests/support/file_folder_test.h"

namespace tav {
namespace {

// Writes each kind of quantile ICM work file, compares most of them byte for byte with the
// expected text, and reads them back for exact equality. A second test feeds damaged text straight
// to four of the readers and expects a failed result from each. The two tests share only the
// fixture's folder helpers, so neither depends on files the other left.
class QuantileIcmFiles : public test::FileFolderTest {};

TEST_F(QuantileIcmFiles, LayoutsAndRoundTrips) {
  QuantileIcmData data{"Employed", {"1", "GNP"}, Eigen::Vector2d(60323, 61122), Eigen::MatrixXd(2, 2)};
  // Eigen's comma initializer fills row by row, so the observations are (1, 234289) and (1, 0.25).
  data.X << 1, 234289, 1, 0.25;
  ASSERT_TRUE(WriteQuantileIcmData(Path("YX"), data));
  // After the count of regressors and the quoted names, each observation is one block: its y, then
  // its row of X. With K = 2 a block is three lines, here 60323, 1, 234289. The number of
  // observations is not written, so it has to follow from the lines that remain.
  EXPECT_EQ(Bytes("YX"), "2\r\n\"Employed\"\r\n\"1\"\r\n\"GNP\"\r\n60323\r\n1\r\n234289\r\n61122\r\n1\r\n.25\r\n");
  const auto back = ReadQuantileIcmData(Path("YX"));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->xNames, data.xNames);
  EXPECT_EQ(back->X, data.X);
  EXPECT_EQ(back->y, data.y);

  // -0.125 is a power of two and exact in binary, so the equality below needs no tolerance.
  QuantileIcmInstruments z{{"ATN[GNP (standardized)]"}, Eigen::MatrixXd::Constant(3, 1, -0.125)};
  ASSERT_TRUE(WriteQuantileIcmInstruments(Path("Z"), z));
  ASSERT_TRUE(ReadQuantileIcmInstruments(Path("Z")).ok());
  EXPECT_EQ(ReadQuantileIcmInstruments(Path("Z"))->v, z.v);

  const QuantileIcmOptions o{2, 43210, 5, 10, 100, 0};
  ASSERT_TRUE(WriteQuantileIcmOptions(Path("OPT"), o));
  EXPECT_EQ(Bytes("OPT"), "2\r\n43210\r\n5\r\n10\r\n100\r\n0\r\n");
  EXPECT_EQ(*ReadQuantileIcmOptions(Path("OPT")), o);

  // One line per parameter, lower then upper. The second pair is 0,0: equal bounds are accepted,
  // and only a lower bound above its upper one is refused below.
  ASSERT_TRUE(WriteQuantileIcmBounds(Path("B"), {Eigen::Vector2d(-1.5, 0), Eigen::Vector2d(2, 0)}));
  EXPECT_EQ(Bytes("B"), "-1.5,2\r\n0,0\r\n");
  EXPECT_EQ(ReadQuantileIcmBounds(Path("B"))->upper, Eigen::Vector2d(2, 0));

  ASSERT_TRUE(WriteQuantileIcmParameters(Path("BETA"), Eigen::Vector2d(0.5, -3)));
  EXPECT_EQ(*ReadQuantileIcmParameters(Path("BETA")), Eigen::Vector2d(0.5, -3));
}

TEST_F(QuantileIcmFiles, DamagedFilesAreRefused) {
  struct Case {
    const char* bytes;
    // A plain function pointer, so the lambdas below must stay without captures to convert to it.
    ReadResult<int> (*read)(const std::filesystem::path&);
  };
  // The readers return different types; each wrapper keeps the failure and replaces the value by a
  // dummy 0, so one table can hold them all.
  const auto data = [](const std::filesystem::path& p) -> ReadResult<int> {
    auto r = ReadQuantileIcmData(p);
    if (!r) return r.failure();
    return 0;
  };
  const auto beta = [](const std::filesystem::path& p) -> ReadResult<int> {
    auto r = ReadQuantileIcmParameters(p);
    if (!r) return r.failure();
    return 0;
  };
  const auto options = [](const std::filesystem::path& p) -> ReadResult<int> {
    auto r = ReadQuantileIcmOptions(p);
    if (!r) return r.failure();
    return 0;
  };
  const auto bounds = [](const std::filesystem::path& p) -> ReadResult<int> {
    auto r = ReadQuantileIcmBounds(p);
    if (!r) return r.failure();
    return 0;
  };
  // Each entry breaks one rule. In the first, K = 1 makes blocks of two values, and three values
  // leave one over.
  const Case cases[] = {
      {"1\r\n\"y\"\r\n\"x\"\r\n1\r\n2\r\n3\r\n", data},  // half an observation
      {"0\r\n\"y\"\r\n", data},                          // no regressor
      {"1\r\n\"y\"\r\n\"x\"\r\n1\r\n", data},            // cut inside a block
      {"2\r\n1\r\n", beta},                              // fewer values than K
      {"1\r\n1\r\n2\r\n", beta},                         // more
      {"0\r\n1\r\n5\r\n10\r\n100\r\n2\r\n", options},    // weight index 2
      {"0\r\n1\r\n5\r\n10\r\n", options},                // cut short
      {"2,1\r\n", bounds},                               // lower above upper
      {"1;2\r\n", bounds},                               // no comma
      {"1\r\n\"y\"\r\n\"x\"\r\n1\r\n2", data},           // last line unended
  };
  for (const Case& c : cases) {
    Put("F", c.bytes);
    EXPECT_FALSE(c.read(Path("F")).ok()) << c.bytes;
  }
}

}  // namespace
}  // namespace tav

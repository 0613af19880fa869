// NPPLT1.TMP, the regression function on its plot grid: the bytes written,
// a round trip, and files that are cut short, hold a count that does not fit
// their values or values that are not finite.
#include "files/regression_plot_file.h"

#include <cmath>
#include <limits>

#include "tests/support/file_folder_test.h"

namespace tav::test {
namespace {

class RegressionPlotFile : public FileFolderTest {};

TEST_F(RegressionPlotFile, WritesTheLayoutAndReadsItBack) {
  const RegressionPlotGrid grid{1065, 3000, {199.5, 250.25, -3e-5}};
  ASSERT_TRUE(WriteRegressionPlotGrid(Path(kRegressionPlotFile), grid));
  EXPECT_EQ(Bytes(kRegressionPlotFile), "1065,3000\r\n3\r\n199.5\r\n250.25\r\n-3E-05\r\n");
  const auto back = ReadRegressionPlotGrid(Path(kRegressionPlotFile));
  ASSERT_TRUE(back) << back.failure().cause;
  EXPECT_EQ(back->lower, 1065);
  EXPECT_EQ(back->upper, 3000);
  EXPECT_EQ(back->values, grid.values);
}

TEST_F(RegressionPlotFile, RefusesWhatNoWriterWrites) {
  EXPECT_FALSE(WriteRegressionPlotGrid(Path("a.tmp"), {0, 1, {1.0}}));
  EXPECT_FALSE(WriteRegressionPlotGrid(Path("a.tmp"), {0, 1, {1.0, std::numeric_limits<double>::quiet_NaN()}}));
  const std::vector<std::pair<std::string, std::string>> files = {
      {"0,1\r\n3\r\n1\r\n2\r\n", "fewer values"}, {"0,1\r\n2\r\n1\r\n2\r\n3\r\n", "more values"},
      {"0,1\r\n2.5\r\n1\r\n2\r\n", "count"},      {"0,1\r\n1\r\n1\r\n", "count"},
      {"0,1\r\n40000\r\n1\r\n", "count"},         {"0,1\r\n2\r\n1\r\n1E+400\r\n", "line 4"},
      {"0,1\r\n2\r\n1\r\n2", "cut short"},
  };
  for (const auto& [bytes, why] : files) {
    Put("b.tmp", bytes);
    const auto r = ReadRegressionPlotGrid(Path("b.tmp"));
    ASSERT_FALSE(r) << bytes;
    EXPECT_NE(r.failure().cause.find(why), std::string::npos) << bytes << ": " << r.failure().cause;
  }
}

}  // namespace
}  // namespace tav::test

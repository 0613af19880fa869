// The complex unit root program's hand-over files: the periodogram on both
// grids as written and read back, and the chosen cycles as the plot appends
// them and the tests read them.
#include "files/persalt_files.h"

#include <gtest/gtest.h>

#include "tests/support/file_folder_test.h"

namespace tav {
namespace {

using PersaltFiles = test::FileFolderTest;

TEST_F(PersaltFiles, PeriodogramRoundTripsOnBothGrids) {
  PeriodogramFile cycles{3, "Standardized continuous periodogram 'rho hat' of Y(t)=LG", {45391.8f, 0.0938857f, 1e-9f}};
  ASSERT_TRUE(WritePeriodogramFile(Path(kPeriodogramFile), cycles));
  EXPECT_EQ(Bytes(kPeriodogramFile),
            "3\r\n\"Standardized continuous periodogram 'rho hat' of Y(t)=LG\"\r\n45391.8\r\n.0938857\r\n1E-09\r\n");
  const auto back = ReadPeriodogramFile(Path(kPeriodogramFile), false);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title, cycles.title);
  EXPECT_EQ(back->ordinate, cycles.ordinate);
  // The grid's file holds M + 1 values, so as the cycle grid's it is too long
  // to be wrong, and a grid read of the cycle file is cut short.
  EXPECT_FALSE(ReadPeriodogramFile(Path(kPeriodogramFile), true));
  PeriodogramFile grid{2, "t", {0.0f, 2.5f, -0.0f}};
  ASSERT_TRUE(WritePeriodogramFile(Path(kPeriodogramFile), grid));
  const auto g = ReadPeriodogramFile(Path(kPeriodogramFile), true);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->gridPoints, 2);
  EXPECT_EQ(g->ordinate.size(), 3u);
  Put(kPeriodogramFile, "2\r\n\"t\"\r\n1\r\nx\r\n3\r\n");
  EXPECT_FALSE(ReadPeriodogramFile(Path(kPeriodogramFile), true));
  EXPECT_FALSE(ReadPeriodogramFile(Path("NONE.TMP"), false));
}

TEST_F(PersaltFiles, ChosenCyclesKeepThePositivePeriodsInOrder) {
  ASSERT_TRUE(AppendChosenCycle(Path(kChosenCyclesFile), 12));
  ASSERT_TRUE(AppendChosenCycle(Path(kChosenCyclesFile), 62.5));  // halves away from zero
  EXPECT_EQ(Bytes(kChosenCyclesFile), "12\r\n63\r\n");
  Put(kChosenCyclesFile, "12\r\n\r\n0\r\n-3\r\n12.5\r\n1E2\r\n");
  const auto periods = ReadChosenCycles(Path(kChosenCyclesFile));
  ASSERT_TRUE(periods);
  EXPECT_EQ(*periods, (std::vector<double>{12, 12.5, 100}));
  ASSERT_TRUE(WriteChosenCycleLines(Path(kChosenCyclesFile), {"12", "30"}));
  EXPECT_EQ(Bytes(kChosenCyclesFile), "12\r\n30\r\n\r\n");
  // A typed line that is no number names its line.
  Put(kChosenCyclesFile, "12\r\ntwelve\r\n");
  const auto bad = ReadChosenCycles(Path(kChosenCyclesFile));
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.failure().cause.find("line 2"), std::string::npos) << bad.failure().cause;
  EXPECT_FALSE(ReadChosenCycles(Path("NONE.TMP")));
}

}  // namespace
}  // namespace tav

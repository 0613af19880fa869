// CROSSTAB's three files: the table aligned on its decimals, the CSV with
// the system's separator and mark, and the space-delimited data file.
#include "text/descriptive/data_table_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

DataTableInput GdpAndRate() {
  DataTableInput in;
  in.names = {"GDP", "RATE"};
  in.values.resize(3, 2);
  in.values << 100, 5, 102.5, -99999.99, 101.25, 4.5;
  in.missingCode = -99999.99;
  in.labels = {"1", "2", "3"};
  in.labelKind = "Observation";
  return in;
}

TEST(DataTableText, TableIsAlignedOnTheDecimalsWithRoomForNA) {
  EXPECT_EQ(DataTableText(GdpAndRate()),
            "Column 1: Observation\r\nColumn 2: GDP\r\nColumn 3: RATE\r\n"
            " 1      2    3\r\n"
            "--------------\r\n"
            " 1 100.00  5.0\r\n"
            " 2 102.50 N.A.\r\n"
            " 3 101.25  4.5\r\n");
  // Without the observation column the first variable is column 1; whole
  // numbers lose their point, a column of missing values is four wide.
  DataTableInput in = GdpAndRate();
  in.observationColumn = false;
  in.values << 100, -99999.99, 102, -99999.99, 101, -99999.99;
  EXPECT_EQ(DataTableText(in),
            "Column 1: GDP\r\nColumn 2: RATE\r\n   1    2\r\n---------\r\n 100 N.A.\r\n"
            " 102 N.A.\r\n 101 N.A.\r\n");
}

TEST(DataTableText, CsvCutsEachValueAndTakesTheSystemsMarks) {
  DataTableInput in = GdpAndRate();
  in.values(2, 0) = -0.125;
  EXPECT_EQ(DataTableCsv(in), "\"Observation\",\"GDP\",\"RATE\"\r\n1,100,5\r\n2,102.5,\r\n3,-0.125,4.5\r\n");
  in.decimalComma = true;
  in.labelKind = "Quarter";
  in.labels = {"1990.1", "1990.2", "1990.3"};
  EXPECT_EQ(DataTableCsv(in), "\"Quarter\";\"GDP\";\"RATE\"\r\n1990,1;100;5\r\n1990,2;102,5;\r\n1990,3;-0,125;4,5\r\n");
}

TEST(DataTableText, SpaceDelimitedFileDeclaresItsCode) {
  EXPECT_EQ(SpaceDelimitedText(GdpAndRate()),
            " 3            -99999.99 \r\nObservation\r\nGDP\r\nRATE\r\n"
            " 1 100.000000000      5.000000000\r\n"
            " 2 102.500000000 -99999.990000000\r\n"
            " 3 101.250000000      4.500000000\r\n");
  EXPECT_EQ(LabelKindName(0), "Observation");
  EXPECT_EQ(LabelKindName(4), "Observation");
  EXPECT_EQ(LabelKindName(3), "Month");
  EXPECT_EQ(NineDecimals(-3.25), "-3.250000000");
  EXPECT_EQ(CountTrailingZeros("2000"), 3);
}

}  // namespace
}  // namespace tav

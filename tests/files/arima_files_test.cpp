// The ARIMA programs' hand-over files: what the writers write reads back,
// and each reader refuses a damaged file with its cause.
#include "files/arima_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/handover_lines.h"
#include "files/model_files.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Checks three kinds of file: forecast pairs, forecast coefficients and the parameter file. Each
// test makes its own temporary folder first and removes it last, and passes a file to the reader
// through its path alone. The first test compares the raw bytes as well as the values read back,
// so a writer and a reader that changed their layout together would still be caught.
TEST(ArimaFiles, ForecastFilesReadBackWhatWasWritten) {
  const fs::path folder = test::MakeTempFolder("arima_files_roundtrip");
  const ForecastPairsFile written{"(1-L)y", {{"2001Q1", 1.25, -99999.99}, {"2001Q2", -0.5, 3e-7}}};
  ASSERT_TRUE(WriteForecastPairsFile(folder / kRecursiveForecastFile, written));
  // A label has its own quoted line and its two numbers share the next one. Numbers drop the zero
  // before the point and write a two-digit exponent: -0.5 becomes -.5 and 3e-7 becomes 3E-07.
  EXPECT_EQ(test::ReadWholeFile((folder / kRecursiveForecastFile).string()),
            "\"(1-L)y\"\r\n\"2001Q1\"\r\n1.25,-99999.99\r\n\"2001Q2\"\r\n-.5,3E-07\r\n");
  const auto read = ReadForecastPairsFile(folder / kRecursiveForecastFile);
  ASSERT_TRUE(read) << read.failure().cause;
  EXPECT_EQ(read->name, written.name);
  // The loop indexes both vectors, so a wrong count has to end the test here.
  ASSERT_EQ(read->pairs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read->pairs[i].label, written.pairs[i].label);
    EXPECT_EQ(read->pairs[i].forecast, written.pairs[i].forecast);
    EXPECT_EQ(read->pairs[i].realization, written.pairs[i].realization);
  }
  // 1e-12 has no exact binary form, so the exact comparison below holds only if the text carries
  // enough digits to give the same double again.
  const std::vector<double> a = {0.75, -0.125, 1e-12};
  ASSERT_TRUE(WriteForecastCoefficientFile(folder / kForecastCoefficientFile, a));
  const auto back = ReadForecastCoefficientFile(folder / kForecastCoefficientFile);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, a);
  fs::remove_all(folder);
}

TEST(ArimaFiles, DamagedFilesAreRefusedWithTheirCause) {
  const fs::path folder = test::MakeTempFolder("arima_files_damaged");
  struct Case {
    const char* what;
    const char* bytes;
    bool pairs;  // a forecast pairs file, else the coefficients
    const char* cause;
  };
  const Case cases[] = {
      {"no name line", "", true, "the file is empty"},
      {"a label without its forecast", "\"y\"\r\n\"1\"\r\n", true, "the file ends with a label without its forecast"},
      {"one number of two", "\"y\"\r\n\"1\"\r\n2.5\r\n", true, "line 3 is not a forecast and a realization"},
      {"a word for a number", "\"y\"\r\n\"1\"\r\n2.5,x\r\n", true, "line 3 is not a forecast and a realization"},
      {"a coefficient that is no number", ".5\r\nabc\r\n", false, "line 2 is no number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder / "F.TMP";
    test::WriteWholeFile(file.string(), c.bytes);
    const std::string cause =
        c.pairs ? ReadForecastPairsFile(file).failure().cause : ReadForecastCoefficientFile(file).failure().cause;
    EXPECT_EQ(cause, c.cause);
  }
  EXPECT_FALSE(ReadForecastPairsFile(folder / "missing.TMP"));
  EXPECT_FALSE(ReadForecastCoefficientFile(folder / "missing.TMP"));
  fs::remove_all(folder);
}

// The parameter file holds what the form's box shows: six decimals, one
// value a line; a folder that cannot take it is a reported failure.
TEST(ArimaFiles, ParameterFileHoldsTheShownSixDecimals) {
  const fs::path folder = test::MakeTempFolder("arima_files_simplpar");
  std::string cause;
  ASSERT_TRUE(WriteArimaParameterFile(folder / kArimaParameterFile, {1.23456789, -0.0000004, 0.5, -2.0000006}, &cause))
      << cause;
  const auto lines = ReadLines(folder / kArimaParameterFile);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 4u);
  // Rounding to six decimals turns 1.23456789 into 1.234568, -0.0000004 into 0 and -2.0000006 into
  // -2.000001.
  const double shown[] = {1.234568, 0, 0.5, -2.000001};
  // A line that holds no number counts as 99, which equals none of the expected values and so
  // fails the comparison.
  for (size_t j = 0; j < 4; ++j) EXPECT_EQ(NumberOfLine((*lines)[j]).value_or(99), shown[j]) << j;
  EXPECT_FALSE(WriteArimaParameterFile(folder / "missing" / kArimaParameterFile, {1.0}, &cause));
  EXPECT_FALSE(cause.empty());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav

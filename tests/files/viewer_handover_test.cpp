// The files handed to the viewers (CURVEVIEW.TMP, IMGSHOWRETURNMODULE.TMP),
// the curve data file, the surface grid, the user's plot data file and
// FORCAST.TMP: round trips, and files that are cut short, hold numbers that
// are not finite, are beyond their limits or name a program outside the
// main folder.
#include "files/viewer_handover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "files/curve_data_file.h"
#include "files/forecast_file.h"
#include "files/plot_data_text_file.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class ViewerFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempFolder("viewer"); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (fs::path(dir) / name).string(); }
  std::string dir;
};

TEST(ViewerHandOver, OnlyPlainProgramNamesAreReturnedTo) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"\"POSTFIT.EXE\"", "POSTFIT.EXE"},
      {"  POSTFIT  ", "POSTFIT"},
      {"\"..\\TAVOLIN\"", std::nullopt},
      {"\"../../bin/sh\"", std::nullopt},
      {"C:PROG", std::nullopt},
      {"\"..\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"/bin/sh", std::nullopt},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(SuiteProgramName(line), name) << line;
}

TEST_F(ViewerFiles, CurveViewHandOverRoundTripAndDamage) {
  ASSERT_TRUE(WriteCurveViewHandOver(Path("CURVEVIEW.TMP"), "TAVOLIN.DAT\\HAZARD1.TMP", "POSTFIT.EXE"));
  EXPECT_EQ(test::ReadWholeFile(Path("CURVEVIEW.TMP")), "\"TAVOLIN.DAT\\HAZARD1.TMP\"\r\n\"POSTFIT.EXE\"\r\n");
  auto h = ReadCurveViewHandOver(Path("CURVEVIEW.TMP"));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->curveFile, "TAVOLIN.DAT\\HAZARD1.TMP");
  EXPECT_EQ(h->returnProgram, "POSTFIT.EXE");

  test::WriteWholeFile(Path("CURVEVIEW.TMP"), "\"data.txt\"\r\n\"..\\evil\"\r\n");
  h = ReadCurveViewHandOver(Path("CURVEVIEW.TMP"));
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->returnLineRead);
  EXPECT_FALSE(h->returnProgram);

  test::WriteWholeFile(Path("CURVEVIEW.TMP"), "\"data.txt\"\r\n");
  h = ReadCurveViewHandOver(Path("CURVEVIEW.TMP"));
  ASSERT_TRUE(h);
  EXPECT_FALSE(h->returnLineRead);

  for (const char* bytes : {"", "\"data.txt", "\"\"\r\n"}) {
    test::WriteWholeFile(Path("CURVEVIEW.TMP"), bytes);
    EXPECT_FALSE(ReadCurveViewHandOver(Path("CURVEVIEW.TMP"))) << bytes;
  }
  EXPECT_FALSE(ReadCurveViewHandOver(Path("MISSING.TMP")));
}

TEST(ViewerHandOver, ViewersReturnOnlyToTheProgramsThatCallThem) {
  EXPECT_EQ(ReturnProgramAmong("\"FILEVIEW.EXE\"", kCurveViewCallers), "FILEVIEW.EXE");
  EXPECT_EQ(ReturnProgramAmong("postfit", kCurveViewCallers), "postfit");
  EXPECT_EQ(ReturnProgramAmong("\"FLEXMEAN.EXE\"", kSurfaceViewCallers), "FLEXMEAN.EXE");
  for (const char* line : {"\"TAVOLIN.EXE.EXE\"", "\"FLEXMEAN.EXE\"", "\"..\\POSTFIT.EXE\"", "\"sh\"", "\".EXE\""})
    EXPECT_FALSE(ReturnProgramAmong(line, kCurveViewCallers)) << line;
  EXPECT_FALSE(ReturnProgramAmong("\"POSTFIT.EXE\"", kSurfaceViewCallers));
}

TEST_F(ViewerFiles, CurveViewReturnsToNoOtherProgram) {
  test::WriteWholeFile(Path("CURVEVIEW.TMP"), "\"data.txt\"\r\n\"LINFIT.EXE\"\r\n");
  const auto h = ReadCurveViewHandOver(Path("CURVEVIEW.TMP"));
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->returnLineRead);
  EXPECT_FALSE(h->returnProgram);
}

TEST_F(ViewerFiles, SurfaceGridReadItemByItem) {
  SurfaceGrid g;
  g.xName = "x, first";
  g.yName = "y";
  g.xMin = -2;
  g.xMax = 2;
  g.yMin = 0.5;
  g.yMax = 1e-5 + 1;
  g.Mx = 2;
  g.My = 3;
  g.values = {1, -2.5, 3e-7, 4, 5, 6};
  ASSERT_TRUE(WriteSurfaceGrid(Path("Plot3D.tmp"), g));
  EXPECT_EQ(test::ReadWholeFile(Path("Plot3D.tmp")).substr(0, 23), "\"x, first\"\r\n\"y\"\r\n-2,2\r\n");
  auto back = ReadSurfaceGrid(Path("Plot3D.tmp"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->xName, "x, first");
  EXPECT_EQ(back->values, g.values);
  EXPECT_EQ(back->yMax, g.yMax);

  // However a writer spreads the items over lines, they read alike.
  test::WriteWholeFile(Path("PLOT3D.TMP"),
                       "\" x \"\r\n\"y\"\r\n-2\r\n2, .5\r\n1.00001, 2,3\r\n1,-2.5,3E-07\r\n4\r\n5\r\n6\r\n");
  back = ReadSurfaceGrid(Path("PLOT3D.TMP"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->xName, "x");
  EXPECT_EQ(back->values, g.values);

  const std::string head = "\"x\"\r\n\"y\"\r\n0,1\r\n0,1\r\n2,2\r\n";
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {head + "1\r\n2\r\n3\r\n", "the file ends before the last value"},
      {"\"x\"\r\n\"y\"\r\n0,1\r\n0,1\r\n1,4\r\n1\r\n2\r\n3\r\n4\r\n",
       "the counts are not whole numbers from 2 with at most 32767 values"},
      {"\"x\"\r\n\"y\"\r\n0,1\r\n0,1\r\n2.5,2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n",
       "the counts are not whole numbers from 2 with at most 32767 values"},
      {head + "1\r\nz\r\n3\r\n4\r\n", "line 7 holds no number"},
      {head + "1\r\n2\r\n3\r\n4", "the file is cut short"},
      {head + "1\r\n2\r\n3\r\n4\r\n5\r\n", "it holds more values than its counts give (line 10)"},
      {head + "1\r\nNaN\r\nnan\r\nNaN\r\n", "line 7 holds a number that is not finite"},
      {head + "1\r\n2\r\n3\r\n-inf\r\n", "line 9 holds a number that is not finite"},
      {head + "1E+400\r\n2\r\n3\r\n4\r\n", "line 6 holds a number out of range"},
      {"\"x\"\r\n\"y\"\r\n0,Inf\r\n0,1\r\n2,2\r\n1\r\n2\r\n3\r\n4\r\n", "line 3 holds a number that is not finite"},
      {head + std::string(70000, '1') + "\r\n", "line 6 is longer than 65536 characters"},
  };
  for (const auto& [bytes, cause] : damaged) {
    test::WriteWholeFile(Path("Plot3D.tmp"), bytes);
    const auto grid = ReadSurfaceGrid(Path("Plot3D.tmp"));
    ASSERT_FALSE(grid) << bytes.substr(0, 60);
    EXPECT_EQ(grid.failure().cause, cause) << bytes.substr(0, 60);
  }
}

TEST_F(ViewerFiles, PlotCaptionKeepsInnerQuotesAndCommas) {
  ASSERT_TRUE(WritePlotCaption(Path("PLOT3DCAPTION.TMP"), "Density of \"a\", b", "FILEVIEW.EXE"));
  PlotCaption c = ReadPlotCaption(Path("PLOT3DCAPTION.TMP"));
  EXPECT_EQ(c.caption, "Density of \"a\", b");
  EXPECT_EQ(c.returnProgram, "FILEVIEW.EXE");
  test::WriteWholeFile(Path("PLOT3DCAPTION.TMP"), "\"Only a caption\"\r\n");
  c = ReadPlotCaption(Path("PLOT3DCAPTION.TMP"));
  EXPECT_EQ(c.caption, "Only a caption");
  EXPECT_FALSE(c.returnProgram);
  test::WriteWholeFile(Path("PLOT3DCAPTION.TMP"), "\"c\"\r\n\"/bin/sh\"\r\n");
  EXPECT_FALSE(ReadPlotCaption(Path("PLOT3DCAPTION.TMP")).returnProgram);
  EXPECT_EQ(ReadPlotCaption(Path("MISSING.TMP")).caption, "");
}

TEST_F(ViewerFiles, ImageViewReturnIsTakenOnce) {
  EXPECT_FALSE(TakeImageViewReturn(Path("IMGSHOWRETURNMODULE.TMP")));
  ASSERT_TRUE(WriteImageViewReturn(Path("IMGSHOWRETURNMODULE.TMP"), "POSTFIT.EXE"));
  const auto r = TakeImageViewReturn(Path("IMGSHOWRETURNMODULE.TMP"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->program, "POSTFIT.EXE");
  EXPECT_FALSE(fs::exists(Path("IMGSHOWRETURNMODULE.TMP")));
  test::WriteWholeFile(Path("IMGSHOWRETURNMODULE.TMP"), "\"sub\\PROG\"\r\n");
  const auto bad = TakeImageViewReturn(Path("IMGSHOWRETURNMODULE.TMP"));
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->program);
}

TEST_F(ViewerFiles, CurveDataAsListItems) {
  struct Case {
    std::string text;
    size_t points;      // when read
    std::string cause;  // when refused
  };
  const std::vector<Case> cases = {
      {"\"Hazard\"\r\n0,1\r\n1,2\r\n", 2, ""},
      {"Hazard\n0 1 1\n2\n", 2, ""},  // items by blanks and line breaks too
      {"Hazard\r\n0,1\r\n1\r\n", 0, "its last x has no y"},
      {"Hazard\r\n0,1\r\nx,2\r\n", 0, "line 3 holds no number"},
      {"Hazard\r\n0,1\r\n1,2\r\n2,3", 0, "the file is cut short"},  // half a file is not read as a whole one
      {"Hazard\r\n0,1\r\n1,nan\r\n", 0, "line 3 holds a number that is not finite"},
      {"Hazard\r\n0,1\r\n1 Inf\r\n", 0, "line 3 holds a number that is not finite"},
      {"Hazard\r\n0,1\r\n1,-1E+400\r\n", 0, "line 3 holds a number out of range"},
      {"\"" + std::string(70000, 'L') + "\"\r\n0,1\r\n", 0, "line 1 is longer than 65536 characters"},
      {"Hazard\r\n", 0, "it holds no point"},
      {"Hazard", 0, "the file is cut short"},
      {"", 0, "the file is empty"},
  };
  for (const Case& c : cases) {
    test::WriteWholeFile(Path("HAZARD1.TMP"), c.text);
    const auto curve = ReadCurveDataFile(Path("HAZARD1.TMP"));
    SCOPED_TRACE(c.text.substr(0, 40));
    if (c.cause.empty()) {
      ASSERT_TRUE(curve) << curve.failure().cause;
      EXPECT_EQ(curve->caption, "Hazard");
      EXPECT_EQ(curve->x.size(), c.points);
      EXPECT_EQ(ReadCurveCaption(Path("HAZARD1.TMP")).value_or(""), "Hazard");
    } else {
      ASSERT_FALSE(curve);
      EXPECT_EQ(curve.failure().cause, c.cause);
      EXPECT_EQ(curve.failure().path, Path("HAZARD1.TMP"));
    }
  }
  // The caption alone is read as the file is: a caption of a cut file or
  // one beyond the line limit is no caption.
  for (const std::string& text : {std::string("Hazard\r\n0,1"), std::string(70000, 'L') + "\r\n0,1\r\n"}) {
    test::WriteWholeFile(Path("HAZARD1.TMP"), text);
    EXPECT_FALSE(ReadCurveCaption(Path("HAZARD1.TMP")));
  }
  CurveData d{"A curve", {0, 0.5, 1}, {1, -2.25, 1e-7}};
  ASSERT_TRUE(WriteCurveDataFile(Path("C.TMP"), d));
  const auto back = ReadCurveDataFile(Path("C.TMP"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, d.x);
  EXPECT_EQ(back->y, d.y);
  EXPECT_EQ(ReadCurveCaption(Path("C.TMP")).value_or(""), "A curve");
}

// A user's plot data file: lines trimmed and ended alike, a last line
// without its end kept; a file or a line beyond the limits refused at once.
TEST_F(ViewerFiles, PlotDataTextIsReadWithinLimits) {
  test::WriteWholeFile(Path("s.txt"), "  Hill \r\n  1 2\n3 4");
  EXPECT_EQ(ReadPlotDataText(Path("s.txt")).value_or("?"), std::string("Hill\r\n1 2\r\n3 4\r\n"));
  const struct {
    std::string bytes;
    std::string cause;
  } refused[] = {
      {"Hill\r\n" + std::string(kPlotDataLineLimit + 1, '1') + "\r\n", "line 2 is longer than 262144 characters"},
      {std::string(kPlotDataFileLimit + 1, '\n'), "the file is larger than 4 MB"},
  };
  for (const auto& r : refused) {
    test::WriteWholeFile(Path("s.txt"), r.bytes);
    const auto text = ReadPlotDataText(Path("s.txt"));
    ASSERT_FALSE(text);
    EXPECT_EQ(text.failure().cause, r.cause);
  }
  ASSERT_EQ(::mkfifo(Path("f.txt").c_str(), 0600), 0);
  const auto fifo = ReadPlotDataText(Path("f.txt"));
  ASSERT_FALSE(fifo);
  EXPECT_EQ(fifo.failure().cause, "not a regular file");
}

TEST_F(ViewerFiles, ForecastFileRoundTripAndDamage) {
  const std::vector<ForecastRecord> records = {{"2002.1", 4.25, 4.9111607650975, 0.8082754227431, 1},
                                               {"2002.2", 0, -1.5e-9, 1e6, 0}};
  ASSERT_TRUE(WriteForecastFile(Path("FORCAST.TMP"), records));
  EXPECT_EQ(ReadForecastFile(Path("FORCAST.TMP")), records);
  EXPECT_EQ(ReadForecastFile(Path("FORCAST.TMP"))->size(), 2u);
  const std::string whole = test::ReadWholeFile(Path("FORCAST.TMP"));
  EXPECT_EQ(whole.substr(0, 10), "\"2002.1\"\r\n");
  for (const std::string& bytes : {whole.substr(0, whole.size() - 3), std::string("\"a\"\r\n1,2,3\r\n"),
                                   std::string("\"a\"\r\n1,2,3,2\r\n"), std::string("\"a\"\r\n")}) {
    test::WriteWholeFile(Path("FORCAST.TMP"), bytes);
    EXPECT_FALSE(ReadForecastFile(Path("FORCAST.TMP"))) << bytes;
  }
}

}  // namespace
}  // namespace tav

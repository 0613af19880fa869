// The files handed to the viewers (CURVEVIEW.TMP, IMGSHOWRETURNMODULE.TMP),
// the curve data file and FORCAST.TMP: round trips, and files that are cut
// short or name a program outside the main folder.
#include "files/viewer_handover.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/curve_data_file.h"
#include "files/forecast_file.h"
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

  for (const char* bytes : {"\"x\"\r\n\"y\"\r\n0,1\r\n0,1\r\n2,2\r\n1\r\n2\r\n3\r\n",       // short
                            "\"x\"\r\n\"y\"\r\n0,1\r\n0,1\r\n1,4\r\n1\r\n2\r\n3\r\n4\r\n",  // Mx below 2
                            "\"x\"\r\n\"y\"\r\n0,1\r\n0,1\r\n2,2\r\n1\r\nz\r\n3\r\n4\r\n",  // text for a value
                            "\"x\"\r\n\"y\"\r\n0,1\r\n0,1\r\n2.5,2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"}) {
    test::WriteWholeFile(Path("Plot3D.tmp"), bytes);
    EXPECT_FALSE(ReadSurfaceGrid(Path("Plot3D.tmp"))) << bytes;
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
    const char* text;
    bool ok;
    size_t points;
  };
  const std::vector<Case> cases = {
      {"\"Hazard\"\r\n0,1\r\n1,2\r\n", true, 2},
      {"Hazard\n0 1 1\n2\n", true, 2},       // items by blanks and line breaks too
      {"Hazard\r\n0,1\r\n1\r\n", false, 0},  // a last x without its y
      {"Hazard\r\n0,1\r\nx,2\r\n", false, 0},
      {"Hazard\r\n", false, 0},  // no point
      {"Hazard", false, 0},
  };
  for (const Case& c : cases) {
    const auto curve = ParseCurveData(c.text);
    EXPECT_EQ(curve.has_value(), c.ok) << c.text;
    if (curve) {
      EXPECT_EQ(curve->caption, "Hazard");
      EXPECT_EQ(curve->x.size(), c.points);
    }
  }
  CurveData d{"A curve", {0, 0.5, 1}, {1, -2.25, 1e-7}};
  ASSERT_TRUE(WriteCurveDataFile(Path("C.TMP"), d));
  const auto back = ReadCurveDataFile(Path("C.TMP"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, d.x);
  EXPECT_EQ(back->y, d.y);
  EXPECT_EQ(ReadCurveCaption(Path("C.TMP")).value_or(""), "A curve");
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

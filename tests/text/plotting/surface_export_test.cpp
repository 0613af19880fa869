// The help text and the CSV file the surface viewer writes beside its grid.
#include "text/plotting/surface_export.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tav {
namespace {

std::vector<std::string> ExportLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find("\r\n", i);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(i, end - i));
    i = end + 2;
  }
  return lines;
}

SurfaceGrid Grid() {
  SurfaceGrid g;
  g.xName = "income";
  g.yName = "age";
  g.xMin = -2;
  g.xMax = 2;
  g.yMin = 0.5;
  g.yMax = 1.5;
  g.Mx = 5;
  g.My = 5;
  for (int k = 0; k < 25; ++k) g.values.push_back(k - 3.5);
  return g;
}

TEST(SurfaceExport, HelpTextExplainsTheGrid) {
  const auto lines = ExportLines(SurfaceHelpText(Grid(), "Density, smoothed"));
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[1], "f(x,y) = Density, smoothed");
  EXPECT_EQ(lines[2],
            "The plot data files come in two versions, file PlotData.txt, which is the same as the input file of "
            "Tavolin module SURFVIEW, and file PlotData.csv, which is a spreadsheet file in US style CSV format.");
  EXPECT_EQ(lines[6], "     income");
  EXPECT_EQ(lines[9], "     -2 , 2");
  EXPECT_EQ(lines[10], "     .5 , 1.5");
  EXPECT_EQ(lines[12], "     5 , 5");
  EXPECT_EQ(lines[14], "For i = 1 To 5");
  EXPECT_EQ(lines[15], "     x = -2 + (i-1) * 4 / 4");
  EXPECT_EQ(lines[17], "          y = .5 + (j-1) * 1 / 4");
  EXPECT_EQ(lines[22], "Note that the values of f(x,y) range from -3.5 to 20.5");
  EXPECT_EQ(lines[27], "");
}

TEST(SurfaceExport, CsvHasOneRecordAGridPointXOuter) {
  const auto lines = ExportLines(SurfaceCsvText(Grid(), "Density, smoothed"));
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], "\"x = income\",\"y = age\",\"f(x,y) = Density, smoothed\"");
  EXPECT_EQ(lines[1], "-2,.5,-3.5");
  EXPECT_EQ(lines[2], "-2,.75,-2.5");
  EXPECT_EQ(lines[6], "-1,.5,1.5");
  EXPECT_EQ(lines[25], "2,1.5,20.5");
}

}  // namespace
}  // namespace tav

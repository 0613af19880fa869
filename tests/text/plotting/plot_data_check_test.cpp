// The two plot-data texts users give FILEVIEW: what is accepted, how it is
// read, and the report (record number, message) for each refusal.
#include "text/plotting/plot_data_check.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

const std::string kInvalid = " Data format is invalid! Last valid record: ";

TEST(CurvePlotData, AcceptedTextsAreReadAsGiven) {
  auto r = CheckCurveText("\"My curve\"\r\n1 2\r\n\r\n1 3\r\n  2   -0.5  \r\n1,5E1 .5\r\n");
  ASSERT_TRUE(r.ok) << r.title;
  EXPECT_EQ(r.caption, "My curve");
  EXPECT_EQ(r.x, (std::vector<double>{1, 1, 2, 15}));  // equal x values pass
  EXPECT_EQ(r.y, (std::vector<double>{2, 3, -0.5, 0.5}));

  r = CheckCurveText("c\n1,5 2\n2 3\n3 4");  // a comma as decimal mark, no line end at the end
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.x.front(), 1.5);
}

TEST(CurvePlotData, RefusalsReportWhatAndWhere) {
  struct Case {
    const char* text;
    std::string title;
    bool drop;
  };
  const std::vector<Case> cases = {
      {"c\r\n2 1\r\n1 2\r\n3 3\r\n", " The x variables are not in increasing order!", false},
      {"c\r\n1 1\r\n2 2\r\n", " At least three pairs of x,y values are needed!", true},
      {"c\r\n", kInvalid + "1", true},
      {"", kInvalid + "1", true},
      {"c\r\n1 1\r\n\r\n2 2\r\n1 2 3\r\n", kInvalid + "3", true},  // blank lines do not count
      {"c\r\n1 1\r\n7\r\n", kInvalid + "2", true},
      {"c\r\n1;2\r\n", kInvalid + "1", true},
      {"c\r\n1\t2\r\n", kInvalid + "1", true},
      {"c\r\n1 x\r\n", kInvalid + "1", true},
      {"c\r\n1 1.\r\n", kInvalid + "1", true},
  };
  for (const auto& c : cases) {
    const auto r = CheckCurveText(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.title, c.title) << c.text;
    EXPECT_EQ(r.dropWorkCopy, c.drop) << c.text;
    EXPECT_TRUE(r.message.empty());
  }
}

TEST(CurvePlotData, MoreThan32767PairsAreRefusedNotCut) {
  std::string text = "c\n";
  for (int i = 0; i < 32768; ++i) text += std::to_string(i) + " 1\n";
  const auto r = CheckCurveText(text);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.dropWorkCopy);
  EXPECT_NE(r.title.find("32767"), std::string::npos);
}

std::string Surface(const std::string& counts, int values, const std::string& sep = " ") {
  std::string t = "\"Peak, high\"\r\nx axis\r\ny axis\r\n-2 2\r\n0 1,5\r\n" + counts + "\r\n";
  for (int k = 1; k <= values; ++k) t += std::to_string(k) + (k % 5 == 0 ? "\r\n" : sep);
  return t;
}

TEST(SurfacePlotData, AcceptedGridKeepsXOuterAndIgnoresSurplusValues) {
  auto r = CheckSurfaceText(Surface("5 5", 26) + "junk\r\n");
  ASSERT_TRUE(r.ok) << r.title << r.message;
  EXPECT_EQ(r.caption, "Peak, high");
  EXPECT_EQ(r.grid.xName, "x axis");
  EXPECT_EQ(r.grid.yName, "y axis");
  EXPECT_EQ(r.grid.xMin, -2);
  EXPECT_EQ(r.grid.yMax, 1.5);
  EXPECT_EQ(r.grid.Mx, 5);
  EXPECT_EQ(r.grid.My, 5);
  ASSERT_EQ(r.grid.values.size(), 25u);
  EXPECT_EQ(r.grid.at(1, 2), 8);  // z(2,3)

  // All values on one line, or one a line: the same grid.
  std::string one = "c\r\nx\r\ny\r\n-2 2\r\n0 1.5\r\n5 5\r\n", each = one;
  for (int k = 1; k <= 25; ++k) {
    one += std::to_string(k) + "  ";
    each += "\r\n" + std::to_string(k) + "\r\n";
  }
  EXPECT_EQ(CheckSurfaceText(one).grid.values, r.grid.values);
  EXPECT_EQ(CheckSurfaceText(each).grid.values, r.grid.values);
}

TEST(SurfacePlotData, RefusalsReportWhatAndWhere) {
  struct Case {
    std::string text;
    std::string title, message;
  };
  std::string bad = Surface("5 5", 25);
  bad.replace(bad.find(" 8 "), 3, " abc ");
  const std::vector<Case> cases = {
      {Surface("4 5", 25), kInvalid + "5", ""},
      {Surface("5 5.0", 25), kInvalid + "5", ""},
      {"c\r\nx\r\ny\r\n2 2\r\n0 1\r\n5 5\r\n", kInvalid + "3", ""},  // MinX = MaxX
      {"c\r\nx\r\ny\r\n0 1\r\n\r\n5 5\r\n", kInvalid + "4", ""},     // a blank line 5
      {"c\r\nx\r\n", kInvalid + "2", ""},                            // ends before line 6
      {Surface("5 5", 24), kInvalid + "11", "Number of z(i,j)'s (=24) is less than n x m = 25"},
      {bad, kInvalid + "11", "Entry for z(2,3) = abc not a valid number"},
      {Surface("200 200", 0), " Too many function values: n x m may be at most 32767!", ""},
      {Surface("99999999999999999999 5", 0), " Too many function values: n x m may be at most 32767!", ""},
  };
  for (const auto& c : cases) {
    const auto r = CheckSurfaceText(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.title, c.title) << c.text;
    EXPECT_EQ(r.message, c.message) << c.text;
    EXPECT_TRUE(r.dropWorkCopy);
  }
}

// A number of the grammar that no double holds is refused where it stands,
// not read as 0.
TEST(PlotData, NumbersOutOfRangeAreRefusedWithTheirLine) {
  std::string cell = Surface("5 5", 25);
  cell.replace(cell.find(" 8 "), 3, " 1E+400 ");
  std::string bound = Surface("5 5", 25);
  bound.replace(bound.find("-2 2"), 4, "-2 2E400");
  const struct {
    std::string text;
    bool surface;
    std::string title, message;
  } cases[] = {
      {"c\r\n1 1\r\n2 1E+400\r\n3 3\r\n", false, kInvalid + "2", "The number 1E+400 on line 3 is out of range"},
      {cell, true, kInvalid + "11", "Entry for z(2,3) = 1E+400 on line 8 is out of range"},
      {bound, true, kInvalid + "3", "The bound 2E400 on line 4 is out of range"},
  };
  for (const auto& c : cases) {
    const auto r = c.surface ? CheckSurfaceText(c.text) : CheckCurveText(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.title, c.title) << c.text;
    EXPECT_EQ(r.message, c.message) << c.text;
    EXPECT_TRUE(r.dropWorkCopy);
  }
}

}  // namespace
}  // namespace tav

// The list of guided tours and the titles of tour pages, as TOURS reads them.
#include <gtest/gtest.h>

#include <string>

#include "files/tour_files.h"

namespace tav {
namespace {

TEST(TourFiles, ListPairsNamesWithTitlesAndSaysWhenATitleIsMissing) {
  const TourList list = ParseTourList(
      "\"linfit.htm\"\r\n  \"Guided tour on OLS\"  \r\n\r\n  \r\n\"\"BOXFIT.HTM\"\"\r\nARIMA\nLAST.HTM\r\n");
  EXPECT_EQ(list.entries, (std::vector<TourListEntry>{{"LINFIT.HTM", "Guided tour on OLS"}, {"BOXFIT.HTM", "ARIMA"}}));
  EXPECT_TRUE(list.damaged) << "the last name has no title line";
  const TourList whole = ParseTourList("A.HTM\r\nTitle\r\n\r\n");
  EXPECT_EQ(whole.entries.size(), 1U);
  EXPECT_FALSE(whole.damaged) << "trailing empty lines are no names";
  // A title line may be empty; the next line is a name again.
  EXPECT_EQ(ParseTourList("A.HTM\r\n\r\nB.HTM\r\nb\r\n").entries,
            (std::vector<TourListEntry>{{"A.HTM", ""}, {"B.HTM", "b"}}));
}

TEST(TourFiles, TitleIsTheFirstHeadingsTextFromItsFirstCapitalAOrG) {
  const struct {
    const char* page;
    const char* title;
  } cases[] = {
      {"<html><body>\r\n<h2>Guided tour on OLS</h2>\r\n", "Guided tour on OLS"},
      // An image in front of the heading is no part of it; tags inside go.
      {"<img src=\"x.gif\"><H2><font color=red>A tour</font> of <b>ARIMA</b></H2>", "A tour of ARIMA"},
      // Split over lines: joined with blanks.
      {"<H1>The\r\n  Guided\r\ntour</H1>", "Guided tour"},
      // In the line that opens a heading, level 1 is looked for before level 2.
      {"<H2>Guided two</H2><H1>A one</H1>", "A one"},
      {"<H2>Guided two</H2>\r\n<H1>A one</H1>", "Guided two"},
      {"<H3>Guided three</H3>", "Guided three"},
      // A tag with attributes does not open a heading.
      {"<H2 class=x>Guided</H2>\r\n<H4>Guided four</H4>", "Guided four"},
      {"<H2>Guided but never closed\r\nmore text", "?"},
      {"no heading at all", "?"},
      {"<H2>Tour of OLS</H2>", ""},  // no capital A or G
  };
  for (const auto& c : cases) EXPECT_EQ(TourTitle(c.page), c.title) << c.page;
}

}  // namespace
}  // namespace tav

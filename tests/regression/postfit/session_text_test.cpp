// The session text as the menu shows it: whole when it fits, split when it
// does not, with every line reaching the output text once however often the
// menu is shown.
#include "regression/postfit/session_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

std::vector<std::string> Lines(int n) {
  std::vector<std::string> l;
  for (int i = 1; i <= n; ++i) l.push_back("line " + std::to_string(i));
  return l;
}

TEST(SessionText, FitsWholeOrMovesTheFirstHalfOnce) {
  SessionTextView v = ArrangeSessionText(Lines(2), 0, 100);
  EXPECT_EQ(v.text, "line 1\r\nline 2\r\n");
  EXPECT_TRUE(v.move.empty());
  EXPECT_EQ(v.moved, 0);

  // Seven lines that do not fit: lines 1 to 4 go (7 / 2 rounds to the even 4).
  v = ArrangeSessionText(Lines(7), 0, 20);
  EXPECT_EQ(v.move, (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4"}));
  EXPECT_EQ(v.moved, 4);
  EXPECT_NE(v.text.find("did not fit:\r\n\r\nline 5\r\nline 6\r\nline 7\r\n"), std::string::npos);
  EXPECT_EQ(v.text.find("line 4"), std::string::npos);
  // Five lines give two.
  EXPECT_EQ(ArrangeSessionText(Lines(5), 0, 20).moved, 2);

  // Shown again with two more lines: nothing moved twice; only lines not yet
  // in the output text go there.
  v = ArrangeSessionText(Lines(9), 4, 20);
  EXPECT_TRUE(v.move.empty());
  EXPECT_EQ(v.moved, 4);
  v = ArrangeSessionText(Lines(12), 4, 20);
  EXPECT_EQ(v.move, (std::vector<std::string>{"line 5", "line 6"}));
  EXPECT_EQ(v.moved, 6);

  // Once lines were moved, a text that would fit is still shown from after them.
  v = ArrangeSessionText(Lines(3), 2, 1000);
  EXPECT_TRUE(v.move.empty());
  EXPECT_NE(v.text.find("line 3"), std::string::npos);
  EXPECT_EQ(v.text.find("line 2"), std::string::npos);
}

}  // namespace
}  // namespace tav

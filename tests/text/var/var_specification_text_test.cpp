#include "text/var/var_specification_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav::test {
namespace {

// Lines of ten-character words: "word00001 word00002 ..." (each word nine
// characters and a blank).
std::string Words(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i)
    s += "word" + std::string(5 - std::to_string(i).size(), '0') + std::to_string(i) + " ";
  return s;
}

TEST(VarTextWrap, LongLinesAreCutAfterTheirLastBlankWithinTheWidth) {
  const std::string line = Words(15);  // 150 characters, the last a blank
  const std::vector<std::string> wrapped = WrapVarTextLines({line});
  ASSERT_EQ(wrapped.size(), 3U);
  EXPECT_EQ(wrapped[0], Words(7));  // 70 characters, its last blank kept
  EXPECT_EQ(wrapped[1], Words(14).substr(70));
  EXPECT_EQ(wrapped[2], "word00015");  // the trimmed rest
  std::string joined;
  for (const std::string& piece : wrapped) {
    EXPECT_LE(piece.size(), 70U);
    joined += piece;
  }
  EXPECT_EQ(joined + " ", line);
}

TEST(VarTextWrap, ShortLinesLineEndsAndUnbrokenWordsStayWhole) {
  const std::string unbroken = std::string(72, 'x') + " tail";  // no blank among the first 70
  const std::string exact = std::string(69, 'y') + "z";         // exactly the width
  // A cut just behind the width: the blank at position 70 is not among the first 70.
  const std::string behind = std::string(70, 'a') + " b";
  const std::vector<std::string> in = {"    indented line  ", "\"quoted\"", "", unbroken, exact, behind};
  const std::vector<std::string> expected = {"indented line", "quoted", "", unbroken, exact, behind};
  EXPECT_EQ(WrapVarTextLines(in), expected);
}

TEST(VarTextWrap, TheCutFindsABlankAtTheVeryEndOfTheWidth) {
  const std::string line = std::string(69, 'a') + " " + std::string(10, 'b');
  EXPECT_EQ(WrapVarTextLines({line}), (std::vector<std::string>{std::string(69, 'a') + " ", std::string(10, 'b')}));
}

}  // namespace
}  // namespace tav::test

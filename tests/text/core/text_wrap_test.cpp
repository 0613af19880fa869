// Long texts broken into lines by measure, as message boxes and plot
// headers show them.
#include "text/core/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav {
namespace {

// Every character one unit wide: lines are counted in characters.
double Width(std::string_view s) {
  double w = 0;
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are left out, so a two-byte letter
  // measures 1 and "cafés" measures 5 although it holds 6 bytes.
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++w;
  return w;
}

// In the long path the first 16 characters would end at "long", so the break goes back to the last
// slash and keeps the 12 characters of "/tmp/a/very/". The alphabet has no blank or slash and is
// cut at exactly 10.
TEST(TextWrap, BreaksBetweenWordsAndInsideLongPaths) {
  const struct {
    const char* text;
    double width;
    std::vector<std::string> lines;
  } cases[] = {
      {"short", 20, {"short"}},
      {"", 20, {""}},
      {"Record 2 of file a.csv contains text!", 16, {"Record 2 of file", "a.csv contains", "text!"}},
      {"two  blanks between", 9, {"two", "blanks", "between"}},
      {"  indented text", 12, {"  indented", "text"}},
      {"Record 2 of file /tmp/a/very/long/path/data.csv contains text!",
       16,
       {"Record 2 of file", "/tmp/a/very/", "long/path/", "data.csv", "contains text!"}},
      {"abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
      {"caf\xC3\xA9s \xCE\x94\xCE\x94\xCE\x94\xCE\x94",
       3,
       {"caf", "\xC3\xA9s", "\xCE\x94\xCE\x94\xCE\x94", "\xCE\x94"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> lines = WrapParagraph(c.text, c.width, Width);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) EXPECT_LE(Width(line), c.width) << line;
  }
  // "three four" measures 10 and is split, while "four five" fills the limit of 9 exactly and
  // stays whole.
  EXPECT_EQ(WrapText("one two\r\nthree four five\r\n", 9, Width), "one two\r\nthree\r\nfour five\r\n");
  EXPECT_EQ(WrapText("", 9, Width), "");
}

}  // namespace
}  // namespace tav

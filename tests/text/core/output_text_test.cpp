#include "text/core/output_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tav {
namespace {

TEST(OutputText, WrapText) {
  const struct {
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"alpha beta, gamma", 10, "alpha\r\nbeta,\r\ngamma\r\n"},
      {"abcdefghijkl", 5, "abcde\r\nfghij\r\nkl\r\n"},  // cut inside a word
      {"a b, cd", 4, "a b,\r\ncd\r\n"},                 // ", " lets the comma end a full line
      {"end. Next", 4, "end.\r\nNext\r\n"},             //
      {"one  \r\n   two   \r\n\r\nthree   ", 20, "one\r\ntwo\r\n\r\nthree\r\n"},
      {"  indented first line", 40, "  indented first line\r\n"},
      {"abc\r\n", 10, "abc\r\n\r\n"},  // a final line end is an empty last line
      {"\r\nab", 10, "\r\nab\r\n"},    // a leading line end: one line, not split
      {"   ", 5, ""},
      {"", 5, ""},
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \xC3\xB6\xC3\xB6", 4,
       "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\r\n\xC3\xB6\xC3\xB6\r\n"},
      {"ab\xFF"
       "cd ef",
       5,
       "ab\xFF"
       "cd\r\nef\r\n"},  // a stray byte is one character and survives
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    WrapText(text, c.width);
    EXPECT_EQ(text, c.wrapped) << '"' << c.text << "\" width " << c.width;
  }
}

TEST(OutputText, VectorColumns) {
  const std::vector<double> v = {1, 2.5, -10};
  EXPECT_EQ(VectorText(v, 0, 2, false, ""), "1  \r\n2.5\r\n-10\r\n");
  EXPECT_EQ(VectorText(v, 0, 2, true, "Values"), "Values\r\n1   2.5 -10 \r\n");
  EXPECT_EQ(VectorText(v, 1, 1, true, "   "), "2.5 \r\n");
  // Ten decimals at most, no trailing zeros, no final decimal mark; a value
  // that ten decimals would show with fewer than four significant digits
  // (a variance of a series in small units) in exponent form instead.
  EXPECT_EQ(VectorText({1.0 / 3, 4e-11, 1e20, -6e-11}, 0, 3, false, ""),
            "0.3333333333         \r\n4.00000E-11          \r\n100000000000000000000\r\n-6.00000E-11         \r\n");
  EXPECT_EQ(VectorText({0.0000001, 0.0000000041, 0.000000123456}, 0, 2, true, ""),
            "0.0000001    4.10000E-09  0.0000001235 \r\n");
  EXPECT_EQ(ScientificVectorText({-0.5, 123.456}, 0, 1, true, " t "), " t \r\n-5.00000000E-01  1.23456000E+02 \r\n");
}

TEST(OutputText, MatrixColumns) {
  Eigen::MatrixXd m(2, 3);
  m << 1, -2.5, 7, 10, 0, 7;
  EXPECT_EQ(MatrixText(m, 2, 2, "M"), "M\r\n1    -2.5 \r\n10   0    \r\n");
  EXPECT_EQ(ScientificMatrixText(m, 1, 2, ""), " 1.00000000E+00 -2.50000000E+00 \r\n");
  EXPECT_EQ(ScientificMatrixListItems(m, 2, 1, "Title"),
            (std::vector<std::string>{"Title", " 1.00000000E+00 ", " 1.00000000E+01 "}));
  EXPECT_THROW(MatrixText(m, 3, 1, ""), std::out_of_range);
}

TEST(OutputText, SessionHeaderLines) {
  const std::string dashes(46, '-');
  EXPECT_EQ(SessionHeaderText(false, "June 6, 2012", "Wednesday December 16, 2026", "09:05:01"),
            "Tavolin [June 6, 2012]\r\nSession date: Wednesday December 16, 2026\r\nSession time: 09:05:01\r\n" +
                dashes + "\r\n");
  // Without a release date the product line stands alone; earlier text is
  // separated by an empty line and dashes.
  EXPECT_EQ(SessionHeaderText(true, "", "D", "T"),
            "\r\n" + dashes + "\r\nTavolin\r\nSession date: D\r\nSession time: T\r\n" + dashes + "\r\n");
}

}  // namespace
}  // namespace tav

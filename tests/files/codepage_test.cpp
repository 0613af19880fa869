#include "files/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

TEST(DataSetCodePage, EveryByteComesBackUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(DataSetCodePage, ConvertsBothWays) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  const Case cases[] = {
      {"Gr\u00f6\u00dfe",
       "Gr\xf6\xdf"
       "e"},
      {"\u20ac 5", "\x80 5"},
      {"\u201cq\u201d \u2122", "\x93q\x94 \x99"},
      {"\u0178\u00ff", "\x9f\xff"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
  }
}

TEST(DataSetCodePage, WhatTheCodePageLacksBecomesQuestionMark) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  const Case cases[] = {
      {"\u03c0r\u00b2", "?r\xb2"},  // a character outside the code page
      {"\U0001F600!", "?!"},        // four bytes, one character
      {"a\xc3", "a?"},              // cut-off sequence
      {"\xe2\x82"
       "b",
       "??b"},                  // cut-off sequence before a plain byte
      {"\xc0\xaf", "??"},       // overlong form of "/"
      {"\xed\xa0\x80", "???"},  // a surrogate
      {"\x80x", "?x"},          // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.cp1252;
}

// UTF-16 and UTF-32 without a mark are told by their shape, whatever the
// script: zero bytes only where characters have them, line ends written as
// characters of that width. A stray zero byte in plain text breaks the
// shape; its reader names it.
TEST(TextFileStart, UnicodeWithoutAMarkIsToldByItsShape) {
  using namespace std::string_literals;
  const std::string cjkNames = "\"\0\xA1\x4F\x3C\x68\"\0,\0\"\0\x70\x65\xCF\x91\"\0\r\0\n\0"s;  // "価格","数量"
  const struct {
    std::string start;
    TextStart encoding;
  } cases[] = {
      {"x,y\r\n1,2\r\n", TextStart::Plain},
      {"\xEF\xBB\xBFx,y", TextStart::Utf8Mark},
      {"\xFF\xFEx\0,\0y\0"s, TextStart::Utf16LittleEndian},
      {"\xFE\xFF\0x\0,\0y"s, TextStart::Utf16BigEndian},
      {"x\0,\0y\0\r\0\n\0"s, TextStart::ZeroBytes},              // UTF-16 little-endian without a mark
      {"\0x\0,\0y\0\n"s, TextStart::ZeroBytes},                  // big-endian
      {"x\0\0\0,\0\0\0y\0\0\0\n\0\0\0"s, TextStart::ZeroBytes},  // UTF-32
      {cjkNames + "\x31\0,\0\x32\0"s, TextStart::ZeroBytes},     // CJK names: few zero bytes, the quotes' only
      {"\xA1\x4F\x3C\x68,\0\x70\x65\xCF\x91\n\0"s, TextStart::ZeroBytes},  // unquoted, one zero byte
      {"\x3D\xD8\x00\xDE,\0\n\0"s, TextStart::ZeroBytes},  // a character beyond U+FFFF, as a surrogate pair
      {"x\0"s, TextStart::ZeroBytes},                      // one character of UTF-16
      {"x,y\0\r\n1,2\r\n"s, TextStart::Plain},             // one zero byte at the end of ASCII names
      {"income,\0INCOME\r\n1,2\r\n"s, TextStart::Plain},   // one inside: the line end is no UTF-16
      {"2 0\0\0 with two\r\n"s, TextStart::Plain},         // two side by side
      {"2 0\0\0 with two"s, TextStart::Plain},             // the same without a line end
      {"2 -99\0\r\nx\r\n"s, TextStart::Plain},             // one after the first line's last entry
      {"x\0\0\0,\0y\0\n\0"s, TextStart::Plain},            // a unit of two zero bytes in UTF-16
      {"\x00\xDC\x41\x00\n\0"s, TextStart::Plain},         // a lone low surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(LookAtTextStart(c.start), c.encoding) << c.start.size() << " bytes";
}

}  // namespace
}  // namespace tav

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

// Zero bytes beside most characters are UTF-16 or UTF-32 without a mark; a
// stray one in plain text is no encoding, and its reader names it.
TEST(TextFileStart, ZeroBytesAreAnEncodingOnlyWhereTheyStandBesideTheCharacters) {
  using namespace std::string_literals;
  const struct {
    std::string line;
    TextStart start;
  } cases[] = {
      {"x,y", TextStart::Plain},
      {"\xEF\xBB\xBFx,y", TextStart::Utf8Mark},
      {"\xFF\xFEx\0,\0y\0"s, TextStart::Utf16LittleEndian},
      {"\xFE\xFF\0x\0,\0y"s, TextStart::Utf16BigEndian},
      {"x\0,\0y\0"s, TextStart::ZeroBytes},       // UTF-16 little-endian without a mark
      {"\0x\0,\0y"s, TextStart::ZeroBytes},       // big-endian
      {"x\0\0\0,\0\0\0"s, TextStart::ZeroBytes},  // UTF-32
      {"x\0"s, TextStart::ZeroBytes},             // one character of UTF-16
      {"x,y\0"s, TextStart::Plain},               // one zero byte at the end of ASCII names
      {"income,\0INCOME"s, TextStart::Plain},     // one inside
      {"2 0\0\0 with two"s, TextStart::Plain},    // two among many characters
  };
  for (const auto& c : cases) EXPECT_EQ(LookAtTextStart(c.line), c.start) << c.line.size() << " bytes";
}

}  // namespace
}  // namespace tav

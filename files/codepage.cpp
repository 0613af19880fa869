#include "files/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tav {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char ToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes one UTF-8 sequence at text[pos]; returns its length, or 0 when the
// bytes there do not form a well-formed sequence (overlong forms and
// surrogates included).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char b0 = byte(0);
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (pos + len > text.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// ASCII, which both encodings share and both conversions leave as it is:
// the texts of numbers and most names, copied whole.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else if (b < 0xA0) {
      AppendUtf8(out, kHighControls[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  AppendUtf8AsCp1252(out, text);
  return out;
}

void AppendUtf8AsCp1252(std::string& out, std::string_view text) {
  if (IsAscii(text)) {
    out += text;
    return;
  }
  out.reserve(out.size() + text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(text, pos, cp);
    if (len == 0) {
      out.push_back('?');
      ++pos;
    } else {
      out.push_back(ToCp1252(cp));
      pos += len;
    }
  }
}

std::string FirstCharacterOutsideCp1252(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(text, pos, cp);
    if (len == 0) return std::string(text.substr(pos, 1));
    if (cp != '?' && ToCp1252(cp) == '?') return std::string(text.substr(pos, len));
    pos += len;
  }
  return {};
}

std::string TextFileToUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(bytes, pos, cp);
    if (len == 0) return Cp1252ToUtf8(bytes);
    pos += len;
  }
  return std::string(bytes);
}

namespace {

// Whether the bytes have the shape of UTF-16 (width 2) or UTF-32 (width 4)
// in one byte order, as a file without a byte-order mark shows it: every
// code unit a character (no unit of zero bytes; in UTF-16 surrogates in
// pairs, in UTF-32 nothing beyond U+10FFFF), so that the zero bytes stand
// only where a character's upper bytes are, and every line-end byte is a
// line-end character of its own, as such a file ends its lines. A unit cut
// off at the end of the bytes looked at is left out. lineEnd: whether the
// bytes hold a line-end byte.
bool HasUnicodeShape(std::string_view b, size_t width, bool littleEndian, bool lineEnd) {
  const size_t units = b.size() / width;
  // Without a line end to go by, UTF-16 is taken only where the zero bytes
  // all stand at the upper bytes' places.
  if (width == 2 && !lineEnd)
    for (size_t i = littleEndian ? 0 : 1; i < b.size(); i += 2)
      if (b[i] == '\0') return false;
  bool highSurrogate = false;
  for (size_t u = 0; u < units; ++u) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      const auto byte = static_cast<unsigned char>(b[u * width + (littleEndian ? width - 1 - i : i)]);
      value = value << 8 | byte;
    }
    if (value == 0 || value > 0x10FFFF) return false;
    const bool high = value >= 0xD800 && value <= 0xDBFF, low = value >= 0xDC00 && value <= 0xDFFF;
    if (width == 4 ? high || low : low != highSurrogate) return false;
    highSurrogate = width == 2 && high;
    for (size_t i = 0; i < width; ++i) {
      const char byte = b[u * width + i];
      if ((byte == '\n' || byte == '\r') && value != static_cast<uint32_t>(byte)) return false;
    }
  }
  return units > 0;
}

}  // namespace

TextStart LookAtTextStart(std::string_view start) {
  if (start.starts_with(kUtf8Mark)) return TextStart::Utf8Mark;
  if (start.starts_with("\xFF\xFE")) return TextStart::Utf16LittleEndian;
  if (start.starts_with("\xFE\xFF")) return TextStart::Utf16BigEndian;
  // Without a mark, UTF-16 and UTF-32 are told by their shape: a line of
  // letters of other scripts holds few zero bytes (none but the quotes' and
  // separators'), a line of ASCII letters many. A zero byte or two among
  // plain text break the shape (a line end beside no zero byte, a unit of
  // two zero bytes, a zero byte at each place), and their reader names
  // them where they stand.
  const auto zeros = std::ranges::count(start, '\0');
  if (zeros == 0) return TextStart::Plain;
  // Bytes without a line end show no line-end unit: there a single zero
  // byte proves nothing, unless it is the half of a lone character.
  const bool lineEnd = start.find_first_of("\r\n") != std::string_view::npos;
  if (!lineEnd && zeros < 2 && start.size() > 2) return TextStart::Plain;
  for (const size_t width : {size_t{2}, size_t{4}})
    for (const bool littleEndian : {true, false})
      if (HasUnicodeShape(start, width, littleEndian, lineEnd)) return TextStart::ZeroBytes;
  return TextStart::Plain;
}

std::string TextStartName(TextStart start) {
  switch (start) {
    case TextStart::Utf16LittleEndian:
    case TextStart::Utf16BigEndian:
      return "UTF-16 (Unicode)";
    case TextStart::ZeroBytes:
      return "UTF-16 or UTF-32 (Unicode) without a byte-order mark";
    case TextStart::Plain:
    case TextStart::Utf8Mark:
      break;
  }
  return {};
}

}  // namespace tav

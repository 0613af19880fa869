#pragma once
// The suite's files hold texts in the Windows ANSI code page, one byte a
// character; inside the program texts are UTF-8. These two conversions are
// the only place where the two meet.
#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// Windows-1252 bytes to UTF-8. Every byte has a meaning, so this never fails:
// the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the control characters of the same number, which lets them
// come back unchanged through Utf8ToCp1252.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252, one byte a character. A character the code page
// lacks, and every byte of a malformed UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view text);

// The first character of the UTF-8 text that the code page lacks, as UTF-8
// (a malformed byte alone), or "" when the whole text converts as it is:
// the test a text must pass before it is written where "?" would replace a
// character unnoticed.
std::string FirstCharacterOutsideCp1252(std::string_view text);

// Utf8ToCp1252(text) appended to out, without a string of its own.
void AppendUtf8AsCp1252(std::string& out, std::string_view text);

// A text as a text file from another program holds it: UTF-8 when the
// bytes are well-formed UTF-8 (as text files on this desktop are), else
// Windows-1252 (as older files and programs write them). Plain ASCII is
// both. The readers of files from outside decide each text so, one test.
std::string TextFileToUtf8(std::string_view bytes);

// What the start of a text file (its first bytes, the first line and its
// line end at least where the file has one) says of the encoding: a
// byte-order mark of UTF-8, which a reader skips, or of UTF-16, or the
// shape of UTF-16 or UTF-32 without a mark (ZeroBytes): zero bytes, which
// no text in UTF-8 or Windows-1252 holds, where the upper bytes of
// characters stand, and line ends written as characters of that width. A
// zero byte or two that break that shape are Plain: the reader names them
// where they are.
enum class TextStart { Plain, Utf8Mark, Utf16LittleEndian, Utf16BigEndian, ZeroBytes };
TextStart LookAtTextStart(std::string_view start);
// The bytes of a file's start that its readers hand to LookAtTextStart.
inline constexpr size_t kTextStartBytes = 4096;
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The encoding as a user knows it ("UTF-16 (Unicode)"), for the texts that
// refuse a file the reader cannot read; empty for Plain and Utf8Mark.
std::string TextStartName(TextStart start);

}  // namespace tav

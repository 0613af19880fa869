#pragma once
// The suite's files hold texts in the Windows ANSI code page, one byte a
// character; inside the program texts are UTF-8. These two conversions are
// the only place where the two meet.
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

}  // namespace tav

#pragma once
// The output text that collects the results of all sessions (OUTPUT.TXT in
// the data folder), and the text kept beside it (OUTPUTKEPT.TXT) when an
// append could not be made: that text goes in front of the next append that
// succeeds, so that a write-protected or full disk drops nothing.
// common/session_header.h puts the session header in front of a text.
#include <filesystem>
#include <string>
#include <string_view>

namespace tav {

inline constexpr const char* kOutputTextFile = "OUTPUT.TXT";
inline constexpr const char* kKeptOutputFile = "OUTPUTKEPT.TXT";

// Appends bytes (as they go to disk) to the output text at outputText, after
// any text kept beside it, all in one piece; the kept text is removed once it
// is in. False, with cause, when nothing could be appended.
bool AppendToOutputFile(const std::filesystem::path& outputText, std::string_view bytes, std::string* cause = nullptr);
// Keeps bytes that could not be appended to outputText for the next append
// (after what is kept already). False, with cause, when that fails as well.
bool KeepForOutputFile(const std::filesystem::path& outputText, std::string_view bytes, std::string* cause = nullptr);
// The file that KeepForOutputFile writes for outputText.
std::filesystem::path KeptOutputPath(const std::filesystem::path& outputText);

}  // namespace tav

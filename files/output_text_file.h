#pragma once
// The output text that collects the results of all sessions (OUTPUT.TXT in
// the data folder), and the text kept beside it (OUTPUTKEPT.TXT) when an
// append could not be made: that text goes in front of the next append that
// succeeds, so that a write-protected or full disk drops nothing.
// common/session_header.h puts the session header in front of a text.
//
// A full disk takes no new bytes, but a file can still be renamed: a session
// text that cannot be added to the kept text is renamed into it instead, as
// OUTPUTKEPT.TXT when nothing is kept, else as the next of OUTPUTKEPT2.TXT,
// OUTPUTKEPT3.TXT, ..., which follow it in that order.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr const char* kOutputTextFile = "OUTPUT.TXT";
inline constexpr const char* kKeptOutputFile = "OUTPUTKEPT.TXT";

// Appends bytes (as they go to disk) to the output text at outputText, after
// any text kept beside it, all in one piece; the kept text is removed once it
// is in. False, with cause, when nothing could be appended.
bool AppendToOutputFile(const std::filesystem::path& outputText, std::string_view bytes, std::string* cause = nullptr);
// Keeps bytes that could not be appended to outputText for the next append
// (after what is kept already, in the last of the kept files). The kept file
// written, or nullopt, with cause, when that fails as well; no empty kept
// file is then left behind.
std::optional<std::filesystem::path> KeepForOutputFile(const std::filesystem::path& outputText, std::string_view bytes,
                                                       std::string* cause = nullptr);
// Keeps the file at path, whose text could not be appended to outputText,
// by renaming it to the next kept file (which needs no room on the disk).
// The kept file's path, or nullopt when the rename fails.
std::optional<std::filesystem::path> KeepFileForOutputFile(const std::filesystem::path& outputText,
                                                           const std::filesystem::path& path);
// The kept file that KeepForOutputFile appends to now.
std::filesystem::path KeepTargetPath(const std::filesystem::path& outputText);
// The first file that KeepForOutputFile writes for outputText.
std::filesystem::path KeptOutputPath(const std::filesystem::path& outputText);
// The kept files beside outputText, in the order their texts go in.
std::vector<std::filesystem::path> KeptOutputPaths(const std::filesystem::path& outputText);
// Whether any text is kept for outputText.
bool HasKeptOutput(const std::filesystem::path& outputText);

}  // namespace tav

#pragma once
// The sample selection program's own hand-over files, in the data folder:
// - SIMPLEX.TMP, the simplex form's solution as it shows it: the maximised
//   log-likelihood and the parameters;
// - NELDERMEAD.TMP, the note on the simplex method that the results print.
// Each holds a text as lines ended by CR LF (ASCII: numbers and fixed
// words); the readers also take LF, return the text with its lines joined
// by CR LF and no line end after the last, and never create the file.
#include <filesystem>
#include <string>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kSimplexSolutionFile = "SIMPLEX.TMP";
inline constexpr const char* kSimplexMethodNoteFile = "NELDERMEAD.TMP";

// Replace the file with the text and a line end after it; false on failure
// (the old file then untouched).
bool WriteSimplexSolutionFile(const std::filesystem::path& path, const std::string& text);
bool WriteSimplexMethodNoteFile(const std::filesystem::path& path, const std::string& text);
// A failure, with its cause, when the file is missing, too large or cut
// short (its last line without an end).
ReadResult<std::string> ReadSimplexSolutionFile(const std::filesystem::path& path);
ReadResult<std::string> ReadSimplexMethodNoteFile(const std::filesystem::path& path);

}  // namespace tav

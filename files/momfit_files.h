#pragma once
// The files through which MOMFIT's coefficient form hands the system to its
// instrument form, in the data folder; lines end in CR LF, texts are quoted
// and in the Windows code page:
//   XTEXT.TMP: the coefficient lines, one quoted line each ("0 * X" marks a
//     coefficient set to zero);
//   COMMONB.TMP: the number of parameters common to the equations, a whole
//     number on one line;
//   OUTPUT2.TMP: the lines of the model specification, one quoted line each;
//     MODEL.TMP gets the same lines when the estimation is handed over.
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kCoefficientLinesFile = "XTEXT.TMP";
inline constexpr const char* kCommonParameterCountFile = "COMMONB.TMP";
inline constexpr const char* kModelSpecificationFile = "OUTPUT2.TMP";

// Text files of quoted lines (XTEXT.TMP, OUTPUT2.TMP): the lines as UTF-8
// texts, quotes and outer blanks removed by the reader, which fails, with
// its cause, on a file that is missing or cut short.
bool WriteQuotedLinesFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
ReadResult<std::vector<std::string>> ReadQuotedLinesFile(const std::filesystem::path& path);

bool WriteCommonParameterCount(const std::filesystem::path& path, int count);
// A failure, with its cause, when the file is missing, cut short or empty,
// or its first line is no whole number.
ReadResult<int> ReadCommonParameterCount(const std::filesystem::path& path);

}  // namespace tav

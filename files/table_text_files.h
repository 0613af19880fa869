#pragma once
// The tables the distributions program hands to the text editor, in the
// work folder: the normal distribution function, the t and chi-square
// critical values (one file for both) and the F critical values. Each is
// the table's text in the output text's code page with a line end after
// it, replaced at every write.
#include <filesystem>
#include <string>
#include <string_view>

namespace tav {

inline constexpr const char* kNormalTableFile = "TABLE_N.TMP";
inline constexpr const char* kLevelTableFile = "TABLE_T.TMP";
inline constexpr const char* kFTableFile = "TABLE_F.TMP";

// Writes the table's text to the file of that name in the work folder.
// False, with cause, when it cannot be written.
bool WriteTableTextFile(const std::filesystem::path& workFolder, const char* name, std::string_view text,
                        std::string* cause = nullptr);

}  // namespace tav

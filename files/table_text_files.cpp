/*
 * Converts the UTF-8 text to Windows code page 1252 in memory, then replaces the file in one step.
 */
#include "files/table_text_files.h"

#include "files/codepage.h"
#include "files/file_replace.h"

namespace tav {

bool WriteTableTextFile(const std::filesystem::path& workFolder, const char* name, std::string_view text,
                        std::string* cause) {
  return ReplaceFileContents(workFolder / name, Utf8ToCp1252(text) + "\r\n", {}, cause);
}

}  // namespace tav

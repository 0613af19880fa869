#pragma once
// The files through which the main program hands a text to ABOUT, in the
// work folder:
//   ABOUT.TMP: the caption on line 1, then the text, every line ended by
//     CR LF, in the Windows code page;
//   ABOUTTEXTFONT.TMP: one whole number, 1 asking for the fixed-pitch font;
//   DELETE_TAVOLINDAT.TMP: the data folder the user wants removed, one line.
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kAboutTextFile = "ABOUT.TMP";
inline constexpr const char* kAboutFontFile = "ABOUTTEXTFONT.TMP";
inline constexpr const char* kDeleteDataFolderFile = "DELETE_TAVOLINDAT.TMP";

struct AboutText {
  std::string caption;             // line 1
  std::vector<std::string> lines;  // every further line, UTF-8, line ends removed
};

// The caption line, then the text as it stands (its own line breaks kept),
// ended by CR LF. False when the file cannot be written.
bool WriteAboutText(const std::filesystem::path& path, const std::string& caption, const std::string& text);
// A failure when the file is missing, unreadable or empty. A final line end
// does not make an empty last line.
ReadResult<AboutText> ReadAboutText(const std::filesystem::path& path);

bool WriteAboutTextFont(const std::filesystem::path& path, int flag);
// The first item as an integer; 0 when the file is missing or its first item
// is not an integer.
int ReadAboutTextFont(const std::filesystem::path& path);

bool WriteDataFolderToDelete(const std::filesystem::path& path, const std::string& folder);
// The first line exactly as written (the caller trims it), and the file
// deleted: it asks for one removal only. A failure when the file has no
// readable first line; an unreadable file is deleted all the same, so that
// a later start comes up showing the text alone.
ReadResult<std::string> TakeDataFolderToDelete(const std::filesystem::path& path);

}  // namespace tav

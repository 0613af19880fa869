#pragma once
// The files through which the main program hands a text to ABOUT: ABOUT.TMP
// (the caption, then the text), ABOUTTEXTFONT.TMP (1 asks for the
// fixed-pitch font) and DELETE_TAVOLINDAT.TMP (the data folder the user
// wants removed). All three lie in the work folder.
#include <optional>
#include <string>
#include <vector>

#include "files/session_file_names.h"

namespace tav::about {

struct AboutText {
  std::string caption;             // line 1
  std::vector<std::string> lines;  // every further line, UTF-8, line ends removed
};

// ABOUT.TMP of the work folder; nothing when it is missing or has no first
// line. A final line end does not make an empty last line.
std::optional<AboutText> ReadAboutText(const std::string& workFolder);

// The first item of ABOUTTEXTFONT.TMP as an integer; 0 when the file is
// missing or its first item is not an integer.
int ReadAboutTextFont(const std::string& workFolder);

// The first line of DELETE_TAVOLINDAT.TMP exactly as written (the caller
// trims it), and the file deleted: it asks for one removal only. Nothing
// when the file has no readable first line; an unreadable file is deleted
// all the same, so that a later start comes up showing the text alone.
std::optional<std::string> TakeDataFolderToDelete(const std::string& workFolder);

}  // namespace tav::about

#pragma once
// The small files through which a program hands a picture to one of the
// suite's viewers and names the program the viewer returns to:
// CURVEVIEW.TMP (the curve file to plot, then the program to return to) and
// IMGSHOWRETURNMODULE.TMP (the program the picture viewer returns to, which
// also makes that viewer show pictures only). One quoted item a line, CR LF.
//
// A program named in such a file is started from the main folder, so only a
// plain program name of the suite is accepted: no folder parts, no "." or
// "..". A name that is not one counts as no name, and the viewer returns to
// the main program.
#include <filesystem>
#include <optional>
#include <string>

namespace tav {

inline constexpr const char* kCurveViewFile = "CURVEVIEW.TMP";
inline constexpr const char* kImageViewReturnFile = "IMGSHOWRETURNMODULE.TMP";

// The program name of a line, quotes and blanks removed, when it is a plain
// program name; nullopt otherwise.
std::optional<std::string> SuiteProgramName(const std::string& line);

struct CurveViewHandOver {
  std::string curveFile;                     // relative to the start-up folder, or absolute
  std::optional<std::string> returnProgram;  // line 2, when present and a plain program name
  bool returnLineRead = false;               // line 2 was there (whatever it held)
};

// Replaces the file; false when it cannot be written.
bool WriteCurveViewHandOver(const std::filesystem::path& path, const std::string& curveFile,
                            const std::string& returnProgram);
// nullopt when the file is missing or its first line cannot be read.
std::optional<CurveViewHandOver> ReadCurveViewHandOver(const std::filesystem::path& path);

bool WriteImageViewReturn(const std::filesystem::path& path, const std::string& returnProgram);
// The return program the file names, read and then removed, so that a later
// start of the viewer (from the main menu) is not bound to it. nullopt when
// the file is absent; an empty optional name inside when it held no plain
// program name.
struct ImageViewReturn {
  std::optional<std::string> program;
};
std::optional<ImageViewReturn> TakeImageViewReturn(const std::filesystem::path& path);

}  // namespace tav

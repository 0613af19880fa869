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
// the main program. The curve and surface viewers go further: they return
// only to the programs that hand plots to them.
//
// The surface viewer's files: Plot3D.tmp (the grid, in the data folder when
// it can be written, else in the work folder) and PLOT3DCAPTION.TMP in the
// work folder (the caption, then the program to return to).
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/read_failure.h"
#include "num/plotting/surface_grid.h"

namespace tav {

inline constexpr const char* kCurveViewFile = "CURVEVIEW.TMP";
inline constexpr const char* kImageViewReturnFile = "IMGSHOWRETURNMODULE.TMP";
inline constexpr const char* kSurfaceGridFile = "Plot3D.tmp";
inline constexpr const char* kPlotCaptionFile = "PLOT3DCAPTION.TMP";
// The surface viewer's exports of the grid beside it: a described text and
// a spreadsheet, written from the grid it read.
inline constexpr const char* kSurfaceHelpFile = "Plot3D_Help.tmp";
inline constexpr const char* kSurfaceCsvFile = "Plot3D_CSV.tmp";

// The programs that hand plots to each viewer, the only ones it returns to.
inline constexpr std::array<std::string_view, 2> kCurveViewCallers = {"POSTFIT", "FILEVIEW"};
inline constexpr std::array<std::string_view, 6> kSurfaceViewCallers = {"FLEXMEAN", "SMOOTHFIT", "FLEXDENS",
                                                                        "HUMPVIEW", "FILEVIEW",  "BELLVIEW"};

// The program a line names when it is one of programs, with or without
// ".EXE", in any case; nullopt otherwise.
std::optional<std::string> ReturnProgramAmong(const std::string& line, std::span<const std::string_view> programs);

// The program name of a line, quotes and blanks removed, when it is a plain
// program name; nullopt otherwise.
std::optional<std::string> SuiteProgramName(const std::string& line);

struct CurveViewHandOver {
  std::string curveFile;                     // relative to the start-up folder, or absolute
  std::optional<std::string> returnProgram;  // line 2, when present and a caller of the curve viewer
  bool returnLineRead = false;               // line 2 was there (whatever it held)
};

// Replaces the file; false when it cannot be written.
bool WriteCurveViewHandOver(const std::filesystem::path& path, const std::string& curveFile,
                            const std::string& returnProgram);
// A failure when the file is missing or its first line cannot be read or
// names no file.
ReadResult<CurveViewHandOver> ReadCurveViewHandOver(const std::filesystem::path& path);

bool WriteImageViewReturn(const std::filesystem::path& path, const std::string& returnProgram);
// The return program the file names, read and then removed, so that a later
// start of the viewer (from the main menu) is not bound to it. A failure
// when the file is absent; an empty optional name inside when it held no
// plain program name.
struct ImageViewReturn {
  std::optional<std::string> program;
};
ReadResult<ImageViewReturn> TakeImageViewReturn(const std::filesystem::path& path);

// Plot3D.tmp: the axis names, the bounds, the counts, then one value a line.
bool WriteSurfaceGrid(const std::filesystem::path& path, const SurfaceGrid& grid);
// Reads the file item by item (an item ends at a comma or a line end, a
// quoted text at its closing quote on its line), so that however a writer
// spreads the items over lines they are read alike. A failure, with its
// cause (the line where it is found), when the file cannot be read, is beyond
// the hand-over limits or cut short (its last line has no end), an item is
// missing or is no finite number where one belongs, the counts are below 2,
// not whole or more than 32767 values, or more values follow than they give.
ReadResult<SurfaceGrid> ReadSurfaceGrid(const std::filesystem::path& path);

// PLOT3DCAPTION.TMP.
bool WritePlotCaption(const std::filesystem::path& path, const std::string& caption, const std::string& returnProgram);
struct PlotCaption {
  std::string caption;                       // empty when the file or its line is missing
  std::optional<std::string> returnProgram;  // a caller of the surface viewer, else none
};
PlotCaption ReadPlotCaption(const std::filesystem::path& path);

}  // namespace tav

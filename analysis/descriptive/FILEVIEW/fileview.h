#pragma once
// FILEVIEW: plot data that the user brings as text, from a file or pasted,
// checked against one of the two plot-data formats and handed to the curve
// viewer or the surface viewer, which return to FILEVIEW.
#include <filesystem>
#include <string>

namespace tav::fileview {

struct FileViewState {
  int SurfaceFormat = 0;  // 0: y = f(x); 1: z = f(x, y)
  int SearchMode = 0;     // 1: the search-and-paste window opens in file-search mode
  std::string PlotDataPath;
  std::string PlotCaption;
};
FileViewState& F();

void RegisterForms();

// The format descriptions, one line each, CR LF after each.
std::string CurveFormatText();
std::string SurfaceFormatText();

}  // namespace tav::fileview

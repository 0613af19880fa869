#pragma once
// Picture print and edit help: the side form APicPrn that a plot window
// opens. It saves the plot (Picture1 of the current main form) as a bitmap
// in the work folder and offers to open it in the desktop's image program.
#include <string>

#include "files/session_file_names.h"

namespace tav {

// Registers APicPrn with the form registry (done for every program by RunModule).
void RegisterPictureHelp();

// 1 when TAVOLIN.DAT of the current folder could be written, else 0. The
// probe (TAVOLIN.DAT/EXIST.TMP) is written once per program; later calls
// give the remembered answer.
int DataFolderWritable();
// Where the surface grid is handed to the surface viewer and read by it
// (and the file viewer's other hand-overs with it): the data folder (in its
// spelling on disk) when it can be written, else the work folder.
std::string SurfaceGridFolder();
// A file of that folder as messages name it: "TAVOLIN.DAT\Plot3D.tmp" in the
// data folder, its path in the work folder.
std::string SurfaceGridShownName(const std::string& name);
// Why the surface grid or the caption handed with it could not be written,
// as a message puts it after the words (" (No space left on device)").
std::string SurfaceFilesCause();

}  // namespace tav

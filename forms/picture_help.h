#pragma once
// Picture print and edit help: the side form APicPrn that a plot window
// opens. It saves the plot (Picture1 of the current main form) as a bitmap
// in the work folder and offers to open it in the desktop's image program.

namespace tav {

// The bitmap handed to the image program, in the work folder.
inline constexpr const char* kBitmapFile = "BITMAP.TMP";
// The probe file written into the data folder.
inline constexpr const char* kExistProbeFile = "EXIST.TMP";

// Registers APicPrn with the form registry (done for every program by RunModule).
void RegisterPictureHelp();

// 1 when TAVOLIN.DAT of the current folder could be written, else 0. The
// probe (TAVOLIN.DAT/EXIST.TMP) is written once per program; later calls
// give the remembered answer.
int DataFolderWritable();

}  // namespace tav

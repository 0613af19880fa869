#pragma once
// The names of session files whose contents are no format of the suite's
// own (a bitmap, a probe, a copy of a user's file) or whose reader and
// writer still sit with the one program that uses them. Every other
// hand-over file's name is defined beside its reader and writer in files/.
namespace tav {

// The work folder's copy of the start-up folder's STARTDIR.
inline constexpr const char* kStartDirCopyFile = "STARTDIR.TMP";

// The bitmap handed to the image program, in the work folder.
inline constexpr const char* kBitmapFile = "BITMAP.TMP";
// The probe file written into the data folder.
inline constexpr const char* kExistProbeFile = "EXIST.TMP";

// The session's hand-over files, as the clean-ups delete them from the data
// folder and the work folder.
inline constexpr const char* kHandOverFilePattern = "*.TMP";

// A data set made from the current one (merged with another, or with a
// series added) is written in the work folder under these names before it
// replaces the data folder's pair: the values, the names and their CSV copy,
// in the layout of INPUT1.RAN, INPUT2.RAN and INPUT.CSV.
inline constexpr const char* kNewValuesFile = "INPUT1.TMP";
inline constexpr const char* kNewNamesFile = "INPUT2.TMP";
inline constexpr const char* kNewCsvFile = "INPUTCSV.TMP";
// The ending of a staged data set file's name while it is being written
// (INPUT1.RAN.TMP beside INPUT1.RAN).
inline constexpr const char* kBeingWrittenSuffix = ".TMP";

// The clean copy of the last drawing of a plot window, in the data folder.
inline constexpr const char* kCleanPictureFile = "BMP.TMP";

// The probe files written and removed to learn whether a folder can be
// written: the work folder and the main folder (TMP.TMP), the main folder's
// TEMP when the installation is incomplete (Test.tmp).
inline constexpr const char* kWriteProbeFile = "TMP.TMP";
inline constexpr const char* kInstallationProbeFile = "Test.tmp";

// CROSSTAB's table in the data folder, as text for the editor, as a
// spreadsheet and as space-delimited values.
inline constexpr const char* kCrossTableTextFile = "CROSSTAB.TMP";
inline constexpr const char* kCrossTableCsvFile = "TMP.CSV";
inline constexpr const char* kCrossTableValuesFile = "SDT_DATA.TMP";

// FILEVIEW's copy of the file it shows.
inline constexpr const char* kFileViewCopyFile = "TEMP.TMP";
// SHEETCUT's copy of the CSV file it cuts a subsample from, in the work
// folder: the records are counted and drawn from the same copy.
inline constexpr const char* kSheetCutCopyFile = "CSV1.TMP";
// RECODE's definition of its last linear or multiplicative combination, in
// the data folder: written before the values are computed, copied to the
// output text once the new variable is in the data set. Its name is
// RECODE's own, so that no other program's scratch text takes its place.
inline constexpr const char* kCombinationDefinitionFile = "RECODECOMB.TMP";

// The descriptive plots' files, relative to the start-up folder.
inline constexpr const char* kEchoscanPlotFile = "TAVOLIN.DAT\\ECHOSCAN.TMP";
inline constexpr const char* kEchoscanPartialPlotFile = "TAVOLIN.DAT\\PECHOSCAN.TMP";
inline constexpr const char* kSpectraPlotFile = "TAVOLIN.DAT\\SPECTRA.TMP";

// The nonlinear programs: the start values typed last and the last result
// (data folder); in a moment model, the names of the estimated conditional
// moment functions and of the unconditional moments, one quoted line each.
inline constexpr const char* kStartValuesFile = "STARTVAL.TMP";
inline constexpr const char* kLastResultFile = "SVTMP.TMP";
inline constexpr const char* kMomentFunctionNamesFile = "CURVMOM_M1.TMP";
inline constexpr const char* kMomentNamesFile = "CURVMOM_M2.TMP";

// POSTFIT: the mark that the ARCH test has been run, and the session text
// lines moved out of the menu's text box.
inline constexpr const char* kArchDoneFile = "ARCHDONE.TMP";
inline constexpr const char* kMovedLinesFile = "OUTPUTMOVED.TMP";

}  // namespace tav

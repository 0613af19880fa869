#pragma once
// Which menu items the main program offers: by the user level and feature
// switches, by the data folder and the current data set, by the
// installation, and the optional Miscellaneous menu. Plain functions on the
// menu tree, so the rules can be checked without a window.
#include <string>
#include <vector>

#include "common/level_switches.h"
#include "main/TAVOLIN/menu_tree.h"

namespace tav {

// What the start-up folder's data folder holds.
struct DataFolderState {
  std::string dataFolderPath;   // start-up folder + TAVOLIN.DAT
  bool folderExists = false;    // a folder of that name, whatever it holds
  bool folderFound = false;     // the folder exists and holds both data-set files
  bool dataSetPresent = false;  // INPUT1.RAN and INPUT2.RAN seen
  bool outputPresent = false;   // OUTPUT.TXT seen
  bool picturePresent = false;  // a file whose name contains ".BMP"
  // A data-set file of the folder that is there but no file that can be
  // read ("INPUT1.RAN is not a regular file"); empty when none.
  std::string unusable;
};

struct AvailabilityInputs {
  LevelSwitchValues switches{};
  DataFolderState folder;
  // Only when folder.dataSetPresent: whether the header could be read, and what it says.
  bool headerRead = false;
  int dataType = 0;       // 0 cross-section, 1 to 4 time series
  int variableCount = 0;  // k
  bool ownWorkFolder = false;
  // The portable-drive preparation LIBSETUP is in the main folder: it copies
  // the suite with an uninstall log's system files or without them.
  bool portableCopyPresent = false;
  bool upgradeFolderWritable = true;
};

// Steps 3 to 17 of the menu refresh, on a reset tree: disables or hides what
// the inputs do not allow. Returns whether a data set counts as present.
bool ApplyAvailabilityRules(MenuTree& tree, const AvailabilityInputs& in);

// One record of MISCELLANEOUSPROGS.TXT.
struct MiscellaneousRecord {
  std::string program;  // file name in the main folder
  std::string caption;
  int kind = -1;  // 0 cross-section programs, 1 time-series programs, other: never enabled
};

struct MiscellaneousInputs {
  bool researchOn = false;                   // level switch 23
  bool aboutFilePresent = false;             // MISCELLANEOUS.TXT has a line
  bool listPresent = false;                  // MISCELLANEOUSPROGS.TXT has a line
  std::vector<MiscellaneousRecord> records;  // at most nine are used
  bool dataSetPresent = false;
  int dataType = 0;
};

// A program file name that stays inside the main folder: no folder parts,
// not "." or "..", not empty.
bool IsPlainProgramName(const std::string& name);

// Shows the Miscellaneous menu with one entry per usable record. A record
// whose program name leaves the main folder, or whose caption is already the
// caption of another item (it would take that item's command), is not
// offered. Returns the program name kept for entries 1 to 9 (empty for an
// entry that is not offered).
std::vector<std::string> BuildMiscellaneousMenu(MenuTree& tree, const MiscellaneousInputs& in);

// The first nine records of a list file; values as the list reader gives
// them, trimmed, one outer double quote removed at each end.
std::vector<MiscellaneousRecord> ReadMiscellaneousRecords(const std::string& path);

}  // namespace tav

#include "main/TAVOLIN/main_session.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/handover_set.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/dataset_description.h"
#include "files/about_files.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "files/write_failure.h"
#include "main/TAVOLIN/main_numbers.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace fs = std::filesystem;

MainState& M() {
  static MainState m;
  return m;
}

namespace {

void SaveWindowState() {
  ui::Form* frame = ui::FrameWindow();
  if (M().ScreenScale <= 1) return;
  WriteFullSize(S().FullSize);
  if (frame) SaveWindowPos(*frame);
}

}  // namespace

void SetStartFolder() { EnterStartFolder(); }

void CheckDataFolder() {
  SetStartFolder();
  M().folder = ScanDataFolder(S().StartFolder);
}

void SetMenuAvailability() {
  MainState& m = M();
  Session& s = S();
  m.tree.ResetMenuItems();
  CheckDataFolder();

  AvailabilityInputs in;
  in.switches = s.LevelSwitches;
  in.folder = m.folder;
  // No hand-over file of an earlier analysis survives a menu refresh, but
  // the set of the last estimation on the current data set does: the
  // programs of the Miscellaneous menu work on it, and after them POSTFIT.
  // A new estimation clears it at its start, and leaving the suite with the
  // other session files.
  if (m.folder.folderFound && !HandOverSetOfCurrentDataSet(m.folder.dataFolderPath))
    ui::DeleteMatching(m.folder.dataFolderPath, kHandOverFilePattern);
  if (m.folder.dataSetPresent) {
    if (const auto header = ReadDataSetHeader(InFolder(m.folder.dataFolderPath, kValuesFileName))) {
      const DataSetHeader& h = *header;
      in.headerRead = true;
      in.dataType = h.dataType;
      in.variableCount = h.k;
      KeepAsSessionHeader(h);
    }
  }
  in.ownWorkFolder = s.OwnWorkFolder == 1;
  in.portableCopyPresent = ui::MatchFiles(s.MainFolder, "LIBSETUP").size() == 1;
  // The upgrades write into the main folder's TEMP folder.
  const std::string temp = ui::JoinPath(s.MainFolder, "TEMP");
  in.upgradeFolderWritable = WriteTest(ui::JoinPath(temp, "TempTest.txt"));
  m.DataSetPresent = ApplyAvailabilityRules(m.tree, in) ? 1 : 0;
  m.variableCount = in.variableCount;

  MiscellaneousInputs mi;
  mi.researchOn = s.LevelSwitches[ResearchTools] == 1;
  mi.aboutFilePresent = NonEmptyFileExists(InFolder(s.MainFolder, "MISCELLANEOUS.TXT")) == 1;
  const std::string list = InFolder(s.MainFolder, "MISCELLANEOUSPROGS.TXT");
  mi.listPresent = NonEmptyFileExists(list) == 1;
  if (mi.aboutFilePresent && mi.listPresent && mi.researchOn) mi.records = ReadMiscellaneousRecords(list);
  mi.dataSetPresent = m.DataSetPresent == 1;
  mi.dataType = in.dataType;
  m.miscPrograms = BuildMiscellaneousMenu(m.tree, mi);
  m.flat = FlattenMenuTree(m.tree);
}

void SetNoviceLevel(int subLevel) {
  SetNoviceSwitches(S().LevelSwitches, subLevel);
  M().tree.SetLevelCaptions(0);
  SetMenuAvailability();
}

void SetIntermediateLevel() {
  SetIntermediateSwitches(S().LevelSwitches);
  M().tree.SetLevelCaptions(1);
  SetMenuAvailability();
}

void SetAdvancedLevel() {
  SetAdvancedSwitches(S().LevelSwitches);
  M().tree.SetLevelCaptions(2);
  SetMenuAvailability();
}

void SetResearchLevel() {
  SetResearchSwitches(S().LevelSwitches);
  M().tree.SetLevelCaptions(3);
  SetMenuAvailability();
}

namespace {

// Every program started from here reads the user's level from Global.var:
// one that cannot be written leaves it the level saved before, and the user
// is told so.
void SayUnwrittenLevels(const std::string& starting) {
  if (WriteLevelSwitches()) return;
  ShowMessage("The file " + InFolder(S().WorkFolder, kGlobalVarFile) + " cannot be written" +
                  WriteFailureSuffix(InFolder(S().WorkFolder, kGlobalVarFile)) + ". " + starting +
                  " starts with the user level saved before.",
              0, ProgramName());
}

}  // namespace

bool LaunchProgram(const std::string& programPath) {
  Session& s = S();
  M().LaunchInProgress = 1;
  SaveWindowState();
  const std::string path(TrimBlanks(programPath));
  SayUnwrittenLevels("Program " + path);
  if (s.TestRun == 1) {
    const std::string file = fs::path(path).filename().string();
    const int answer = MessageBox(
        "Tavolin runs as a test run. Do you want to end " + ProgramName() + " and start " + file + " yourself?", 4,
        ProgramName());
    if (answer == kYes) EndMainProgram();
  }
  if (NonEmptyFileExists(path) != 1) {
    // Linux paths are case-sensitive: the path is shown as it is spelled.
    ShowMessage("Program " + path + " not found!", 0, ProgramName());
    M().LaunchInProgress = 0;
    return false;
  }
  DeleteActiveModule();
  std::vector<std::string> args;
  if (UpperCase(s.MainFolder) != UpperCase(s.WorkFolder)) args.push_back(s.WorkFolder);
  std::string cause;
  if (!ui::StartProgram(path, args, &cause)) {
    // The file is there but cannot be run: the main program stays, guard and all.
    WriteActiveModule();
    ShowMessage("Program " + path + " could not be started" + CauseSuffix(cause) + "!", 0, ProgramName());
    M().LaunchInProgress = 0;
    return false;
  }
  ui::ExitProgram(0);
}

void EndMainProgram() {
  std::error_code ec;
  fs::remove(InFolder(S().WorkFolder, kActiveModuleFile), ec);
  ui::ExitProgram(0);
}

void ExitSession() {
  Session& s = S();
  if (M().ScreenScale > 1) {
    if (ui::Form* frame = ui::FrameWindow()) {
      if (frame->windowState() == 0) s.FullSize = 0;
      if (frame->windowState() == 2) s.FullSize = 1;
    }
  }
  SaveWindowState();
  ui::SetScreenMousePointer(0);
  RemoveSessionFiles(s.MainFolder, s.WorkFolder, InFolder(s.StartFolder, kDataFolder), M().ReloadFlag == 1);
  EndMainProgram();
}

void WriteFullSize(int flag) { WriteFullSizeFile(InFolder(S().WorkFolder, kFullSizeFile), flag); }

// Only the font of the about text: a failure leaves the standard font.
void WriteAboutTextFont(int flag) { tav::WriteAboutTextFont(InFolder(S().WorkFolder, kAboutFontFile), flag); }

void ShowTextInAbout(int removeFlag) {
  const std::string work = S().WorkFolder;
  const std::string removal = InFolder(work, kDeleteDataFolderFile);
  std::error_code ec;
  if (removeFlag == 1) {
    WriteDataFolderToDelete(removal, InFolder(S().StartFolder, kDataFolder));
  } else {
    fs::remove(removal, ec);
  }
  WriteAboutText(InFolder(work, kAboutTextFile), M().aboutCaption, M().aboutText);
  LaunchProgram(ProgramPath("ABOUT"));
  ui::SetScreenMousePointer(0);
}

void ShowCurrentInputFile(int removeFlag) {
  MainState& m = M();
  m.aboutCaption = "Input files in folder " + S().StartFolder;
  CheckDataFolder();
  const std::string folder = m.folder.dataFolderPath;
  if (m.folder.folderFound) {
    m.aboutCaption = "Current input file in folder " + folder;
    const std::string values = InFolder(folder, kValuesFileName), names = InFolder(folder, kNamesFileName);
    // The main program writes the numbers of the description in the general form.
    const DataSetDescription d = DescribeDataSetText(values, names, MainNumToText);
    if (d.ok() && d.commentFailure) {
      ShowMessage("Error encountered while reading file " + names + CauseSuffix(d.commentFailure->cause), 0,
                  "Fatal error in Tavolin module " + ProgramName());
      EndMainProgram();
    }
    if (d.ok()) {
      m.aboutText = d.text;
    } else {
      m.aboutText = "Files " + values + " and/or " + names + " are missing or corrupt" +
                    CauseSuffix(DescriptionFailureText(*d.failure)) + "! " + kCrLf +
                    "Quit TAVOLIN, remove all files in folder TAVOLIN.DAT, " + "and start TAVOLIN again." + kCrLf;
      m.aboutCaption = "About the current input file";
      removeFlag = 0;
    }
  } else {
    m.aboutCaption = "Current input file";
    m.aboutText = "There is no folder " + folder + ", and consequently also no current input file! " +
                  "Therefore, you have to start a new session. Open 'File > Get data' to begin a new Tavolin session.";
    removeFlag = 0;
  }
  WriteAboutTextFont(1);
  ShowTextInAbout(removeFlag);
}

void RunSuiteUpdater() {
  Session& s = S();
  const std::string temp = ui::JoinPath(s.MainFolder, "TEMP");
  MakeDirPath(temp);
  // The installation check starts the updater before the work folder is
  // known: the work folder's session files are then left alone, since an
  // empty folder name would put them into whatever folder is current.
  const bool workFolderKnown = !s.WorkFolder.empty();
  auto fail = [workFolderKnown] {
    M().tree.enable("SuitePatch", false);
    // The main program runs on: its guard comes back.
    if (workFolderKnown) WriteActiveModule();
  };
  if (!WriteFullSizeFile(InFolder(temp, kUpdaterFullSizeFile), S().FullSize)) {
    M().tree.enable("SuitePatch", false);
    return;
  }
  if (workFolderKnown) DeleteActiveModule();
  std::error_code ec;
  const std::string copy = ui::JoinPath(s.MainFolder, "SUITEPATCH2");
  fs::copy_file(ProgramPath("SUITEPATCH"), copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return fail();
  if (workFolderKnown) {
    SaveWindowState();
    SayUnwrittenLevels("The updater");
  }
  if (!ui::StartProgram(copy, {})) return fail();
  ui::ExitProgram(0);
}

void RunToursUpdater() {
  Session& s = S();
  const std::string temp = ui::JoinPath(s.MainFolder, "TEMP");
  MakeDirPath(temp);
  const std::string probe = InFolder(temp, "TavolinPath.txt");
  std::error_code ec;
  const bool writable = WriteLines(probe, {Quoted(s.MainFolder)}) && fs::remove(probe, ec) &&
                        WriteFullSizeFile(InFolder(temp, kUpdaterFullSizeFile), S().FullSize);
  if (!writable) {
    M().tree.enable("SuitePatchTours", false);
    return;
  }
  DeleteActiveModule();
  SaveWindowState();
  SayUnwrittenLevels("The updater");
  if (!ui::StartProgram(ProgramPath("WALKPATCH"), {})) {
    M().tree.enable("SuitePatchTours", false);
    WriteActiveModule();
    ui::SetScreenMousePointer(0);
    return;
  }
  ui::ExitProgram(0);
}

void ShowNoDataMessage() {
  const std::string work = S().WorkFolder;
  const std::string marker = InFolder(work, "NODATA.MSG");
  if (NonEmptyFileExists(marker, true) == 1) return;
  // The data folder as the menu's availability just found it.
  if (M().folder.dataSetPresent) return;
  // A data folder that is there, empty or with a data set that cannot be
  // used, is not said to be missing.
  const std::string unusable = M().folder.unusable;
  const std::string what =
      !unusable.empty()         ? "whose data set in the sub-folder TAVOLIN.DAT cannot be used: " + unusable + ". "
      : M().folder.folderExists ? std::string(
                                      "whose sub-folder TAVOLIN.DAT holds no data set (INPUT1.RAN and "
                                      "INPUT2.RAN). ")
                                : std::string("which does not contain a sub-folder TAVOLIN.DAT. ");
  const std::string text = "The current start-up folder is " + kCrLf + S().StartFolder + kCrLf + what +
                           "Therefore, all the features that need data are disabled. " + kCrLf +
                           "Click the File menu and read and follow the instructions " + "on how to import data." +
                           kCrLf + kCrLf + "Do you want to see this message next time?";
  if (MessageBox(text, 4, "No data") != kNo) return;
  if (!WriteLines(marker, {Quoted("Don't show me the 'no data message' anymore!")})) {
    ShowMessage("The file NODATA.MSG could not be placed in folder " + kCrLf + work + kCrLf +
                    "so you will get the \"no data message\" again next time.",
                0, "No data");
    return;
  }
  ShowMessage("A file NODATA.MSG has been placed in folder " + kCrLf + work + kCrLf +
                  "indicating that you do not wish to see the \"no data message\" anymore. " +
                  "However, if you take the guided tour for first time Tavolin users this file will be removed, " +
                  "hence you will get the message again if you start up Tavolin in a folder that does not contain "
                  "a sub-folder TAVOLIN.DAT",
              0, "No data");
}

}  // namespace tav

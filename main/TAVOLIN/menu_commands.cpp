/*
 * Turns a chosen menu caption into an action. DispatchMenuCaption finds the table row for the
 * caption, RunMenuCommand carries it out, and the menu is then flattened and rebuilt from the
 * tree. The commands share the state behind M() and S(): the tree, the folders, and the caption
 * and text for the about window. Several commands change the tree themselves, for example when a
 * program cannot be started, which is why the rebuilding comes last.
 */
#include "main/TAVOLIN/menu_commands.h"

#include <filesystem>
#include <fstream>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "data/intake_routines.h"
#include "files/codepage.h"
#include "files/database_mode_file.h"
#include "files/list_file.h"
#include "files/output_text_file.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "files/write_failure.h"
#include "main/TAVOLIN/main_session.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/documents/document_texts.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

// A program of the main folder; its item is disabled when the file is missing.
void LaunchItem(const std::string& path, const std::string& item) {
  ui::SetScreenMousePointer(0);
  // When the launch reports failure, only the tree is changed here; the drawn menu follows when
  // DispatchMenuCaption rebuilds it.
  if (!LaunchProgram(path)) M().tree.enable(item, false);
  ui::SetScreenMousePointer(0);
}

// A failure has been told by the browser's own message.
void OpenPage(const std::string& address) { OpenWithBrowser(nullptr, address); }

// Mode 1 means retrieving and belongs to the item InputDataBase; any other value means viewing or
// editing and belongs to DataBaseRun.
void LaunchDatabase(int mode) {
  M().databaseMode = static_cast<int16_t>(mode);
  const std::string path = InFolder(S().WorkFolder, kDatabaseModeFile);
  // The mode file has to be written before the launch. If that fails, the program is not started
  // and its item stays enabled, so the user can try again.
  if (!WriteDatabaseModeFile(path, mode == 1 ? DatabaseMode::Retrieve : DatabaseMode::ViewOrEdit)) {
    ShowMessage(
        "The file " + path + " cannot be written" + WriteFailureSuffix(path) + "! The database program is not started.",
        0, ProgramName());
    return;
  }
  LaunchItem(ProgramPath("DATABASE"), mode == 1 ? "InputDataBase" : "DataBaseRun");
}

void ViewOutputText() {
  const std::string path = InFolder(InFolder(S().StartFolder, kDataFolder), kOutputTextFile);
  ShowInTextEditor(path);
}

void EraseOutputText() {
  const std::string path = InFolder(InFolder(S().StartFolder, kDataFolder), kOutputTextFile);
  // Only a file with content leads to the question and the deletion. A missing or empty one goes
  // straight to disabling the two items, as there is nothing to view or erase.
  if (NonEmptyFileExists(path, true) == 1) {
    if (MessageBox("Are you sure that you want to delete file " + path + "?", 4, "Erasing output file") != kYes) return;
    std::error_code ec;
    // The overload with an error code is used so that a refused deletion comes back as false and
    // not as an exception.
    if (!fs::remove(path, ec)) {
      // The items stay: the file is still there.
      ShowMessage("File " + path + " could not be deleted!", 0, "Erasing output file");
      return;
    }
  }
  M().tree.enable("OutputErase", false);
  M().tree.enable("OutputNotepad", false);
}

namespace {
// Where no browser can be opened, a page shipped in the main folder is read
// in the text viewer instead.
void ShowDocumentAsText(const std::string& page, const std::string& caption) {
  std::string html;
  ReadRegularFile(page, html, 1 << 20);
  M().aboutCaption = caption;
  M().aboutText = PlainTextOfRichText(html);
  WriteAboutTextFont(0);
  ShowTextInAbout(0);
}
}  // namespace

// Prefers the HELP.HTM in the main folder and falls back to the page under the home address. With
// a shipped page, a browser that fails leads to the text viewer; without one, the ended callback
// does nothing and the failure message is left to the browser opening.
void ShowHelp() {
  const std::string page = InFolder(S().MainFolder, "HELP.HTM");
  const bool shipped = NonEmptyFileExists(page) == 1;
  const std::string address = shipped ? page : M().homeAddress + "TavolinTours/HELP.HTM";
  const std::string where =
      "If the Help page is not visible, look for the web browser's window in the desktop's list of open windows.";
  // Where no browser shows it, the page shipped is read as a text; only
  // where none is shipped is the failure said.
  AroundOpen around;
  around.quiet = shipped;
  // The callbacks capture copies, so they do not depend on this function's local variables if they
  // run after it has returned.
  around.opened = [where] { ShowMessage(where, 0, "Where is the Help page?"); };
  around.ended = [page, shipped](bool shown) {
    if (!shown && shipped) ShowDocumentAsText(page, "Help");
  };
  OpenWithBrowser(nullptr, address, std::move(around));
}

void ShowHowToGetData() {
  const std::string work = S().WorkFolder;
  std::error_code ec;
  // The error code is ignored on purpose of flow: a NODATA.MSG that does not exist is no obstacle
  // to showing the page.
  fs::remove(InFolder(work, "NODATA.MSG"), ec);
  ui::DeleteMatching(work, "*.NOT");
  const std::string page = InFolder(S().MainFolder, "DATA.HTM");
  // Unlike the help page, this one has no web address to fall back on, so a missing file leads to
  // the updater.
  if (NonEmptyFileExists(page) != 1) {
    ShowMessage("File " + page + " is missing! Please upgrade Tavolin to the latest version.", 0, "Missing file");
    RunSuiteUpdater();
    return;
  }
  AroundOpen around;
  // Always quiet, because at this point the page is known to exist and can be shown as text if no
  // browser opens.
  around.quiet = true;
  around.ended = [page](bool shown) {
    if (!shown) ShowDocumentAsText(page, "How to get data");
  };
  OpenWithBrowser(nullptr, page, std::move(around));
}

void TestExcel() {
  ui::SetScreenMousePointer(0);
  QuitAutomationObject();
  const std::string path = ui::JoinPath(S().WorkFolder, "TEST.CSV");
  ShowMessage("The CSV file to be opened is " + path, 0, "Spreadsheet test");
  // A failed write returns before FindExcel is disabled, so the test can be repeated once the file
  // can be written.
  if (!WriteLines(path, {"Test"})) {
    ShowMessage("The file " + path + " cannot be written" + WriteFailureSuffix(path) + "!", 0,
                "Spreadsheet test failure");
    ui::SetScreenMousePointer(0);
    return;
  }
  if (OpenInExcel(path) == 0)
    ShowMessage("Tavolin could not find a spreadsheet program!", 0, "Spreadsheet test failure");
  // Reached whether or not a spreadsheet program was found: after one completed test the item is
  // disabled either way.
  M().tree.enable("FindExcel", false);
  ui::SetScreenMousePointer(0);
}

// ShowTextInAbout is handed neither caption, text nor font, so all three are put in place before
// it is called.
void ShowInAbout(const std::string& caption, const std::string& text, int font) {
  M().aboutCaption = caption;
  M().aboutText = text;
  WriteAboutTextFont(font);
  ShowTextInAbout(0);
}

void ShowMiscellaneousInfo() {
  const std::string path = InFolder(S().MainFolder, "MISCELLANEOUS.TXT");
  if (NonEmptyFileExists(path) != 1) {
    // The file may have gone or been emptied since the menu was built; MyStuff is then hidden, as
    // BuildMiscellaneousMenu does when there is no such file.
    M().tree.show("MyStuff", false);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string line, text;
  while (std::getline(in, line)) {
    // The file is opened in binary mode and getline cuts at the line feed only, so a carriage
    // return may remain at the end. Removing it before kCrLf is added gives the same text for both
    // line-ending styles.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += Cp1252ToUtf8(line) + kCrLf;
  }
  ShowInAbout(M().tree["AboutMiscellaneous"].caption, text, 0);
}

}  // namespace

std::string StandAloneText() {
  const MenuTree& t = M().tree;
  // The captions are read from the tree, so the path quoted in the text matches what the menu
  // shows.
  const std::string c = t["RunFromCD"].caption, p = t["LibSetup"].caption, q = "\"", para = kCrLf + kCrLf;
  std::string text =
      "It is possible to run Tavolin from a CD or USB drive without installing it on the host computer, provided that "
      "the CD or USB drive also contains the shared libraries Tavolin needs, next of course to the Tavolin files "
      "themselves." +
      para +
      "Tavolin uses shared libraries (*.so files), such as those of Qt 6. An installation places them in the "
      "system's library folders, outside the Tavolin folder. If an uninstall file (*UNST.LOG or *UNST.000) is "
      "available in the Tavolin folder, Tavolin can retrieve the libraries it names from those folders, via " +
      q + "Tools > " + c + " > " + p + q +
      ". The latter module copies these shared libraries together with the entire contents of the Tavolin folder, "
      "including any guided tours, to a new folder, " +
      q + "CopyTavolinToCD" + q +
      ", at the top of the volume that holds the Tavolin folder (in your home folder when Tavolin is installed there "
      "or that volume cannot be written to). Before you do this, upgrade Tavolin to the latest version and upgrade "
      "or download the guided tours you want to include on the CD or USB drive." +
      para;
  // Uses the item's enabled flag, which ApplyAvailabilityRules clears when the portable copy
  // program is not present. The text therefore offers the copying only while the item itself can
  // be chosen.
  if (t["LibSetup"].enabled) {
    text += "If you use a CD, copy the entire contents of folder " + q + "CopyTavolinToCD" + q +
            " to a CD, and make the CD readable in any CD-Rom drive. Note that only the contents of this folder should "
            "be copied to CD, not the folder itself. Then you can run Tavolin from CD on any Linux host computer "
            "without installing it. Since the CD is usually write protected, Tavolin will run via TAVOLINNET, "
            "similar to the network version. If you use a USB drive, copy the folder " +
            q + "CopyTavolinToCD" + q +
            " itself to the USB drive, and then rename the folder name involved to Tavolin. This is the way the "
            "stand-alone version of Tavolin has been made. ";
  } else {
    const std::string main = S().MainFolder;
    // Two patterns are needed: "*.so" misses versioned names such as "libx.so.6", which "*.so.*"
    // finds.
    const bool libraries = !ui::MatchFiles(main, "*.so").empty() || !ui::MatchFiles(main, "*.so.*").empty();
    text += "However, the Tavolin folder does not contain an uninstall file";
    // Both variants continue the unfinished sentence above, so one begins with a comma and the
    // other with a space, and both end with a space for the sentence that follows.
    text += libraries ? ", which indicates that you have installed the stand-alone version of Tavolin. Indeed, the "
                        "Tavolin folder already contains shared libraries (*.so files). "
                      : " nor any shared libraries. ";
    text += "Therefore, the option " + q + p + q + " is not available.";
  }
  return text;
}

void RunMenuCommand(const DispatchRow& row) {
  using C = MenuCommand;
  // A reference, not a copy: changes that the called functions make to the main state are seen
  // through m as well.
  MainState& m = M();
  switch (row.command) {
    case C::Launch:
      // The last estimate is kept for the Miscellaneous programs alone: any
      // other program starts, as an estimation does, without it.
      if (m.folder.folderFound) ui::DeleteMatching(m.folder.dataFolderPath, kHandOverFilePattern);
      // If the launch fails, the item named in row.disables is disabled, or the row's own item
      // when that string is empty. The pointer is dereferenced, so it must not be null.
      LaunchItem(ProgramPath(row.argument), *row.disables ? row.disables : row.item);
      break;
    case C::LaunchMiscellaneous: {
      // Entry numbers start at 1 and the vector at 0: number 3 reads index 2. A number outside the
      // list gives an empty name, which IsPlainProgramName refuses.
      const std::string program = row.number >= 1 && row.number <= static_cast<int>(m.miscPrograms.size())
                                      ? m.miscPrograms[row.number - 1]
                                      : std::string();
      // Only a plain file name of the main folder was kept; anything else is not found.
      LaunchItem(IsPlainProgramName(program) ? ui::JoinPath(S().MainFolder, program) : std::string(), row.item);
      break;
    }
    case C::LaunchDatabase:
      LaunchDatabase(row.number);
      break;
    case C::ShowMiscellaneousInfo:
      ShowMiscellaneousInfo();
      break;
    case C::ShowStandAloneInfo:
      ShowInAbout(m.tree["LibSetupAbout"].caption, StandAloneText(), 0);
      break;
    case C::WebPage:
      // The argument here is only the part after the home address, whereas FixedWebPage carries a
      // complete address.
      OpenPage(m.homeAddress + row.argument);
      break;
    case C::FixedWebPage:
      OpenPage(row.argument);
      break;
    case C::StartSuiteUpgrade:
      RunSuiteUpdater();
      break;
    case C::StartToursUpgrade:
      RunToursUpdater();
      break;
    case C::JustExit:
      // There is no break because ExitSession is relied on not to return; control would otherwise
      // run on into the next case. The same holds for the call at the end of that case.
      ExitSession();
    case C::RemoveDataFolderAndExit:
      // Runs before the test, so that the choice rests on the folder's state after this check. If
      // the folder with both data-set files is found, ShowCurrentInputFile(1) is called and the
      // session goes on; otherwise the program exits.
      CheckDataFolder();
      if (m.folder.folderFound) {
        ShowCurrentInputFile(1);
        break;
      }
      ui::SetScreenMousePointer(0);
      ExitSession();
    case C::EraseOutputText:
      EraseOutputText();
      break;
    case C::ViewOutputText:
      ViewOutputText();
      break;
    case C::SetIntermediateLevel:
      SetIntermediateLevel();
      break;
    case C::SetAdvancedLevel:
      SetAdvancedLevel();
      break;
    case C::SetResearchLevel:
      SetResearchLevel();
      break;
    case C::ChooseNoviceItem:
      SetNoviceLevel(row.number);
      break;
    case C::NothingToDo:
      break;
    case C::ShowCurrentInputFile:
      ShowCurrentInputFile(0);
      break;
    case C::ShowStartFolder:
      ShowInAbout("Current start-up folder", StartFolderForDisplay(S().StartFolder), 1);
      break;
    case C::TestExcel:
      TestExcel();
      break;
    case C::ShowHelp:
      ShowHelp();
      break;
    case C::ShowHowToGetData:
      ShowHowToGetData();
      break;
    case C::ExplainNumberSetting:
      // The decimal mark is asked for each time the command runs, so the explanation follows the
      // setting reported at that moment.
      ShowInAbout(m.tree["NumberSetting"].caption, NumberSettingText(DecimalCommaInUse() == 1), 0);
      break;
  }
}

// The caption is the only key, which is why BuildMiscellaneousMenu refuses a listed program whose
// caption another item already has.
bool DispatchMenuCaption(const std::string& chosen) {
  const int row = FindDispatchRow(M().tree, chosen);
  // An unknown caption leaves the tree, the flattened menu and the drawn menu as they are.
  if (row < 0) return false;
  RunMenuCommand(DispatchTable()[row]);
  // Flattened after the command, not before, so that items it disabled or hid are already taken
  // into account when the menu is rebuilt.
  M().flat = FlattenMenuTree(M().tree);
  // The rebuild callback is optional; where none is set, only the flattened menu is renewed.
  if (M().rebuildMenu) M().rebuildMenu();
  return true;
}

}  // namespace tav

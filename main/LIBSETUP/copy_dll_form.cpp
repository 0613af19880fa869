#include "main/LIBSETUP/copy_dll_form.h"

#include <filesystem>
#include <fstream>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/regular_file.h"
#include "files/uninstall_log.h"
#include "forms/wallpaper.h"
#include "main/LIBSETUP/portable_copy.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/folder_places.h"
#include "text/core/numtext.h"

namespace tav::libsetup {

using ui::Kind;
namespace fs = std::filesystem;

namespace {

constexpr const char* kTargetName = "CopyTavolinToCD";

// The one uninstall log of the main folder: *UNST.LOG, else *UNST.???;
// empty when neither pattern names exactly one file.
std::string UninstallLog(const std::string& main) {
  for (const char* pattern : {"*UNST.LOG", "*UNST.???"}) {
    const auto found = ui::MatchFiles(main, pattern);
    if (found.size() == 1) return found[0];
  }
  return {};
}

std::string Explanation(const std::string& log, const std::string& main, const std::string& target) {
  const std::string q = "\"";
  const std::string nl = "\r\n";
  std::string text =
      log.empty() ? "No uninstall file of the Tavolin installer was found in " + main +
                        ": the copy holds the files of the Tavolin folder only, and the computer that runs it needs "
                        "the libraries Tavolin uses (Qt 6) installed. Upon clicking "
                  : "The system files used by Tavolin are read from the uninstall file " + log +
                        " and listed below. Upon clicking ";
  text += q + "Copy to folder " + target + q + ", the contents of the Tavolin folder " + main +
          (log.empty() ? std::string() : " together with these system files") + " will be copied to folder " + target +
          ". If this folder already exists, you are asked before its previous contents are deleted, and if "
          "not, Tavolin will create it." +
          nl + "Next, copy the entire CONTENTS of folder " + target +
          " to CD. Do not copy this folder itself to CD! On the CD, start TAVOLINNET, which runs Tavolin with a "
          "folder of your own." +
          nl + "Alternatively, copy the folder " + target +
          " itself to a USB drive, and rename it as Tavolin, for example. Then run Tavolin/TAVOLIN. ";
  if (!log.empty())
    text += nl +
            "Since the necessary system files are on the CD or USB drive, Tavolin will run without the need to "
            "install it on the host computer.";
  return text;
}

// The list's entry for a file copied, or not.
std::string Progress(std::string path, bool ok, const std::string& cause) {
  if (ok) return path += " (Done)";
  path += " (Failed: ";
  path += cause;
  return path += ")";
}

bool NotToCopy(const std::string& path) { return path.find("UNST.") != std::string::npos; }

}  // namespace

CopyDll1::CopyDll1() : Form("CopyDLL1") {
  move(0, 0, 9480, 6855);
  setFontName("Arial");
  setFontSize(9);
  Frame1 = &add(Kind::Frame, "Frame1", 120, 120, 9135, 2895);
  Frame1->setCaption("How to run Tavolin stand-alone from CD or USB drive");
  // The explanation names the folders in full: long paths scroll.
  Label1 = &add(Kind::TextBox, "Label1", 120, 300, 8895, 2475, Frame1);
  Label1->setMultiLine(true);
  Label1->setLocked(true);
  Label1->setScrollBars(2);
  Label1->setBackColor(kWhite);
  Label1->setForeColor(kTitleBlue);
  Frame2 = &add(Kind::Frame, "Frame2", 120, 3120, 9135, 3375);
  Frame2->setCaption("System files used by Tavolin:");
  Frame2->setForeColor(kTextRed);
  List1 = &add(Kind::ListBox, "List1", 120, 300, 8895, 2475, Frame2);
  List1->setForeColor(kTextRed);
  Command1 = &add(Kind::CommandButton, "Command1", 120, 2880, 6255, 375, Frame2);
  Command2 = &add(Kind::CommandButton, "Command2", 6960, 2880, 2055, 375, Frame2);
  Command2->setCaption("Cancel");

  onLoad = [this] { FormLoad(); };
  Command1->onClick = [this] { StartCopy(); };
  Command2->onClick = [this] {
    if (!work_.Running()) EndModule();
  };
}

void CopyDll1::FormLoad() {
  ApplyStandardFontToForm(*this);
  ApplyListFont(*List1);
  main_ = S().MainFolder;
  target_ = CopyTarget(main_, ui::HomeFolder(), kTargetName);
  log_ = UninstallLog(main_);
  if (!log_.empty()) {
    std::string bytes;
    if (ReadRegularFile(ui::JoinPath(main_, log_), bytes, kSessionFileLimit)) {
      systemFiles_ = UninstallLogSystemFiles(bytes);
    }
    for (const std::string& f : systemFiles_) List1->addItem(f);
  }
  Label1->setCaption(Explanation(log_, main_, target_));
  Command1->setCaption("Copy to folder " + target_);
}

// The user says where the copy goes; the folder offered is one this user may
// make.
bool CopyDll1::ChooseTarget() {
  std::string chosen(TrimBlanks(InputBox("The folder into which Tavolin is copied (made when it does not exist):",
                                         "Program " + ProgramName(), target_)
                                    .value_or(std::string())));
  while (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
  if (chosen.empty()) return false;
  if (chosen[0] != '/') {
    ShowMessage("The folder " + chosen + " is no full path, beginning with /: nothing was copied.", 0,
                "Program " + ProgramName());
    return false;
  }
  // Judged by the folders the paths show, not by their spelling: a link or a
  // bind mount of the main folder reaches it as well as its own path.
  if (ui::ResolvedPath(chosen) == "/" || ui::LiesWithin(main_, chosen)) {
    ShowMessage("The folder " + chosen + " holds the Tavolin folder itself: choose another one.", 0,
                "Program " + ProgramName());
    return false;
  }
  if (ui::LiesWithin(chosen, main_)) {
    ShowMessage("The folder " + chosen + " lies inside the Tavolin folder " + main_ +
                    ": the copy would hold itself. Choose a folder outside it.",
                0, "Program " + ProgramName());
    return false;
  }
  target_ = chosen;
  Command1->setCaption("Copy to folder " + target_);
  return true;
}

void CopyDll1::StartCopy() {
  if (!ChooseTarget()) return;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(target_, ec);
  bool empty = false;
  if (fs::exists(status)) {
    // A link or a file of that name is never emptied or written through.
    if (!fs::is_directory(status)) {
      ShowMessage("The folder " + target_ + " cannot be made: something else of that name is in its place.", 0,
                  "Program " + ProgramName());
      return;
    }
    if (MessageBox("The folder " + target_ +
                       " already exists. Its contents will be deleted before Tavolin is copied into it.\r\nDelete "
                       "them?",
                   4 + 32, "Program " + ProgramName()) != kYes)
      return;
    empty = true;
  }
  Frame2->setCaption("Copying files:");
  Frame2->refresh();
  const int systemCount = List1->listCount();
  auto work = [this, empty, systemCount, main = main_, target = target_,
               files = systemFiles_](LongWork<CopyOutcome>::Task& task) {
    CopyOutcome out;
    auto show = [&task, this](int index, std::string entry) {
      task.post([this, index, entry = std::move(entry)] {
        if (index >= 0 && index < List1->listCount()) {
          List1->setList(index, entry);
        } else {
          List1->addItem(entry);
        }
        List1->setListIndex(index >= 0 && index < List1->listCount() ? index : List1->listCount() - 1);
      });
    };
    auto note = [&out](bool ok) { ++(ok ? out.copied : out.failed); };
    std::string cause;
    std::error_code made;
    if (empty) {
      if (!EmptyFolder(target, cause)) {
        show(-1, "Could not empty " + target + " (" + cause + ")");
        ++out.failed;
      }
    } else if (!fs::create_directory(target, made) && made) {
      show(-1, target + " (Failed: " + made.message() + ")");
      out.folderCause = made.message();
      return out;
    }
    for (int i = 0; i < systemCount && !task.cancelled(); ++i) {
      const std::string name = FileNameOfPath(files[static_cast<size_t>(i)]);
      const std::string to = ui::JoinPath(target, name);
      if (NotToCopy(name)) {
        show(i, to + " (Not copied)");
        continue;
      }
      const bool ok = CopyOneFile(files[static_cast<size_t>(i)], to, cause);
      note(ok);
      show(i, Progress(to, ok, cause));
    }
    const auto folders = SuiteFolders(main, target);
    for (const std::string& from : folders) {
      if (task.cancelled()) break;
      const std::string into = target + from.substr(main.size());
      std::error_code ec;
      if (from != main) fs::create_directory(into, ec);
      for (const std::string& f : ListedFiles(from)) {
        const std::string source = ui::JoinPath(from, f);
        const std::string to = ui::JoinPath(into, f);
        if (NotToCopy(source)) continue;
        const bool ok = CopyOneFile(source, to, cause);
        note(ok);
        show(-1, Progress(to, ok, cause));
      }
    }
    // The copy's TAVOLIN.SYS names no folder, so that its programs take their
    // own folder for the main folder wherever the copy is run from: one that
    // named this main folder would send them back here, or nowhere.
    if (fs::exists(ui::JoinPath(main, kSysFile))) {
      std::ofstream sys(ui::JoinPath(target, kSysFile), std::ios::binary | std::ios::trunc);
      sys << "\"\"\r\n";
      if (!sys.flush()) {
        show(-1, ui::JoinPath(target, kSysFile) + " (Failed: cannot be written)");
        ++out.failed;
      }
    }
    return out;
  };
  work_.Start({Command1, Command2}, std::move(work),
              {.progress = {}, .beat = {}, .finished = [this](CopyOutcome&& o) { Finished(o); }});
}

void CopyDll1::Finished(const CopyOutcome& outcome) {
  Command2->setEnabled(true);
  Command2->setCaption("Done");
  Command1->setVisible(false);
  if (!outcome.folderCause.empty()) {
    ShowMessage("The folder " + target_ + " could not be made (" + outcome.folderCause + "), so nothing was copied.",
                48, "Program " + ProgramName());
  } else if (outcome.failed > 0)
    ShowMessage(std::string(TrimBlanks(NumToText(outcome.failed))) + " of the files could not be copied to " + target_ +
                    ": the list says which, and why. The copy is not complete.",
                48, "Program " + ProgramName());
}

}  // namespace tav::libsetup

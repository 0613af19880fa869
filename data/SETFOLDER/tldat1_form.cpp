// TLDAT1: the data folders used before, and the scan of a volume for others.
#include <filesystem>
#include <memory>
#include <set>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/SETFOLDER/setfolder_program.h"
#include "data/data_folder_scan.h"
#include "data/folder_lists.h"
#include "platform/app.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

constexpr const char* kScanCaption = "Scan this folder";
constexpr const char* kStopCaption = "Stop the scan";

class Tldat1 : public ui::Form {
 public:
  Tldat1() : Form("TLDAT1") {
    move(15, -90, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Scan a folder of this computer for TAVOLIN.DAT subfolders");
    Label1 = &add(Kind::Label, "Label1", 120, 540, 1335, 255);
    Label1->setCaption("Look in:");
    Drive1 = &add(Kind::DriveListBox, "Drive1", 1560, 420, 2895, 420);
    Drive1->setBackColor(kWhite);
    Command1 = &add(Kind::CommandButton, "Command1", 4560, 420, 2295, 375);
    Command1->setCaption(kScanCaption);
    Command4 = &add(Kind::CommandButton, "Command4", 6960, 420, 2295, 375);
    Command4->setCaption("Search manually");
    Label2 = &add(Kind::Label, "Label2", 120, 960, 9135, 255);
    Label2->setCaption("TAVOLIN.DAT sub-folders");
    TavolinDatFolders = &add(Kind::ListBox, "TavolinDatFolders", 120, 1260, 9135, 4455);
    Label3 = &add(Kind::Label, "Label3", 120, 5880, 6735, 255);
    Command2 = &add(Kind::CommandButton, "Command2", 7200, 5880, 2055, 375);
    Command2->setCaption("Back");

    drives_ = std::make_unique<DriveList>(*Drive1);
    drives_->onChange = [this] { DriveChanged(); };
    Command1->onClick = [this] {
      if (scanning_)
        stopRequested_ = true;
      else
        Scan();
    };
    Command4->onClick = [] { ShowFormByName("TLDATMANUAL"); };
    Command2->onClick = [] { ShowFormByName("TLDAT0"); };
    TavolinDatFolders->onDblClick = [this] { Choose(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*TavolinDatFolders);
      Label3->setVisible(false);
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      ListRecentDataFolders();
    };
  }

 private:
  void ListRecentDataFolders() {
    // The home folder first: on this system the user's data lies there.
    drives_->Fill(ui::HomeFolder());
    DriveChanged();
    const auto folders = RecentStartFolders();
    if (folders.empty()) return;
    TavolinDatFolders->clear();
    for (const auto& f : folders) TavolinDatFolders->addItem(ui::JoinPath(f, "TAVOLIN.DAT"));
    const std::size_t n = folders.size();
    Label2->setCaption(n == 1   ? "Previous TAVOLIN.DAT sub-folder used:"
                       : n < 10 ? "Last TAVOLIN.DAT subfolders used:"
                                : "Last " + std::string(TrimBlanks(NumToText(static_cast<double>(n)))) +
                                      " TAVOLIN.DAT subfolders used:");
    Label3->setCaption(n == 1 ? "Double-click the TAVOLIN.DAT folder, or try the other options."
                              : "Double-click a TAVOLIN.DAT folder, or try the other options.");
    Label3->setVisible(true);
  }

  void DriveChanged() {
    const std::string drive = drives_->drive();
    std::error_code ec;
    if (!fs::is_directory(drive, ec)) {
      ShowMessage("The folder " + drive + " cannot be read!", 0, "Warning");
      drives_->Select(ui::HomeFolder());
    }
    Command1->setEnabled(scanned_.count(drives_->drive()) == 0);
  }

  void Scan() {
    const std::string drive = drives_->drive();
    TavolinDatFolders->clear();
    Label2->setCaption("TAVOLIN.DAT subfolders");
    Label3->setCaption("Double click a TAVOLIN.DAT folder, or scan another folder.");
    Label3->setVisible(false);
    for (Control* c : {Command2, Command4, Drive1, TavolinDatFolders}) c->setEnabled(false);
    // The scan keeps the window alive, and its one button stops it.
    Command1->setCaption(kStopCaption);
    scanning_ = true;
    stopRequested_ = false;
    setMousePointer(11);
    scanned_.insert(drive);
    Label0->setCaption(" Scanning " + drive + " for subfolders TAVOLIN.DAT");
    double last = ui::SecondsSinceMidnight();
    const DataFolderScan scan = ScanForDataFolders(drive, [&](const std::string& folder) {
      const double now = ui::SecondsSinceMidnight();
      if (now - last >= 0.05 || now < last) {
        last = now;
        Label0->setCaption(" Scanning " + folder);
        ui::DoEvents();
      }
      return !stopRequested_;
    });
    scanning_ = false;
    for (const auto& f : scan.found) TavolinDatFolders->addItem(f);
    Label3->setVisible(TavolinDatFolders->listCount() > 0);
    for (Control* c : {Command2, Command4, Drive1, TavolinDatFolders}) c->setEnabled(true);
    Command1->setCaption(kScanCaption);
    Command1->setEnabled(false);
    setMousePointer(0);
    const std::string drivesText = ListedInASentence(std::vector<std::string>(scanned_.begin(), scanned_.end()));
    Label0->setCaption(" TAVOLIN.DAT folders in " + drivesText + ":" + NumToText(TavolinDatFolders->listCount()) +
                       " folders found." + (scan.stopped ? " (Scan stopped.)" : ""));
  }

  void Choose() {
    const int i = TavolinDatFolders->listIndex();
    if (i < 0) return;
    const std::string entry = TavolinDatFolders->list(i);
    const std::string folder = StartFolderOfDataFolder(entry);
    std::error_code ec;
    if (fs::is_directory(entry, ec) && ChooseStartFolder(folder)) {
      ShowFormByName("TLDAT2");
      return;
    }
    ShowMessage("Folder " + entry + " does not exist!", 0, "Oops");
    std::vector<std::string> kept;
    bool removed = false;
    for (const auto& f : RecentStartFolders()) {
      if (!removed && ui::JoinPath(f, "TAVOLIN.DAT") == entry) {
        removed = true;
        continue;
      }
      kept.push_back(f);
    }
    RewriteFolderHistory(kept);
    EndModule();
  }

  Control *Label0, *Label1, *Drive1, *Command1, *Command4, *Label2, *TavolinDatFolders, *Label3, *Command2;
  std::unique_ptr<DriveList> drives_;
  std::set<std::string> scanned_;
  bool scanning_ = false;
  bool stopRequested_ = false;
};

}  // namespace

std::unique_ptr<ui::Form> MakeTldat1() { return std::make_unique<Tldat1>(); }

}  // namespace tav

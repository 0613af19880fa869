// TLDATMANUAL: walks the volumes and folders by hand to a folder that holds
// a data folder.
#include <filesystem>
#include <memory>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/SETFOLDER/setfolder_program.h"
#include "data/folder_lists.h"
#include "files/write_failure.h"
#include "platform/files.h"

namespace tav {

namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

class TldatManual : public ui::Form {
 public:
  TldatManual() : Form("TLDATMANUAL") {
    move(15, -90, 9480, 6525);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 255);
    Label0->setCaption(" Search  for TAVOLIN.DAT sub-folders");
    Label1 = &add(Kind::Label, "Label1", 120, 420, 9135, 495);
    Label1->setWordWrap(true);
    Drive1 = &add(Kind::DriveListBox, "Drive1", 120, 1020, 3375, 420);
    Drive1->setBackColor(kWhite);
    Dir1 = &add(Kind::DirListBox, "Dir1", 120, 1500, 3375, 4815);
    Dir1->setBackColor(kWhite);
    Label3 = &add(Kind::Label, "Label3", 3600, 1020, 5655, 255);
    Label3->setCaption("Current folder:");
    Text1 = &add(Kind::TextBox, "Text1", 3600, 1320, 5655, 375);
    Text1->setLocked(true);
    Command2 = &add(Kind::CommandButton, "Command2", 3600, 1860, 3495, 375);
    Command2->setCaption("Start Tavolin in current folder");
    Command1 = &add(Kind::CommandButton, "Command1", 3600, 2340, 3495, 375);
    Command1->setCaption("Back");

    drives_ = std::make_unique<DriveList>(*Drive1);
    folders_ = std::make_unique<FolderList>(*Dir1);
    drives_->onChange = [this] {
      if (!folders_->SetPath(drives_->drive())) {
        ShowMessage("The folder " + drives_->drive() + " cannot be read!", 0, "Warning");
        drives_->Select(ui::HomeFolder());
        folders_->SetPath(ui::HomeFolder());
      }
    };
    folders_->onChange = [this] { ShowFolderStatus(); };
    Command2->onClick = [this] { Start(); };
    Command1->onClick = [] { ShowFormByName("TLDAT0"); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      drives_->Fill(ui::HomeFolder());
      folders_->SetPath(ui::HomeFolder());
      ShowFolderStatus();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  // The data folder below the open folder, in whatever case it is spelled.
  std::string DataFolderBelow() const {
    for (const auto& sub : folders_->subFolders()) {
      std::string name = fs::path(sub).filename().string();
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (name == "TAVOLIN.DAT") return sub;
    }
    return {};
  }

  void ShowFolderStatus() {
    const std::string folder = folders_->path();
    Text1->setText(folder);
    const bool found = !DataFolderBelow().empty();
    Label1->setCaption("The current folder " + folder +
                       (found ? " contains a sub-folder TAVOLIN.DAT" : " does not contain a sub-folder TAVOLIN.DAT"));
    Command2->setEnabled(found);
  }

  void Start() {
    for (Control* c : {Command2, Drive1, Dir1}) c->setEnabled(false);
    if (!ChooseStartFolder(folders_->path())) {
      ShowMessage("The folder " + folders_->path() + " cannot be chosen: STARTDIR cannot be written" +
                      WriteFailureSuffix(InFolder(S().WorkFolder, kStartDirFile)) + ".",
                  0, "Oops");
      for (Control* c : {Command2, Drive1, Dir1}) c->setEnabled(true);
      return;
    }
    ShowFormByName("TLDAT2");
  }

  Control *Label0, *Label1, *Drive1, *Dir1, *Label3, *Text1, *Command2, *Command1;
  std::unique_ptr<DriveList> drives_;
  std::unique_ptr<FolderList> folders_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeTldatManual() { return std::make_unique<TldatManual>(); }

}  // namespace tav

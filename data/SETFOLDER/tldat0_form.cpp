// TLDAT0: what the data folder TAVOLIN.DAT is, and whether the current
// start-up folder holds one.
#include <filesystem>
#include <memory>

#include "common/form_display.h"
#include "common/session.h"
#include "data/SETFOLDER/setfolder_program.h"
#include "data/installation.h"
#include "data/old_data_set.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

std::string HelpText() {
  const std::string p = "\r\n\r\n";
  return "Tavolin keeps the data of a session in a data folder: a sub-folder TAVOLIN.DAT of the folder in which "
         "Tavolin is started up. It holds the data files INPUT1.RAN and INPUT2.RAN, the output text file OUTPUT.TXT, "
         "picture files (*.BMP) and temporary files (*.TMP)." +
         p +
         "If you start up Tavolin in a folder that already contains a sub-folder TAVOLIN.DAT, you continue the "
         "session that was begun there." +
         p +
         "The function of the TAVOLIN.DAT subfolder is threefold:\r\n"
         "(1) It contains the data set: INPUT1.RAN holds the data type, the first date, the number of periods per "
         "year, the missing value code, the numbers of observations and variables, and the data; INPUT2.RAN holds "
         "the comment on the data set and the names of the variables.\r\n"
         "(2) Tavolin consists of separate programs in the main folder, which pass information to one another "
         "through temporary files (*.TMP). These files are created during a session in TAVOLIN.DAT, and deleted "
         "when the session ends.\r\n"
         "(3) Each folder TAVOLIN.DAT keeps its own output file OUTPUT.TXT and pictures, so that the results of "
         "different data sets stay apart." +
         p +
         "This module will locate existing TAVOLIN.DAT subfolders, either by scanning the folders of this computer for "
         "all subfolders TAVOLIN.DAT, or manually if you know where to look." +
         p;
}

class Tldat0 : public ui::Form {
 public:
  Tldat0() : Form("TLDAT0") {
    move(15, -90, 9480, 6525);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 255);
    Label0->setCaption(" About the start-up folder TAVOLIN.DAT");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9135, 5175);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 2055, 375);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 7200, 5880, 2055, 375);
    Command2->setCaption("Continue");
    Command1->onClick = [] { LeaveSetFolder(); };
    Command2->onClick = [] { ShowFormByName("TLDAT1"); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      RememberInitialStartFolder();
      Text1->setText(HelpText() + StatusLine());
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  static std::string StatusLine() {
    std::string folder = S().StartFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    std::filesystem::current_path(S().StartFolder, ec);
    std::string ending;
    if (CurrentDataSetExists() == 1) {
      ending = "contains a sub-folder TAVOLIN.DAT.";
    } else {
      const OldFormatFiles old = LocateOldInputFiles(S().StartFolder);
      if (!old.folderFound)
        ending = "does not contain a sub-folder TAVOLIN.DAT.";
      else if (old.usable())
        ending =
            "contains a sub-folder TAVOLIN.DAT, but with old type input files (INPUT and DATINFO instead of "
            "INPUT1.RAN and INPUT2.RAN).";
      else
        ending = "contains a sub-folder TAVOLIN.DAT, but with missing or damaged older input files INPUT and DATINFO.";
    }
    return "The current start up folder is: " + folder + ", which " + ending;
  }

  Control *Label0, *Text1, *Command1, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeTldat0() { return std::make_unique<Tldat0>(); }

}  // namespace tav

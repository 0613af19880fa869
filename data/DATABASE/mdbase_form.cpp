// MDBASE: the menu of the database program.
#include <array>
#include <filesystem>
#include <memory>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/DATABASE/database_program.h"
#include "data/installation.h"
#include "platform/ui.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

constexpr ui::Color kRed = kTextRed;

const std::array<const char*, 5> kSearchCaptions = {"Search for cross-section data", "Search for annual time series",
                                                    "Search for quarterly time series",
                                                    "Search for monthly time series", "Search for other time series"};
const std::array<const char*, 5> kViewCaptions = {"View cross-section data", "View annual time series",
                                                  "View quarterly time series", "View monthly time series",
                                                  "View other time series"};
const std::array<const char*, 5> kRemoveCaptions = {"Remove cross-section data", "Remove annual time series",
                                                    "Remove quarterly time series", "Remove monthly time series",
                                                    "Remove other time series"};
const std::array<const char*, 5> kMissingCaptions = {
    "Cross-section data not available", "Annual time series not available", "Quarterly time series not available",
    "Monthly time series not available", "Other time series not available"};

class MDBase : public ui::Form {
 public:
  MDBase() : Form("MDBASE") {
    move(15, -90, 9480, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6975, 255);
    Label0->setCaption(" Tavolin database menu");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 4455, 255);
    Label1->setCaption("Search and/or retrieve data");
    Label2 = &add(Kind::Label, "Label2", 4800, 480, 4455, 255);
    Label2->setCaption("Remove data");
    for (Control* l : {Label1, Label2}) {
      l->setForeColor(kTitleBlue);
      l->setBackColor(kWhite);
      l->setBorderStyle(1);
      l->setAlignment(2);
    }
    for (int i = 0; i < 5; ++i) {
      search_[i] = &add(Kind::CommandButton, "Command" + std::to_string(2 + i), 120, 840 + 480 * i, 4455, 375);
      search_[i]->setCaption(kSearchCaptions[i]);
      remove_[i] = &add(Kind::CommandButton, "Command" + std::to_string(8 + i), 4800, 840 + 480 * i, 4455, 375);
      remove_[i]->setCaption(kRemoveCaptions[i]);
      search_[i]->onClick = [i] {
        DatabaseProgram().chosenType = static_cast<int16_t>(i);
        DatabaseProgram().returnForm = "MDBase";
        ShowFormByName("DBaseRetrieve");
      };
      remove_[i]->onClick = [i] {
        DatabaseProgram().chosenType = static_cast<int16_t>(i);
        ShowFormByName("DBaseRemove");
      };
    }
    Label3 = &add(Kind::Label, "Label3", 120, 3300, 9135, 30);
    Label3->setBackColor(ui::Rgb(0, 0, 0));
    Command1 = &add(Kind::CommandButton, "Command1", 120, 3480, 2895, 375);
    Command1->setCaption("Add variables to the database");
    Command13 = &add(Kind::CommandButton, "Command13", 3240, 3480, 2895, 375);
    Command13->setCaption("Backup database");
    Command14 = &add(Kind::CommandButton, "Command14", 6360, 3480, 2895, 375);
    Command14->setCaption("Restore database");
    Text1 = &add(Kind::TextBox, "Text1", 120, 3960, 9135, 2175);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Text1->setForeColor(kRed);
    Command7 = &add(Kind::CommandButton, "Command7", 120, 6240, 2055, 375);
    Command7->setCaption("Cancel");

    Command1->onClick = [] { ShowFormByName("DBaseAdd"); };
    Command7->onClick = [] { LeaveDatabaseProgram(); };
    Command13->onClick = [this] { Backup(); };
    Command14->onClick = [this] { Restore(); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    RememberInitialStartFolder();
    DatabaseProgramState& program = DatabaseProgram();
    const ReadResult<DatabaseMode> mode = ReadDatabaseMode();
    // A mode that cannot be read opens the database for viewing, as a
    // missing one does, but the user is told why.
    program.mode = mode ? *mode : DatabaseMode::ViewOrEdit;
    if (!mode)
      ShowMessage("File " + mode.failure().path.string() + " cannot be read (" + mode.failure().cause +
                      "). The database is opened for viewing and editing.",
                  0, "Tavolin database");
    setMousePointer(11);
    const std::string main = DatabaseFolder();
    std::string note;
    if (program.mode == DatabaseMode::ViewOrEdit) {
      Label1->setCaption("View data");
      for (int i = 0; i < 5; ++i) search_[i]->setCaption(kViewCaptions[i]);
      note =
          "Before you remove variables from the database, it is strongly recommended to backup the database, by "
          "clicking the 'Backup database' button. The database files TAVOLIN.DB1 and TAVOLIN.DB2 in folder " +
          main + " will then be copied to " + main + "/TLDBBAK.DB1 and " + main +
          "/TLDBBAK.DB2, respectively. \r\nMoreover, if you download a new version of Tavolin, your current "
          "database files will not be overwritten, but only the backup files. \r\nIf you restore the database, "
          "by clicking the 'Restore database' button, your current database files will be swapped with " +
          main + "/TLDBBAK.DB1 and " + main + "/TLDBBAK.DB2, respectively. ";
    }
    MakeDirPath(S().WorkFolder);
    CheckPairs(note);

    const DatabaseRead read = ReadDatabase(ProgramWorkingPair());
    for (int i = 0; i < 5; ++i) {
      if (read.ok && !VariablesOfType(read.db, i).empty()) continue;
      search_[i]->setCaption(kMissingCaptions[i]);
      remove_[i]->setCaption(kMissingCaptions[i]);
      search_[i]->setEnabled(false);
      remove_[i]->setEnabled(false);
    }
    if (CurrentDataSetExists() == 0 && program.mode == DatabaseMode::ViewOrEdit) {
      Command1->setEnabled(false);
      for (Control* c : remove_) c->setEnabled(false);
      Label2->setEnabled(false);
      note +=
          "\r\nSince the current folder does not contain a sub-folder TAVOLIN.DAT, you cannot add variables to, "
          "or remove variabled from, the database!";
    }
    if (S().OwnWorkFolder == 1 || program.mode == DatabaseMode::Retrieve) {
      note += program.mode == DatabaseMode::Retrieve
                  ? "Since you have chosen to retrieve data from the database for a new input file, you cannot modify "
                    "the database. In order to modify the database, you have to access it via File > Current data > "
                    "View or edit the Tavolin database."
                  : "Since Tavolin is running in multiple users mode, you cannot modify the database!";
      for (Control* c : {Command13, Command14, Command1}) c->setEnabled(false);
      for (Control* c : remove_) c->setEnabled(false);
    }
    Text1->setText(note);
    setMousePointer(0);
  }

  // The back-up pair and the working pair are judged whole. A working pair
  // that cannot serve is replaced by a sound back-up only when the user
  // agrees, and what it held is kept beside it first.
  void CheckPairs(std::string& note) {
    const std::string main = DatabaseFolder();
    const std::string backupDamage = DatabasePairDamage(ProgramBackupPair());
    if (!backupDamage.empty()) {
      Command14->setEnabled(false);
      note += "\r\nCurrently, the files " + main + "/TLDBBAK.DB1 and" + main + "/TLDBBAK.DB2 are missing. ";
      return;
    }
    const std::string damage = DatabasePairDamage(ProgramWorkingPair());
    if (damage.empty()) return;
    const DatabaseRead read = ReadDatabase(ProgramWorkingPair());
    const bool nothingThere = read.ok && !read.file1Present && !read.file2Present;
    std::string error;
    if (!nothingThere) {
      const std::string question =
          "The Tavolin database (TAVOLIN.DB1 and TAVOLIN.DB2 in folder " + main + ") cannot be used: " + damage +
          ".\r\n\r\nDo you want to replace it by the backup database (TLDBBAK.DB1 and TLDBBAK.DB2)? The present "
          "files will be kept as " +
          kReplacedFile1 + " and " + kReplacedFile2 + ".";
      if (MessageBox(question, 4, "Tavolin database") != kYes) return;
      const DatabasePair replaced{DatabaseFolder(), kReplacedFile1, kReplacedFile2};
      if (!CopyDatabasePair(ProgramWorkingPair(), replaced, &error)) {
        ShowMessage("The database files cannot be kept: " + error + "\r\nThe database is left as it is.", 0,
                    "Tavolin database");
        return;
      }
    }
    if (!CopyDatabasePair(ProgramBackupPair(), ProgramWorkingPair(), &error))
      ShowMessage("The backup database cannot be copied: " + error, 0, "Tavolin database");
  }

  void Backup() {
    std::string error;
    if (!CopyDatabasePair(ProgramWorkingPair(), ProgramBackupPair(), &error))
      ShowMessage("The database cannot be backed up: " + error, 0, "Tavolin database");
    Command13->setEnabled(false);
  }

  void Restore() {
    std::string error;
    if (!SwapDatabasePairs(ProgramWorkingPair(), ProgramBackupPair(), S().WorkFolder, &error))
      ShowMessage("The database cannot be restored: " + error, 0, "Tavolin database");
    Command14->setEnabled(false);
  }

  Control *Label0, *Label1, *Label2, *Label3, *Command1, *Command7, *Command13, *Command14, *Text1;
  std::array<Control*, 5> search_{}, remove_{};
};

}  // namespace

std::unique_ptr<ui::Form> MakeMDBase() { return std::make_unique<MDBase>(); }

}  // namespace tav

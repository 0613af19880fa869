// DBaseRetrieve: lists the stored variables of one data type, shows their
// information, and in the mode that chooses data builds a new data set of
// the variables selected, staged for the installation forms.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/DATABASE/database_program.h"
#include "data/database_retrieval.h"
#include "data/installation.h"
#include "data/staged_data_set.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

class DBaseRetrieve : public ui::Form {
 public:
  DBaseRetrieve() : Form("DBaseRetrieve") {
    move(15, -90, 9480, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6975, 255);
    Label0->setCaption(" Search the Tavolin database");
    Label2 = &add(Kind::Label, "Label2", 120, 480, 9135, 255);
    Label2->setCaption("Double click a variable for information ");
    List1 = &add(Kind::ListBox, "List1", 120, 780, 9135, 2055);
    List2 = &add(Kind::ListBox, "List2", 8280, 780, 975, 255);
    Label3 = &add(Kind::Label, "Label3", 120, 2880, 9135, 495);
    Label3->setWordWrap(true);
    Label3->setCaption("Included variables are indicated by a leading *");
    Label1 = &add(Kind::Label, "Label1", 120, 3420, 9135, 255);
    Label1->setCaption("Data information ");
    Text1 = &add(Kind::TextBox, "Text1", 120, 3720, 5535, 2415);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Label4 = &add(Kind::Label, "Label4", 5760, 3720, 3495, 1695);
    Label4->setWordWrap(true);
    Label4->setForeColor(kTitleBlue);
    Label4->setCaption(
        "If you double click on a variable in the above list, then the button 'Select variable'  becomes visible. "
        "Click on this button if you want the variable involved to be selected.");
    Command2 = &add(Kind::CommandButton, "Command2", 5760, 5520, 3495, 375);
    Command2->setCaption("Select variable");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 6240, 2055, 375);
    Command1->setCaption("Cancel");
    Command4 = &add(Kind::CommandButton, "Command4", 2400, 6240, 2055, 375);
    Command4->setCaption("Clear text box");
    Command3 = &add(Kind::CommandButton, "Command3", 6480, 6240, 2775, 375);
    Command3->setCaption("Make new input file");

    List1->onDblClick = [this] { ShowInformation(); };
    Command2->onClick = [this] { Select(); };
    Command4->onClick = [this] { Text1->setText(""); };
    Command3->onClick = [this] { NextStage(); };
    Command1->onClick = [] {
      std::error_code ec;
      std::filesystem::current_path(S().StartFolder, ec);
      ShowFormByName(DatabaseProgram().returnForm);
    };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  bool ChoosingData() const { return DatabaseProgram().mode == DatabaseMode::Retrieve; }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    for (Control* c : {Command2, Command3, Command4, Label3}) c->setVisible(false);
    Text1->setText("");
    const int type = std::clamp<int>(DatabaseProgram().chosenType, 0, 4);
    const DatabaseRead read = ReadDatabase(ProgramWorkingPair());
    if (read.ok) db_ = read.db;
    for (int32_t r : VariablesOfType(db_, type)) {
      List1->addItem(db_.variables[static_cast<std::size_t>(r - 1)].name);
      List2->addItem(NumToText(r));
    }
    const char* kinds[] = {" for cross-section data", " for annual time series", " for quarterly time series",
                           " for monthly time series", " for other time series"};
    Label0->setCaption(Label0->caption() + kinds[type]);
    List2->setVisible(false);
    if (List1->listCount() == 0) Text1->setText("Not availabe");
    if (CurrentDataSetExists() == 0 && !ChoosingData()) {
      Command2->setVisible(false);
      Command3->setVisible(false);
      Label3->setCaption(
          "Since the current folder does not contain a sub-folder TAVOLIN.DAT, it is not possible to include "
          "variables in a new data file!");
      Label3->setVisible(true);
      Label4->setVisible(false);
    }
  }

  static bool Marked(const std::string& item) { return item.rfind("* ", 0) == 0; }
  int32_t RecordAt(int i) const { return static_cast<int32_t>(ReadNumber(List2->list(i)).value); }

  void ShowInformation() {
    const int i = List1->listIndex();
    if (i < 0) return;
    const std::string item = List1->list(i);
    const std::string shown = Marked(item) ? item.substr(2) : item;
    if (ChoosingData()) Command2->setEnabled(!Marked(item));
    const int32_t r = RecordAt(i);
    if (r >= 1 && static_cast<std::size_t>(r) <= db_.variables.size())
      Text1->setText(db_.variables[static_cast<std::size_t>(r - 1)].information);
    Label1->setCaption("Data information about " + shown);
    if (ChoosingData()) Command2->setVisible(true);
  }

  void Select() {
    Label3->setVisible(true);
    const int i = List1->listIndex();
    if (i >= 0 && !Marked(List1->list(i))) {
      List1->setList(i, "* " + List1->list(i));
      Command3->setVisible(true);
    }
    Command2->setEnabled(false);
  }

  void NextStage() {
    List1->setEnabled(false);
    const std::string stage = Command3->caption();
    if (stage == "Make new input file") {
      Label1->setCaption("Enter data information (optional");
      Label4->setCaption(
          "Enter (or modify) any information you may wish to attach to the new data file, and click 'Comments OK'. "
          "The default comment is the comment on the last clicked variable. Click 'Clear text box' to remove all "
          "comments.");
      Command3->setCaption("Comments O.K.");
      Command4->setVisible(true);
      Text1->setFocus();
    } else if (stage == "O.K.") {
      ShowFormByName("StartupDir");
    } else {
      Build();
    }
  }

  void Done(bool canGoOn) {
    setEnabled(true);
    setMousePointer(0);
    Command3->setEnabled(canGoOn);
    if (canGoOn) return;
    Command1->setDefault(true);
    Command1->setFontUnderline(true);
    Command1->setFocus();
  }

  void Build() {
    setEnabled(false);
    setMousePointer(11);
    Command4->setVisible(false);
    Label4->setVisible(false);
    const std::string comment = Text1->text();
    Command2->setEnabled(false);
    std::vector<StoredVariable> chosen;
    for (int i = 0; i < List1->listCount(); ++i) {
      if (!Marked(List1->list(i))) continue;
      const int32_t r = RecordAt(i);
      if (r < 1 || static_cast<std::size_t>(r) > db_.variables.size()) continue;
      const auto& record = db_.variables[static_cast<std::size_t>(r - 1)];
      chosen.push_back({record, ObservationsOf(db_, record)});
    }
    if (chosen.empty()) {
      Done(false);
      return;
    }
    const RetrievedDataSet set = AlignVariables(chosen);
    if (set.status == RetrievedDataSet::Status::DifferentFrequencies) {
      Label1->setCaption("The chosen variables have different frequencies and are therefore not compatible.");
      Text1->setVisible(false);
      Done(false);
      return;
    }
    Command3->setEnabled(false);
    Text1->setVisible(false);
    if (set.values.rows() == 0) {
      Label1->setCaption("The chosen variables hold no observations.");
      Done(false);
      return;
    }
    std::string list;
    for (const auto& name : set.names) list += name + "\r\n";
    Label1->setCaption("Variables in the new input file:");
    Text1->setText(list);
    Text1->setVisible(true);
    if (set.status == RetrievedDataSet::Status::TooManyRows)
      ShowMessage("The new data set can hold no more than " + std::to_string(kMaxStoredObservations) +
                      " observations; it ends with observation " + set.rowLabels.back() + ".",
                  0, "Tavolin database");
    std::string cause;
    // Staged whole or not at all: a failure keeps the data set staged before.
    NewStagedDataSet staged(S().WorkFolder);
    const bool written = staged.Write(
        set.header, set.values, set.names, comment,
        [this](int percent) {
          Label0->setCaption(" Writing the new data file: " + std::to_string(percent) + "%");
          ui::DoEvents();
        },
        cause);
    const ReplaceOutcome outcome = written ? staged.Stage(cause) : ReplaceOutcome::Unchanged;
    if (outcome != ReplaceOutcome::Replaced) {
      ShowMessage(outcome == ReplaceOutcome::Pending ? PendingCommitMessage(S().WorkFolder, cause, "new data set")
                                                     : "The new data set cannot be written: " + cause,
                  0, "Tavolin database");
      Done(false);
      return;
    }
    Command1->setCaption("Cancel");
    Command3->setCaption("O.K.");
    Done(true);
  }

  Control *Label0, *Label2, *List1, *List2, *Label3, *Label1, *Text1, *Label4, *Command1, *Command2, *Command3,
      *Command4;
  Database db_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeDBaseRetrieve() { return std::make_unique<DBaseRetrieve>(); }

}  // namespace tav

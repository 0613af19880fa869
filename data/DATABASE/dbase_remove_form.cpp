// DBaseRemove: removes marked variables of one data type from the database.
// The first press builds the database without them; only "Confirm" puts it
// in place of the old one, both files together.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/DATABASE/database_program.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

class DBaseRemove : public ui::Form {
 public:
  DBaseRemove() : Form("DBaseRemove") {
    move(15, -90, 9480, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6975, 255);
    Label2 = &add(Kind::Label, "Label2", 120, 480, 9135, 495);
    Label2->setWordWrap(true);
    Label2->setCaption(
        "Double click the variables to be removed from the data base. The chosen variables are indicated by *");
    List1 = &add(Kind::ListBox, "List1", 120, 1020, 9135, 2055);
    List2 = &add(Kind::ListBox, "List2", 8280, 1020, 975, 255);
    Label3 = &add(Kind::Label, "Label3", 120, 3120, 9135, 255);
    Label3->setCaption("Data information");
    Text1 = &add(Kind::TextBox, "Text1", 120, 3420, 5415, 2655);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Label1 = &add(Kind::Label, "Label1", 5640, 3420, 3615, 2655);
    Label1->setWordWrap(true);
    Label1->setForeColor(kTextRed);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Label1->setCaption(
        "After you have chosen the variables to be deleted, click the 'Remove chosen variables'  button, which then "
        "turns into the 'Confirm' button. Up to this point the variables to be removed are only removed from the "
        "copies of the databases, not from the actual databases. If you click 'Confirm' the changes become "
        "permanent.");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 6240, 2775, 375);
    Command1->setCaption("Remove chosen variables");
    Command2 = &add(Kind::CommandButton, "Command2", 3120, 6240, 2055, 375);
    Command2->setCaption("Cancel");

    List1->onDblClick = [this] { Mark(); };
    Command1->onClick = [this] {
      if (Command1->caption() == "Confirm")
        Confirm();
      else
        BuildCopies();
    };
    Command2->onClick = [] { ShowFormByName("MDBASE"); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Text1->setText("");
    const int type = DatabaseProgram().chosenType;
    const DatabaseRead read = ReadDatabase(ProgramWorkingPair());
    if (read.ok) db_ = read.db;
    for (int32_t r : VariablesOfType(db_, type)) {
      List1->addItem(db_.variables[static_cast<std::size_t>(r - 1)].name);
      List2->addItem(NumToText(r));
    }
    const char* titles[] = {" Remove cross-section data", " Remove annual time series", " Remove quarterly time series",
                            " Remove monthly time series", " Remove other time series"};
    Label0->setCaption(std::string(titles[std::clamp(type, 0, 4)]) + " from the Tavolin database");
    if (List1->listCount() == 0) Text1->setText("Not availabe");
    List2->setVisible(false);
    Command1->setEnabled(false);
  }

  int32_t RecordAt(int i) const { return static_cast<int32_t>(ReadNumber(List2->list(i)).value); }

  void Mark() {
    const int i = List1->listIndex();
    if (i < 0 || List1->list(i).rfind("* ", 0) == 0) return;
    List1->setList(i, "* " + List1->list(i));
    const int32_t r = RecordAt(i);
    if (r >= 1 && static_cast<std::size_t>(r) <= db_.variables.size())
      Text1->setText(db_.variables[static_cast<std::size_t>(r - 1)].information);
    Label3->setCaption("Data information about " + List1->list(i));
    Command1->setEnabled(true);
  }

  void BuildCopies() {
    setEnabled(false);
    Command1->setEnabled(false);
    List1->setEnabled(false);
    std::vector<int32_t> chosen;
    for (int i = 0; i < List1->listCount(); ++i)
      if (List1->list(i).rfind("* ", 0) == 0) chosen.push_back(RecordAt(i));
    if (chosen.empty()) {
      setEnabled(true);
      ShowFormByName("MDBASE");
      return;
    }
    setMousePointer(11);
    // The same pass the new database is made by, shown variable by variable.
    for (std::size_t j = 0; j < db_.variables.size(); ++j) {
      const auto& v = db_.variables[j];
      if (IsFreeVariableRecord(v)) continue;
      const bool removed = std::find(chosen.begin(), chosen.end(), static_cast<int32_t>(j + 1)) != chosen.end();
      Text1->setText(v.information);
      Label3->setCaption((removed ? "Removing variable " : "Copying variable ") + Upper(v.name));
      ui::DoEvents();
    }
    copies_ = WithoutVariables(db_, chosen);
    setEnabled(true);
    setMousePointer(0);
    Label3->setVisible(false);
    Text1->setVisible(false);
    Command1->setCaption("Confirm");
    Command1->setEnabled(true);
  }

  void Confirm() {
    setEnabled(false);
    std::string error;
    const bool written = WriteDatabase(ProgramWorkingPair(), copies_, &error);
    setEnabled(true);
    if (!written)
      ShowMessage("The variables cannot be removed from the database: " + error + "\r\nThe database is left as it was.",
                  0, "Tavolin database");
    ShowFormByName("MDBASE");
  }

  Control *Label0, *Label2, *List1, *List2, *Label3, *Text1, *Label1, *Command1, *Command2;
  Database db_;
  Database copies_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeDBaseRemove() { return std::make_unique<DBaseRemove>(); }

}  // namespace tav

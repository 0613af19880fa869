// DBaseAdd: stores chosen variables of the current data set in the database.
#include <Eigen/Dense>

#include <filesystem>
#include <map>
#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/DATABASE/database_program.h"
#include "data/database_information.h"
#include "platform/ui.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

class DBaseAdd : public ui::Form {
 public:
  DBaseAdd() : Form("DBaseAdd") {
    move(15, -90, 9480, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6975, 255);
    Label0->setCaption(" Add variables to the Tavolin database");
    Label2 = &add(Kind::Label, "Label2", 120, 600, 9000, 855);
    Label2->setWordWrap(true);
    Label2->setCaption(
        "Double click the variables to be added to the data base (NOT the observation index itself if  present. The "
        "observation index will be automatically added). The chosen variables are indicated by *");
    List1 = &add(Kind::ListBox, "List1", 120, 1440, 9000, 1635);
    Label3 = &add(Kind::Label, "Label3", 120, 3120, 9255, 255);
    Label3->setCaption("Data information");
    Text1 = &add(Kind::TextBox, "Text1", 120, 3480, 4695, 2535);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Label4 = &add(Kind::Label, "Label4", 4920, 3480, 4215, 735);
    Label4->setWordWrap(true);
    Label4->setCaption(
        "Add any general comments about the chosen variables in the box below. This will be added to the specific "
        "data information.");
    Text2 = &add(Kind::TextBox, "Text2", 4920, 4200, 4215, 1815);
    Text2->setMultiLine(true);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 6120, 2175, 375);
    Command1->setCaption("Add to the database");
    Command2 = &add(Kind::CommandButton, "Command2", 2640, 6120, 2175, 375);
    Command2->setCaption("Cancel");

    List1->onDblClick = [this] { Pick(); };
    Command1->onClick = [this] { AddToDatabase(); };
    Command2->onClick = [] {
      std::error_code ec;
      std::filesystem::current_path(S().StartFolder, ec);
      ShowFormByName("MDBASE");
    };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      std::error_code ec;
      std::filesystem::current_path(S().StartFolder, ec);
      List1->setEnabled(false);
      Label4->setVisible(false);
      Text2->setVisible(false);
      Command1->setEnabled(false);
      ListCurrentVariables();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void ListCurrentVariables() {
    List1->clear();
    Text1->setText("");
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    const auto values = ReadDataMatrix(CurrentValuesFile());
    const auto read = header ? ReadVariableNames(CurrentNamesFile(), header->k) : header.failure();
    if (!header || !values || !read) {
      List1->setEnabled(false);
      return;
    }
    header_ = *header;
    values_ = *values;
    const std::vector<std::string>& names = *read;
    for (const auto& name : names) List1->addItem(name);
    names_ = names;
    Text1->setText(DataSetHeaderText(header_));
    List1->setEnabled(true);
  }

  std::vector<double> Column(int j) const {
    std::vector<double> v(static_cast<std::size_t>(values_.rows()));
    for (Eigen::Index t = 0; t < values_.rows(); ++t) v[static_cast<std::size_t>(t)] = values_(t, j - 1);
    return v;
  }

  void Pick() {
    const int i = List1->listIndex();
    if (i < 0) return;
    const std::string item = List1->list(i);
    if (item.rfind("* ", 0) == 0) return;
    List1->setList(i, "* " + item);
    Label4->setVisible(true);
    Text2->setVisible(true);
    if (!commentFocused_) {
      Text2->setFocus();
      commentFocused_ = true;
    }
    const int j = i + 1;
    const std::string info = VariableInformation(header_, Column(j), StoredObservationLabels(header_));
    Text1->setText(info);
    picked_[j] = info;
    Label3->setCaption("Data information about " + item);
    Command1->setEnabled(true);
  }

  void AddToDatabase() {
    setEnabled(false);
    setMousePointer(11);
    DatabaseRead read = ReadDatabase(ProgramWorkingPair());
    if (!read.ok) {
      setMousePointer(0);
      setEnabled(true);
      ShowMessage("The database cannot be read: " + read.cause + "\r\nNothing has been added.", 0, "Tavolin database");
      return;
    }
    for (int i = 0; i < List1->listCount(); ++i) {
      const int j = i + 1;
      if (List1->list(i).rfind("* ", 0) != 0 || !picked_.count(j)) continue;
      const std::string info = StoredInformation(picked_[j], Text2->text());
      Text1->setText(info);
      StoredVariable v = MakeStoredVariable(header_, names_[static_cast<std::size_t>(i)], info, Column(j));
      AddVariable(read.db, std::move(v.record), v.observations);
    }
    std::string error;
    const bool written = WriteDatabase(ProgramWorkingPair(), read.db, &error);
    setMousePointer(0);
    setEnabled(true);
    if (!written) {
      ShowMessage("The variables cannot be added to the database: " + error + "\r\nThe database is left as it was.", 0,
                  "Tavolin database");
      return;
    }
    std::error_code ec;
    std::filesystem::current_path(S().StartFolder, ec);
    ShowFormByName("MDBASE");
  }

  Control *Label0, *Label2, *List1, *Label3, *Text1, *Label4, *Text2, *Command1, *Command2;
  DataSetHeader header_;
  Eigen::MatrixXd values_;
  std::vector<std::string> names_;
  std::map<int, std::string> picked_;
  bool commentFocused_ = false;
};

}  // namespace

std::unique_ptr<ui::Form> MakeDBaseAdd() { return std::make_unique<DBaseAdd>(); }

}  // namespace tav

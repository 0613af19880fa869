// Reorder1: sorts the observations by the variable the user double-clicks,
// in memory, and on a second click puts the sorted data set in place.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/edited_data_set.h"
#include "data/editing/REORDER/reorder_forms.h"
#include "num/editing/observation_order.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

using ui::Kind;

class Reorder1 : public ui::Form {
 public:
  explicit Reorder1(std::shared_ptr<const DataSetContents> set) : Form("Reorder1"), set_(std::move(set)) {
    move(15, -90, 9480, 6525);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Reorder observations by sorting");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9240, 495);
    Label1->setCaption("Double click a variable according to which you want to reorder the observations");
    Label1->setWordWrap(true);
    Label2 = &add(Kind::Label, "Label2", 120, 480, 9240, 255);
    Label2->setCaption("Chosen variable: ");
    Label3 = &add(Kind::Label, "Label3", 3600, 1080, 5760, 1935);
    Label3->setCaption("The observations will be sorted  according to the chosen variable.");
    Label3->setWordWrap(true);
    Label4 = &add(Kind::Label, "Label4", 120, 6000, 1215, 255);
    List1 = &add(Kind::ListBox, "List1", 120, 1080, 3255, 4875);
    Command1 = &add(Kind::CommandButton, "Command1", 3600, 5880, 2775, 375);
    Command1->setCaption("Sort observations");
    Command2 = &add(Kind::CommandButton, "Command2", 7305, 5880, 2055, 375);
    Command2->setCaption("Cancel");
    List1->onDblClick = [this] { Choose(); };
    Command1->onClick = [this] {
      if (Command1->caption() == kOverwrite)
        Overwrite();
      else
        Sort();
    };
    Command2->onClick = [] { EndModule(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      Label2->setVisible(false);
      Label3->setVisible(false);
      Label4->setVisible(false);
      Command1->setEnabled(false);
      for (const std::string& name : set_->names) List1->addItem(std::string(TrimBlanks(name)));
      if (HasCode())
        Label3->setCaption(Label3->caption() + CodeSentence(" will be treated as a regular variable value."));
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  bool HasCode() const { return set_->header.missingCode != 0; }
  std::string CodeSentence(const std::string& ending) const {
    return " The missing value code (=" + NumToText(set_->header.missingCode) + ")" + ending;
  }

  void Choose() {
    const int i = List1->listIndex();
    if (i < 0 || !List1->enabled()) return;
    chosen_ = i;
    Label1->setVisible(false);
    Label2->setCaption("Chosen variable: " + List1->list(i));
    Label2->setVisible(true);
    Label4->setCaption(std::to_string(i + 1));
    List1->setEnabled(false);
    Label3->setVisible(true);
    Command1->setEnabled(true);
  }

  void Sort() {
    setMousePointer(11);
    Command1->setEnabled(false);
    Label0->setCaption(" Sorting");
    const Eigen::VectorXd x = set_->values.col(chosen_);
    sorted_ = *set_;
    sorted_.values = RowsInOrder(set_->values, AscendingOrder({x.data(), static_cast<std::size_t>(x.size())}));
    Label0->setCaption(" Sorting done");
    std::string done = "The observations have been sorted according to the chosen variable. ";
    if (HasCode()) done += CodeSentence(" has been treated as a regular variable value.");
    Label3->setCaption(done);
    Command1->setCaption(kOverwrite);
    Command1->setEnabled(true);
    setMousePointer(0);
  }

  void Overwrite() {
    Command1->setEnabled(false);
    setMousePointer(11);
    setEnabled(false);
    std::vector<std::string> note = {
        "", "The observations have been sorted in increasing order of variable: ", List1->list(chosen_)};
    if (HasCode())
      note.push_back("N.B.: The missing values (=" + NumToText(set_->header.missingCode) +
                     ") have been treated as regular observations.");
    const bool written = ReplaceCurrentDataSet(sorted_, note);
    setEnabled(true);
    setMousePointer(0);
    if (!written) {
      // The data set is as it was: the user may try again or cancel.
      Command1->setEnabled(true);
      return;
    }
    Command2->setCaption("Done");
  }

  std::shared_ptr<const DataSetContents> set_;
  DataSetContents sorted_;
  int chosen_ = -1;
  ui::Control *Label0, *Label1, *Label2, *Label3, *Label4, *List1, *Command1, *Command2;
};

}  // namespace

void ShowReorderSort(const std::shared_ptr<const DataSetContents>& set) {
  if (!set) {
    ShowMessage("No data set has been read: there are no observations to sort.", 16, ReorderTitle());
    return;
  }
  ShowMainForm("Reorder1", [set] { return std::make_unique<Reorder1>(set); });
}

}  // namespace tav

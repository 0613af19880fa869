// Reorder: REORDER's first form. It reads the whole data set once, refuses
// one that is not cross-section data, and hands the data set to the form the
// user picks.
#include <memory>
#include <string>
#include <utility>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/editing/REORDER/reorder_forms.h"
#include "forms/model_form_support.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

using ui::Kind;

// set_ stays empty until LoadDataSet has accepted the data set; the two commands then hand that
// one object to the next form.
class Reorder : public ui::Form {
 public:
  Reorder() : Form("Reorder") {
    move(15, -90, 9480, 6525);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Reorder observations");
    Label2 = &add(Kind::Label, "Label2", 120, 480, 3255, 255);
    Label2->setCaption("Variables:");
    List1 = &add(Kind::ListBox, "List1", 120, 780, 3255, 5475);
    Label1 = &add(Kind::Label, "Label1", 3600, 780, 5760, 3135);
    Label1->setCaption(
        "For cross-section data you have the option of reordering the observations, either by sorting the "
        "observations according a certain variable, or by moving a single observation or a block of observations to "
        "the end of the file. This option may be useful in outlier analysis, together with the option of running "
        "regressions on subsets of observations. Take your pick:");
    model_forms::StyleNote(*Label1);
    Command1 = &add(Kind::CommandButton, "Command1", 3600, 4200, 2775, 375);
    Command1->setCaption("Sort observations");
    Command2 = &add(Kind::CommandButton, "Command2", 6585, 4200, 2775, 375);
    Command2->setCaption("Move observations");
    Command3 = &add(Kind::CommandButton, "Command3", 7305, 5880, 2055, 375);
    Command3->setCaption("Cancel");
    // The button goes off before the next form is shown, so a second click cannot open it twice.
    // Passing set_ shares the data and copies no values.
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      ShowReorderSort(set_);
    };
    Command2->onClick = [this] {
      Command2->setEnabled(false);
      ShowReorderMove(set_);
    };
    Command3->onClick = [] { EndModule(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
    };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      // Reading on the first activation only keeps a return to this form from loading the data set
      // again.
      if (FirstActivation()) LoadDataSet();
    };
  }

 private:
  // Reads names, header and values in one go, then accepts the data set only if its dataType is 0.
  // set_ is assigned last, so a refused data set never gets there.
  void LoadDataSet() {
    setMousePointer(11);
    auto read = ReadDataSetContents(CurrentValuesFile(), CurrentNamesFile());
    setMousePointer(0);
    // Without a data set there is nothing to sort or move: the commands go
    // before the box that says why, which a click must not get past.
    const bool usable = read && read->header.dataType == 0;
    // usable looks at the header only if the read succeeded, so a failed read disables both
    // commands without touching a missing result.
    Command1->setEnabled(usable);
    Command2->setEnabled(usable);
    // The lines below dereference read and count on EndOnReadFailure not returning.
    if (!read) EndOnReadFailure(read.failure());
    if (read->header.dataType > 0) {
      ShowMessage("This program applies to cross-section data only. The current data is not cross-section data!", 0,
                  ReorderTitle());
      EndModule();
    }
    List1->clear();
    // Blanks are trimmed for display only; the names in the data set stay as read.
    for (const std::string& name : read->names) List1->addItem(std::string(TrimBlanks(name)));
    // Has to come after the list is filled, because the move empties read. The const keeps the
    // later forms from changing the data they share.
    set_ = std::make_shared<const DataSetContents>(std::move(*read));
  }

  ui::Control *Label0, *Label1, *Label2, *List1, *Command1, *Command2, *Command3;
  std::shared_ptr<const DataSetContents> set_;
};

}  // namespace

// Hands out the form as its base type, which lets the class itself stay private to this code.
std::unique_ptr<ui::Form> MakeReorder() { return std::make_unique<Reorder>(); }

}  // namespace tav

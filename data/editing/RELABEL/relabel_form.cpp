/*
 * Renames variables one at a time, with a new form for each round. Loading reads the names and
 * notes the state of the two files; a double-click fixes the variable, and Rename checks the typed
 * name, reads the whole data set afresh and replaces it with the one name changed. After that
 * ShowRenameForm brings up a new form, which reads the names again and highlights the next
 * variable, or the same one if the replacement failed.
 */
#include "data/editing/RELABEL/relabel_form.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/variable_name_rule.h"
#include "platform/app.h"
#include "platform/ui.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kFormName = "IRenameVariable";
constexpr const char* kInstruction =
    "Enter the new name of this variable and then click 'New name OK', or hit the enter key";

// Declared ahead because RenameForm calls it and its body needs the complete class.
void ShowRenameForm(int highlighted);

// The picked position travels from Pick to Rename as text in the caption of Index, a label that
// this class never makes visible.
class RenameForm : public ui::Form {
 public:
  // highlighted: the list position (from 0) to highlight, the one after the
  // variable renamed last.
  explicit RenameForm(int highlighted) : Form(kFormName), highlighted_(highlighted) {
    move(30, 255, 9480, 7425);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Rename a variable");
    Label1 = &add(Kind::Label, "Label1", 240, 600, 6375, 375);
    Label1->setCaption("Double click the variable to be renamed");
    List1 = &add(Kind::ListBox, "List1", 240, 1080, 5415, 5055);
    Index = &add(Kind::Label, "Index", 240, 3720, 1215, 255);
    Label2 = &add(Kind::Label, "Label2", 240, 4080, 5415, 255);
    Label2->setCaption("Variable to be renamed:");
    Text1 = &add(Kind::TextBox, "Text1", 240, 4380, 5415, 375);
    Text1->setLocked(true);
    Label3 = &add(Kind::Label, "Label3", 240, 4860, 8775, 615);
    Label3->setWordWrap(true);
    Text2 = &add(Kind::TextBox, "Text2", 240, 5520, 5415, 375);
    Command1 = &add(Kind::CommandButton, "Command1", 6000, 1080, 2415, 495);
    Command1->setCaption("New name OK");
    Command1->setFontUnderline(true);
    Command3 = &add(Kind::CommandButton, "Command3", 6000, 1740, 2415, 495);
    Command3->setCaption("Cancel");
    List1->onDblClick = [this] { Pick(); };
    // The button becomes the default button as soon as something is typed, which is what lets the
    // enter key confirm the name.
    Text2->onChange = [this] {
      Command1->setEnabled(true);
      Command1->setDefault(true);
    };
    Command1->onClick = [this] { Rename(); };
    Command3->onClick = [] { EndModule(); };
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {List1, Text1, Text2}) ApplyListFont(*c);
    ui::SetScreenMousePointer(11);
    Text1->setVisible(false);
    Text2->setVisible(false);
    Text2->setText("");
    for (Control* c : {Label2, Label3, Index}) c->setVisible(false);
    Label3->setCaption(kInstruction);
    // Comes after Text2 is emptied: if that change sets off onChange, the button is still disabled
    // in the end. Pick and Rename keep the same order.
    Command1->setEnabled(false);
    // Taken before the names are read, so a change to the files during the reading is later than
    // the stamp and not hidden by it.
    seen_ = DataSetStampNow(CurrentValuesFile(), CurrentNamesFile());
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    if (!header) EndOnReadFailure(header.failure());
    auto names = ReadVariableNames(CurrentNamesFile(), header->k);
    if (!names) EndOnReadFailure(names.failure());
    names_ = std::move(*names);
    List1->addItems(names_);
    ui::SetScreenMousePointer(0);
    // Past the end the highlight returns to the top: after renaming the last of 5 variables,
    // position 5 exceeds 4 and becomes 0. The cast to int matters for an empty list, where an
    // unsigned size minus 1 would wrap round to a huge number.
    if (highlighted_ > static_cast<int>(names_.size()) - 1) highlighted_ = 0;
    if (!names_.empty()) List1->setListIndex(highlighted_);
  }

  void Pick() {
    const int i = List1->listIndex();
    // A negative index means that no item is selected.
    if (i < 0) return;
    Text1->setText(names_[static_cast<std::size_t>(i)]);
    Text2->setText("");
    Index->setCaption(std::to_string(i));
    // The list shrinks to end where Index begins, from 5055 to 3720 - 1080 = 2640, which uncovers
    // the space for the fields shown next.
    List1->setHeight(Index->top() - List1->top());
    for (Control* c : {Text1, Text2, Label2, Label3}) c->setVisible(true);
    Text2->setFocus();
    Command1->setEnabled(false);
    // The list stays locked until a new form comes up, so the variable cannot change while its new
    // name is typed.
    List1->setEnabled(false);
  }

  // A blank name, another variable's or one the files cannot hold is refused with the reason, and
  // nothing is written; otherwise the data set is replaced with the new
  // name, its two files together.
  void Rename() {
    // stoi throws on text that is no number. The caption holds one by now, as Text2 is shown only
    // after Pick has set it.
    const int i = std::stoi(Index->caption());
    const std::string name = TrimmedName(Text2->text());
    // The position i goes along so that a variable's own name does not count as taken.
    if (const NameProblem problem = CheckDataSetName(names_, name, i); problem != NameProblem::None) {
      // Only a blank entry is cleared; another refused name stays in the box to be corrected.
      if (problem == NameProblem::Blank) Text2->setText("");
      Label3->setCaption(DataSetNameMessage(problem, name));
      Command1->setEnabled(false);
      Text2->setFocus();
      return;
    }
    // An unchanged name writes nothing and simply moves on to the next variable.
    if (name != names_[static_cast<std::size_t>(i)]) {
      ui::SetScreenMousePointer(11);
      setEnabled(false);
      // The form holds names only, while a replacement needs the values and the header as well.
      auto set = ReadDataSetContents(CurrentValuesFile(), CurrentNamesFile());
      if (!set) EndOnReadFailure(set.failure());
      if (i < static_cast<int>(set->names.size())) {
        set->names[static_cast<std::size_t>(i)] = name;
        set->readFrom = seen_;  // the variable i the user chose is that data set's
        if (!ReportDataSetReplacement(ReplaceDataSet(CurrentValuesFile().parent_path(), S().WorkFolder, *set))) {
          setEnabled(true);
          ui::SetScreenMousePointer(0);
          ShowRenameForm(i);
          return;
        }
      }
      setEnabled(true);
      ui::SetScreenMousePointer(0);
    }
    ShowRenameForm(i + 1);
  }

  Control *Label0, *Label1, *List1, *Index, *Label2, *Text1, *Label3, *Text2, *Command1, *Command3;
  int highlighted_;
  // In file order, so a list position is also the index of the variable.
  std::vector<std::string> names_;
  std::optional<DataSetStamp> seen_;
};

// The position is captured by value, as the form is built by the factory and not here.
void ShowRenameForm(int highlighted) {
  ShowMainForm(kFormName, [highlighted] { return std::make_unique<RenameForm>(highlighted); });
}

}  // namespace

void RegisterRelabelForms() {
  ui::RegisterForm(kFormName, [] { return std::make_unique<RenameForm>(0); });
}

}  // namespace tav

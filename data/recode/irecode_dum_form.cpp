// IRECODEDum: a dummy that is 1 on one block of observations and 0 on the
// others. The user double-clicks the block's first and last observation in
// the list of observation labels, names the dummy and confirms; every way
// out returns to the menu.
#include <Eigen/Dense>

#include <array>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/recode/append_variables.h"
#include "data/recode/recode_forms.h"
#include "files/variable_name_rule.h"
#include "forms/observation_label.h"
#include "num/recode/derived_variables.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/recode/derived_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The dialog runs in steps: first observation, last observation, name, append. Each step has its
// own O.K. button, all four lying at the same place, and the handlers show one while hiding the
// one before. The hidden boxes Text5 and Text6 hold the chosen observation numbers, so they are
// the state that the later steps read.
class IrecodeDum : public ui::Form {
 public:
  explicit IrecodeDum(const RecodeState& state) : Form("IRECODEDUM"), state_(state) {
    move(0, 0, 9315, 6840);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9315, 375);
    Label0->setCaption(" Dummy variable for a subset of observations");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9000, 375);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    Label1->setBorderStyle(1);
    Label2 = &add(Kind::Label, "Label2", 120, 960, 3600, 255);
    Label2->setCaption("Observations:");
    List2 = &add(Kind::ListBox, "List2", 120, 1260, 3600, 4860);
    Label3 = &add(Kind::Label, "Label3", 3960, 1260, 2055, 255);
    Label3->setCaption("First observation:");
    Text2 = &add(Kind::TextBox, "Text2", 3960, 1560, 3135, 360);
    Text2->setLocked(true);
    Label4 = &add(Kind::Label, "Label4", 3960, 2040, 2055, 255);
    Label4->setCaption("Last observation:");
    Text4 = &add(Kind::TextBox, "Text4", 3960, 2340, 3135, 360);
    Text4->setLocked(true);
    Text5 = &add(Kind::TextBox, "Text5", 7200, 1560, 975, 360);
    Text6 = &add(Kind::TextBox, "Text6", 7200, 2340, 975, 360);
    Text7 = &add(Kind::TextBox, "Text7", 3960, 3000, 5160, 360);
    Text1 = &add(Kind::TextBox, "Text1", 3960, 3480, 5160, 735);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    // The loop makes Command1, Command2, Command3 and Command5: the last index, 3, is given the
    // number 5 because Command4 is the Cancel button.
    for (int i = 0; i < 4; ++i) {
      Control& b = add(Kind::CommandButton, "Command" + std::to_string(i == 3 ? 5 : i + 1), 7065, 5760, 2055, 375);
      b.setCaption("O.K.");
      steps_[static_cast<std::size_t>(i)] = &b;
    }
    Command1 = steps_[0];
    Command2 = steps_[1];
    Command3 = steps_[2];
    Command5 = steps_[3];
    Command4 = &add(Kind::CommandButton, "Command4", 3960, 5760, 2055, 375);
    Command4->setCaption("Cancel");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    List2->onDblClick = [this] { ChooseObservation(); };
    // Only the prompt changes here. Text5 already holds the first observation's number, and that
    // is what makes the next double-click count as the last observation.
    Command1->onClick = [this] {
      Command1->setVisible(false);
      Label1->setCaption("Double click to choose the last observation of the subset");
    };
    Command2->onClick = [this] { ConfirmBlock(); };
    Command3->onClick = [this] { ConfirmName(); };
    Command5->onClick = [this] { Append(); };
    Command4->onClick = [this] { BackToMenu(); };
  }

 private:
  // Puts the dialog at its first step: boxes emptied, everything belonging to later steps hidden,
  // and the list filled from a header read just now.
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    for (Control* t : {Text1, Text2, Text4, Text5, Text6, Text7}) t->setText("");
    for (Control* c : {Text1, Label3, Text2, Label4, Text4, Text5, Text6, Text7}) c->setVisible(false);
    for (Control* b : steps_) b->setVisible(false);
    header_ = ReadAndKeepCurrentHeader();
    List2->clear();
    for (int t = 1; t <= header_.n; ++t)
      List2->addItem(header_.dataType <= 1 ? std::string(TrimBlanks(NumToText(header_.firstYear + t - 1)))
                                           : ObservationLabel(t));
    Label1->setCaption("Double click to choose first observation of the subset");
    setMousePointer(0);
    List2->setFocus();
  }

  // Reads a box and also writes the number back into it, trimmed, so a call changes what the box
  // holds. The cast drops any fraction.
  static int Number(Control& box) {
    const double v = ReadNumber(box.text()).value;
    box.setText(std::string(TrimBlanks(NumToText(v))));
    return static_cast<int>(v);
  }

  // Serves both choices. Whether a click means the first or the last observation depends on Text5
  // alone: 0 means that no first one has been chosen yet.
  void ChooseObservation() {
    const int i = List2->listIndex();
    // A negative index means that no row is selected, so there is nothing to take.
    if (i < 0) return;
    // List rows count from 0 and observations from 1: row 0 is stored as "1".
    const std::string t = std::string(TrimBlanks(NumToText(i + 1)));
    const std::string shown = ChosenObservationText(List2->list(i), i + 1);
    if (ReadNumber(Text5->text()).value == 0) {
      Label3->setVisible(true);
      Text2->setVisible(true);
      Text5->setText(t);
      Text2->setText(shown);
      Command1->setVisible(true);
      Command1->setFocus();
      return;
    }
    // The first observation's O.K. shares the place of this one: a double-click
    // that chose the last observation without it leaves it behind.
    Command1->setVisible(false);
    Command2->setVisible(true);
    Command2->setFocus();
    Label4->setVisible(true);
    Text4->setVisible(true);
    // Another double-click before O.K. comes through here again and replaces the last observation,
    // while the first one stays as it was.
    Text6->setText(t);
    Text4->setText(shown);
  }

  // Fixes the block and marks it in the list. A last observation before the first is cleared and
  // must be chosen again; equal numbers pass and give a block of one observation.
  void ConfirmBlock() {
    const int first = Number(*Text5), last = Number(*Text6);
    if (last < first) {
      Text4->setText("");
      Text6->setText("");
      Text4->setFocus();
      return;
    }
    // The loop below lets waiting events run, so the buttons and the list are shut off first.
    // Otherwise a second click on O.K. could start the marking again inside itself and add the
    // marks twice.
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    setMousePointer(11);
    // The list is not enabled again: from here on the block is settled, and the rows no longer
    // hold bare labels.
    List2->setEnabled(false);
    for (int t = 1; t <= List2->listCount(); ++t) {
      ui::DoEvents();
      // With first 3 and last 5, rows for observations 3 to 5 get " = 1" and the others " = 0".
      // The mark is added to the text already there, so this may run only once per list.
      List2->setList(t - 1, List2->list(t - 1) + (t > last || t < first ? " = 0" : " = 1"));
      // Moving the selection along makes the list follow the marking.
      List2->setListIndex(t - 1);
    }
    Command2->setVisible(false);
    Command3->setVisible(true);
    Command3->setDefault(true);
    Command3->setFocus();
    Label1->setCaption("Enter the name of this dummy variable");
    Text7->setVisible(true);
    Text7->setText("");
    Text7->setFocus();
    setMousePointer(0);
    Command4->setEnabled(true);
  }

  // A name the data set cannot take (blank, held already, or beyond its code page) is said in the
  // prompt, and the box waits for another.
  bool NameTaken(const std::string& name) {
    const auto names = ReadVariableNames(CurrentNamesFile(), header_.k);
    if (!names) return false;  // the append says what cannot be read
    const NameProblem problem = CheckDataSetName(*names, name);
    if (problem == NameProblem::None) return false;
    Label1->setCaption(problem == NameProblem::Blank ? "Enter the name of this dummy variable"
                       : problem == NameProblem::Duplicate
                           ? "A variable named " + name + " exists already: enter another name for this dummy"
                           : DataSetNameMessage(problem, name));
    Text7->setFocus();
    return true;
  }

  // Accepts the name only when it is not blank and passes NameTaken; then shows the summary and
  // swaps its own button for the one that appends.
  void ConfirmName() {
    const std::string name(TrimBlanks(Text7->text()));
    if (name.empty()) {
      Text7->setText("");
      Command3->setFocus();
      Text7->setFocus();
      return;
    }
    if (NameTaken(name)) return;
    Command3->setEnabled(false);
    const int first = Number(*Text5), last = Number(*Text6);
    // Puts the plain prompt back, since an earlier try may have left a refusal in the label.
    Label1->setCaption("Enter the name of this dummy variable");
    Text1->setText(BlockDummySummary(name, first, last));
    Text1->setVisible(true);
    Command3->setVisible(false);
    Command5->setVisible(true);
    Command5->setDefault(true);
    Command5->setFocus();
  }

  // Computes the dummy and adds it to the data set. Both buttons are taken away first, so the step
  // can be neither repeated nor cancelled while it runs.
  void Append() {
    Command5->setEnabled(false);
    Command4->setVisible(false);
    setMousePointer(11);
    const std::string name(TrimBlanks(Text7->text()));
    const int first = Number(*Text5), last = Number(*Text6);
    const std::vector<double> d = BlockDummy(header_.n, first, last);
    // The map views the vector as one column of n rows, so the vector must hold n values;
    // assigning it to a MatrixXd copies them.
    const Eigen::MatrixXd values = Eigen::Map<const Eigen::MatrixXd>(d.data(), header_.n, 1);
    MergeDataFiles(*this, *Label0, {name}, values, S().MissingValueCode);
    // The menu is shown whatever the merge reports, and reads the data set again when it loads.
    BackToMenu();
  }

  // Shared by Cancel and the end of the append. The pointer is set back because Append leaves it
  // as the busy one.
  void BackToMenu() {
    setMousePointer(0);
    ShowRecodeForm("IRECODE", state_);
  }

  RecodeState state_;
  DataSetHeader header_;
  Control *Label0, *Label1, *Label2, *List2, *Label3, *Text2, *Label4, *Text4, *Text5, *Text6, *Text7, *Text1;
  std::array<Control*, 4> steps_{};
  Control *Command1, *Command2, *Command3, *Command5, *Command4;
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecodeDum(const RecodeState& state) { return std::make_unique<IrecodeDum>(state); }

}  // namespace tav

// IRECODERAN: a variable of independent uniform or standard normal
// drawings, one per observation, from the program's one random stream. The
// user picks the distribution, confirms or edits the proposed name, and
// adds; the form then opens afresh for the next one.
#include <Eigen/Dense>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/random_numbers.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/recode/append_variables.h"
#include "data/recode/recode_forms.h"
#include "files/variable_name_rule.h"
#include "num/recode/random_variates.h"
#include "text/recode/derived_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Choosing a distribution proposes a name, OK settles both, and Add draws and appends. After OK
// the choices are hidden or disabled, so the way back from a refused name is to open the form
// anew, which Cancel does under the caption "Oops". Every reopening passes state_ along.
class IrecodeRan : public ui::Form {
 public:
  explicit IrecodeRan(const RecodeState& state) : Form("IRECODERAN"), state_(state) {
    move(0, 0, 9315, 6840);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9315, 375);
    Label0->setCaption(" Add random numbers to the data");
    Option1 = &add(Kind::OptionButton, "Option1", 120, 480, 9000, 300);
    Option1->setCaption(RandomOptionCaption(RandomKind::Uniform));
    Option2 = &add(Kind::OptionButton, "Option2", 120, 840, 9000, 300);
    Option2->setCaption(RandomOptionCaption(RandomKind::Normal));
    // Lies over the two option buttons and takes their place once the name is confirmed, showing
    // the distribution that was chosen.
    Label3 = &add(Kind::Label, "Label3", 120, 480, 9000, 780);
    Label3->setWordWrap(true);
    Frame3 = &add(Kind::Frame, "Frame3", 120, 1320, 9000, 1335);
    Frame3->setCaption("Variable name:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 300, 5400, 360, Frame3);
    Command3 = &add(Kind::CommandButton, "Command3", 5640, 300, 1200, 360, Frame3);
    Command3->setCaption("OK");
    Label2 = &add(Kind::Label, "Label2", 120, 720, 8760, 495, Frame3);
    Label2->setCaption(
        "Edit the variable name, check whether this variable name already exists in the list below, and click OK");
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    Label4 = &add(Kind::Label, "Label4", 120, 2760, 9000, 735);
    Label4->setCaption(RandomVariatesNote());
    Label4->setBackColor(kWhite);
    Label4->setForeColor(kTextRed);
    Label4->setBorderStyle(1);
    Label4->setWordWrap(true);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 3600, 2055, 375);
    Command4->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7065, 3600, 2055, 375);
    Command1->setCaption("Add");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4080, 9000, 2535);
    Frame1->setCaption("Variables");
    List1 = &add(Kind::ListBox, "List1", 120, 300, 8760, 2100, Frame1);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      if (List1->listCount() > 1) List1->setListIndex(List1->listCount() - 1);
    };
    // Both options share one handler, which finds out from the buttons themselves which one is on.
    Option1->onClick = [this] { Choose(); };
    Option2->onClick = [this] { Choose(); };
    Command3->onClick = [this] { ConfirmName(); };
    Command1->onClick = [this] { Add(); };
    Command4->onClick = [this] {
      // The caption serves as the flag: ConfirmName sets it to "Oops" on a refused name, and the
      // button then restarts this form instead of going to the menu. Changing the text in one
      // place means changing it in the other.
      if (Command4->caption() == "Oops") {
        ShowRecodeForm("IRECODERAN", state_);
        return;
      }
      setMousePointer(11);
      ShowRecodeForm("IRECODE", state_);
    };
  }

 private:
  // Reads the header and the names afresh on every opening, so a variable added a moment ago is in
  // the list and in the check for duplicates.
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    header_ = ReadAndKeepCurrentHeader();
    names_ = ListCurrentNames(*List1, header_.k);
    Command1->setEnabled(false);
    // With neither option on, the name frame stays hidden until the user has picked a
    // distribution.
    Option1->setValue(0);
    Option2->setValue(0);
    Frame3->setVisible(false);
    Label3->setVisible(false);
    setMousePointer(0);
  }

  // Whatever is not uniform counts as normal, even when neither option is on. The callers are
  // reached only after a choice, because the frame with the name appears with it.
  RandomKind Chosen() const { return Option1->value() == 1 ? RandomKind::Uniform : RandomKind::Normal; }

  // Switching to the other distribution writes its default name over whatever has been typed.
  void Choose() {
    Text1->setText(RandomDefaultName(Chosen()));
    Frame3->setVisible(true);
  }

  // A blank name brings the proposal back and waits for another OK. Any other name is frozen
  // together with the distribution, and only then checked.
  void ConfirmName() {
    const std::string name = TrimmedName(Text1->text());
    if (name.empty()) {
      Text1->setText(RandomDefaultName(Chosen()));
      return;
    }
    Text1->setText(name);
    // Add takes the name straight from Text1, so the box must not change after the check;
    // disabling the frame sees to that.
    Frame3->setEnabled(false);
    Option1->setVisible(false);
    Option2->setVisible(false);
    Label3->setCaption(RandomOptionCaption(Chosen()));
    Label3->setVisible(true);
    Command3->setVisible(false);
    Label2->setVisible(false);
    Command1->setEnabled(true);
    // A blank name cannot get this far, so the two problems tested are a name held already and one
    // outside the code page.
    if (const NameProblem problem = CheckDataSetName(names_, name);
        problem == NameProblem::Duplicate || problem == NameProblem::OutsideCodePage) {
      // The message is added below the distribution's caption, after an empty line, so both remain
      // readable.
      Label3->setCaption(Label3->caption() + "\r\n\r\n" +
                         (problem == NameProblem::Duplicate ? "Variable " + name + " already exists!"
                                                            : DataSetNameMessage(problem, name)));
      // Takes back the enabling above, which leaves the renamed Cancel button as the way on.
      Command1->setEnabled(false);
      Command4->setCaption("Oops");
    }
  }

  // Draws one number per observation and appends them under the confirmed name. The whole form is
  // disabled meanwhile, so no other button can act before the merge is done.
  void Add() {
    Command1->setEnabled(false);
    setEnabled(false);
    setMousePointer(11);
    // The drawings use the uniform generator through a callback, together with state_.normal,
    // which goes on to the reopened form as part of state_.
    const std::vector<double> v = RandomVariates(
        Chosen(), header_.n, [] { return UniformRandom(1); }, state_.normal);
    // Takes the n drawings as a matrix of one column, the shape the merge is given; the values are
    // copied.
    const Eigen::MatrixXd values = Eigen::Map<const Eigen::MatrixXd>(v.data(), header_.n, 1);
    MergeDataFiles(*this, *Label0, {Text1->text()}, values, S().MissingValueCode);
    setEnabled(true);
    setMousePointer(0);
    // Opening the form anew resets the options and the frame, and reads the names again for the
    // next variable.
    ShowRecodeForm("IRECODERAN", state_);
  }

  RecodeState state_;
  DataSetHeader header_;
  // The names as they were when the form loaded; ConfirmName checks against this list and does not
  // read the file again.
  std::vector<std::string> names_;
  Control *Label0, *Option1, *Option2, *Label3, *Frame3, *Text1, *Command3, *Label2, *Label4, *Command4, *Command1,
      *Frame1, *List1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecodeRan(const RecodeState& state) { return std::make_unique<IrecodeRan>(state); }

}  // namespace tav

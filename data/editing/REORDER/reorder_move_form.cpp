// Reorder2: moves a block of observations, chosen by the index and step
// buttons, to the end of the data set in memory, and on a second click puts
// the data set so reordered in place.
#include <memory>
#include <string>
#include <utility>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/edited_data_set.h"
#include "data/editing/REORDER/reorder_forms.h"
#include "num/editing/observation_order.h"

namespace tav {

namespace {

using ui::Kind;

// Works in two steps on the same button: Move builds the new order in moved_, Overwrite writes it.
// The caption of Command1 records which step is next.
class Reorder2 : public ui::Form {
 public:
  // The parameter is moved from first, so block_ has to take n from the member set_. That works
  // because members are initialised in the order of declaration, and set_ is declared before
  // block_.
  explicit Reorder2(std::shared_ptr<const DataSetContents> set)
      : Form("Reorder2"), set_(std::move(set)), block_(ObservationBlock::Whole(set_->header.n)) {
    move(15, -90, 9480, 6525);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Reorder observation by moving ");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9240, 495);
    Label1->setCaption("First and last index of the block of observations to be moved to the end of the input file:");
    Label1->setWordWrap(true);
    // Adds a caption and a value label side by side and returns the value label only; a caption
    // label needed later is looked up by its name, as Move does with Label5.
    const auto row = [this](const char* labelName, const char* caption, const char* valueName, const char* value,
                            double top) {
      add(Kind::Label, labelName, 120, top, 2655, 255).setCaption(caption);
      ui::Control& v = add(Kind::Label, valueName, 2880, top, 1095, 255);
      v.setCaption(value);
      return &v;
    };
    t1 = row("Label2", "First index =", "t1", "1", 1200);
    t2 = row("Label3", "Last index =", "t2", "?", 1680);
    StepSize = row("Label5", "Step size =", "StepSize", "1", 2160);
    n = row("Label4", "Number of observations =", "n", "?", 2640);
    const auto button = [this](const char* name, const char* caption, double left, double top) {
      ui::Control& b = add(Kind::CommandButton, name, left, top, 2535, 375);
      b.setCaption(caption);
      return &b;
    };
    FirstDown = button("FirstDown", "First index down", 4200, 1140);
    FirstUp = button("FirstUp", "First index up", 6825, 1140);
    LastDown = button("LastDown", "Last index down", 4200, 1620);
    LastUp = button("LastUp", "Last index up", 6825, 1620);
    Stepx10 = button("Stepx10", "Step size x 10", 4200, 2100);
    StepOver10 = button("StepOver10", "Step size / 10", 6825, 2100);
    Command1 = button("Command1", "Move block", 120, 5880);
    Command2 = &add(Kind::CommandButton, "Command2", 7305, 5880, 2055, 375);
    Command2->setCaption("Cancel");
    FirstDown->setEnabled(false);
    LastUp->setEnabled(false);
    // Each button is tied to one rule of ObservationBlock; what a step does and where it stops is
    // decided there.
    Step(*FirstDown, &ObservationBlock::FirstDown);
    Step(*FirstUp, &ObservationBlock::FirstUp);
    Step(*LastDown, &ObservationBlock::LastDown);
    Step(*LastUp, &ObservationBlock::LastUp);
    Step(*Stepx10, &ObservationBlock::StepTimesTen);
    Step(*StepOver10, &ObservationBlock::StepOverTen);
    Command1->onClick = [this] {
      // The caption is the state of the form: it becomes kOverwrite only at the end of Move, so
      // the first click cannot write to the data set.
      if (Command1->caption() == kOverwrite)
        Overwrite();
      else
        Move();
    };
    Command2->onClick = [] { EndModule(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      n->setCaption(std::to_string(block_.n));
      // The block starts as the whole data set, so its last index equals n: with 50 observations
      // both labels show 50.
      t2->setCaption(n->caption());
      UpdateBlockButtons();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  // Gives a button its click handler. The rule is a const member function that returns a new
  // block, which replaces block_ whole; the labels and buttons are then derived from it.
  void Step(ui::Control& button, ObservationBlock (ObservationBlock::*rule)() const) {
    button.onClick = [this, rule] {
      // Focus goes to Cancel first, since UpdateBlockButtons may disable the very button that was
      // clicked.
      Command2->setFocus();
      block_ = (block_.*rule)();
      t1->setCaption(std::to_string(block_.first));
      t2->setCaption(std::to_string(block_.last));
      StepSize->setCaption(std::to_string(block_.step));
      UpdateBlockButtons();
    };
  }

  // Asks the current block which steps are possible; it must run after each change of block_, or a
  // button could offer a step beyond the range.
  void UpdateBlockButtons() {
    FirstDown->setEnabled(block_.firstDownEnabled());
    FirstUp->setEnabled(block_.firstUpEnabled());
    LastDown->setEnabled(block_.lastDownEnabled());
    LastUp->setEnabled(block_.lastUpEnabled());
    Command1->setEnabled(block_.moveEnabled());
  }

  // Reorders in memory only. The index and step buttons are hidden for good, so block_ still
  // describes the moved block when Overwrite reports it.
  void Move() {
    setMousePointer(11);
    Command1->setEnabled(false);
    for (ui::Control* c : {Stepx10, StepOver10, FirstDown, FirstUp, LastDown, LastUp, &(*this)["Label5"], StepSize})
      c->setVisible(false);
    // Header and names are taken over unchanged, as moving rows alters neither the number of
    // observations nor the variables. The rows come from set_: with n = 5, first = 2 and last = 3,
    // observations 2 and 3 end up last.
    moved_ = *set_;
    moved_.values = RowsInOrder(set_->values, BlockToEndOrder(block_.n, block_.first, block_.last));
    Label0->setCaption(" Moving data: Done");
    // From here on a click on this button writes the data set.
    Command1->setCaption(kOverwrite);
    Command1->setEnabled(true);
    setMousePointer(0);
  }

  void Overwrite() {
    // The form is disabled and Cancel hidden while the files are replaced, so no click can end the
    // module halfway.
    setEnabled(false);
    setMousePointer(11);
    Command1->setEnabled(false);
    Command2->setVisible(false);
    // The lines passed along describe the change; for a block from 2 to 3 they read "from j = 2 to
    // 3 has been moved" and "to the end of the input file".
    const bool written =
        ReplaceCurrentDataSet(moved_, {"",
                                       "The block of observation from j = " + std::to_string(block_.first) + " to " +
                                           std::to_string(block_.last) + " has been moved",
                                       "to the end of the input file"});
    setEnabled(true);
    setMousePointer(0);
    if (written) EndModule();
    // The data set is as it was: the user may try again or cancel.
    Command1->setEnabled(true);
    Command2->setVisible(true);
  }

  std::shared_ptr<const DataSetContents> set_;
  ObservationBlock block_;
  // Filled by Move and read by Overwrite; it holds nothing of use before the first click.
  DataSetContents moved_;
  ui::Control *Label0, *Label1, *t1, *t2, *StepSize, *n;
  ui::Control *FirstDown, *FirstUp, *LastDown, *LastUp, *Stepx10, *StepOver10, *Command1, *Command2;
};

}  // namespace

void ShowReorderMove(const std::shared_ptr<const DataSetContents>& set) {
  // The constructor dereferences the pointer at once, so an empty one is stopped here with a
  // message.
  if (!set) {
    ShowMessage("No data set has been read: there are no observations to move.", 16, ReorderTitle());
    return;
  }
  // The lambda holds its own shared pointer, which keeps the data set alive even if the form that
  // read it is gone.
  ShowMainForm("Reorder2", [set] { return std::make_unique<Reorder2>(set); });
}

}  // namespace tav

/*
 * Asks the user to confirm the variables picked in the selection form, then rewrites the current
 * data set without them. The chosen positions come from a shared store and are kept in a hidden
 * list beside the visible names, and the deletion works from that hidden list. The data set is
 * read in full only after "Yes", reduced to the kept columns and replaced, after which the program
 * ends. "No" goes back to the selection, for which the settings are registered again as a restart
 * hook.
 */
#include "data/editing/DROPCOL/dropcol_form.h"

#include <memory>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/read_failure.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/selection_forms.h"
#include "num/editing/variable_order.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kFormName = "IDROPCOL";

class DropColForm : public ui::Form {
 public:
  DropColForm() : Form(kFormName) {
    move(30, 255, 9480, 7425);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Delete variables from the data file");
    Label1 = &add(Kind::Label, "Label1", 240, 600, 6375, 375);
    Label2 = &add(Kind::Label, "Label2", 240, 600, 8775, 615);
    Label2->setForeColor(kTextRed);
    Label2->setWordWrap(true);
    List2 = &add(Kind::ListBox, "List2", 240, 1320, 5415, 5175);
    // Never shown: it holds, as text, the position of the variable in the same row of List2, and
    // DeleteChosen reads it.
    List1 = &add(Kind::ListBox, "List1", 6000, 4200, 1215, 495);
    List1->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 6000, 1320, 1815, 495);
    Command1->setCaption("Yes");
    Command2 = &add(Kind::CommandButton, "Command2", 6000, 1980, 1815, 495);
    Command2->setCaption("No");
    Command1->onClick = [this] { DeleteChosen(); };
    Command2->onClick = [this] {
      // The caption tells the two roles apart: Load renames the button to "Cancel" when nothing
      // may be deleted. EndModule must not return, or the selection would restart.
      if (Command2->caption() == "Cancel") EndModule();
      RestartVariableSelection();
    };
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    Label2->setCaption("");
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    if (!header) EndOnReadFailure(header.failure());
    ui::SetScreenMousePointer(11);
    int c = 0;
    std::vector<int> positions;
    ChosenIndexStore(kGet, positions, c);
    // Brings the vector to exactly c entries, so the loop below stays in range.
    positions.resize(static_cast<std::size_t>(c));
    List1->clear();
    List2->clear();
    for (int i = 1; i <= c; ++i) {
      List2->addItem(SelectedVariableName(i));
      List1->addItem(std::string(TrimBlanks(NumToText(positions[static_cast<std::size_t>(i - 1)]))));
    }
    const int k = header->k;
    // At least one variable must remain. With k = 5, choosing 4 is allowed and choosing 5 is not;
    // with k = 1 no choice is.
    if (k == 1 || c == k) {
      List2->setEnabled(false);
      Label2->setCaption(k == 1 ? "Since the data set consists of 1 variable, you cannot delete it!"
                                : "You cannot delete all variables in the data set!");
      Label2->setVisible(true);
      Label1->setVisible(false);
      Command1->setVisible(false);
      Command2->setCaption("Cancel");
    } else {
      Label2->setVisible(false);
      Label1->setCaption("O.K. to delete these variables?");
    }
    ui::SetScreenMousePointer(0);
  }

  // The data set is read anew, whole, so that the kept variables are written
  // from the files as they are now, with their names, values, header and
  // comment; the two files are then replaced together.
  void DeleteChosen() {
    Label0->setCaption(Label0->caption() + "....WAIT...");
    ui::SetScreenMousePointer(11);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    auto set = ReadDataSetContents(CurrentValuesFile(), CurrentNamesFile());
    if (!set) EndOnReadFailure(set.failure());
    std::vector<int> deleted;
    deleted.reserve(static_cast<std::size_t>(List1->listCount()));
    // stoi finds a number in each row, because Load wrote the rows from integers.
    for (int i = 0; i < List1->listCount(); ++i) deleted.push_back(std::stoi(List1->list(i)));
    // Turns the deletions into the columns to keep: with 5 variables and 2 and 4 deleted, 1, 3 and
    // 5 remain, in that order.
    const std::vector<int> kept = KeptPositions(set->header.k, deleted);
    if (const auto smaller = WithColumns(*set, kept))
      ReportDataSetReplacement(ReplaceDataSet(CurrentValuesFile().parent_path(), S().WorkFolder, *smaller));
    ui::SetScreenMousePointer(0);
    EndModule();
  }

  Control *Label0, *Label1, *Label2, *List2, *List1, *Command1, *Command2;
};

void SetSelection() {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = -1;
  sel.SelVarTitle = "Select variables to be deleted";
  // Ties the selection to the confirmation form, so this must be the name under which that form is
  // registered.
  sel.SelVarNextForm = kFormName;
}

}  // namespace

void StartDropCol() {
  SetSelection();
  // DROPCOL hands nothing over: going back to the selection deletes no file.
  SetRestartDeletesHandOverFiles(false);
  // Running SetSelection now serves the first selection; the hook serves a later one after "No".
  SetRestartHook(SetSelection);
}

void RegisterDropColForms() {
  RegisterSelectionForms();
  ui::RegisterForm(kFormName, [] { return std::make_unique<DropColForm>(); });
}

}  // namespace tav

// SelVar1: the user marks the variables of the current data set that the
// analysis will use, within the program's limits; Selection OK loads them
// into the selection stores and shows the program's next form.
#include <algorithm>
#include <cctype>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/read_failure.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/observation_availability.h"
#include "forms/selection_form_support.h"
#include "forms/wallpaper.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav::selection_forms {
namespace {

using ui::Control;
using ui::Kind;

const char* const kLongInstructions =
    "Double click to select an item or undo the selection of an item. The selected item(s) are indicated by *. "
    "Alternatively, you may highlight multiple items by clicking them while holding the shift key down, and click "
    "'Select all highlighted items at once'. ";
const char* const kShortInstructions =
    "Double click to select an item or undo the selection of an item. The selected item(s) are indicated by *. ";

// The two added blanks ensure that there are two characters to compare, even for an empty item.
bool IsMarked(const std::string& item) { return (item + "  ").compare(0, 2, "* ") == 0; }

// List2 shows the names in data set order, with "* " in front of the marked ones. The hidden List1
// holds the marked names without the prefix, in the order of marking. Each handler that changes a
// mark must update both lists, because Command1_Click finds the positions to load by looking up
// List1's names in List2.
class SelVar1 : public ui::Form {
 public:
  SelVar1() : Form("SelVar1") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Select the variables in your model");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 8800, 885);
    Label1->setCaption(kLongInstructions);
    Label1->setForeColor(kRed);
    Label1->setBackColor(ui::Rgb(255, 255, 255));
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    List2 = &add(Kind::ListBox, "List2", 120, 1440, 8800, 3705);
    List2->setMultiSelectMode(2);  // Shift and Ctrl, as the instructions say
    Label2 = &add(Kind::Label, "Label2", 120, 2400, 8800, 1695);
    Label2->setCaption("Since there is only one variable to choose from, this variable is automatically selected. ");
    Label2->setBackColor(ui::Rgb(255, 255, 255));
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    Label2->setVisible(false);
    List1 = &add(Kind::ListBox, "List1", 120, 4200, 5055, 450);
    List1->setVisible(false);
    // Never shown; its top edge only tells Command1_Click where List2 must end when a message
    // needs room below it.
    Label4 = &add(Kind::Label, "Label4", 8400, 4800, 855, 135);
    Label4->setVisible(false);
    Label3 = &add(Kind::Label, "Label3", 120, 5160, 8800, 375);
    Label3->setForeColor(kRed);
    Label3->setBackColor(ui::Rgb(255, 255, 255));
    Label3->setBorderStyle(1);
    Label3->setWordWrap(true);
    Label3->setVisible(false);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5640, 3375, 375);
    Command3->setCaption("Select all highlighted items at once");
    Command4 = &add(Kind::CommandButton, "Command4", 3600, 5640, 1500, 375);
    Command4->setCaption("Oops!");
    Command2 = &add(Kind::CommandButton, "Command2", 5520, 5640, 1500, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7400, 5640, 1500, 375);
    Command1->setCaption("Selection OK");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      // Filling appends to List2, so a second run on a later activation would list the variables
      // twice.
      if (FirstActivation()) FillVariableList();
    };
    List2->onClick = [this] { List2_Click(); };
    List2->onDblClick = [this] { ToggleSelection(); };
    Command1->onClick = [this] { Guarded([this] { Command1_Click(); }); };
    Command2->onClick = [this] { Command2_Click(); };
    Command3->onClick = [this] { Command3_Click(); };
    Command4->onClick = [] { ShowFormByName("SelVar1"); };
  }

 private:
  // Decides whether Command2 is a Cancel that ends the module or a Back to the start of the
  // selection. The comparison ignores case.
  static bool FirstFormIsThis() { return UpperCase(Frame().FirstForm) == "SELVAR1"; }

  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    Command4->setVisible(false);
    if (!FirstFormIsThis()) Command2->setCaption("Back");
    AlignRightEdges(*Command1, *List2);
  }

  void FillVariableList() {
    SelectionSettings& sel = Sel();
    Session& s = S();
    const SelectionTraits& traits = CurrentTraits();
    setMousePointer(11);
    // A title fixed by the program's traits takes precedence over the one in the selection
    // settings.
    const std::string title = traits.fixedSelVarTitle.empty() ? sel.SelVarTitle : traits.fixedSelVarTitle;
    Label0->setCaption(" " + title);
    StyleTitleLabel(*this, *Label0);

    const auto valuesPath = CurrentValuesFile();
    const auto header = ReadDataSetHeader(valuesPath);
    // EndOnReadFailure must not return, since the header is dereferenced right after it. The same
    // holds for the names further down. The pointer is reset first so that the busy shape does not
    // remain.
    if (!header) {
      setMousePointer(0);
      EndOnReadFailure(header.failure());
    }
    const DataSetHeader& h = *header;
    KeepAsSessionHeader(h);
    const int k = h.k;
    if (s.MissingValueCode == 0) GiveMissingValueCode();

    // Sets both limits to 2 before they are compared with k and worded into the label, replacing
    // what the program had set.
    if (BivariateAtThisLevel()) {  // the session header is then a cross-section's
      sel.SelVarMinimum = sel.SelVarMaximum = 2;
      if (k == 1) {
        ShowMessage("Not enough variables to conduct bivariate OLS", 0, "Tavolin module " + ProgramName());
        EndModule();
      }
    }
    // A maximum above the number of variables can never be exceeded, so it is turned into "no
    // maximum". With k = 5, minimum 2 and maximum 10, the label then reads "Select at least 2
    // variables."
    if (sel.SelVarMaximum > k) sel.SelVarMaximum = -1;

    const auto namesPath = CurrentNamesFile();
    const auto names = ReadVariableNames(namesPath, k);
    if (!names) {
      setMousePointer(0);
      EndOnReadFailure(names.failure());
    }
    // Names are added in the order they were read, so row i stands for variable i + 1. Sorting the
    // list would make Command1_Click load the wrong variables.
    for (const std::string& name : *names) List2->addItem(name);
    ShowSelectionLimits();

    // The only variable is marked through the normal toggle, which also fills List1 and sets
    // Command1. The list is disabled after that, so the mark cannot be undone.
    if (List2->listCount() == 1) {
      List2->setListIndex(0);
      ToggleSelection();
      List2->setEnabled(false);
      std::string text =
          "Available variable:" + std::string(kCrLf) + kCrLf + (*names)[0] + kCrLf + kCrLf + Label2->caption();
      // A minimum of 2 gives "1 variable more", a minimum of 3 gives "2 variables more".
      // ApplyMarkCount has already left Command1 disabled in this case.
      if (sel.SelVarMinimum > 1)
        text += " However, you have to select" + NumToText(sel.SelVarMinimum - 1) + " variable" +
                (sel.SelVarMinimum > 2 ? "s" : "") + " more, which is not possible. Therefore, you cannot continue!";
      Label2->setCaption(text);
      List2->setVisible(false);
      Label1->setVisible(false);
      Label2->setTop(Label1->top());
      Label2->setVisible(true);
      Label3->setVisible(false);
      Command1->setCaption("Continue");
    }
    // With at most one variable, selecting all highlighted items makes no sense, so the button and
    // the sentences about it go.
    if (sel.SelVarMaximum == 1) {
      Command3->setVisible(false);
      Command4->setVisible(false);
      Label1->setCaption(kShortInstructions);
    }
    setMousePointer(0);
    ui::SetScreenMousePointer(0);
  }

  // A data set without a missing-value code gets the suite's default in the
  // program only: choosing variables only reads the data set. A program that
  // adds variables writes the code into the file with them.
  static void GiveMissingValueCode() { S().MissingValueCode = kDefaultMissingValueCode; }

  void ShowSelectionLimits() {
    // The namespace must be written out, because this member hides the free function of the same
    // name.
    selection_forms::ShowSelectionLimits(*Label3, *List2, Sel().SelVarMinimum, Sel().SelVarMaximum);
  }

  int MarkedCount() const {
    int j = 0;
    for (int i = 0; i < List2->listCount(); ++i)
      if (IsMarked(List2->list(i))) ++j;
    return j;
  }

  // Removes one entry at most, searching from the end, and does nothing when the name is absent.
  void RemoveMarkedName(const std::string& name) {
    for (int i = List1->listCount() - 1; i >= 0; --i)
      if (List1->list(i) == name) {
        List1->removeItem(i);
        return;
      }
  }

  // Enables Selection OK by the number of marks and says in the limits
  // line how many to add or remove.
  void ApplyMarkCount(int j) {
    const int minimum = Sel().SelVarMinimum, maximum = Sel().SelVarMaximum;
    Command1->setEnabled(j > 0);
    // A hidden label means that there are no limits, so one mark is enough for Selection OK.
    if (!Label3->visible()) return;
    // Writes the plain limits text anew, or the additions below would pile up with each click.
    // With limits 2 to 4 and five marks, " Select 1 less!" follows the limits and Command1 is
    // disabled.
    ShowSelectionLimits();
    if (maximum > 0 && j > maximum) {
      Command1->setEnabled(false);
      Label3->setCaption(Label3->caption() + " Select" + NumToText(j - maximum) + " less!");
    }
    if (minimum > 0 && j < minimum) {
      Command1->setEnabled(false);
      Label3->setCaption(Label3->caption() + " Select" + NumToText(minimum - j) + " more!");
    }
  }

  void ToggleSelection() {
    const int i = List2->listIndex();
    // A double click without a current row changes nothing.
    if (i < 0 || i >= List2->listCount()) return;
    const std::string item = List2->list(i);
    if (!IsMarked(item)) {
      List1->addItem(item);
      List2->setList(i, "* " + item);
    } else {
      // The first two characters are the "* " mark; List1 holds the name without them.
      RemoveMarkedName(item.substr(2));
      List2->setList(i, item.substr(2));
    }
    if (List2->listCount() == 0) Command4->setVisible(false);
    ApplyMarkCount(MarkedCount());
    // The button is of use only while some variable is still unmarked, that is, while the lists
    // differ in length.
    Command3->setEnabled(List1->listCount() != List2->listCount());
    if (Sel().SelVarMaximum == 1) {
      Command3->setVisible(false);
      Command4->setVisible(false);
    }
  }

  void List2_Click() {
    if (Sel().SelVarMaximum == 1) {
      Command3->setVisible(false);
      Command4->setVisible(false);
    } else {
      Command3->setEnabled(List1->listCount() != List2->listCount());
    }
  }

  void Command3_Click() {
    // First unmarks the highlighted items that already have a mark, so the next loop can mark
    // every highlighted item without giving one "* " twice. Such an item stays marked in the end,
    // but its name moves to the back of List1. With A marked and A and C highlighted, List1 ends
    // as A, C. The highlights must survive setList for this to work.
    for (int i = 0; i < List2->listCount(); ++i) {
      const std::string item = List2->list(i);
      if (List2->selected(i) && IsMarked(item)) {
        List2->setList(i, item.substr(2));
        RemoveMarkedName(item.substr(2));
      }
    }
    for (int i = 0; i < List2->listCount(); ++i) {
      if (!List2->selected(i)) continue;
      const std::string name = List2->list(i);
      List1->addItem(name);
      List2->setList(i, "* " + name);
      Command4->setVisible(true);
    }
    if (List1->listCount() == List2->listCount()) Command3->setEnabled(false);
    if (List2->listCount() == 0) Command4->setVisible(false);
    ApplyMarkCount(MarkedCount());
  }

  void Command2_Click() {
    if (FirstFormIsThis()) EndModule();
    RestartVariableSelection();
  }

  void Command1_Click() {
    // Prevents a second click or a change of marks while the data are loading.
    for (Control* c : {Command1, Command2, Command3, Command4, List2}) c->setEnabled(false);
    setMousePointer(11);
    const SelectionTraits& traits = CurrentTraits();
    const std::string oldTitle = Label0->caption();
    if (traits.waitTitleWhileLoading) Label0->setCaption(" Wait for reading data .....");

    // Positions count from 1 and follow the order of marking, not the order in the list. With A,
    // B, C listed and C marked before A, the result is 3, 1.
    std::vector<int> positions;
    for (int e = 0; e < List1->listCount(); ++e) {
      int position = 0;
      for (int i = 0; i < List2->listCount(); ++i)
        if (List2->list(i) == "* " + List1->list(e)) position = i + 1;
      positions.push_back(position);
    }
    const auto values = CurrentValuesFile(), names = CurrentNamesFile();
    if (const auto loaded = LoadSelection(values, names, positions); !loaded) {
      setMousePointer(0);
      if (traits.waitTitleWhileLoading) Label0->setCaption(oldTitle);
      EndOnReadFailure(loaded.failure());
    }
    setMousePointer(0);
    // A common observation of 0 at either end means that the variables share no valid range.
    // Programs whose traits accept this go on regardless. The others stay on this form with only
    // Command2 enabled again, so the user has to leave through Cancel or Back.
    if (!traits.acceptsNoCommonObservation && (FirstCommonObservation() == 0 || LastCommonObservation() == 0)) {
      if (traits.waitTitleWhileLoading) Label0->setCaption(oldTitle);
      // With the positions set in the constructor the height becomes 4800 - 1440 = 3360, which
      // keeps the list clear of Label3 at 5160 even if the list had been stretched over it.
      List2->setHeight(Label4->top() - List2->top());
      Label3->setCaption("The chosen variables have no valid observations in common!");
      Label3->setVisible(true);
      Command2->setEnabled(true);
      return;
    }
    if (S().MissingValueCode == 0) GiveMissingValueCode();
    ShowFormByName(Sel().SelVarNextForm);
  }

  Control *Label0, *Label1, *Label2, *Label3, *Label4, *List1, *List2, *Command1, *Command2, *Command3, *Command4;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelVar1() { return std::make_unique<SelVar1>(); }

}  // namespace tav::selection_forms

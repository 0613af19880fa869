// CURVMOM1: the choice of the moment conditions and their instruments. In
// Frame1 the user marks, among the variables the builder created, the
// moment functions X(j) of the restrictions E[X(j)|b,Z] = 0; in Frame2 the
// instruments Z of each in turn, among the initial variables. Every
// confirmed restriction is appended to the model file as a "Model" record;
// after the last one the model goes to the review.
#include <memory>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/selection_stores.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/write_failure.h"
#include "platform/ui.h"
#include "regression/CURVMOM/moment_forms.h"
#include "regression/nonlinear/moment_model.h"
#include "regression/nonlinear/moment_selection.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kTitle = "Selection of the moment conditions and instrumental variables";

// Row i of the list becomes element i, marks included, so positions found in the vector are
// positions in the list.
std::vector<std::string> Items(const Control& list) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(list.listCount()));
  for (int i = 0; i < list.listCount(); ++i) items.push_back(list.list(i));
  return items;
}

void Fill(Control& list, const std::vector<std::string>& items) {
  list.clear();
  list.addItems(items);
}

int Whole(const std::string& text) { return static_cast<int>(ReadNumber(text).value); }

// The form keeps its state in its controls: a mark is part of a row's text, MomentList is the
// queue of moment functions still to be treated, and MomentCount numbers the confirmed ones.
// Command1 moves from Frame1 to Frame2, and each confirmation takes one entry off the queue and
// sets Frame2 up again until the queue is empty.
class Curvmom1 : public ui::Form {
 public:
  Curvmom1() : Form("CURVMOM1") {
    setCaption(kTitle);
    move(0, 0, 9450, 6540);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9450, 375);
    Label0->setCaption(std::string(" ") + kTitle);

    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9210, 5895);
    Frame1->setCaption("Select the moment conditions");
    Label1 = &add(Kind::Label, "Label1", 120, 300, 8970, 735, Frame1);
    Label1->setWordWrap(true);
    List1 = &add(Kind::ListBox, "List1", 120, 1080, 8970, 4095, Frame1);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5340, 1335, 375, Frame1);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7455, 5340, 1635, 375, Frame1);
    Command1->setCaption("Selection OK");

    Frame2 = &add(Kind::Frame, "Frame2", 120, 480, 9210, 5895);
    Frame2->setCaption("Selection of the instrumental variables");
    Label2 = &add(Kind::Label, "Label2", 120, 300, 4335, 255, Frame2);
    Label2->setCaption("GMM Model variables:");
    List3 = &add(Kind::ListBox, "List3", 120, 555, 4335, 3825, Frame2);
    Label5 = &add(Kind::Label, "Label5", 120, 4500, 4335, 255, Frame2);
    Label5->setCaption("Moment condition");
    Text1 = &add(Kind::TextBox, "Text1", 120, 4755, 4335, 315, Frame2);
    Text1->setLocked(true);
    Label3 = &add(Kind::Label, "Label3", 4635, 300, 4455, 255, Frame2);
    Label3->setCaption("Instrumental variables Z:");
    List2 = &add(Kind::ListBox, "List2", 4635, 555, 4455, 2700, Frame2);
    Label4 = &add(Kind::Label, "Label4", 4635, 3360, 4455, 1695, Frame2);
    Label4->setWordWrap(true);
    Label4->setCaption(
        "Double click the instrumental variables for the current moment condition. The selected instruments are "
        "indicated by an asterisk (*). Double click again to undo. You have to select at least one Z variable.");
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5340, 1335, 375, Frame2);
    Command4->setCaption("Back");
    Command3 = &add(Kind::CommandButton, "Command3", 7455, 5340, 1635, 375, Frame2);
    Command3->setCaption("Selection OK");

    // Hidden state: the moment functions still without instruments, and the
    // number of restrictions confirmed since Frame1 was set up.
    MomentList = &add(Kind::ListBox, "MomentList", 120, 6000, 1000, 315);
    MomentCount = &add(Kind::TextBox, "MomentCount", 1200, 6000, 1000, 315);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    List1->onDblClick = [this] { MomentFunctionClicked(); };
    Command1->onClick = [this] { ShowInstrumentSelection(); };
    Command2->onClick = [] { (void)GuardSelection(PrepareMomentModel); };
    List2->onDblClick = [this] { InstrumentClicked(); };
    Command3->onClick = [this] { RestrictionConfirmed(); };
    // Back from Frame2 is a full restart, not one step back: it runs the same set-up as Form_Load,
    // so marks and recorded restrictions both go.
    Command4->onClick = [this] { ListMomentCandidates(); };
  }

 private:
  static std::filesystem::path ModelFile() { return DataFolderFile(ModelFileName(NL())); }
  // The initial variables are those the model names as regressors. With 3 names, the text of
  // Label1 asks for X(j) with j > 3.
  static int InitialVariables() { return static_cast<int>(RegressorNames(Model()).size()); }

  void Form_Load() {
    for (Control* c :
         {Label0, Frame1, Frame2, Label1, Label2, Label3, Label4, Label5, Command1, Command2, Command3, Command4})
      ApplyStandardFont(*c);
    for (Control* c : {List1, List2, List3, Text1}) ApplyListFont(*c);
    MomentList->setVisible(false);
    MomentCount->setVisible(false);
    ListMomentCandidates();
  }

  // Frame1 afresh: the variables of the model file, nothing marked, no
  // restriction confirmed. Restrictions of an earlier pass through Frame2 go
  // from the model file, since the choice starts again from the beginning.
  void ListMomentCandidates() {
    // Nothing is marked yet; MomentFunctionClicked enables the button once the queue has an entry.
    Command1->setEnabled(false);
    Frame1->setVisible(true);
    Frame2->setVisible(false);
    // Comes before the listing below, which reads the same file. A failed write is reported, and
    // the frame is still set up.
    if (!DropMomentRecords(ModelFile())) ReportUnwritten();
    const std::vector<std::string> names = RegressorNames(Model());
    Fill(*List1, ListModelFileVariables(ModelFile(), names).lines);
    Fill(*List3, Items(*List1));
    MomentList->clear();
    Label1->setCaption(
        "Double click the  X variables corresponding to conditional moment restrictions E[X(j)|b,Z(j)] = 0, for j >" +
        NumToText(static_cast<double>(names.size())) +
        ". Double click again to undo. The selected X variables are indicated by an asterisk (*).");
    // RestrictionConfirmed adds 1 to this number, so the first restriction gets r = 1.
    MomentCount->setText("0");
  }

  // ClickOnMomentCandidate decides from the row and the number of initial variables whether the
  // click toggles a mark. If it does not, the selection may move to another row, and an index
  // outside the list leaves it where it is.
  void MomentFunctionClicked() {
    const int a = List1->listIndex();
    const MomentClick click = ClickOnMomentCandidate(a, InitialVariables());
    if (!click.toggled) {
      if (click.selectIndex >= 0 && click.selectIndex < List1->listCount()) List1->setListIndex(click.selectIndex);
      return;
    }
    List1->setList(a, ToggleMark(List1->list(a)));
    const std::vector<std::string> lines = Items(*List1);
    // List3 shows the same rows without marks. Refilling it from List1 also keeps the two lists in
    // the same order.
    Fill(*List3, WithoutMarks(lines));
    MomentList->clear();
    // The queue is rebuilt from all the marks on each click, so undoing a mark needs no search for
    // its entry. If the marked positions are 4 and 6, it holds "4" and "6", and Frame2 starts with
    // X(4).
    for (int j : MarkedPositions(lines)) MomentList->addItem(std::to_string(j));
    Command1->setEnabled(MomentList->listCount() > 0);
  }

  // The head of the queue. The queue must not be empty; both callers check that first.
  int CurrentMomentFunction() const { return Whole(MomentList->list(0)); }

  // Runs once for each moment function: from Command1 for the first, from RestrictionConfirmed for
  // the others. List2 is filled anew each time, so no instrument mark carries over to the next
  // restriction.
  void ShowInstrumentSelection() {
    if (MomentList->listCount() == 0) return;
    Frame1->setVisible(false);
    Frame2->move(Frame1->left(), Frame1->top(), Frame1->width(), Frame1->height());
    Frame2->setVisible(true);
    Command3->setCaption("Selection OK");
    Command3->setEnabled(false);
    for (Control* c : {Text1, List2, Label3, Label4, Label5}) c->setVisible(true);
    // Stretches the list down to Label5: with the positions set in the constructor, 4500 - 555 =
    // 3945 instead of 3825.
    List3->setHeight(Label5->top() - List3->top());
    List2->clear();
    const std::vector<std::string> names = RegressorNames(Model());
    for (size_t i = 0; i < names.size(); ++i)
      List2->addItem("Z(" + std::to_string(i + 1) + ")=" + std::string(TrimBlanks(names[i])));
    // RestrictionConfirmed passes this text on to the summary, so it must name the function at the
    // head of the queue. For X(4) it reads "E[X(4)|b,Z] = 0".
    Text1->setText("E[X(" + std::to_string(CurrentMomentFunction()) + ")|b,Z] = 0");
  }

  void InstrumentClicked() {
    const int at = List2->listIndex();
    if (at < 0) return;
    List2->setList(at, ToggleMark(List2->list(at)));
    // Follows the marks both ways: undoing the last one disables the button again.
    Command3->setEnabled(!MarkedPositions(Items(*List2)).empty());
  }

  void RestrictionConfirmed() {
    const std::vector<int> instruments = MarkedPositions(Items(*List2));
    // A restriction without instruments gives no moment: not confirmed.
    if (MomentList->listCount() == 0 || instruments.empty()) return;
    // Disabled before the write and enabled again only when the write fails, so the user can
    // retry. After a success it stays disabled until an instrument is marked for the next
    // function.
    Command3->setEnabled(false);
    const int j = CurrentMomentFunction();
    // The record is written before the count, the summary and the queue change. A failed write
    // therefore leaves the same moment function current, with its instruments still marked.
    if (!AppendModelStep(ModelFile(), MomentRecord(j, instruments))) {
      ReportUnwritten();
      Command3->setEnabled(true);
      return;
    }
    const int r = Whole(MomentCount->text()) + 1;
    MomentCount->setText(NumToText(r));
    // List1 is hidden by now but still supplies the variables' rows for the summary.
    for (const std::string& line : RestrictionSummaryLines(r, Text1->text(), instruments, Items(*List1)))
      List3->addItem(line);
    // Must come before ShowInstrumentSelection, which takes the new head. With "4" and "6" queued,
    // confirming X(4) leaves "6" in row 0, and Frame2 then asks for the instruments of X(6).
    MomentList->removeItem(0);
    if (MomentList->listCount() > 0) {
      ShowInstrumentSelection();
      List3->setListIndex(List3->listCount() - 1);
      return;
    }
    ShowFormByName("NLMODEL2");
  }

  // Serves both writes to the model file. After it, ListMomentCandidates goes on with its set-up,
  // while RestrictionConfirmed stops.
  void ReportUnwritten() const {
    ShowMessage("The model file " + ModelFileName(NL()) + " could not be written in the data folder" +
                    WriteFailureSuffix(ModelFile()) + ".",
                0, NL().name);
  }

  Control *Label0, *Frame1, *Label1, *List1, *Command2, *Command1, *Frame2, *Label2, *List3, *Label5, *Text1, *Label3,
      *List2, *Label4, *Command4, *Command3, *MomentList, *MomentCount;
};

}  // namespace

// Hands over a factory under the same name the constructor gives to Form.
void RegisterMomentSelectionForm() {
  ui::RegisterForm("CURVMOM1", [] { return std::make_unique<Curvmom1>(); });
}

}  // namespace tav

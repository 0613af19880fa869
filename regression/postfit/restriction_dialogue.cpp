/*
 * Builds the window in which linear restrictions on model parameters are entered, and holds what
 * has been entered in its own lists. A double click on List1 goes through Mark; AcceptRestriction
 * reads the marks back, checks the typed numbers against them, stores the restriction in List2 and
 * writes it out in List1. The caption of NoStar is the flag that stops further marking. No test is
 * computed here; that is left to the classes derived from it.
 */
#include "regression/postfit/restriction_dialogue.h"

#include <cstdint>

#include "common/number_entry.h"
#include "regression/postfit/list_items.h"
#include "text/core/numtext.h"
#include "text/regression/restriction_text.h"

namespace tav {

using ui::Kind;

RestrictionDialogue::RestrictionDialogue(const RestrictionDialogueLayout& layout) : Form(layout.formName) {
  move(0, 0, 9480, layout.height);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
  Label0->setCaption(layout.title);
  Label3 = &add(Kind::Label, "Label3", 120, 480, 1200, 255);
  Label3->setCaption("Model");
  Text1 = &add(Kind::TextBox, "Text1", 120, 720, 9000, 1815);
  Text1->setMultiLine(true);
  Text1->setScrollBars(layout.modelScrollBars);
  if (layout.modelLocked) Text1->setLocked(true);
  Label2 = &add(Kind::Label, "Label2", 120, 2640, 9255, 255);
  List1 = &add(Kind::ListBox, "List1", 120, 3000, 9000, 1860);
  Label1 = &add(Kind::Label, "Label1", 120, 4920, 9255, 255);
  Text3 = &add(Kind::TextBox, "Text3", 120, 5280, 9000, 360);
  // Buttons share places: Command1 with Command6, Command3 with Command5, and Command7, Command2
  // and Command4 at the right. Visibility decides which one the user can reach, so show one of a
  // group only with the others hidden.
  Command1 = &add(Kind::CommandButton, "Command1", 120, 5760, 2175, 375);
  Command1->setCaption(layout.jointCaption);
  Command6 = &add(Kind::CommandButton, "Command6", 120, 5760, 2175, 375);
  Command6->setCaption("No more restrictions");
  Command3 = &add(Kind::CommandButton, "Command3", 2400, 5760, 2175, 375);
  Command3->setCaption("Test linear restrictions");
  Command5 = &add(Kind::CommandButton, "Command5", 2400, 5760, 2175, 375);
  Command5->setCaption(layout.oopsCaption);
  if (layout.moreTests) {
    Command8 = &add(Kind::CommandButton, "Command8", 4680, 5760, 2175, 375);
    Command8->setCaption("More tests");
  }
  Command7 = &add(Kind::CommandButton, "Command7", 6960, 5760, 2175, 375);
  Command7->setCaption(layout.backCaption);
  Command2 = &add(Kind::CommandButton, "Command2", 6960, 5760, 2175, 375);
  Command2->setCaption(layout.leaveCaption);
  Command4 = &add(Kind::CommandButton, "Command4", 6960, 5760, 2175, 375);
  Command4->setCaption("O.K.");
  ParameterNames = &add(Kind::ListBox, "ParameterNames", 120, layout.storesTop, 2000, 300);
  List2 = &add(Kind::ListBox, "List2", 2400, layout.storesTop, 2000, 300);
  NoStar = &add(Kind::Label, layout.markFlagName, 4680, layout.storesTop, 600, 255);
  NoStar->setCaption("0");
  List1->onDblClick = [this] { Mark(); };
}

std::vector<std::string> RestrictionDialogue::ListLines() const { return ListItems(*List1); }

std::vector<std::string> RestrictionDialogue::ShortNames(const std::vector<int>& positions) const {
  return ListItemsAt(*ParameterNames, positions);
}

void RestrictionDialogue::Add(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) Add(l);
}

bool RestrictionDialogue::Frozen() const { return ReadNumber(NoStar->caption()).value == 1; }

void RestrictionDialogue::Mark() {
  if (Frozen()) return;
  const int i = List1->listIndex();
  if (i >= 0 && i < List1->listCount()) List1->setList(i, Marked(List1->list(i)));
  Command1->setVisible(true);
  Command3->setVisible(true);
}

// With m parameters marked, the entry must hold exactly m + 1 numbers, the right-hand side
// included: two marks need three numbers. A cancelled or miscounted entry stores nothing, and the
// entry line is emptied either way.
void RestrictionDialogue::AcceptRestriction(size_t wrap) {
  const std::vector<int> sel = MarkedPositions(ListLines());
  const int m = static_cast<int>(sel.size());
  std::vector<double> numbers;
  int16_t count = 0;
  const bool read =
      ParseNumberList(std::string(TrimBlanks(Text3->text())), numbers, count, static_cast<int16_t>(m + 1));
  if (read && count == m + 1) {
    numbers.resize(static_cast<size_t>(m) + 1);
    List2->addItem(RestrictionStoreLine(numbers));
    // The heading goes in with the first stored restriction only; it appears again only after
    // List2 has been emptied.
    if (List2->listCount() == 1) {
      Add("");
      Add("Null hypothesis:");
    }
    Add(RestrictionLines(numbers, ShortNames(sel), wrap));
    SelectLast();
    Command6->setVisible(true);
  }
  ReadyForEntry();
}

void RestrictionDialogue::ReadyForEntry() {
  Command4->setDefault(true);
  Command4->setFontUnderline(true);
  Text3->setText("");
  Text3->setFocus();
}

}  // namespace tav

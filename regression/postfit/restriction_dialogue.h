#pragma once
// The window shared by the Wald and KVB tests: the model, a transcript list
// in which parameters are marked by a double click, an entry line for the
// coefficients of one linear restriction at a time, and the buttons of the
// two roads (joint significance, linear restrictions). The tests differ in
// what they compute and in a few captions; the dialogue itself is here.
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

struct RestrictionDialogueLayout {
  std::string formName;
  std::string title;
  int height = 7860;     // of the form, twips
  int storesTop = 8000;  // the hidden stores, below the visible area
  std::string jointCaption = "Test joint significance";
  std::string oopsCaption = "Oops";     // Command5
  std::string backCaption = "Back";     // Command7
  std::string leaveCaption = "Back";    // Command2
  bool moreTests = true;                // Command8
  std::string markFlagName = "NoStar";  // the label that freezes the marking
  int modelScrollBars = 3;
  bool modelLocked = false;
};

class RestrictionDialogue : public ui::Form {
 protected:
  explicit RestrictionDialogue(const RestrictionDialogueLayout& layout);

  std::vector<std::string> ListLines() const;
  std::vector<std::string> ShortNames(const std::vector<int>& positions) const;
  void Add(const std::string& line) { List1->addItem(line); }
  void Add(const std::vector<std::string>& lines);
  void SelectLast() { List1->setListIndex(List1->listCount() - 1); }
  bool Frozen() const;
  // A double click marks the parameter of the line, until a test starts.
  void Mark();
  // The coefficients typed for the parameters marked, and the right-hand
  // side: stored, and shown as a restriction (wrapped at wrap characters,
  // 0 for none). A Cancel in the number dialogue drops the entry; the
  // transcript stays.
  void AcceptRestriction(size_t wrap = 0);
  // The entry line ready for the next restriction.
  void ReadyForEntry();

  ui::Control *Label0, *Label1, *Label2, *Label3, *Text1, *Text3, *List1, *List2, *ParameterNames, *NoStar;
  ui::Control *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8 = nullptr;
};

}  // namespace tav

#pragma once
// POSTFIT's main window " What to do next?": the session text, the list of
// follow-up items behind "Options", and the end of the session.
#include <string>

#include "platform/ui.h"
#include "regression/postfit/postfit_menu.h"

namespace tav::postfit {

class FPostfit : public ui::Form {
 public:
  FPostfit();

  ui::Control *Label1, *Text1, *Command2, *Check1, *Command5, *Frame1, *Label2, *Command3, *Command1, *Picture1;
  ui::Control *File1, *OptionsList;
  static constexpr int kMenuLabels = 34;

  PostfitMenu& menu() { return menu_; }
  // The session text box's text (the write-back items note their series there).
  void AppendNote(const std::string& note);

 private:
  void FormLoad();
  void ShowSessionOutput();
  void EnableMenuByRoute();
  void RunMenuLabel(int i);
  void CloseLists(bool confirmationToo);
  void FinishSession();

  PostfitMenu menu_;
};

}  // namespace tav::postfit

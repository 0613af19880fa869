// LINFITResults: the results text; Continue goes on to the post-estimation
// menu, offered only when the estimation's files were handed over, Done back
// to the main program.
#include <utility>

#include "common/form_display.h"
#include "common/module_start.h"
#include "common/session.h"
#include "regression/LINFIT/estimate_ols.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

const char* const kTitle = " OLS results";

class LinfitResults : public ui::Form {
 public:
  explicit LinfitResults(LinfitResultsInputs in) : Form("LINFITResults"), in_(std::move(in)) {
    move(0, 0, 9420, 6510);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 9375, 375);
    Label1->setCaption(kTitle);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 8800, 5175);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5760, 2175, 375);
    Command2->setCaption("Done");
    Command1 = &add(Kind::CommandButton, "Command1", 6750, 5760, 2175, 375);
    Command1->setCaption("Continue");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText(in_.text);
      Command1->setVisible(in_.handedOver);
      setMousePointer(0);
      show();
      AlignRightEdges(*Command1, *Text1);
    };
    onActivate = [this] {
      if (FirstActivation()) {
        Label1->setCaption(kTitle);
        StyleTitleLabel(*this, *Label1);
      }
    };
    Command1->onClick = [this] {
      SetButtons(false);
      setMousePointer(11);
      StartModule("POSTFIT");
      // Still here: the post-estimation menu is missing. The message has
      // been shown; the user can try again or go back to the main program.
      setMousePointer(0);
      SetButtons(true);
    };
    Command2->onClick = [this] {
      SetButtons(false);
      EndModule();
    };
  }

 private:
  void SetButtons(bool on) {
    Command1->setEnabled(on);
    Command2->setEnabled(on);
  }

  Control *Label1, *Text1, *Command1, *Command2;
  LinfitResultsInputs in_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeLinfitResults(LinfitResultsInputs in) {
  return std::make_unique<LinfitResults>(std::move(in));
}

}  // namespace tav

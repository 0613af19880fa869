// RECODEHelp1: the help beside the menu on the 1-or-missing transformations
// and on the missing-value dummies. It only informs: closing it changes
// nothing. It is as wide as the menu and low enough to lie below the menu's
// buttons, over the list of variables only, so that the buttons it explains,
// the other help buttons and the exit button stay in sight; its text scrolls
// where that height cannot show all of it.
#include "common/form_display.h"
#include "data/recode/recode_forms.h"
#include "text/recode/derived_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class RecodeHelp : public ui::Form {
 public:
  RecodeHelp(int topic, double missingCode) : Form("RECODEHELP1") {
    move(0, 0, 9315, 2280);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9300, 255);
    Text1 = &add(Kind::TextBox, "Text1", 120, 330, 7680, 1860);
    Text1->setBackColor(kWhite);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Command1 = &add(Kind::CommandButton, "Command1", 7920, 1815, 1275, 375);
    Command1->setCaption("Clear");

    onLoad = [this, topic, missingCode] {
      ApplyStandardFontToForm(*this);
      ApplyStandardFont(*Text1);
      Label0->setCaption(RecodeHelpTitle(topic));
      Text1->setText(RecodeHelpText(topic, missingCode));
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] {
      Display().SideSlot = {};
      unload();
    };
  }

 private:
  Control *Label0, *Text1, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeRecodeHelp(int topic, double missingCode) {
  return std::make_unique<RecodeHelp>(topic, missingCode);
}

}  // namespace tav

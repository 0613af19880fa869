// RECODEHelp1: the help beside the menu on the 1-or-missing transformations
// and on the missing-value dummies. It only informs: closing it changes
// nothing.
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
    move(0, 0, 6870, 4065);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6855, 255);
    Label1 = &add(Kind::Label, "Label1", 120, 480, 6615, 2895);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Command1 = &add(Kind::CommandButton, "Command1", 5040, 3480, 1695, 375);
    Command1->setCaption("Clear");

    onLoad = [this, topic, missingCode] {
      ApplyStandardFontToForm(*this);
      ApplyStandardFont(*Label1);
      Label0->setCaption(RecodeHelpTitle(topic));
      Label1->setCaption(RecodeHelpText(topic, missingCode));
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] {
      Display().SideSlot = {};
      unload();
    };
  }

 private:
  Control *Label0, *Label1, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeRecodeHelp(int topic, double missingCode) {
  return std::make_unique<RecodeHelp>(topic, missingCode);
}

}  // namespace tav

// CENSFITINFO: the side form that offers to explain why the Tobit program
// refused an integer-valued dependent variable. It leaves the guided-tour
// marker alone: a user who answered "Never" to the tour keeps that answer.
#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "platform/files.h"
#include "regression/censored/censfit_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class CensfitInfo : public ui::Form {
 public:
  CensfitInfo() : Form("CENSFITINFO") {
    move(0, 0, 6375, 1335);
    setBackColor(kFormBackground);
    Label1 = &add(Kind::Label, "Label1", 120, 120, 6135, 615);
    Label1->setCaption(
        "Do you want to know more about the reason why Tavolin does not allow you to conduct Tobit analysis?");
    Label1->setForeColor(kTextRed);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Command1 = &add(Kind::CommandButton, "Command1", 3960, 840, 1095, 375);
    Command1->setCaption("Yes");
    Command2 = &add(Kind::CommandButton, "Command2", 5160, 840, 1095, 375);
    Command2->setCaption("No");
    onLoad = [this] {
      for (Control* c : {Label1, Command1, Command2}) ApplyStandardFont(*c);
      Label1->setFontBold(true);
      Command1->setFocus();
    };
    Command1->onClick = [this] {
      const std::string path = ui::JoinPath(S().MainFolder, "CENSFITINFO.PDF");
      // A failure has been told by the document viewer's own message.
      OpenWithBrowser(this, path);
      Close();
    };
    Command2->onClick = [this] { Close(); };
  }

 private:
  void Close() {
    Display().SideSlot = {};
    Display().FirstSideSlot = {};
    unload();
  }

  Control *Label1, *Command1, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeCensfitInfo() { return std::make_unique<CensfitInfo>(); }

}  // namespace tav

// WSICM0: what the test is, what it costs, where the paper is.
#include <memory>
#include <utility>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "files/handover_lines.h"
#include "forms/kept_on_leaving.h"
#include "icm/wsicm/wsicm_files.h"
#include "icm/wsicm/wsicm_forms.h"
#include "platform/ui.h"
#include "text/icm/wsicm_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The form can be left by Continue, by Cancel or by closing the frame. The host's write is held
// for the last of these, so both buttons release it before they hand over.
class Wsicm0 : public ui::Form {
 public:
  explicit Wsicm0(WsicmFormOptions options) : Form(kWsicmAboutForm), options_(std::move(options)) {
    move(0, 0, 9480, 6690);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" About the WSICM test for GARCH models");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9120, 5280);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5940, 1455, 495);
    Command2->setCaption("Cancel");
    Command3 = &add(Kind::CommandButton, "Command3", 3600, 5940, 2295, 495);
    Command3->setCaption("Download the paper");
    Command1 = &add(Kind::CommandButton, "Command1", 7785, 5940, 1455, 495);
    Command1->setCaption("Continue");
    Command1->onClick = [this] {
      // WSICM1 sets up its own hold when it is made, so this one is given up first and the two do
      // not both act on one close.
      kept_.Release();
      ShowWsicmTestForm(options_);
    };
    Command2->onClick = [this] {
      kept_.Release();
      unload();
      if (options_.showMenu) options_.showMenu(options_.kept);
    };
    Command3->onClick = [this] { Download(); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    // An empty hook is not held, since calling an empty std::function throws.
    if (options_.keepOnLeaving) kept_.Hold(options_.keepOnLeaving);
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    // Worked out once and kept, so the address in the text is the same one that Download opens.
    paper_ = WsicmPaperAddress(HomeAddress());
    std::string name = options_.modelName;
    // The model file is read only when the host gave no name. GarchFileError does not return, so
    // the model is there when its lag counts are used.
    if (name.empty()) {
      const auto model = ReadGarchModelFile(DataFolderFile(kGarchModelFile));
      if (!model) GarchFileError(model.failure());
      name = GarchModelLabel(model->p(), model->q());
    }
    Text1->setText(WsicmAboutText(name, paper_));
  }

  void Form_Activate() {
    Text1->setLeft((scaleWidth() - Text1->width()) / 2);
    // Command1 and Command2 are placed before Command3, which is centred in the gap between them.
    // If Command2 ends at 1575 and Command1 begins at 7785, the gap is 6210, and a button 2295
    // wide gets 1957.5 on either side.
    AlignRightEdges(*Command1, *Text1);
    Command2->setLeft(Text1->left());
    const double gap = Command1->left() - (Command2->left() + Command2->width());
    Command3->setLeft(Command2->left() + Command2->width() + (gap - Command3->width()) / 2);
    if (FirstActivation()) {
      Label0->setCaption(" About the WSICM test for GARCH models");
      StyleTitleLabel(*this, *Label0);
    }
  }

  void Download() {
    // The address does not change after loading, so another click could only fail again and the
    // button stays disabled.
    if (!IsWebAddress(paper_)) {
      Command3->setEnabled(false);
      ShowMessage("The address of the paper, " + paper_ +
                      ", is not a web address. The home address of Tavolin is the first line of the file URLNWT.TXT "
                      "in its main folder.",
                  0, "Oops");
      return;
    }
    // The button rests while the browser is asked, and comes back after a
    // failure for another try; it goes once the paper has been shown. What
    // is said of the open holds whatever the browser does after it: it may
    // still fail, which is then said in the frame as it stands.
    AroundOpen around;
    around.button = Command3;
    around.minimize = true;
    around.opened = [this] {
      ShowMessage("Tavolin has asked the web browser to show " + paper_ +
                      ".\r\nWhile it shows the paper, Tavolin is minimized: restore it from the desktop's list of "
                      "open windows.",
                  0, "Downloading the paper");
    };
    around.ended = [this](bool shown) {
      if (shown) Command3->setVisible(false);
    };
    OpenWithBrowser(this, paper_, std::move(around));
  }

  WsicmFormOptions options_;
  Control *Label0, *Text1, *Command1, *Command2, *Command3;
  std::string paper_;
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowWsicmForms(const WsicmFormOptions& options) {
  // The options are captured by value, so the maker does not depend on how long the caller's
  // object lives.
  ShowMainForm(kWsicmAboutForm, [options] { return std::make_unique<Wsicm0>(options); });
}

}  // namespace tav

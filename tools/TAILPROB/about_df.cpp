// AboutDF: what the six Dickey-Fuller distributions are, beside the menu,
// with a button that appends the explanation to the output text.
#include <memory>

#include "common/form_display.h"
#include "text/distributions/tailprob_text.h"
#include "tools/TAILPROB/tailprob_forms.h"

namespace tav {
namespace {

using ui::Kind;

class AboutDickeyFuller : public ui::Form {
 public:
  AboutDickeyFuller() : Form("AboutDF") {
    move(0, 0, 7575, 4680);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7575, 255);
    Label0->setCaption(" About the Dickey-Fuller distributions");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 7335, 3615);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 4140, 5415, 375);
    Command2->setCaption("Write this text to the output file TAVOLIN.DAT/OUTPUT.TXT");
    Command1 = &add(Kind::CommandButton, "Command1", 5655, 4140, 1800, 375);
    Command1->setCaption("Clear");
    Command2->onClick = [this] { WriteResultToOutputText(*Command2, *Text1); };
    Command1->onClick = [this] {
      // The frame's timer then brings no side form to the front any more.
      Display().SideSlot = {};
      Display().FirstSideSlot = {};
      hide();
      unload();
    };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText(AboutDickeyFullerText());
      Command2->setVisible(OutputTextOffered());
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  ui::Control *Label0, *Text1, *Command2, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeAboutDickeyFuller(const TailProbSession&) {
  return std::make_unique<AboutDickeyFuller>();
}

}  // namespace tav

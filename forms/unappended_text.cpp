/*
 * Reports a failed append in one of two ways: a plain message when the text reached some file, or
 * a box holding the whole text when it reached none. The box takes its contents from a file-wide
 * record, which SayUnappendedText fills before loading it. The call then waits until the record
 * says closed or the box is no longer loaded, so the caller goes on only after the user has
 * finished.
 */
#include "forms/unappended_text.h"

#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "files/codepage.h"
#include "forms/dialog_scaling.h"
#include "platform/app.h"
#include "platform/ui.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kBoxName = "UnappendedTextFrm";

// Hand-over between SayUnappendedText and the box while it stands.
struct UnappendedShown {
  std::string title, message, text;
  bool closed = false;
};
UnappendedShown gUnappended;

class UnappendedTextFrm : public ui::Form {
 public:
  UnappendedTextFrm() : Form(kBoxName) {
    move(0, 0, 9000, 6300);
    setBackColor(ui::Rgb(224, 224, 224));
    setFontName("Arial");
    setFontSize(9);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 9000, 300);
    Label1->setFontBold(true);
    Label1->setForeColor(kWhite);
    Label1->setBackColor(ui::Rgb(0, 0, 255));
    Label1->setBorderStyle(1);
    Label1->setAlignment(2);
    Label2 = &add(Kind::Label, "Label2", 240, 420, 8520, 1440);
    Label2->setBackColor(ui::Rgb(224, 224, 224));
    Label2->setWordWrap(true);
    Text1 = &add(Kind::TextBox, "Text1", 240, 1980, 8520, 3600);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Text1->setFontName("Courier New");
    OKButton = &add(Kind::CommandButton, "OKButton", 4252, 5760, 1095, 375);
    OKButton->setCaption("OK");
    // Escape closes the box, as the OK does: the text was there to copy.
    OKButton->setCancel(true);
    // The flag is set before the unload, so the waiting caller sees the box as closed whichever of
    // its two conditions it tests.
    OKButton->onClick = [this] {
      gUnappended.closed = true;
      unload();
    };
    onLoad = [this] {
      Label1->setCaption(gUnappended.title);
      Label2->setCaption(gUnappended.message);
      Text1->setText(gUnappended.text);
      // Within the frame the window's border leaves.
      const double inner = scaleWidth();
      Label1->move(0, 0, inner, Label1->height());
      // 480 is the left and right margin of 240 together: an inner width of 8880 gives controls
      // 8400 wide.
      for (Control* c : {Label2, Text1}) c->move(240, c->top(), inner - 480, c->height());
      OKButton->setLeft((inner - OKButton->width()) / 2);
      show();
      CentreOnFrame(*this);
      // The text has the keys, so that Ctrl+A and Ctrl+C take it at once.
      Text1->setFocus();
    };
  }

 private:
  Control *Label1, *Label2, *Text1, *OKButton;
};

}  // namespace

void SayUnappendedText(const OutputAppend& append, std::string_view what, const std::string& title, int style) {
  if (!append.failed()) return;
  if (!append.textInNoFile()) {
    ShowMessage(UnappendedOutputMessage(append, what), style, title);
    return;
  }
  ui::Form* box = ui::FormByName(kBoxName, [] { return std::make_unique<UnappendedTextFrm>(); });
  // Must come before load(), whose handler copies these strings into the controls. Assigning a
  // whole new record also puts closed back to false, without which a second box would end its wait
  // at once.
  gUnappended = {.title = " " + title + " ",
                 .message = UnappendedOutputMessage(append, what, true),
                 .text = Cp1252ToUtf8(append.text)};
  const ui::KeepKeyboardFocus keys;
  box->load();
  // The second condition covers a box unloaded by some way other than its button, which leaves
  // closed false.
  ui::WaitUntil([box] { return gUnappended.closed || !box->isLoaded(); });
  if (box->isLoaded()) box->unload();
}

}  // namespace tav

// CATFITMNL1 asks whether the user wants to know what to do about a
// multinomial logit refused for constant regressors; CATFITMNL2 shows the
// help text and can append it, once a run, to the output text.
#include "common/form_display.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"
#include "regression/discrete/catfit_forms.h"
#include "text/discrete/discrete_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The question before the help text. Both buttons empty the display's side slot before the form
// unloads, and Yes opens CATFITMNL2 in between.
class CatfitMnl1 : public ui::Form {
 public:
  CatfitMnl1() : Form("CATFITMNL1") {
    move(0, 0, 9555, 660);
    Label1 = &add(Kind::Label, "Label1", 480, 120, 5175, 375);
    Label1->setCaption("Do you want to know what to do about this problem?");
    Label1->setForeColor(kTextRed);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Command2 = &add(Kind::CommandButton, "Command2", 5880, 120, 855, 375);
    Command2->setCaption("No");
    Command1 = &add(Kind::CommandButton, "Command1", 6960, 120, 855, 375);
    Command1->setCaption("Yes");
    onLoad = [this] {
      for (Control* c : {Label1, Command1, Command2}) {
        ApplyStandardFont(*c);
        c->setFontName("Arial");
        c->setFontSize(9);
        c->setFontBold(true);
      }
    };
    Command1->onClick = [this] {
      Display().SideSlot = {};
      ShowFormFullSize("CATFITMNL2");
      unload();
    };
    Command2->onClick = [this] {
      Display().SideSlot = {};
      // No ends the help here, so the first side slot is emptied too; Yes leaves that one as it
      // is.
      Display().FirstSideSlot = {};
      unload();
    };
  }

 private:
  Control *Label1, *Command1, *Command2;
};

// Whether the text was already written is kept outside the form, in HelpTextWritten, so a form
// opened later in the same run still knows it.
class CatfitMnl2 : public ui::Form {
 public:
  CatfitMnl2() : Form("CATFITMNL2") {
    move(0, 0, 9450, 6510);
    List1 = &add(Kind::ListBox, "List1", 120, 240, 9000, 5235);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5640, 7695, 375);
    Check1->setCaption("Write this text to TAVOLIN.DAT/OUTPUT.TXT when you click the \"Clear\" button");
    Check1->setValue(1);
    Command1 = &add(Kind::CommandButton, "Command1", 8040, 5640, 1095, 375);
    Command1->setCaption("Clear");
    onLoad = [this] {
      ApplyStandardFont(*Command1);
      ApplyStandardFont(*Check1);
      ApplyListFont(*List1);
      // Once the text is written, the box is cleared as well as hidden.
      if (HelpTextWritten() == 1) {
        Check1->setValue(0);
        Check1->setVisible(false);
      }
      List1->clear();
      for (const std::string& line : MultinomialHelpLines()) List1->addItem(line);
    };
    Command1->onClick = [this] {
      // The text is written while the form still stands, because the check box is read for it;
      // unloading comes last.
      WriteHelpTextToOutput();
      Display().SideSlot = {};
      unload();
    };
  }

 private:
  // Appends the help lines and a closing empty line, unless the text was written before or the box
  // is not checked. The flag is set only after an append that succeeded: a failure is reported and
  // leaves it unset, so the next CATFITMNL2 offers the box again. The form closes either way.
  void WriteHelpTextToOutput() {
    if (HelpTextWritten() == 1 || Check1->value() != 1) return;
    std::vector<std::string> lines = MultinomialHelpLines();
    lines.push_back("");
    const OutputAppend appended = AppendSessionText(SessionTextBytes(lines));
    if (appended.failed()) {
      SayUnappendedText(appended, "The text", "Module " + ProgramName());
      return;
    }
    HelpTextWritten() = 1;
  }

  Control *List1, *Check1, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeCatfitMnl1() { return std::make_unique<CatfitMnl1>(); }
std::unique_ptr<ui::Form> MakeCatfitMnl2() { return std::make_unique<CatfitMnl2>(); }

}  // namespace tav

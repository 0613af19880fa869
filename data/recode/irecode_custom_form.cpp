// IRECODECustom: the formula of the custom transformation. The formula is
// checked as O.K. takes it, so that a mistake is shown at the place where it
// is, once, before any observation is transformed.
#include <variant>

#include "common/form_display.h"
#include "data/recode/recode_forms.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The form's load handler joins these lines with CR LF into the help label, so an empty string
// gives a blank line and a new entry needs no other change.
const char* const kHelpLines[] = {
    "Custom transformation F(X), where F is specified in a text string.",
    "",
    "The following internal functions are allowed in the function specification: ",
    "SIN(.),COS(.),TAN(.),ATN(.),ABS(.),EXP(.),LOG(.), SQR(.),INT(.),FIX(.),SGN(.). ",
    "Powers should be specified as: {expression ^ expression}. ",
    "Square brackets [ and ] have the same meaning as ( and ).",
    "",
    "Examples:",
    "{EXP(X+2)^-4} + {LOG(ABS(X)+1)^(X-1)}",
    "{X^-2.14}",
};

// The form works on its own copy of the recode state. O.K. parses the text: a mistake keeps the
// user here with a message, while a good formula is written into the state, which then goes on to
// the choice of variables. Cancel hands the state back to the menu without a formula from this
// form.
class IrecodeCustom : public ui::Form {
 public:
  explicit IrecodeCustom(const RecodeState& state) : Form("IRECODECUSTOM"), state_(state) {
    move(0, 0, 9270, 5820);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9270, 255);
    Label0->setCaption(" Custom transformation");
    Label2 = &add(Kind::Label, "Label2", 120, 480, 8895, 2655);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    Label1 = &add(Kind::Label, "Label1", 120, 3360, 8895, 255);
    Text2 = &add(Kind::TextBox, "Text2", 120, 3720, 8895, 735);
    Text2->setMultiLine(true);
    Text2->setScrollBars(1);
    Label3 = &add(Kind::Label, "Label3", 120, 4500, 8895, 255);
    Label3->setForeColor(kTextRed);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 4920, 2055, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 6960, 4920, 2055, 375);
    Command1->setCaption("O.K.");
    Command1->setDefault(true);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      std::string help;
      for (const char* line : kHelpLines) help += std::string(line) + "\r\n";
      Label2->setCaption(help);
      Label1->setCaption("Enter the function specification:");
      Label3->setCaption("");
      setMousePointer(0);
      Text2->setText("");
    };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      Text2->setFocus();
    };
    Command1->onClick = [this] { Accept(); };
    Command2->onClick = [this] {
      setMousePointer(11);
      ShowRecodeForm("IRECODE", state_);
    };
  }

 private:
  // Either reports the mistake and leaves the state untouched, or stores the choice and goes on;
  // nothing is written to state_ before the parse has succeeded.
  void Accept() {
    const std::string text = Text2->text();
    // The result holds either a formula or an error. Only the error is looked at here, since what
    // travels on in the state is the text and not the parsed formula.
    const auto parsed = Formula::Parse(text);
    if (const auto* e = std::get_if<FormulaError>(&parsed)) {
      // The place, counted as the user sees the text, and the box's cursor
      // put there.
      Label3->setCaption("At character" + NumToText(static_cast<double>(e->position)) + ": " + e->message);
      Text2->setFocus();
      // Positions in the error count from 1 and the cursor counts from 0, so position 5 puts the
      // cursor at 4, just before the fifth character. Position 0 stays 0 instead of becoming -1.
      Text2->setSelStart(static_cast<int>(e->position > 0 ? e->position - 1 : 0));
      return;
    }
    // The code is kept twice, as a number in the state and as an enumerator in the choice; both
    // are set together so that they agree.
    state_.code = static_cast<int16_t>(RecodeCode::Custom);
    state_.choice.code = RecodeCode::Custom;
    state_.choice.formula = text;
    // The same limits, 1 and -1, that the menu passes for LOG and EXP.
    ChooseVariables(state_, 1, -1);
  }

  RecodeState state_;
  Control *Label0, *Label1, *Label2, *Label3, *Text2, *Command1, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecodeCustom(const RecodeState& state) { return std::make_unique<IrecodeCustom>(state); }

}  // namespace tav

// The one-level critical-value forms: the two-sided standard normal and
// Cauchy tests and the left-sided Dickey-Fuller tests, at a level typed in
// percent.
#include <memory>

#include "common/dialogs.h"
#include "common/dickey_fuller_lookup.h"
#include "common/form_display.h"
#include "num/distributions/critical_values.h"
#include "text/distributions/tailprob_text.h"
#include "tools/TAILPROB/tailprob_form_support.h"
#include "tools/TAILPROB/tailprob_forms.h"
#include "tools/tailprob/tailprob_rules.h"

namespace tav {
namespace {

using ui::Kind;

// Takes a significance level, computes one critical value at it and appends the lines for it to a
// heading set at load. Ok() runs the whole path: the level is checked and read back from its box,
// the value comes from a formula or, for Dickey-Fuller, from a table under the main folder, and
// then the entry controls give way to the result box. OK can produce one result per form; "More"
// asks for the form again under its own name, with the same session.
class OneLevelForm : public ui::Form {
 public:
  OneLevelForm(std::string name, OneLevelTest test, TailProbSession session)
      : Form(std::move(name)), test_(test), session_(std::move(session)) {
    // Read from session_, because the parameter session has already been moved from in the
    // initialiser list.
    const int c = session_.dickeyFullerCase;
    Label0 = &StartResultForm(*this, OneLevelTitle(test_, c));
    Label2 = &AddPrompt(*this, kLevelPrompt);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1020, 1500, 375);
    Label3 = &AddExplanation(*this, 1560, 735);
    Text3 = &AddResultBox(*this, "Text3", 480, 4800, 2);
    Schrijf = &AddWriteButton(*this);
    Command2 = &AddOkButton(*this);
    Command3 = &add(Kind::CommandButton, "Command3", 4920, 5880, 2055, 375);
    Command3->setCaption("More");
    Command1 = &AddCancelButton(*this, session_);

    Command2->onClick = [this] { Ok(); };
    Command3->onClick = [this] { ShowTailProbForm(this->name(), session_); };
    Schrijf->onClick = [this] { WriteResultToOutputText(*Schrijf, *Text3); };
    onLoad = [this, c] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text3);
      AlignFormButtons(*this);
      Text1->setText("");
      for (ui::Control* h : {Text3, Schrijf, Command3}) h->setVisible(false);
      Label3->setCaption(OneLevelExplanation(test_, c));
      Text3->setText(OneLevelHeading(test_, c));
    };
  }

 private:
  void Ok() {
    const LevelEntry e = AcceptLevel(TypedNumber(*Text1));
    // The box text is replaced even when the level is refused; the level used below is read back
    // from it, so the result belongs to the number on screen.
    Text1->setText(e.boxText);
    if (!e.accepted) return;
    const double level = TypedNumber(*Text1);
    DistributionValue c;
    double error = 0;
    if (test_ == OneLevelTest::Normal) {
      c = NormalCriticalChecked(level);
    } else if (test_ == OneLevelTest::Cauchy) {
      c = CauchyCriticalChecked(level);
    } else {
      const DickeyFullerLookup d = DickeyFullerCriticalFromTable(session_.mainFolder, level, session_.dickeyFullerCase);
      if (!d.ok) return (void)ShowMessage(d.message, 64, d.title);
      c = {d.stored, NumericStatus::Success, 0};
      error = d.error;
    }
    if (c.status != NumericStatus::Success) return SayNoProbability(Label0->caption().substr(1));
    // Reached only with a value in hand: the failure returns above leave the entry controls and OK
    // in place for another level.
    Command2->setVisible(false);
    Command3->setVisible(true);
    for (ui::Control* h : {Text1, Label2, Label3}) h->setVisible(false);
    Command1->setCaption("Done");
    Text3->setVisible(true);
    ShowWriteButtonOrStretch(*Schrijf, *Text3);
    Text3->setText(Text3->text() + OneLevelResultLines(test_, level, c.value, session_.dickeyFullerCase, error));
  }

  OneLevelTest test_;
  TailProbSession session_;
  ui::Control *Label0, *Label2, *Text1, *Label3, *Text3, *Schrijf, *Command2, *Command3, *Command1;
};

}  // namespace

// The names are compared in upper case although the forms carry mixed case, so "CVN_form"
// unconverted would fall through to the Dickey-Fuller form, as any other name does.
std::unique_ptr<ui::Form> MakeOneLevelForm(const std::string& name, const TailProbSession& session) {
  if (name == "CVN_FORM") return std::make_unique<OneLevelForm>("CVN_form", OneLevelTest::Normal, session);
  if (name == "CVC_FORM") return std::make_unique<OneLevelForm>("CVC_form", OneLevelTest::Cauchy, session);
  return std::make_unique<OneLevelForm>("CVDF1", OneLevelTest::DickeyFuller, session);
}

}  // namespace tav

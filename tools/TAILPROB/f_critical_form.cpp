// CVF_form: the critical value of the F(k, m) test at one level, or a table
// of them for k and m from lower bounds in steps of their own.
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "files/table_text_files.h"
#include "forms/long_work.h"
#include "num/distributions/critical_tables.h"
#include "num/distributions/f_distribution.h"
#include "text/core/numtext.h"
#include "text/distributions/tailprob_text.h"
#include "tools/TAILPROB/tailprob_form_support.h"
#include "tools/TAILPROB/tailprob_forms.h"
#include "tools/tailprob/tailprob_rules.h"

namespace tav {
namespace {

using ui::Kind;

// Asks for a level first and for k and m second, then computes either one value or a grid of
// values. Ok() fixes the level and opens the degree rows; ticking Check2 opens a frame with lower
// bounds and steps, which Validate() keeps consistent with k and m. Result() reads everything back
// from the controls. A single value is computed on the spot, while a table goes through work_ and
// comes back in Tabled(). Each outcome has its own text box, and table_ records which one the
// write button has to use.
class FCriticalForm : public ui::Form {
 public:
  explicit FCriticalForm(TailProbSession session) : Form("CVF_form"), session_(std::move(session)) {
    Label0 = &StartResultForm(*this, FCriticalTitle());
    Label2 = &AddPrompt(*this, kLevelPrompt);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1020, 1500, 375);
    Label3 = &AddExplanation(*this, 3840, 735);
    Label1 = &add(Kind::Label, "Label1", 120, 1500, 3000, 255);
    Label1->setCaption("Degrees of freedom:");
    // A table is offered once k or m is stepped.
    degrees_.Add(*this, 1, 1860, nullptr, [this] { Check2->setVisible(true); });
    // Check2 is created only further down. The lambda looks it up through this when a row is
    // stepped, so Add() must not call it during construction.
    degrees_.Add(*this, 2, 2340, &DegreeRows::kF, [this] { Check2->setVisible(true); });
    Command3 = &add(Kind::CommandButton, "Command3", 5280, 2340, 1800, 375);
    Command3->setCaption("k and m OK");
    Check2 = &add(Kind::CheckBox, "Check2", 120, 2880, 4500, 375);
    Check2->setCaption("Make a table of critical values");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3300, 9135, 1935);
    CheckText = &add(Kind::Label, "CheckText", 120, 240, 8895, 495, Frame1);
    CheckText->setWordWrap(true);
    struct Option {
      const char *label, *name;
      int left, top;
    };
    const Option options[] = {{"Lower bound of k = ", "k0", 120, 840},
                              {"Lower bound of m = ", "m0", 120, 1320},
                              {"Step (k) =", "stapk", 4680, 840},
                              {"Step (m) =", "stapm", 4680, 1320}};
    // The order of the options is the index order of optionBoxes_: k0, m0, stapk, stapm.
    // TypedOptions() and Validate() rely on it, so a reordering has to be made in all three
    // places.
    for (const Option& o : options) {
      ui::Control* l = &add(Kind::Label, std::string("L") + o.name, o.left, o.top + 60, 2400, 255, Frame1);
      l->setCaption(o.label);
      ui::Control* box = &add(Kind::TextBox, o.name, o.left + 2520, o.top, 1200, 375, Frame1);
      box->setText("1");
      optionBoxes_.push_back(box);
    }
    Timer1 = &add(Kind::Timer, "Timer1", 0, 0, 0, 0);
    Timer1->setEnabled(false);
    Text3 = &AddResultBox(*this, "Text3", 2880, 2400, 2);
    Text2 = &AddResultBox(*this, "Text2", 2880, 2400, 3);
    Text2->setLocked(true);
    Schrijf = &AddWriteButton(*this);
    Schrijf2 = &AddEditorButton(*this, 4755);
    Command2 = &AddOkButton(*this);
    Oops = &AddOopsButton(*this);
    Command1 = &AddCancelButton(*this, session_);

    Command2->onClick = [this] { Ok(); };
    Check2->onClick = [this] { TableChoice(); };
    // Attached after the boxes were filled with "1", so that filling starts no validation. Only
    // the lower bounds validate while they are edited; changed steps are picked up by the next
    // Validate() or by Result().
    optionBoxes_[0]->onChange = [this] { ValidateLater(); };
    optionBoxes_[1]->onChange = [this] { ValidateLater(); };
    // The timer switches itself off first, so each start leads to a single validation.
    Timer1->onTimer = [this] {
      Timer1->setEnabled(false);
      Validate();
    };
    Command3->onClick = [this] { Result(); };
    Oops->onClick = [this] { ShowTailProbForm("CVF_form", session_); };
    Schrijf->onClick = [this] { WriteResultToOutputText(*Schrijf, table_ ? *Text2 : *Text3); };
    Schrijf2->onClick = [this] { OpenTableInEditor(*Schrijf2, session_.workFolder, kFTableFile, Text2->text()); };
    onLoad = [this] { Load(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text2);
    ApplyListFont(*Text3);
    AlignFormButtons(*this);
    for (ui::Control* c : {Schrijf, Schrijf2, Oops, Command3, Label1, Check2, Frame1, Text2, Text3})
      c->setVisible(false);
    degrees_.SetVisible(false);
    degrees_.Down(1).setEnabled(false);
    degrees_.Down(2).setEnabled(false);
    Text1->setText("");
    Text3->setText(FCriticalHeading());
    Label3->setCaption(FCriticalExplanation());
  }

  // First step: a refused level only rewrites the box, an accepted one is frozen there and the
  // rows for k and m appear. Check2 stays hidden until one of them is stepped.
  void Ok() {
    const LevelEntry e = AcceptLevel(TypedNumber(*Text1));
    Text1->setText(e.boxText);
    if (!e.accepted) return;
    Text1->setEnabled(false);
    Label2->setCaption("Significance level (%):");
    Command2->setDefault(false);
    Command2->setVisible(false);
    for (ui::Control* c : {Command3, Oops, Label1}) c->setVisible(true);
    degrees_.SetVisible(true);
  }

  void TableChoice() {
    if (Check2->value() == 1) {
      Validate();
      // Validate() may have just removed the tick, when k and m are both 1. The explanation must
      // then stay visible, so the value is tested a second time.
      if (Check2->value() == 1) Label3->setVisible(false);
      return;
    }
    Frame1->setVisible(false);
    Label3->setVisible(true);
  }

  // The casts cut off decimals, so 2.9 counts as 2. The numbers are raw input; both callers pass
  // them through NormalizeFTableOptions before use.
  FTableOptions TypedOptions() {
    FTableOptions o;
    o.k0 = static_cast<int>(TypedNumber(*optionBoxes_[0]));
    o.m0 = static_cast<int>(TypedNumber(*optionBoxes_[1]));
    o.sk = static_cast<int>(TypedNumber(*optionBoxes_[2]));
    o.sm = static_cast<int>(TypedNumber(*optionBoxes_[3]));
    return o;
  }

  void Validate() {
    if (Check2->value() != 1) return;
    const int k = degrees_.Degrees(1), m = degrees_.Degrees(2);
    // With k = 1 and m = 1 a table would hold one value only, so the option is withdrawn and the
    // explanation comes back. With k = 1 and m = 5 the table stays available.
    if (k <= 1 && m <= 1) {
      Frame1->setVisible(false);
      Check2->setValue(0);
      Label3->setVisible(true);
      return;
    }
    Frame1->setVisible(true);
    const FTableOptions o = NormalizeFTableOptions(k, m, TypedOptions());
    // Written back only where they changed: a rewrite of a lower bound is a
    // change of its text, which would start the delayed validation again.
    const int values[] = {o.k0, o.m0, o.sk, o.sm};
    for (size_t i = 0; i < 4; ++i)
      if (optionBoxes_[i]->text() != PlainNumber(values[i])) optionBoxes_[i]->setText(PlainNumber(values[i]));
    CheckText->setCaption(FTableDescription(o.k0, k, o.m0, m, o.sk, o.sm));
  }

  // The delay gives time to finish a number: on the way to 12 the box holds 1, and validating at
  // once could rewrite the entry halfway.
  void ValidateLater() {
    Timer1->setInterval(500);
    Timer1->setEnabled(true);
  }

  void Result() {
    // A validation still pending from an edit would make Frame1 visible again on top of the
    // result, so the timer is stopped before anything is hidden.
    Timer1->setEnabled(false);
    for (ui::Control* c : {Frame1, Check2, Text1, Label2, Label3, Label1, Command3}) c->setVisible(false);
    degrees_.SetVisible(false);
    Oops->setCaption("More");
    Command1->setCaption("Done");
    const int k = degrees_.Degrees(1), m = degrees_.Degrees(2);
    const double level = TypedNumber(*Text1);
    table_ = Check2->value() == 1;
    ui::Control& box = table_ ? *Text2 : *Text3;
    // The box grows upwards into the room of the hidden controls: its top moves to that of Label1
    // while its bottom edge stays where it was. The bottom has to be computed before setTop().
    const double bottom = box.top() + box.height();
    box.setTop(Label1->top());
    box.setHeight(bottom - box.top());
    if (!table_) {
      const DistributionValue c = FCriticalChecked(k, m, level);
      if (c.status != NumericStatus::Success) return SayNoProbability(Label0->caption().substr(1));
      Text3->setText(Text3->text() + FCriticalOneValueLine(k, m, level, c.value));
      Text3->setVisible(true);
      Schrijf->setVisible(OutputTextOffered());
      return;
    }
    // Options edited after the last validation are made consistent first.
    const FTableOptions o = NormalizeFTableOptions(k, m, TypedOptions());
    // The degrees chosen in the rows are the upper ends of the table, the typed bounds its lower
    // ends.
    const std::vector<int> ks = TableSteps(o.k0, o.sk, k), ms = TableSteps(o.m0, o.sm, m);
    setMousePointer(11);
    // The lists and the level are captured by value, because they are locals of Result() and both
    // the work and its completion need them after this method has returned.
    work_.Start({Oops, Command1},
                [ks, ms, level](TableWork::Task& task) { return FCriticalTable(ks, ms, level, task.cancelFlag()); },
                {{}, {}, [this, ks, ms, level](CriticalTable&& t) { Tabled(ks, ms, level, t); }});
  }

  // The pointer is restored first, so that a cancelled or failed table does not leave the busy
  // pointer behind. In both cases Text2 stays hidden.
  void Tabled(const std::vector<int>& ks, const std::vector<int>& ms, double level, const CriticalTable& t) {
    setMousePointer(0);
    if (t.cancelled) return;
    if (t.status != NumericStatus::Success) return SayNoProbability(Label0->caption().substr(1));
    Text2->setText(FCriticalTableText(ks, ms, level, t.values));
    Text2->setVisible(true);
    const bool write = OutputTextOffered();
    Schrijf->setVisible(write);
    // The editor button stands 135 to the right of the write button, or takes its place when no
    // output text is offered.
    Schrijf2->setLeft(write ? Schrijf->left() + Schrijf->width() + 135 : Schrijf->left());
    Schrijf2->setVisible(true);
  }

  using TableWork = LongWork<CriticalTable>;

  TailProbSession session_;
  bool table_ = false;
  DegreeRows degrees_;
  std::vector<ui::Control*> optionBoxes_;  // k0, m0, stapk, stapm
  ui::Control *Label0, *Label2, *Text1, *Label3, *Label1, *Command3, *Check2, *Frame1, *CheckText, *Timer1, *Text3,
      *Text2, *Schrijf, *Schrijf2, *Command2, *Oops, *Command1;
  TableWork work_;  // last: a form that goes away cancels its table first
};

}  // namespace

std::unique_ptr<ui::Form> MakeFCriticalForm(const TailProbSession& session) {
  return std::make_unique<FCriticalForm>(session);
}

}  // namespace tav

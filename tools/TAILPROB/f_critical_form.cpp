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
#include "tools/TAILPROB/tailprob_forms.h"
#include "tools/tailprob/tailprob_rules.h"

namespace tav {
namespace {

using ui::Kind;

constexpr int kLargestK = 32767;

class FCriticalForm : public ui::Form {
 public:
  explicit FCriticalForm(TailProbSession session) : Form("CVF_form"), session_(std::move(session)) {
    move(15, -90, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(FCriticalTitle());
    Label2 = &add(Kind::Label, "Label2", 120, 480, 9135, 495);
    Label2->setWordWrap(true);
    Label2->setCaption("Enter the significance level (%) and click 'OK' when done, or hit the enter key:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 1020, 1500, 375);
    Label3 = &add(Kind::Label, "Label3", 120, 3840, 9135, 735);
    Label3->setWordWrap(true);
    Label3->setForeColor(kTextRed);
    Label1 = &add(Kind::Label, "Label1", 120, 1500, 3000, 255);
    Label1->setCaption("Degrees of freedom:");
    AddDegrees(1, 1860);
    AddDegrees(2, 2340);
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
    for (const Option& o : options) {
      ui::Control* l = &add(Kind::Label, std::string("L") + o.name, o.left, o.top + 60, 2400, 255, Frame1);
      l->setCaption(o.label);
      ui::Control* box = &add(Kind::TextBox, o.name, o.left + 2520, o.top, 1200, 375, Frame1);
      box->setText("1");
      optionBoxes_.push_back(box);
    }
    Timer1 = &add(Kind::Timer, "Timer1", 0, 0, 0, 0);
    Timer1->setEnabled(false);
    Text3 = &add(Kind::TextBox, "Text3", 120, 2880, 9135, 2400);
    Text3->setMultiLine(true);
    Text3->setScrollBars(2);
    Text2 = &add(Kind::TextBox, "Text2", 120, 2880, 9135, 2400);
    Text2->setMultiLine(true);
    Text2->setScrollBars(3);
    Text2->setLocked(true);
    Schrijf = &add(Kind::CommandButton, "Schrijf", 120, 5400, 4500, 375);
    Schrijf->setCaption("Write this text to TAVOLIN.DAT\\OUTPUT.TXT");
    Schrijf2 = &add(Kind::CommandButton, "Schrijf2", 4755, 5400, 4500, 375);
    Schrijf2->setCaption("Import this text in Notepad");
    Command2 = &add(Kind::CommandButton, "Command2", 4920, 5880, 2055, 375);
    Command2->setCaption("OK");
    Command2->setDefault(true);
    Oops = &add(Kind::CommandButton, "Oops", 4920, 5880, 2055, 375);
    Oops->setCaption("Oops!");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 5880, 2055, 375);
    Command1->setCaption("Cancel");

    Command2->onClick = [this] { Ok(); };
    Check2->onClick = [this] { TableChoice(); };
    optionBoxes_[0]->onChange = [this] { ValidateLater(); };
    optionBoxes_[1]->onChange = [this] { ValidateLater(); };
    Timer1->onTimer = [this] {
      Timer1->setEnabled(false);
      Validate();
    };
    Command3->onClick = [this] { Result(); };
    Oops->onClick = [this] { ShowTailProbForm("CVF_form", session_); };
    Command1->onClick = [this] { ShowTailProbForm("TailProbMenu", session_); };
    Schrijf->onClick = [this] { WriteResultToOutputText(*Schrijf, table_ ? *Text2 : *Text3); };
    Schrijf2->onClick = [this] { OpenTableInEditor(*Schrijf2, session_.workFolder, kFTableFile, Text2->text()); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void AddDegrees(int which, int top) {
    const std::string p = which == 1 ? "df1" : "df2";
    ui::Control* txt = &add(Kind::Label, p + "txt", 120, top + 60, 600, 255);
    txt->setCaption(which == 1 ? "k =" : "m =");
    ui::Control* value = &add(Kind::Label, p + "value", 720, top + 60, 1000, 255);
    value->setCaption("1");
    ui::Control* up = &add(Kind::CommandButton, p + "up", 1800, top, 1500, 375);
    up->setCaption(which == 1 ? "k up" : "m up");
    ui::Control* down = &add(Kind::CommandButton, p + "down", 3480, top, 1500, 375);
    down->setCaption(which == 1 ? "k down" : "m down");
    up->onClick = [this, which] { Step(which, +1); };
    down->onClick = [this, which] { Step(which, -1); };
    degreeControls_.insert(degreeControls_.end(), {txt, value, up, down});
  }
  ui::Control& Value(int which) { return *degreeControls_[static_cast<size_t>(which == 1 ? 1 : 5)]; }
  ui::Control& Down(int which) { return *degreeControls_[static_cast<size_t>(which == 1 ? 3 : 7)]; }
  int Degrees(int which) { return static_cast<int>(TypedNumber(Value(which))); }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text2);
    ApplyListFont(*Text3);
    AlignFormButtons(*this);
    for (ui::Control* c : {Schrijf, Schrijf2, Oops, Command3, Label1, Check2, Frame1, Text2, Text3})
      c->setVisible(false);
    for (ui::Control* c : degreeControls_) c->setVisible(false);
    Down(1).setEnabled(false);
    Down(2).setEnabled(false);
    Text1->setText("");
    Text3->setText(FCriticalHeading());
    Label3->setCaption(FCriticalExplanation());
  }

  void Ok() {
    const LevelEntry e = AcceptLevel(TypedNumber(*Text1));
    Text1->setText(e.boxText);
    if (!e.accepted) return;
    Text1->setEnabled(false);
    Label2->setCaption("Significance level (%):");
    Command2->setDefault(false);
    Command2->setVisible(false);
    for (ui::Control* c : {Command3, Oops, Label1}) c->setVisible(true);
    for (ui::Control* c : degreeControls_) c->setVisible(true);
  }

  void Step(int which, int by) {
    int v = Degrees(which) + by;
    if (by > 0) {
      if (which == 2 && v > 100) {
        v = 100;
        ShowMessage("For m > 100, use the chi-square approximation of the F distribution: F ~ chi-square(k)/k", 64,
                    "F distribution");
      }
      v = std::min(v, kLargestK);
      Down(which).setEnabled(true);
    } else if (v <= 1) {
      v = 1;
      Down(which).setEnabled(false);
    }
    Value(which).setCaption(PlainNumber(v));
    Check2->setVisible(true);
  }

  void TableChoice() {
    if (Check2->value() == 1) {
      Validate();
      if (Check2->value() == 1) Label3->setVisible(false);
      return;
    }
    Frame1->setVisible(false);
    Label3->setVisible(true);
  }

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
    const int k = Degrees(1), m = Degrees(2);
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

  void ValidateLater() {
    Timer1->setInterval(500);
    Timer1->setEnabled(true);
  }

  void Result() {
    Timer1->setEnabled(false);
    for (ui::Control* c : {Frame1, Check2, Text1, Label2, Label3, Label1, Command3}) c->setVisible(false);
    for (ui::Control* c : degreeControls_) c->setVisible(false);
    Oops->setCaption("More");
    Command1->setCaption("Done");
    const int k = Degrees(1), m = Degrees(2);
    const double level = TypedNumber(*Text1);
    table_ = Check2->value() == 1;
    ui::Control& box = table_ ? *Text2 : *Text3;
    const double bottom = box.top() + box.height();
    box.setTop(Label1->top());
    box.setHeight(bottom - box.top());
    if (!table_) {
      const DistributionValue c = FCriticalChecked(k, m, level);
      if (c.status == NumericStatus::NoConvergence || c.status == NumericStatus::InvalidInput)
        return SayNoProbability(Label0->caption().substr(1));
      Text3->setText(Text3->text() + FCriticalOneValueLine(k, m, level, c.value));
      Text3->setVisible(true);
      Schrijf->setVisible(OutputTextOffered());
      if (c.status == NumericStatus::NumericalIssue) SayCriticalValueAtAStep(Label0->caption().substr(1));
      return;
    }
    // Options edited after the last validation are made consistent first.
    const FTableOptions o = NormalizeFTableOptions(k, m, TypedOptions());
    const std::vector<int> ks = TableSteps(o.k0, o.sk, k), ms = TableSteps(o.m0, o.sm, m);
    setMousePointer(11);
    work_.Start({Oops, Command1},
                [ks, ms, level](TableWork::Task& task) { return FCriticalTable(ks, ms, level, task.cancelFlag()); },
                {{}, {}, [this, ks, ms, level](CriticalTable&& t) { Tabled(ks, ms, level, t); }});
  }

  void Tabled(const std::vector<int>& ks, const std::vector<int>& ms, double level, const CriticalTable& t) {
    setMousePointer(0);
    if (t.cancelled) return;
    if (t.status == NumericStatus::NoConvergence || t.status == NumericStatus::InvalidInput)
      return SayNoProbability(Label0->caption().substr(1));
    Text2->setText(FCriticalTableText(ks, ms, level, t.values));
    Text2->setVisible(true);
    const bool write = OutputTextOffered();
    Schrijf->setVisible(write);
    Schrijf2->setLeft(write ? Schrijf->left() + Schrijf->width() + 135 : Schrijf->left());
    Schrijf2->setVisible(true);
    if (t.status == NumericStatus::NumericalIssue) SayCriticalValueAtAStep(Label0->caption().substr(1));
  }

  using TableWork = LongWork<CriticalTable>;

  TailProbSession session_;
  bool table_ = false;
  std::vector<ui::Control*> degreeControls_, optionBoxes_;  // k0, m0, stapk, stapm
  ui::Control *Label0, *Label2, *Text1, *Label3, *Label1, *Command3, *Check2, *Frame1, *CheckText, *Timer1, *Text3,
      *Text2, *Schrijf, *Schrijf2, *Command2, *Oops, *Command1;
  TableWork work_;  // last: a form that goes away cancels its table first
};

}  // namespace

std::unique_ptr<ui::Form> MakeFCriticalForm(const TailProbSession& session) {
  return std::make_unique<FCriticalForm>(session);
}

}  // namespace tav

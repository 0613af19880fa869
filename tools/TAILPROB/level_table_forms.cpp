// The critical-value forms of the chi-square and two-sided t tests: one
// value for k degrees of freedom, or a table for 1 to k degrees at up to
// 100 levels.
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "files/table_text_files.h"
#include "forms/long_work.h"
#include "num/distributions/critical_tables.h"
#include "num/distributions/critical_values.h"
#include "text/core/numtext.h"
#include "text/distributions/tailprob_text.h"
#include "tools/TAILPROB/tailprob_form_support.h"
#include "tools/TAILPROB/tailprob_forms.h"
#include "tools/tailprob/tailprob_rules.h"

namespace tav {
namespace {

using ui::Kind;

// Takes one level or a list of levels, then the degrees of freedom k, and gives a single critical
// value or a table. Ok() turns the typed text into levels_ and SecondStep() swaps the entry
// controls for the row of k. Result() then uses levels_ and the state of Check1 to choose between
// a direct computation and a table made through work_, which returns in Tabled(). Both ways put
// their text in the same box and end in ShowResult(). The test chosen at construction selects the
// texts and the functions.
constexpr const char* kOneLevelPrompt =
    "Enter the significance level in % and click 'OK' when done, or hit the enter key:";

class LevelTableForm : public ui::Form {
 public:
  LevelTableForm(std::string name, LevelTableTest test, TailProbSession session)
      : Form(std::move(name)), test_(test), session_(std::move(session)) {
    Label0 = &StartResultForm(*this, LevelTableTitle(test_));
    Label2 = &AddPrompt(*this, nullptr);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1020, 9135, 375);
    // Label4 and Label5 are never shown. They only mark the right-hand limits of the level box,
    // which Narrow() uses for its short and long widths.
    Label4 = &add(Kind::Label, "Label4", 1620, 1020, 100, 375);
    Label5 = &add(Kind::Label, "Label5", 9155, 1020, 100, 375);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 1500, 4500, 375);
    Check1->setCaption("Make a table of critical values");
    Label3 = &AddExplanation(*this, 1980, 975);
    Label1 = &add(Kind::Label, "Label1", 120, 1500, 3000, 255);
    Label1->setCaption("Degrees of freedom:");
    degrees_.Add(*this, 1, 1860, test_ == LevelTableTest::StudentT ? &DegreeRows::kStudentT : &DegreeRows::kChiSquare);
    Command3 = &add(Kind::CommandButton, "Command3", 5280, 1860, 1800, 375);
    Command3->setCaption("k OK");
    Text3 = &AddResultBox(*this, "Text3", 3120, 2160, 2);
    Text3->setLocked(true);
    Schrijf = &AddWriteButton(*this);
    Schrijf2 = &AddEditorButton(*this, 4755);
    Command2 = &AddOkButton(*this);
    Oops = &AddOopsButton(*this);
    Command1 = &AddCancelButton(*this, session_);

    Check1->onClick = [this] { TableChoice(); };
    Command2->onClick = [this] { Ok(); };
    Command3->onClick = [this] { Result(); };
    Oops->onClick = [this] { ShowTailProbForm(this->name(), session_); };
    Schrijf->onClick = [this] { WriteResultToOutputText(*Schrijf, *Text3); };
    Schrijf2->onClick = [this] { OpenTableInEditor(*Schrijf2, session_.workFolder, kLevelTableFile, Text3->text()); };
    onLoad = [this] { Load(); };
  }

 private:
  // Sets the form to its first step with one level: the tick is cleared, the prompt is the
  // one-level prompt and the box is narrow, three things that have to agree.
  void Load() {
    if (test_ == LevelTableTest::StudentT) AlignFormButtons(*this);
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text3);
    Schrijf->setLeft(Text3->left());
    for (ui::Control* c : {Schrijf, Schrijf2, Oops, Label1}) c->setVisible(false);
    degrees_.SetVisible(false);
    for (ui::Control* c : {Command3, Text3, Label4, Label5}) c->setVisible(false);
    Text1->setText("");
    Label3->setCaption(LevelTableExplanation(test_));
    Label2->setCaption(kOneLevelPrompt);
    Check1->setValue(0);
    Narrow(true);
    degrees_.Down(1).setEnabled(false);
  }

  // The short box ends where Label4 begins, the long one where Label5 ends. With the positions of
  // the constructor that is 1620 - 120 = 1500 and 9155 + 100 - 120 = 9135.
  void Narrow(bool narrow) {
    Text1->setWidth(narrow ? Label4->left() - Text1->left() : Label5->left() + Label5->width() - Text1->left());
  }

  void TableChoice() {
    const bool table = Check1->value() == 1;
    Narrow(!table);
    Label2->setCaption(table ? "Enter the significance level(s) in % and click 'OK' when done, or hit the enter key:"
                             : kOneLevelPrompt);
    Text1->setFocus();
  }

  void Ok() {
    if (Check1->value() != 1) {
      const LevelEntry e = AcceptLevel(TypedNumber(*Text1));
      Text1->setText(e.boxText);
      if (!e.accepted) return;
      levels_ = {e.level};
      Label2->setCaption("Significance level (%):");
      Label3->setCaption(LevelTableOneLevelExplanation(test_));
      return SecondStep();
    }
    std::vector<double> typed;
    int16_t count = 0;
    // A list that cannot be parsed leads to EndModule(), whereas an empty or too long list lets
    // the user correct the entry.
    if (!ParseNumberList(TrimBlanks(Text1->text()), typed, count, kMaxTableLevels)) EndModule();
    if (count == 0) {
      Text1->setText("");
      Text1->setFocus();
      return;
    }
    // The typed text is kept here, unlike for an empty list, so that the user can shorten it.
    if (count > kMaxTableLevels) {
      ShowMessage(TooManyLevelsMessage(count), 64, Label0->caption().substr(1));
      Text1->setFocus();
      return;
    }
    typed.resize(static_cast<size_t>(count));
    const std::vector<double> bounded = BoundedLevels(typed);
    // The columns use the levels as the box shows them, in two decimals.
    levels_.clear();
    // Each level goes through its own box text and back, so a column is computed at the level its
    // heading shows; 2.504 would count as 2.50.
    for (double l : bounded) levels_.push_back(ReadNumber(LevelBoxText(l)).value);
    Text1->setText(LevelListBoxText(bounded));
    Label3->setCaption(LevelTableListExplanation(test_, bounded));
    Label2->setCaption("Significance levels (%):");
    SecondStep();
  }

  // Shared by both kinds of entry, which must have filled levels_ before. The level box is
  // disabled, so its text and levels_ stay in step until the result.
  void SecondStep() {
    Check1->setVisible(false);
    Command2->setDefault(false);
    Command2->setVisible(false);
    for (ui::Control* c : {Oops, Command3, Label1}) c->setVisible(true);
    degrees_.SetVisible(true);
    degrees_.Down(1).setEnabled(false);
    Text1->setEnabled(false);
    // The row of k stands where the explanation began: it moves below the
    // row, down to the bottom buttons, which leaves room for the levels of a
    // long table.
    const double top = degrees_.Down(1).top() + degrees_.Down(1).height() + 165;
    // The label starts 165 below the row of k and its height is whatever remains down to 120 above
    // the write button.
    Label3->move(Label3->left(), top, Label3->width(), Schrijf->top() - 120 - top);
  }

  void Result() {
    for (ui::Control* c : {Text1, Label2, Label3, Label1}) c->setVisible(false);
    degrees_.SetVisible(false);
    for (ui::Control* c : {Check1, Command3}) c->setVisible(false);
    const double bottom = Text3->top() + Text3->height();
    Text3->setTop(Label1->top());
    Text3->setHeight(bottom - Text3->top());
    Oops->setCaption("More");
    Command1->setCaption("Done");
    const int k = degrees_.Degrees(1);
    // Check1 is hidden by now but keeps its value, which still tells whether a table was asked
    // for. Without the tick levels_ holds exactly one level.
    if (Check1->value() != 1) {
      const double level = levels_.front();
      const DistributionValue c =
          test_ == LevelTableTest::ChiSquare ? ChiSquareCriticalChecked(k, level) : TCriticalChecked(k, level);
      if (c.status != NumericStatus::Success) return SayNoProbability(Label0->caption().substr(1));
      Text3->setText(LevelTableOneValueText(test_, k, level, c.value));
      ShowResult(false);
      return;
    }
    // The table is made off the window's thread; the buttons that leave the
    // form wait for it.
    setMousePointer(11);
    // Local copies are captured instead of this, so the computation does not touch the form while
    // the window goes on running.
    const LevelTableTest test = test_;
    const std::vector<double> levels = levels_;
    work_.Start({Oops, Command1},
                [test, k, levels](TableWork::Task& task) {
                  return test == LevelTableTest::ChiSquare ? ChiSquareCriticalTable(k, levels, task.cancelFlag())
                                                           : TCriticalTable(k, levels, task.cancelFlag());
                },
                {{}, {}, [this](CriticalTable&& t) { Tabled(t); }});
  }

  // Handles the end of the table, cancelled or not. The headings come from levels_, which has not
  // changed since the work started because OK is hidden by then.
  void Tabled(const CriticalTable& t) {
    setMousePointer(0);
    if (t.cancelled) return;
    if (t.status != NumericStatus::Success) return SayNoProbability(Label0->caption().substr(1));
    Text3->setText(LevelTableText(test_, levels_, t.values));
    ShowResult(true);
  }

  // The editor button is for tables only. It is placed beside the write button, or in its position
  // when that one is not offered.
  void ShowResult(bool table) {
    const bool write = OutputTextOffered();
    Schrijf->setVisible(write);
    Schrijf2->setLeft(write ? Schrijf->left() + Schrijf->width() + 135 : Schrijf->left());
    Schrijf2->setVisible(table);
    Text3->setVisible(true);
  }

  using TableWork = LongWork<CriticalTable>;

  LevelTableTest test_;
  TailProbSession session_;
  std::vector<double> levels_;
  ui::Control *Label0, *Label2, *Text1, *Label4, *Label5, *Check1, *Label3, *Label1, *Command3, *Text3, *Schrijf,
      *Schrijf2, *Command2, *Oops, *Command1;
  DegreeRows degrees_;
  TableWork work_;  // last: a form that goes away cancels its table first
};

}  // namespace

// Any name other than "CVC2_FORM" gives the t form. The comparison is exact, so the name has to
// arrive in upper case although the form itself is called "CVC2_form".
std::unique_ptr<ui::Form> MakeLevelTableForm(const std::string& name, const TailProbSession& session) {
  if (name == "CVC2_FORM") return std::make_unique<LevelTableForm>("CVC2_form", LevelTableTest::ChiSquare, session);
  return std::make_unique<LevelTableForm>("CVT_form", LevelTableTest::StudentT, session);
}

}  // namespace tav

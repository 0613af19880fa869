// The distribution-function forms: F(x) and the p-value of the normal, t,
// Cauchy, chi-square and F distributions, and F(x) of the Dickey-Fuller
// distributions, at an argument x; the normal form can make a table of its
// distribution function instead.
#include <memory>

#include "common/dialogs.h"
#include "common/dickey_fuller_lookup.h"
#include "common/form_display.h"
#include "files/table_text_files.h"
#include "num/distributions/critical_tables.h"
#include "num/distributions/critical_values.h"
#include "num/distributions/f_distribution.h"
#include "text/core/numtext.h"
#include "text/distributions/tailprob_text.h"
#include "tools/TAILPROB/tailprob_form_support.h"
#include "tools/TAILPROB/tailprob_forms.h"
#include "tools/tailprob/tailprob_rules.h"

namespace tav {
namespace {

using ui::Kind;

// Evaluates a distribution function at a typed argument in one or two steps, depending on how many
// degrees of freedom the distribution has. A table of members ties each form name to its
// distribution and that number, and one form class serves them all. Without degrees, Ok() goes
// straight to Show(); with them, Ok() freezes the argument and opens the rows for k and m, and
// Result() then calls Show(). The normal form can branch from Ok() to Table(), which fills a box
// of its own.
struct Member {
  const char* name;
  TailDistribution distribution;
  int degrees;  // 0, 1 (k) or 2 (k and m)
};

// The names are in upper case because the factory at the end compares them exactly; FormName()
// derives the mixed-case form names from them and relies on their shape.
constexpr Member kMembers[] = {
    {"TAILPROBN_FORM", TailDistribution::Normal, 0},  {"TAILPROBT_FORM", TailDistribution::StudentT, 1},
    {"TAILPROBC1_FORM", TailDistribution::Cauchy, 0}, {"TAILPROBC2_FORM", TailDistribution::ChiSquare, 1},
    {"TAILPROBF_FORM", TailDistribution::F, 2},       {"TAILPROBDF1", TailDistribution::DickeyFuller, 0},
};

const char* kValuePrompt = "Enter the argument x of F(x) and click 'OK' when done, or hit the enter key:";

class DistributionForm : public ui::Form {
 public:
  DistributionForm(const Member& member, TailProbSession session)
      : Form(FormName(member)), member_(member), session_(std::move(session)) {
    const TailDistribution d = member_.distribution;
    Label0 = &StartResultForm(*this, DistributionTitle(d, session_.dickeyFullerCase));
    Label2 = &AddPrompt(*this, kValuePrompt);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1020, 2400, 375);
    Label3 = &AddExplanation(*this, 1560, 735);
    Text3 = &AddResultBox(*this, "Text3", 480, 4800, 2);
    Schrijf = &AddWriteButton(*this);
    Command2 = &AddOkButton(*this);
    Command1 = &AddCancelButton(*this, session_);
    // Command3 has two roles. Without degrees it is "More" and starts the form again; with degrees
    // it confirms k and m, and Oops does the restarting. Oops therefore stays null in the one-step
    // forms.
    if (member_.degrees == 0) {
      // The one-step forms' "More" stands in the place of OK.
      Command3 = &add(Kind::CommandButton, "Command3", 4920, 5880, 2055, 375);
      Command3->setCaption("More");
      Command3->onClick = [this] { Again(); };
    } else {
      Oops = &AddOopsButton(*this);
      Oops->onClick = [this] { Again(); };
      Label1 = &add(Kind::Label, "Label1", 120, 2520, 3000, 255);
      Label1->setCaption("Degrees of freedom:");
      degrees_.Add(*this, 1, 2880, d == TailDistribution::StudentT ? &DegreeRows::kStudentT : nullptr);
      if (member_.degrees == 2) degrees_.Add(*this, 2, 3360, &DegreeRows::kF);
      Command3 = &add(Kind::CommandButton, "Command3", 5280, member_.degrees == 2 ? 3360 : 2880, 1800, 375);
      Command3->setCaption(member_.degrees == 2 ? "k and m OK" : "k OK");
      Command3->onClick = [this] { Result(); };
    }
    // The table controls reuse Label1, which is free here because the normal distribution has no
    // degrees of freedom to caption.
    if (d == TailDistribution::Normal) AddTableControls();

    Command2->onClick = [this] { Ok(); };
    Schrijf->onClick = [this] { WriteResultToOutputText(*Schrijf, *Text3); };
    onLoad = [this] { Load(); };
  }

 private:
  // Cuts out what stands between the 8 letters of "TAILPROB" and the 5 of "_FORM":
  // "TAILPROBC2_FORM" has 15 characters, so 15 - 13 = 2 are taken from position 8, giving
  // "TailProbC2_form". "TAILPROBDF1" lacks that ending and is handled first.
  static std::string FormName(const Member& m) {
    const std::string n = m.name;
    if (n == "TAILPROBDF1") return "TailProbDF1";
    return "TailProb" + n.substr(8, n.size() - 13) + "_form";
  }

  void AddTableControls() {
    Check1 = &add(Kind::CheckBox, "Check1", 120, 2520, 300, 375);
    Check1->setForeColor(kTextNavy);
    Label1 = &add(Kind::Label, "Label1", 480, 2520, 8775, 495);
    Label1->setWordWrap(true);
    Label1->setForeColor(kTextNavy);
    Label1->setCaption(
        "Make a table of the distribution function F(x) of the N(0,1) distribution for x ranging from 0 to z (> 0)  "
        "in steps of 0.01");
    Text2 = &AddResultBox(*this, "Text2", 480, 4800, 3);
    Text2->setLocked(true);
    Schrijf2 = &AddEditorButton(*this, 120);
    Check1->onClick = [this] { TableChoice(); };
    Schrijf2->onClick = [this] { OpenTableInEditor(*Schrijf2, session_.workFolder, kNormalTableFile, Text2->text()); };
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text3);
    AlignFormButtons(*this);
    Schrijf->setVisible(false);
    Command3->setVisible(false);
    if (Oops != nullptr) Oops->setVisible(false);
    Text3->setVisible(false);
    if (member_.degrees > 0) {
      Label1->setVisible(false);
      degrees_.SetVisible(false);
      degrees_.Down(1).setEnabled(false);
      if (member_.degrees == 2) degrees_.Down(2).setEnabled(false);
    }
    Text1->setText("");
    Label3->setCaption(DistributionExplanation(member_.distribution, session_.dickeyFullerCase));
    Text3->setText(DistributionHeading(member_.distribution, session_.dickeyFullerCase));
    // Text2 exists only in the normal form. Its table box and editor button are laid over the
    // result box and write button, since one run shows either the F(x) result or the table. The
    // buttons are placed after AlignFormButtons, so Schrijf2 copies the final position of Schrijf.
    if (Text2 != nullptr) {
      ApplyListFont(*Text2);
      Text2->setVisible(false);
      Schrijf2->setVisible(false);
      Text2->move(Text3->left(), Text3->top(), Text3->width(), Text2->height());
      Schrijf->setLeft(Text3->left() + Text3->width() - Schrijf->width());
      Schrijf2->move(Schrijf->left(), Schrijf->top(), Schrijf->width(), Schrijf->height());
    }
  }

  // Callers return at once after this and have not hidden anything yet, so the form stays in its
  // entry step.
  void Refuse() {
    Text1->setText("");
    Text1->setFocus();
  }

  void Ok() {
    if (Check1 != nullptr && Check1->value() == 1) return Table();
    double x = TypedNumber(*Text1);
    const TailDistribution d = member_.distribution;
    // Written as a negation so that a NaN would be refused along with zero and negative arguments.
    if (d == TailDistribution::F && !(x > 0)) return Refuse();
    // The argument is put back in five decimals and read again, so the result is computed for the
    // number shown: 1.2345678 becomes 1.23457.
    Text1->setText(std::string(TrimBlanks(FormatNum(x, "########0.00000"))));
    x = TypedNumber(*Text1);
    // Tested after the rounding, so that an entry such as 0.000001, which the box shows as
    // 0.00000, is refused too.
    if (d == TailDistribution::ChiSquare && !(x > 0)) return Refuse();
    if (member_.degrees == 0) {
      Command2->setVisible(false);
      Command3->setVisible(true);
      for (ui::Control* c : {Text1, Label2, Label3}) c->setVisible(false);
      if (Check1 != nullptr) {
        Check1->setVisible(false);
        Label1->setVisible(false);
      }
      Command1->setCaption("Done");
      return Show();
    }
    // From here the argument is fixed; Show() still reads it from the disabled box. OK also stops
    // being the default button, so the enter key no longer triggers it.
    Text1->setEnabled(false);
    Label2->setCaption("Argument x of F(x):");
    Command2->setDefault(false);
    Command2->setVisible(false);
    Command3->setVisible(true);
    Oops->setVisible(true);
    Label1->setVisible(true);
    degrees_.SetVisible(true);
  }

  // "k OK", "k and m OK", or the one-step forms' OK: the result lines.
  void Result() {
    if (member_.degrees > 0) {
      for (ui::Control* c : {Text1, Label1, Label2, Label3, Command3}) c->setVisible(false);
      degrees_.SetVisible(false);
      Oops->setCaption("More");
      Command1->setCaption("Done");
    }
    Show();
  }

  // Collects the argument and the degrees, computes F(x) and p, and shows the result box last. A
  // failed computation returns before that, so the box with its bare heading stays hidden.
  void Show() {
    DistributionResult r;
    r.x = TypedNumber(*Text1);
    if (member_.degrees >= 1) r.k = degrees_.Degrees(1);
    if (member_.degrees == 2) r.m = degrees_.Degrees(2);
    const std::string title = Label0->caption().substr(1);
    switch (member_.distribution) {
      case TailDistribution::Normal:
        r.cdf = NormalCDF(r.x);
        // The two-sided p-value depends on the size of x only, so x = -1.96 and x = 1.96 give the
        // same p.
        r.p = NormalTwoSidedP(std::fabs(r.x));
        break;
      case TailDistribution::StudentT:
      // The Cauchy distribution is the t distribution with one degree of freedom. Its form has no
      // row for k, so r.k keeps the default of DistributionResult here.
      case TailDistribution::Cauchy:
        r.cdf = TCDF(r.x, r.k);
        r.p = TTwoSidedP(std::fabs(r.x), r.k);
        break;
      case TailDistribution::ChiSquare: {
        const DistributionValue f = ChiSquareCDFChecked(r.x, r.k);
        if (f.status != NumericStatus::Success) return SayNoProbability(title);
        r.cdf = f.value;
        r.p = 1 - f.value;
        break;
      }
      case TailDistribution::F: {
        // The upper tail is computed directly and F(x) follows from it. Taken the other way round,
        // a p-value of 1e-20 would vanish, because 1 - 1e-20 is 1 in double precision.
        const DistributionValue p = FUpperPChecked(r.x, r.k, r.m);
        if (p.status != NumericStatus::Success) return SayNoProbability(title);
        r.p = p.value;
        r.cdf = 1 - p.value;
        break;
      }
      // Only F(x) is filled in for Dickey-Fuller; r.p keeps its initial value.
      case TailDistribution::DickeyFuller: {
        const DickeyFullerLookup f = DickeyFullerCDFFromTable(session_.mainFolder, r.x, session_.dickeyFullerCase);
        if (!f.ok) return (void)ShowMessage(f.message, 64, f.title);
        r.cdf = f.value;
        break;
      }
    }
    Text3->setVisible(true);
    ShowWriteButtonOrStretch(*Schrijf, *Text3);
    // Load() has put the heading in the box, so the result lines are appended to it.
    Text3->setText(Text3->text() + DistributionResultLines(member_.distribution, r, session_.dickeyFullerCase));
  }

  // Ticking the box changes the meaning of Text1 from the argument x to the upper end z of the
  // table, so the prompt changes with it and the explanation of x goes away.
  void TableChoice() {
    if (Check1->value() == 1) {
      Label2->setCaption("Enter the maximal argument z > 0 of F(z) and click 'OK' when done, or hit the enter key:");
      Label2->setForeColor(Check1->foreColor());
      Label3->setVisible(false);
    } else {
      Label2->setCaption(kValuePrompt);
      Label2->setForeColor(Text3->foreColor());
      Label3->setVisible(true);
    }
    Text1->setFocus();
  }

  void Table() {
    double z = TypedNumber(*Text1);
    // The limit is tested before the maximum is snapped and turned into a row number, so those
    // steps do not see a z at or above it.
    if (z >= kNormalTableLimit) {
      ShowMessage("A table of the normal distribution function runs up to z = 3276.79 at most.", 64,
                  "Standard normal distribution");
      return Refuse();
    }
    if (z > 0) z = SnapNormalTableMaximum(z);
    Text1->setText(std::string(TrimBlanks(FormatNum(z, "########0.00"))));
    z = TypedNumber(*Text1);
    // The last row is taken from z as the box shows it in two decimals, matching the step of 0.01.
    // A negative row number means there is no table to make.
    const int lastRow = NormalTableLastRow(z);
    if (lastRow < 0) return Refuse();
    Command2->setVisible(false);
    for (ui::Control* c : {Text1, Label2, Label3}) c->setVisible(false);
    Command1->setCaption("Done");
    setMousePointer(11);
    Text2->setText(NormalTableText(NormalTableValues(lastRow)));
    Text2->setVisible(true);
    Schrijf2->setVisible(true);
    Command3->setVisible(true);
    setMousePointer(0);
  }

  void Again() { ShowTailProbForm(FormName(member_), session_); }

  Member member_;
  TailProbSession session_;
  DegreeRows degrees_;
  ui::Control *Label0, *Label2, *Text1, *Label3, *Text3, *Schrijf, *Command2, *Command1, *Command3;
  // These stay null in the forms that do not create them, so code shared by all forms tests them,
  // or the number of degrees, before use.
  ui::Control *Oops = nullptr, *Label1 = nullptr, *Check1 = nullptr, *Text2 = nullptr, *Schrijf2 = nullptr;
};

}  // namespace

// Returns null for a name outside the table, so the caller must be ready for that.
std::unique_ptr<ui::Form> MakeDistributionForm(const std::string& name, const TailProbSession& session) {
  for (const Member& m : kMembers)
    if (name == m.name) return std::make_unique<DistributionForm>(m, session);
  return nullptr;
}

}  // namespace tav

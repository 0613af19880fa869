// VECRANKorder (the order of the levels VAR, with its information
// criteria) and VECRANK2 (the rank tests, the choice of r and the
// estimation for it).
#include <memory>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "forms/kept_on_leaving.h"
#include "forms/results_box.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "timeseries/vecm/vecm_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

Control& ResultBox(ui::Form& f, double height) {
  Control& t = f.add(Kind::TextBox, "Text1", 120, 480, 9240, height);
  t.setMultiLine(true);
  t.setLocked(true);
  t.setScrollBars(3);
  t.setBackColor(kWhite);
  return t;
}

// --- VECRANKorder -----------------------------------------------------------------

class VecrankOrder : public ui::Form {
 public:
  // Lets the user settle p before the rank tests. The p buttons go through SetOrder and Up, "p OK"
  // leads to either the criteria or the acceptance, and Continue hands pass_ on. The pass is taken
  // by value, so changes made here stay in this form until that hand-over.
  explicit VecrankOrder(VecmPass pass) : Form("VECRANKorder"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Text1 = &ResultBox(*this, 3135);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3720, 9240, 1095);
    Frame1->setCaption("The (upperbound of the) order p of the VAR(p)");
    Label1 = &add(Kind::Label, "Label1", 240, 360, 375, 255, Frame1);
    Label1->setCaption("p =");
    pLabel = &add(Kind::Label, "pLabel", 660, 360, 495, 255, Frame1);
    Command1 = &AddCommandButton(*this, "Command1", "p down", 1200, 300, 1095, Frame1);
    Command2 = &AddCommandButton(*this, "Command2", "p up", 2400, 300, 1095, Frame1);
    Command5 = &AddCommandButton(*this, "Command5", "p OK", 3600, 300, 1095, Frame1);
    Command6 = &AddCommandButton(*this, "Command6", "Help", 7920, 300, 1095, Frame1);
    Check1 = &add(Kind::CheckBox, "Check1", 240, 720, 8760, 300, Frame1);
    Label2 = &add(Kind::Label, "Label2", 120, 4860, 9240, 915);
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    Label2->setCaption(
        "The  Hannan-Quinn and Schwarz information criteria are also valid for non-stationary VAR processes (in "
        "levels), i.e., if the VAR order is finite and less than the specified upperbound, these criteria yield "
        "consistent estimates of the VAR order. If you do not check this option, the specified upperbound p will be "
        "chosen as the order of the VAR. This option is only available if p > 1.");
    Command3 = &AddCommandButton(*this, "Command3", "Cancel", 120, 5880, 1575);
    Command4 = &AddCommandButton(*this, "Command4", "Continue", 7560, 5880, 1800);
    // The order starts at 1 whatever order the incoming pass holds, and Continue stays disabled
    // until Accept has fixed one.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      pass_.order = 1;
      SetOrder(1);
      Command4->setEnabled(false);
      AlignRightEdges(*Command4, *Text1);
    };
    // Only the first activation fills the box; a later one must not overwrite criteria or an
    // accepted order already on screen.
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" The order p of the unrestricted non-stationary VAR in levels");
      StyleTitleLabel(*this, *Label0);
      Text1->setText(pass_.modelText + kCrLf + VecmModelText(VecmTextModelOf(pass_, -1, -1), VecmTextDataOf(pass_)));
      show();
      Text1->setFocus();
    };
    Command1->onClick = [this] {
      if (pass_.order > 1) SetOrder(pass_.order - 1);
    };
    Command2->onClick = [this] { Up(); };
    Command5->onClick = [this] { Accept(); };
    Command6->onClick = [this] { OpenWithBrowser(this, S().MainFolder + "/INFCRIT.PDF"); };
    Command3->onClick = [] { RestartVariableSelection(); };
    Command4->onClick = [this] {
      setMousePointer(11);
      ShowVecrankRankTests(pass_);
    };
  }

 private:
  // The one place that keeps the caption, the buttons and the check box in step with pass_.order.
  // With p = 1 there is nothing to compare, so the tick is cleared and the box disabled. The
  // caption lists 1,2 for p = 2 and 1,.,4 for p = 4. A tick survives a change of p as long as p
  // stays above 1.
  void SetOrder(int p) {
    pass_.order = p;
    pLabel->setCaption(Whole(p));
    Command1->setEnabled(p > 1);
    Check1->setEnabled(p > 1);
    Command6->setVisible(p > 1);
    if (p == 1) {
      Check1->setValue(0);
      Check1->setCaption("Compute the Hannan-Quinn and Schwarz information criteria");
    } else if (p == 2) {
      Check1->setCaption("Compute the Hannan-Quinn and Schwarz information criteria for p = 1,2");
    } else {
      Check1->setCaption("Compute the Hannan-Quinn and Schwarz information criteria for p = 1,.," + Whole(p));
    }
  }

  // An order is refused before it is taken when its levels VAR would have
  // no more observations than regressors.
  void Up() {
    const int p = pass_.order + 1;
    if (!VecmOrderFits(pass_, p)) {
      // The first p observations go to the lags. With first = 1, last = 20, k = 4 and no seasonal
      // terms, p = 4 leaves 16 observations against 4 * 4 + 1 = 17 regressors. pass_.order has not
      // been touched yet, so the message can still name the order that stays.
      ShowMessage("The order p = " + Whole(p) + " leaves " + Whole(pass_.last - pass_.first + 1 - p) +
                      " observations, no more than the " +
                      Whole(pass_.k() * p + (pass_.deterministics.seasonal ? pass_.calendar.periodsPerYear : 1)) +
                      " regressors of each equation of the VAR in levels: the order stays at " + Whole(pass_.order) +
                      ".",
                  48, "Too few observations");
      return;
    }
    SetOrder(p);
  }

  // With the box ticked this computes criteria and leaves the order open; without the tick it
  // fixes the order, writes it into the pass's text and opens the way to the rank tests.
  void Accept() {
    const int p = pass_.order;
    // criteria_ holds orders 1 to its size, so a size of at least p means that nothing is left to
    // compute. Only the tick is cleared, and the next "p OK" accepts the order.
    if (Check1->value() == 1 && static_cast<int>(criteria_.size()) >= p) {
      Check1->setValue(0);
      return;
    }
    // Hiding the frame takes all the order buttons with it, so an accepted order can no longer
    // change. Criteria shows the frame again when it is finished.
    Frame1->setVisible(false);
    if (Check1->value() == 1) return Criteria(p);
    std::string shown = pass_.modelText + kCrLf;
    criteriaText_ += std::string(kCrLf) + "Chosen VAR(p) order: p =" + NumToText(p) + kCrLf + kCrLf;
    shown += criteriaText_;
    criteriaText_ += kCrLf;
    // The pass takes the text only up to the chosen order. The model and its deterministic part,
    // appended below, are for the screen and do not enter modelText.
    pass_.modelText = shown;
    shown += VecmModelText(VecmTextModelOf(pass_, p, -1), VecmTextDataOf(pass_)) + kCrLf;
    VecmTextModel part = VecmTextModelOf(pass_, p, -1);
    shown += VecmDeterministicPartText(part, VecmTextDataOf(pass_));
    Text1->setText(shown);
    Command4->setEnabled(true);
    Command4->setFocus();
  }

  // Extends the criteria to order p and adds the table to criteriaText_, which Accept later copies
  // into the pass's text.
  void Criteria(int p) {
    setMousePointer(11);
    std::string& s = criteriaText_;
    s += std::string(kCrLf) + "Information criteria:" + kCrLf + "  p" + std::string(5, ' ') + "Hannan-Quinn" +
         std::string(5, ' ') + "     Schwarz" + kCrLf;
    // Orders from an earlier run are not computed again: after a run for p = 2, a run for p = 4
    // computes only q = 3 and q = 4.
    for (int q = static_cast<int>(criteria_.size()) + 1; q <= p; ++q) {
      const VarOrderCriteria c = VecmOrderCriteria(pass_, q);
      s += RightAligned(NumToText(q), 3);
      if (!c.computed())
        s += "     Not available due to singularity!";
      else
        s += RightAligned(FormatNum(c.hannanQuinn, "0.00000E+00"), 17) +
             RightAligned(FormatNum(c.schwarz, "0.00000E+00"), 17);
      s += kCrLf;
      // A singular order is stored too, so that the entry for order q stays at index q - 1 and the
      // next run starts at the right q.
      criteria_.push_back(c);
    }
    // An order whose criteria do not exist never wins.
    const VarBestOrders best = BestVarOrders(criteria_);
    // A best order that is not positive stands for no winner and prints as "none".
    const auto order = [](int q) { return q > 0 ? NumToText(q) : std::string(" none"); };
    // "p =" is as wide as the order column (3), and the two 17-wide cells put each best order
    // under its criterion. The choice covers all the orders in criteria_, earlier runs included.
    s += "p =" + RightAligned(order(best.hannanQuinn), 17) + RightAligned(order(best.schwarz), 17) + kCrLf;
    s += std::string("Remark: These estimates of p are only asymptotically correct.") + kCrLf;
    Frame1->setVisible(true);
    // With the tick gone, the next "p OK" accepts the order instead of asking for criteria again.
    Check1->setValue(0);
    setMousePointer(0);
    Text1->setText(Text1->text() + s);
    Text1->setFocus();
  }

  VecmPass pass_;
  std::vector<VarOrderCriteria> criteria_;
  std::string criteriaText_;
  Control *Label0, *Text1, *Frame1, *Label1, *pLabel, *Command1, *Command2, *Command5, *Command6, *Check1, *Label2,
      *Command3, *Command4;
};

// --- VECRANK2 ---------------------------------------------------------------------

class Vecrank2 : public ui::Form {
 public:
  // Runs the rank tests on first activation, lets the user step r, then estimates for it.
  // RunTests, Estimate and Continue each decide which buttons show next, so the visible buttons
  // are the form's state. The pass leaves through Continue to the results form, or through
  // Command2 back to the options.
  explicit Vecrank2(VecmPass pass) : Form("VECRANK2"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Text1 = &ResultBox(*this, 4695);
    Label1 = &add(Kind::Label, "Label1", 120, 5280, 4095, 255);
    Label1->setCaption("Suggested number of cointegrating vectors (r): ");
    rval = &add(Kind::Label, "rval", 4320, 5280, 495, 255);
    rval->setCaption("?");
    Inconclusive = &add(Kind::Label, "Inconclusive", 120, 5640, 3135, 435);
    Inconclusive->setCaption("The results are inconclusive!");
    Inconclusive->setForeColor(kTextRed);
    Inconclusive->setWordWrap(true);
    rdown = &AddCommandButton(*this, "rdown", "r down", 3360, 5640, 855);
    rup = &AddCommandButton(*this, "rup", "r up", 4320, 5640, 855);
    Command2 = &AddCommandButton(*this, "Command2", "Cancel", 5280, 5640, 1700);
    Command1 = &AddCommandButton(*this, "Command1", "r O.K.", 7200, 5640, 1700);
    // Shares its place with "r O.K."; Estimate hides that button before this one can appear.
    Command3 = &AddCommandButton(*this, "Command3", "Continue", 7200, 5640, 1700);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      AlignRightEdges(*Command1, *Text1);
      AlignRightEdges(*Command3, *Text1);
    };
    onActivate = [this] {
      if (FirstActivation()) RunTests();
    };
    rdown->onClick = [this] { Step(-1); };
    rup->onClick = [this] { Step(+1); };
    // A pass that ends here (r = 0 or r = k, an inconclusive test, an
    // estimation given up, the frame's close) is kept as one that reaches
    // the results form is: the rank tests are the result a user most often
    // keeps.
    kept_.Hold([this] {
      if (!passText_.empty()) WriteVecmPassText(pass_, passText_);
    });
    // One handler serves both captions, "Cancel" and "Done": the pass is kept before a new one
    // starts from the options form.
    Command2->onClick = [this] {
      kept_.Keep();
      setMousePointer(11);
      ShowVecrankOptions(pass_);
    };
    Command1->onClick = [this] { Estimate(); };
    Command3->onClick = [this] { Continue(); };
  }

 private:
  void RunTests() {
    setMousePointer(11);
    Label0->setCaption(" Johansen's cointegration test results");
    StyleTitleLabel(*this, *Label0);
    for (Control* c : {Label1, rval, rdown, rup, Inconclusive, Command1, Command2, Command3}) c->setVisible(false);
    const VecmRankTestRun run = RunVecmRankTests(pass_);
    Text1->setText(run.text);
    // Without computed tests passText_ stays empty, so leaving the form writes nothing, and Cancel
    // is the only button shown.
    if (!run.computed) {
      Command2->setCaption("Cancel");
      Command2->setVisible(true);
      setMousePointer(0);
      show();
      Text1->setFocus();
      return;
    }
    passText_ = run.text;
    Label0->setCaption(" Test results for the number r of cointegrating vectors");
    Label1->setVisible(true);
    if (run.suggestedRank) {
      rval->setCaption(Whole(*run.suggestedRank));
    } else {
      rval->setCaption("?");
      Inconclusive->setVisible(true);
      Command2->setCaption("Done");
      Command2->setVisible(true);
    }
    for (Control* c : {rval, rdown, rup}) c->setVisible(true);
    show();
    setMousePointer(0);
    // With "?" there is no rank to estimate for; "r O.K." appears once Step has put a number
    // there.
    if (rval->caption() != "?") Command1->setVisible(true);
    Text1->setFocus();
  }

  // Moves r within 0 to k. From "?" the first press only picks an end: with k = 3, "r up" gives 3
  // and "r down" gives 0. After that each press moves by one, and "r up" at 3 stays at 3.
  void Step(int by) {
    Label1->setCaption("Chosen number of cointegrating vectors (r):");
    Command1->setVisible(true);
    Command2->setVisible(false);
    const int k = pass_.k();
    int v = rval->caption() == "?" ? (by < 0 ? 0 : k) : static_cast<int>(ReadNumber(rval->caption()).value);
    if (rval->caption() != "?") v = std::clamp(v + by, 0, k);
    rval->setCaption(Whole(v));
  }

  // Fixes r and writes the conclusion below the tests. Only 0 < r < k goes on to an estimation;
  // the two ends finish the pass here.
  void Estimate() {
    setMousePointer(11);
    for (Control* c : {Command1, Label1, rval, rup, rdown}) c->setVisible(false);
    std::string s = Text1->text() + kCrLf;
    // The caret goes to the conclusion, so that it and what follows show.
    const int shownFrom = TextBoxPosition(s);
    const std::string chosen = rval->caption();
    // A visible label at this point still means that the tests were inconclusive, which makes r
    // the user's choice and not a conclusion. It must be read before the label is reused for the
    // restriction warning below.
    if (Inconclusive->visible()) s += Inconclusive->caption() + kCrLf;
    s += (Inconclusive->visible() ? "Chosen: r =" : "Conclusion: r =") + chosen + kCrLf;
    const int r = static_cast<int>(ReadNumber(chosen).value);
    // Set before any estimation, since KeepVecmFreeModel later receives only the pass and not r.
    pass_.rank = r;
    const int k = pass_.k();
    if (r == k) s += std::string("N.B.: This means that Y(t) is (trend) stationary!") + kCrLf;
    if (r == 0 || r == k) {
      Text1->setText(s);
      // Updated together with the box, so that the kept text includes the conclusion and not just
      // the tests.
      passText_ = s;
      ScrollTextBoxFrom(*Text1, shownFrom);
      Command2->setCaption("Done");
      Command2->setVisible(true);
      Command2->move(Command1->left(), Command2->top(), Command1->width(), Command2->height());
      setMousePointer(0);
      Text1->setFocus();
      return;
    }
    const VecmRankRun run = RunVecmRankEstimation(pass_, r);
    Text1->setText(s + run.text);
    passText_ = Text1->text();
    ScrollTextBoxFrom(*Text1, shownFrom);
    setMousePointer(0);
    // A failed estimation ends the pass: Command2 becomes "Done" and Continue stays hidden.
    Command2->setCaption(run.ok ? "Cancel" : "Done");
    Command2->setVisible(true);
    if (run.restrictionRejected) {
      Inconclusive->setCaption("Warning: Cointegrating restrictions may not hold!");
      Inconclusive->setVisible(true);
    }
    Command3->setVisible(run.ok);
    Text1->setFocus();
  }

  // Stores the free model in the pass and goes on to the results. If that fails, the form stays
  // open with "Done" as its only way on.
  void Continue() {
    setMousePointer(11);
    Command2->setVisible(false);
    Label1->setVisible(false);
    pass_.free = KeepVecmFreeModel(pass_);
    if (!pass_.free) {
      const std::string refused = std::string("Attempt to invert a near-singular matrix. ") + kCrLf;
      // The box's text must be read before the refusal replaces it on screen; the kept text holds
      // the tests, the estimation and the refusal.
      passText_ = Text1->text() + kCrLf + refused;
      Text1->setText(refused);
      Command3->setVisible(false);
      Command2->setCaption("Done");
      Command2->setVisible(true);
      setMousePointer(0);
      return;
    }
    pass_.modelText = Text1->text();
    // The pass goes on to the results form, so this form must give up its own keeping of it first.
    kept_.Release();
    ShowVecrankResults(pass_);
  }

  VecmPass pass_;
  std::string passText_;  // what a pass that ends here keeps: empty until the tests are shown
  Control *Label0, *Text1, *Label1, *rval, *Inconclusive, *rdown, *rup, *Command2, *Command1, *Command3;
  // Declared last, hence destroyed first, while pass_ and passText_, which its held function uses,
  // still exist.
  KeptOnLeaving kept_{*this};
};

}  // namespace

// The factory captures a copy, because the argument may be a member of the form that is being
// left.
void ShowVecrankOrder(const VecmPass& pass) {
  ShowMainForm("VECRANKorder", [pass] { return std::make_unique<VecrankOrder>(pass); });
}

void ShowVecrankRankTests(const VecmPass& pass) {
  ShowMainForm("VECRANK2", [pass] { return std::make_unique<Vecrank2>(pass); });
}

}  // namespace tav

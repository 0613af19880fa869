// The specification forms of the VAR program: VARDETERMIN (d(t)),
// CHEBISHEVPOL (time polynomials in d(t)), VAR2 (the order and its
// criteria) and VAR3 (the zero pattern). Each takes the model value the
// form before it filled and passes it on; only the zero pattern also goes
// to a file (VARZERO.TMP), which later programs read.
#include <memory>
#include <optional>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/var_files.h"
#include "files/write_failure.h"
#include "forms/long_work.h"
#include "forms/polynomial_order_buttons.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/regression/model_summary_text.h"
#include "text/var/var_specification_text.h"
#include "timeseries/var/var_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// All buttons made here share one height, 375. The reference is to a control added to the form,
// and the callers keep its address in their members.
Control& SpecButton(ui::Form& f, const char* name, const char* caption, double left, double top, double width) {
  Control& b = f.add(Kind::CommandButton, name, left, top, width, 375);
  b.setCaption(caption);
  return b;
}

// The box is locked against typing because the forms read its text back as the model text: what
// they pass on is only what the code itself put there.
Control& ModelBox(ui::Form& f, double top, double height) {
  Control& t = f.add(Kind::TextBox, "Text1", 120, top, 9240, height);
  t.setMultiLine(true);
  t.setLocked(true);
  t.setScrollBars(2);
  t.setBackColor(kWhite);
  return t;
}

// --- VARDETERMIN: the deterministic part d(t) ------------------------------------

class VarDetermin : public ui::Form {
 public:
  // The form works on its own copy of the model. A button changes that copy and Refresh() redraws
  // the text from it, so the box and model_ stay in step. The buttons that change d(t) drop the
  // polynomials first, because whether these are detrended depends on the trend chosen here.
  explicit VarDetermin(VarModel model) : Form("VARDetermin"), model_(std::move(model)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 9480, 375);
    Text1 = &ModelBox(*this, 480, 4680);
    Command1 = &SpecButton(*this, "Command1", "No intercept", 120, 5280, 1815);
    Command2 = &SpecButton(*this, "Command2", "Intercept and trend", 2040, 5280, 2175);
    Command3 = &SpecButton(*this, "Command3", "Seasonal dummies", 4320, 5280, 1935);
    Command6 = &SpecButton(*this, "Command6", "Chebyshev time polynomials", 6360, 5280, 3000);
    Command7 = &SpecButton(*this, "Command7", "Respecify VAR", 120, 5880, 1815);
    Command4 = &SpecButton(*this, "Command4", "Oops!", 2040, 5880, 1575);
    Command5 = &SpecButton(*this, "Command5", "d(t) is O.K.", 7560, 5880, 1800);
    Command5->setDefault(true);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label1->setCaption(" VAR model");
        StyleTitleLabel(*this, *Label1);
      }
    };
    Command1->onClick = [this] {
      model_.polynomials = {};
      // The button switches the intercept on or off and drops the trend either way. Seasonal
      // dummies are kept, so d(t) can consist of dummies alone.
      model_.deterministic.intercept = !model_.deterministic.intercept;
      model_.deterministic.trend = false;
      Refresh();
    };
    Command2->onClick = [this] {
      model_.polynomials = {};
      model_.deterministic.intercept = true;
      model_.deterministic.trend = true;
      Refresh();
    };
    Command3->onClick = [this] {
      model_.polynomials = {};
      // The 1 is only a flag. VarDeterministicTerms() replaces it with the calendar's periods per
      // year, so monthly data with 12 periods lists 12 dummies. Pressing again changes nothing; on
      // this form "Oops!" sets the count back to 0.
      model_.deterministic.seasonalDummies = 1;
      Refresh();
    };
    Command6->onClick = [this] {
      model_.polynomials = {};
      // The polynomial form gets the model without polynomials and opens this form again with the
      // choice filled in.
      ShowChebishevVar(model_);
    };
    Command4->onClick = [this] {
      // These are the starting values of VarModel. The model text is kept, since it has not been
      // extended yet at this point, and the form opened next builds its display from it.
      model_.deterministic = {true, false, 0};
      model_.polynomials = {};
      model_.order = 1;
      setMousePointer(11);
      ShowVarDetermin(model_);
    };
    Command5->onClick = [this] {
      // The choice buttons are switched off before the model is handed on, so that a second click
      // cannot change d(t) or open the next form twice.
      for (Control* b : {Command1, Command2, Command3, Command4, Command5, Command6}) b->setEnabled(false);
      // The model text is replaced only on the way out. VarSpecificationText() puts modelText
      // inside the text it returns, so storing the box in Refresh() would repeat the series and
      // the d(t) list with each click.
      model_.modelText = Text1->text();
      ShowVarOrder(model_);
    };
    Command7->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    // Seasons mean nothing in annual data.
    Command3->setEnabled(model_.dataType != 1);
    // Time polynomials are defined on the sample alone and have no values
    // beyond it, so the forecasting program cannot take them.
    if (CurrentVarEstimationRole().forecasting) {
      Command6->setCaption("Chebyshev time polynomials (obsolete)");
      Command6->setVisible(false);
    }
    // The form is shown before Refresh(), which ends by giving Text1 the focus.
    show();
    Refresh();
    AlignRightEdges(*Command6, *Text1);
  }
  void Refresh() {
    // The caption offers the other state of the intercept; time polynomials
    // are offered beside an intercept only.
    Command1->setCaption(model_.deterministic.intercept ? "No intercept" : "Intercept");
    Command6->setEnabled(model_.deterministic.intercept);
    // The whole text is built anew from model_ each time, so nothing of an earlier choice is left
    // in the box.
    Text1->setText(VarSpecificationText(model_));
    Text1->setFocus();
  }

  VarModel model_;
  Control *Label1, *Text1, *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7;
};

// --- CHEBISHEVPOL: time polynomials in d(t) --------------------------------------

class ChebishevVar : public ui::Form {
 public:
  explicit ChebishevVar(VarModel model) : Form("ChebishevPol"), model_(std::move(model)) {
    move(0, 0, 9480, 6495);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Text1 = &ModelBox(*this, 480, 2895);
    Label2 = &add(Kind::Label, "Label2", 120, 3480, 9240, 2175);
    Label2->setWordWrap(true);
    Label3 = &add(Kind::Label, "Label3", 120, 5760, 360, 255);
    Label3->setCaption("q = ");
    qval = &add(Kind::Label, "qval", 480, 5760, 480, 255);
    qdown = &SpecButton(*this, "qdown", "q down", 1080, 5760, 1095);
    qup = &SpecButton(*this, "qup", "q up", 2280, 5760, 1095);
    Klaar = &SpecButton(*this, "Klaar", "q OK", 3480, 5760, 1095);
    Command3 = &SpecButton(*this, "Command3", "Skip this option", 7200, 5760, 2160);
    // "Oops" and "Continue" take the same places as "q up" and "q OK". Load() hides this pair and
    // Fix() swaps the two pairs, so only one of them shows at a time.
    Command1 = &SpecButton(*this, "Command1", "Oops", 2280, 5760, 1095);
    Command2 = &SpecButton(*this, "Command2", "Continue", 3480, 5760, 1095);
    Command2->setDefault(true);
    // PolynomialOrderButtons needs controls that exist only from here on in the constructor, which
    // is why order_ is an optional filled in late.
    order_.emplace(*qval, *qdown, *qup, *Command3);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(" Inclusion of Chebyshev time polynomials?");
        StyleTitleLabel(*this, *Label0);
      }
    };
    Klaar->onClick = [this] { Fix(); };
    // Starting over simply opens a new form; its Load() clears the polynomials again, whatever
    // Fix() had stored.
    Command1->onClick = [this] { ShowChebishevVar(model_); };
    Command2->onClick = [this] { ShowVarDetermin(model_); };
    Command3->onClick = [this] {
      // Skipping also clears the detrended flag that Load() set, so the model goes back as if this
      // form had not been opened.
      model_.polynomials = {};
      ShowVarDetermin(model_);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Command1->setVisible(false);
    Command2->setVisible(false);
    const bool detrended = model_.deterministic.trend;
    // With a linear trend in d(t) the polynomials are the detrended ones, and orders 0 and 1 are
    // already covered by the constant and the trend. Without it only order 0, the constant, is
    // covered. lowest_ is thus the highest order that adds nothing, and q starts there.
    model_.polynomials = {false, 0, detrended};
    lowest_ = detrended ? 1 : 0;
    order_->Start(lowest_);
    std::string text = VarSpecificationText(model_);
    Text1->setText(text);
    std::string note =
        "In order to capture possible data heterogeneity, you may wish to add a nonlinear time trend to the VAR, by "
        "augmenting the vector d(t) of deterministic variables with Chebyshev time polynomials: cosine waves of "
        "rising frequency in time, which together can follow any smooth trend. ";
    if (detrended)
      note += std::string("Since you already have specified a linear time trend, you can augment d(t) with ") +
              "detrended Chebyshev polynomials. The detrended Chebyshev polynomials of order 0 and 1 are the "
              "constant 1 and the standardized linear time trend. Therefore, the maximum order 'q' of the detrended "
              "Chebyshev polynomial should be greater than 1. If you specify q = 1, no detrended Chebyshev "
              "polynomials will be included.";
    else
      note += std::string("Since you have not specified a linear time trend, you can augment d(t) with regular ") +
              "Chebyshev polynomials.The regular Chebyshev polynomial of order 0 is the constant 1. Therefore, the "
              "maximum order 'q' of the Chebyshev polynomial should be greater or equal to 1. If you specify q=0, "
              "no Chebyshev time polynomials will be included.";
    Label2->setCaption(note);
    show();
    Text1->setFocus();
    AlignRightEdges(*Command3, *Text1);
  }
  void Fix() {
    qdown->setVisible(false);
    qup->setVisible(false);
    const int q = order_->q();
    // Only orders above lowest_ count as polynomials. With a trend, q = 3 gives 3 - 1 = 2 of them;
    // without one, 3 - 0 = 3. When q equals lowest_ the count is 0 and the model keeps none.
    const int count = q - lowest_;
    const bool detrended = model_.polynomials.detrended;
    if (count > 0) {
      model_.polynomials = {true, q, detrended};
      // The confirmation is for reading only and is not stored in the model. VarDetermin builds
      // its text anew from model_, where the polynomials then appear in the d(t) list.
      Text1->setText(Text1->text() + PolynomialConfirmationText(q, lowest_, "d(t) is"));
    } else {
      model_.polynomials = {false, 0, detrended};
    }
    Klaar->setVisible(false);
    Command1->setVisible(true);
    Command2->setVisible(true);
  }

  VarModel model_;
  int lowest_ = 0;
  std::optional<PolynomialOrderButtons> order_;
  Control *Label0, *Text1, *Label2, *Label3, *qval, *qdown, *qup, *Klaar, *Command1, *Command2, *Command3;
};

// --- VAR2: the order of the VAR ------------------------------------------------------

class VarOrderForm : public ui::Form {
 public:
  // The form has two phases. While Frame1 is visible the order can be moved and criteria computed
  // as often as wanted; once OrderOk() accepts an order the frame disappears and "Continue"
  // becomes available. The controls for p are children of Frame1, so hiding the frame takes them
  // away together.
  explicit VarOrderForm(VarModel model) : Form("VAR2"), model_(std::move(model)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 9480, 375);
    Text1 = &ModelBox(*this, 480, 3360);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3960, 9240, 1815);
    Frame1->setCaption("The (upperbound of the) order p of the VAR(p)");
    Label3 = &add(Kind::Label, "Label3", 120, 360, 420, 255, Frame1);
    Label3->setCaption("p =");
    pval = &add(Kind::Label, "pval", 600, 360, 480, 255, Frame1);
    Command1 = &add(Kind::CommandButton, "Command1", 1200, 300, 1095, 375, Frame1);
    Command1->setCaption("p down");
    Command2 = &add(Kind::CommandButton, "Command2", 2400, 300, 1095, 375, Frame1);
    Command2->setCaption("p up");
    Command5 = &add(Kind::CommandButton, "Command5", 3600, 300, 1095, 375, Frame1);
    Command5->setCaption("p OK");
    Command6 = &add(Kind::CommandButton, "Command6", 8040, 300, 1095, 375, Frame1);
    Command6->setCaption("Help!");
    Check1 = &add(Kind::CheckBox, "Check1", 120, 780, 9000, 255, Frame1);
    Label2 = &add(Kind::Label, "Label2", 120, 1080, 9000, 660, Frame1);
    Label2->setWordWrap(true);
    Label2->setCaption(
        "The Akaike, Hannan-Quinn, and Schwarz information criteria will enable you to determine the order of the "
        "VAR. If you do not check this option, the specified upperbound of p will be chosen as the order of the "
        "VAR. This option is only available if p > 1.");
    Command3 = &SpecButton(*this, "Command3", "Cancel", 120, 5880, 1575);
    Command4 = &SpecButton(*this, "Command4", "Continue", 7560, 5880, 1800);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label1->setCaption(" The order p of the VAR");
        StyleTitleLabel(*this, *Label1);
      }
    };
    Command1->onClick = [this] { SetOrder(std::max(1, p_ - 1)); };
    // Only raising the order needs the check on the sample size; a lower order has fewer
    // coefficients, so "p down" goes straight to SetOrder().
    Command2->onClick = [this] { RaiseOrder(); };
    Command5->onClick = [this] { OrderOk(); };
    Command6->onClick = [this] { OpenWithBrowser(this, S().MainFolder + "/INFCRIT.PDF"); };
    Command3->onClick = [] { RestartVariableSelection(); };
    Command4->onClick = [this] {
      // Load() disables this button and OrderOk() enables it after adding the chosen order to the
      // box, so the text taken here normally ends with that line and p_ is the same order.
      model_.modelText = Text1->text();
      model_.order = p_;
      ShowVarPattern(model_);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Text1->setText(model_.modelText);
    Command4->setEnabled(false);
    SetOrder(1);
    show();
    Text1->setFocus();
    AlignRightEdges(*Command4, *Text1);
  }
  // p_ changes only here, which keeps the label, the buttons and the check box in line with it.
  void SetOrder(int p) {
    p_ = p;
    pval->setCaption(Whole(p));
    Command1->setEnabled(p > 1);
    Check1->setEnabled(p > 1);
    Command6->setVisible(p > 1);
    const std::string caption = "Compute the Akaike, Hannan-Quinn, and Schwarz information criteria";
    if (p == 1) {
      // A single order leaves nothing to compare, so the check is cleared as well as disabled.
      // Otherwise a check set at p = 2 would survive the step down to 1 and OrderOk() would still
      // act on it.
      Check1->setValue(0);
      Check1->setCaption(caption);
    } else {
      // The caption reads "for p = 1,2" at order 2 and, for example, "for p = 1,..,5" at order 5.
      Check1->setCaption(caption + (p == 2 ? " for p = 1,2" : " for p = 1,..," + Whole(p)));
    }
  }
  // An order whose equations would have about as many coefficients as the
  // sample has observations cannot be estimated reliably: refused, with
  // the reason, rather than allowed with a warning.
  void RaiseOrder() {
    const int p = p_ + 1;
    const int m = model_.m();
    // The terms are counted with the function that also builds d(t), so dummies and polynomials
    // are included at their real number.
    const int q = static_cast<int>(VarDeterministicTerms(model_).size());
    const int observations = model_.last - model_.first + 1;
    // Each equation has q terms of d(t) plus m coefficients per lag, counted without any zero
    // restrictions. With 30 observations, two series and an intercept the limit is 20: order 9
    // needs 1 + 18 = 19 and is allowed, order 10 needs 21 and is refused. The 2.0 keeps the
    // division from rounding down.
    if (q + p * m >= 2.0 * observations / 3.0) {
      ShowMessage("The order p =" + NumToText(p) + " is not possible: each equation of the VAR would have" +
                      NumToText(q + p * m) + " coefficients, but the sample holds only" + NumToText(observations) +
                      " observations, of which the first" + NumToText(p) +
                      " serve as lags. At least one and a half observations per coefficient are needed.",
                  48, "Module " + ProgramName());
      return;
    }
    SetOrder(p);
  }
  void OrderOk() {
    // criteria_ holds the orders from 1 upward without gaps, so the last entry tells how far the
    // work has come; an empty list counts as 0.
    const int computed = criteria_.empty() ? 0 : criteria_.back().order;
    // All orders up to p_ already have criteria, for example when they were computed to 5 and p is
    // now 3. The check is only cleared, and the next "p OK" fixes the order.
    if (Check1->value() == 1 && computed + 1 > p_) {
      Check1->setValue(0);
      return;
    }
    if (Check1->value() == 0) {
      // With the frame gone p_ can no longer change, so the order written into the text and the
      // one "Continue" passes on stay equal.
      Frame1->setVisible(false);
      Text1->setText(Text1->text() + kCrLf + "Chosen VAR(p) order: p =" + NumToText(p_) + kCrLf);
      Command4->setEnabled(true);
      Command4->setDefault(true);
      Text1->setFocus();
      return;
    }
    // Each order is estimated on its own sample, which takes a while for
    // many orders: the criteria are computed off the window's thread, the
    // model text taking the frame's room meanwhile.
    setMousePointer(11);
    // The height is saved for the finished handler, which puts it back. With the constructor's
    // sizes the box grows from 3360 to 3960 + 1815 - 480 = 5295, down to the frame's lower edge.
    const double height = Text1->height();
    Frame1->setVisible(false);
    Text1->setHeight(Frame1->top() + Frame1->height() - Text1->top());
    std::vector<VarSpecification> specs;
    // Only orders not computed before are prepared: with criteria up to 2 and p = 5 these are 3, 4
    // and 5. The specifications are built here and moved into the task, so the worker never reads
    // model_ or other members of the form.
    for (int v = computed + 1; v <= p_; ++v) specs.push_back(VarSpecificationOf(model_, v));
    work_.Start({Command3, Command4},
                [specs = std::move(specs), first = computed + 1](CriteriaWork::Task&) {
                  std::vector<VarOrderCriteria> rows;
                  for (size_t i = 0; i < specs.size(); ++i) {
                    rows.push_back(ComputeVarOrderCriteria(specs[i]));
                    // The position in the list is turned back into an order: with first = 3, entry
                    // 0 is order 3. OrderOk() reads this number on a later call to see where to go
                    // on.
                    rows.back().order = first + static_cast<int>(i);
                  }
                  return rows;
                },
                {.progress = {}, .beat = {}, .finished = [this, height](std::vector<VarOrderCriteria>&& rows) {
                   // The new rows are appended before the best orders are chosen, so the choice
                   // covers every order so far, while the table added to the text lists only the
                   // new rows.
                   criteria_.insert(criteria_.end(), rows.begin(), rows.end());
                   const VarBestOrders best = BestVarOrders(criteria_);
                   Text1->setText(Text1->text() + kCrLf + VarCriteriaTableText(rows, best));
                   Text1->setHeight(height);
                   Frame1->setVisible(true);
                   // Clearing the check makes the next "p OK" accept an order. p_ itself is left
                   // at the upper bound; the best orders are shown, not set.
                   Check1->setValue(0);
                   setMousePointer(0);
                 }});
  }

  VarModel model_;
  int p_ = 1;
  std::vector<VarOrderCriteria> criteria_;  // every order computed since the form was loaded
  Control *Label1, *Text1, *Frame1, *Label3, *pval, *Command1, *Command2, *Command5, *Check1, *Command6, *Label2,
      *Command3, *Command4;
  using CriteriaWork = LongWork<std::vector<VarOrderCriteria>>;
  CriteriaWork work_;  // last: a form that goes away takes its work with it
};

// --- VAR3: the zero pattern ----------------------------------------------------------

class VarPatternForm : public ui::Form {
 public:
  // The pattern is edited one element at a time: the four move buttons choose (i,j) and "Change
  // pattern" flips it. Row i is the equation and column j the series whose lags enter it, and one
  // entry stands for that series at every lag.
  explicit VarPatternForm(VarModel model) : Form("VAR3"), model_(std::move(model)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 9480, 375);
    Label4 = &add(Kind::Label, "Label4", 120, 420, 2895, 255);
    Label4->setCaption("VAR model:");
    Text1 = &ModelBox(*this, 720, 2880);
    Label3 = &add(Kind::Label, "Label3", 120, 3720, 4560, 255);
    Text2 = &add(Kind::TextBox, "Text2", 120, 4020, 4560, 1695);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    Text2->setScrollBars(3);
    Text2->setBackColor(kWhite);
    Label5 = &add(Kind::Label, "Label5", 4800, 3720, 4560, 735);
    Label5->setWordWrap(true);
    Label5->setCaption(
        "A zero in the matrices A(k) at the (i,j)'s entry indicates that variable  j does not Granger cause variable "
        "i.");
    Label6 = &add(Kind::Label, "Label6", 4800, 4560, 1440, 255);
    Label6->setCaption("(i,j) element =");
    aij = &add(Kind::Label, "aij", 6300, 4560, 360, 255);
    Label7 = &add(Kind::Label, "Label7", 6720, 4560, 360, 255);
    Label7->setCaption("i =");
    Index1 = &add(Kind::Label, "Index1", 7080, 4560, 360, 255);
    Label8 = &add(Kind::Label, "Label8", 7560, 4560, 360, 255);
    Label8->setCaption("j =");
    Index2 = &add(Kind::Label, "Index2", 7920, 4560, 360, 255);
    RowUp = &SpecButton(*this, "RowUp", "Row Up", 4800, 4920, 1335);
    RowDown = &SpecButton(*this, "RowDown", "Row Down", 6240, 4920, 1335);
    ColumnUp = &SpecButton(*this, "ColumnUp", "Column Up", 4800, 5340, 1335);
    ColumnDown = &SpecButton(*this, "ColumnDown", "Column Down", 6240, 5340, 1335);
    Command3 = &SpecButton(*this, "Command3", "Change pattern", 7680, 5100, 1680);
    Command2 = &SpecButton(*this, "Command2", "Respecify VAR", 120, 5880, 1815);
    Command1 = &SpecButton(*this, "Command1", "Continue", 7560, 5880, 1800);
    Command1->setDefault(true);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label1->setCaption(" VAR model specification");
        StyleTitleLabel(*this, *Label1);
      }
    };
    // "Up" means a higher index, so "Row Up" goes from i = 1 to i = 2. The buttons stop at 1 and
    // m_ instead of wrapping round, which keeps Move() inside the matrix.
    RowUp->onClick = [this] { Move(std::min(m_, i_ + 1), j_); };
    RowDown->onClick = [this] { Move(std::max(1, i_ - 1), j_); };
    ColumnUp->onClick = [this] { Move(i_, std::min(m_, j_ + 1)); };
    ColumnDown->onClick = [this] { Move(i_, std::max(1, j_ - 1)); };
    Command3->onClick = [this] {
      // z refers to the element itself, so flipping it changes model_ directly. The indexes on the
      // form start at 1 and those of the matrix at 0: (2,1) is pattern(1, 0).
      int& z = model_.pattern(i_ - 1, j_ - 1);
      z = z == 1 ? 0 : 1;
      aij->setCaption(Whole(z));
      ShowPattern();
      Text1->setFocus();
    };
    Command1->onClick = [this] {
      setMousePointer(11);
      // The pattern joins the model text only here, in its final state; until then Text1 keeps the
      // text as it came in and Text2 shows the changes.
      model_.modelText = Text1->text() + VarPatternHeading(model_.order) + " (1 = nonzero)" + kCrLf +
                         VarPatternRowsText(model_.pattern);
      ShowVarEstimation(model_, CurrentVarEstimationRole());
    };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Text2);
    m_ = model_.m();
    // The form starts with all ones, meaning no restrictions, whatever pattern came in with the
    // model. This has to happen before Move() and ShowPattern(), which both read the matrix.
    model_.pattern = Eigen::MatrixXi::Ones(m_, m_);
    Text1->setText(model_.modelText);
    Label3->setCaption(VarPatternHeading(model_.order));
    Move(1, 1);
    ShowPattern();
    show();
    Text1->setFocus();
    setMousePointer(0);
  }
  // Expects i and j from 1 to m_ and does not check them; the callers do the limiting.
  void Move(int i, int j) {
    i_ = i;
    j_ = j;
    Index1->setCaption(Whole(i));
    Index2->setCaption(Whole(j));
    aij->setCaption(Whole(model_.pattern(i - 1, j - 1)));
  }
  // The pattern as shown, and in VARZERO.TMP for the programs after this one.
  void ShowPattern() {
    // Runs from Load() and after each change, so VARZERO.TMP is written even when no element is
    // touched. If writing fails the user is told and the form goes on, since the estimation form
    // gets the pattern inside the model and not from this file.
    Text2->setText(VarPatternRowsText(model_.pattern));
    if (!WriteVarPatternFile(DataFolderFile(kVarZeroFile), model_.pattern))
      ShowMessage("The file TAVOLIN.DAT/" + std::string(kVarZeroFile) + " cannot be written" +
                      WriteFailureSuffix(DataFolderFile(kVarZeroFile)) + ".",
                  48, "Module " + ProgramName());
  }

  VarModel model_;
  int m_ = 1, i_ = 1, j_ = 1;
  Control *Label1, *Label4, *Text1, *Label3, *Text2, *Label5, *Label6, *aij, *Label7, *Index1, *Label8, *Index2, *RowUp,
      *RowDown, *ColumnUp, *ColumnDown, *Command3, *Command2, *Command1;
};

}  // namespace

void ShowVarDetermin(const VarModel& model) {
  // The model is captured by value. The callers pass a member of the form they are leaving, and a
  // reference to it could outlive that form.
  ShowMainForm("VARDetermin", [model] { return std::make_unique<VarDetermin>(model); });
}
void RegisterVarDeterminAfterSelection(const VarModel& model) {
  ui::RegisterForm("VARDetermin", [model] {
    // The summary is read when the form is created, not when it is registered, so it reflects the
    // selection at that time. The captured model is const inside the lambda, hence the local copy
    // that takes the text and is moved into the form.
    VarModel m = model;
    m.modelText = Sel().SelectionSummary;
    return std::make_unique<VarDetermin>(std::move(m));
  });
}
void ShowChebishevVar(const VarModel& model) {
  ShowMainForm("ChebishevPol", [model] { return std::make_unique<ChebishevVar>(model); });
}
void ShowVarOrder(const VarModel& model) {
  ShowMainForm("VAR2", [model] { return std::make_unique<VarOrderForm>(model); });
}
void ShowVarPattern(const VarModel& model) {
  ShowMainForm("VAR3", [model] { return std::make_unique<VarPatternForm>(model); });
}

}  // namespace tav

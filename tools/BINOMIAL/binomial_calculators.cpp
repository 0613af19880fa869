// BinValue and the four probability forms: the counts n (or m) and k
// stepped by buttons within the distribution's bounds, the fixed parameter
// entered first on the probability forms, and the result recomputed at
// every step.
#include <cmath>
#include <limits>

#include "common/control_number.h"
#include "common/form_display.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "num/demos/discrete_probabilities.h"
#include "text/core/numtext.h"
#include "text/demos/discrete_probability_text.h"
#include "tools/BINOMIAL/binomial_forms.h"

namespace tav {
namespace {

using ui::Kind;
using D = DiscreteDistribution;

// A form's texts and places (twips). The binomial-numbers form has no
// entry frame; the Poisson form has no count row.
struct CalculatorDesign {
  // Doubles as the key of the form: MakeBinomialCalculator compares it in upper case, and "Again"
  // shows the form by it.
  const char* name;
  // Chooses the layout and the computation. A form with this set has no entry frame and no "Again"
  // button, so the members for them stay null.
  bool numbers;  // BinValue
  // Decides the bounds of the counts and the check of the entry. BinValue uses Binomial, which
  // gives it the bound k <= n.
  D kind;
  const char* title;
  const char* description;
  const char* prompt;
  // More than a text for the hypergeometric form: Accept compares the label with "r =" to tell the
  // first entry from the second.
  const char* parameterLabel;
  // With nullptr no count row is built and the pointers in countRow_ stay null.
  const char* count;  // "n", "m", or nullptr
  int descriptionTop, frameTop, frameWidth, countTop, countButtonTop, kTop, resultTop, bottomTop;
};

// Each form keeps a reference to its entry, so the table has to outlive the forms; at namespace
// scope it does.
constexpr CalculatorDesign kDesigns[] = {
    {"BinValue", true, D::Binomial, " Binomial numbers", "", "", "", "n", 0, 0, 0, 480, 480, 1080, 1800, 2520},
    {"BinProb", false, D::Binomial, " Binomial probabilities",
     "Computation of P(X=k), where X is Binomial (n,p) distributed", "Enter p and click ->", "p =", "n", 480, 840, 4695,
     1200, 1200, 1680, 2160, 3360},
    {"BinProbN", false, D::NegativeBinomial, " Negative Binomial probabilities",
     "Computation of P(X=k), where X is Negative Binomial (m,p) distributed", "Enter p and click ->", "p =", "m", 600,
     960, 4695, 1440, 1320, 1920, 2400, 3600},
    {"BinProbH", false, D::Hypergeometric, " Hypergeometric probabilities",
     "Computation of P(X=k), where X is Hypergeometric (n,r,N) distributed", "Enter r and click ->", "r =", "n", 480,
     840, 4695, 1320, 1200, 1800, 2280, 3480},
    {"BinProbP", false, D::Poisson, " Poisson probabilities",
     "Computation of P(X=k), where X is Poisson (c) distributed", "Enter c (>0) and click ->", "c =", nullptr, 600, 960,
     4935, 0, 0, 1440, 1920, 3240},
};

// The counts are written as plain decimal text, without a leading blank.
std::string CountText(double v) { return std::string(TrimBlanks(NumToText(v))); }

// The hypergeometric counts are 16-bit integers on the forms.
constexpr double kLargestCount = 32767;

// No finite count reaches infinity, so the comparisons in RaiseCount and RaiseK need no special
// case for a distribution without a bound.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// One class serves the five designs. On a probability form Load hides the steppers, Accept checks
// the parameter and ShowResults reveals the rows; on BinValue the rows are there from the start.
// Each step button then rewrites a caption, adjusts the buttons and calls Recompute. The state
// lives in the captions and text boxes, with n (or m) kept from 1 up to CountBound and k from 0 up
// to KBound.
class BinomialCalculator : public ui::Form {
 public:
  explicit BinomialCalculator(const CalculatorDesign& d) : Form(d.name), d_(d) {
    move(0, 0, d.numbers ? 4425 : 5415, d.bottomTop + 855);
    setBackColor(kFormBackground);
    if (d.numbers) {
      // The title is the control "Label0" here and "Label1" on the probability forms. The member
      // Label0 is the description and stays null on this form, as the member Label1 does on the
      // others.
      Title = &add(Kind::Label, "Label0", 0, 0, 4455, 255);
    } else {
      Title = &add(Kind::Label, "Label1", 0, 0, 5415, 255);
      // Wide enough for the description with the widest parameters appended
      // (the form fills the frame, 9480 twips).
      Label0 = &add(Kind::Label, "Label0", 360, d.descriptionTop, 9000, 255);
      Label0->setCaption(d.description);
    }
    Title->setCaption(d.title);
    const int valueLeft = d.numbers ? 720 : 840;
    const int downLeft = d.numbers ? 1680 : 2160;
    const int upLeft = d.numbers ? 3120 : 3480;
    if (d.count != nullptr) {
      const std::string n = d.count;
      countRow_ = AddRow("Label3", "nvalue", "Command1", "Command2", n, valueLeft, downLeft, upLeft, d.countTop,
                         d.countButtonTop);
      countRow_.down->onClick = [this] { LowerCount(); };
      countRow_.up->onClick = [this] { RaiseCount(); };
    }
    kRow_ = AddRow("Label4", "kvalue", "Command3", "Command4", "k", valueLeft, downLeft, upLeft, d.kTop, d.kTop);
    kRow_.down->onClick = [this] { LowerK(); };
    kRow_.up->onClick = [this] { RaiseK(); };
    if (d.numbers) {
      Label1 = &add(Kind::Label, "Label1", 360, 1920, 1215, 255);
      Label1->setCaption("n choose k =");
      Label1->setForeColor(kTextRed);
      bvalue = &add(Kind::TextBox, "bvalue", 1680, 1800, 2295, 330);
      // Matches the starting values n = 1 and k = 0, for which the binomial number is 1. Load does
      // not recompute, so this is the first result on view.
      bvalue->setText("1");
      AddCommandButton(*this, "Command6", "Help", 1680, d.bottomTop, 1095).onClick = [this] {
        OpenBinomialHelp(*this);
      };
      Command5 = &AddCommandButton(*this, "Command5", "Done", 3120, d.bottomTop, 1095);
    } else {
      AddEntryFrame();
      bvalue = &add(Kind::TextBox, "bvalue", 360, d.resultTop, 4215, 1125);
      bvalue->setMultiLine(true);
      bvalue->setForeColor(kTextRed);
      Command8 = &AddCommandButton(*this, "Command8", "Again", 360, d.bottomTop, 1095);
      Command8->onClick = [this] { ShowFormByName(d_.name); };
      AddCommandButton(*this, "Command6", "Help", 2040, d.bottomTop, 1095).onClick = [this] {
        OpenBinomialHelp(*this);
      };
      // Starts as "Cancel"; ShowResults renames it "Done". The click leads to the menu in both
      // cases.
      Command5 = &AddCommandButton(*this, "Command5", "Cancel", 3480, d.bottomTop, 1095);
    }
    bvalue->setLocked(true);
    bvalue->setBackColor(kWhite);
    Command5->onClick = [] { ShowFormByName("BinMenu"); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Title);
      // BinValue has no Text1, hence the test for null before the one for visibility.
      if (Text1 != nullptr && Text1->visible()) Text1->setFocus();
    };
  }

 private:
  struct StepRow {
    ui::Control* value = nullptr;
    ui::Control* down = nullptr;
    ui::Control* up = nullptr;
  };

  // Builds a label, a value and two buttons. The text "k" also selects the starting value 0 where
  // a count starts at 1; both are lower bounds, so the down button starts disabled. All four
  // controls join steppers_, through which Load and ShowResults hide and show them together.
  StepRow AddRow(const char* labelName, const char* valueName, const char* downName, const char* upName,
                 const std::string& count, int valueLeft, int downLeft, int upLeft, int top, int buttonTop) {
    ui::Control& label = add(Kind::Label, labelName, 360, top, valueLeft - 360, 255);
    label.setCaption(count + " =");
    StepRow row;
    row.value = &add(Kind::Label, valueName, valueLeft, top, downLeft - valueLeft - 60, 255);
    row.value->setCaption(count == "k" ? "0" : "1");
    row.down = &AddCommandButton(*this, downName, count + " = " + count + " - 1", downLeft, buttonTop, 1095);
    row.up = &AddCommandButton(*this, upName, count + " = " + count + " + 1", upLeft, buttonTop, 1095);
    row.down->setEnabled(false);
    for (ui::Control* c : {&label, row.value}) {
      c->setForeColor(kTextRed);
      steppers_.push_back(c);
    }
    steppers_.push_back(row.down);
    steppers_.push_back(row.up);
    return row;
  }

  void AddEntryFrame() {
    const bool h = d_.kind == D::Hypergeometric;
    Frame1 = &add(Kind::Frame, "Frame1", 360, d_.frameTop, d_.frameWidth, 1695);
    Frame1Label1 = &add(Kind::Label, "Frame1Label1", 120, h ? 360 : 240, 2895, 255, Frame1);
    Frame1Label1->setCaption(d_.prompt);
    Frame1Label3 = &add(Kind::Label, "Frame1Label3", 120, 840, 435, 255, Frame1);
    Frame1Label3->setCaption(d_.parameterLabel);
    Text1 = &add(Kind::TextBox, "Text1", 600, 810, h ? 1215 : 3615, 285, Frame1);
    if (h) {
      // Lies in the same place as Text1 and takes over from it when N is asked for. Text1 keeps r,
      // hidden, for the bounds and for Recompute.
      Text2 = &add(Kind::TextBox, "Text2", 600, 810, 1455, 285, Frame1);
      Text2->setVisible(false);
    }
    ui::Control& ok = AddCommandButton(*this, "Command7", "OK", 3120, 240, 1095, Frame1);
    ok.setDefault(true);
    ok.onClick = [this] { Accept(); };
    add(Kind::Label, "Frame1Label2", 120, 1320, 2895, 255, Frame1).setCaption("or hit the enter key");
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    // BinValue has neither "Again" nor an entry box, so the lines below would go through null
    // pointers.
    if (d_.numbers) return;
    bvalue->setVisible(false);
    Command8->setVisible(false);
    // The entry comes first: the steps wait under the entry frame.
    for (ui::Control* c : steppers_) c->setVisible(false);
    Text1->setFocus();
  }

  // --- The entry of the fixed parameter --------------------------------------------------

  void Accept() {
    if (d_.kind == D::Hypergeometric) {
      // The label is the state of the two-step entry: it reads "r =" until AcceptMarked changes it
      // to "N =", which sends the next click to AcceptPopulation.
      if (Frame1Label3->caption() == "r =")
        AcceptMarked();
      else
        AcceptPopulation();
      return;
    }
    const bool poisson = d_.kind == D::Poisson;
    const double v = ControlNumber(*Text1);
    // The value shown is the one used; one that rounds to a bound is refused
    // as the bound itself would be.
    const std::string shown = FormatNum(v, poisson ? "#######0.0#######" : "0.0#######");
    const double used = ReadNumber(shown).value;
    if (!(used > 0 && (poisson || used < 1))) return RefuseEntry(*Text1);
    Text1->setText(shown);
    // Appends to the description, so it may run only for an accepted entry. ShowResults then hides
    // the frame, and the text is not extended a second time.
    Label0->setCaption(Label0->caption() + (poisson ? ", with c = " : ", with p = ") + shown);
    ShowResults();
  }

  void AcceptMarked() {
    // Rounds to the nearest whole number, so an entry of 0.4 becomes 0 and is refused.
    const double r = std::nearbyint(ControlNumber(*Text1));
    // N must exceed r and still be a 16-bit count.
    if (!(r > 0 && r < kLargestCount)) return RefuseEntry(*Text1);
    const std::string shown = FormatNum(r, "#######0");
    Text1->setText(shown);
    Label0->setCaption(Label0->caption() + ", with r = " + shown);
    Frame1Label3->setCaption("N =");
    Frame1Label1->setCaption("Enter N (>" + shown + ") and click ->");
    Text1->setVisible(false);
    Text2->setVisible(true);
    Text2->setFocus();
    // Offered before there is a result, because r is fixed from here on and "Again" is the way to
    // another one.
    Command8->setVisible(true);
  }

  void AcceptPopulation() {
    const double population = std::nearbyint(ControlNumber(*Text2));
    Text2->setText(FormatNum(population, "#######0"));
    // Compares the rounded N with the r kept in Text1: with r = 5 an entry of 5.4 counts as 5 and
    // is refused, while 6 is accepted. On refusal r stays and only N is asked again.
    if (!(population > ControlNumber(*Text1) && population <= kLargestCount)) return RefuseEntry(*Text2);
    Text2->setText(FormatNum(population, "########0"));
    Label0->setCaption(Label0->caption() + " and N = " + Text2->text());
    ShowResults();
  }

  static void RefuseEntry(ui::Control& box) {
    box.setText("");
    box.setFocus();
  }

  // Recompute fills the result box before it becomes visible, so the first table belongs to the
  // starting counts, with k = 0 and, where there is a count, n (or m) = 1.
  void ShowResults() {
    Frame1->setVisible(false);
    for (ui::Control* c : steppers_) c->setVisible(true);
    Recompute();
    Command5->setCaption("Done");
    Command8->setVisible(true);
    bvalue->setVisible(true);
  }

  // --- Stepping --------------------------------------------------------------------------

  double Count() { return ControlNumber(*countRow_.value); }
  double K() { return ControlNumber(*kRow_.value); }

  // The largest n (or m): N of the hypergeometric distribution.
  double CountBound() { return d_.kind == D::Hypergeometric ? ControlNumber(*Text2) : kUnbounded; }
  // The largest k: n, or min(r, n) of the hypergeometric distribution;
  // none for the negative binomial and Poisson distributions.
  double KBound() {
    // Returning here also keeps Count from being called for the Poisson form, which has no count
    // row to read.
    if (d_.kind == D::NegativeBinomial || d_.kind == D::Poisson) return kUnbounded;
    const double n = Count();
    // With r = 5, n = 8 gives the bound 5 and n = 3 gives 3.
    return d_.kind == D::Hypergeometric ? std::min(ControlNumber(*Text1), n) : n;
  }

  void LowerCount() {
    double n = Count() - 1;
    // Going down leaves room above, so the up button is enabled whatever its state was.
    countRow_.up->setEnabled(true);
    if (n <= 1) {
      n = 1;
      countRow_.down->setEnabled(false);
    }
    countRow_.value->setCaption(CountText(n));
    // The k of the negative binomial distribution counts failures, which m
    // does not bound.
    if (d_.kind != D::NegativeBinomial && K() >= n) {
      kRow_.value->setCaption(CountText(n));
      kRow_.up->setEnabled(false);
    }
    Recompute();
  }

  void RaiseCount() {
    double n = Count() + 1;
    // Takes effect on the hypergeometric form alone, where n stops at N.
    if (const double bound = CountBound(); n >= bound) {
      n = bound;
      countRow_.up->setEnabled(false);
    }
    countRow_.down->setEnabled(true);
    // A larger n may make room for k. Where the hypergeometric r is what holds k, as with r = 3, k
    // = 3 and n going from 3 to 4, the next click leaves k at 3 and RaiseK disables the button
    // again.
    kRow_.up->setEnabled(true);
    countRow_.value->setCaption(CountText(n));
    Recompute();
  }

  void LowerK() {
    double k = K() - 1;
    kRow_.up->setEnabled(true);
    if (k <= 0) {
      k = 0;
      kRow_.down->setEnabled(false);
    }
    kRow_.value->setCaption(CountText(k));
    Recompute();
  }

  void RaiseK() {
    double k = K() + 1;
    kRow_.down->setEnabled(true);
    // The bound is worked out at the click, from the n on display, so it follows earlier changes
    // of n.
    if (const double bound = KBound(); k >= bound) {
      k = bound;
      kRow_.up->setEnabled(false);
    }
    kRow_.value->setCaption(CountText(k));
    Recompute();
  }

  // Reads its input from the controls and takes no arguments, so a step has to write its captions
  // before the call or the result would lag one click behind.
  void Recompute() {
    const double k = K();
    if (d_.numbers) {
      bvalue->setText(BinomialNumberText(Count(), k));
      return;
    }
    DiscreteParameters p;
    p.kind = d_.kind;
    // The one count goes into both n and m, and below the one entry into both p and c, so the
    // distributions that share a row or a box need no branch of their own.
    if (d_.count != nullptr) p.n = p.m = Count();
    if (d_.kind == D::Hypergeometric) {
      p.r = ControlNumber(*Text1);
      p.N = ControlNumber(*Text2);
    } else {
      p.p = p.c = ControlNumber(*Text1);
    }
    bvalue->setText(ProbabilityTableText(ProbabilitiesAt(p, k)));
  }

  // A reference to an entry of kDesigns; a form must not be built from a temporary design.
  const CalculatorDesign& d_;
  ui::Control* Title = nullptr;
  ui::Control* Label0 = nullptr;
  ui::Control* Label1 = nullptr;
  ui::Control* bvalue = nullptr;
  ui::Control* Command5 = nullptr;
  ui::Control* Command8 = nullptr;
  ui::Control* Frame1 = nullptr;
  ui::Control* Frame1Label1 = nullptr;
  ui::Control* Frame1Label3 = nullptr;
  ui::Control* Text1 = nullptr;
  ui::Control* Text2 = nullptr;
  StepRow countRow_;
  StepRow kRow_;
  // Four controls for each row: eight on a form with a count, four on the Poisson form.
  std::vector<ui::Control*> steppers_;
};

}  // namespace

// Expects the name in upper case, as MakeBinomialForm passes it; other spellings match no design
// and give nullptr.
std::unique_ptr<ui::Form> MakeBinomialCalculator(const std::string& upperName) {
  for (const CalculatorDesign& d : kDesigns)
    if (UpperCase(d.name) == upperName) return std::make_unique<BinomialCalculator>(d);
  return nullptr;
}

}  // namespace tav

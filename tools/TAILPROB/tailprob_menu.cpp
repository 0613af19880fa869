// TailProbMenu: the choice between a distribution function and a critical
// value, the distribution buttons, and the rebuild of a t-value for another
// null hypothesis in a frame over the buttons.
#include <cmath>
#include <memory>

#include "common/form_display.h"
#include "common/session.h"
#include "num/distributions/t_value_rebuild.h"
#include "text/core/numtext.h"
#include "text/distributions/tailprob_text.h"
#include "tools/TAILPROB/tailprob_forms.h"

namespace tav {
namespace {

using ui::Kind;

struct DistributionButton {
  const char* name;
  const char* caption;
  int dfCase;  // 0: the button leaves the case as it is
  const char* functionForm;
  const char* criticalForm;
  // These index kRowTops and kColumnLefts, so both must stay within 0 to 3.
  int row, column;
};

// Each entry joins a button to its two forms and its place in the grid. The six Dickey-Fuller
// buttons share one pair of forms and differ by dfCase: rho 2, for instance, carries 5 and sits at
// row 1, column 2, which is left 4680, top 3480.
constexpr DistributionButton kButtons[] = {
    {"Command1", "Standard normal", 0, "TailProbN_form", "CVN_form", 0, 0},
    {"Command2", "Student t", 0, "TailProbT_form", "CVT_form", 0, 1},
    {"Command6", "Standard Cauchy", 0, "TailProbC1_form", "CVC_form", 0, 2},
    {"Command3", "Chi-square", 0, "TailProbC2_form", "CVC2_form", 0, 3},
    {"Command4", "F", 0, "TailProbF_form", "CVF_form", 1, 0},
    {"Command10", "Dickey-Fuller rho 1", 4, "TailProbDF1", "CVDF1", 1, 1},
    {"Command11", "Dickey-Fuller rho 2", 5, "TailProbDF1", "CVDF1", 1, 2},
    {"Command12", "Dickey-Fuller rho 3", 6, "TailProbDF1", "CVDF1", 1, 3},
    {"Command7", "Dickey-Fuller  tau 1", 1, "TailProbDF1", "CVDF1", 2, 1},
    {"Command8", "Dickey-Fuller tau 2", 2, "TailProbDF1", "CVDF1", 2, 2},
    {"Command9", "Dickey-Fuller tau 3", 3, "TailProbDF1", "CVDF1", 2, 3},
};
constexpr int kRowTops[] = {3000, 3480, 3960, 4440};
constexpr int kColumnLefts[] = {120, 2400, 4680, 6960};

// A text of a rebuild box that is a number of at least the given size,
// and not 0.
bool Usable(const ui::Control& box, double smallest) {
  const std::string text = box.text();
  const std::string_view t = TrimBlanks(text);
  if (t.empty() || IsNumberText(t) != 1) return false;
  const NumberReading r = ReadNumber(t);
  // Zero is refused whatever the limit, so a limit of 0 accepts any other valid number. The size
  // is compared without the sign: against 1e-30, -0.5 passes and 1e-31 does not.
  return r.valid && r.value != 0 && std::fabs(r.value) >= smallest;
}

// The constructor builds the menu and the rebuild frame on one form and wires the handlers; Load
// sets the starting state. A distribution button leaves through Choose for another form, while the
// rebuild stays here and switches between menu and frame by hiding one and showing the other.
class TailProbMenu : public ui::Form {
 public:
  explicit TailProbMenu(TailProbSession session) : Form("TailProbMenu"), session_(std::move(session)) {
    move(15, -90, 9315, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9315, 255);
    Label0->setCaption(" p-values or critical values of continuous distributions");
    Option1 = &add(Kind::OptionButton, "Option1", 120, 720, 375, 375);
    Label1 = &add(Kind::Label, "Label1", 600, 600, 8535, 855);
    Label1->setWordWrap(true);
    Label1->setCaption(
        "Compute the cumulative distribution function F(x) and the corresponding p-value in a given value of x. In "
        "the standard normal case you can also generate a table of the distribution function values involved");
    Option2 = &add(Kind::OptionButton, "Option2", 120, 1800, 375, 375);
    Label2 = &add(Kind::Label, "Label2", 600, 1680, 8535, 855);
    Label2->setWordWrap(true);
    Label2->setCaption(
        "Compute the critical value for a given significance level. In the case of the t, chi-square and F "
        "distributions you can also generate tables of critical values");
    // What is listed here disappears while the rebuild frame is open; the title Label0 is left out
    // and stays visible. A control added to the menu under the frame belongs in this list too.
    covered_ = {Option1, Label1, Option2, Label2};
    for (const DistributionButton& b : kButtons) {
      ui::Control* c = &add(Kind::CommandButton, b.name, kColumnLefts[b.column], kRowTops[b.row], 2000, 375);
      c->setCaption(b.caption);
      // b refers to an entry of kButtons, which lasts as long as the program, so the handler may
      // keep the reference. A copy made in the loop would be gone by the time of the click.
      c->onClick = [this, &b] { Choose(b); };
      covered_.push_back(c);
    }
    Command13 = &add(Kind::CommandButton, "Command13", 120, 3960, 2000, 375);
    Command13->setCaption("About Dickey-Fuller");
    Command14 = &add(Kind::CommandButton, "Command14", 120, 4440, 2000, 375);
    Command14->setCaption("Rebuild a t-value");
    Command5 = &add(Kind::CommandButton, "Command5", 6960, 4440, 2000, 375);
    Command5->setCaption("Cancel");
    covered_.insert(covered_.end(), {Command13, Command14, Command5});
    AddRebuildFrame();

    Command13->onClick = [this] { ShowAboutDickeyFuller(session_); };
    Command14->onClick = [this] { OpenRebuild(); };
    Command5->onClick = [] { EndModule(); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    onClick = [this] { refresh(); };
  }

 private:
  void AddRebuildFrame() {
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9000, 5175);
    Frame1->setCaption("Rebuild a t-value");
    Frame1->setVisible(false);
    RLabel3 = &add(Kind::Label, "Label3", 120, 300, 8760, 1095, Frame1);
    RLabel3->setWordWrap(true);
    RLabel3->setBorderStyle(1);
    RLabel3->setBackColor(kWhite);
    RLabel3->setForeColor(kTextNavy);
    RLabel3->setFontBold(true);
    RLabel3->setCaption(
        "The t-value of an estimated coefficient is the test statistic of the t-test of the null hypothesis that "
        "the true value of this coefficient is zero. If the null hypothesis is that the coefficient involved is "
        "equal to a particular non-zero value, the t-value has to be rebuild for this hypothesis.");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 1500, 8760, 2775, Frame1);
    struct Row {
      const char *label, *labelName, *box;
      int top;
    };
    // The order fixes the indexes used in the other methods: 0 is the estimate, 1 the value under
    // the null hypothesis, 2 the original t-value and 3 the result.
    const Row rows[] = {{"Enter the estimated coefficient: ", "Label7", "Text1", 240},
                        {"Enter the value under the null hypothesis: ", "Label8", "Text2", 840},
                        {"Enter the original t-value:", "Label4", "Text3", 1440},
                        {"Rebuilt t-value for the null hypothesis involved:", "Rebuild", "Text4", 2040}};
    for (const Row& r : rows) {
      ui::Control* l = &add(Kind::Label, r.labelName, 120, r.top + 60, 5000, 255, Frame2);
      l->setCaption(r.label);
      ui::Control* t = &add(Kind::TextBox, r.box, 5280, r.top, 3240, 375, Frame2);
      boxes_.push_back(t);
      labels_.push_back(l);
    }
    Command16 = &add(Kind::CommandButton, "Command16", 120, 4500, 2000, 375, Frame1);
    Command16->setCaption("Cancel");
    Command15 = &add(Kind::CommandButton, "Command15", 6240, 4500, 2640, 375, Frame1);
    Command15->setCaption("Rebuild the t-value");
    // Only the three inputs are watched; the fourth box is written by Rebuild.
    for (int i = 0; i < 3; ++i) boxes_[static_cast<size_t>(i)]->onChange = [this] { CheckInputs(); };
    Command15->onClick = [this] { Rebuild(); };
    Command16->onClick = [this] { CloseRebuild(); };
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    for (ui::Control* b : boxes_) ApplyListFont(*b);
    for (ui::Control* b : boxes_) b->setText("");
    boxes_[3]->setVisible(false);
    labels_[3]->setVisible(false);
    Command15->setEnabled(false);
    // A session without an earlier choice (0) selects Option2, the critical value, just as 2 does.
    if (session_.computationKind == 1) Option1->setValue(1);
    if (session_.computationKind != 1) Option2->setValue(1);
  }

  // Changes a copy of the session and hands that to the next form. Clicking rho 2 with Option1 on
  // gives case 5, kind 1 and TailProbDF1; Chi-square, with dfCase 0, passes on the case set
  // before. Showing the form comes last, as it unloads every other form, this one included.
  void Choose(const DistributionButton& b) {
    TailProbSession next = session_;
    if (b.dfCase != 0) next.dickeyFullerCase = b.dfCase;
    const bool function = Option1->value() == 1;
    next.computationKind = function ? 1 : 2;
    ShowTailProbForm(function ? b.functionForm : b.criticalForm, next);
  }

  // The frame covers the options and the buttons; they are hidden with it
  // too, so that the tab key cannot reach a button under the frame and a
  // key press open another form from there.
  void ShowMenuUnderFrame(bool shown) {
    for (ui::Control* c : covered_) c->setVisible(shown);
  }

  void OpenRebuild() {
    for (int i = 0; i < 3; ++i) boxes_[static_cast<size_t>(i)]->setText("");
    ShowMenuUnderFrame(false);
    Frame1->setVisible(true);
  }

  bool InputsValid() const {
    // b = 0 is refused with the others: the standard error the rebuild
    // stands on, b / t, is then unknown.
    return Usable(*boxes_[0], 0) && Usable(*boxes_[1], 1e-30) && Usable(*boxes_[2], 1e-30);
  }

  // Runs when an input changes and only switches the button on; Rebuild repeats the test, so an
  // entry spoiled after that is still stopped.
  void CheckInputs() {
    if (InputsValid()) Command15->setEnabled(true);
  }

  void Rebuild() {
    Command15->setEnabled(false);
    // TypedNumber would open a dialogue for a text that is no number, and a Cancel there ends the
    // program; this test keeps such texts from reaching it.
    if (!InputsValid()) return;
    const double b = TypedNumber(*boxes_[0]);
    const double b0 = TypedNumber(*boxes_[1]);
    const double t = TypedNumber(*boxes_[2]);
    // Written back as read; the rewrite runs the validity test again, which
    // enables the button for another rebuild of the same values.
    boxes_[0]->setText(PlainNumber(b));
    boxes_[1]->setText(PlainNumber(b0));
    // With b = 2 and t = 4 the standard error b / t is 0.5, so against b0 = 1 the t-statistic is
    // (2 - 1) / 0.5 = 2.
    const RebuiltTValue r = RebuildTValue(b, b0, t);
    if (r.status != NumericStatus::Success) return;
    boxes_[2]->setText(PlainNumber(r.t));
    boxes_[3]->setText(RebuiltTValueText(r.rebuilt));
    boxes_[3]->setVisible(true);
    labels_[3]->setVisible(true);
  }

  // Puts the frame back to the state Load gave it, so that the next opening shows no old numbers
  // or result, then brings the menu back.
  void CloseRebuild() {
    for (ui::Control* b : boxes_) b->setText("");
    boxes_[3]->setVisible(false);
    labels_[3]->setVisible(false);
    Command15->setEnabled(false);
    Frame1->setVisible(false);
    ShowMenuUnderFrame(true);
  }

  // Stays as received from the form shown before, since Choose works on a copy.
  TailProbSession session_;
  // Parallel lists: labels_[i] is the caption beside boxes_[i].
  std::vector<ui::Control*> boxes_, labels_;
  std::vector<ui::Control*> covered_;  // what the rebuild frame lies over
  ui::Control *Label0, *Option1, *Label1, *Option2, *Label2, *Command13, *Command14, *Command5;
  ui::Control *Frame1, *RLabel3, *Frame2, *Command15, *Command16;
};

}  // namespace

std::unique_ptr<ui::Form> MakeTailProbMenu(const TailProbSession& session) {
  return std::make_unique<TailProbMenu>(session);
}

}  // namespace tav

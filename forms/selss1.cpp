// SELSS1: the side form beside SELOBS in which the user moves the bounds of
// a subsample with buttons only, so the bounds stay inside the available
// range and the subsample keeps at least two observations.
#include <cmath>

#include "common/form_display.h"
#include "common/selection_settings.h"
#include "forms/observation_availability.h"
#include "forms/observation_label.h"
#include "forms/selection_form_support.h"
#include "text/core/numtext.h"

namespace tav::selection_forms {
namespace {

using ui::Control;
using ui::Kind;

const char* const kTitle = " Select a subset of observations";
// Upper limit for the step, applied by both Step up and Step size x 10.
constexpr int kLargestStep = 10000;

// The limits l_ and u_ come from the available range, and the buttons move a_ and b_ between them.
// Given at least two available observations, each move keeps l_ <= a_ < b_ <= u_. The stored
// selection receives a_ and b_ only in BoundsOK_Click.
class SelSs1 : public ui::Form {
 public:
  SelSs1() : Form("SELSS1") {
    move(0, 0, 8970, 2460);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9255, 255);
    Label0->setCaption(kTitle);
    Label1 = &add(Kind::Label, "Label1", 2880, 600, 2535, 375);
    Label1->setCaption("Bounds of t down or up");
    StapLabel = &add(Kind::Label, "StapLabel", 5640, 600, 1095, 255);
    StapLabel->setCaption("Step size =");
    Stap = &add(Kind::Label, "Stap", 6720, 600, 1455, 255);
    Stap->setCaption("1");
    Lower = &add(Kind::Label, "Lower", 120, 960, 2700, 255);
    Lower->setCaption("Lower bound of t:");
    LDown = &add(Kind::CommandButton, "LDown", 2880, 960, 1215, 372);
    LUp = &add(Kind::CommandButton, "LUp", 4200, 960, 1215, 372);
    StepDown = &add(Kind::CommandButton, "StepDown", 5640, 960, 1335, 372);
    StepDown->setCaption("Step down");
    StepUp = &add(Kind::CommandButton, "StepUp", 7080, 960, 1335, 372);
    StepUp->setCaption("Step up");
    Upper = &add(Kind::Label, "Upper", 120, 1440, 2700, 255);
    Upper->setCaption("Upperbound of t:");
    UDown = &add(Kind::CommandButton, "UDown", 2880, 1440, 1215, 372);
    UUp = &add(Kind::CommandButton, "UUp", 4200, 1440, 1215, 372);
    StapX10 = &add(Kind::CommandButton, "StapX10", 5640, 1440, 2775, 372);
    StapX10->setCaption("Step size x 10");
    BoundsOK = &add(Kind::CommandButton, "BoundsOK", 120, 1920, 1935, 372);
    BoundsOK->setCaption("Bounds O.K.");
    // Lies exactly over BoundsOK. Form_Load hides it and BoundsOK_Click swaps the two, so one of
    // them shows at a time.
    Continue = &add(Kind::CommandButton, "Continue", 120, 1920, 1935, 372);
    Continue->setCaption("Continue");
    Oops = &add(Kind::CommandButton, "Oops", 2880, 1920, 2535, 375);
    Oops->setCaption("Oops!");
    StapOver10 = &add(Kind::CommandButton, "StapOver10", 5640, 1920, 2775, 372);
    StapOver10->setCaption("Step size / 10");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      Label0->setCaption(kTitle);
      StyleTitleLabel(*this, *Label0);
    };
    // Moving down widens the subsample, so only l_ has to be checked. With l_ = 1, a_ = 5 and a
    // step of 10, a_ becomes -5, is put back to 1, and the step returns to 1.
    LDown->onClick = [this] {
      a_ -= s_;
      if (a_ < l_) {
        a_ = l_;
        SetStep(1);
      }
      ShowBounds(false);
    };
    // The strict comparison keeps a_ below b_, hence two observations. With a_ = 1, b_ = 10 and a
    // step of 10, 11 is too far, so a_ moves to 2 and the step becomes 1. At a_ = 9 nothing moves.
    LUp->onClick = [this] {
      if (a_ + s_ < b_) {
        a_ += s_;
      } else if (a_ + 1 < b_) {
        a_ += 1;
        SetStep(1);
      }
      ShowBounds(true);
    };
    // Mirror of LUp: with a_ = 1, b_ = 10 and a step of 10, b_ goes to 9 and the step becomes 1.
    UDown->onClick = [this] {
      if (b_ - s_ > a_) {
        b_ -= s_;
      } else if (b_ - 1 > a_) {
        b_ -= 1;
        SetStep(1);
      }
      ShowBounds(false);
    };
    // The limit u_ itself may be reached, hence <=. With b_ = 15, u_ = 20 and a step of 10, b_
    // moves to 16 and the step drops to 1.
    UUp->onClick = [this] {
      if (b_ + s_ <= u_) {
        b_ += s_;
      } else if (b_ < u_) {
        b_ += 1;
        SetStep(1);
      }
      ShowBounds(true);
    };
    StepDown->onClick = [this] {
      if (s_ > 1) SetStep(s_ - 1);
    };
    StepUp->onClick = [this] { SetStep(std::min(s_ + 1, kLargestStep)); };
    StapX10->onClick = [this] {
      // A step of 2000 gives 10000, not 20000.
      SetStep(static_cast<int>(std::min<long long>(10LL * s_, kLargestStep)));
      refresh();
    };
    // A step of 25 gives 2.5 and becomes 2, 35 gives 3.5 and becomes 4, and 4 rounds to 0 and is
    // raised to 1.
    StapOver10->onClick = [this] {
      // Halves go to the even neighbour (the default rounding mode).
      SetStep(std::max(1, static_cast<int>(std::nearbyint(s_ / 10.0))));
      refresh();
    };
    BoundsOK->onClick = [this] { BoundsOK_Click(); };
    Continue->onClick = [this] { Continue_Click(); };
    // Starts over by unloading the form and showing it anew; Form_Load then restores the full
    // range and step 1. No member is used after unload().
    Oops->onClick = [this] {
      setMousePointer(0);
      unload();
      ShowSideFormByName("SELSS1");
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    Continue->setVisible(false);
    Lower->setAutoSize(true);
    Upper->setAutoSize(true);
    SetStep(1);
    InitSubsampleBounds();
  }

  // Also resets the stored chosen range to the full one, so a subsample confirmed earlier is
  // dropped as soon as this form loads.
  void InitSubsampleBounds() {
    SelectionSettings& sel = Sel();
    l_ = sel.FirstAvailableObs;
    u_ = sel.LastAvailableObs;
    sel.FirstChosenObs = l_;
    sel.LastChosenObs = u_;
    labels_.clear();
    // The label of observation t sits at index t - l_, which Suffix relies on.
    for (int t = l_; t <= u_; ++t) labels_.push_back(ObservationLabel(t));
    a_ = l_;
    b_ = u_;
    ShowBounds(true);
    setMousePointer(0);
  }

  // The bound's label in brackets when it says more than the number.
  std::string Suffix(int bound) const {
    // With l_ = 5, bound 7 reads index 2. A bound below l_ would wrap to a huge index, but the
    // next line rejects it before any access.
    const size_t i = static_cast<size_t>(bound - l_);
    if (bound < l_ || i >= labels_.size() || labels_[i].empty()) return {};
    // A label is made of digits, "." and "-" only, so it always reads as a number.
    return ReadNumber(labels_[i]).value != bound ? " (" + labels_[i] + ")" : std::string();
  }

  // After load and the Up buttons the number follows "=" directly; after the
  // Down buttons it keeps the blank its text starts with.
  void ShowBounds(bool trimmed) {
    auto number = [trimmed](int v) {
      const std::string text = NumToText(v);
      return trimmed ? std::string(TrimBlanks(text)) : text;
    };
    Lower->setCaption("Lowerbound: t =" + number(a_) + Suffix(a_));
    Upper->setCaption("Upperbound: t =" + number(b_) + Suffix(b_));
  }

  // Every change of s_ after construction goes through here, which keeps the step label and the
  // four bound buttons in agreement with it.
  void SetStep(int s) {
    s_ = s;
    const std::string text(TrimBlanks(NumToText(s_)));
    Stap->setCaption(text);
    LDown->setCaption(text + " Down");
    UDown->setCaption(text + " Down");
    LUp->setCaption(text + " Up");
    UUp->setCaption(text + " Up");
  }

  void BoundsOK_Click() {
    setMousePointer(11);
    Label0->setCaption(" Chosen subsample: t =" + NumToText(a_) + " to" + NumToText(b_));
    // From here on SELOBS and its descriptions can use the new bounds. The buttons that change a_
    // and b_ are hidden next, so the display cannot drift from what was stored; Oops remains for
    // starting over.
    Sel().FirstChosenObs = a_;
    Sel().LastChosenObs = b_;
    for (Control* c :
         {Label1, LUp, LDown, UUp, UDown, StapLabel, Stap, StepUp, StepDown, StapX10, StapOver10, BoundsOK})
      c->setVisible(false);
    Continue->setVisible(true);
    setMousePointer(0);
  }

  void Continue_Click() {
    Continue->setEnabled(false);
    Guarded([] {
      // The description goes into the list of the SELOBS form if that is loaded. Without the form
      // or its list this step is skipped and the side form still closes.
      ui::Form* selobs = ui::LoadedForm("SELOBS");
      Control* list = selobs ? selobs->find("List1") : nullptr;
      int count = 0, first = 0, last = 0;
      if (list) DescribeChosenObservations(*list, count, first, last);
    });
    // The side slot is emptied before unloading, so it does not go on referring to a form that is
    // gone.
    Display().SideSlot = {};
    unload();
  }

  Control *Label0, *Label1, *StapLabel, *Stap, *Lower, *LDown, *LUp, *StepDown, *StepUp, *Upper, *UDown, *UUp, *StapX10,
      *BoundsOK, *Continue, *Oops, *StapOver10;
  int l_ = 0, u_ = 0, a_ = 0, b_ = 0, s_ = 1;
  std::vector<std::string> labels_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelSs1() { return std::make_unique<SelSs1>(); }

}  // namespace tav::selection_forms

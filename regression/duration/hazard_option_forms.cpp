// HazardOptions: the five baseline hazards one at a time, each with its
// picture and comment; the choice sets the option and its number of alphas
// and leads to the heterogeneity options. SurvivalHelp: the program's help text.
#include <fstream>
#include <utility>

#include "common/browser.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "forms/model_form_support.h"
#include "regression/duration/hazard_forms.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/duration/hazard_text.h"

namespace tav {
namespace {

using model_forms::Guarded;
using ui::Control;
using ui::Kind;

constexpr const char* kScaleNote =
    "Note that a scale factor (alpha 1) is needed because the vector X of covariates does not contain a constant.";
constexpr const char* kApplicabilityNote =
    "To determine whether this specification is applicable, use the default option 0 first and see whether the "
    "slope of the integrated generalized hazard increases first and then decreases. ";

// Only option 0 looks at cycled: its opening text, before another option was seen, leaves out the
// advice to compare the result with the others. SetUp passes false, Show true.
std::string OptionComment(int option, bool cycled) {
  switch (option) {
    case 0:
      return cycled ? "This is the least restrictive specification of the integrated baseline hazard function. It is "
                      "recommended to try this first, and then determine whether the result corresponds to one of "
                      "the other options."
                    : "This is the least restrictive specification of the integrated baseline hazard function. It is "
                      "recommended to try this first. ";
    case 1:
      return std::string(
                 "The Weibull baseline hazard is the most popular specification of a hazard function, due to its "
                 "simplicity. It is monotonic increasing if the power involved (alpha 2) is greater than 1 and "
                 "monotonic decreasing if the power is less than 1. In the latter case the value of the baseline "
                 "hazard approaches infinity if the time variable t approaches zero.") +
             kCrLf + kScaleNote;
    case 2:
      return std::string(
                 "The difference with the standard Weibull baseline hazard is that if the power involved (alpha 2) "
                 "is less than 1 then the value at zero is positive and finite. ") +
             kCrLf + kScaleNote;
    case 3:
      return std::string(
                 "In this case the baseline hazard is zero at t = 0, increases to a maximum, and then tapers off "
                 "monotonically to zero. ") +
             kApplicabilityNote + kCrLf + kScaleNote;
    default:
      return std::string(
                 "In this case the baseline hazard is positive at t = 0, increases to its maximum, and then tapers "
                 "off monotonically to zero. ") +
             kApplicabilityNote + kCrLf + kScaleNote;
  }
}

// The form keeps one frame per hazard option, all at the same place with one visible at a time.
// The show buttons walk through them by way of Next and Show, which also blocks an option the data
// cannot support. Choose hands a copy of the inputs, with the option filled in, to
// ShowSurvivalOptions.
class HazardOptions : public ui::Form {
 public:
  explicit HazardOptions(HazardInputs in) : Form("HazardOptions"), in_(std::move(in)) {
    move(0, 0, 9390, 6015);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9405, 375);
    Label0->setCaption(" Hazard function options");
    const bool right = in_.rightCensored;
    // A right-censored duration has no option 0, whose number of alphas comes from the bracket
    // points. The index doubles as the HazardOption value in the casts, so the enumerators must
    // keep the order 0 to 4.
    for (int o = right ? 1 : 0; o < 5; ++o) {
      Control* f = &add(Kind::Frame, "Frame" + Whole(o), 120, 480, 9135, 3255);
      f->setCaption(HazardOptionCaption(static_cast<HazardOption>(o)));
      f->setVisible(o == 0);
      Control* pic = &add(Kind::PictureBox, "Picture" + Whole(o), 120, 300, 5415, 2835, f);
      pic->setBackColor(kWhite);
      // The button is named after the option it leads to, not the frame it stands in: frame 1
      // holds Showoption2 (with a small o), and frame 4 holds ShowOption0, or ShowOption1 with
      // right censoring.
      const int next = Next(o);
      const std::string showName = next == 2 ? "Showoption2" : "ShowOption" + Whole(next);
      Control* show = &add(Kind::CommandButton, showName, 5760, 1200, 3135, 375, f);
      show->setCaption(next == 0 ? "Show default option" : next == 1 && right ? "Show option 1" : "Show next option");
      Control* choose = &add(Kind::CommandButton, "ChosenOption" + Whole(o), 5760, 1800, 3135, 375, f);
      choose->setCaption("Choose this option");
      frames_[o] = f;
      pictures_[o] = pic;
      shows_[o] = show;
      chooses_[o] = choose;
      show->onClick = [this, o] { ShowNext(o); };
      choose->onClick = [this, o] { Guarded([this, o] { Choose(o); }); };
    }
    // A small hidden frame in place of the one the loop skipped, so that Label1 and BigM below
    // have a parent in both programs. The entries 0 of pictures_, shows_ and chooses_ stay null.
    if (right) {
      frames_[0] = &add(Kind::Frame, "Frame0", 120, 480, 100, 100);
      frames_[0]->setVisible(false);
    }
    Label1 = &add(Kind::Label, "Label1", 5760, 360, 1500, 255, frames_[0]);
    Label1->setCaption("Value of M =");
    BigM = &add(Kind::Label, "BigM", 7320, 360, 1000, 255, frames_[0]);
    if (right) {
      Label1->setVisible(false);
      BigM->setVisible(false);
    }
    Comment = &add(Kind::Label, "Comment", 120, 3840, 9135, 1515);
    Comment->setBackColor(kWhite);
    Comment->setBorderStyle(1);
    Comment->setWordWrap(true);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5460, 1500, 375);
    Command1->setCaption("Cancel");
    onLoad = [this] { ApplyStandardFontToForm(*this); };
    // A form can be activated more than once; a second SetUp would put a right-censored form back
    // on option 1.
    onActivate = [this] {
      if (FirstActivation()) Guarded([this] { SetUp(); });
    };
    Command1->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void SetUp() {
    StyleTitleLabel(*this, *Label0);
    HazardInputs& h = in_;
    if (!h.rightCensored) {
      // h refers to in_, where Show and Choose read these values later. The number of bracket
      // points is also option 0's number of alphas.
      const BracketPointCount c = CountBracketPoints(h.bounds);
      h.alphaCount = c.M();
      h.smallestPoint = c.smallestPositive;
      BigM->setCaption(Whole(h.alphaCount));
    }
    // Without brackets to count, the values are fixed: two alphas for the Weibull hazard, its
    // scale and power, and a smallest point of 1. The return matters, as the lines below need
    // option 0's picture box, which is null here.
    if (h.rightCensored) {
      h.alphaCount = 2;
      h.smallestPoint = 1.0;
      h.option = HazardOption::Weibull;
      Show(1);
      return;
    }
    // Frame 0 is visible from the constructor on, so its text and picture are set directly; Show
    // would give the text meant for a later look.
    Comment->setCaption(OptionComment(0, false));
    DrawHazardPicture(*pictures_[0], HazardOption::PiecewiseLinear);
    h.option = HazardOption::PiecewiseLinear;
  }

  // Right censoring cycles 1, 2, 3, 4, 1: from 4, 4 % 4 + 1 gives 1, and 0 never comes up.
  // Otherwise the cycle runs from 0 to 4 and back, as (4 + 1) % 5 gives 0.
  int Next(int o) const { return in_.rightCensored ? o % 4 + 1 : (o + 1) % 5; }

  void ShowNext(int o) {
    frames_[o]->setVisible(false);
    Show(Next(o));
  }

  // next must be an option with a picture box, so never 0 with right censoring. SetUp's Show(1)
  // and the cycle of Next keep to that.
  void Show(int next) {
    for (int o = 0; o < 5; ++o)
      if (frames_[o]) frames_[o]->setVisible(o == next);
    // A picture is drawn when its frame is shown: a hidden box keeps no drawing.
    DrawHazardPicture(*pictures_[next], static_cast<HazardOption>(next));
    const HazardInputs& h = in_;
    std::string comment = OptionComment(next, true);
    if (h.rightCensored) {
      // Options 1 and 3 have no positive hazard at a duration of 0.
      const bool refused = h.zeroDuration && (next == 1 || next == 3);
      comment += std::string(kCrLf) + (refused ? "However, this option is not available because the minimum value "
                                                 "of T is zero!"
                                               : "If you choose this option, it will apply to both duration types.");
      // Only the choice is blocked; the show button still leads on to the other options. Nothing
      // enables the button again, which holds because zeroDuration does not change while the form
      // lives.
      if (refused) chooses_[next]->setEnabled(false);
      Comment->setCaption(comment);
      return;
    }
    const int minimum = HazardMinimumPoints(static_cast<HazardOption>(next));
    const int M = h.alphaCount;
    // The bracket points must reach the option's minimum: were it 3, then 3 points would do and 2
    // would not. Option 0 is exempt, so one choice is left however few the points.
    if (next > 0 && M < minimum) {
      comment += std::string(kCrLf) + "However, this option is not available because the number of bracket points (" +
                 Whole(M) + ") is less than " + Whole(minimum) + ".";
      chooses_[next]->setEnabled(false);
    }
    Comment->setCaption(comment);
  }

  // The buttons go dead before the next form is opened, so that a second click cannot choose again
  // or move to another option meanwhile. The other options' choose buttons are out of reach in
  // hidden frames.
  void Choose(int o) {
    chooses_[o]->setEnabled(false);
    for (Control* s : shows_)
      if (s) s->setEnabled(false);
    // Working on a copy keeps the choice and the session lines added below out of in_.
    HazardInputs h = in_;
    h.option = static_cast<HazardOption>(o);
    // Option 0 keeps the count from SetUp, so 6 bracket points mean 6 alphas. The other options
    // replace it with their own count, which is asked for without the number of bracket points.
    if (o > 0) h.alphaCount = HazardAlphaCount(h.option, 0);
    h.sessionText += std::string(kCrLf) + "Hazard function option: " + kCrLf + HazardOptionName(h.option) + kCrLf;
    h.heterogeneity = {};
    ShowSurvivalOptions(h);
  }

  // The selection's inputs, the option and its number of alphas as shown.
  HazardInputs in_;

  Control *Label0, *Label1, *BigM, *Comment, *Command1;
  Control* frames_[5] = {};
  Control* pictures_[5] = {};
  Control* shows_[5] = {};
  Control* chooses_[5] = {};
};

std::string HelpText() {
  const std::string program = ProgramName();
  const std::string pdf = "A brief explanation of the model and the data is available as file " + program +
                          ".PDF in the Tavolin folder. If you open it, Tavolin will be minimized. ";
  std::string text;
  if (program == "HAZFITA") {
    text = std::string(
               "This Tavolin module estimates a proportional hazard model with right censoring, but without unobserved "
               "heterogeneity. The duration T is observed up to an upper bound Tmax, so that T is right censored. This "
               "will be indicated by a dummy variable C. Thus, given that T is only observed over the period [0,Tmax], "
               "C = I(T>Tmax), where I(.) is the indicator function. The observed T will be equal to Tmax if C=1. ") +
           kCrLf + "This module is only available for cross-section data.";
  } else {
    text =
        "This Tavolin module estimates a proportional hazard model without unobserved heterogeneity for a duration "
        "T, conditional on a vector of covariates. The duration T is not observed directly, but only in the form of "
        "intervals. ";
  }
  return text + kCrLf + "     " + pdf + kCrLf + kCrLf +
         "If you check 'Don't bother me again', you will no longer be bothered by this window. However, if you take "
         "the guided tour for first time Tavolin users you will see this window again. The same applies if you "
         "click a 'Help' button.";
}

class SurvivalHelp : public ui::Form {
 public:
  SurvivalHelp() : Form("SurvivalHelp") {
    move(0, 0, 8685, 5625);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 8700, 375);
    Text1 = &add(Kind::TextBox, "Text1", 120, 600, 8445, 4335);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5100, 2655, 375);
    Check1 = &add(Kind::CheckBox, "Check1", 3000, 5100, 2895, 375);
    Check1->setCaption("Don't bother me again");
    Command3 = &add(Kind::CommandButton, "Command3", 7065, 5100, 1500, 375);
    Command3->setCaption("Clear");
    // The program's name is asked for at load, since one form serves both programs. The box starts
    // unticked at each load, even where the marker file exists.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Command1->setCaption("Open " + ProgramName() + ".PDF");
      Text1->setText(HelpText());
      Check1->setValue(0);
    };
    onActivate = [this] {
      Label0->setCaption(" About Tavolin module " + ProgramName());
      StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      // The document takes the screen: the suite steps aside, as the help
      // text says. When it could not be opened the message has said why
      // and the help stays.
      AroundOpen around;
      around.minimize = true;
      around.opened = [this] {
        // The slot is cleared before the form unloads, here as under Clear, and unload comes last
        // so that the handler uses nothing of the form after it.
        Display().SideSlot = {};
        unload();
      };
      OpenWithBrowser(this, S().MainFolder + "/" + ProgramName() + ".PDF", std::move(around));
    };
    // The marker carries the program's name, so each program remembers its own answer. The
    // temporary stream closes the file at the end of its statement, before the form unloads.
    Command3->onClick = [this] {
      // A "Don't bother me again" once given stays: an unticked box at a
      // later look at the help leaves the marker alone.
      if (Check1->value() == 1) std::ofstream(S().WorkFolder + "/" + ProgramName() + ".NOT") << "1\r\n";
      Display().SideSlot = {};
      unload();
    };
  }

 private:
  Control *Label0, *Text1, *Command1, *Check1, *Command3;
};

}  // namespace

// The lambda holds its own copy of the inputs, so making the form does not depend on the caller's
// object still being there.
void ShowHazardOptions(const HazardInputs& in) {
  ShowMainForm("HazardOptions", [in] { return std::make_unique<HazardOptions>(in); });
}
std::unique_ptr<ui::Form> MakeSurvivalHelp() { return std::make_unique<SurvivalHelp>(); }

}  // namespace tav

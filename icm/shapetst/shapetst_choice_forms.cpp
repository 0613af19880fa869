// ICMtest1 and ICMTOPT: the minimum lag of each instrument of a time series,
// c and the weight function, then exact or Monte Carlo integrals.
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "icm/shapetst/shapetst_forms.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/icm/shapetst_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Trims any blanks NumToText puts around the number, so the caption shows the digits alone and K()
// can read it back.
std::string PlainNumber(double v) { return std::string(TrimBlanks(NumToText(v))); }

// Runs a short dialogue in which one box and one button, Text2 and Command2, ask for each lag in
// turn and then for c. The caption of Command2 tells Command2_Click which question is open.
// Answers gather in lags_ and block_ and reach the session only once c is accepted; after that the
// frame with the weight function takes the place of the question.
class IcmTest1 : public ui::Form {
 public:
  explicit IcmTest1(ShapetstShared session) : Form("ICMtest1"), session_(std::move(session)) {
    move(0, 0, kShapetstWidth, kShapetstHeight);
    setFontBold(true);
    AddShapetstTitle(*this, Label0, " Vanter's ICM test of model correctness");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 3840);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 120, 4500, 6000, 300);
    Label1->setCaption("Enter the minimum lag (>=0) of");
    Text2 = &add(Kind::TextBox, "Text2", 6240, 4440, 1200, 375);
    Command2 = &add(Kind::CommandButton, "Command2", 7545, 4380, 1815, 495);
    Command2->setCaption("Lag O.K.");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4380, 9240, 1380);
    Frame1->setCaption("Options for the weight function w(.)");
    Label2 = &add(Kind::Label, "Label2", 240, 300, 5400, 300, Frame1);
    Label2->setCaption("The ICM test employs a weight function w(.):");
    Option1 = &add(Kind::OptionButton, "Option1", 240, 660, 3000, 300, Frame1);
    Option1->setCaption("w(.) = cos(.) + sin(.)");
    Option1->setValue(1);
    Option2 = &add(Kind::OptionButton, "Option2", 240, 990, 3000, 300, Frame1);
    Option2->setCaption("w(.) = exp(.)");
    Command4 = &add(Kind::CommandButton, "Command4", 7305, 720, 1815, 495, Frame1);
    Command4->setCaption("Option OK");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 1935, 495);
    Command1->setCaption("Cancel ICM test");
    ICMHelp = &add(Kind::CommandButton, "ICMHelp", 2175, 5880, 2175, 495);
    ICMHelp->setCaption("About the ICM test");
    Command3 = &add(Kind::CommandButton, "Command3", 7545, 5880, 1815, 495);
    Command3->setCaption("Oops!");
    Command1->onClick = [this] { ExitShapetstToPostfit(*session_); };
    Command2->onClick = [this] { Command2_Click(); };
    Command3->onClick = [this] { ShowShapetstInstruments(session_); };
    Command4->onClick = [this] { Command4_Click(); };
    ICMHelp->onClick = [this] { OpenShapetstHelp(*this, *ICMHelp); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(" Vanter's ICM test of model correctness");
        StyleTitleLabel(*this, *Label0);
      }
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Text2);
    // The frame covers the same strip of the form as the question row, so only one of the two may
    // be visible. Command2_Click swaps them once c is accepted.
    Frame1->setVisible(false);
    const ShapetstSession& s = *session_;
    // names_ and lags_ run in parallel: lags_[i] belongs to names_[i], and lags_.size() is the
    // index of the next instrument to ask about.
    names_ = s.instruments.names;
    block_ = kCrLf + "Instrumental variables:" + kCrLf;
    lags_.clear();
    // With the time-series names Y, X1, X2, lags_ starts as {1} and the questions are for X1 and
    // then X2. With Y alone there is nothing to ask and the form goes straight to c. For a cross
    // section every lag is 0 and no lag is asked.
    if (s.timeSeries()) {
      // The first instrument of a time series is the dependent variable, from lag 1 on.
      if (!names_.empty()) {
        lags_.push_back(1);
        block_ += ShapetstInstrumentLine(names_[0], true, 1) + kCrLf;
      }
      if (names_.size() >= 2) {
        AskLag();
        return;
      }
    } else {
      for (const std::string& name : names_) {
        lags_.push_back(0);
        block_ += ShapetstInstrumentLine(name, false, 0) + kCrLf;
      }
    }
    AskC();
  }

  // Builds the view afresh from the session text, the confirmed lines and one pending line for
  // each instrument that has no lag yet. Nothing is saved here, so a dialogue left halfway adds
  // nothing to TMP.TMP.
  void ShowBlock() {
    std::string text = session_->text + block_;
    for (std::size_t i = lags_.size(); i < names_.size(); ++i) text += ShapetstPendingInstrumentLine(names_[i]) + kCrLf;
    Text1->setText(text);
  }

  // Needs lags_.size() < names_.size(), because the next instrument is looked up by that index.
  // Callers check this first.
  void AskLag() {
    ShowBlock();
    Label1->setCaption("Enter the minimum lag of " + names_[lags_.size()]);
    Text2->setText("");
    Command2->setCaption("Lag O.K.");
    Command2->setDefault(true);
    Text2->setFocus();
  }

  void AskC() {
    ShowBlock();
    Label1->setCaption("Enter c:");
    Text2->setText("");
    // Command2_Click compares the caption with this exact text to tell c from a lag, so the two
    // strings must change together.
    Command2->setCaption("c O.K.");
    Command2->setDefault(true);
    Text2->setFocus();
  }

  // The number in the answer box, or nothing when the user cancelled the
  // dialogue about a text that is no number (the question then stays).
  std::optional<double> Answer() {
    std::string text = Text2->text();
    const NumberEntry e = ParseNumber(text);
    if (e.cancelled) {
      Text2->setText("");
      Text2->setFocus();
      return std::nullopt;
    }
    return e.value;
  }

  // Empties the box and leaves the question open. With an empty reason the answer is refused
  // without a message.
  void Refuse(const std::string& why) {
    if (!why.empty()) ShowMessage(why, 0, kShapetstProgram);
    Text2->setText("");
    Text2->setFocus();
  }

  void Command2_Click() {
    const std::optional<double> v = Answer();
    if (!v) return;
    if (Command2->caption() != "c O.K.") {
      // Rounds to a whole lag, by default with halves going to the even neighbour: 1.5 and 2.5
      // both give 2, and 0.5 gives 0. An entry of -0.4 rounds to minus zero, which passes the test
      // below as lag 0.
      const double lag = std::nearbyint(*v);
      // Written as a negation so that a NaN is refused along with negative numbers. An infinite
      // value is caught by the upper limit, before the cast to int.
      if (!(lag >= 0)) return Refuse("");
      if (lag > 32767) return Refuse("A minimum lag is at most 32767.");
      lags_.push_back(static_cast<int>(lag));
      // The lag was pushed just before, so its instrument is now at lags_.size() - 1.
      block_ += ShapetstInstrumentLine(names_[lags_.size() - 1], true, static_cast<int>(lag)) + kCrLf;
      if (lags_.size() < names_.size()) return AskLag();
      return AskC();
    }
    const double c = *v;
    // c must be positive and finite. A NaN fails c > 0 and is refused here too.
    if (!(c > 0) || !std::isfinite(c)) return Refuse("");
    ShapetstSession& s = *session_;
    // From here on the session holds the answers of this pass. Until then it keeps the c and lags
    // it had before.
    s.c = c;
    s.lags = lags_;
    Label1->setVisible(false);
    Text2->setVisible(false);
    Command2->setVisible(false);
    // The session text now takes in block_, so the box is set from s.text alone; calling ShowBlock
    // again would show those lines twice.
    AppendShapetstText(s, block_ + ShapetstChoiceOfC(c) + kCrLf);
    Text1->setText(s.text);
    Frame1->setVisible(true);
    Command4->setDefault(true);
  }

  void Command4_Click() {
    ShapetstSession& s = *session_;
    s.weight = Option1->value() != 0 ? IcmWeight::CosSin : IcmWeight::Exp;
    // Only exp needs a range check, since cos + sin never exceeds the square root of 2 in size.
    // s.bounded was filled by BoundShapetstInstruments before the instrument form opened this one.
    if (s.weight == IcmWeight::Exp) {
      IcmIntegralInputs bound;
      bound.s = s.bounded.s;
      bound.timeSeries = s.timeSeries();
      bound.c = s.c;
      // The negated comparison also refuses a NaN bound. After a refusal the frame stays open, so
      // the user can pick the other weight or go back; nothing has been added to the session text
      // yet.
      if (!(IcmArgumentBound(bound) <= kIcmExpArgumentLimit)) {
        ShowMessage("With w(.) = exp(.) and c =" + NumToText(s.c) +
                        " the weights exceed the range of the computer's numbers. Choose w(.) = cos(.) + sin(.), "
                        "or go back (Oops!) and choose a smaller c.",
                    0, kShapetstProgram);
        return;
      }
    }
    AppendShapetstText(s, ShapetstWeightLine(static_cast<int>(s.weight)) + kCrLf);
    ShowShapetstOptions(session_);
  }

  ShapetstShared session_;
  std::vector<std::string> names_;
  std::vector<int> lags_;
  std::string block_;  // the lines of this pass already confirmed
  Control *Label0, *Text1, *Label1, *Text2, *Command1, *Command2, *Command3, *ICMHelp, *Frame1, *Label2, *Option1,
      *Option2, *Command4;
};

// Keeps its state in two captions: Option1or2 holds "1" or "2" and mval holds k. The handlers
// change the captions and Continue_Click reads them back, so both must stay in a form the code can
// parse. The form starts with the exact option and k = 1.
class IcmTopt : public ui::Form {
 public:
  explicit IcmTopt(ShapetstShared session) : Form("ICMTOPT"), session_(std::move(session)) {
    move(0, 0, kShapetstWidth, kShapetstHeight);
    setFontBold(true);
    AddShapetstTitle(*this, Label0, " ICM test options");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 2280);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 120, 2880, 9240, 1380);
    Label1->setWordWrap(true);
    Label1->setBorderStyle(1);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    OptionLabel = &add(Kind::Label, "OptionLabel", 120, 4500, 900, 300);
    OptionLabel->setCaption("Option ");
    Option1or2 = &add(Kind::Label, "Option1or2", 1020, 4500, 300, 300);
    Option1or2->setCaption("2");
    OtherOption = &add(Kind::CommandButton, "OtherOption", 1440, 4410, 1695, 495);
    OtherOption->setCaption("Other option");
    Labelm = &add(Kind::Label, "Labelm", 3420, 4500, 480, 300);
    Labelm->setCaption("k =");
    mval = &add(Kind::Label, "mval", 3900, 4500, 900, 300);
    mval->setCaption("1");
    const char* captions[] = {"k up", "k down", "k x 10", "k /10"};
    const char* names[] = {"Mup", "MDown", "mx10", "mover10"};
    // The index i ties caption, name, position and action together: ChangeK switches on it, so
    // reordering the arrays would change what a button does. The left edges are 4920, 6030, 7140
    // and 8250.
    for (int i = 0; i < 4; ++i) {
      kButtons_[i] = &add(Kind::CommandButton, names[i], 4920 + 1110 * i, 4410, 1050, 495);
      kButtons_[i]->setCaption(captions[i]);
      kButtons_[i]->onClick = [this, i] { ChangeK(i); };
    }
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 1935, 495);
    Command1->setCaption("Cancel ICM test");
    ICMHelp = &add(Kind::CommandButton, "ICMHelp", 2175, 5880, 2175, 495);
    ICMHelp->setCaption("About the ICM test");
    Continue = &add(Kind::CommandButton, "Continue", 7545, 5880, 1815, 495);
    Continue->setCaption("Continue");
    Continue->setDefault(true);
    Command1->onClick = [this] { ExitShapetstToPostfit(*session_); };
    ICMHelp->onClick = [this] { OpenShapetstHelp(*this, *ICMHelp); };
    OtherOption->onClick = [this] {
      Option1or2->setCaption(Option1or2->caption() == "1" ? "2" : "1");
      ShowKControls();
    };
    Continue->onClick = [this] { Continue_Click(); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(" ICM test options");
        StyleTitleLabel(*this, *Label0);
      }
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Text1->setText(session_->text);
    Label1->setCaption("There are two options for computing the integrals T(1) and T(2):" + kCrLf +
                       "1: By Monte Carlo integration." + kCrLf + "2: Exact. " + kCrLf +
                       "Warning: For large samples option 2 may take a awful lot of computing time. However, if you "
                       "choose this option you will have the further option to abort the computation after a period "
                       "of 'k' minutes and switch to option 1.");
    ShowKControls();
  }

  // k limits the time of the exact computation only, so its label, value and buttons vanish under
  // option 1. The value itself is kept and returns with option 2.
  void ShowKControls() {
    const bool exact = Option1or2->caption() == "2";
    Labelm->setVisible(exact);
    mval->setVisible(exact);
    for (Control* b : kButtons_) b->setVisible(exact);
  }

  // A caption that cannot be read as a number counts as 1, the smallest k the buttons allow.
  int64_t K() const {
    const NumberReading r = ReadNumber(mval->caption());
    return r.valid ? static_cast<int64_t>(r.value) : 1;
  }

  void ChangeK(int button) {
    // Held in 64 bits so that k * 10 can be compared with the limit before it is stored:
    // 2147483647 * 10 would overflow 32 bits. Thus 214748364 becomes 2147483640, while 214748365
    // stays as it is.
    int64_t k = K();
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    switch (button) {
      case 0:
        if (k < kLargest) ++k;
        break;
      case 1:
        k = std::max<int64_t>(1, k - 1);
        break;
      case 2:
        // k is a 32-bit count: a step beyond it leaves k as it is.
        if (k * 10 <= kLargest) k *= 10;
        break;
      default:
        // Rounds to the nearest whole number, by default with halves to even, and never goes below
        // 1: 35 gives 4, 25 gives 2, and 4 gives 0 and so 1.
        k = std::max<int64_t>(1, static_cast<int64_t>(std::nearbyint(static_cast<double>(k) / 10)));
        break;
    }
    mval->setCaption(PlainNumber(static_cast<double>(k)));
  }

  void Continue_Click() {
    if (Option1or2->caption() == "2") {
      // k is in minutes and the limit in seconds, so k = 1 gives 60. The product is formed in 64
      // bits because the largest k times 60 does not fit in 32.
      session_->exactTimeLimit = 60 * K();
      ShowShapetstExactTest(session_);
      return;
    }
    ShowShapetstMonteCarloTest(session_);
  }

  ShapetstShared session_;
  Control *Label0, *Text1, *Label1, *OptionLabel, *Option1or2, *OtherOption, *Labelm, *mval, *Command1, *ICMHelp,
      *Continue;
  Control* kButtons_[4];
};

}  // namespace

void ShowShapetstChoices(const ShapetstShared& session) {
  // The lambda holds its own copy of the shared pointer, so the session stays alive even when the
  // form that asked for this one is gone.
  ShowMainForm("ICMtest1", [session] { return std::make_unique<IcmTest1>(session); });
}

void ShowShapetstOptions(const ShapetstShared& session) {
  ShowMainForm("ICMTOPT", [session] { return std::make_unique<IcmTopt>(session); });
}

}  // namespace tav

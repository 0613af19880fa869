// IRECODE: RECODE's menu. It lists the variables of the data set and offers
// every transformation as a button; each road ends here again, with the
// data set read afresh.
#include <array>
#include <cmath>
#include <limits>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/recode/append_variables.h"
#include "data/recode/recode_forms.h"
#include "forms/observation_label.h"
#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Two columns of buttons: their left edges, and the width and height common to both.
constexpr double kLeft = 120, kRight = 4680, kWidth = 4000, kHeight = 360;
// Rows count from 1 and are one button height apart, so neighbours touch: row 1 is at 480 and row
// 9 at 480 + 8 * 360 = 3360.
double Row(int r) { return 480 + (r - 1) * kHeight; }

// The threshold buttons: control name, full caption, short caption, code.
struct Threshold {
  const char* name;
  const char* caption;
  // Takes the place of the full caption once a threshold button is armed. It has no (*), because
  // the label that explains the mark then asks for the number instead.
  const char* shortCaption;
  RecodeCode code;
};
// The order carries meaning. An entry's index gives its row, the first two may take several
// variables, entries 2 and 3 depend on a level switch, and entries 5 to 7 are shut off for data
// types above 0. Reordering the table means changing those tests too.
constexpr std::array<Threshold, 8> kThresholds = {{
    {"Command7", "MAX transformation: x -> max(x,a)", "MAX Transformation: x -> Max(x,a)", RecodeCode::Max},
    {"Command8", "MIN transformation: x -> min(x,a)", "MIN transformation: x -> Min(x,a)", RecodeCode::Min},
    {"Command9", "Dummy =  I(x > a)  (*)", "Dummy = I(x>a)", RecodeCode::Above},
    {"Command10", "Dummy = I(x < a)  (*)", "Dummy = I(x<a)", RecodeCode::Below},
    {"Command14", "Dummy = I(x = a) (*)", "Dummy = I(x=a)", RecodeCode::Equal},
    {"Command15", "1 if x > a, missing value if not (*)", "1 if x > a, missing value if not", RecodeCode::OneIfAbove},
    {"Command16", "1 if x < a, missing value if not (*)", "1 if x < a, missing value if not", RecodeCode::OneIfBelow},
    {"Command17", "1 if x = a, missing value if not (*)", "1 if x = a, missing value if not", RecodeCode::OneIfEqual},
}};

// Loading reads the header, settles the missing value code for the session, lists the names and
// disables what does not fit the data. A button then records its choice in state_ and opens the
// next form with it; the exceptions are the constant, which is appended on the spot, the help
// buttons, and Cancel, which ends the module.
class Irecode : public ui::Form {
 public:
  explicit Irecode(const RecodeState& state) : Form("IRECODE"), state_(state) {
    move(0, 0, 9315, 6840);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9315, 375);
    Label0->setCaption(" Transformations of variables");
    // Makes a button of the common height and returns its address; the width can be given for the
    // small "?" buttons.
    auto button = [this](const char* name, double left, double top, const char* caption, double width = kWidth) {
      Control& b = add(Kind::CommandButton, name, left, top, width, kHeight);
      b.setCaption(caption);
      return &b;
    };
    Command1 = button("Command1", kLeft, Row(1), "Linear combination of variables");
    Command2 = button("Command2", kLeft, Row(2), "Multiplicative combination of variables");
    Command3 = button("Command3", kLeft, Row(3), "LOG transformation: x -> ln(x)");
    Command4 = button("Command4", kLeft, Row(4), "EXP transformation: x -> exp(x)");
    Command5 = button("Command5", kLeft, Row(5), "Constant  = 1 ");
    AddRandom = button("AddRandom", kLeft, Row(6), "Add random numbers to the data");
    Command6 = button("Command6", kLeft, Row(7), "Dummy = 1 for a subset of observations");
    Command11 = button("Command11", kLeft, Row(8), " x -> F(x), with F a customized function");
    Command21 = button("Command21", kLeft, Row(9), "x = missing value -> dummy = 0, x = 0");
    Command22 = button("Command22", kLeft + kWidth + 60, Row(9), "?", 360);
    Command12 = button("Command12", kLeft, 3960, "Time series transformations");
    for (std::size_t i = 0; i < kThresholds.size(); ++i)
      thresholds_[i] = button(kThresholds[i].name, kRight, Row(static_cast<int>(i) + 1), kThresholds[i].caption);
    // Command18 to Command20 stand beside rows 6 to 8, which are the three threshold buttons that
    // give a missing value where the condition fails.
    for (int i = 0; i < 3; ++i)
      help_[static_cast<std::size_t>(i)] =
          button(("Command" + std::to_string(18 + i)).c_str(), kRight + kWidth + 60, Row(6 + i), "?", 360);
    Label1 = &add(Kind::Label, "Label1", kRight, 3480, 2400, 360);
    Text2 = &add(Kind::TextBox, "Text2", kRight + 2520, 3420, 1480, 360);
    Command13 = button("Command13", kRight, 3960, "Cancel");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4560, 9000, 1935);
    Frame1->setCaption("Variables");
    List1 = &add(Kind::ListBox, "List1", 120, 300, 8760, 1500, Frame1);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    Command1->onClick = [this] { ChooseCombination(1, "linear", "IRECODELinComb"); };
    Command2->onClick = [this] { ChooseCombination(2, "multiplicative", "IRECODEMulComb"); };
    Command3->onClick = [this] { ChooseFor(RecodeCode::Log, 1, -1); };
    Command4->onClick = [this] { ChooseFor(RecodeCode::Exp, 1, -1); };
    Command5->onClick = [this] { AppendConstant(); };
    AddRandom->onClick = [this] {
      setMousePointer(11);
      ShowRecodeForm("IRECODERAN", state_);
    };
    Command6->onClick = [this] {
      state_.code = 6;
      setMousePointer(11);
      ShowRecodeForm("IRECODEDUM", state_);
    };
    Command11->onClick = [this] {
      setMousePointer(0);
      ShowRecodeForm("IRECODECUSTOM", state_);
    };
    // Exactly one variable can be chosen here, minimum and maximum both being 1, and the form to
    // follow is named in the call.
    Command21->onClick = [this] {
      ChooseVariables(state_, 1, 1, "x = missing value -> dummy = 0, x = 0. Select a variable to be transformed.",
                      "IRECODEMissing");
    };
    // Help topic 4 belongs to this button; the three beside the thresholds ask for topics 1 to 3,
    // their index plus one.
    Command22->onClick = [this] { ShowRecodeHelp(4, missingCode_); };
    for (std::size_t i = 0; i < help_.size(); ++i)
      help_[i]->onClick = [this, i] { ShowRecodeHelp(static_cast<int>(i) + 1, missingCode_); };
    Command12->onClick = [this] {
      state_.code = 0;
      setMousePointer(11);
      ShowRecodeForm("IRECODETS", state_);
    };
    for (std::size_t i = 0; i < kThresholds.size(); ++i) thresholds_[i]->onClick = [this, i] { ThresholdClick(i); };
    Command13->onClick = [] { EndModule(); };
  }

 private:
  // The order matters: the missing value code and the data type come from the header, so the
  // header is read before anything that depends on them.
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    const auto& sw = S().LevelSwitches;
    // Without this level switch the subset dummy, the two dummies for x > a and x < a, and the
    // note on (*) are disabled.
    if (sw[9] == 0)
      for (Control* c : {Command6, thresholds_[2], thresholds_[3], Label1}) c->setEnabled(false);
    if (sw[7] == 0) Command12->setEnabled(false);
    Label1->setCaption("(*) I(true) = 1, I(False) = 0");
    Text2->setText("");
    Text2->setVisible(false);

    header_ = ReadAndKeepCurrentHeader();
    // The code the new variables' missing values take: the data set's own,
    // or the suite's one code, written into the data set only with the
    // first variable appended.
    missingCode_ = header_.missingCode != 0 ? header_.missingCode : kDefaultMissingValueCode;
    // The forms for missing values, random numbers and the subset dummy take the code from the
    // session, so it has to be set here before any of them opens.
    S().MissingValueCode = missingCode_;
    ListVariables();
    state_.choice.a = 0;
    // A code of 0 or more shows that some transformation has been gone into, so leaving is then
    // called "Done". A negative code keeps "Cancel".
    if (state_.code >= 0) Command13->setCaption("Done");
    // The two groups exclude each other: data types above 0 lose the three thresholds that produce
    // missing values, the others lose the time series transformations.
    if (header_.dataType > 0) {
      for (std::size_t i = 5; i < 8; ++i) thresholds_[i]->setEnabled(false);
    } else {
      Command12->setEnabled(false);
    }
    if (state_.constantPresent) Command5->setEnabled(false);
    setMousePointer(0);
  }

  // The names into the list, and which calendar variables the data set holds.
  void ListVariables() {
    const auto names = ReadVariableNames(CurrentNamesFile(), header_.k);
    // The names are used right below, so the code relies on this call not coming back.
    if (!names) EndOnReadFailure(names.failure());
    List1->clear();
    const std::string trend = header_.dataType > 0 ? TrendName(ObservationLabel(1)) : std::string();
    for (const std::string& name : *names) {
      List1->addItem(name);
      const std::string t(TrimBlanks(name));
      if (t == "1") state_.constantPresent = true;
      if (header_.dataType > 0 && t == trend) state_.trendPresent = true;
      // One matching name is enough to raise the flag. With 4 periods per year a name is compared
      // with the dummy names of periods 1 to 4.
      if (header_.dataType > 1)
        for (int s = 1; s <= header_.periodsPerYear; ++s)
          if (t == SeasonalDummyName(s)) state_.seasonalDummiesPresent = true;
    }
    Command5->setEnabled(!state_.constantPresent);
  }

  void Form_Activate() {
    // Selecting the last row brings the end of the list into view, where the latest names stand.
    // With fewer than two rows nothing is selected.
    if (List1->listCount() >= 2) List1->setListIndex(List1->listCount() - 1);
    Label0->setCaption(" Transformations of variables");
    StyleTitleLabel(*this, *Label0);
  }

  // Records the code in both places, in the state and in the choice, then opens the selection with
  // the least and greatest number of variables.
  void ChooseFor(RecodeCode code, int minimum, int maximum) {
    state_.code = static_cast<int16_t>(code);
    state_.choice.code = code;
    setMousePointer(11);
    ChooseVariables(state_, minimum, maximum);
  }

  // Sets only the state's own code and leaves choice.code as it was; the two combinations go on to
  // a form of their own, named in the call.
  void ChooseCombination(int16_t code, const std::string& kind, const std::string& form) {
    state_.code = code;
    ChooseVariables(state_, 1, -1, "Select variables in the " + kind + " combination", form);
  }

  // Two clicks: the first arms the button and asks for a; the second (the
  // Enter key in the box) reads a and goes on to the selection.
  void ThresholdClick(std::size_t i) {
    Control* b = thresholds_[i];
    // The underline is the mark of an armed button. Clicking another threshold button finds it not
    // underlined, so that one is armed instead and the number typed so far is cleared.
    if (!b->fontUnderline()) {
      // Disarming all eight first ensures that at most one is underlined and default.
      for (std::size_t j = 0; j < kThresholds.size(); ++j) {
        thresholds_[j]->setCaption(kThresholds[j].shortCaption);
        thresholds_[j]->setFontUnderline(false);
        thresholds_[j]->setDefault(false);
      }
      b->setFontUnderline(true);
      // As the default button, the armed one is clicked by Enter in the box, which is how the
      // second click normally arrives.
      b->setDefault(true);
      Label1->setEnabled(true);
      Label1->setCaption("Enter a and hit ENTER:");
      Text2->setVisible(true);
      Text2->setText("");
      Text2->setFocus();
      return;
    }
    std::string text = Text2->text();
    const NumberEntry a = ParseNumber(text);
    if (a.cancelled) return;  // the box stays armed for another number
    state_.choice.a = a.value;
    // Shows the number as it was understood, before the form goes on.
    Text2->setText(std::string(TrimBlanks(NumToText(a.value))));
    // Index 0 and 1, MAX and MIN, pass -1 as the maximum; the other six allow a single variable.
    // For x > a, index 2, the limits are therefore 1 and 1.
    ChooseFor(kThresholds[i].code, 1, i < 2 ? -1 : 1);
  }

  // Adds a column of ones without leaving the menu, then brings the header, the list and the flags
  // up to date by itself.
  void AppendConstant() {
    setMousePointer(11);
    state_.code = 0;
    Command13->setCaption("Done");
    Command5->setEnabled(false);
    const Eigen::MatrixXd one = Eigen::MatrixXd::Ones(header_.n, 1);
    // The name "1" is what ListVariables looks for, so the constant is also recognised when the
    // data set is opened later. The flag is raised only if the merge reports success.
    if (MergeDataFiles(*this, *Label0, {"1"}, one, missingCode_)) state_.constantPresent = true;
    // The number of variables may have grown, and ListVariables reads as many names as header_.k
    // says. If the header cannot be read the old one is kept.
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    if (header) header_ = *header;
    ListVariables();
    // ListVariables has just enabled the button again if no constant was found; after an append
    // that failed it is to stay off on this form.
    if (!state_.constantPresent) Command5->setEnabled(false);
    setMousePointer(0);
  }

  RecodeState state_;
  DataSetHeader header_;
  double missingCode_ = kDefaultMissingValueCode;
  Control *Label0, *Label1, *Text2, *Frame1, *List1;
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *AddRandom, *Command6, *Command11, *Command21,
      *Command22, *Command12, *Command13;
  // Runs parallel to kThresholds: the same index means the same transformation.
  std::array<Control*, 8> thresholds_{};
  std::array<Control*, 3> help_{};
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecode(const RecodeState& state) { return std::make_unique<Irecode>(state); }

}  // namespace tav

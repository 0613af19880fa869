// URTest1: the form of the tests that take one lag order or truncation lag.
// It proposes [c.n^s] with c = 5 and s = .25, lets the user change c and s
// or type the value, never runs a test with more than its formulas serve,
// and appends the whole text to the output text after a completed run.
#include <cmath>
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// For text boxes and the result line, where the number stands without blanks around it. The
// captions that end in "n =" or "c =" use NumToText untrimmed and leave the spacing to it.
std::string Trimmed(double v) { return std::string(TrimBlanks(NumToText(v))); }

// Load offers the default, one of three buttons settles how the parameter is chosen, and Conduct
// checks it and runs the test. The choice isn't stored: Conduct reads it from whether Text4 is
// visible. An aborted run leaves completed_ empty, which decides where Command4 leads.
class URTest1 : public ui::Form {
 public:
  URTest1(UnitRootInputs in, ParameterTest test) : Form("URTest1"), in_(std::move(in)), test_(std::move(test)) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    const std::string L(1, test_.letter);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(test_.title);
    Label1 = &add(Kind::Label, "Label1", 120, 360, 3600, 300);
    Label1->setCaption("Time series to be tested  for a unit root:");
    Label6 = &add(Kind::Label, "Label6", 3840, 360, 5520, 300);
    Label6->setBackColor(kWhite);
    Label6->setBorderStyle(1);
    Text1 = &add(Kind::TextBox, "Text1", 120, 780, 9240, 3060);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Label2 = &add(Kind::Label, "Label2", 120, 3900, 9240, 300);
    auto button = [this](const char* name, const std::string& caption, double left, double top, double width) {
      return &AddCommandButton(*this, name, caption, left, top, width);
    };
    Command1 = button("Command1", "Use this " + L, 120, 4260, 2160);
    Command2 = button("Command2", "Choose new c and s", 2400, 4260, 2160);
    Command3 = button("Command3", "Choose another " + L, 4680, 4260, 2160);
    Command4 = button("Command4", "Cancel test", 6960, 4260, 2400);
    Label3 = &add(Kind::Label, "Label3", 120, 4800, 1500, 300);
    Label3->setCaption("Enter c (>0): ");
    Text2 = &add(Kind::TextBox, "Text2", 1680, 4770, 1200, 330);
    Label4 = &add(Kind::Label, "Label4", 3120, 4800, 1500, 300);
    Label4->setCaption("Enter s (> 0):");
    Text3 = &add(Kind::TextBox, "Text3", 4680, 4770, 1200, 330);
    Label5 = &add(Kind::Label, "Label5", 120, 5340, 1500, 300);
    Label5->setCaption(test_.letter == 'p' ? "Enter p:" : "Enter m (> 0):");
    Text4 = &add(Kind::TextBox, "Text4", 1680, 5310, 1200, 330);
    Command5 = button("Command5", "Conduct test", 4680, 5310, 2160);
    Command6 = button("Command6", "Oops!", 6960, 5310, 2400);
    // Never shown: its top, 5190, marks how far down Text1 may stretch once the entry fields are
    // gone, to a height of 5190 - 780 = 4410.
    Label7 = &add(Kind::Label, "Label7", 120, 5190, 100, 100);
    Label7->setVisible(false);

    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    // Text4 stays hidden here, so Conduct computes the parameter from the hidden c and s boxes,
    // which Load filled with 5 and .25.
    Command1->onClick = [this] { Chosen(); };
    Command2->onClick = [this] {
      for (Control* c : {Label3, Text2, Label4, Text3}) c->setVisible(true);
      Chosen();
      Text2->setFocus();
    };
    // Making Text4 visible is what switches Conduct from c and s to the typed value.
    Command3->onClick = [this] {
      Label5->setVisible(true);
      Text4->setVisible(true);
      Chosen();
      Text4->setFocus();
    };
    // Starts over with a new form instead of undoing the choice, so all entries return to their
    // defaults.
    Command6->onClick = [this] {
      setMousePointer(0);
      ShowUnitRootParameterForm(in_, test_);
    };
    // One button for both Cancel and Done. Only a completed run with a done handler goes on to
    // that handler; a cancelled or aborted one goes back to the main menu.
    Command4->onClick = [this] {
      if (completed_ && test_.done)
        test_.done(in_, *completed_);
      else
        ShowUnitRootMenu(in_);
    };
    Command5->onClick = [this] { Conduct(); };
  }

 private:
  int N() const { return static_cast<int>(in_.y.size()); }

  // [c.n^s], at most what the formulas serve.
  int Proposed(double c, double s) const {
    // With n = 100, c = 5 and s = .25, 5 * 3.162 = 15.81 gives 15, or 12 if the formulas serve no
    // more than 12. The limit is applied while the value is still a double, since a large c or s
    // could pass the range of int.
    const double v = std::trunc(c * std::pow(static_cast<double>(N()), s));
    return static_cast<int>(std::min(v, static_cast<double>(Largest())));
  }

  // A test without a limit of its own gets 32767, the same cap that Conduct puts on a typed value.
  int Largest() const { return test_.largestParameter ? test_.largestParameter(N()) : 32767; }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Label6);
    for (Control* c : {Text2, Text3, Text4, Label3, Label4, Label5, Command5, Command6}) c->setVisible(false);
    // Filled although hidden, because Conduct reads both boxes whenever Text4 isn't shown.
    Text2->setText("5");
    Text3->setText(".25");
    Label6->setCaption(in_.seriesName);
    Text1->setText(test_.description + kCrLf + kCrLf);
    const std::string L(1, test_.letter);
    const int p = Proposed(5, 0.25);
    Text4->setText(Trimmed(p));
    Label2->setCaption("Default value of " + L + ": " + L + " = [c.n^s], where n =" + NumToText(N()) +
                       ", c =" + NumToText(5) + " and s =" + NumToText(0.25) + " -> " + L + " =" + NumToText(p) +
                       (p < std::trunc(5 * std::pow(N(), 0.25)) ? " (the most the observations allow)" : ""));
    // With no parameter to choose, the test can be run at once. Conduct still computes a value
    // from the default c and s and passes it to run, but leaves its line out of the text.
    if (!test_.takesParameter) {
      for (Control* c : {Label2, Command1, Command2, Command3, Command6}) c->setVisible(false);
      Command5->setVisible(true);
      Command4->setTop(Command6->top());
      Text1->setHeight(Label7->top() - Text1->top());
    }
    // Comes after the block above, because it must also hide the Command5 that block shows. Only
    // Cancel is left then. A limit of 0 doesn't count as too few observations: the test can still
    // run with parameter 0.
    if (Largest() < 0) {
      for (Control* c : {Label2, Command1, Command2, Command3, Command5, Command6}) c->setVisible(false);
      Text1->setText(Text1->text() + "There are too few observations for this test." + kCrLf);
    }
    setMousePointer(0);
    show();
    if (Command1->visible()) Command1->setFocus();
  }

  // Closes the choice: the three buttons stay disabled until Oops! makes a new form.
  void Chosen() {
    for (Control* c : {Command1, Command2, Command3}) c->setEnabled(false);
    Command5->setVisible(true);
    Command6->setVisible(true);
  }

  void Conduct() {
    // Disabled first, so that a second click can't start another run; each refusal below enables
    // it again before it returns.
    Command5->setEnabled(false);
    const std::string L(1, test_.letter);
    int p = 0;
    std::string line;
    if (Text4->visible()) {
      std::string t = Text4->text();
      const NumberEntry v = TextToNum(t);
      if (v.cancelled) EndModule();
      const double r = std::nearbyint(v.value);  // ties to even
      // Zero, negative and NaN entries become 0, and large ones are cut to 32767 before the cast;
      // 2.5 was rounded to 2 and 3.5 to 4. The number is then written back, so the box shows what
      // is really used.
      p = r > 0 ? static_cast<int>(std::min(r, 32767.0)) : 0;
      Text4->setText(Trimmed(p));
      if (p > Largest()) {
        ShowMessage(
            "With " + std::to_string(N()) + " observations " + L + " can be at most " + std::to_string(Largest()) + ".",
            48, "Module " + ProgramName());
        Text4->setFocus();
        Command5->setEnabled(true);
        return;
      }
      line = L + " =" + Text4->text();
    } else {
      std::string ct = Text2->text();
      const NumberEntry c = TextToNum(ct);
      if (c.cancelled) EndModule();
      Text2->setText(Trimmed(c.value));
      std::string st = Text3->text();
      const NumberEntry s = TextToNum(st);
      if (s.cancelled) EndModule();
      Text3->setText(Trimmed(s.value));
      // Written as a negation so that NaN is refused as well. The box gets its default back and
      // nothing is run; the user has to press the button again.
      if (!(c.value > 0)) {
        Text2->setText("5");
        Text2->setFocus();
        Command5->setEnabled(true);
        return;
      }
      if (!(s.value > 0)) {
        Text3->setText(".25");
        Text3->setFocus();
        Command5->setEnabled(true);
        return;
      }
      p = Proposed(c.value, s.value);
      Text4->setText(Trimmed(p));
      line = L + " = " + Text4->text() + " = [c.n^s], where c=" + Text2->text() + ", s=" + Text3->text() +
             ", n=" + Trimmed(N());
      // Tells the user that the limit, not the formula, set the value: n = 50 with c = 5 and s =
      // .25 gives 13, but a limit of 10 makes p 10.
      if (p < std::trunc(c.value * std::pow(N(), s.value))) line += " (the most the observations allow)";
    }
    Label2->setCaption(line);
    std::string text = Text1->text();
    if (test_.takesParameter) text += kCrLf + line + kCrLf;
    // The run below blocks this thread, so the controls are hidden and the form is redrawn before
    // it starts.
    for (Control* c : {Label2, Label3, Label4, Label5, Text2, Text3, Text4, Command1, Command2, Command3, Command4,
                       Command5, Command6})
      c->setVisible(false);
    setMousePointer(11);
    refresh();
    const UnitRootRun run = test_.run(in_.y, in_.seriesName, p);
    setMousePointer(0);
    text += run.text;
    if (!run.warning.empty()) text += run.warning + kCrLf;
    // An aborted run shows its text and reason on the form only: nothing is appended to
    // OUTPUT.TXT, completed_ stays empty and the button keeps its caption "Cancel test".
    if (!run.abort.empty()) {
      text += run.abort + kCrLf;
      Text1->setText(text);
      Command4->setVisible(true);
      Command4->setFocus();
      return;
    }
    Text1->setText(text);
    Text1->setSelStart(static_cast<int>(text.size()));
    // Set only when the text was really written. The flag travels with in_ to the done handler or
    // the main menu, where it makes the View button visible.
    if (AppendUnitRootText(text)) in_.outputWritten = true;
    completed_ = run;
    Command4->setCaption("Done");
    Command4->setVisible(true);
    Command4->setTop(Command6->top());
    Text1->setHeight(Label7->top() - Text1->top());
    Command4->setFocus();
  }

  UnitRootInputs in_;
  ParameterTest test_;
  std::optional<UnitRootRun> completed_;
  Control *Label0, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Text1, *Text2, *Text3, *Text4;
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *Command6;
};

}  // namespace

// Copies both arguments into the maker; Oops! passes the members of the form that is being
// replaced.
void ShowUnitRootParameterForm(const UnitRootInputs& in, const ParameterTest& test) {
  ShowMainForm("URTest1", [in, test] { return std::make_unique<URTest1>(in, test); });
}

}  // namespace tav

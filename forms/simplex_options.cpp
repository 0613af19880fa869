/*
 * Shows an explanation of the simplex method above three entry boxes for r, m and the seed, and
 * edits the caller's SimplexSettings through a reference. Loading fills the boxes and the text
 * from those settings. The OK button checks the entries in turn and stores them together once all
 * are accepted. After that come the optional writes, to the output text and to the file of
 * defaults, and the form unloads itself.
 */
#include "forms/simplex_options.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/optim/simplex_explanation.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

std::string Shown(double v) { return std::string(TrimBlanks(NumToText(v))); }

// The number in a box, NaN when it is none (or the user cancelled the
// dialogue that asks again).
double Entered(Control& box) {
  // A cancelled dialogue and an unusable entry both come back as NaN, so the callers need one test
  // only: AcceptableSeed turns it into nullopt.
  std::string text = box.text();
  const NumberEntry entry = TextToNum(text);
  return entry.cancelled ? std::numeric_limits<double>::quiet_NaN() : entry.value;
}

// A seed is a whole number that fits 32 bits.
std::optional<uint32_t> AcceptableSeed(double v) {
  // The range is tested in negated form so that NaN, for which each comparison is false, is
  // refused too. It also comes before the cast, which is undefined for values outside the type.
  // 4294967295 passes; 4294967296, -1 and 12.5 do not.
  if (!(v >= 0 && v <= 4294967295.0) || v != std::floor(v)) return std::nullopt;
  return static_cast<uint32_t>(v);
}

class SimplexOptions : public ui::Form {
 public:
  // The form keeps the reference and no copy: what OK stores is at once in the settings of the
  // form that opened it.
  explicit SimplexOptions(SimplexSettings& settings) : Form(kSimplexOptionsForm), settings_(settings) {
    move(0, 0, 9480, 6795);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Simplex method: How it works, and stopping rules");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9195, 3495);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 4080, 9195, 315);
    Check1->setCaption("Write this text to file TAVOLIN.DAT/OUTPUT.TXT upon clicking 'Stopping rules OK'");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4500, 9195, 2055);
    Frame1->setCaption("Change stopping rules");
    Label1 = &add(Kind::Label, "Label1", 240, 420, 600, 285, Frame1);
    Label1->setCaption("r =");
    Text2 = &add(Kind::TextBox, "Text2", 900, 360, 1815, 345, Frame1);
    Label2 = &add(Kind::Label, "Label2", 240, 900, 600, 285, Frame1);
    Label2->setCaption("m =");
    Text3 = &add(Kind::TextBox, "Text3", 900, 840, 1815, 345, Frame1);
    Label3 = &add(Kind::Label, "Label3", 3000, 420, 6015, 285, Frame1);
    Label3->setCaption("You have to choose r between 0 and 1, and m larger than 1");
    Check2 = &add(Kind::CheckBox, "Check2", 3000, 900, 3495, 315, Frame1);
    Check2->setCaption("Make r and m default");
    Label4 = &add(Kind::Label, "Label4", 240, 1380, 660, 285, Frame1);
    Label4->setCaption("seed");
    Text4 = &add(Kind::TextBox, "Text4", 900, 1320, 1815, 345, Frame1);
    Command1 = &add(Kind::CommandButton, "Command1", 3000, 1440, 2895, 435, Frame1);
    Command1->setCaption("Stopping rules OK");

    onLoad = [this] { SetUpSimplexOptionsForm(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(" Simplex method: How it works, and stopping rules");
        StyleTitleLabel(*this, *Label0);
        Text2->setFocus();
      }
    };
    Command1->onClick = [this] { AcceptStoppingRules(); };
  }

 private:
  void SetUpSimplexOptionsForm() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text1, Text2, Text3, Text4, Label1}) ApplyListFont(*c);
    const SimplexSettings& s = settings_;
    Text2->setText(Shown(s.rules.r));
    Text3->setText(Shown(s.rules.m));
    Text4->setText(std::to_string(s.seed));
    Frame1->setEnabled(true);
    // maximize and randomStart are number flags that count as set only at the value 1.
    Text1->setText(SimplexExplanation({s.maximize == 1, ProgramName(), s.rules.r, s.rules.m, s.randomStart == 1}));
  }

  // Each refused entry puts the stored value back in its box, moves the focus there and returns
  // with the settings untouched. An entry of r = 0.001 with a bad m therefore changes neither; the
  // accepted text of r stays in its box for the next try.
  void AcceptStoppingRules() {
    SimplexSettings& s = settings_;
    const double r = Entered(*Text2);
    if (!StoppingThresholdAcceptable(r)) {
      Text2->setText(Shown(s.rules.r));
      Text2->setFocus();
      return;
    }
    const std::optional<double> m = AcceptableIterationLimit(Entered(*Text3));
    if (!m) {
      Text3->setText(Shown(s.rules.m));
      Text3->setFocus();
      return;
    }
    const std::optional<uint32_t> seed = AcceptableSeed(Entered(*Text4));
    if (!seed) {
      Text4->setText(std::to_string(s.seed));
      Text4->setFocus();
      return;
    }
    // The first change to the settings; r, m and seed have all passed by now, so the run cannot
    // get a mixture of new and refused values.
    s.rules = {r, *m};
    s.seed = *seed;
    // The boxes are rewritten from what was stored, which for m is the value
    // AcceptableIterationLimit returned and not the text typed.
    Text2->setText(Shown(s.rules.r));
    Text3->setText(Shown(s.rules.m));
    Frame1->setEnabled(false);
    ui::SetScreenMousePointer(11);
    if (Check1->value() == 1) {
      const OutputAppend appended = WriteSimplexTextToOutput(Text1->text());
      SayUnappendedText(appended, "The text", "Module " + ProgramName());
    }
    // The defaults are written only when the box is ticked, and a message appears only when that
    // write fails. The new rules hold for this run either way, since they were stored above.
    if (Check2->value() == 1 && !WriteSimplexStoppingRules(S().WorkFolder, s.rules))
      model_forms::ReportUnwrittenFile(std::filesystem::path(S().WorkFolder) / kSimplexStopFile);
    // The frame's timer hands both slots to its refocusing calls, so they are emptied before the
    // form goes.
    Display().SideSlot = {};
    Display().FirstSideSlot = {};
    ui::SetScreenMousePointer(0);
    unload();
  }

  SimplexSettings& settings_;
  Control *Label0, *Text1, *Check1, *Frame1, *Label1, *Text2, *Label2, *Text3, *Label3, *Check2, *Label4, *Text4,
      *Command1;
};

}  // namespace

void ShowSimplexOptions(SimplexSettings& settings) {
  ShowFormFullSize(kSimplexOptionsForm, [&settings] { return std::make_unique<SimplexOptions>(settings); });
}

}  // namespace tav

// Quantile4: the quantile index in whole percent (10 to 90 freely, 1 to 99
// after a question), the constant c of the window width of the density
// estimate, whether s is fixed at 1, and whether the results show the
// variance matrix. "Options OK" writes QUANTILE.TMP and shows Quantile5.
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/quantile_options_file.h"
#include "forms/model_form_support.h"
#include "regression/quantile/QUANTILE/start_quantile.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using model_forms::Guarded;
using ui::Control;
using ui::Kind;

// Both of these texts are only shown; no code reads them back, unlike the two button captions
// below.
const char* const kModelLine =
    "Quantile regression model: y(t) = b'x(t) + u(t), where P[u(t) <0 | x(t)] = q, with q the quantile index.";
const char* const kExplanation =
    "The asymptotic variance matrix of the estimated quantile regression parameter vector b depends on the value "
    "f(0) of the error density f(u) at u = 0. This value f(0) will be estimated on the basis of the estimated "
    "residuals by using a kernel density estimator with standard normal kernel and window width h = c.s.n^(-1/5), "
    "where s is the smaller of the standard deviation and the interquartile range / 1.34 of the estimated "
    "residuals, and c is a constant. The default value of c is 1. You may change the value of c in the box below "
    "and/or set s = 1. "
    "However, this can also be done afterwards, on the basis of the plot of the kernel density estimator of f(u).";
// These two captions also hold state. The button names the action it offers, so "Set s=1" on show
// means s is not fixed, and "Don't set s=1" means it is. The toggle and OptionsOk both compare
// against these constants, so the button must not be given any other text.
const char* const kSetS = "Set s=1";
const char* const kDontSetS = "Don't set s=1";

// The form keeps its choices in its controls, not in fields: the quantile in Label2's caption, c
// in Text1, the choice of s in Command5's caption and the variance matrix in Check1. Code that
// changes one of these for show also changes what OptionsOk writes.
class Quantile4 : public ui::Form {
 public:
  Quantile4() : Form("Quantile4") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 255);
    Label0->setCaption(" Quantile regression options");
    Label6 = &add(Kind::Label, "Label6", 240, 600, 9000, 495);
    Label6->setCaption(kModelLine);
    Label6->setWordWrap(true);
    Label1 = &add(Kind::Label, "Label1", 240, 1200, 1335, 255);
    Label1->setCaption("q x 100% =");
    Label2 = &add(Kind::Label, "Label2", 1680, 1200, 615, 255);
    Label3 = &add(Kind::Label, "Label3", 3120, 1200, 1575, 255);
    Label3->setCaption("Minimum =10%");
    Label4 = &add(Kind::Label, "Label4", 4800, 1200, 1575, 255);
    Label4->setCaption("Maximum = 90%");
    Command1 = &add(Kind::CommandButton, "Command1", 240, 1560, 1935, 375);
    Command1->setCaption("Quantile 1% up");
    Command2 = &add(Kind::CommandButton, "Command2", 2520, 1560, 1935, 375);
    Command2->setCaption("Quantile 1% down");
    Command3 = &add(Kind::CommandButton, "Command3", 5040, 1560, 1935, 375);
    Command3->setCaption("Options OK");
    Command4 = &add(Kind::CommandButton, "Command4", 7320, 1560, 1935, 375);
    Command4->setCaption("Cancel");
    Label5 = &add(Kind::Label, "Label5", 240, 2040, 9000, 2295);
    Label5->setWordWrap(true);
    Label5->setBackColor(kWhite);
    Label5->setBorderStyle(1);
    Label7 = &add(Kind::Label, "Label7", 240, 4680, 375, 255);
    Label7->setCaption("c =");
    Text1 = &add(Kind::TextBox, "Text1", 600, 4630, 1335, 360);
    Label8 = &add(Kind::Label, "Label8", 2400, 4680, 1335, 255);
    Label8->setCaption("Choose c > 0!");
    Label8->setForeColor(kTextRed);
    Command5 = &add(Kind::CommandButton, "Command5", 7320, 4640, 1935, 375);
    Command5->setCaption(kSetS);
    Check1 = &add(Kind::CheckBox, "Check1", 240, 5280, 9000, 495);
    Check1->setCaption("Display the variance matrix of the estimated coefficients");

    // Label2 has no caption until this has run, so Percent, Step and OptionsOk depend on it.
    // Loading sets q and c back to 50 and 1 and hides the warning, but leaves Command5 and Check1
    // as they were.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Label2->setCaption("50");
      Text1->setText("1");
      Label5->setCaption(kExplanation);
      Label8->setVisible(false);
      show();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Guarded([this] { Step(+1); }); };
    Command2->onClick = [this] { Guarded([this] { Step(-1); }); };
    Command5->onClick = [this] { Command5->setCaption(Command5->caption() == kSetS ? kDontSetS : kSetS); };
    Command3->onClick = [this] { Guarded([this] { OptionsOk(); }); };
    Command4->onClick = [] { RestartVariableSelection(); };
  }

 private:
  std::string Title() const { return std::string(TrimBlanks(Label0->caption())); }
  // Only onLoad and Step write this caption, both as a whole number, so the cast drops nothing.
  int Percent() const { return static_cast<int>(ReadNumber(Label2->caption()).value); }

  // Beyond 10 % and 90 % the tail beyond the quantile holds few
  // observations: the estimate and the density at zero then rest on few
  // residuals. The program computes them all the same, so it only asks.
  void Step(int direction) {
    int p = Percent();
    if (direction > 0) {
      // The hard limit is tested before the question, so at 99 the user gets the refusal alone.
      if (p >= 99) {
        ShowMessage("You cannot increase q beyond 0.99 !", 0, Title());
        return;
      }
      // The question comes at each step that lands above 90, not just at the first: 89 to 90
      // passes silently, 90 to 91 asks and 91 to 92 asks again. Stepping back from 95 to 94 asks
      // nothing, since the other branch looks only at the lower bound. Any answer but 6 leaves the
      // caption as it was.
      if (p + 1 > 90 &&
          MessageBox("The current maximum quantile index q is set to 0.9. For larger values few observations lie "
                     "above the quantile (depending on the sample size), so the estimates rest on few observations. "
                     "Are you sure that you want to increase q beyond 0.9?",
                     4, Title()) != 6)
        return;
      p = std::min(p + 1, 99);
    } else {
      if (p <= 1) {
        ShowMessage("You cannot decrease q below 0.01 !", 0, Title());
        return;
      }
      // The mirror of the upper bound: 11 to 10 is silent, 10 to 9 asks.
      if (p - 1 < 10 &&
          MessageBox("The current minimum quantile index q is set to 0.1. For smaller values few observations lie "
                     "below the quantile (depending on the sample size), so the estimates rest on few observations. "
                     "Are you sure that you want to decrease q below 0.1?",
                     4, Title()) != 6)
        return;
      p = std::max(p - 1, 1);
    }
    Label2->setCaption(std::string(TrimBlanks(NumToText(p))));
  }

  // The options file has to be written before Quantile5 is shown, because that form reads it while
  // loading and again for the run. A refused c returns before anything is written.
  void OptionsOk() {
    const int p = Percent();
    std::string text = Text1->text();
    const NumberEntry c = TextToNum(text);
    if (c.cancelled) {
      EndModule();
      return;
    }
    // The box is rewritten with the number as it was understood, so that the user sees the value
    // that goes into the file.
    Text1->setText(std::string(TrimBlanks(NumToText(c.value))));
    // Put as "not greater than zero" so that a NaN is refused along with zero and negative
    // numbers. An entry of -2 shows the warning and puts 1 in the box; the options are not
    // accepted until the button is pressed again. The warning then stays until the form is loaded
    // anew.
    if (!(c.value > 0)) {
      Label8->setVisible(true);
      Text1->setText("1");
      Text1->setFocus();
      return;
    }
    // The file holds q as a fraction: a caption of 25 is stored as 0.25, and the readers turn it
    // back with QuantilePercent.
    const QuantileOptions options{p / 100.0, c.value, Command5->caption() == kDontSetS};
    if (!WriteQuantileOptions(DataFolderFile(kQuantileOptionsFileName), options)) {
      model_forms::ReportUnwritten(kQuantileOptionsFileName);
      return;
    }
    // The check box does not go into the file; it travels from form to form in QuantileInputs.
    ShowQuantile5({.showVarianceMatrix = Check1->value() == 1});
  }

  // Set in the constructor from the references that add returns; this class never deletes them.
  Control *Label0, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *Text1, *Check1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeQuantile4() { return std::make_unique<Quantile4>(); }

}  // namespace tav

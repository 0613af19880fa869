// SelModVar: the summary of the model's variables and of the observations it
// can use, shown before a program's own model form when its chain names it.
// It refuses to go on when the model has no regressor, and for time series
// when the observations in use have missing values in between; the chosen
// sample is fitted into the model's range. Continue passes the summary on as
// the selection summary and shows the form the model settings name.
#include "common/form_display.h"
#include "common/model_observation_range.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/model_form_support.h"
#include "forms/observation_label.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav::model_forms {
namespace {

using ui::Control;
using ui::Kind;

// An observation as the summary names it: its label when that reads as the
// observation's number, else the number with the label ("1 (=1950)").
std::string Named(int t) {
  std::string label(TrimBlanks(ObservationLabel(t)));
  const NumberReading r = ReadNumber(label);
  if (r.valid && r.value == t) return label;
  return Whole(t) + " (=" + label + ")";
}

class SelModVar : public ui::Form {
 public:
  SelModVar() : Form("SelModVar") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6975, 255);
    Text1 = &add(Kind::TextBox, "Text1", 120, 600, 9000, 4935);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Command2 = &add(Kind::CommandButton, "Command2", 4560, 5760, 2172, 372);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 6960, 5760, 2172, 372);
    Command1->setCaption("Continue");
    Command1->setDefault(true);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Label0->setCaption(ModelSet().InstrumentsMode == 1 ? " Model variables, inclusive instrumental variables"
                                                         : " Model variables");
      Command1->setEnabled(false);
    };
    onActivate = [this] {
      if (FirstActivation()) Guarded([this] { ShowModelSummary(); });
    };
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      setMousePointer(11);
      Sel().SelectionSummary = Text1->text();
      setMousePointer(0);
      const std::string next = ModelSet().FormAfterModelVariables.Resolve();
      if (!next.empty()) ShowFormByName(next);
    };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void ShowModelSummary() {
    StyleTitleLabel(*this, *Label0);
    setMousePointer(11);
    std::string t;
    auto line = [&t](const std::string& s) { t += s + "\r\n"; };
    const int m = IndexCount(), k = RegressorCount();
    const bool instruments = ModelSet().InstrumentsMode == 1;
    const bool timeSeries = S().DataType > 0;
    line(m == 1 ? "Dependent (Y) variable:" : "Dependent (Y) variables:");
    for (int i = 1; i <= m; ++i)
      line(m == 1 ? "     y = " + IndexedVariableName(i) : "     y(" + Whole(i) + ") = " + IndexedVariableName(i));
    auto finish = [this, &t] {
      Text1->setText(t);
      setMousePointer(0);
      show();
    };
    if (k == 0) {
      line("No model for y has been specified!");
      finish();
      return;
    }
    if (instruments)
      line(k == 1 ? "Explanatory (X) variable and/orinstrumental variable:"
                  : "Explanatory (X) variables, including instrumental variables:");
    else
      line(k == 1 ? "Explanatory (X) variable:" : "Explanatory (X) variables:");
    for (int i = 1; i <= k; ++i) line("     x(" + Whole(i) + ") = " + RegressorName(i));
    const SystemData d = CurrentSystemData();
    const int t1 = FirstModelObservation(d), t2 = LastModelObservation(d);
    int first = t1, last = t2;
    const int g = ModelGapCount(d, false, first, last);
    line("");
    line("Available observations: t =" + Named(t1) + " ->" + Named(t2));
    if (g >= 1) {
      line("minus" + NumToText(g) + " missing values in between");
      if (timeSeries) {
        line("The latter is not allowed for time series!");
        Command1->setVisible(false);
        finish();
        return;
      }
    }
    line("Number of available observations =" + NumToText(t2 - t1 + 1 - g));
    SelectionSettings& sel = Sel();
    if (sel.FirstChosenObs == t1 && sel.LastChosenObs == t2) {
      line("= Chosen");
    } else {
      const int gs = ModelGapCount(d, true, sel.FirstChosenObs, sel.LastChosenObs);
      const int s1 = sel.FirstChosenObs, s2 = sel.LastChosenObs;
      line("");
      line("Chosen subsample: t =" + Named(s1) + " ->" + Named(s2));
      if (gs > 0) {
        line("minus" + NumToText(gs) + " missing values in between");
        if (timeSeries) {
          line("The latter is not allowed for time series!");
          finish();
          return;
        }
      }
      if (s2 < s1) {
        line("The chosen subsample holds no usable observation!");
        finish();
        return;
      }
      line("Effective number of observations =" + NumToText(s2 - s1 + 1 - gs));
    }
    Command1->setEnabled(true);
    finish();
  }

  Control *Label0, *Text1, *Command2, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelModVar() { return std::make_unique<SelModVar>(); }

}  // namespace tav::model_forms

// SelvarYInfo: describes each dependent variable over the chosen sample,
// classifies a single one (dummy, integer valued, nonnegative with zeros,
// continuous) and advises on the model; refuses a constant variable, and
// the variables the discrete-choice and Tobit programs cannot take.
#include <algorithm>
#include <cmath>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/observation_availability.h"
#include "forms/observation_label.h"
#include "forms/selection_form_support.h"
#include "num/descriptive/y_characteristics.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/descriptive/y_information.h"

namespace tav::selection_forms {
namespace {

using ui::Control;
using ui::Kind;

// Activation fills List2 with the description of each variable in turn, and Continue copies those
// lines into the summary for later forms. A refusal disables Continue, so a description that broke
// off halfway is not passed on.
class SelvarYInfo : public ui::Form {
 public:
  SelvarYInfo() : Form("SelvarYInfo") {
    move(0, 0, 9480, 6540);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 375);
    Label0->setCaption(" Characteristics of the dependent variables");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 2000, 255);
    Label1->setCaption("Variables:");
    List1 = &add(Kind::ListBox, "List1", 120, 720, 8800, 1740);
    Label3 = &add(Kind::Label, "Label3", 120, 2520, 2000, 255);
    Label3->setCaption("Characteristics:");
    List2 = &add(Kind::ListBox, "List2", 120, 2760, 8800, 2700);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 2055, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 6840, 5640, 2055, 375);
    Command1->setCaption("Continue");
    Command1->setDefault(true);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      ApplyListFont(*List2);
      Label1->setAutoSize(true);
      Label3->setAutoSize(true);
      AlignRightEdges(*Command1, *List1);
    };
    // The work waits for the first activation, and later activations do not repeat it, so the
    // lists are not rebuilt when the user returns to the form.
    onActivate = [this] {
      if (FirstActivation()) Guarded([this] { DescribeDependentVariables(); });
    };
    Command1->onClick = [this] { Guarded([this] { AcceptDependentVariables(); }); };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  // Leaves the form standing with what List2 shows so far, but with no way forward. With
  // focusBack, Back also becomes the default button, so that Enter no longer points at the
  // disabled Continue. Both mouse pointers are reset because DescribeDependentVariables set both
  // to the hourglass and returns right after this call.
  void Refused(bool focusBack) {
    Command1->setEnabled(false);
    if (focusBack) {
      Command1->setDefault(false);
      Command2->setDefault(true);
      Command2->setFocus();
    }
    setMousePointer(0);
    ui::SetScreenMousePointer(0);
  }

  void DescribeDependentVariables() {
    const SelectionSettings& sel = Sel();
    setMousePointer(11);
    const std::string title(TrimBlanks(sel.YInfoTitle));
    Label0->setCaption(title.empty() ? " Characteristics of the dependent variables" : " " + title);
    StyleTitleLabel(*this, *Label0);
    List1->clear();
    List2->clear();
    const int k = IndexCount();
    std::vector<int> positions;
    // List1 and positions are filled in step: entry i - 1 of each belongs to dependent variable i.
    // The loop below relies on this to pair a name with its data.
    for (int i = 1; i <= k; ++i) {
      List1->addItem(std::string(TrimBlanks(IndexedVariableName(i))));
      positions.push_back(IndexPosition(i));
    }
    if (k == 1) {
      Label1->setCaption("Dependent variable:");
      Label0->setCaption(" Characteristics of the dependent variable");
    }
    const int f = sel.FirstChosenObs, l = sel.LastChosenObs;
    const int validFirst = FirstValidYObservation(), validLast = LastValidYObservation();
    ui::SetScreenMousePointer(11);

    const double code = S().MissingValueCode;
    const ObservationDating dating = SessionDating();
    const YAdvice advice = CurrentTraits().yAdvice;
    for (int i = 1; i <= k; ++i) {
      // All observations from f to l are taken, missing ones included; DescribeY gets the missing
      // value code along with them. With f = 3 and l = 7 it receives five values.
      std::vector<double> values;
      for (int t = f; t <= l; ++t) values.push_back(SelectedDataValue(t, positions[static_cast<size_t>(i - 1)]));
      const YCharacteristics c = DescribeY(values, code);
      const std::string name = List1->list(i - 1);
      // A constant variable ends the program before anything about it is listed. The test on c.n
      // leaves a variable without valid observations to the refusal further down, which keeps the
      // form open.
      if (c.n > 0 && c.isConstant()) RefuseConstant(name, c);

      List2->addItem(name);
      if (dating.broken()) {
        ShowBrokenHeaderMessage();
        EndModule();
      }
      // The observation lines are added before the test for c.n == 0, so that the user still sees
      // the sample when the variable is refused for having no valid observation.
      for (const std::string& line : ObservationLines(f, l, validFirst, validLast, c.n, dating)) List2->addItem(line);
      if (c.n == 0) {
        Refused(true);
        return;
      }
      for (const std::string& line : StatisticsLines(c)) List2->addItem(line);
      // The verdict depends on the number of dependent variables as well as on the data. Its lines
      // are listed before the refusal is acted on, so the reason stays visible in List2.
      const YVerdict verdict = AdviseY(c, k, advice);
      for (const std::string& line : verdict.lines) List2->addItem(line);
      if (verdict.refused) {
        Refused(advice == YAdvice::Tobit);
        // The extra information comes with the first such refusal only. The count is raised before
        // the callback is tested, so it goes up even when no callback is set.
        if (verdict.tobitInfo && ++Sel().TobitRefusalCount == 1 && Sel().TobitRefusalInfo) Sel().TobitRefusalInfo();
        return;
      }
    }
    setMousePointer(0);
    ui::SetScreenMousePointer(0);
    if (CurrentTraits().acceptYInfoAtOnce) {
      // Posted, so that Continue is clicked after this handler has ended; the lookup by name
      // covers a form unloaded before then.
      ui::Post([] {
        if (ui::Form* f = ui::LoadedForm("SelvarYInfo"); f && f->isLoaded())
          if (Control* c = f->find("Command1")) c->click();
      });
      return;
    }
    Command1->setFocus();
  }

  // Does not return: EndModule follows the message, so the caller needs no branch after it.
  [[noreturn]] static void RefuseConstant(const std::string& name, const YCharacteristics& c) {
    const std::string program = ProgramName();
    auto num = [](double v) { return std::string(TrimBlanks(NumToText(v))); };
    std::string text = "Variable \"" + name + "\" is ";
    // isConstant also holds for a spread too small to count. Minimum and maximum both 2 give
    // "constant (2)"; any positive difference gives "almost constant" with both values.
    if (c.maximum - c.minimum > 0)
      text += "almost constant (min = " + num(c.minimum) + ", max = " + num(c.maximum) + ")!";
    else
      text += "constant (" + num(c.minimum) + ")!";
    text += "\r\nModule " + program + " will be terminated.";
    ShowMessage(text, 0, "Error in module " + program);
    EndModule();
  }

  void AcceptDependentVariables() {
    setMousePointer(11);
    const int k = IndexCount();
    std::string summary = k == 1 ? "Dependent variable:\r\n" : "Dependent variables:\r\n";
    for (int i = 1; i <= k; ++i) {
      const std::string name = SelectedVariableName(IndexPosition(i));
      // One variable is written as "Y = name", several as "Y(1) = name", "Y(2) = name" and so on,
      // numbered in index order.
      summary += k == 1 ? "Y = " + name : "Y(" + std::to_string(i) + ") = " + name;
      summary += "\r\n";
    }
    summary += "\r\nCharacteristics:\r\n";
    for (int i = 0; i < List2->listCount(); ++i) summary += List2->list(i) + "\r\n";
    Sel().SelectionSummary = summary;
    // For these data types each dependent variable gets an empty lag list with count 0. The store
    // is reset before it is set, and both vectors have k entries, one for each variable.
    if (S().DataType > 0) {
      LagLists none;
      none.counts.assign(static_cast<size_t>(k), 0);
      none.lags.assign(static_cast<size_t>(k), {});
      YLagStore(kReset, none);
      YLagStore(kSet, none);
    }
    // Comes last, so that the summary and the lag lists are in place when the next form opens.
    ShowFormByName(Sel().YInfoNextForm);
  }

  Control *Label0, *Label1, *List1, *Label3, *List2, *Command2, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelvarYInfo() { return std::make_unique<SelvarYInfo>(); }

}  // namespace tav::selection_forms

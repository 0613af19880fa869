// ASSOCTAB2: computes on its first activation; Done appends the text to the
// output text when asked, Redo shows it again in the other notation.
#include "analysis/descriptive/ASSOCTAB/assoctab2.h"

#include "analysis/descriptive/viewing_session.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "common/symmetric_eigen_messages.h"
#include "files/codepage.h"
#include "forms/model_form_support.h"
#include "forms/observation_availability.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/descriptive/association_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Outlives the window: Redo loads it afresh in the other notation.
bool& FixedNotation() {
  static bool fixed = false;
  return fixed;
}

std::string RangeLine(const std::string& head, int t) {
  const std::string label = InformativeLabel(t);
  return head + NumToText(t) + " " + (label.empty() ? std::string() : "(=" + label + ")");
}

class Assoctab2 : public ui::Form {
 public:
  Assoctab2() : Form("ASSOCTAB2") {
    move(0, 0, 9480, 6675);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(
        " Sample second moments, variance and correlation matrices and their eigenvalues and eigenvectors");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 5175);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5760, 5055, 375);
    Check1->setCaption("Write the results to output file OUTPUT.TXT ");
    Check2 = &add(Kind::CheckBox, "Check2", 120, 6120, 5055, 255);
    Command1 = &add(Kind::CommandButton, "Command1", 7320, 5760, 1815, 375);
    Command1->setCaption("Done");

    onLoad = [this] { FormLoad(); };
    onActivate = [this] {
      if (FirstActivation()) Compute();
    };
    Check2->onClick = [this] {
      if (Check2->value() == 1) {
        Check1->setValue(0);
        Command1->setCaption("Redo");
      } else {
        Command1->setCaption("Done");
      }
    };
    Command1->onClick = [this] { Command1Click(); };
  }

 private:
  void FormLoad() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Check2->setCaption(FixedNotation() ? "Redo in floating point notation" : "Redo without floating point notation");
    const SelectionSettings& sel = Sel();
    first_ = sel.FirstChosenObs;
    last_ = sel.LastChosenObs;
  }

  void Compute() {
    StyleTitleLabel(*this, *Label0);
    setMousePointer(11);
    AssociationInput in;
    for (int i = 1; i <= SelectedVariableCount(); ++i)
      in.names.push_back(std::string(TrimBlanks(SelectedVariableName(i))));
    in.rangeLines = {RangeLine("First chosen observation: t =", first_),
                     RangeLine("Last chosen observation: t =", last_)};
    in.matrices = ComputeMomentMatrices(CompleteObservations(first_, last_));
    in.fixedNotation = FixedNotation();
    if (in.matrices.status == NumericStatus::Success) {
      if (in.matrices.momentsInRange) in.eigen[0] = SymmetricEigenWithWarning(in.matrices.moments);
      if (in.matrices.varianceInRange) in.eigen[1] = SymmetricEigenWithWarning(in.matrices.variance);
      if (in.matrices.correlationComputable) in.eigen[2] = SymmetricEigenWithWarning(in.matrices.correlation);
    }
    Text1->setText(AssociationText(in));
    setMousePointer(0);
    show();
    Command1->setFocus();
  }

  // Disabled at once, so a second click cannot write or reload twice.
  void Command1Click() {
    Command1->setEnabled(false);
    if (Command1->caption() == "Redo") {
      FixedNotation() = !FixedNotation();
      // From the event loop: the window must not be unloaded under its own handler.
      ui::Post([] { ShowFormByName("ASSOCTAB2"); });
      return;
    }
    if (Check1->value() == 1) AppendToOutput();
    RestartVariableSelection();
  }

  void AppendToOutput() {
    const OutputAppend appended = AppendSessionText(
        Utf8ToCp1252("\r\nCorrelation matrix and its eigenvalues and eigenvectors\r\n\r\n" + Text1->text() + "\r\n"));
    SayUnappendedText(appended, "The text", "Module " + ProgramName());
  }

  int first_ = 0, last_ = 0;
  Control *Label0, *Text1, *Check1, *Check2, *Command1;
};

}  // namespace

void StartAssoctab() {
  FixedNotation() = false;
  StartViewingProgram({.minimum = 2,
                       .maximum = -1,
                       .variablesTitle = "Select the variables to be correlated",
                       .observationsTitle = "Select the variables to be correlated",
                       .firstForm = "ASSOCTAB2"});
}

void RegisterAssoctabForms() {
  RegisterSelectionForms();
  ui::RegisterForm("ASSOCTAB2", MakeAssoctab2);
}

std::unique_ptr<ui::Form> MakeAssoctab2() { return std::make_unique<Assoctab2>(); }

}  // namespace tav

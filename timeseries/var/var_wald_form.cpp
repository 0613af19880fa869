/*
 * Runs joint significance tests on the estimates of a fitted system: the user marks parameters in
 * a list and gets a Wald statistic for the hypothesis that they are all zero. ShowVarWaldTests
 * translates a VAR model into JointWaldInputs, and ShowJointWaldTests opens the form on a copy of
 * them. The hand-over file is read twice, for the labels when the form loads and for the numbers
 * when a test runs, so it has to stay in place between the two. The model text in the form's
 * inputs is the shared state: tests extend it, and the callbacks for leaving receive it.
 */
#include "timeseries/var/var_wald_form.h"

#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session_header.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "files/output_text_file.h"
#include "files/svar_files.h"
#include "files/var_files.h"
#include "forms/kept_on_leaving.h"
#include "forms/unappended_text.h"
#include "num/regression/linear_restrictions.h"
#include "platform/ui.h"
#include "regression/postfit/restriction_dialogue.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/regression/restriction_text.h"
#include "timeseries/var/var_forms.h"

namespace tav {
namespace {

using ui::Control;

constexpr const char* kTitle = " Tests of joint significance";
constexpr const char* kStructuralTitle = " Tests of joint significance of structural VAR parameters";

// The title set here is a general one; the first activation replaces it with the title from the
// inputs.
RestrictionDialogueLayout Layout(const JointWaldInputs& in) {
  RestrictionDialogueLayout l;
  l.formName = in.formName;
  l.title = kTitle;
  l.oopsCaption = "Respecify the model";
  l.backCaption = "Again";
  l.leaveCaption = "Continue";
  l.moreTests = false;
  l.modelScrollBars = 2;
  l.modelLocked = true;
  return l;
}

class JointWaldForm : public RestrictionDialogue {
 public:
  // Layout(in) still sees the full inputs, because a base class is initialised before the members
  // and the move into in_ therefore comes second.
  explicit JointWaldForm(JointWaldInputs in) : RestrictionDialogue(Layout(in)), in_(std::move(in)) {
    onLoad = [this] { Load(); };
    // note_ gets its text in Load, so the title is put together at the first activation. Later
    // activations return at once and leave a caption set by Test alone.
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(in_.title + note_);
      StyleTitleLabel(*this, *Label0);
    };
    // Only the joint test is offered here: a mark never brings up the
    // dialogue's linear restrictions.
    List1->onDblClick = [this] {
      Mark();
      Command3->setVisible(false);
    };
    Command1->onClick = [this] { Test(); };
    Command2->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      if (in_.next) in_.next(in_.modelText);
    };
    // The new form receives in_ with the model text as grown so far, so tests made one after
    // another with Again collect in one text.
    Command7->onClick = [this] {
      kept_.Release();
      ShowJointWaldTests(in_);
    };
    Command5->onClick = [this] { Respecify(); };
  }

 private:
  std::filesystem::path InputsFile() const { return DataFolderFile(in_.waldFile); }

  void Load() {
    // The callback reads in_.modelText when it runs, not when it is held, so tests completed after
    // loading are included.
    if (in_.keep) kept_.Hold([this] { in_.keep(in_.modelText); });
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text1, List1}) ApplyListFont(*c);
    for (Control* c : {Text3, Label1, List2, Command3, Command4, Command6, Command7, ParameterNames, NoStar})
      c->setVisible(false);
    Label3->setCaption("Dependent variables:");
    Label3->setWidth(3000);
    if (!in_.respecify) Command5->setVisible(false);
    std::string names;
    for (size_t i = 0; i < in_.seriesNames.size(); ++i)
      names += "y(" + std::to_string(i + 1) + ") = " + Trimmed(in_.seriesNames[i]) + kCrLf;
    if (!in_.shownBelowSeries.empty()) {
      names += kCrLf;
      for (const std::string& line : in_.shownBelowSeries) names += line + kCrLf;
    }
    Text1->setText(names);
    const auto wald = ReadWaldInputs(InputsFile());
    if (!wald) {
      // The reason takes the lines of the empty parameter list.
      List1->setVisible(false);
      Label2->setWordWrap(true);
      // The label is stretched down to the lower edge of the list it replaces: with a list at 3000
      // of height 1500 and the label at 2700, the height becomes 1800.
      Label2->setHeight(List1->top() + List1->height() - Label2->top());
      Label2->setCaption("The estimates cannot be read (" + wald.failure().cause + "): there is nothing to test.");
      Command1->setVisible(false);
      return;
    }
    Label2->setCaption("Double click to select parameters to be tested. Selected parameters are indicated by (*)");
    // Both lists are filled in step, so a position in List1 names the same parameter in
    // ParameterNames.
    for (const std::string& label : wald->labels) {
      List1->addItem(label);
      ParameterNames->addItem(ShortParameterName(label));
    }
    // If the route cannot be read or is neither of the two below, note_ stays empty and the title
    // appears without an estimator.
    if (in_.namesVarEstimator)
      if (const auto route = ReadModelRoute(DataFolderFile(kRouteFileName))) {
        const std::string keyword = UpperCase(*route);
        if (keyword == kVarMlRoute) note_ = " (Nonstructural VAR model estimated by FIML)";
        if (keyword == kVarSurRoute) note_ = " (Nonstructural VAR model estimated by OLS or SUR)";
      }
    if (in_.alignContinue) AlignRightEdges(*Command2, *Text1);
  }

  // Results are added to the list that also holds the parameters, so the marks are read before the
  // first Add. Too few marks, an unreadable file or a near singular matrix end the run early; the
  // text is gathered at the very end, so such a run adds nothing to the model text or the output.
  void Test() {
    NoStar->setCaption("1");
    Label0->setCaption(in_.testTitle.empty() ? in_.title : in_.testTitle);
    Label2->setCaption("Test results:");
    Command1->setVisible(false);
    // "Again" comes up beside "Continue", not under it.
    Command7->move(Command2->left() - Command7->width() - 105, Command7->top(), Command7->width(), Command7->height());
    Command7->setVisible(true);
    const std::vector<int> sel = MarkedPositions(ListLines());
    const int m = static_cast<int>(sel.size());
    if (m < 2) {
      Add("");
      Add(m == 1 ? "Testing the significance of one parameter can be done by the t-test!" : "No parameters to test!");
      return SelectLast();
    }
    Add("");
    Add("Test of the null hypothesis that the parameters indicated by (*) are ");
    Add("jointly zero: ");
    const auto wald = ReadWaldInputs(InputsFile());
    if (!wald) return Unreadable(wald.failure().cause);
    // Each marked parameter gives one restriction, so m is also the degrees of freedom of the
    // statistic's asymptotic chi-square distribution.
    const LinearRestrictions r = JointZeroRestrictions(wald->k(), sel);
    const WaldStatistic w = ComputeWaldStatistic(wald->n, wald->estimates, wald->V, r);
    if (w.status != NumericStatus::Success) return NearSingularity();
    Add(WaldResultBlock("Wald test:", w.value, kJointWaldPattern, m));
    if (wald->W) {
      Add("");
      Add("Test result on the basis of the heteroskedasticity consistent variance");
      Add("matrix:");
      // Same estimates and restrictions as above; what differs is the variance matrix.
      const WaldStatistic h = ComputeWaldStatistic(wald->n, wald->estimates, *wald->W, r);
      if (h.status != NumericStatus::Success) return NearSingularity();
      Add(WaldResultBlock("Wald test:", h.value, kJointWaldPattern, m));
    }
    SelectLast();
    std::string block = kCrLf;
    for (const std::string& line : ListLines()) block += line + kCrLf;
    if (!in_.testsToOutput) {
      in_.modelText += block;
    } else {
      const OutputAppend a = AppendOutputText(OutputTextPath(), block);
      SayUnappendedText(a, "The test", "Tavolin");
    }
    Command2->setFocus();
  }

  void NearSingularity() {
    Add("Test cannot be conducted, due to near singularity");
    Add("of the variance matrix of the parameters involved!");
    SelectLast();
  }

  void Unreadable(const std::string& cause) {
    Add("The estimates cannot be read (" + cause + ").");
    SelectLast();
  }

  void Respecify() {
    setMousePointer(11);
    kept_.Release();
    if (in_.respecify) in_.respecify(in_.modelText);
  }

  JointWaldInputs in_;
  std::string note_;
  // Declared after in_ and so destroyed before it, which matters because the held callback reads
  // in_.
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowJointWaldTests(const JointWaldInputs& in) {
  ShowMainForm(in.formName, [in] { return std::make_unique<JointWaldForm>(in); });
}

void ShowVarWaldTests(const VarWaldInputs& in) {
  JointWaldInputs joint;
  const bool structural = in.structural();
  joint.formName = structural ? kSvarWaldForm : kVarWaldForm;
  joint.title = structural ? kStructuralTitle : kTitle;
  if (structural) joint.testTitle = "Tests of joint significance";
  joint.waldFile = structural ? kStructuralWaldFile : kWaldFileName;
  joint.seriesNames = in.model.seriesNames;
  joint.namesVarEstimator = !structural;
  // The forecasting program's form keeps its buttons where they were drawn;
  // the VAR program's lines Continue up with the model box.
  joint.alignContinue = !structural && !CurrentVarEstimationRole().forecasting;
  joint.testsToOutput = structural;
  joint.modelText = in.model.modelText;
  // The form knows the model text as a plain string, so this wrapper puts the grown text into a
  // copy of the VAR model before the next forms get it.
  joint.next = [model = in.model, next = in.next](const std::string& text) {
    VarModel tested = model;
    tested.modelText = text;
    if (next) next(tested);
  };
  if (structural) {
    // No keep callback is set on this branch: structural tests are written to the output as they
    // finish, and the model text has not changed.
    joint.respecify = [back = in.respecifyStructure](const std::string&) { back(); };
  } else {
    joint.respecify = [](const std::string& text) {
      const OutputAppend a = AppendSessionText(text + kCrLf + kCrLf + "Model will be respecified!" + kCrLf);
      SayUnappendedText(a, "The model text", "Tavolin");
      RestartVariableSelection();
    };
    joint.keep = [](const std::string& text) {
      const OutputAppend a = AppendSessionText(text + kCrLf);
      SayUnappendedText(a, "The model text", "Tavolin");
    };
  }
  ShowJointWaldTests(joint);
}

}  // namespace tav

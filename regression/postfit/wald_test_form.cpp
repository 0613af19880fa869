// SWaldT3: Wald tests of joint significance and of linear restrictions on
// the parameters of the model estimated last, on its variance matrix and,
// after least squares, on White's heteroskedasticity-consistent one. The
// dialogue and its results accumulate as lines of the list, which a
// completed test appends to the session text.
//
// The same window in its older form serves the ARIMA and GARCH programs'
// own menus: another title and buttons, slightly different texts,
// restrictions wrapped at the width of the parameter lines, and the
// transcript handed to the program's session text instead of OUTPUT.TMP.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/read_failure.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "num/regression/linear_restrictions.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "regression/postfit/handover_inputs.h"
#include "regression/postfit/list_items.h"
#include "regression/postfit/postfit_windows.h"
#include "regression/postfit/restriction_dialogue.h"
#include "text/core/numtext.h"
#include "text/regression/restriction_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kWaldTitle = " Wald tests of joint significance or linear restrictions";
constexpr const char* kOlderTitle = " Tests of joint significance or linear restrictions";
constexpr const char* kPrompt = "Double click to select parameters to be tested. Selected items are indicated by (*)";

// Builds the layout from the options alone, because the base class needs it before any member of
// this form exists. Whatever is not set here keeps the layout's default, which is what the newer
// form uses.
RestrictionDialogueLayout LayoutOf(const WaldFormOptions& o) {
  RestrictionDialogueLayout l;
  l.formName = o.formName;
  l.title = o.olderForm ? kOlderTitle : kWaldTitle;
  if (o.olderForm) {
    l.oopsCaption = "Cancel";
    l.backCaption = "Oops";
    l.leaveCaption = "Continue";
    l.moreTests = false;
    l.markFlagName = "List1ClickDone";
    l.modelScrollBars = 2;
    l.modelLocked = true;
  }
  return l;
}

// The window runs one of two paths from the marks in List1. JointTest computes at once;
// StartRestrictions opens the entry fields, Command4 takes restrictions one at a time, and
// RestrictionTest works on the texts gathered in List2. Both paths end in Completed when every
// statistic could be computed.
class WaldTestForm : public RestrictionDialogue {
 public:
  // The base is initialised first, so LayoutOf still reads the options whole; only then are they
  // moved into opt_.
  explicit WaldTestForm(WaldFormOptions options) : RestrictionDialogue(LayoutOf(options)), opt_(std::move(options)) {
    onLoad = [this] { Load(); };
    // The older form styles its title at every activation, the newer one
    // once per showing.
    onActivate = [this] {
      if (FirstActivation() || opt_.olderForm) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { JointTest(); };
    Command3->onClick = [this] { StartRestrictions(); };
    Command4->onClick = [this] {
      // The older form passes the length of its first list line as the width for wrapping; the
      // newer form, or an empty list, passes 0.
      AcceptRestriction(opt_.olderForm && List1->listCount() > 0 ? List1->list(0).size() : 0);
    };
    Command6->onClick = [this] { RestrictionTest(); };
    Command5->onClick = [this] { opt_.olderForm ? Leave() : StartAfresh(); };
    Command7->onClick = [this] { opt_.olderForm ? Leave() : Back(); };
    Command2->onClick = [this] { opt_.olderForm ? Leave() : Back(); };
    // Command8 can be null, so each use of it in this class is tested first.
    if (Command8) Command8->onClick = [this] { StartAfresh(); };
    // With a keepOnLeaving callback, the held action hands on a completed test before calling it,
    // so the callback finds the transcript already in the program's session text.
    if (opt_.keepOnLeaving)
      kept_.Hold([this] {
        HandOnTest();
        opt_.keepOnLeaving();
      });
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text1, Text3, List1}) ApplyListFont(*c);
    Command4->setFontUnderline(true);
    if (Command8) Command8->setEnabled(false);
    Text1->setText("");
    if (auto model = ReadModelDescriptionFile(DataFolderFile(kModelDescriptionFile))) {
      std::string text;
      for (const std::string& line : *model) text += (opt_.olderForm ? StripQuotesCopy(line, 0) : line) + "\r\n";
      Text1->setText(text);
    }
    // Command7 is not among the controls hidden here, which leaves a way out before a test is
    // chosen.
    for (Control* c :
         {Label1, Text3, List2, Command1, Command3, Command2, Command4, Command5, Command6, ParameterNames})
      c->setVisible(false);
    NoStar->setVisible(false);
    Label2->setCaption("");

    auto inputs = ReadWaldInputs(DataFolderFile(kWaldFileName));
    if (!inputs) {
      // Nothing to test: the user is told which file failed and why, then
      // goes back to the menu once this form has finished loading (it must
      // not unload itself while it is being shown).
      ui::SetScreenMousePointer(11);
      kept_.Release();
      // The posted call captures the menu callback and the message by value and never touches this
      // form, which may be gone by the time it runs.
      ui::Post([menu = opt_.showMenu, m = MessageFor(inputs.failure())] {
        ShowMessage(m.text, 0, m.title);
        if (menu) menu();
      });
      return;
    }
    Label2->setCaption(kPrompt);
    // Both lists are filled in step, so a position in List1 is also the position of its short name
    // in ParameterNames. The parameters occupy the first k lines of List1; the dialogue is added
    // below them.
    for (const std::string& label : inputs->labels) {
      List1->addItem(label);
      ParameterNames->addItem(ShortParameterName(label));
    }
    parameterCount_ = inputs->k();
    ui::SetScreenMousePointer(0);
  }

  std::string ToBeTested(int m) const {
    std::string s = m == 1 ? "(*): Parameter to be tested" : "(*): Parameters to be tested";
    return opt_.olderForm ? s + "." : s;
  }

  // Tests that all marked parameters are zero together. It takes at least two marks: one mark gets
  // the hint about the t-test, none gets a plain message, and in both cases nothing is computed or
  // recorded.
  void JointTest() {
    NoStar->setCaption("1");
    Command2->setVisible(true);
    for (Control* c : {Command1, Command3, Command7}) c->setVisible(false);
    if (!opt_.olderForm) Label0->setCaption(" Tests of joint significance");
    Label2->setCaption("Test results:");
    const std::vector<int> sel = MarkedPositions(ListLines());
    const int m = static_cast<int>(sel.size());
    if (m < 2) {
      Add("");
      Add(m == 1 ? "Testing the significance of one parameter can be done by the t-test!" : "No parameters to test!");
      return EndWithoutResult();
    }
    Add(ToBeTested(m));
    Add("");
    Add(opt_.olderForm ? "Test of the null hypothesis:" : "Null hypothesis:");
    Add(JointHypothesisLine(ShortNames(sel)));
    Add("");

    const std::string route = ReadRouteKeyword();
    // The estimates and matrices are read again here, since Load keeps only the parameter count. A
    // failed read ends with the same message as a matrix that cannot be used.
    auto inputs = ReadLastWaldInputs();
    if (!inputs) return NearSingularity(true);
    // Each mark gives one restriction, so with 3 marked parameters m = 3 is also the count handed
    // to the result block below.
    const LinearRestrictions r = JointZeroRestrictions(inputs->k(), sel);
    const WaldStatistic w = ComputeWaldStatistic(inputs->n, inputs->estimates, inputs->V, r);
    if (w.status != NumericStatus::Success) return NearSingularity(true);
    Add(WaldResultBlock("Wald test:", w.value, kJointWaldPattern, m));
    if (route == "LINFIT") Add("N.B.: The latter results are based on the Chi-square distribution.");
    if (inputs->W) {
      Add("");
      Add("Test result on the basis of the heteroskedasticity consistent variance");
      Add("matrix:");
      const WaldStatistic h = ComputeWaldStatistic(inputs->n, inputs->estimates, *inputs->W, r);
      // A failure here leaves the first result on the list but skips Completed, so the transcript
      // is not recorded as a finished test.
      if (h.status != NumericStatus::Success) return NearSingularity(true);
      Add(WaldResultBlock("Wald test:", h.value, kJointWaldPattern, m));
    }
    Completed();
  }

  // Opens the entry of restrictions. One marked parameter is enough here, unlike in JointTest,
  // because a single parameter can be tested against a value or as part of a combination.
  void StartRestrictions() {
    NoStar->setCaption("1");
    for (Control* c : {Command1, Command3, Command7}) c->setVisible(false);
    if (!opt_.olderForm) Label0->setCaption(" Tests of linear restrictions");
    const std::vector<int> sel = MarkedPositions(ListLines());
    if (sel.empty()) {
      Add("");
      Add("No parameters to test!");
      SelectLast();
      Label2->setCaption("Test results:");
      Command2->setVisible(true);
      return;
    }
    Add(ToBeTested(static_cast<int>(sel.size())));
    for (Control* c : {Label1, Text3, Command4, Command5}) c->setVisible(true);
    Command4->setDefault(true);
    Command4->setFontUnderline(true);
    Text3->setText("");
    Text3->setFocus();
    const RestrictionPrompt p = RestrictionEntryPrompt(ShortNames(sel), 's');
    Label2->setCaption(p.pattern);
    Label1->setCaption(p.prompt);
  }

  // Tests the restrictions stored in List2 jointly. The checks go from no restrictions to no
  // marks, and the matrix form is listed before the inputs are checked, so it appears even when
  // the test then fails.
  void RestrictionTest() {
    Label2->setCaption("Test results:");
    for (Control* c : {Label1, Text3, Command4, Command5, Command6}) c->setVisible(false);
    Command2->setVisible(true);
    const int r = List2->listCount();
    if (r == 0) {
      Add("No parameter restrictions to test");
      return SelectLast();
    }
    auto inputs = ReadLastWaldInputs();
    // Load's count stands in when the inputs cannot be read again, so that the restrictions can
    // still be laid out.
    const int k = inputs ? inputs->k() : parameterCount_;
    // The search is limited to the first k lines because StartRestrictions has added a legend line
    // that itself begins with (*), which must not count as a marked parameter.
    const std::vector<int> sel = MarkedPositions(ListLines(), k);
    if (sel.empty()) {
      Add("No parameters to test");
      return SelectLast();
    }
    Add("");
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < r; ++i) {
      std::vector<double> numbers;
      int16_t count = 0;
      // The stored texts were written by NumToText and always read back.
      (void)ParseNumberList(List2->list(i), numbers, count, static_cast<int16_t>(sel.size() + 1));
      // Every row gets one number per marked parameter plus one for the right-hand side: 3 marks
      // make rows of 4 numbers, with zeros filling what is absent.
      numbers.resize(sel.size() + 1, 0.0);
      rows.push_back(numbers);
    }
    const LinearRestrictions restrictions = RestrictionsOnMarked(k, sel, rows);
    Add(MatrixFormLines(restrictions.R, restrictions.c, opt_.olderForm));
    if (!inputs) return NearSingularity(false);

    // V points into inputs, which must therefore outlive the loop over the matrices.
    struct Matrix {
      const Eigen::MatrixXd* V;
      std::vector<std::string> heading;
    };
    // The standard matrix comes first and has a heading only when a second matrix follows, as a
    // single result needs no telling apart.
    std::vector<Matrix> matrices{{&inputs->V, {}}};
    if (inputs->W) {
      matrices[0].heading = {"Wald test on the basis of the standard variance matrix:"};
      matrices.push_back({&*inputs->W, opt_.olderForm ? std::vector<std::string>{"Wald test on the basis of the "
                                                                                 "heteroskedasticity consistent "
                                                                                 "variance matrix:"}
                                                      : std::vector<std::string>{"Wald test on the basis of White's "
                                                                                 "heteroskedasticity consistent ",
                                                                                 "variance matrix:"}});
    }
    for (const Matrix& mat : matrices) {
      const WaldStatistic w = ComputeWaldStatistic(inputs->n, inputs->estimates, *mat.V, restrictions);
      // Failure on either matrix ends the whole test; results already listed stay visible, but
      // Completed is not reached.
      if (w.status != NumericStatus::Success) return NearSingularity(false);
      Add(mat.heading);
      Add(WaldResultBlock("Wald test statistic:", w.value, kRestrictionWaldPattern, r));
    }
    Completed();
  }

  // An unreadable route file gives an empty keyword, which simply leaves out the note for LINFIT.
  std::string ReadRouteKeyword() const {
    auto route = ReadModelRoute(DataFolderFile(kRouteFileName));
    return route ? std::string(TrimBlanks(*route)) : std::string();
  }

  void EndWithoutResult() {
    SelectLast();
    Label2->setCaption("Test results:");
    Command1->setVisible(false);
    Command2->setVisible(true);
  }

  // Only the joint test needs its buttons switched here; RestrictionTest has already done so
  // before it can fail.
  void NearSingularity(bool joint) {
    Add("Test cannot be conducted, due to near singularity");
    Add(joint ? "of the variance matrix of the parameters involved!" : "of the variance matrix!");
    if (joint) {
      SelectLast();
      Command1->setVisible(false);
      Command2->setVisible(true);
    }
  }

  // The older form only notes that a test is finished and hands the list over on leaving. The
  // newer form appends the whole list, parameter lines included, to the session text immediately.
  void Completed() {
    SelectLast();
    if (opt_.olderForm) {
      completed_ = true;
      return;
    }
    std::vector<std::string> out{"", "Wald test:", ""};
    for (const std::string& line : ListLines()) out.push_back(line);
    // A failed append is reported, but the results stay on the list and another test can still be
    // started.
    if (!AppendToSessionOutput(out)) model_forms::ReportUnwritten(kSessionTextFile);
    if (Command8) Command8->setEnabled(true);
  }

  void StartAfresh() {
    kept_.Release();
    // The factory holds its own copy of the options, since the new form is built from them
    // independently of this one.
    ShowMainForm(opt_.formName, [o = opt_] { return std::make_unique<WaldTestForm>(o); });
  }

  void Back() {
    ui::SetScreenMousePointer(11);
    kept_.Release();
    if (opt_.showMenu) opt_.showMenu();
  }

  // The older form's three ways out hand a completed test to the program's
  // session text first.
  void Leave() {
    // The transcript must be handed over before Back calls the menu, so that the menu's session
    // text already contains it.
    HandOnTest();
    Back();
  }

  // Clearing completed_ makes a repeated call harmless: if Leave has handed the test on, the held
  // action finds nothing more to send. The text is an empty line followed by the list, each line
  // ended by CR LF.
  void HandOnTest() {
    if (opt_.olderForm && completed_ && opt_.appendSessionText) {
      std::string text = "\r\n";
      for (const std::string& line : ListLines()) text += line + "\r\n";
      opt_.appendSessionText(text);
    }
    completed_ = false;
  }

  WaldFormOptions opt_;
  // Number of parameters found by Load; it stays 0 when the inputs could not be read.
  int parameterCount_ = 0;
  bool completed_ = false;
  // Declared last, so it is destroyed first, while opt_ and completed_, which its action uses,
  // still exist.
  KeptOnLeaving kept_{*this};

 public:
};

}  // namespace

void RegisterWaldTestForm(const WaldFormOptions& options) {
  // The options are captured by value because the factory can run long after the caller's object
  // has gone.
  ui::RegisterForm(options.formName, [options] { return MakeWaldTestForm(options); });
}

std::unique_ptr<ui::Form> MakeWaldTestForm(const WaldFormOptions& options) {
  return std::make_unique<WaldTestForm>(options);
}

}  // namespace tav

// SELFITFIML: the full-information results, from the inputs and the
// simplex form's result it receives. Continue makes the variance matrix
// (the inverse of the average outer product of the scores), the result
// text and the hand-over files; the second Continue starts the
// post-estimation menu.
#include <utility>

#include "common/form_display.h"
#include "common/module_start.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "forms/estimation_form_support.h"
#include "forms/model_form_support.h"
#include "platform/app.h"
#include "regression/selection/selfit_forms.h"
#include "regression/selection/selfit_road.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/selection/selection_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The text as the lines of its hand-over file, each ended by CR LF.
std::string AsLines(const std::string& text) {
  std::string t;
  for (const std::string& line : SplitResultLines(text + kCrLf)) t += line + kCrLf;
  return t;
}

// The form runs once from top to bottom. Load shows the simplex text, Command3 runs Continue, and
// Command5 takes over the same place on the form when the hand-over files are written. If a step
// fails, or the values are no estimate, Command5 stays hidden and only Cancel remains. The inputs
// and the simplex result are held as the form's own copies.
class SelfitFiml : public ui::Form {
 public:
  SelfitFiml(SelfitInputs in, SelfitSimplexResult result)
      : Form("SELFITFIML"), in_(std::move(in)), result_(std::move(result)) {
    move(-15, 195, 9450, 6585);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9450, 255);
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 9195, 4455);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    // Placed below the form's lower edge and hidden. Continue moves it over Text1 once the
    // finished output is ready.
    Text4 = &add(Kind::TextBox, "Text4", 120, 6600, 9195, 4455);
    Text4->setMultiLine(true);
    Text4->setScrollBars(3);
    Text4->setLocked(true);
    Text4->setForeColor(kTextRed);
    Text4->setVisible(false);
    Check3 = &add(Kind::CheckBox, "Check3", 120, 4920, 9195, 255);
    Check3->setCaption("Do NOT display the variance matrix of the parameters in the output");
    // The caption is a negative, so the ticked default leaves the variance matrix out. Continue
    // asks for the matrix only when the value is not 1.
    Check3->setValue(1);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5280, 9195, 255);
    Check1->setCaption("Display the estimation results in floating point format");
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5760, 1935, 375);
    Command4->setCaption("Cancel");
    Command3 = &add(Kind::CommandButton, "Command3", 7380, 5760, 1935, 375);
    Command3->setCaption("Continue");
    Command5 = &add(Kind::CommandButton, "Command5", 7380, 5760, 1935, 375);
    Command5->setCaption("Continue");
    Command5->setVisible(false);

    onLoad = [this] { model_forms::Guarded([this] { Load(); }); };
    onActivate = [this] {
      Label0->setCaption(" Maximum likelihood estimation of Heckman's sample selection model");
      StyleTitleLabel(*this, *Label0);
    };
    Command3->onClick = [this] { model_forms::Guarded([this] { Continue(); }); };
    Command5->onClick = [this] {
      // Disabled before the start so that a second click cannot start the menu twice.
      Command5->setEnabled(false);
      setMousePointer(11);
      StartModule("POSTFIT");
      // Still here: the post-estimation menu is missing and its message was
      // shown; the results stay on the form and the user can try again.
      setMousePointer(0);
      Command5->setEnabled(true);
    };
    Command4->onClick = [] { EndModule(); };
  }

 private:
  void Append(const std::string& s) {
    Text1->setText(Text1->text() + s);
    Text1->refresh();
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Text4);
    setMousePointer(11);
    Text1->setText(AsLines(result_.solutionText) + kCrLf);
    Command3->setVisible(true);
    setMousePointer(0);
  }

  // Leaves Cancel as the only way on. Continue also calls this after a run that wrote its files,
  // when the values are no estimate.
  void Failed() {
    Command3->setVisible(false);
    Command4->setVisible(true);
    setMousePointer(0);
  }

  // The order matters: the variance matrix comes first because the results text takes its t-values
  // from it, and the hand-over needs the rows of that text. Command3 is disabled here and stays
  // so, which means the work is done once per form.
  void Continue() {
    // Hiding the check boxes leaves their values alone; they are read further down when the
    // results are set up.
    Check1->setVisible(false);
    Check3->setVisible(false);
    for (Control* b : {Command3, Command4, Command5}) b->setTop(Check3->top());
    // The row of buttons moves up to where Check3 was and the text box ends 120 above it. With the
    // constructor's positions the height is 4920 - 120 - 360 = 4440.
    Text1->setHeight(Check3->top() - 120 - Text1->top());
    setMousePointer(11);
    Command3->setEnabled(false);
    const SelfitInputs& s = in_;
    const int kx = s.data.kx(), kz = s.data.kz();
    const std::vector<double>& x = result_.x;
    // The map only views the simplex result's values; assigning it to a VectorXd makes a copy,
    // which then goes into the results and the hand-over.
    const Eigen::VectorXd theta = Eigen::Map<const Eigen::VectorXd>(x.data(), static_cast<Eigen::Index>(x.size()));
    const SelectionParameters p = UnpackSelectionParameters(theta, kx, kz);
    // Values short of the maximum get no variance: none describes them.
    const bool estimate = result_.ending == IterationEnding::Converged;
    if (estimate) Append("Making variance matrix: ");
    // Without convergence info stays default-made, so its V goes on without a computed variance.
    // The ending and the estimate flag passed along tell the later steps so.
    const SelectionInformation info = estimate ? SelectionInformationInverse(s.data, p) : SelectionInformation{};
    if (estimate && info.status != NumericStatus::Success) {
      Append(std::string("Attempt to invert a singular information matrix. Respecify your model!") + kCrLf +
             ScientificMatrixText(info.J, static_cast<int>(info.J.rows()), static_cast<int>(info.J.cols()),
                                  "Singular information matrix:") +
             kCrLf);
      Failed();
      return;
    }
    Append(estimate ? std::string("Done") + kCrLf + "Making output: " : std::string("Making output: "));
    FimlResultsInputs in;
    in.names = s.parameterNames;
    in.theta = theta;
    in.V = info.V;
    in.n = s.data.n();
    in.logLikelihood = result_.logLikelihood;
    in.bounds = result_.bounds;
    in.ending = result_.ending;
    in.floatingPoint = Check1->value() == 1;
    in.showVariance = Check3->value() != 1;
    in.methodNote = AsLines(result_.methodNote);
    const FimlResultsText r = WriteFimlResults(in);
    if (!r.ok) {
      // failedAt counts from 1: a value of 3 means names[2] and the diagonal element V(2, 2).
      const int i = r.failedAt - 1;
      Append(std::string(kCrLf) + "Error while calculating t-value:" + kCrLf + "Variance of sqr(n)" +
             in.names[static_cast<size_t>(i)] + ":" + NumToText(info.V(i, i)) + kCrLf);
      Failed();
      return;
    }
    const std::string output = "Heckman's sample selection model:" + std::string(kCrLf) + kCrLf + s.sessionText +
                               kCrLf + r.text + kCrLf + kCrLf;
    FimlHandOver h;
    h.outputText = output;
    h.rows = r.rows;
    h.theta = theta;
    h.V = info.V;
    h.n = s.data.n();
    h.estimate = estimate;
    // The list names the files that could not be written, and an empty list means success. The
    // output is shown either way, so the user keeps the results on screen even when a file failed.
    const std::vector<std::string> failed = WriteFimlHandOver(DataFolderFile(""), h);
    for (const std::string& name : failed) model_forms::ReportUnwritten(name);
    Append(std::string("Done") + kCrLf);
    Text4->setText(output);
    Text4->move(Text1->left(), Text1->top(), Text1->width(), Text1->height());
    Text4->setVisible(true);
    Text1->setVisible(false);
    Command3->setVisible(false);
    setMousePointer(0);
    // Without the route and the files it stands for the post-estimation
    // menu has nothing to work on, nor with values that are no estimate:
    // only Cancel is left then.
    if (!failed.empty() || !estimate) {
      Failed();
      return;
    }
    Command5->setVisible(true);
    Command5->setEnabled(true);
    Command5->setFocus();
  }

  Control *Label0, *Text1, *Text4, *Check3, *Check1, *Command4, *Command3, *Command5;
  SelfitInputs in_;
  SelfitSimplexResult result_;
};

}  // namespace

// The maker holds both arguments by value, so it does not depend on the calling form's objects.
void ShowSelfitFiml(const SelfitInputs& in, const SelfitSimplexResult& result) {
  ShowMainForm("SELFITFIML", [in, result] { return std::make_unique<SelfitFiml>(in, result); });
}

}  // namespace tav

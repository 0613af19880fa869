// VARSUR, the estimation form of the VAR: least squares once, SUR rounds
// as often as the user clicks, and the maximum likelihood variance of L;
// the road writes the files of each step. The result box takes the whole
// report of every step: nothing is cut.
#include <functional>
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/handover_lines.h"
#include "files/write_failure.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "forms/results_box.h"
#include "forms/unappended_text.h"
#include "text/core/text_lines.h"
#include "timeseries/var/var_forms.h"
#include "timeseries/var/var_working_time.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kSingular = "Attempt to invert a (near-)singular matrix. Respecify the VAR model.";

// Guides the user through the estimation by opening and closing buttons. Load creates the
// VarEstimation, each button starts a step through RunStep, and the matching Done method shows the
// outcome and decides which buttons are open next. Those handlers together form the order of the
// steps, so a change to one button has to be checked against all of them.
class VarSur : public ui::Form {
 public:
  VarSur(VarModel model, VarEstimationRole role) : Form("VARSUR"), model_(std::move(model)), role_(std::move(role)) {
    move(0, 285, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label1 = &add(Kind::Label, "Label1", 120, 480, 2895, 255);
    Label1->setCaption("VAR model:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 720, 8800, 3375);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Text1->setBackColor(kWhite);
    Label2 = &add(Kind::Label, "Label2", 120, 4200, 8800, 1455);
    Label2->setWordWrap(true);
    auto button = [this](const char* name, const char* caption, double left, double width) {
      Control& b = add(Kind::CommandButton, name, left, 5760, width, 375);
      b.setCaption(caption);
      return &b;
    };
    Command2 = button("Command2", "Respecify VAR", 120, 1815);
    Command3 = button("Command3", "OLS estimation", 2160, 1575);
    Command4 = button("Command4", "SUR estimation", 3840, 1575);
    Command5 = button("Command5", "FIML estimation", 5520, 1575);
    Command1 = button("Command1", "Continue", 7320, 1575);
    // For forecasts the box is taller and wider, and the SUR and FIML buttons are hidden.
    // OlsDoneForForecasts shows the SUR button again when L has zero restrictions to iterate on.
    if (role_.forecasting) {
      Text1->move(120, 720, 9000, 3615);
      Label2->move(120, 4440, 9000, 1215);
      Command1->move(7560, 5760, 1575, 375);
      Command4->setVisible(false);
      Command5->setVisible(false);
    }
    for (Control* c : {Label1, Label2, Command1, Command2, Command3, Command4, Command5}) {
      c->setFontName("Arial");
      c->setFontSize(9);
      c->setFontBold(true);
    }
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(" VAR model: estimation results");
        StyleTitleLabel(*this, *Label0);
      }
    };
    Command3->onClick = [this] { Ols(); };
    Command4->onClick = [this] { Sur(); };
    Command5->onClick = [this] { Fiml(); };
    Command1->onClick = [this] { Continue(); };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  // The buttons stay closed until the VarEstimation exists, since the steps use it without testing
  // the pointer. It is built here on the window's own thread, behind the hourglass.
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Label2->setVisible(false);
    for (Control* b : {Command1, Command2, Command3, Command4, Command5}) b->setEnabled(false);
    Text1->setText(model_.modelText);
    Label0->setCaption(" Wait for reading data files");
    setMousePointer(11);
    estimation_ = std::make_unique<VarEstimation>(model_, DataFolderPath());
    setMousePointer(0);
    if (!estimation_->unwritten().empty()) Unwritten(estimation_->unwritten());
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Command3->setDefault(true);
    // In the forecasting role Continue is open before any estimation; otherwise it waits for a
    // later step to open it.
    Command1->setEnabled(role_.forecasting);
    Label0->setCaption(" Click OLS button");
    show();
    Text1->setFocus();
    if (!role_.forecasting) AlignRightEdges(*Command1, *Text1);
  }

  void Unwritten(const std::vector<std::string>& files) {
    if (files.empty()) return;
    ShowMessage(
        "The files " + UnwrittenNames(DataFolderPath(), files) + " could not be written in the folder TAVOLIN.DAT.", 48,
        "Module " + ProgramName());
  }

  void Ols() {
    setMousePointer(11);
    // Closed before RunStep notes the state of the buttons, so it comes back closed and OLS runs
    // once.
    Command3->setEnabled(false);
    RunStep(" Wait for OLS estimation", &VarEstimation::Ols,
            [this](const VarEstimation::Step& step) { OlsDone(step); });
  }

  void OlsDone(const VarEstimation::Step& step) {
    // The error is added below the text already in the box. With OLS, SUR, FIML and Continue all
    // closed, respecifying the VAR is the one way left.
    if (!step.ok) {
      Text1->setText(Text1->text() + step.text + kSingular + kCrLf);
      Label0->setCaption(std::string(" ") + kSingular);
      Command1->setEnabled(false);
      return;
    }
    Label0->setCaption(" OLS estimation results");
    Text1->setText(step.text);
    Unwritten(step.unwritten);
    // Called after the first good estimate, so a failed OLS leaves nothing to keep. Later steps
    // need no call of their own, because the box is read when the form is left.
    KeepShownEstimate();
    if (role_.forecasting) {
      OlsDoneForForecasts();
      return;
    }
    // With zeros in L the SUR rounds come first, and SurDone opens FIML after a good round.
    // Without zeros FIML is open at once and SUR stays closed.
    if (estimation_->zeros() != 0) {
      Label2->setCaption(
          "By repeating the SUR estimation procedure until the lower triangular matrix L converges you will reach "
          "the full information maximum likelihood (FIML) solution. The latter is needed in order to compute "
          "confidence bands around the innovation responses. Click the 'FIML estimation'  button  when the maximum "
          "likelihood solution has been reached.");
      Command1->setEnabled(false);
      Command4->setEnabled(true);
      Command4->setFocus();
    } else {
      Command5->setEnabled(true);
      Label2->setCaption(
          "In order to compute confidence bands around the innovation responses, you need to compute the variance "
          "matrix of the nonzero elements of the matrix L by conducting full information maximum likelihood (FIML). "
          "Click the 'FIML estimation' button now.");
      Command5->setDefault(true);
      Command5->setFocus();
    }
    Label2->setVisible(true);
    Text1->setFocus();
  }

  // FIML plays no part here, so Continue opens straight after OLS and the SUR rounds are optional.
  void OlsDoneForForecasts() {
    Command1->setEnabled(true);
    if (estimation_->zeros() != 0) {
      Label2->setCaption(
          "By repeating the SUR estimation procedure until the lower triangular matrix L converges you will reach "
          "the full information maximum likelihood solution. Click the Continue button when the maximum likelihood "
          "solution has been reached.");
      Command4->setVisible(true);
      Command4->setEnabled(true);
      Command4->setFocus();
    } else {
      Label2->setCaption("");
      Command1->setDefault(true);
      Command1->setFocus();
    }
    Label2->setVisible(true);
  }

  void Sur() {
    // Closed before the step starts, so it also returns closed; SurDone opens it again after a
    // good round, and a failed round ends the series.
    Command4->setEnabled(false);
    RunStep(" Wait for SUR estimation", &VarEstimation::SurRound,
            [this](const VarEstimation::Step& step) { SurDone(step); });
  }

  void SurDone(const VarEstimation::Step& step) {
    if (!step.ok) {
      // The last successful step's estimate and files stay, so the user may
      // still go on with them.
      Text1->setText(Text1->text() + step.text);
      // FIML is closed because it would build on a round that failed, while Continue opens for the
      // estimate that stands.
      Command5->setEnabled(false);
      Command1->setEnabled(true);
      Label0->setCaption(" Incomplete SUR estimation results:");
      Label2->setVisible(false);
      Text1->setFocus();
      return;
    }
    // A good round replaces the whole box, whereas a failed one is added below the report that
    // still holds.
    Text1->setText(step.text);
    Unwritten(step.unwritten);
    Label0->setCaption(" SUR estimation results:");
    Label2->setVisible(true);
    Command5->setEnabled(!role_.forecasting);
    Text1->setFocus();
    Command4->setEnabled(true);
  }

  void Fiml() {
    setMousePointer(11);
    // All three estimation buttons are closed for good: FimlDone opens none of them again.
    for (Control* b : {Command3, Command4, Command5}) b->setEnabled(false);
    RunStep(" Computing the variance matrix of the nonzero elements of L", &VarEstimation::Fiml,
            [this](const VarEstimation::Step& step) { FimlDone(step); });
  }

  void FimlDone(const VarEstimation::Step& step) {
    // The outcome is added at the end, because the estimate above it remains valid whether FIML
    // succeeds or fails.
    AppendToTextBoxInView(*Text1, step.text);
    Unwritten(step.unwritten);
    Label0->setCaption(step.ok ? " Full information maximum likelihood (FIML) results:"
                               : " Full information maximum likelihood failed");
    // FIML runs once: the advice turns to the one way on.
    Label2->setCaption(step.ok ? "The FIML results are at the end of the box above. Click the 'Continue' button now."
                               : "The FIML estimation failed, as the box above says. Click the 'Continue' button to "
                                 "go on with the results above.");
    // Continue opens after a failure too, so a failed FIML does not lose the OLS or SUR results.
    Command1->setEnabled(true);
    Command1->setDefault(true);
    Text1->setFocus();
  }

  // Runs a step of the estimate off the window's thread, the working time
  // counting in the title meanwhile; done gets its outcome on the window's
  // thread, the buttons back as they were when the step began.
  void RunStep(const char* caption, VarEstimation::Step (VarEstimation::*step)(),
               std::function<void(const VarEstimation::Step&)> done) {
    setMousePointer(11);
    // The clock has to be started before its caption is read on the next line, where it is used
    // without a test; the beat below does test for one.
    clock_.Start(caption);
    Label0->setCaption(*clock_.Caption());
    // The worker gets a bare pointer to the estimation, which the form owns. It stays valid
    // because members are destroyed in reverse order, so work_ goes before estimation_.
    work_.Start({Command1, Command2, Command3, Command4, Command5},
                [estimation = estimation_.get(), step](Work::Task&) { return (estimation->*step)(); },
                {.progress = {},
                 .beat =
                     [this] {
                       if (const auto shown = clock_.Caption()) Label0->setCaption(*shown);
                     },
                 .finished =
                     [this, done = std::move(done)](VarEstimation::Step&& outcome) {
                       // The pointer is restored before done runs, so the handler has the last
                       // word on titles, focus and open buttons.
                       setMousePointer(0);
                       done(outcome);
                     }});
  }

  // The estimate shown goes to the output text when the form is left
  // before Continue hands it on: the later steps show what the box then
  // holds, so that is what is written.
  void KeepShownEstimate() {
    // The text is fetched when the form is left and not now, so it includes every SUR round or
    // FIML result added since.
    kept_.Hold([this] {
      const OutputAppend a = AppendSessionText(std::string(kCrLf) + Text1->text() + kCrLf);
      SayUnappendedText(a, "The estimation results", "Module " + ProgramName(), 48);
    });
  }

  void Continue() {
    // Released first, because the text is handed on through modelText below; the hold would
    // otherwise still append it when the form closes.
    kept_.Release();
    Unwritten(estimation_->WriteRoute());
    // The next form gets the whole content of the box in place of the model text this form began
    // with.
    model_.modelText = std::string(kCrLf) + Text1->text();
    // A caller can set its own next step in the role; without one the ordinary form after
    // estimation follows.
    if (role_.next)
      role_.next(model_);
    else
      ShowAfterVarEstimation(model_);
  }

  VarModel model_;
  VarEstimationRole role_;
  // Empty until Load has run, as the constructor only lays out the controls and sets the handlers.
  std::unique_ptr<VarEstimation> estimation_;
  VarWorkingTime clock_;
  Control *Label0, *Label1, *Text1, *Label2, *Command1, *Command2, *Command3, *Command4, *Command5;
  KeptOnLeaving kept_{*this};
  using Work = LongWork<VarEstimation::Step>;
  // Declaration order matters here: a member added below this one would be destroyed while a step
  // could still be using it.
  Work work_;  // last: a form that goes away takes its work with it
};

}  // namespace

namespace {
// The role is created at first use, which avoids any dependence on the order in which globals are
// initialised.
VarEstimationRole& Role() {
  static VarEstimationRole role;
  return role;
}
}  // namespace

void SetVarEstimationRole(VarEstimationRole role) { Role() = std::move(role); }
const VarEstimationRole& CurrentVarEstimationRole() { return Role(); }

// The role is passed in by the caller and not taken from Role(), so the stored role has no effect
// unless it is handed over. Model and role are both copied into the lambda.
void ShowVarEstimation(const VarModel& model, const VarEstimationRole& role) {
  ShowMainForm("VARSUR", [model, role] { return std::make_unique<VarSur>(model, role); });
}

}  // namespace tav

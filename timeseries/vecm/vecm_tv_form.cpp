// TVCOINT_TEST: the time-varying cointegration test after a pass at the
// research level, with the plot data of the time-varying vectors it leaves
// for the user.
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/handover_lines.h"
#include "files/output_text_file.h"
#include "forms/model_form_support.h"
#include "forms/results_box.h"
#include "forms/unappended_text.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "timeseries/vecm/vecm_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Takes the user from a choice of m to the result of the test, with one text box and two frames
// that lie in the same place. Reset shows the introduction and the frame for m. Test runs the
// computation for the pass and m_, fills the text box and brings up the frame with "Again" and
// "Done". "Again" goes back to Reset, while "Done" can append the text box to the output file
// before the options of the pass are shown again.
Control& TvButton(ui::Form& f, Control* frame, const char* name, const char* caption, double left, double width) {
  Control& b = f.add(Kind::CommandButton, name, left, 300, width, 375, frame);
  b.setCaption(caption);
  return b;
}

class TvCointForm : public ui::Form {
 public:
  explicit TvCointForm(VecmPass pass) : Form("TVCOINT_TEST"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 4815);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Text1->setBackColor(kWhite);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 5400, 9240, 855);
    Frame1->setCaption("Maximum number (m) of Chebyshev time polynomials");
    Label1 = &add(Kind::Label, "Label1", 240, 360, 375, 255, Frame1);
    Label1->setCaption("m =");
    mLabel = &add(Kind::Label, "mLabel", 660, 360, 495, 255, Frame1);
    mLabel->setForeColor(kTextRed);
    Command1 = &TvButton(*this, Frame1, "Command1", "m down", 1200, 1095);
    Command2 = &TvButton(*this, Frame1, "Command2", "m up", 2400, 1095);
    Command3 = &TvButton(*this, Frame1, "Command3", "m OK", 3600, 1095);
    Command4 = &TvButton(*this, Frame1, "Command4", "Cancel", 7920, 1095);
    // Same place and size as Frame1, so the two must not stay visible together: Reset hides this
    // one, and Test hides the other.
    Frame2 = &add(Kind::Frame, "Frame2", 120, 5400, 9240, 855);
    Check1 = &add(Kind::CheckBox, "Check1", 240, 360, 4455, 300, Frame2);
    Check1->setCaption("Write the results to OUTPUT.TXT when done");
    Command6 = &TvButton(*this, Frame2, "Command6", "Again", 5400, 1095);
    Command5 = &TvButton(*this, Frame2, "Command5", "Done", 7920, 1095);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      // Set at load and not in Reset, so a choice the user makes here survives "Again".
      Check1->setValue(1);
      show();
    };
    onActivate = [this] {
      Label0->setCaption(" Time-varying cointegration test");
      StyleTitleLabel(*this, *Label0);
      // Without this guard a later activation would replace a result on display by the
      // introduction.
      if (FirstActivation()) Reset();
    };
    Command1->onClick = [this] { SetOrder(m_ - 1); };
    Command2->onClick = [this] { SetOrder(m_ + 1); };
    Command3->onClick = [this] { Test(); };
    Command4->onClick = [this] { ShowVecrankOptions(pass_); };
    Command6->onClick = [this] { Reset(); };
    Command5->onClick = [this] { Done(); };
  }

 private:
  // Single place where m_, its label and the "m down" button change together. A value below 1
  // becomes 1, and at 1 the button is disabled.
  void SetOrder(int m) {
    m_ = std::max(1, m);
    mLabel->setCaption(Whole(m_));
    Command1->setEnabled(m_ > 1);
  }

  // m goes back to 1 as well: after a test with m = 3, "Again" offers 1.
  void Reset() {
    Frame1->setVisible(true);
    Frame2->setVisible(false);
    Text1->setText(VecmTvIntroduction(pass_, true));
    SetOrder(1);
  }

  // Frame1 goes before the run and Frame2 comes after the text is in place, so no button of either
  // frame is on view during the computation.
  void Test() {
    setMousePointer(11);
    Frame1->setVisible(false);
    const VecmTvRun run = RunVecmTvTest(pass_, m_, S().StartFolder);
    std::string text = run.text;
    if (!run.plots.empty()) {
      // The files are said only once they are written.
      const std::vector<std::string> unwritten = WriteVecmTvFiles(DataFolderPath(), run);
      // Every file that failed is reported by name, and a single failure is enough to leave out
      // the readme and the advice on plotting.
      for (const std::string& name : unwritten) model_forms::ReportUnwritten(name);
      if (unwritten.empty()) {
        text += run.readme;
        text += std::string("If you want to make these plots now, click Done and then twice Cancel.") + kCrLf + kCrLf +
                "WARNING: If you click the Again button the plot data involved will be overwritten!" + kCrLf;
      }
    }
    Text1->setText(text);
    // Why the test stopped short is what the user must see first.
    if (!run.stopped.empty()) AppendToTextBoxInView(*Text1, run.stopped);
    Frame2->setVisible(true);
    setMousePointer(0);
    Command5->setFocus();
  }

  void Done() {
    // Saves what the box shows, the reason for an early stop included. The options come up whether
    // or not the append succeeded.
    if (Check1->value() == 1) {
      const OutputAppend a = AppendOutputText(OutputTextPath(), std::string(kCrLf) + Text1->text() + kCrLf);
      SayUnappendedText(a, "The results", "Tavolin");
    }
    ShowVecrankOptions(pass_);
  }

  VecmPass pass_;
  int m_ = 1;
  Control *Label0, *Text1, *Frame1, *Label1, *mLabel, *Command1, *Command2, *Command3, *Command4, *Frame2, *Check1,
      *Command6, *Command5;
};

}  // namespace

void ShowVecrankTvTest(const VecmPass& pass) {
  // The pass is captured by value, so the factory does not depend on the caller's object still
  // being there when it runs.
  ShowMainForm("TVCOINT_TEST", [pass] { return std::make_unique<TvCointForm>(pass); });
}

}  // namespace tav

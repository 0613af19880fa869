// VARIR2 of the cointegration program: the non-structural innovation
// responses of the VECM, without standard errors, handed to the VAR
// program's plot form through VARIR2.TMP.
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "files/handover_lines.h"
#include "files/var_response_files.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "timeseries/var/var_response_forms.h"
#include "timeseries/var/var_response_road.h"
#include "timeseries/vecm/vecm_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr int kLeastHorizon = 10;

Control& VecmResponseButton(ui::Form& f, const char* name, const char* caption, double left, double width) {
  Control& b = f.add(Kind::CommandButton, name, left, 5880, width, 375);
  b.setCaption(caption);
  return b;
}

class VecmResponseForm : public ui::Form {
 public:
  explicit VecmResponseForm(VecmPass pass) : Form("VARIR2"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9240, 255);
    Label1->setForeColor(kTextRed);
    Text2 = &add(Kind::TextBox, "Text2", 120, 840, 9240, 4575);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    Text2->setScrollBars(3);
    Text2->setBackColor(kWhite);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5460, 1575, 375);
    Check1->setCaption("Store output");
    Command2 = &VecmResponseButton(*this, "Command2", "Cancel", 120, 1575);
    Command4 = &VecmResponseButton(*this, "Command4", "Horizon down", 1800, 1575);
    Command5 = &VecmResponseButton(*this, "Command5", "Horizon up", 3480, 1575);
    Command1 = &VecmResponseButton(*this, "Command1", "Start", 7560, 1800);
    Command3 = &VecmResponseButton(*this, "Command3", "Continue", 7560, 1800);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text2);
      SetHorizon(kLeastHorizon);
      Command1->setDefault(true);
      Command3->setVisible(false);
      Check1->setVisible(false);
      Text2->setText("Adjust the innovation response horizon and click the 'Start' button");
      Label0->setCaption(" Non-structural VECM innovation responses");
      show();
      AlignRightEdges(*Command1, *Text2);
      AlignRightEdges(*Command3, *Text2);
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command4->onClick = [this] { SetHorizon(horizon_ - 1); };
    Command5->onClick = [this] { SetHorizon(horizon_ + 1); };
    Command1->onClick = [this] { Start(); };
    Command2->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowVecrankResults(pass_);
    };
    Command3->onClick = [this] { Continue(); };
    // The frame's close writes the pass, with the responses as Continue
    // stores them, as the results form's Done does.
    kept_.Hold([this] {
      VecmPass left = pass_;
      if (responsesShown_ && Check1->value() == 1) left.modelText += Text2->text();
      WriteVecmPassText(left, left.modelText);
    });
  }

 private:
  void SetHorizon(int h) {
    horizon_ = std::max(kLeastHorizon, h);
    Label1->setCaption("Innovation response horizon =" + NumToText(horizon_));
    Command4->setEnabled(horizon_ > kLeastHorizon);
  }

  void Start() {
    Command1->setEnabled(false);
    Command4->setVisible(false);
    Command5->setVisible(false);
    Label0->setCaption(" Making innovation responses");
    setMousePointer(11);
    const VecmResponseRun run = RunVecmResponses(pass_, horizon_);
    Text2->setText(run.text);
    setMousePointer(0);
    if (!run.ok) {
      // One run per showing: Cancel, back to the results, is the way on.
      Label0->setCaption(" Innovation responses could not be made: Cancel returns to the results");
      StyleTitleLabel(*this, *Label0);
      Command2->setFocus();
      return;
    }
    if (!ResetResponsePlotState(DataFolderPath()) ||
        !WriteResponsePlotFile(DataFolderFile(kResponsePlotFile), run.plots)) {
      model_forms::ReportUnwritten(kResponsePlotFile);
      Label0->setCaption(" Innovation responses (the plots' file could not be written)");
      StyleTitleLabel(*this, *Label0);
      Command2->setFocus();
      return;
    }
    Label0->setCaption(" Innovation responses");
    StyleTitleLabel(*this, *Label0);
    // "Continue" takes the place of "Start", which has had its one run.
    Command1->setVisible(false);
    Command3->setVisible(true);
    Command3->setFocus();
    Check1->setVisible(true);
    responsesShown_ = true;
  }

  void Continue() {
    Command3->setEnabled(false);
    setMousePointer(11);
    kept_.Release();
    if (Check1->value() == 1) pass_.modelText += Text2->text();
    // The plots note their saved pictures in the pass's text, which goes
    // to the output text with the pass, under its session header, or not
    // at all.
    auto shown = std::make_shared<VecmPass>(pass_);
    VarResponseChain chain;
    chain.notePicture = [shown](const std::string& name) {
      shown->modelText += kCrLf + "Saved picture file: " + name + kCrLf;
      return OutputAppend{};
    };
    chain.done = [shown] { ShowVecrankResults(*shown); };
    // The pass, as the results form's Done writes it.
    chain.keepOnLeaving = [shown] { WriteVecmPassText(*shown, shown->modelText); };
    ShowVarResponsePlots(chain);
  }

  VecmPass pass_;
  int horizon_ = kLeastHorizon;
  bool responsesShown_ = false;
  Control *Label0, *Label1, *Text2, *Check1, *Command2, *Command4, *Command5, *Command1, *Command3;
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowVecrankResponses(const VecmPass& pass) {
  ShowMainForm("VARIR2", [pass] { return std::make_unique<VecmResponseForm>(pass); });
}

}  // namespace tav

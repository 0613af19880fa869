// CATFITMENUS: the model menu at the end of the selection chain. It shows
// how y is distributed, offers the models that suit its range, takes the
// stopping rules of the Newton iteration (and m for the negative binomial
// model), runs the estimation on this form and hands over to the
// post-estimation menu.
#include <chrono>
#include <cmath>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/estimation_form_support.h"
#include "forms/long_work.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"
#include "num/discrete/discrete_models.h"
#include "platform/app.h"
#include "platform/files.h"
#include "regression/discrete/catfit_forms.h"
#include "regression/discrete/catfit_road.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kDefaultStop = "0.00001";
constexpr const char* kDefaultLimit = "100";

class CatfitMenus : public ui::Form {
 public:
  CatfitMenus() : Form("CATFITMENUS") {
    move(-15, 195, 14970, 19965);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 255);
    Label0->setCaption(" Discrete dependent variable models");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 9000, 255);
    Label1->setCaption("Model");
    List1 = &add(Kind::ListBox, "List1", 120, 600, 9000, 2700);
    List1->setBackColor(kWhite);
    Frame8 = &add(Kind::Frame, "Frame8", 120, 3360, 9000, 2415);
    Frame8->setCaption("Double-click the model type");
    List2 = &add(Kind::ListBox, "List2", 120, 360, 3615, 1695, Frame8);
    Frame3 = &add(Kind::Frame, "Frame3", 4320, 240, 4575, 1695, Frame8);
    Frame3->setCaption("Stopping rules for the Newton iteration ");
    Label3 = &add(Kind::Label, "Label3", 120, 330, 3400, 255, Frame3);
    Label3->setCaption("Maximum absolute parameter change <");
    Label5 = &add(Kind::Label, "Label5", 120, 650, 3400, 255, Frame3);
    Label5->setCaption("or the number of iterations >");
    Label4 = &add(Kind::Label, "Label4", 120, 1000, 4335, 615, Frame3);
    Label4->setCaption("However, in general there is no need to adjust these stopping rules");
    Label4->setWordWrap(true);
    Stop1 = &add(Kind::TextBox, "Stop1", 3600, 240, 855, 350, Frame3);
    Stop1->setText(kDefaultStop);
    MaxIteration = &add(Kind::TextBox, "MaxIteration", 3600, 600, 855, 350, Frame3);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 2040, 4815, 255, Frame8);
    Check1->setCaption("Display the asymptotic variance matrix");
    Frame6 = &add(Kind::Frame, "Frame6", 1920, 240, 3855, 1695, Frame8);
    Frame6->setCaption("Negative binomial (m,p), with m = 1");
    Frame6->setVisible(false);
    Label2 = &add(Kind::Label, "Label2", 120, 240, 3615, 735, Frame6);
    Label2->setCaption("The negative binomial distribution dependents on an integer parameter m. Select m:");
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    mdown = &add(Kind::CommandButton, "mdown", 120, 1080, 1095, 375, Frame6);
    mdown->setCaption("m down");
    mdown->setEnabled(false);
    mup = &add(Kind::CommandButton, "mup", 1320, 1080, 1095, 375, Frame6);
    mup->setCaption("m up");
    mOK = &add(Kind::CommandButton, "mOK", 2640, 1080, 1095, 375, Frame6);
    mOK->setCaption("m OK");
    CancelMe = &add(Kind::CommandButton, "CancelMe", 120, 6000, 1935, 375);
    CancelMe->setCaption("Cancel");
    About = &add(Kind::CommandButton, "About", 2160, 6000, 4815, 375);
    About->setCaption("About discrete dependent variable models");
    Done = &add(Kind::CommandButton, "Done", 7200, 6000, 1935, 375);
    Done->setCaption("Continue");
    Done->setEnabled(false);
    BottomText4 = &add(Kind::Label, "BottomText4", 120, 5760, 1000, 255);
    BottomText4->setVisible(false);
    Text4 = &add(Kind::TextBox, "Text4", 120, 6600, 9000, 5295);
    Text4->setMultiLine(true);
    Text4->setScrollBars(3);
    Text4->setLocked(true);
    Text4->setVisible(false);

    onLoad = [this] { model_forms::Guarded([this] { Load(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    List2->onDblClick = [this] { ChooseModel(); };
    mup->onClick = [this] { SetM(m_ + 1); };
    mdown->onClick = [this] { SetM(m_ - 1); };
    mOK->onClick = [this] {
      if (!CheckStoppingRules()) return;
      Frame8->setVisible(false);
      Run(DiscreteModel::NegativeBinomialLogit);
    };
    Done->onClick = [this] {
      Done->setEnabled(false);
      setMousePointer(11);
      StartModule("POSTFIT");
      // Still here: the post-estimation menu is missing and its message was
      // shown; the user can try again or cancel.
      setMousePointer(0);
      Done->setEnabled(true);
    };
    CancelMe->onClick = [this] {
      // During the iteration the loop sees the request between two steps and
      // ends the run; the program ends once the run is back.
      if (work_.Running()) {
        work_.Cancel();
        return;
      }
      EndModule();
    };
    About->onClick = [this] {
      AroundOpen around;
      around.ended = [this](bool shown) {
        if (!shown) About->setEnabled(false);
      };
      OpenWithBrowser(this, ui::JoinPath(S().MainFolder, "CATFIT.PDF"), std::move(around));
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    ApplyListFont(*Text4);
    Done->setEnabled(false);
    List1->clear();
    List2->clear();
    // The session text begins with the selection summary.
    const std::vector<std::string> summary = SplitResultLines(Sel().SelectionSummary + "\r\n");
    if (!WriteSessionText(DataFolderFile(kSessionTextFile), JoinedWithoutLastEnd(summary)))
      model_forms::ReportUnwritten(kSessionTextFile);
    std::string failedFile;
    auto sample = LoadCatfitSample(DataFolderFile(""), S().MissingValueCode, &failedFile);
    if (!sample) {
      // A hand-over file of the model summary that cannot be read leaves
      // nothing to estimate: the form says which and keeps only Cancel.
      List1->addItem("Error encountered while reading file TAVOLIN.DAT/" + failedFile);
      LockFormAfterAbort();
      return;
    }
    sample_ = std::move(*sample);
    const CatfitMenu menu = BuildCatfitMenu(sample_, summary);
    for (const std::string& line : menu.lines) List1->addItem(line);
    keptCount_ = menu.keptCount;
    if (menu.constant || menu.refused) {
      // Why nothing is offered stands last: it is brought into view.
      if (menu.refused) List1->setTopIndex(List1->listCount() - 1);
      LockFormAfterAbort();
      return;
    }
    for (const std::string& model : menu.models) List2->addItem(model);
    CancelMe->setEnabled(true);
    About->setEnabled(true);
    MaxIteration->setText(kDefaultLimit);
    setMousePointer(0);
  }

  static std::string JoinedWithoutLastEnd(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
  }

  void SetM(int m) {
    m_ = std::clamp(m, 1, 32767);
    mdown->setEnabled(m_ > 1);
    Frame6->setCaption("Negative binomial (m,p), with m = " + std::to_string(m_));
  }

  void ChooseModel() {
    if (!CheckStoppingRules()) return;
    const int i = List2->listIndex();
    if (i < 0) return;
    DiscreteModel model{};
    if (!DiscreteModelFromName(List2->list(i), model)) return;
    if (model == DiscreteModel::NegativeBinomialLogit) {
      List2->setVisible(false);
      Frame6->setLeft(List2->left());
      Frame6->setTop(Frame3->top());
      Frame6->setVisible(true);
      return;
    }
    Frame8->setVisible(false);
    Run(model);
  }

  bool CheckStoppingRules() { return CheckNewtonStoppingRules(*Stop1, *MaxIteration, kDefaultStop, kDefaultLimit); }

  void LockFormAfterAbort() {
    for (Control* c : controls()) c->setEnabled(false);
    CancelMe->setEnabled(true);
    Done->setEnabled(false);
    Label0->setEnabled(true);
    List1->setEnabled(true);
  }

  // The text of a run that leaves nothing to hand over, in the results'
  // text box, whose lines scroll where they are wider than the form, and
  // with only Cancel left. The line above it names the model, not the
  // iteration's last change, which would read like a converged run.
  void ShowTextWithoutEstimates(DiscreteModel model, const std::string& caption, const std::string& text) {
    LockFormAfterAbort();
    Label0->setCaption(caption);
    Label1->setCaption(std::string(DiscreteModelName(model)) + " model:");
    Label1->setEnabled(true);
    Text4->setText(text);
    Text4->move(List1->left(), List1->top(), List1->width(), List1->height());
    Text4->setEnabled(true);
    Text4->setVisible(true);
    List1->setVisible(false);
  }

  void ShowList(const std::vector<std::string>& lines) {
    List1->clear();
    for (const std::string& line : lines) List1->addItem(line);
  }

  void Run(DiscreteModel model) {
    About->setEnabled(false);
    Done->setEnabled(false);
    Check1->setVisible(false);
    Frame8->setVisible(false);
    List1->setHeight(BottomText4->top() - List1->top());
    setMousePointer(11);
    Label0->setCaption(std::string(" ") + DiscreteModelName(model) + " model");

    CatfitRunOptions o;
    o.model = model;
    o.m = m_;
    o.tolerance = ReadNumber(Stop1->text()).value;
    o.maxIterations = static_cast<int>(ReadNumber(MaxIteration->text()).value);
    o.showVariance = Check1->value() == 1;
    o.icmTestAvailable =
        S().LevelSwitches[UserLevel] >= 3 && S().LevelSwitches[ResearchTools] != 0 && S().DataType == 0;
    for (int i = 0; i < keptCount_ && i < List1->listCount(); ++i) o.keptLines.push_back(List1->list(i));
    // The iteration's line is drawn at most every 50 ms: an iteration over
    // tens of thousands of observations takes a few milliseconds, and
    // drawing each one cost more than the step itself.
    work_.Start({Done, About, List2, mOK},
                [this, o](LongWork<CatfitOutcome, NewtonProgress>::Task& task) mutable {
                  o.progress = [&task](const NewtonProgress& p) { task.report(p); };
                  o.cancelled = [&task] { return task.cancelled(); };
                  return RunCatfit(sample_, o);
                },
                {.progress = [this](const NewtonProgress& p) { ShowIteration(p); },
                 .beat = {},
                 .finished = [this, model, o](CatfitOutcome&& r) { ShowOutcome(model, o, r); }});
  }

  void ShowIteration(const NewtonProgress& p) {
    std::string line = "Absolute parameter change = " + std::string(TrimBlanks(FormatNum(p.change, "#####0.0000")));
    if (p.iteration >= 3 && p.percentChange < 100) {
      const std::string pct = FormatNum(p.percentChange, "#####0.0000");
      line += " Percentage change of the likelihood = " + pct.substr(pct.find_first_not_of(' '));
    }
    Label1->setCaption(line);
    Label0->setCaption(p.iteration == 0 ? " Newton iteration of the log likelihood"
                                        : " Newton iteration" + NumToText(p.iteration) + " of the log likelihood");
  }

  void ShowOutcome(DiscreteModel model, const CatfitRunOptions& o, const CatfitOutcome& r) {
    // Cancel pressed after the run's last look at it still cancels.
    if (r.stage == CatfitStage::Cancelled || work_.Cancelled()) EndModule();
    if (r.stage == CatfitStage::PoissonOverflow) {
      ShowMessage(
          "A fatal overflow error occured while conducting the Newton iteration. A possible reason is that there are "
          "large outliers among the dependent variables. A Poisson model may not be suitable for this data.",
          0, "Overflow error");
      EndModule();
    }
    std::string handOverFailure;
    OutputAppend appended;
    const std::vector<std::string> unwritten =
        WriteCatfitHandOver(DataFolderFile(""), sample_, o, r, &handOverFailure, &appended);
    if (!handOverFailure.empty())
      ShowMessage(handOverFailure, 16, "Module " + ProgramName());
    else
      for (const std::string& name : unwritten) model_forms::ReportUnwritten(name);
    SayUnappendedText(appended, "The text", "Module " + ProgramName());
    setMousePointer(0);
    switch (r.stage) {
      case CatfitStage::Estimated:
        break;
      case CatfitStage::RefusedMultinomial:
        ShowList(r.listLines);
        LockFormAfterAbort();
        ShowSideForm("CATFITMNL1");
        return;
      case CatfitStage::SingularStep:
        Label0->setCaption(" Attempt to invert a (near-)singular information matrix. Respecify your model!");
        [[fallthrough]];
      case CatfitStage::SingularInformation:
      case CatfitStage::EvaluationFailed:
      case CatfitStage::EmptyCategory:
        ShowList(r.listLines);
        LockFormAfterAbort();
        return;
      case CatfitStage::TValueFailed:
        // The text went to the output text and the estimation files are
        // gone: only Cancel is left, so nothing is handed over or appended twice.
        ShowTextWithoutEstimates(model, " Error while calculating t-value", r.sessionText);
        return;
      case CatfitStage::Separated:
        // As after a failed t-value: the text is in the output text already.
        ShowTextWithoutEstimates(model, " Separation: the maximum likelihood estimates do not all exist",
                                 r.sessionText);
        return;
      case CatfitStage::IterationLimit:
        // The last point is no estimate: nothing goes on to the post-estimation menu.
        ShowTextWithoutEstimates(model, " Newton iteration aborted: the maximum was not reached", r.sessionText);
        return;
      case CatfitStage::Cancelled:
      case CatfitStage::PoissonOverflow:
        return;
    }
    Text4->setText(r.sessionText);
    Text4->move(List1->left(), List1->top(), List1->width(), List1->height());
    Text4->setVisible(true);
    List1->setVisible(false);
    Label0->setCaption(" Estimation results:");
    Label1->setCaption(std::string(DiscreteModelName(model)) + " model:");
    CancelMe->setEnabled(true);
    // Nothing was handed over: the post-estimation menu has no model to take.
    if (!handOverFailure.empty()) return;
    Done->setEnabled(true);
    Done->setDefault(true);
    Done->setFocus();
  }

  Control *Label0, *Label1, *List1, *Frame8, *List2, *Frame3, *Label3, *Label5, *Label4, *Stop1, *MaxIteration, *Check1,
      *Frame6, *Label2, *mdown, *mup, *mOK, *CancelMe, *About, *Done, *BottomText4, *Text4;
  CatfitSample sample_;
  int keptCount_ = 0;
  int m_ = 1;
  // Last, so that it goes first: a run still going stops before the sample does.
  LongWork<CatfitOutcome, NewtonProgress> work_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeCatfitMenus() { return std::make_unique<CatfitMenus>(); }

}  // namespace tav

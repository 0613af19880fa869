// CENSFIT4: the Tobit estimation form at the end of the selection chain. It
// shows the model and the frequency of y = 0 (or refuses a y without zeros),
// takes the stopping rules of the Newton iteration, runs the estimation and
// shows its results, and hands over to the post-estimation menu.
#include <algorithm>
#include <cmath>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/estimation_form_support.h"
#include "forms/long_work.h"
#include "forms/model_form_support.h"
#include "platform/app.h"
#include "regression/censored/censfit_forms.h"
#include "regression/censored/censfit_road.h"
#include "text/censored/tobit_text.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kRefusedRule = " Incorrect stopping rule. Try again";
// Far beyond any useful number of Newton steps; keeps the count in range.
constexpr double kLargestLimit = 1e6;

class Censfit4 : public ui::Form {
 public:
  Censfit4() : Form("CENSFIT4") {
    move(0, 0, 9480, 6495);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Tobit model");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 9240, 255);
    Label1->setCaption("Model:");
    List1 = &add(Kind::ListBox, "List1", 120, 600, 9240, 3735);
    List1->setBackColor(kWhite);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4440, 9240, 1095);
    Frame1->setCaption("Stopping rules for the Newton iteration (You may change them now):");
    Label2 = &add(Kind::Label, "Label2", 120, 420, 4095, 255, Frame1);
    Label2->setCaption("Maximum absolute change of the parameters <");
    stop1 = &add(Kind::TextBox, "stop1", 4260, 360, 1095, 350, Frame1);
    stop1->setText("0.0001");
    Label3 = &add(Kind::Label, "Label3", 5520, 420, 2415, 255, Frame1);
    Label3->setCaption("or number of iterations >");
    MaxIteration = &add(Kind::TextBox, "MaxIteration", 7980, 360, 1095, 350, Frame1);
    Text3 = &add(Kind::TextBox, "Text3", 7980, 720, 1095, 350, Frame1);
    Text3->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5760, 1935, 375);
    Command1->setCaption("Tobit analysis");
    Command6 = &add(Kind::CommandButton, "Command6", 3780, 5760, 1935, 375);
    Command6->setCaption("Cancel");
    Command7 = &add(Kind::CommandButton, "Command7", 7425, 5760, 1935, 375);
    Command7->setCaption("Continue");
    Command7->setEnabled(false);

    onLoad = [this] { model_forms::Guarded([this] { Load(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { RunTobitNewton(); };
    Command6->onClick = [this] {
      // During the iteration the loop sees the request between two steps and
      // ends the run; the selection restarts once the run is back.
      if (work_.Running()) {
        work_.Cancel();
        return;
      }
      RestartVariableSelection();
    };
    Command7->onClick = [this] { Continue(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Command7->setEnabled(false);
    Text3->setVisible(false);
    List1->clear();
    for (const std::string& line : TobitModelLines()) List1->addItem(line);
    // The session text begins with what the selection forms collected.
    const std::vector<std::string> summary = SplitResultLines(Sel().SelectionSummary);
    std::string session;
    for (size_t i = 0; i < summary.size(); ++i) session += (i ? "\r\n" : "") + summary[i];
    if (!WriteSessionText(DataFolderFile(kSessionTextFile), session)) model_forms::ReportUnwritten(kSessionTextFile);
    for (const std::string& line : summary) List1->addItem(StripQuotesCopy(line, 0));
    List1->addItem("");

    std::string failedFile;
    auto sample = LoadCensfitSample(DataFolderFile(""), S().MissingValueCode, &failedFile);
    if (!sample) {
      List1->addItem("Error encountered while reading file TAVOLIN.DAT/" + failedFile);
      Refuse();
      return;
    }
    sample_ = std::move(*sample);
    if (sample_.n() == 0) {
      List1->addItem("There are no observations in the estimation sample (n = 0): nothing can be estimated.");
      Refuse();
      return;
    }
    const TobitZeros zeros = CountTobitZeros(sample_);
    if (!zeros.censored) {
      List1->addItem("Dependent variable is not truncated.");
      List1->addItem("Tobit analysis is not appropiate");
      Refuse();
      return;
    }
    for (const std::string& line : TobitZeroFrequencyLines(zeros.zeros, sample_.n())) List1->addItem(line);
    Command6->setEnabled(true);
    MaxIteration->setText(Whole(10.0 * sample_.k()));
    Text3->setText(MaxIteration->text());
    setMousePointer(0);
    ShowLastListLine();
  }

  // Nothing to estimate: only Cancel leads on.
  void Refuse() {
    Command1->setEnabled(false);
    Command7->setEnabled(false);
    Command6->setEnabled(true);
    setMousePointer(0);
    ShowLastListLine();
    Command6->setFocus();
  }

  void ShowLastListLine() {
    if (List1->listCount() > 0) List1->setListIndex(List1->listCount() - 1);
    List1->refresh();
  }

  // The tolerance must be above 0 and the limit at least one step; a limit
  // with a fraction allows the steps the count stays below (2.5: three).
  bool ReadStoppingRules(double& tolerance, int& limit) {
    const NumberReading stop = ReadNumber(stop1->text());
    if (!stop.valid || !(stop.value > 0)) {
      stop1->setText("0.00001");
      stop1->setFocus();
      Label0->setCaption(kRefusedRule);
      return false;
    }
    const NumberReading m = ReadNumber(MaxIteration->text());
    if (!m.valid || !(m.value > 0)) {
      MaxIteration->setText(Text3->text());
      MaxIteration->setFocus();
      Label0->setCaption(kRefusedRule);
      return false;
    }
    tolerance = stop.value;
    limit = static_cast<int>(std::ceil(std::min(m.value, kLargestLimit)));
    return true;
  }

  void RunTobitNewton() {
    CensfitRunOptions o;
    if (!ReadStoppingRules(o.tolerance, o.maxIterations)) return;
    setMousePointer(11);
    Command1->setEnabled(false);
    Command7->setEnabled(false);
    Frame1->setVisible(false);
    List1->setHeight(Frame1->top() + Frame1->height() - List1->top());
    Label0->setCaption(" Newton iteration of the log likelihood");
    work_.Start({Command1, Command7},
                [this, o](LongWork<CensfitOutcome, NewtonProgress>::Task& task) mutable {
                  o.progress = [&task](const NewtonProgress& p) { task.report(p); };
                  o.cancelled = [&task] { return task.cancelled(); };
                  return RunCensfit(sample_, o);
                },
                {.progress = [this](const NewtonProgress& p) { ShowIteration(p); },
                 .beat = {},
                 .finished = [this](CensfitOutcome&& r) { ShowOutcome(r); }});
  }

  void ShowIteration(const NewtonProgress& p) {
    std::string line = "Absolute parameter change = " + Trimmed(FormatNum(p.change, "#####0.0000"));
    if (p.iteration >= 3) {
      const std::string pct = FormatNum(p.percentChange, "#####0.0000");
      line += " Percentage change of the likelihood = " + pct.substr(std::min(pct.find_first_not_of(' '), pct.size()));
    }
    Label1->setCaption(line);
    if (p.iteration > 0) Label0->setCaption(" Newton iteration" + NumToText(p.iteration) + " of the log likelihood");
  }

  void ShowOutcome(const CensfitOutcome& r) {
    setMousePointer(0);
    // Cancel pressed after the run's last look at it still cancels.
    if (r.stage == CensfitStage::Cancelled || work_.Cancelled()) {
      RestartVariableSelection();
      return;
    }
    for (const std::string& line : r.lines) List1->addItem(line);
    Label0->setCaption(r.title);
    if (r.stage != CensfitStage::Estimated && r.stage != CensfitStage::Unfinished) {
      Refuse();
      return;
    }
    std::vector<std::string> listLines;
    listLines.reserve(static_cast<size_t>(List1->listCount()));
    for (int i = 0; i < List1->listCount(); ++i) listLines.push_back(List1->list(i));
    const std::vector<std::string> unwritten = WriteCensfitHandOver(DataFolderFile(""), sample_, r, listLines);
    for (const std::string& name : unwritten) model_forms::ReportUnwritten(name);
    if (!unwritten.empty()) {
      // Without its files the post-estimation menu has nothing to work on.
      Refuse();
      return;
    }
    // Nor has it anything to test at a point short of the maximum.
    const bool handedOver = r.stage == CensfitStage::Estimated;
    Label0->setCaption(r.estimate.converged ? " Estimation results:"
                                            : " Estimation results (the Newton iteration did NOT converge):");
    Label1->setCaption("Tobit model:");
    const int firstResult = List1->listCount() - static_cast<int>(r.results.lines.size());
    List1->setListIndex(firstResult + r.results.tablePosition);
    List1->setTopIndex(firstResult + r.results.tablePosition);
    Command6->setEnabled(true);
    Command7->setEnabled(handedOver);
    if (handedOver) {
      Command7->setDefault(true);
      Command7->setFocus();
    } else {
      Command6->setFocus();
    }
  }

  void Continue() {
    setMousePointer(11);
    Command7->setEnabled(false);
    StartModule("POSTFIT");
    // Still here: the post-estimation menu is missing (its message was
    // shown); the results and the session text stay, and the user can try
    // again or cancel.
    setMousePointer(0);
    Command7->setEnabled(true);
    Command6->setEnabled(true);
  }

  Control *Label0, *Label1, *List1, *Frame1, *Label2, *stop1, *Label3, *MaxIteration, *Text3, *Command1, *Command6,
      *Command7;
  CensfitSample sample_;
  // Last, so that it goes first: a run still going stops before the sample does.
  LongWork<CensfitOutcome, NewtonProgress> work_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeCensfit4() { return std::make_unique<Censfit4>(); }

}  // namespace tav

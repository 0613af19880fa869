/*
 * Takes the user from the chosen variables to a nonparametric regression curve or surface. A
 * FlexmeanRun carries the state: KREGVAR's callback fills it, the first options form adds the
 * window widths and the fitted model, and the second takes the plot ranges and computes the grid.
 * Each options form works on its own copy of the run and passes it on when it opens the next. The
 * slow steps run as cancellable long work, whose results reach the form through its finished
 * callback. One X ends in the plot window, two in the separate surface viewer.
 */
#include "analysis/nonparametric/FLEXMEAN/flexmean_forms.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/descriptive/viewing_session.h"
#include "analysis/nonparametric/FLEXMEAN/flexmean_road.h"
#include "analysis/nonparametric/density/density_estimates.h"
#include "analysis/nonparametric/regplot/kernel_variables_form.h"
#include "analysis/nonparametric/regplot/regression_plot.h"
#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/model_settings.h"
#include "common/module_start.h"
#include "common/number_entry.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/regression_plot_file.h"
#include "files/viewer_handover.h"
#include "files/write_failure.h"
#include "forms/long_work.h"
#include "forms/model_forms.h"
#include "forms/picture_help.h"
#include "forms/plot_window.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "num/nonparametric/regression_grid.h"
#include "platform/app.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/nonparametric/kernel_regression_text.h"
#include "text/nonparametric/plot_range_text.h"
#include "text/nonparametric/smink_regression_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

const char* const kFlexmeanTitle = "SMINK estimation";

void SetFlexmeanSelection(bool restart) {
  SelectionSettings& sel = Sel();
  // Two or three variables mean Y plus one or two X. The plot range form has arrays for two axes,
  // so a higher maximum would overrun them.
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = 3;
  sel.SelVarTitle = "Select Y and X variables for nonparametric SMINK regression estimation";
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Select observations for nonparametric SMINK regression estimation";
  sel.SelObsNextForm = "SelVarY1";
  ModelSettings& m = ModelSet();
  m.YFormCaption = restart ? "" : "Select the Y variable";
  m.FormAfterY = "KREGVAR";
}

// The run value of the selection as it stands: Y and the X over the complete
// observations of the chosen range.
FlexmeanRun GatherFlexmeanRun() {
  FlexmeanRun run;
  const int k = SelectedVariableCount(), yAt = SV().CurrentY;
  const Eigen::MatrixXd all = CompleteObservations(Sel().FirstChosenObs, Sel().LastChosenObs);
  // CurrentY counts from 1 and the matrix columns from 0. With no complete observation, or an
  // index outside 1..k, y stays empty.
  run.y = all.rows() > 0 && yAt >= 1 && yAt <= k ? Eigen::VectorXd(all.col(yAt - 1)) : Eigen::VectorXd();
  run.x.resize(all.rows(), std::max(0, k - 1));
  for (int j = 1, c = 0; j <= k; ++j) {
    if (j == yAt) {
      run.yName = SelectedVariableName(j);
      continue;
    }
    run.xNames.push_back(SelectedVariableName(j));
    // The X keep their selection order with Y left out: for three variables with Y second,
    // variables 1 and 3 become columns 0 and 1. The test on c keeps the copy inside the matrix
    // when no variable matches yAt.
    if (c < run.x.cols()) run.x.col(c++) = all.col(j - 1);
  }
  return run;
}

KernelXSummary FlexmeanSummary(const std::string& name, const Eigen::VectorXd& v) {
  return SummariseKernelX(name, std::vector<double>(v.data(), v.data() + v.size()), 0);
}

// Declared ahead because the forms below open each other and reopen themselves.
void ShowOptions1(const FlexmeanRun& run);
void ShowOptions2(const FlexmeanRun& run);

// KREGVAR's FLEXMEAN part: Y and the X summarised over the complete
// observations, the run that the options forms take from here.
KernelVariablesContent FlexmeanVariables(FlexmeanRun& run) {
  // Gathered anew at each call, so a changed selection or range replaces whatever the shared run
  // held before.
  run = GatherFlexmeanRun();
  KernelVariablesContent c;
  c.yName = run.yName;
  // Without any X there is nothing to summarise; only the name of Y goes back.
  if (run.p() == 0) return c;
  std::vector<KernelXSummary> xs;
  for (int j = 0; j < run.p(); ++j) {
    c.xNames.push_back(run.xNames[static_cast<size_t>(j)]);
    xs.push_back(FlexmeanSummary(c.xNames.back(), run.x.col(j)));
  }
  // Kept in the run as well as shown, because the options forms start their own text from it.
  run.sessionText = KernelVariablesSummaryText(FlexmeanSummary(run.yName, run.y), xs);
  c.summary = run.sessionText;
  return c;
}

// FLEXMEANOptions1: alpha, the proposed gamma, and the window widths fixed
// or searched for.
class FlexmeanWidthOptions : public ui::Form {
 public:
  // The form leads through stages by showing and hiding controls: alpha, then gamma, then the grid
  // if optimisation is ticked, then the search. The handlers rely on that order, since each one
  // prepares the controls and run values for the next.
  explicit FlexmeanWidthOptions(FlexmeanRun run) : Form("FLEXMEANOptions1"), run_(std::move(run)) {
    move(0, 0, 9480, 6495);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" SMINK density and regression function estimation options");
    Text3 = &add(Kind::TextBox, "Text3", 120, 480, 9000, 2535);
    Text3->setMultiLine(true);
    Text3->setLocked(true);
    Text3->setScrollBars(3);
    Label1 = &add(Kind::Label, "Label1", 120, 3180, 1200, 255);
    Label2 = &add(Kind::Label, "Label2", 1440, 3180, 1000, 255);
    Label3 = &add(Kind::Label, "Label3", 2520, 3180, 1700, 255);
    Label3->setCaption("Choose 'alpha':");
    Text1 = &add(Kind::TextBox, "Text1", 4320, 3120, 1095, 315);
    Command3 = &add(Kind::CommandButton, "Command3", 5640, 3120, 1455, 375);
    Command3->setCaption("'alpha' OK");
    Command3->setFontBold(true);
    Command3->setFontUnderline(true);
    xipic = &add(Kind::Label, "xipic", 120, 3720, 900, 315);
    xipic->setCaption("gamma =");
    Text2 = &add(Kind::TextBox, "Text2", 1080, 3660, 1575, 330);
    Label4 = &add(Kind::Label, "Label4", 2760, 3720, 1800, 255);
    Label4->setCaption("You may adjust it!");
    Label4->setForeColor(kTextRed);
    Check1 = &add(Kind::CheckBox, "Check1", 4680, 3660, 2175, 375);
    Check1->setCaption("Optimize gamma");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 3660, 1575, 375);
    Command1->setCaption("Continue");
    // The frame lies over the rows of alpha and gamma, so those controls have to be hidden before
    // it is shown.
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3120, 9000, 1815);
    Frame1->setCaption("Grid search");
    Frame1Label1 = &add(Kind::Label, "Frame1Label1", 240, 300, 8535, 495, Frame1);
    Frame1Label1->setBorderStyle(1);
    Frame1Label1->setWordWrap(true);
    add(Kind::Label, "Frame1Label2", 240, 1020, 2100, 255, Frame1).setCaption("Number of grid points =");
    Frame1Grid = &add(Kind::Label, "Frame1Grid", 2400, 1020, 700, 255, Frame1);
    Frame1Down = &add(Kind::CommandButton, "Frame1Down", 3240, 960, 1335, 375, Frame1);
    Frame1Down->setCaption("Down");
    Frame1Up = &add(Kind::CommandButton, "Frame1Up", 4680, 960, 1335, 375, Frame1);
    Frame1Up->setCaption("Up");
    Frame1OK = &add(Kind::CommandButton, "Frame1OK", 6240, 960, 2295, 375, Frame1);
    Frame1OK->setCaption("Grid OK");
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5640, 1335, 375);
    Command4->setCaption("Back");
    Command5 = &add(Kind::CommandButton, "Command5", 1560, 5640, 1335, 375);
    Command5->setCaption("Oops");
    Command2 = &add(Kind::CommandButton, "Command2", 3000, 5640, 4575, 375);
    Command2->setCaption("About SMINK density and regression estimators");
    Command6 = &add(Kind::CommandButton, "Command6", 7200, 5100, 1920, 375);
    Command6->setCaption("Read the paper");

    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command3->onClick = [this] { AlphaOk(); };
    Command1->onClick = [this] { WidthOk(); };
    Frame1Down->onClick = [this] { StepGrid(GridButton::Down); };
    Frame1Up->onClick = [this] { StepGrid(GridButton::Up); };
    Frame1OK->onClick = [this] { GridOk(); };
    // One button with three captions: "Back", "Cancel" while work runs, and "Done" after the
    // linear outcome. What it does depends on whether work is running, not on the caption.
    Command4->onClick = [this] {
      if (work_.Running()) return work_.Cancel();
      ShowMainForm("KREGVAR");
    };
    // Starts the form over from the alpha stage. sessionText changes only once a search has
    // succeeded, so the new form opens without the lines added here.
    Command5->onClick = [this] { ShowOptions1(run_); };
    Command2->onClick = [this] { OpenWithBrowser(this, ui::JoinPath(S().MainFolder, "FLEXMEAN.PDF")); };
    Command6->onClick = [this] { OpenWithBrowser(this, HomeAddress() + "TavolinTours/SMINK.PDF"); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text3, Text2, Text1}) ApplyListFont(*c);
    Text3->setText(run_.sessionText);
    // The run may come from an earlier pass through this form, so the grid count and any fitted
    // model are cleared before new choices are made.
    run_.gridPoints = 2;
    run_.model.reset();
    Label1->setCaption("n =" + NumToText(run_.n()));
    Label2->setCaption("k =" + NumToText(run_.p()));
    Text1->setText(".5");
    Command3->setDefault(true);
    Check1->setValue(1);
    for (Control* c : {Command1, Command5, xipic, Text2, Label4, Check1, Frame1}) c->setVisible(false);
  }

  void AlphaOk() {
    const double alpha = ReadNumberBox(*Text1);
    // alpha must lie strictly between 0 and 1; otherwise the box goes back to 0.5 and the stage
    // stays open.
    if (alpha <= 0 || alpha >= 1) {
      Text1->setText("0.5");
      Text1->setFocus();
      return;
    }
    // Tested before any control changes, so a refused sample leaves the alpha stage as it was.
    if (const std::string why = FlexmeanSampleFailure(run_); !why.empty()) {
      ShowMessage(why, 16, kFlexmeanTitle);
      return;
    }
    Command3->setVisible(false);
    for (Control* c : {Command1, Command5, xipic, Text2, Label4, Check1}) c->setVisible(true);
    Command1->setDefault(true);
    Label3->setCaption("alpha =" + Trimmed(Text1->text()));
    Text1->setVisible(false);
    run_.gamma0 = ProposedSminkGamma(run_.n(), run_.p(), alpha);
    // WidthOk reads gamma back from this box, so the six decimals shown are what counts: a
    // proposal of 0.12345678 goes on as 0.123457 unless edited.
    Text2->setText(FormatNum(run_.gamma0, "0.000000"));
    Text2->setFocus();
  }

  void WidthOk() {
    const double g = ReadNumberBox(*Text2);
    // 1 itself is allowed. On refusal gamma0 still holds the proposal, which is put back into the
    // box.
    if (g <= 0 || g > 1) {
      ShowMessage(FlexmeanFailureText(SminkFailure::WidthOutOfRange), 0, kFlexmeanTitle);
      Text2->setText(FormatNum(run_.gamma0, "0.000000"));
      Text2->setFocus();
      return;
    }
    run_.gamma0 = g;
    // The search interval is [gamma,1], which shrinks to a single point at 1. The box is cleared
    // before its value is read below, so no search is started.
    if (g == 1) {
      Check1->setValue(0);
      Check1->setEnabled(false);
    }
    run_.optimize = Check1->value() == 1;
    for (Control* c : {xipic, Text1, Text2, Label1, Label2, Label3, Label4, Check1, Command1}) c->setVisible(false);
    if (run_.optimize) {
      Frame1Label1->setCaption(
          "The SMINK density and regression functions will be optimized by grid search over the interval\n[" +
          Text2->text() + ",1]");
      Frame1->setVisible(true);
      run_.gridPoints = 2;
      Frame1Grid->setCaption("2");
      Frame1Down->setEnabled(false);
      Frame1OK->setDefault(true);
      return;
    }
    // The grid frame takes the row of alpha: the text grows into it only
    // where no grid is asked for.
    Text3->setHeight(Text1->top() + Text1->height() - Text3->top());
    Append(SminkCommonWidthText(run_.p(), run_.gamma0));
    Search();
  }

  // The session text grows at its end, and the end is shown.
  void Append(const std::string& piece) {
    Text3->setText(Text3->text() + piece);
    Text3->setSelStart(static_cast<int>(Text3->text().size()));
  }

  void StepGrid(GridButton b) {
    // The helper returns the new count and is given both buttons along with it. GridCountAfter
    // sets the rule here, while the plot range form passes its own.
    run_.gridPoints = StepGridCount(b, run_.gridPoints, GridCountAfter, *Frame1Down, *Frame1Up);
    Frame1Grid->setCaption(Whole(run_.gridPoints));
  }

  void GridOk() {
    for (Control* c : {Frame1OK, Command5, Frame1Down, Frame1Up}) c->setVisible(false);
    // Has to be taken before the search lines are appended, since Found uses it to remove them
    // after a cancelled or failed search.
    beforeSearch_ = Text3->text();
    Append(SminkGridSearchText(Text2->text(), run_.gridPoints));
    Search();
  }

  // Fixes both widths (the searches, when asked for) as long work; the back
  // button reads "Cancel" meanwhile and stops it, and the documents can still
  // be opened.
  void Search() {
    Command4->setCaption("Cancel");
    // Progress notes overwrite the title label, so its text is saved here for Found to put back.
    title_ = Label0->caption();
    setMousePointer(11);
    // The work gets a copy of run_ and reads nothing from the form. Progress leaves it through
    // task.report, and run_ itself changes only in Found, so a cancelled search leaves no half-set
    // widths behind.
    work_.Start({Command5, Frame1OK, Frame1Down, Frame1Up},
                [run = run_](LongWorkTask<std::string>& task) {
                  return FindFlexmeanWidths(
                      run,
                      [&task](bool regression, double gamma, int done, int of) {
                        task.report(SminkSearchProgress(regression, gamma, done, of));
                      },
                      task.cancelFlag());
                },
                {.progress = [this](const std::string& note) { Label0->setCaption(note); },
                 .beat = {},
                 .finished = [this](FlexmeanWidths&& w) { Found(std::move(w)); }});
  }

  // Ends the search in one of three ways: cancelled or failed, back to the choices; a width below
  // 1, on to the plot range; both widths equal to 1, the road stops here with the linear text.
  void Found(FlexmeanWidths&& w) {
    setMousePointer(0);
    Label0->setCaption(title_);
    Command4->setCaption("Back");
    if (w.cancelled || !w.failure.empty()) {
      // A cancelled search without a failure text shows no message box; the title tells of it
      // instead.
      if (!w.failure.empty()) ShowMessage(w.failure, 16, kFlexmeanTitle);
      if (run_.optimize) {
        // Back to the choice of the grid, the search's lines taken out again.
        Text3->setText(beforeSearch_);
        for (Control* c : {Frame1OK, Command5, Frame1Down, Frame1Up}) c->setVisible(true);
      } else {
        // The fields hidden by WidthOk stay hidden on this path; "Oops" opens the form afresh with
        // alpha to choose again.
        Command5->setVisible(true);
      }
      if (w.cancelled) Label0->setCaption(" The search was cancelled: click Grid OK to search again");
      return;
    }
    run_.densityGamma = w.densityGamma;
    run_.regressionGamma = w.regressionGamma;
    run_.model = std::move(w.model);
    if (run_.optimize) {
      Append(SminkDensityWidthText(run_.p(), run_.densityGamma) + SminkRegressionWidthText(run_.regressionGamma));
    }
    // One width other than 1 is enough to go on: a density width of 1 with a regression width of
    // 0.4 still leads to the plot.
    if (run_.densityGamma != 1 || run_.regressionGamma != 1) {
      // Stored before the next form is opened, because that form receives a copy of the run and
      // builds its text from this one.
      run_.sessionText = Text3->text();
      ShowOptions2(run_);
      return;
    }
    Append(SminkLinearText());
    Command4->setCaption("Done");
    Command5->setVisible(false);
    Frame1->setVisible(false);
    // With the frame gone the text takes its place, down to the frame's lower edge: 3120 + 1815 -
    // 480 = 4455.
    Text3->setHeight(Frame1->top() + Frame1->height() - Text3->top());
  }

  Control *Label0, *Text3, *Label1, *Label2, *Label3, *Text1, *Command3, *xipic, *Text2, *Label4, *Check1, *Command1,
      *Frame1, *Frame1Label1, *Frame1Grid, *Frame1Down, *Frame1Up, *Frame1OK, *Command4, *Command5, *Command2,
      *Command6;
  FlexmeanRun run_;
  std::string title_, beforeSearch_;
  // C++ destroys members in reverse order of declaration, so the run and the texts that the
  // callbacks use outlive this object.
  LongWork<FlexmeanWidths, std::string> work_;  // last: goes first
};

// FLEXMEANOptions2: the plot range of each X (and the grid of two), then
// the regression function on the grid, drawn or handed to the viewer.
class FlexmeanPlotRange : public ui::Form {
 public:
  // The same fields serve both axes in turn: current_ is the axis being edited, and "Options OK"
  // either moves on to the second X or starts the computation.
  explicit FlexmeanPlotRange(FlexmeanRun run) : Form("FLEXMEANOptions2"), run_(std::move(run)) {
    move(15, 285, 9480, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7335, 255);
    Label0->setCaption(" Plot range of the SMINK regression function");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9015, 2055);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Check2 = &add(Kind::CheckBox, "Check2", 120, 2640, 5655, 375);
    Check2->setCaption("Write this text to output file OUTPUT.TXT");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3000, 9015, 2535);
    Frame1->setCaption("Plot range options");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 8745, 555, Frame1);
    Label1->setWordWrap(true);
    add(Kind::Label, "Label2", 120, 960, 1400, 315, Frame1).setCaption("Minimum:");
    // Room for a bound of any size as it reads back whole ("-2.9999999999999998E+153").
    Text2 = &add(Kind::TextBox, "Text2", 1560, 960, 3000, 315, Frame1);
    add(Kind::Label, "Label3", 120, 1440, 1400, 315, Frame1).setCaption("Maximum:");
    Text3 = &add(Kind::TextBox, "Text3", 1560, 1440, 3000, 315, Frame1);
    Command1 = &add(Kind::CommandButton, "Command1", 1560, 2040, 2175, 375, Frame1);
    Command1->setCaption("Options OK");
    Command1->setDefault(true);
    Frame2 = &add(Kind::Frame, "Frame2", 4680, 960, 4215, 1455, Frame1);
    Frame2->setCaption("Grid points");
    add(Kind::Label, "Label5", 240, 360, 2200, 255, Frame2).setCaption("Number of grid points =");
    GridPoints = &add(Kind::Label, "GridPoints", 2520, 360, 900, 255, Frame2);
    GridDown = &add(Kind::CommandButton, "GridDown", 240, 840, 1095, 375, Frame2);
    GridDown->setCaption("Down");
    GridUp = &add(Kind::CommandButton, "GridUp", 1440, 840, 1095, 375, Frame2);
    GridUp->setCaption("Up");
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5760, 5415, 255);
    Check1->setCaption("Compare with the OLS regression line");
    Command2 = &add(Kind::CommandButton, "Command2", 5760, 5640, 1575, 375);
    Command2->setCaption("Oops");
    Command3 = &add(Kind::CommandButton, "Command3", 7560, 5640, 1575, 375);
    Command3->setCaption("Back");

    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { RangeOk(); };
    GridDown->onClick = [this] { StepGrid(GridButton::Down); };
    GridUp->onClick = [this] { StepGrid(GridButton::Up); };
    Command2->onClick = [this] { ShowOptions2(run_); };
    // Outside a computation this goes back to the variable selection, not to the form with the
    // widths.
    Command3->onClick = [this] {
      if (work_.Running()) return work_.Cancel();
      RestartVariableSelection();
    };
  }

 private:
  // The count of the axis being edited after a button, within the 16 bits
  // of the surface's values together with the other axis.
  int PlotCountAfter(GridButton b, int n) const {
    // With two X, 1 - current_ is the other axis, whose count limits this one. A curve has no
    // second axis, so 1 stands in.
    return PlotGridCountAfter(b, n, run_.p() == 2 ? points_[1 - current_] : 1);
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text3, Text2, Text1}) ApplyListFont(*c);
    Text1->setText(SminkPlotRangeText(run_.sessionText));
    Check1->setValue(1);
    const int p = run_.p();
    Label1->setCaption(p == 1 ? "Modify the plot range of X and click the 'Options OK' button."
                              : "Modify the plot range and the number of gridpoints of X(1) and click the "
                                "'Options OK' button.");
    Check1->setVisible(p == 1);
    Frame2->setVisible(p == 2);
    // The defaults are the range of the data itself and 200 points for a curve, or 29 for each
    // axis of a surface, 29 x 29 = 841 values. minCoeff and maxCoeff need at least one row, so the
    // run must hold observations by now.
    for (int j = 0; j < p; ++j) {
      lower_[j] = run_.x.col(j).minCoeff();
      upper_[j] = run_.x.col(j).maxCoeff();
      points_[j] = p == 1 ? 200 : 29;
    }
    ShowDefaults();
    GridPoints->setCaption(Whole(points_[0]));
  }

  // Puts the data's own range for the current axis into the boxes, replacing anything typed there.
  void ShowDefaults() {
    Text2->setText(RegressionPlotRangeText(lower_[current_], false));
    Text3->setText(RegressionPlotRangeText(upper_[current_], false));
  }

  void StepGrid(GridButton b) {
    // A reference, so the new count lands directly in the entry of the axis being edited.
    int& g = points_[current_];
    g = StepGridCount(
        b, g, [this](GridButton button, int n) { return PlotCountAfter(button, n); }, *GridDown, *GridUp);
    GridPoints->setCaption(Whole(g));
  }

  void RangeOk() {
    const double a = ReadNumberBox(*Text2), b = ReadNumberBox(*Text3);
    // Written as a negation so that equal bounds, and a bound that is not a number, are refused
    // too: 2 to 2 fails as well as 3 to 1.
    if (!(a < b)) {
      ShowMessage(PlotRangeRefusalText(a, b, ""), 0, "Bounds");
      ShowDefaults();
      Text2->setFocus();
      return;
    }
    // Indexed by axis, then 0 for the lower and 1 for the upper bound.
    accepted_[current_][0] = a;
    accepted_[current_][1] = b;
    // With two X the first click has 0 + 1 < 2 and turns to the second axis; the next has 1 + 1 <
    // 2 false and computes. With one X the first click already computes.
    if (current_ + 1 < run_.p()) {
      current_ = 1;
      GridPoints->setCaption(Whole(points_[1]));
      // The buttons still carry the state of the first axis. Down is switched on again, and Up
      // only if the second count can still grow beside the count just chosen for the first.
      GridDown->setEnabled(true);
      GridUp->setEnabled(PlotCountAfter(GridButton::Up, points_[1]) > points_[1]);
      Label1->setCaption(
          "Modify the plot range and the number of gridpoints of X(2) and click the 'Options OK' button.");
      ShowDefaults();
      Text2->setFocus();
      return;
    }
    Compute();
  }

  void Compute() {
    // The text is appended before the computation starts, so it is in the output file even if the
    // work is cancelled or fails. A failed append is reported and the computation goes on.
    if (Check2->value() == 1) {
      const OutputAppend a = AppendSessionText(Text1->text() + kCrLf);
      SayUnappendedText(a, "The results", "Tavolin module FLEXMEAN", 16);
    }
    setMousePointer(11);
    Command3->setCaption("Cancel");
    Command2->setVisible(false);
    Command1->setEnabled(false);
    for (Control* c : {Check2, Check1, Frame1}) c->setVisible(false);
    // The text fills the space of the hidden frame: 3000 + 2535 - 480 = 5055.
    Text1->setHeight(Frame1->top() + Frame1->height() - Text1->top());
    const double lo[2] = {accepted_[0][0], accepted_[1][0]}, hi[2] = {accepted_[0][1], accepted_[1][1]};
    // With one X the second axis keeps the bounds 0 and 0 and a single point, so the same call
    // serves curve and surface.
    const int points[2] = {points_[0], run_.p() == 2 ? points_[1] : 1};
    // The cast comes before the multiplication, so the product is formed as a long and not as an
    // int.
    const long total = run_.p() == 1 ? points[0] : static_cast<long>(points[0]) * points[1];
    // A fresh counter for each computation. The work and the form share ownership, so it stays
    // valid for whichever of them lasts longer, and being atomic it can be read while the work
    // counts.
    done_ = std::make_shared<std::atomic<long>>(0);
    work_.Start({Command1, Command2},
                [run = run_, lo0 = lo[0], lo1 = lo[1], hi0 = hi[0], hi1 = hi[1], p0 = points[0], p1 = points[1],
                 done = done_](LongWorkTask<std::string>& task) {
                  // The bounds and counts arrive as captured copies, so nothing here refers to the
                  // local arrays of Compute.
                  const double l[2] = {lo0, lo1}, h[2] = {hi0, hi1};
                  const int g[2] = {p0, p1};
                  return ComputeFlexmeanGrid(run, l, h, g, done.get(), task.cancelFlag());
                },
                {.progress = {},
                 .beat = [this, total] { Label0->setCaption(SminkGridProgress(done_->load(), total)); },
                 .finished = [this, lo0 = lo[0], hi0 = hi[0]](FlexmeanGrid&& g) { Computed(g, lo0, hi0); }});
  }

  // A curve is written to the plot file and shown in this program, a surface is handed over in
  // files to another module. Any failure on the way reopens this form with its defaults. lower and
  // upper are those of the first axis and matter only for the curve.
  void Computed(FlexmeanGrid& g, double lower, double upper) {
    setMousePointer(0);
    if (g.cancelled || !g.failure.empty()) {
      if (!g.failure.empty()) ShowMessage(g.failure, 16, kFlexmeanTitle);
      // The ranges are chosen again from the start.
      ShowOptions2(run_);
      return;
    }
    if (run_.p() == 1) {
      // Written before the plot window opens, so that a failed write never leads to a plot of an
      // older grid.
      if (!WriteRegressionPlotGrid(InDataFolder(kRegressionPlotFile), {lower, upper, std::move(g.curve)})) {
        ShowMessage("TAVOLIN.DAT/" + std::string(kRegressionPlotFile) + " cannot be written" +
                        WriteFailureSuffix(InDataFolder(kRegressionPlotFile)) + ".",
                    16, kFlexmeanTitle);
        return ShowOptions2(run_);
      }
      // Relies on the model that Found stored in the run before it opened this form; the pointer
      // is not tested here.
      const SminkRegressionModel& m = *run_.model;
      RegressionPlotSetup plot;
      plot.windowTitle = " Plot of the SMINK regression function";
      plot.method = "SMINK";
      plot.yName = run_.yName;
      plot.xName = run_.xNames[0];
      if (Check1->value() == 1) plot.ols = OlsLine{m.beta(1), m.beta(0)};
      // Closing the plot leads to a new selection of variables, not back to this form.
      plot.done = [] { RestartVariableSelection(); };
      PrepareRegressionPlot(std::move(plot));
      ShowMainForm("Plot1");
      return;
    }
    // The caption is written only after the grid has succeeded, and the viewer is started only
    // when both files are there.
    if (!WriteSurfaceGrid(InFolder(SurfaceGridFolder(), kSurfaceGridFile), g.surface) ||
        !WritePlotCaption(ui::JoinPath(S().WorkFolder, kPlotCaptionFile), SminkSurfaceCaption(run_.yName),
                          ProgramName() + ".EXE")) {
      ShowMessage("The surface cannot be written for the surface viewer" + SurfaceFilesCause() + ".", 16,
                  "Error in module " + ProgramName());
      return ShowOptions2(run_);
    }
    setMousePointer(11);
    // The busy pointer stays on while the viewer starts and is taken back only if the start fails.
    if (!StartModule("SURFVIEW")) setMousePointer(0);
  }

  Control *Label0, *Text1, *Check2, *Frame1, *Label1, *Text2, *Text3, *Command1, *Frame2, *GridPoints, *GridDown,
      *GridUp, *Check1, *Command2, *Command3;
  FlexmeanRun run_;
  // lower_ and upper_ hold the data's range for the defaults; accepted_ holds the bounds confirmed
  // for each axis, which the computation uses.
  double lower_[2] = {0, 0}, upper_[2] = {0, 0}, accepted_[2][2] = {{0, 0}, {0, 0}};
  int points_[2] = {200, 29};
  int current_ = 0;
  std::shared_ptr<std::atomic<long>> done_;
  LongWork<FlexmeanGrid, std::string> work_;  // last: goes first
};

void ShowOptions1(const FlexmeanRun& run) {
  // The factory captures the run by value. Callers pass their own run_, so the new form must not
  // depend on the form it replaces.
  ShowMainForm("FLEXMEANOptions1", [run] { return std::make_unique<FlexmeanWidthOptions>(run); });
}

void ShowOptions2(const FlexmeanRun& run) {
  ShowMainForm("FLEXMEANOptions2", [run] { return std::make_unique<FlexmeanPlotRange>(run); });
}

}  // namespace

void StartFlexmean() {
  SetFlexmeanSelection(false);
  // The hook applies the same settings at a restart, except that the caption of the Y form is then
  // left empty.
  SetRestartHook([] { SetFlexmeanSelection(true); });
}

void RegisterFlexmeanForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  RegisterPlotWindow();
  ui::RegisterForm("KREGVAR", [] {
    // Both callbacks share this run: the first fills it from the selection and the second hands it
    // to the options form. It is created with the form, so nothing is carried over from an earlier
    // KREGVAR.
    auto run = std::make_shared<FlexmeanRun>();
    return std::make_unique<KernelVariablesForm>([run] { return FlexmeanVariables(*run); },
                                                 [run] { ShowOptions1(*run); });
  });
}

}  // namespace tav

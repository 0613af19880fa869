/*
 * Leads the user from a selected Y and one or two X to a kernel regression and its plot. The
 * variables step leaves the type of each X in a file; the options form reads it back, fits the
 * model as long work and leaves the chosen c in a second file; the plot form reads both and
 * evaluates the function for the plot window or the surface viewer. The result text and the
 * least-squares line travel in a static run value instead. Both forms reload the sample from the
 * selection, so the order of XPositions ties names, columns and types together.
 */
#include "analysis/nonparametric/SMOOTHFIT/smoothfit_forms.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/descriptive/viewing_session.h"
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
#include "files/kernel_regression_files.h"
#include "files/regression_plot_file.h"
#include "files/viewer_handover.h"
#include "files/write_failure.h"
#include "forms/long_work.h"
#include "forms/model_form_support.h"
#include "forms/picture_help.h"
#include "forms/plot_window.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "num/core/block_pool.h"
#include "num/core/square_range.h"
#include "num/nonparametric/kernel_fit.h"
#include "num/nonparametric/kernel_regression.h"
#include "num/nonparametric/regression_grid.h"
#include "platform/app.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/core/too_large_text.h"
#include "text/nonparametric/kernel_regression_text.h"
#include "text/nonparametric/plot_range_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// What the forms of one run hand on to the next: the result text of the
// fit and the least-squares line of one X for the plot.
struct SmoothfitRun {
  std::string sessionText;
  // Empty until a fit with one X succeeds, and empty again after a fit with two X.
  std::optional<OlsLine> ols;
};
// One value for the whole process, made on first use. StartSmoothfit clears it; the options form
// fills it and the plot form reads it.
SmoothfitRun& Run() {
  static SmoothfitRun run;
  return run;
}

// The complete observations of the chosen range: Y and the X in the order
// of the selection.
struct KernelSample {
  std::string yName;
  std::vector<std::string> xNames;
  Eigen::VectorXd y;
  // Row i belongs to y(i), and column j to xNames[j] and to entry j of the types file.
  Eigen::MatrixXd x;
};

// The selected variables other than Y, numbered from 1 as the store has them.
std::vector<int> XPositions() {
  // With three variables selected and Y the second of them, the result is 1, 3.
  std::vector<int> xs;
  for (int j = 1; j <= SelectedVariableCount(); ++j)
    if (j != SV().CurrentY) xs.push_back(j);
  return xs;
}

KernelSample LoadKernelSample() {
  const Eigen::MatrixXd all = CompleteObservations(Sel().FirstChosenObs, Sel().LastChosenObs);
  KernelSample s;
  const std::vector<int> xs = XPositions();
  s.yName = SelectedVariableName(SV().CurrentY);
  // Positions count from 1 and matrix columns from 0, hence the - 1 here and for the X below.
  s.y = all.col(SV().CurrentY - 1);
  s.x.resize(all.rows(), static_cast<Eigen::Index>(xs.size()));
  for (size_t j = 0; j < xs.size(); ++j) {
    s.xNames.push_back(SelectedVariableName(xs[j]));
    s.x.col(static_cast<Eigen::Index>(j)) = all.col(xs[j] - 1);
  }
  return s;
}

// The types of the X as the variables form wrote them; a file that cannot
// be read, or that names another number of X, sends the user back to the
// selection.
std::optional<std::vector<bool>> KernelXTypes() {
  // On nullopt the message has been shown and the restart of the selection asked for, so a caller
  // only has to return.
  const ReadResult<std::vector<bool>> types = ReadKernelXTypes(InDataFolder(kKernelXTypesFile));
  // The size check catches a file left by a selection with another number of X; without it the
  // forms would index the types by the wrong columns.
  if (types && types->size() == XPositions().size()) return *types;
  // A file that was read but has the wrong count has no failure cause to quote, so the sentence
  // then just ends.
  ShowMessage("The types of the X variables cannot be read from TAVOLIN.DAT/" + std::string(kKernelXTypesFile) +
                  (types ? std::string(".") : " (" + types.failure().cause + ")."),
              0, "Error");
  RestartVariableSelection();
  return std::nullopt;
}

void AppendLine(Control& box, const std::string& line) { box.setText(box.text() + line + kCrLf); }

// Two variables are Y and one X, three are Y and two X; the forms below handle no more than that.
// The form names chain the steps SelObs, SelVarY1 and KREGVAR and must match the registered ones.
void SetSelectionSettings(bool restart) {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = 3;
  sel.SelVarTitle = "Select Y and X variables for nonparametric kernel regression estimation";
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Select observations for nonparametric kernel regression estimation";
  sel.SelObsNextForm = "SelVarY1";
  sel.ContinueAfterSelection = [] {};
  ModelSettings& m = ModelSet();
  m.YFormCaption = restart ? "" : "Select the Y variable";
  m.FormAfterY = "KREGVAR";
}

// KREGVAR's SMOOTHFIT part: each X summarised over its own observations,
// and the distribution types left in NPXTYP.TMP for the forms that follow.
KernelVariablesContent SmoothfitVariables() {
  KernelVariablesContent c;
  c.yName = SelectedVariableName(SV().CurrentY);
  std::vector<KernelXSummary> summaries;
  std::vector<bool> discrete;
  for (const int j : XPositions()) {
    c.xNames.push_back(SelectedVariableName(j));
    // Each X by its own missing values: Y is not read here.
    summaries.push_back(SummariseKernelX(
        c.xNames.back(), UsableValues(j, Sel().FirstChosenObs, Sel().LastChosenObs, MissingValueSkip::OwnValues), 0));
    // Pushed in the order of XPositions, the order in which KernelXTypes hands the types back.
    discrete.push_back(summaries.back().discrete);
  }
  // Without an X nothing is written, and the types file stays as it was.
  if (c.xNames.empty()) return c;
  c.summary = KernelXSummaryText(summaries);
  // The later forms cannot work without this file, so a failed write also blocks the way on
  // through canContinue.
  if (!WriteKernelXTypes(InDataFolder(kKernelXTypesFile), discrete)) {
    ShowMessage("TAVOLIN.DAT/" + std::string(kKernelXTypesFile) + " cannot be written" +
                    WriteFailureSuffix(InDataFolder(kKernelXTypesFile)) + ".",
                0, "Error");
    c.canContinue = false;
  }
  return c;
}

// What the fit leaves for the form.
struct FitOutcome {
  KernelFit fit;
  std::string failure;  // a fatal one: the sample cannot be fitted
};

// KREGOPT: the bandwidth constant, one value or a grid searched by
// cross-validation, the fit and its comparison with least squares.
class BandwidthOptionsForm : public ui::Form {
 public:
  // Several controls share one place and are shown in turn: Label4, c1 and c1ok give way to
  // Label5, c2 and c2ok, and Frame3 gives way to Frame2. Moving one of a pair means moving the
  // other as well.
  BandwidthOptionsForm() : Form("KREGOPT") {
    move(0, 0, 9480, 6360);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Bandwidth options");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9015, 2415);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Frame3 = &add(Kind::Frame, "Frame3", 120, 3000, 9015, 2415);
    Frame3->setCaption("Interval of c");
    Label3 = &add(Kind::Label, "Label3", 120, 300, 8775, 1095, Frame3);
    Label3->setWordWrap(true);
    Label3->setCaption(
        "The bandwidth involves a constant 'c' . Choose a lower bound and an upperbound of c. If the two bounds are "
        "the same then c equals these bounds, else c will be determined by cross-validation, using grid-search over "
        "this interval. Enter these bounds and hit the enter key, or click the 'Bound OK' button.");
    Label4 = &add(Kind::Label, "Label4", 120, 1560, 2775, 255, Frame3);
    Label4->setCaption("Enter the lowerbound of c:");
    Label5 = &add(Kind::Label, "Label5", 120, 1560, 2775, 255, Frame3);
    Label5->setCaption("Enter the upperbound of c:");
    c1 = &add(Kind::TextBox, "c1", 3000, 1500, 1815, 375, Frame3);
    c2 = &add(Kind::TextBox, "c2", 3000, 1500, 1815, 375, Frame3);
    c1ok = &add(Kind::CommandButton, "c1ok", 5040, 1500, 1575, 375, Frame3);
    c1ok->setCaption("Bound OK");
    c2ok = &add(Kind::CommandButton, "c2ok", 5040, 1500, 1575, 375, Frame3);
    c2ok->setCaption("Bound OK");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 3000, 9015, 2415);
    Frame2->setCaption("Grid search options");
    Label6 = &add(Kind::Label, "Label6", 120, 360, 2055, 255, Frame2);
    Label6->setCaption("Number of grid points:");
    Gridval = &add(Kind::Label, "Gridval", 2280, 360, 660, 255, Frame2);
    GridUp = &add(Kind::CommandButton, "GridUp", 120, 840, 1095, 375, Frame2);
    GridUp->setCaption("1 Up");
    GridDown = &add(Kind::CommandButton, "GridDown", 1320, 840, 1095, 375, Frame2);
    GridDown->setCaption("1 Down");
    TenTimes = &add(Kind::CommandButton, "TenTimes", 120, 1320, 1095, 375, Frame2);
    TenTimes->setCaption("x 10");
    TenDiv = &add(Kind::CommandButton, "TenDiv", 1320, 1320, 1095, 375, Frame2);
    TenDiv->setCaption("/10");
    Command3 = &add(Kind::CommandButton, "Command3", 120, 1800, 2295, 375, Frame2);
    Command3->setCaption("Grid OK");
    Label7 = &add(Kind::Label, "Label7", 3000, 240, 2055, 255, Frame2);
    Label7->setCaption("Grid points:");
    List1 = &add(Kind::ListBox, "List1", 3000, 540, 5775, 1695, Frame2);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5640, 1575, 375);
    Command1->setCaption("Back");
    Oops = &add(Kind::CommandButton, "Oops", 1800, 5640, 1575, 375);
    Oops->setCaption("Oops");
    Command4 = &add(Kind::CommandButton, "Command4", 3480, 5640, 2535, 375);
    Command4->setCaption("About kernel regression");
    Continue = &add(Kind::CommandButton, "Continue", 7440, 5640, 1695, 375);
    Continue->setCaption("Continue");

    onLoad = [this] { Load(); };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      if (FirstActivation()) c1->setFocus();
    };
    c1ok->onClick = [this] { LowerBound(); };
    c2ok->onClick = [this] { UpperBound(); };
    GridUp->onClick = [this] { StepGrid(GridButton::Up); };
    GridDown->onClick = [this] { StepGrid(GridButton::Down); };
    TenTimes->onClick = [this] { StepGrid(GridButton::TimesTen); };
    TenDiv->onClick = [this] { StepGrid(GridButton::Tenth); };
    // Grid OK ends the choice of the grid: the listed points are copied into the result text, and
    // Continue opens for the fit.
    Command3->onClick = [this] {
      Frame2->setVisible(false);
      Continue->setEnabled(true);
      Continue->setDefault(true);
      AppendLine(*Text1, "Grid points:");
      for (int i = 0; i < List1->listCount(); ++i) AppendLine(*Text1, List1->list(i));
      Stretch();
    };
    // The caption decides what the button does. As "Continue" it starts the fit; once Fitted has
    // changed it to "Make plot data" it saves the text for the plot form and opens that. A change
    // of either caption has to be made in both places.
    Continue->onClick = [this] {
      if (Continue->caption() == "Continue") return Fit();
      Run().sessionText = Text1->text();
      ShowMainForm("KREGOPT2");
    };
    // Starting over means showing the same form again; the call is posted rather than made from
    // inside the click.
    Oops->onClick = [] { ui::Post([] { ShowMainForm("KREGOPT"); }); };
    // While the fit runs this button carries the caption Cancel and only stops the work; otherwise
    // it goes back to the selection.
    Command1->onClick = [this] {
      if (work_.Running())
        work_.Cancel();
      else
        RestartVariableSelection();
    };
    Command4->onClick = [this] { OpenWithBrowser(this, ui::JoinPath(S().MainFolder, "SMOOTHFIT.PDF")); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*List1);
    // Hidden and disabled before the types are read, so that the early return below leaves no
    // bound to enter and no way to start a fit.
    for (Control* c : {static_cast<Control*>(Frame2), Label3, Label4, Label5, c1, c2, c1ok, c2ok}) c->setVisible(false);
    Oops->setEnabled(false);
    Continue->setEnabled(false);
    const std::optional<std::vector<bool>> types = KernelXTypes();
    if (!types) return;
    types_ = *types;
    const KernelSample s = LoadKernelSample();
    std::vector<KernelXSummary> xs;
    for (Eigen::Index j = 0; j < s.x.cols(); ++j) {
      const Eigen::VectorXd col = s.x.col(j);
      xs.push_back(SummariseKernelX(s.xNames[static_cast<size_t>(j)], {col.data(), col.data() + col.size()}, 0));
      // The stored type replaces the one judged here on the complete observations. The variables
      // form judged each X by its own missing values, so the two could differ, and the fit uses
      // the stored one.
      xs.back().discrete = types_[static_cast<size_t>(j)];
    }
    Text1->setText(KernelOptionsSummaryText(s.yName, xs));
    for (Control* c : {Frame3, Label3, Label4, c1, c1ok}) c->setVisible(true);
    c1->setText("");
    c1ok->setDefault(true);
    c1ok->setFontUnderline(true);
  }

  void LowerBound() {
    const double v = ReadNumberBox(*c1);
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(v > 0)) {
      c1->setText("");
      c1->setFocus();
      return;
    }
    // From the first accepted bound on there is something to undo.
    Oops->setEnabled(true);
    c1->setVisible(false);
    c1ok->setVisible(false);
    c2->setText("");
    c2->setVisible(true);
    c2ok->setVisible(true);
    c2ok->setDefault(true);
    c2ok->setFontUnderline(true);
    Label4->setVisible(false);
    Label5->setVisible(true);
    c2->setFocus();
  }

  // Ends the entry of the interval. Equal bounds fix c and open Continue at once; different bounds
  // lead to the grid options, where Grid OK opens it.
  void UpperBound() {
    const double hi = ReadNumberBox(*c2), lo = TextToNumber(*c1);
    // Equality is allowed: 0.5 and 0.5 mean c = 0.5 without a search. A bound below the first, or
    // NaN, empties the box for another try.
    if (!(hi >= lo)) {
      c2->setText("");
      c2->setFocus();
      return;
    }
    Frame3->setVisible(false);
    Oops->setDefault(false);
    Text1->setText(Text1->text() + KernelBandwidthChoiceText(lo, hi));
    if (lo == hi) {
      // The fit reads its number of points from this caption, so a fixed c needs a 1 here.
      Gridval->setCaption("1");
      Continue->setEnabled(true);
      Continue->setDefault(true);
      Stretch();
      return;
    }
    Frame2->setVisible(true);
    // Two points are the smallest grid that holds both bounds.
    Gridval->setCaption("2");
    FillGridList();
    Command3->setDefault(true);
  }

  static double TextToNumber(const Control& box) { return ReadNumber(box.text()).value; }

  // The count has no field of its own: it lives in Gridval's caption, which is read, stepped and
  // written back here, and read again by the list and the fit.
  void StepGrid(GridButton button) {
    Gridval->setCaption(Whole(GridCountAfter(button, static_cast<int>(TextToNumber(*Gridval)))));
    FillGridList();
  }

  void FillGridList() {
    List1->clear();
    const int g = static_cast<int>(TextToNumber(*Gridval));
    for (const std::string& c : KernelBandwidthGridTexts(TextToNumber(*c1), TextToNumber(*c2), g)) List1->addItem(c);
  }

  // The result text down to the bottom of the options area.
  void Stretch() {
    Text1->setHeight(Frame3->top() + Frame3->height() - Text1->top());
    Text1->refresh();
  }

  // For a sample that no choice of c can help: Continue and Oops are switched off, and Back
  // becomes the default button.
  void SayFatal(const std::string& message) {
    AppendLine(*Text1, message);
    Label0->setCaption(" Fatal error!");
    Continue->setDefault(false);
    Continue->setEnabled(false);
    Oops->setEnabled(false);
    Command1->setDefault(true);
    Stretch();
  }

  // Checks the sample on the form, then hands the fit to the long work, which ends in Fitted. The
  // checks run from the general to the particular, since the first that fails gives the message
  // the user sees.
  void Fit() {
    const double lo = TextToNumber(*c1), hi = TextToNumber(*c2);
    // At least one point, whatever the caption reads as.
    const int g = std::max(1, static_cast<int>(TextToNumber(*Gridval)));
    KernelSample s = LoadKernelSample();
    const KernelRegressionSetup setup = MakeKernelRegression(s.y, s.x, types_);
    if (setup.status == NumericStatus::InvalidInput) {
      return SayFatal("At least 2 complete observations are needed for the kernel regression; the sample has " +
                      Whole(static_cast<double>(s.y.size())) + ".");
    }
    // The ranges are checked before the remaining setup statuses are read. Otherwise values whose
    // squares leave the doubles could be reported as a nearly constant X or a near-singular
    // matrix.
    for (Eigen::Index j = 0; j < s.x.cols(); ++j) {
      const std::string why =
          SquareRangeText(SquareRangeOf(s.x.col(j)), "The values of X variable " + s.xNames[static_cast<size_t>(j)]);
      if (!why.empty()) return SayFatal(why);
    }
    if (const std::string why = SquareRangeText(SquareRangeOf(s.y), "The values of Y variable " + s.yName);
        !why.empty())
      return SayFatal(why);
    if (setup.status != NumericStatus::Success) {
      return SayFatal(s.x.cols() == 2 ? "The variance matrix of the X variables is near-singular!"
                                      : "The X-variable is nearly constant!");
    }
    // With two X there are 3 coefficients, so 3 observations are refused (3 < 4), while 4 pass and
    // leave one degree of freedom.
    if (s.y.size() < s.x.cols() + 2) {
      return SayFatal("The fit is compared with least squares of Y on X and a constant, whose " +
                      Whole(static_cast<double>(s.x.cols() + 1)) + " coefficients need more observations than the " +
                      Whole(static_cast<double>(s.y.size())) +
                      " of the sample: no degree of freedom is left for its standard error.");
    }
    setMousePointer(11);
    Oops->setVisible(false);
    Command1->setCaption("Cancel");
    const std::string word = g == 1 ? "Fitting the kernel regression model." : "Cross-validation of c.";
    Label0->setCaption(" " + word + " Done:" + NumToText(0) + "%");
    // The work gets its own copies of the data, the grid and the word and does not touch the form;
    // its notes reach Label0 through progress, and the result comes back through finished.
    work_.Start({Continue, Oops},
                [data = setup.data, grid = BandwidthGrid(lo, hi, g), word](LongWorkTask<std::string>& task) {
                  BlockPool pool(BlockPool::DefaultWorkers(64));
                  FitOutcome out;
                  // Returning false asks the fit to stop. The percentage is rounded down, so 3 of
                  // 8 points show as 37% and 100% appears only when all are done.
                  out.fit = FitKernelRegression(data, grid, &pool, [&](int done, int points) {
                    task.report(" " + word + " Done:" + NumToText(std::floor(100.0 * done / points)) + "%");
                    return !task.cancelled();
                  });
                  return out;
                },
                {.progress = [this](const std::string& note) { Label0->setCaption(note); },
                 .beat = {},
                 .finished = [this](FitOutcome&& out) { Fitted(out.fit); }});
  }

  // Undoes the busy state set by Fit and then sorts the outcome: cancelled, failed, or fitted.
  // Only the last adds figures to the text and turns Continue into the way to the plot.
  void Fitted(const KernelFit& fit) {
    setMousePointer(0);
    Command1->setCaption("Back");
    Oops->setVisible(true);
    Oops->setEnabled(true);
    // The cancel flag counts even if the fit came through, so a click on Cancel just before the
    // end still discards the result. Continue keeps its caption and starts the same fit again.
    if (fit.status == NumericStatus::NoConvergence || work_.Cancelled()) {
      Label0->setCaption(" The cross-validation was cancelled: click Continue to start it again");
      Continue->setEnabled(true);
      return;
    }
    if (fit.status != NumericStatus::Success) {
      // The same bounds would fail again: only other options or Back lead on.
      Continue->setEnabled(false);
      Oops->setCaption("Other options");
      // A positive failedC is the value of c at which the weights vanished, and it is quoted.
      // Otherwise the failure lies in the least-squares comparison, where another c would not
      // help.
      const std::string message =
          fit.failedC > 0
              ? "At c = " + Trimmed(FormatNum(fit.failedC, "######0.########")) +
                    " every kernel weight of a leave-one-out estimate underflowed to 0: an observation lies too far "
                    "from all others for this bandwidth. Choose a larger lower bound of c."
              : "The least-squares normal equations of Y on X and a constant are singular.";
      Label0->setCaption(" The kernel regression could not be fitted");
      ShowMessage(message, 16, "Kernel regression");
      AppendLine(*Text1, message);
      Stretch();
      return;
    }
    Text1->setText(Text1->text() + KernelFitText(fit.figures));
    // Cleared first, so that the line of an earlier fit cannot end up in a later plot.
    Run().ols.reset();
    // Two coefficients mean one X and a constant. OlsLine takes them in reverse order, the second
    // coefficient first.
    if (fit.olsBeta.size() == 2) Run().ols = OlsLine{fit.olsBeta(1), fit.olsBeta(0)};
    // The plot form reads c back from this file, so a failed write returns before Continue is
    // turned into "Make plot data".
    if (!WriteKernelOptions(InDataFolder(kKernelOptionsFile), {2, fit.figures.bestC})) {
      ShowMessage("TAVOLIN.DAT/" + std::string(kKernelOptionsFile) + " cannot be written" +
                      WriteFailureSuffix(InDataFolder(kKernelOptionsFile)) + ".",
                  16, "Error");
      return;
    }
    // Taken after the figures were added, so the session text gets the options, the grid and the
    // fit together. If the append fails the user is told, and the plot can still be made.
    const OutputAppend out =
        AppendSessionText(std::string(kCrLf) + "Nonparametric Regression" + kCrLf + Text1->text() + kCrLf);
    SayUnappendedText(out, "The result", "Error");
    Label0->setCaption(" Ready for plotting the nonparametric regression function");
    Continue->setCaption("Make plot data");
    Continue->setEnabled(true);
    Continue->setDefault(true);
    Oops->setCaption("Other options");
    Stretch();
  }

  Control *Label0, *Text1, *Frame3, *Label3, *Label4, *Label5, *c1, *c2, *c1ok, *c2ok, *Frame2, *Label6, *Gridval,
      *GridUp, *GridDown, *TenTimes, *TenDiv, *Command3, *Label7, *List1, *Command1, *Oops, *Command4, *Continue;
  // One entry for each X, in the order of the sample's columns; filled by Load and handed to the
  // fit.
  std::vector<bool> types_;
  LongWork<FitOutcome, std::string> work_;  // last: goes first
};

// The plot grid's work: the values, or where the estimate failed.
struct GridOutcome {
  // One X fills curve and two X fill surface; evaluation holds the status and the point of a
  // failure for either.
  GridEvaluation evaluation;
  std::vector<double> curve;
  SurfaceGrid surface;
};

// KREGOPT2: the plot range of each X and the regression function on it.
class PlotRangeForm : public ui::Form {
 public:
  // Label4 and Frame2 overlap in Frame1. ShowVariable shows the note for an integer-valued X, the
  // grid buttons for a continuous X of a pair, and neither for a single continuous X.
  PlotRangeForm() : Form("KREGOPT2") {
    move(0, 0, 9480, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Plot range of the kernel regression function");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9015, 2415);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3000, 9015, 2535);
    Frame1->setCaption("Plot range options");
    Label1 = &add(Kind::Label, "Label1", 120, 300, 8775, 495, Frame1);
    Label1->setWordWrap(true);
    add(Kind::Label, "Label2", 120, 960, 1335, 255, Frame1).setCaption("Minimum:");
    // Room for a bound of any size as it reads back whole ("-2.9999999999999998E+153").
    Text2 = &add(Kind::TextBox, "Text2", 1560, 900, 3000, 375, Frame1);
    add(Kind::Label, "Label3", 120, 1440, 1335, 255, Frame1).setCaption("Maximum:");
    Text3 = &add(Kind::TextBox, "Text3", 1560, 1380, 3000, 375, Frame1);
    Command1 = &add(Kind::CommandButton, "Command1", 1560, 1920, 2175, 375, Frame1);
    Command1->setCaption("Options OK");
    Command1->setDefault(true);
    Label4 = &add(Kind::Label, "Label4", 4680, 840, 4215, 735, Frame1);
    Label4->setWordWrap(true);
    Label4->setCaption("This variable is integer valued. Therefore, the plot range is integer valued as well.");
    Frame2 = &add(Kind::Frame, "Frame2", 4680, 840, 4215, 1455, Frame1);
    Frame2->setCaption("Grid points");
    add(Kind::Label, "Label5", 240, 360, 2175, 255, Frame2).setCaption("Number of grid points =");
    GridPoints = &add(Kind::Label, "GridPoints", 2520, 360, 855, 255, Frame2);
    GridDown = &add(Kind::CommandButton, "GridDown", 240, 840, 1095, 375, Frame2);
    GridDown->setCaption("Down");
    GridUp = &add(Kind::CommandButton, "GridUp", 1440, 840, 1095, 375, Frame2);
    GridUp->setCaption("Up");
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5700, 5415, 255);
    Check1->setCaption("Compare with the OLS regression line");
    Command2 = &add(Kind::CommandButton, "Command2", 5760, 5640, 1575, 375);
    Command2->setCaption("Oops");
    Command3 = &add(Kind::CommandButton, "Command3", 7560, 5640, 1575, 375);
    Command3->setCaption("Back");

    onLoad = [this] { Load(); };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      if (FirstActivation()) Text2->setFocus();
    };
    Command1->onClick = [this] { Confirm(); };
    GridUp->onClick = [this] { StepGrid(GridButton::Up); };
    GridDown->onClick = [this] { StepGrid(GridButton::Down); };
    Command2->onClick = [] { ui::Post([] { ShowMainForm("KREGOPT2"); }); };
    // The same double role as on the options form: Cancel while the grid is computed, Back
    // otherwise.
    Command3->onClick = [this] {
      if (work_.Running())
        work_.Cancel();
      else
        RestartVariableSelection();
    };
  }

 private:
  static std::string BoundText(double v, bool discrete) { return RegressionPlotRangeText(v, discrete); }

  // Proposes a range and a number of grid points for each X from its smallest and largest value,
  // then opens the entry for the first one.
  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text3, Text2, Text1}) ApplyListFont(*c);
    Text1->setText(Run().sessionText);
    const std::optional<std::vector<bool>> types = KernelXTypes();
    if (!types) return;
    types_ = *types;
    sample_ = LoadKernelSample();
    const size_t k = types_.size();
    Check1->setValue(1);
    // The least-squares line exists for one X only, so with two the box is hidden.
    Check1->setVisible(k == 1);
    for (size_t i = 0; i < k; ++i) {
      const auto col = sample_.x.col(static_cast<Eigen::Index>(i));
      // Eigen's minCoeff and maxCoeff need at least one element, hence the 0 for an empty sample.
      const double lo = col.size() > 0 ? col.minCoeff() : 0, hi = col.size() > 0 ? col.maxCoeff() : 0;
      // The bounds lie in pairs: the minimum of X(i + 1) at 2 * i and its maximum at 2 * i + 1.
      // Confirm and accepted_ use the same layout.
      defaults_.push_back(BoundText(lo, types_[i]));
      defaults_.push_back(BoundText(hi, types_[i]));
      int count = k == 1 ? 200 : 29;
      if (types_[i]) {
        const double r = hi - lo + 1;
        // An integer-valued X gets one point for each whole number if they are few enough. Values
        // from 0 to 12 give r = 13 and 13 points; a single X from 1 to 150 gives 100. In a pair 30
        // whole numbers give 30 points, but 31 give 29. The comparison comes before the cast, so a
        // huge range never reaches int.
        count = k == 1 ? (r > 100 ? 100 : static_cast<int>(r)) : (r > 30 ? 29 : static_cast<int>(r));
      }
      // A constant X has r = 1, but a plot grid needs two points a side.
      counts_.push_back(std::max(count, 2));
    }
    Text2->setText(defaults_[0]);
    Text3->setText(defaults_[1]);
    ShowVariable(0);
  }

  // The controls of X(i + 1) while its range is entered.
  void ShowVariable(size_t i) {
    const size_t k = types_.size();
    current_ = i;
    // Only a continuous X of a pair lets the user change its count; the others keep the one
    // proposed by Load.
    const bool grid = k == 2 && !types_[i];
    Label4->setVisible(types_[i]);
    Frame2->setVisible(grid);
    const std::string x = k == 1 ? "X" : "X(" + Whole(static_cast<double>(i + 1)) + ")";
    Label1->setCaption(grid ? "Modify the plot range and the number of gridpoints of " + x +
                                  " and click the 'Options OK' button."
                            : "Modify the plot range of " + x + " and click the 'Options OK' button.");
    GridPoints->setCaption(Whole(counts_[i]));
    GridDown->setEnabled(true);
    // Up is open only if another step would really raise the count.
    GridUp->setEnabled(PlotCountAfter(GridButton::Up, counts_[i]) > counts_[i]);
  }

  // The count of the axis being edited after a button, within the 16 bits
  // of the surface's values together with the other axis.
  int PlotCountAfter(GridButton b, int n) const {
    // 1 - current_ is the index of the other X of a pair. A single X has no second axis, so the
    // factor is 1.
    return PlotGridCountAfter(b, n, types_.size() == 2 ? counts_[1 - current_] : 1);
  }

  void StepGrid(GridButton b) {
    // A reference into counts_, so the new count is kept for the axis being edited without a
    // further store.
    int& g = counts_[current_];
    g = StepGridCount(
        b, g, [this](GridButton button, int n) { return PlotCountAfter(button, n); }, *GridDown, *GridUp);
    GridPoints->setCaption(Whole(g));
  }

  // Takes the bounds of one X with each click. Accepted bounds lead to the next X or, after the
  // last, to the computation; refused ones leave accepted_ untouched.
  void Confirm() {
    const double lo = ReadNumberBox(*Text2), hi = ReadNumberBox(*Text3);
    // Two bounds are stored for each X, so 0 stored values mean the first X and 2 mean the second.
    const size_t i = accepted_.size() / 2;
    // Equal bounds and NaN are refused as well, and the proposed range comes back into the boxes.
    if (!(lo < hi)) {
      ShowMessage(PlotRangeRefusalText(lo, hi, ""), 0, "Bounds");
      Text2->setText(defaults_[2 * i]);
      Text3->setText(defaults_[2 * i + 1]);
      Text2->setFocus();
      return;
    }
    if (types_[i]) {
      Text2->setText(BoundText(lo, true));
      Text3->setText(BoundText(hi, true));
      // Bounds that are not whole are shown again as whole numbers and have to be confirmed by
      // another click. With 2.5 typed, round gives 3, the values differ, and nothing is stored
      // yet.
      if (lo != std::round(lo) || hi != std::round(hi)) {
        Text2->setFocus();
        return;
      }
    }
    // The values as typed: the boxes now show them to 15 digits, which need
    // not read back to a bound proposed with all its digits.
    accepted_.push_back(lo);
    accepted_.push_back(hi);
    // With two X the first pass leaves 2 of 4 values, so the form turns to X(2) and its defaults
    // at 2 and 3; the second pass leaves 4 and goes on.
    if (accepted_.size() < 2 * types_.size()) {
      ShowVariable(i + 1);
      Text2->setText(defaults_[2 * i + 2]);
      Text3->setText(defaults_[2 * i + 3]);
      Text2->setFocus();
      return;
    }
    Compute();
  }

  void Compute() {
    // The c comes from the file written by the options form, not from the run value, so a file
    // that cannot be read ends the plot here.
    const ReadResult<KernelOptions> options = ReadKernelOptions(InDataFolder(kKernelOptionsFile));
    if (!options) {
      ShowMessage("The bandwidth constant cannot be read from TAVOLIN.DAT/" + std::string(kKernelOptionsFile) + " (" +
                      options.failure().cause + ").",
                  0, "Error");
      return RestartVariableSelection();
    }
    // Built anew from this form's sample, since the options form keeps its own setup to itself.
    const KernelRegressionSetup setup = MakeKernelRegression(sample_.y, sample_.x, types_);
    if (setup.status != NumericStatus::Success) {
      ShowMessage("The kernel regression cannot be computed on this sample.", 0, "Error");
      return RestartVariableSelection();
    }
    setMousePointer(11);
    Command3->setCaption("Cancel");
    Command2->setVisible(false);
    Command1->setEnabled(false);
    Frame1->setVisible(false);
    Text1->setHeight(Frame1->top() + Frame1->height() - Text1->top());
    Text1->refresh();
    Label0->setCaption(" Computing kernel regression function.");
    SurfaceGrid surface;
    if (types_.size() == 2) {
      surface.xName = sample_.xNames[0];
      surface.yName = sample_.xNames[1];
      // accepted_ holds minimum and maximum of X(1), then of X(2), which become the two axes of
      // the surface.
      surface.xMin = accepted_[0];
      surface.xMax = accepted_[1];
      surface.yMin = accepted_[2];
      surface.yMax = accepted_[3];
      surface.Mx = counts_[0];
      surface.My = counts_[1];
    }
    const double lo = accepted_[0], hi = accepted_[1];
    const int points = counts_[0];
    const double c = options->c;
    work_.Start({},
                [data = setup.data, surface, lo, hi, points, c](LongWorkTask<std::string>&) {
                  BlockPool pool(BlockPool::DefaultWorkers(64));
                  // Besides a failed status, a value that is not finite also counts as a failure,
                  // so none gets into the plot files.
                  const PointEstimate f = [&data, c](const double* x, double& value) {
                    const KernelRegressionValue v = KernelRegressionAt(data, x, c);
                    value = v.value;
                    return v.status == NumericStatus::Success && std::isfinite(v.value);
                  };
                  GridOutcome out;
                  // The captured surface is const inside this lambda, so the outcome gets a copy
                  // that the evaluation can fill.
                  out.surface = surface;
                  out.evaluation = data.x.cols() == 1 ? EvaluateCurve(lo, hi, points, f, out.curve, &pool)
                                                      : EvaluateSurface(out.surface, f, &pool);
                  return out;
                },
                {.progress = {}, .beat = {}, .finished = [this](GridOutcome&& out) { Computed(out); }});
  }

  void Failed(const std::string& message) {
    setMousePointer(0);
    ShowMessage(message, 16, "Kernel regression");
    ui::Post([] { ShowMainForm("KREGOPT2"); });
  }

  // Passes the finished grid on: one X goes through a file to the plot window of this program, two
  // X go through files to the separate viewer module. Every failure before that returns to this
  // form.
  void Computed(const GridOutcome& out) {
    // Looked at before the status, so a cancelled grid is dropped without an error message.
    if (work_.Cancelled()) {
      setMousePointer(0);
      ui::Post([] { ShowMainForm("KREGOPT2"); });
      return;
    }
    const bool two = types_.size() == 2;
    if (out.evaluation.status != NumericStatus::Success) {
      std::string at = "X = " + Whole(out.evaluation.failedX);
      if (two) at = "X(1) = " + Whole(out.evaluation.failedX) + ", X(2) = " + Whole(out.evaluation.failedY);
      // NumericalIssue points at a place too far from the data and is reported with its
      // coordinates; the other statuses are put down to the grid itself.
      return Failed(out.evaluation.status == NumericStatus::NumericalIssue
                        ? "The kernel regression function cannot be computed at " + at +
                              ": every kernel weight underflowed to 0 there, so far from the data for this "
                              "bandwidth. Choose a plot range nearer the data."
                        : "The plot grid needs at least 2 points a side and bounds in order.");
    }
    if (!two) {
      if (!WriteRegressionPlotGrid(InDataFolder(kRegressionPlotFile), {accepted_[0], accepted_[1], out.curve}))
        return Failed("TAVOLIN.DAT/" + std::string(kRegressionPlotFile) + " cannot be written" +
                      WriteFailureSuffix(InDataFolder(kRegressionPlotFile)) + ".");
      RegressionPlotSetup plot;
      plot.windowTitle = " Plot of the kernel regression function";
      plot.method = "Kernel";
      plot.yName = sample_.yName;
      plot.xName = sample_.xNames[0];
      // Without the check mark the plot gets no line.
      if (Check1->value() == 1) plot.ols = Run().ols;
      plot.done = [] { RestartVariableSelection(); };
      // The setup has to be in place before Plot1 is shown below.
      PrepareRegressionPlot(std::move(plot));
      setMousePointer(0);
      ShowMainForm("Plot1");
      return;
    }
    // The caption is written only if the grid was, and the viewer starts only after both, so it
    // does not open on a half-finished hand-over.
    if (!WriteSurfaceGrid(InFolder(SurfaceGridFolder(), kSurfaceGridFile), out.surface) ||
        !WritePlotCaption(ui::JoinPath(S().WorkFolder, kPlotCaptionFile),
                          "Kernel regression function of Y = " + sample_.yName, ProgramName() + ".EXE"))
      return Failed("The surface cannot be written for the surface viewer" + SurfaceFilesCause() + ".");
    // The wait cursor is taken back only if the viewer does not start.
    if (!StartModule("SURFVIEW")) setMousePointer(0);
  }

  Control *Label0, *Text1, *Frame1, *Label1, *Text2, *Text3, *Command1, *Label4, *Frame2, *GridPoints, *GridDown,
      *GridUp, *Check1, *Command2, *Command3;
  std::vector<bool> types_;
  KernelSample sample_;
  std::vector<std::string> defaults_;
  std::vector<int> counts_;
  // The confirmed bounds as numbers, in the layout of defaults_; its size tells which X is being
  // entered.
  std::vector<double> accepted_;
  size_t current_ = 0;
  LongWork<GridOutcome, std::string> work_;  // last: goes first
};

}  // namespace

void StartSmoothfit() {
  // The run value is cleared at the start of the program only. The restart hook sets the selection
  // texts again and leaves the run value alone, which the next successful fit and the step to the
  // plot overwrite.
  Run() = SmoothfitRun{};
  SetSelectionSettings(false);
  SetRestartHook([] { SetSelectionSettings(true); });
}

// The names given here are the ones the forms pass to ShowMainForm and the selection settings name
// as next forms, so a new name has to be changed there too.
void RegisterSmoothfitForms() {
  RegisterSelectionForms();
  ui::RegisterForm("SelVarY1", model_forms::MakeSelVarY1);
  RegisterPlotWindow();
  ui::RegisterForm("KREGVAR", [] {
    return std::make_unique<KernelVariablesForm>(SmoothfitVariables, [] { ShowMainForm("KREGOPT"); });
  });
  ui::RegisterForm("KREGOPT", [] { return std::make_unique<BandwidthOptionsForm>(); });
  ui::RegisterForm("KREGOPT2", [] { return std::make_unique<PlotRangeForm>(); });
}

}  // namespace tav

/*
 * Leads the user from the selected variables to a density plot or a surface. The selection opens
 * the options form for one or two variables; a side form stores the method's settings in the
 * shared option record and reports back, which enables "Options OK". With one variable the plot
 * window then draws through hooks that read the same record. With two, the surface is computed as
 * background work and written to files before the viewer module starts. A restart of the selection
 * withdraws the confirmed method, so it has to be confirmed again.
 */
#include "analysis/nonparametric/density/density_forms.h"

#include <memory>
#include <string>
#include <vector>

#include "analysis/nonparametric/density/density_estimates.h"
#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/number_entry.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/viewer_handover.h"
#include "forms/long_work.h"
#include "forms/picture_help.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "forms/selection_forms.h"
#include "num/core/block_pool.h"
#include "platform/app.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/nonparametric/plot_range_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Any program name other than FLEXDENS gets the kernel method. The answer decides the texts, the
// visible method button and which side form is registered, so these have to agree on it.
bool SminkProgram() { return ProgramName() == "FLEXDENS"; }

// Drops the blank that NumToText puts before a number that is not negative, for use inside
// brackets and lists.
std::string Bare(double v) { return std::string(TrimBlanks(NumToText(v))); }
// A bound as the boxes propose it, with an exponent where the plain form
// would round a tiny value to 0, so that it reads back at any size.
std::string BoundText(double v) { return std::string(TrimBlanks(NumToTextKeepingDigits(v))); }

// The help is a document of its own, opened beside the program's window.
constexpr const char* kHelpOpensBeside = "Click Help for instructions (they open in a PDF viewer)";

// A bound box holds any value whole in the list font, sign and all
// ("-1.23456789012346E-300").
constexpr double kBoundWidth = 2775;

void OpenHelp(ui::Form* form) {
  OpenWithBrowser(form, ui::JoinPath(S().MainFolder, SminkProgram() ? "FLEXDENS.PDF" : "HUMPVIEW_HELP.PDF"));
}

// The sample without the selection's incomplete observations.
int CompleteCount() { return Sel().LastChosenObs - Sel().FirstChosenObs + 1 - Sel().MissingInBetweenCount; }

// Runs at the start and again from the restart hook. It takes back the confirmed method and the
// constant c but leaves the other options alone, so the comparison density and the grid sizes
// chosen earlier survive a restart.
void SetSelectionSettings(bool restart) {
  const bool smink = SminkProgram();
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 2;
  sel.SelVarTitle = smink ? "Select variables for nonparametric SMINK density estimation"
                          : "Select variables for nonparametric kernel density estimation";
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = smink ? "Selected variable(s) for nonparametric SMINK density estimation"
                          : "Selected variable(s) for nonparametric kernel density estimation";
  sel.SelObsNextForm = "";
  // The next form depends on how many variables were chosen, which is known only when the
  // selection ends, so it is looked up then and not set here.
  sel.ContinueAfterSelection = [] {
    ShowMainForm(SelectedVariableCount() == 1 ? "KernelDensityOptions" : "KernelDensityOptions3D");
  };
  DensityOptions& o = DensityRun();
  o.SminkChosen = 0;
  o.BandwidthConstant = 1;
  PlotWindowState& w = PlotWindow();
  // Provisional: the one-variable form sets the caption of its method just before it shows the
  // plot.
  w.PlotCaption = restart && smink ? "Density plot" : "Kernel density plot";
  w.PictureKind = 2;
}

// The options form that a side form hands its choice to: the one of one
// variable or of two.
class DensityOptionsForm : public ui::Form {
 public:
  using ui::Form::Form;
  // The method's options are confirmed: "Options OK" may be used.
  void MethodConfirmed(const std::string& title) {
    // Both method buttons are switched off, though only one of them is visible, so the method
    // cannot be opened again once it is confirmed.
    NewOptions->setEnabled(true);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    Label0->setCaption(title);
  }
  // A derived constructor must set all four before the form loads, since MethodConfirmed and
  // ShowMethod use them without a test for null. Label0 is set directly, the buttons by
  // AddMethodButtons.
  Control *Label0 = nullptr, *NewOptions = nullptr, *Command2 = nullptr, *Command3 = nullptr;
};

// Called by a side form once its settings are in the option record. If the options form is not
// loaded, the cast gives null and only the side slot is cleared.
void HandToOptionsForm(const std::string& title) {
  const char* name = SelectedVariableCount() == 1 ? "KernelDensityOptions" : "KernelDensityOptions3D";
  if (auto* f = dynamic_cast<DensityOptionsForm*>(ui::LoadedForm(name))) f->MethodConfirmed(title);
  Display().SideSlot = {};
}

// The method buttons, the help button and "Options OK" of both options forms.
void AddMethodButtons(DensityOptionsForm& form, Control& frame, Control*& quit, Control*& help) {
  // The quit and help buttons go back through the reference arguments, because each options form
  // keeps them itself and gives the quit button its own handler.
  quit = &form.add(Kind::CommandButton, "Quit", 120, 360, 1815, 375, &frame);
  quit->setCaption("Back");
  form.Command3 = &form.add(Kind::CommandButton, "Command3", 2040, 360, 4815, 375, &frame);
  form.Command3->setCaption("SMINK density estimation options");
  // Lies exactly on top of Command3; ShowMethod makes just one of the two visible.
  form.Command2 = &form.add(Kind::CommandButton, "Command2", 2040, 360, 4815, 375, &frame);
  form.Command2->setCaption("Choose the constant c of the bandwidth");
  form.NewOptions = &form.add(Kind::CommandButton, "NewOptions", 6960, 360, 1935, 375, &frame);
  form.NewOptions->setCaption("Options OK");
  help = &form.add(Kind::CommandButton, "Command1", 120, 960, 5055, 375, &frame);
  form.Command3->onClick = [] { ShowSideForm("SMINKDInfo"); };
  form.Command2->onClick = [] { ShowSideForm("HUMPVIEWInfo"); };
  help->onClick = [&form] { OpenHelp(&form); };
}

// The method's part at load: the program's button and texts.
void ShowMethod(DensityOptionsForm& form, Control& help, const std::string& sminkTitle) {
  // The constructors write the kernel titles, so only SMINK has to replace one here.
  const bool smink = SminkProgram();
  form.Command3->setVisible(smink);
  form.Command2->setVisible(!smink);
  if (smink) form.Label0->setCaption(sminkTitle);
  help.setCaption(smink ? "Read about SMINK density estimators" : "Read about kernel density estimators");
  // Stays off until a side form calls MethodConfirmed, so no run starts with a method that was not
  // confirmed.
  form.NewOptions->setEnabled(false);
}

// What the SMINK search leaves: the width, or why there is none.
struct GammaChoice {
  // The defaults mean no failure. A kernel run, which makes no search, leaves them untouched, and
  // its outcome then rests on the surface alone.
  SminkFailure failure = SminkFailure::None;
  double gamma = 1;
  int points = 0;
};

// The window width of the SMINK options: Gamma0, or the grid search's best,
// the criterion's pair sums shared out over every core.
GammaChoice ChooseGamma(const SminkSample& sample, LongWorkTask<std::string>& task) {
  // A copy, so that the search and its progress notes work with one fixed set of options from
  // beginning to end.
  const DensityOptions o = DensityRun();
  // Without optimization the width is taken as entered, and neither the pool nor the search is
  // started.
  if (o.OptimizeGamma == 0) return {SminkFailure::None, o.Gamma0, 0};
  BlockPool pool(BlockPool::DefaultWorkers(64));
  const SminkSettings settings = DensitySminkSettings();
  // The callback below announces the next point after one is done, so the first point has to be
  // announced here.
  task.report(" Estimating Q for gamma =" + FormatNum(o.Gamma0, "0.00000"));
  const SminkGridSearch s = SearchSminkGamma(
      o.Gamma0, o.GammaGridPoints, [&](double g) { return SminkDensityCriterion(sample, g, settings, &pool); },
      [&](int done, int points) {
        // After the last point there is no next one to announce. With Gamma0 = 0.5 and 3 points,
        // done = 1 gives 0.5 + 1 * 0.5 / 2 = 0.75 and "33.33%". The division by points - 1 relies
        // on at least 2 points, which StepGrid keeps.
        if (done < points) {
          const double next = o.Gamma0 + done * (1 - o.Gamma0) / (points - 1);
          task.report(" Estimating Q for gamma =" + FormatNum(next, "0.00000") +
                      " [done: " + FormatNum(100.0 * done / points, "##0.00") + "%]");
        }
        // False asks the search to stop, so a cancel is noticed between grid points.
        return !task.cancelled();
      });
  return {s.failure, s.best, static_cast<int>(s.gammas.size())};
}

// Returns nothing, which lets the callers show a message and leave in one statement.
void SayFailure(const std::string& text, const std::string& title) { ShowMessage(text, 16, title); }

// Bounds that leave no range to plot, said as they are: equal bounds are no
// higher one than the other. of names the variable (" of X(1)") or is empty.
void SayNoRange(double lower, double upper, const std::string& of) {
  ShowMessage(PlotRangeRefusalText(lower, upper, of), 0, "Bounds");
}

// KernelDensityOptions: one variable.
class UnivariateOptions : public DensityOptionsForm {
 public:
  // Builds the controls with their fixed texts; whatever depends on the program, the sample or the
  // option record waits for onLoad.
  UnivariateOptions() : DensityOptionsForm("KernelDensityOptions") {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(
        " Kernel estimator of the density f(y) of a random variable Y, compared with the normal density");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 480, 9000, 1935);
    Frame2->setCaption("Display options");
    Option1 = &add(Kind::OptionButton, "Frame2Option1", 120, 360, 8700, 255, Frame2);
    Option1->setCaption("Compare the density estimator with the density of the normal distribution N(m,s^2), ");
    Frame2Label1 = &add(Kind::Label, "Frame2Label1", 360, 600, 8415, 255, Frame2);
    Frame2Label1->setCaption("where 'm' is the sample mean and 's' is the sample standard deviation");
    Option2 = &add(Kind::OptionButton, "Frame2Option2", 120, 960, 8700, 255, Frame2);
    Option2->setCaption("Compare the density estimator with the density of the standard normal distribution");
    Option3 = &add(Kind::OptionButton, "Frame2Option3", 120, 1440, 2655, 375, Frame2);
    Option3->setCaption("None of the above");
    Frame3 = &add(Kind::Frame, "Frame3", 120, 2520, 9000, 1695);
    Frame3->setCaption("Plot options");
    add(Kind::Label, "Frame3Label2", 120, 360, 1700, 255, Frame3).setCaption("Upperbound");
    Upper = &add(Kind::TextBox, "Frame3Text2", 1920, 240, kBoundWidth, 375, Frame3);
    add(Kind::Label, "Frame3Label1", 120, 720, 1700, 255, Frame3).setCaption("Lowerbound");
    Lower = &add(Kind::TextBox, "Frame3Text1", 1920, 720, kBoundWidth, 375, Frame3);
    Text1 = &add(Kind::TextBox, "Text1", 4800, 240, 4095, 1335, Frame3);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Text1->setText(
        "Initially the lower- and upperbounds are the minimum and maximum values of the variable involved. This range "
        "will be used for the display of the kernel estimator. You may adjust these bounds now.\r\n");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4320, 9000, 1575);
    // Frame1 has to exist by now, since the buttons are placed inside it.
    AddMethodButtons(*this, *Frame1, Quit, Command1);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Lower);
      ApplyListFont(*Upper);
      ShowMethod(*this, *Command1,
                 " SMINK estimator of the density f(y) of a random variable Y, compared with the normal density");
      // The button follows the option record, so a choice made before a restart comes back.
      const int kind = DensityRun().ComparisonDensity;
      (kind == 1 ? Option2 : kind == -1 ? Option3 : Option1)->setValue(1);
      // 100 intervals make 101 points, both bounds included.
      DensityRun().PlotIntervals = 100;
      ShowSampleRange();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Quit->onClick = [this] {
      // The same button reads "Back" when idle and "Cancel" during the search. It is neither in
      // the list given to the work nor among the controls SetInputs turns off, so it can still be
      // clicked then.
      if (work_.Running())
        work_.Cancel();
      else
        RestartVariableSelection();
    };
    NewOptions->onClick = [this] { Confirm(); };
  }

 private:
  void ShowSampleRange() {
    const Eigen::MatrixXd x = DensitySample();
    // The minimum and maximum of an empty column are not defined, so without observations the
    // boxes keep their text.
    if (x.rows() == 0) return;
    Lower->setText(BoundText(x.col(0).minCoeff()));
    Upper->setText(BoundText(x.col(0).maxCoeff()));
  }

  void SetInputs(bool on) {
    // Frame2Label1 is the second line of the first option's text and is switched together with it.
    for (Control* c : {Lower, Upper, Option1, Option2, Option3, Frame2Label1}) c->setEnabled(on);
  }

  void Confirm() {
    DensityOptions& o = DensityRun();
    // Stored before the tests, so the choice is kept even when the sample or the bounds are
    // refused.
    o.ComparisonDensity = Option2->value() == 1 ? 1 : Option3->value() == 1 ? -1 : 0;
    // A sample that cannot be estimated is said first: no bounds would mend it
    // (a constant variable has only its one value as both).
    const Eigen::MatrixXd x = DensitySample();
    if (const std::string why = DensitySampleFailure(x); !why.empty()) return SayFailure(why, "Density estimation");
    const double lower = ReadNumberBox(*Lower), upper = ReadNumberBox(*Upper);
    // Refuses equal bounds and bounds that are not numbers as well as reversed ones, then puts the
    // sample's own range back into the boxes.
    if (!(upper > lower)) {
      SayNoRange(lower, upper, "");
      ShowSampleRange();
      return;
    }
    // Place 0 belongs to the single variable. The plot and its mouse texts read the range from
    // here, so it must be stored before Plot1 opens.
    o.PlotLower[0] = lower;
    o.PlotUpper[0] = upper;
    // The kernel method has no width to search for, so the plot window opens at once and
    // DrawDensity does the computing.
    if (o.SminkChosen != 1) {
      PlotWindow().PlotCaption = "Kernel density plot";
      ShowMainForm("Plot1");
      return;
    }
    PlotWindow().PlotCaption = "SMINK density plot";
    // Built before the controls are switched off, so a sample that SMINK cannot take is reported
    // with the form still usable.
    const SminkSampleResult made = MakeSminkSample(x);
    if (made.failure != SminkFailure::None)
      return SayFailure(std::string(SminkFailureText(made.failure)) + ".", "SMINK density estimation");
    SetInputs(false);
    Quit->setCaption("Cancel");
    // The progress notes overwrite the title label; Found puts the saved text back.
    title_ = Label0->caption();
    setMousePointer(11);
    // The work gets its own copy of the sample and touches no control. Its notes reach the label
    // through the progress callback, and its result arrives in Found.
    work_.Start({NewOptions, Command1, Command2, Command3},
                [sample = made.sample](LongWorkTask<std::string>& task) { return ChooseGamma(sample, task); },
                {.progress = [this](const std::string& note) { Label0->setCaption(note); },
                 .beat = {},
                 .finished = [this](GammaChoice&& c) { Found(c); }});
  }

  // Puts title, pointer and button back first, whatever the outcome. The inputs are switched on
  // again only when there is no width; otherwise the plot window takes over.
  void Found(const GammaChoice& c) {
    setMousePointer(0);
    Label0->setCaption(title_);
    Quit->setCaption("Back");
    if (c.failure != SminkFailure::None) {
      SetInputs(true);
      // A cancel was the user's own wish, so it gets a note in the title label and no message box.
      if (c.failure != SminkFailure::Cancelled)
        SayFailure("Error in computing gamma: " + std::string(SminkFailureText(c.failure)) + ".",
                   "SMINK density estimation");
      else
        Label0->setCaption(" The search for gamma was cancelled: click Options OK to search again");
      return;
    }
    // Has to be stored before the plot opens, because DrawDensity takes the width from the option
    // record.
    DensityRun().SminkGamma = c.gamma;
    ShowMainForm("Plot1");
  }

  Control *Frame2, *Option1, *Frame2Label1, *Option2, *Option3, *Frame3, *Upper, *Lower, *Text1, *Frame1, *Quit,
      *Command1;
  std::string title_;
  // Members are destroyed in reverse order, so the work goes while title_, which its finishing
  // callback uses, still exists.
  LongWork<GammaChoice, std::string> work_;  // last: goes first
};

// KernelDensityOptions3D: two variables, handed to the surface viewer.
class BivariateOptions : public DensityOptionsForm {
 public:
  BivariateOptions() : DensityOptionsForm("KernelDensityOptions3D") {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Kernel estimator of the density f(x) of a bivariate random vector X");
    Frame3 = &add(Kind::Frame, "Frame3", 120, 480, 9000, 3735);
    Frame3->setCaption("Plot options");
    // The three arrays run in parallel: entry i of each belongs to the same box, with the upper
    // bound before the lower one. Reordering one array alone would put a label beside the wrong
    // bound.
    const char* labels[4] = {"Upperbound of X(1)", "Lowerbound of X(1)", "Upperbound of X(2)", "Lowerbound of X(2)"};
    const char* names[4] = {"Frame3Text2", "Frame3Text1", "Frame3Text4", "Frame3Text3"};
    // Addresses of the members, so that the loop fills the members themselves.
    Control** boxes[4] = {&Upper1, &Lower1, &Upper2, &Lower2};
    for (int i = 0; i < 4; ++i) {
      add(Kind::Label, std::string("Frame3Label") + std::to_string(i + 1), 120, 360 + 480 * i, 1900, 255, Frame3)
          .setCaption(labels[i]);
      *boxes[i] = &add(Kind::TextBox, names[i], 2040, 300 + 480 * i, kBoundWidth, 375, Frame3);
    }
    Text1 = &add(Kind::TextBox, "Text1", 4920, 240, 3975, 1935, Frame3);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Text1->setForeColor(kTextRed);
    Text2 = &add(Kind::TextBox, "Text2", 120, 2280, 3855, 735, Frame3);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    add(Kind::Label, "Label1", 4200, 2280, 1200, 255, Frame3).setCaption("Gridpoints:");
    add(Kind::Label, "Label2", 5400, 2280, 600, 255, Frame3).setCaption("X(1)");
    List1 = &add(Kind::ListBox, "List1", 5400, 2520, 1095, 1095, Frame3);
    add(Kind::Label, "Label3", 6720, 2280, 600, 255, Frame3).setCaption("X(2)");
    List2 = &add(Kind::ListBox, "List2", 6720, 2520, 1095, 1095, Frame3);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4320, 9000, 1575);
    AddMethodButtons(*this, *Frame1, Quit, Command1);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* c : {Lower1, Upper1, Lower2, Upper2, List1, List2}) ApplyListFont(*c);
      ShowMethod(*this, *Command1, " SMINK estimator of the density f(x) of a bivariate random vector X");
      const DensityOptions& o = DensityRun();
      // List entry i stands for 20 + i grid points, from 20 to 40. The default 29 selects entry 9;
      // a stored number outside the list selects entry 0, that is 20 points.
      for (auto [list, chosen] : {std::pair{List1, o.GridPointsX1}, std::pair{List2, o.GridPointsX2}}) {
        list->clear();
        for (int m = 20; m <= 40; ++m) list->addItem(Bare(m));
        list->setListIndex(chosen >= 20 && chosen <= 40 ? chosen - 20 : 0);
      }
      Text1->setText(
          "Initially the lower- and upperbounds are the minimum and maximum values of the variables involved. This "
          "range will be used for the display of the kernel estimator. You may adjust these bounds now.\r\nClick on "
          "the list boxes below to adjust the number of gridpoints. The default numbers are 29 for X(1) and X(2).");
      // A constant of 0 would make the whole bandwidth matrix 0.
      if (DensityRun().BandwidthConstant == 0) DensityRun().BandwidthConstant = 1;
      ShowSampleRange(0);
      ShowSampleRange(1);
      Text2->setText("X(1)=" + SelectedVariableName(1) + "\r\nX(2)=" + SelectedVariableName(2) + "\r\n");
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    // The handlers run long after the constructor has returned, so they hold the list pointer and
    // the field by value. One handler serves both the click and the double click.
    const auto keepGrid = [](Control* list, int DensityOptions::*field) {
      list->onClick = list->onDblClick = [list, field] {
        // An index below 0 means that no entry is selected, and the stored number then stays.
        // Entry 5 stores 25.
        if (list->listIndex() >= 0) DensityRun().*field = 20 + list->listIndex();
      };
    };
    keepGrid(List1, &DensityOptions::GridPointsX1);
    keepGrid(List2, &DensityOptions::GridPointsX2);
    Quit->onClick = [this] {
      if (work_.Running())
        work_.Cancel();
      else
        RestartVariableSelection();
    };
    NewOptions->onClick = [this] { Confirm(); };
  }

 private:
  // j counts the variables from 0, while the names of the boxes and the places in PlotLower and
  // PlotUpper count them from 1.
  Control* LowerBox(int j) const { return j == 0 ? Lower1 : Lower2; }
  Control* UpperBox(int j) const { return j == 0 ? Upper1 : Upper2; }

  void ShowSampleRange(int j) {
    const Eigen::MatrixXd x = DensitySample();
    // Both columns are required, because j may be 1.
    if (x.rows() == 0 || x.cols() < 2) return;
    LowerBox(j)->setText(BoundText(x.col(j).minCoeff()));
    UpperBox(j)->setText(BoundText(x.col(j).maxCoeff()));
  }

  void SetInputs(bool on) {
    for (Control* c : {Lower1, Upper1, Lower2, Upper2, List1, List2}) c->setEnabled(on);
  }

  // What the background work returns in one piece: the outcome of the width search, which keeps
  // its defaults for the kernel method, and the surface, which stays empty when the search fails.
  struct SurfaceWork {
    GammaChoice choice;
    DensitySurface surface;
  };

  // Checks the sample and the bounds, stores the settings, and only then freezes the form and
  // starts the work. Each refusal happens before the freeze, so the form stays usable after it.
  void Confirm() {
    // As for one variable, the sample's failure before the bounds.
    const Eigen::MatrixXd x = DensitySample();
    if (const std::string why = DensitySampleFailure(x); !why.empty()) return SayFailure(why, "Density estimation");
    double lower[2], upper[2];
    for (int j = 0; j < 2; ++j) {
      lower[j] = ReadNumberBox(*LowerBox(j));
      upper[j] = ReadNumberBox(*UpperBox(j));
    }
    // Stops at the first variable with a bad range and resets only that variable's boxes; the
    // other's entries are kept.
    for (int j = 0; j < 2; ++j)
      if (!(upper[j] > lower[j])) {
        SayNoRange(lower[j], upper[j], " of X(" + Bare(j + 1) + ")");
        ShowSampleRange(j);
        return;
      }
    DensityOptions& o = DensityRun();
    for (int j = 0; j < 2; ++j) {
      // Place 0 is for the one-variable plot, so X(1) and X(2) use places 1 and 2.
      o.PlotLower[j + 1] = lower[j];
      o.PlotUpper[j + 1] = upper[j];
    }
    // With no entry selected the index is raised to 0, which gives 20 points.
    o.GridPointsX1 = 20 + std::max(List1->listIndex(), 0);
    o.GridPointsX2 = 20 + std::max(List2->listIndex(), 0);
    const bool smink = o.SminkChosen == 1;
    // Stays empty for the kernel method, whose branch in the work uses x instead.
    SminkSample sample;
    if (smink) {
      SminkSampleResult made = MakeSminkSample(x);
      if (made.failure != SminkFailure::None)
        return SayFailure(std::string(SminkFailureText(made.failure)) + ".", "SMINK density estimation");
      sample = std::move(made.sample);
    }
    SetInputs(false);
    Quit->setCaption("Cancel");
    title_ = Label0->caption();
    setMousePointer(11);
    // Fetched before the work starts, so the background code does not have to ask the selection
    // for them.
    const std::string names[2] = {SelectedVariableName(1), SelectedVariableName(2)};
    // The capture by value copies the data, the bounds, the names and also the record that o
    // refers to. Later changes to the options therefore do not reach the grid sizes or c of a
    // running surface.
    work_.Start({NewOptions, Command1, Command2, Command3},
                [=, sample = std::move(sample)](LongWorkTask<std::string>& task) {
                  SurfaceWork w;
                  const double lo[2] = {lower[0], lower[1]}, hi[2] = {upper[0], upper[1]};
                  if (smink) {
                    w.choice = ChooseGamma(sample, task);
                    // A failed or cancelled search ends the work here, with the surface still
                    // empty.
                    if (w.choice.failure != SminkFailure::None) return w;
                    task.report(" Estimating f(u)");
                    // The surface gets the task's own cancel flag, so one click on "Cancel" stops
                    // the search or the surface, whichever is running.
                    w.surface = SminkDensitySurface(sample, names, lo, hi, o.GridPointsX1, o.GridPointsX2,
                                                    w.choice.gamma, task.cancelFlag());
                  } else {
                    task.report(" Estimating f(u)");
                    w.surface = KernelDensitySurface(x, names, lo, hi, o.GridPointsX1, o.GridPointsX2,
                                                     o.BandwidthConstant, task.cancelFlag());
                  }
                  return w;
                },
                {.progress = [this](const std::string& note) { Label0->setCaption(note); },
                 .beat = {},
                 .finished = [this](SurfaceWork&& w) { Finished(w); }});
  }

  // Sorts the outcomes in a fixed order: cancelled, failed, then success with the hand-over to the
  // viewer.
  void Finished(const SurfaceWork& w) {
    setMousePointer(0);
    Label0->setCaption(title_);
    Quit->setCaption("Back");
    const bool smink = DensityRun().SminkChosen == 1;
    std::string failure;
    if (w.choice.failure != SminkFailure::None)
      failure = w.choice.failure == SminkFailure::Cancelled
                    ? std::string()
                    : "Error in computing gamma: " + std::string(SminkFailureText(w.choice.failure)) + ".";
    else
      failure = w.surface.failure;
    // A surface that was cancelled comes back with an ordinary failure text. Asking the work
    // itself, before that text is looked at, keeps a cancel from being shown as an error.
    if (w.choice.failure == SminkFailure::Cancelled || work_.Cancelled()) {
      SetInputs(true);
      Label0->setCaption(" The computation was cancelled: click Options OK to start it again");
      return;
    }
    if (!failure.empty()) {
      SetInputs(true);
      return SayFailure(failure, smink ? "SMINK density estimation" : "Kernel density estimation");
    }
    // Kept only after success, so a failed or cancelled run leaves the earlier width in place.
    if (smink) DensityRun().SminkGamma = w.choice.gamma;
    const std::string caption = DensitySurfaceCaption(smink, smink ? w.choice.gamma : DensityRun().BandwidthConstant);
    const std::string grid = InFolder(SurfaceGridFolder(), kSurfaceGridFile);
    // The caption is written only if the grid was, and the viewer starts only if both were.
    if (!WriteSurfaceGrid(grid, w.surface.grid) ||
        !WritePlotCaption(ui::JoinPath(S().WorkFolder, kPlotCaptionFile), caption, ProgramName() + ".EXE")) {
      SetInputs(true);
      return SayFailure("The surface cannot be written for the surface viewer" + SurfaceFilesCause() + ".",
                        "Error in module " + ProgramName());
    }
    setMousePointer(11);
    // While the viewer starts, the busy pointer stays; if it cannot be started, the pointer goes
    // back to normal.
    if (!StartModule("SURFVIEW")) setMousePointer(0);
  }

  Control *Frame3, *Upper1, *Lower1, *Upper2, *Lower2, *Text1, *Text2, *List1, *List2, *Frame1, *Quit, *Command1;
  std::string title_;
  LongWork<SurfaceWork, std::string> work_;  // last: goes first
};

// HUMPVIEWInfo: the constant c of the kernel bandwidth.
class BandwidthConstantForm : public ui::Form {
 public:
  BandwidthConstantForm() : Form("HUMPVIEWInfo") {
    move(0, 0, 6180, 2040);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6180, 255);
    Label0->setCaption(" Choose the constant c of the bandwidth");
    Label1 = &add(Kind::Label, "Label1", 240, 360, 1500, 255);
    Label2 = &add(Kind::Label, "Label2", 1920, 360, 1500, 255);
    add(Kind::Label, "Label3", 240, 780, 1000, 255).setCaption("Adjust c:");
    Text1 = &add(Kind::TextBox, "Text1", 1320, 720, 975, 375);
    add(Kind::Label, "Label4", 2400, 780, 1600, 255).setCaption(">0.1, and click ->");
    Command2 = &add(Kind::CommandButton, "Command2", 4080, 720, 975, 375);
    Command2->setCaption("c OK");
    Command2->setDefault(true);
    Command1 = &add(Kind::CommandButton, "Command1", 240, 1200, 975, 375);
    Command1->setCaption("Back");
    Command3 = &add(Kind::CommandButton, "Command3", 1320, 1200, 975, 375);
    Command3->setCaption("Help!");
    add(Kind::Label, "Label5", 240, 1620, 5820, 255).setCaption(kHelpOpensBeside);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Label1->setCaption("n =" + NumToText(CompleteCount()));
      Label2->setCaption("k =" + NumToText(SelectedVariableCount()));
      // The box begins at 1 at each load, whatever constant was confirmed before.
      Text1->setText("1");
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command2->onClick = [this] {
      const double c = ReadNumberBox(*Text1);
      // Exactly 0.1 is refused as well, and so is an entry that is not a number.
      if (!(c > 0.1)) {
        ShowMessage("The chosen value of c is too low. Try again", 0, "Value of c");
        Text1->setText("1");
        Text1->setFocus();
        return;
      }
      // Stored before the hand-over, which enables "Options OK" and so lets a run read it.
      DensityRun().BandwidthConstant = c;
      hide();
      HandToOptionsForm(" Kernel density estimation options");
    };
    Command1->onClick = [this] {
      // Leaving without a confirmation calls no MethodConfirmed, so "Options OK" stays as it was.
      // The unload comes last, after everything else the handler does.
      DensityRun().SminkChosen = 0;
      Display().SideSlot = {};
      unload();
    };
    Command3->onClick = [this] { OpenHelp(this); };
  }

 private:
  Control *Label0, *Label1, *Label2, *Text1, *Command1, *Command2, *Command3;
};

// SMINKDInfo: alpha, the proposed gamma and its grid search.
class SminkOptionsForm : public ui::Form {
 public:
  // Leads through up to three stages on one window: alpha, then the proposed width, then the grid
  // of the search. The controls of all stages are made here, and the handlers show and hide them
  // as the stages pass.
  SminkOptionsForm() : Form("SMINKDInfo") {
    move(0, 0, 8625, 3555);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7695, 255);
    Label0->setCaption(" SMINK density estimation options");
    Label2 = &add(Kind::Label, "Label2", 240, 600, 500, 255);
    Label1 = &add(Kind::Label, "Label1", 840, 600, 900, 255);
    Label3 = &add(Kind::Label, "Label3", 1800, 600, 1400, 255);
    Label3->setCaption("Choose 'alpha':");
    Text1 = &add(Kind::TextBox, "Text1", 3240, 600, 1095, 315);
    Text2 = &add(Kind::TextBox, "Text2", 4920, 600, 1575, 330);
    Label4 = &add(Kind::Label, "Label4", 6720, 600, 1800, 255);
    Label4->setCaption("You may adjust it!");
    Label4->setForeColor(kTextRed);
    Command7 = &add(Kind::CommandButton, "Command7", 120, 1200, 1575, 375);
    Command7->setCaption("Help!");
    Command4 = &add(Kind::CommandButton, "Command4", 1800, 1200, 975, 375);
    Command4->setCaption("Back");
    Command3 = &add(Kind::CommandButton, "Command3", 2880, 1200, 1335, 375);
    Command3->setCaption("'alpha' OK");
    // Shares its place with Command3. Once alpha is accepted this button replaces it and offers
    // the way back to the start.
    Command5 = &add(Kind::CommandButton, "Command5", 2880, 1200, 1335, 375);
    Command5->setCaption("Oops");
    Command1 = &add(Kind::CommandButton, "Command1", 4320, 1200, 1215, 375);
    Command1->setCaption("Continue");
    Command6 = &add(Kind::CommandButton, "Command6", 5640, 1200, 2775, 375);
    Command6->setCaption("Read the paper (online)");
    Check1 = &add(Kind::CheckBox, "Check1", 6240, 1800, 2175, 375);
    Check1->setCaption("Optimize gamma");
    add(Kind::Label, "Label5", 120, 1800, 5895, 375).setCaption(kHelpOpensBeside);
    // Covers the area of the help note and the check box, so it stays hidden until the grid stage,
    // when the check box is hidden.
    Frame1 = &add(Kind::Frame, "Frame1", 120, 1800, 8415, 1575);
    Frame1->setCaption("Grid search");
    Interval = &add(Kind::Label, "Frame1Label1", 240, 360, 7935, 495, Frame1);
    add(Kind::Label, "Frame1Label2", 240, 1080, 2100, 255, Frame1).setCaption("Number of grid points =");
    Grid = &add(Kind::Label, "Frame1Grid", 2400, 1080, 420, 255, Frame1);
    Down = &add(Kind::CommandButton, "Frame1Down", 2880, 1080, 1335, 375, Frame1);
    Down->setCaption("Down");
    Up = &add(Kind::CommandButton, "Frame1Up", 4320, 1080, 1335, 375, Frame1);
    Up->setCaption("Up");
    GridOK = &add(Kind::CommandButton, "Frame1OK", 5880, 1080, 2295, 375, Frame1);
    GridOK->setCaption("Grid OK");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      ApplyListFont(*Text2);
      // Two points are just the ends of the interval, Gamma0 and 1.
      DensityRun().GammaGridPoints = 2;
      Label1->setCaption("n =" + NumToText(CompleteCount()));
      Label2->setCaption("k =" + NumToText(SelectedVariableCount()));
      Text1->setText(".5");
      Check1->setValue(1);
      Check1->setEnabled(true);
      Interval->setCaption("The function Q will be minimized by grid search over the interval ");
      Grid->setCaption("2");
      Down->setEnabled(false);
      Up->setEnabled(true);
    };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      // The first stage is set up only at the first activation, so coming back to the window does
      // not throw the user back to alpha.
      if (!FirstActivation()) return;
      Label3->setVisible(true);
      Text1->setVisible(true);
      Text1->setEnabled(true);
      Command3->setVisible(true);
      Command3->setDefault(true);
      for (Control* c : {Command1, Command5, Text2, Check1, Label4, Frame1}) c->setVisible(false);
      Text1->setFocus();
    };
    Command3->onClick = [this] {
      const double alpha = ReadNumberBox(*Text1);
      // Alpha must lie strictly between 0 and 1. Any other number puts 0.5 back without a message
      // and leaves the stage unchanged.
      if (alpha >= 1 || alpha <= 0) {
        Text1->setText("0.5");
        Text1->setFocus();
        return;
      }
      Command1->setVisible(true);
      Command5->setVisible(true);
      Command3->setVisible(false);
      Command1->setDefault(true);
      // The label now shows the accepted value, since the box it was typed into disappears.
      Label3->setCaption("alpha =" + Bare(alpha));
      Text1->setVisible(false);
      const double gamma = ProposedSminkGamma(CompleteCount(), SelectedVariableCount(), alpha);
      // Kept at once, so that Command1 can restore the proposal when an adjusted width is refused.
      DensityRun().Gamma0 = gamma;
      Text2->setText(FormatNum(gamma, "0.000000"));
      for (Control* c : {Text2, Label4, Check1}) c->setVisible(true);
    };
    Command1->onClick = [this] {
      const double gamma = ReadNumberBox(*Text2);
      DensityOptions& o = DensityRun();
      // The width must lie above 0 and at most at 1; otherwise the box shows the stored proposal
      // again.
      if (gamma > 1 || gamma <= 0) {
        Text2->setText(FormatNum(o.Gamma0, "0.000000"));
        Text2->setFocus();
        return;
      }
      o.Gamma0 = gamma;
      // At 1 the interval from gamma to 1 is a single point with nothing to search. Clearing the
      // box makes the line that reads it below store 0 for the optimization.
      if (gamma == 1) {
        Check1->setValue(0);
        Check1->setEnabled(false);
      }
      o.SminkChosen = 1;
      o.OptimizeGamma = Check1->value() == 1 ? 1 : 0;
      if (o.OptimizeGamma == 1) {
        // The first character dropped is the blank NumToText puts before a positive number. The
        // interval is appended to a caption that onLoad writes afresh, and the button is hidden
        // right after, so it is added once.
        Interval->setCaption(Interval->caption() + "[" + NumToText(gamma).substr(1) + ",1]");
        for (Control* c : {Text1, Text2, Label1, Label2, Label3, Label4, Check1, Command1}) c->setVisible(false);
        Frame1->setVisible(true);
        o.GammaGridPoints = 2;
        GridOK->setDefault(true);
        return;
      }
      // Without a search there is no grid stage, and the options form is told directly.
      hide();
      HandToOptionsForm(" SMINK density estimation options");
    };
    Up->onClick = [this] { StepGrid(+1); };
    Down->onClick = [this] { StepGrid(-1); };
    GridOK->onClick = [this] {
      // The number of grid points needs no storing here, because StepGrid has already changed it
      // in the option record.
      HandToOptionsForm(" SMINK density estimation options");
      unload();
    };
    Command4->onClick = [this] {
      Display().SideSlot = {};
      Display().FirstSideSlot = {};
      unload();
    };
    Command5->onClick = [] {
      // Starts the stages over by emptying both slots and asking for the same side form again. The
      // handler captures nothing, so it uses no member of this form after the slots are emptied.
      Display().SideSlot = {};
      Display().FirstSideSlot = {};
      ShowSideForm("SMINKDInfo");
    };
    Command6->onClick = [this] { OpenWithBrowser(this, HomeAddress() + "TavolinTours/SMINK.PDF"); };
    Command7->onClick = [this] { OpenHelp(this); };
  }

 private:
  // A search of more than a few hundred points tells nothing the finer
  // points before it did not, and the count must stay within 16 bits.
  static constexpr int kMostSearchPoints = 1000;

  // Works directly on the option record. From 2, a step down gives 1, which is set back to 2 and
  // turns "Down" off; a step up from 2 gives 3 and turns it on.
  void StepGrid(int step) {
    int& n = DensityRun().GammaGridPoints;
    n += step;
    if (n < 2) {
      n = 2;
      Down->setEnabled(false);
    } else {
      Down->setEnabled(true);
    }
    // Off at 1000 points, and on again after a step down to 999.
    Up->setEnabled(n < kMostSearchPoints);
    Grid->setCaption(Bare(n));
  }

  Control *Label0, *Label1, *Label2, *Label3, *Text1, *Text2, *Label4, *Command1, *Command3, *Command4, *Command5,
      *Command6, *Command7, *Check1, *Frame1, *Interval, *Grid, *Down, *Up, *GridOK;
};

// The plot of one variable in the shared plot window.
void DrawDensity(ui::Control& label, ui::Control& picture) {
  // Computes the curves anew from the selection and the option record at each call, so everything
  // a plot depends on must be stored before the window draws.
  const DensityOptions& o = DensityRun();
  const bool smink = o.SminkChosen == 1;
  const Eigen::MatrixXd x = DensitySample();
  const double a = o.PlotLower[0], b = o.PlotUpper[0];
  const int m = o.PlotIntervals;
  DensityCurve f;
  if (smink) {
    const SminkSampleResult made = MakeSminkSample(x);
    // A sample that cannot be built becomes a curve with only a failure text, so both methods
    // report their trouble in the same way below.
    f = made.failure == SminkFailure::None ? SminkDensityCurve(made.sample, a, b, m, o.SminkGamma)
                                           : DensityCurve{std::string(SminkFailureText(made.failure)) + ".", {}};
  } else {
    f = KernelDensityCurve(x, a, b, m, o.BandwidthConstant);
  }
  // With no comparison density this gives zeros, as many as the estimate has points.
  const DensityCurve g = NormalDensityCurve(x, a, b, m, o.ComparisonDensity);
  // The estimate's failure comes first; the comparison's is used only when the estimate succeeded.
  std::string failure = !f.failure.empty() ? f.failure : g.failure;
  if (failure.empty()) {
    failure = DrawFunctionPlot(
        picture, DensityCaptionLine1(smink, SelectedVariableName(1)),
        DensityCaptionLine2(smink, o.SminkGamma, o.OptimizeGamma == 1, o.BandwidthConstant, o.ComparisonDensity), "",
        f.values, g.values, a, b, LargestDensity(f, g), o.ComparisonDensity);
    // Compares the whole sentence that DrawFunctionPlot returns. If its wording changes there, it
    // has to change here too, or the more helpful text is no longer shown.
    if (failure == "The function has no positive value to scale the plot by.")
      failure = "The density is 0 everywhere on the plot range: choose a range nearer the data.";
  }
  if (!failure.empty()) {
    label.setCaption(" " + failure);
    ShowMessage(failure, 16, "Density plot");
  }
}

// The place across the plot frame as a fraction: with edges at 100 and 500, x = 200 gives 0.25,
// and places outside the frame fall below 0 or above 1. The edges come from the drawing, so the
// callers test Drawn before they use the result.
double DensityPlace(double x) {
  const PlotGeometry& g = PlotSubs().Geometry;
  return (x - g.LeftX) / (g.RightX - g.LeftX);
}

void SetPlotHooks() {
  PlotHooks& h = PlotWindow().Hooks;
  h.DrawPlot = DrawDensity;
  h.PlotMouseMove = [](double x, double /*y*/, ui::Control& label, ui::Control& /*picture*/) {
    const double r = DensityPlace(x);
    // Outside the frame, on its edges or before a plot is drawn, the label shows the caption and
    // no argument.
    if (!PlotSubs().Drawn || !(r > 0 && r < 1)) {
      label.setCaption(" " + std::string(TrimBlanks(PlotWindow().PlotCaption)));
      return;
    }
    label.setCaption(" Mousepointer = y = " +
                     DensityArgumentText(DensityRun().PlotLower[0], DensityRun().PlotUpper[0], r));
    // The double click comes without coordinates, so the last place inside the frame is kept for
    // it.
    PlotSubs().CurrentX = x;
  };
  h.PlotDoubleClick = [](ui::Control& picture) {
    // Marks the place the last mouse move stored, with the same argument text the label showed.
    const double x = PlotSubs().CurrentX, r = DensityPlace(x);
    if (!PlotSubs().Drawn || !(r > 0 && r < 1)) return;
    ScaledPicture pic(picture, 1.0, 1.1);
    MarkUnderFrame(pic, x, PlotSubs().Geometry.BoxBottom,
                   DensityArgumentText(DensityRun().PlotLower[0], DensityRun().PlotUpper[0], r));
  };
  h.Done = [] { RestartVariableSelection(); };
}

}  // namespace

// Replaces the option record and the plot state as a whole, so nothing of an earlier run remains.
// The hook registered last repeats only the selection settings at a restart and keeps the other
// options.
void StartDensityProgram() {
  DensityRun() = DensityOptions{};
  PlotSubs() = PlotSubsState{};
  SetSelectionSettings(false);
  SetPlotHooks();
  SetRestartHook([] { SetSelectionSettings(true); });
}

// The names must match those the buttons and the selection ask for. The functions given make a
// form when it is called for, not now.
void RegisterDensityForms() {
  RegisterSelectionForms();
  RegisterPlotWindow();
  ui::RegisterForm("KernelDensityOptions", [] { return std::make_unique<UnivariateOptions>(); });
  ui::RegisterForm("KernelDensityOptions3D", [] { return std::make_unique<BivariateOptions>(); });
  // Only the program's own side form is registered, matching the one method button that ShowMethod
  // leaves visible.
  if (SminkProgram())
    ui::RegisterForm("SMINKDInfo", [] { return std::make_unique<SminkOptionsForm>(); });
  else
    ui::RegisterForm("HUMPVIEWInfo", [] { return std::make_unique<BandwidthConstantForm>(); });
}

}  // namespace tav

// SARMAE1, where the user double-clicks the AR and MA lags of the errors,
// and SARMAE2, the estimation form. Start and Restart run the simplex inside
// the click handler, keeping the window drawn; Done makes the results and
// the files of the new model.
//
// The long handlers never leave the program under their own feet: a click
// on Cancel while one runs only raises a flag, which the simplex reads
// before every iteration and the results step between its steps; the
// handler then restores the back-ups and leaves.
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/write_failure.h"
#include "forms/model_form_support.h"
#include "forms/simplex_options.h"
#include "forms/unappended_text.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/optim/iteration_ending.h"
#include "timeseries/boxpost/boxpost_forms.h"
#include "timeseries/boxpost/boxpost_road.h"
#include "timeseries/garch/garch_forms.h"
#include "timeseries/garch/garch_road.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// A code of 0 in the session counts as not set, and kDefaultMissingValueCode takes its place. The
// result goes into the setup and later fills the observations that have no residual or response.
double MissingCode() { return S().MissingValueCode != 0 ? S().MissingValueCode : kDefaultMissingValueCode; }

// The back-ups the lag form made go with the run to the estimation form.
[[noreturn]] void RestoreAndLeave(const GarchBackups& backups) {
  // The restore has to come first, since EndModule does not return. As this function is itself
  // marked noreturn, the switch in Sarmae2::Load can end a case with it, without a break, and no
  // case runs into the next.
  RestoreGarchBackupsOrSay(backups);
  EndModule();
}

void ShowSarmae2(const GarchBackups& backups);

// Collects the lags of the error model. Load checks the hand-over files, makes the back-ups and
// fills the lists; each double-click goes through AddChosenLag into lags_; SpecificationOk writes
// lags_ to the lag file and opens SARMAE2 with the back-ups. The lag file is the only way the
// choice reaches the next form, which reads it again in its own Load.
class Sarmae1 : public ui::Form {
 public:
  Sarmae1() : Form("SARMAE1") {
    move(0, 0, 9480, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 300);
    Label0->setCaption(" ARMA error structure specification");
    Label2 = &add(Kind::Label, "Label2", 120, 400, 9240, 1080);
    Label2->setWordWrap(true);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    const char* names[4] = {"List2", "List4", "List6", "List8"};
    const char* hidden[4] = {"List1", "List3", "List5", "List7"};
    const char* labels[4] = {"Label1", "Label3", "Label4", "Label5"};
    const char* captions[4] = {"Non-seasonal AR parameters", "Seasonal  AR parameters", "Non-seasonal MA parameters",
                               "Seasonal MA parameters"};
    // The index g has one meaning throughout the form: 0 AR, 1 seasonal AR, 2 MA, 3 seasonal MA.
    // The name and caption arrays, Load and Group() must keep this order. The columns start at
    // 120, 1980, 3840 and 5700, which leaves 7560 for Label7.
    for (int g = 0; g < 4; ++g) {
      const double left = 120 + 1860.0 * g;
      Heads[g] = &add(Kind::Label, labels[g], left, 1600, 1800, 480);
      Heads[g]->setWordWrap(true);
      Heads[g]->setCaption(captions[g]);
      Offered[g] = &add(Kind::ListBox, names[g], left, 2120, 1800, 1800);
      Offered[g]->setBackColor(kWhite);
      // An invisible list for each group, handed to ChooseOfferedLag together with the visible
      // one.
      Chosen[g] = &add(Kind::ListBox, hidden[g], left, 4000, 600, 255);
      Chosen[g]->setVisible(false);
      // g is captured by value, because the loop variable is gone by the time a click arrives.
      Offered[g]->onDblClick = [this, g] { AddChosenLag(g); };
    }
    Label7 = &add(Kind::Label, "Label7", 7560, 2120, 1800, 1800);
    Label7->setWordWrap(true);
    Label7->setBackColor(kWhite);
    Label7->setForeColor(ui::Rgb(0, 0, 255));
    Label7->setBorderStyle(1);
    Label7->setCaption("Double-click to select the parameters of the ARMA errors");
    Label6 = &add(Kind::Label, "Label6", 120, 4040, 9240, 255);
    Label6->setCaption("ARMA specification:");
    Text2 = &add(Kind::TextBox, "Text2", 120, 4320, 9240, 1560);
    Text2->setMultiLine(true);
    Text2->setScrollBars(2);
    Text2->setLocked(true);
    Text2->setBackColor(kWhite);
    Text1 = &add(Kind::TextBox, "Text1", 120, 6060, 600, 255);
    Text1->setVisible(false);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 6060, 1800, 375);
    Command3->setCaption("Previous menu");
    Command2 = &add(Kind::CommandButton, "Command2", 3840, 6060, 1800, 375);
    Command2->setCaption("Oops!");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 6060, 2160, 375);
    Command1->setCaption("Specification O.K.");

    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { SpecificationOk(); };
    // This handler clears neither lags_ nor the lists itself; it only asks for the form again by
    // its name.
    Command2->onClick = [this] {
      setMousePointer(0);
      ShowMainForm("SARMAE1");
    };
    Command3->onClick = [this] {
      setMousePointer(11);
      EndModule();
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Text2->setText("None");
    // The files are checked before anything is read or backed up, so a refusal here can leave
    // through EndModule with nothing to restore.
    for (const char* f : {kResidualFile, kWaldFileName, kModelProgramFile})
      if (const auto unusable = UnusableFile(InDataFolder(f))) {
        ShowMessage(HandOverFileRefusal(*unusable), 16, kArmaErrorTitle);
        EndModule();
      }
    const Session& s = S();
    if (s.DataType == 0) EndModule();
    // A sample size read from a damaged OBS.TMP would be offered as 0.
    const auto sample = GarchEstimationSampleSize(kDataFolder);
    if (!sample) {
      ShowMessage(HandOverFileRefusal(sample.failure()), 16, kArmaErrorTitle);
      EndModule();
    }
    backups_ = MakeGarchBackups(kDataFolder);
    const int n = *sample;
    ArmaErrorOffer offer = ArmaErrorOfferedLags(n, s.PeriodsPerYear, s.DataType);
    // The offer is a quarter of the sample size, rounded. With n = 2 the quarter is 0.5, which
    // rounds to 0 and brings up the warning; with n = 3 it is 0.75, which rounds to 1 and passes
    // without one.
    if (offer.largestLag < 1) {
      const int answer = MessageBox("The effective sample size (=" + NumToText(n) +
                                        ") is actually too small to re-estimate the model with ARMA errors! Do you "
                                        "want to continue?",
                                    52, "Warning");
      if (answer == 7) EndModule();
      if (n == 0) {
        // Nothing to estimate from: every sum of the estimation would be empty.
        ShowMessage("The estimation sample holds no observation. The model cannot be re-estimated with ARMA errors.",
                    16, kArmaErrorTitle);
        EndModule();
      }
      // A user who goes on in spite of the warning still gets lag 1 in each list, since an offer
      // of 0 would leave the lists empty.
      offer.largestLag = 1;
    }
    Label2->setCaption(GeneralArmaErrorText(s.DataType, s.PeriodsPerYear));
    std::vector<std::string> ar, ma, sar, sma;
    for (int j = 1; j <= offer.largestLag; ++j) {
      ar.push_back("a(1," + Whole(j) + ")");
      ma.push_back("a(2," + Whole(j) + ")");
    }
    Offered[0]->addItems(ar);
    Offered[2]->addItems(ma);
    // With data type 1 the seasonal groups 1 and 3 are hidden and stay empty, so lags_ can hold
    // only non-seasonal lags and the headings drop the word.
    if (s.DataType == 1) {
      Heads[0]->setCaption("AR parameters");
      Heads[2]->setCaption("MA parameters");
      for (int g : {1, 3}) {
        Heads[g]->setVisible(false);
        Offered[g]->setVisible(false);
      }
    } else {
      for (int j = 1; j <= offer.largestMultiple; ++j) {
        sar.push_back("c(1," + Whole(j) + ")");
        sma.push_back("c(2," + Whole(j) + ")");
      }
      Offered[1]->addItems(sar);
      Offered[3]->addItems(sma);
    }
    setMousePointer(0);
    show();
    Command1->setDefault(true);
  }

  // Gives the list inside lags_ by reference, so that ChooseOfferedLag works on the form's own
  // specification and not on a copy.
  std::vector<int>& Group(int g) {
    return g == 0 ? lags_.ar : g == 1 ? lags_.seasonalAr : g == 2 ? lags_.ma : lags_.seasonalMa;
  }

  void AddChosenLag(int g) {
    // A false result means the choice did not go through, and the polynomial text stays as it was.
    // Otherwise the text is made anew from the whole of lags_.
    if (!ChooseOfferedLag(*Offered[g], *Chosen[g], Group(g))) return;
    Text2->setText(ArmaLagPolynomialText(lags_, S().PeriodsPerYear));
  }

  void SpecificationOk() {
    setMousePointer(11);
    if (lags_.Count() == 0) {
      // Without a lag there is no model to estimate: only the way back.
      Command1->setVisible(false);
      Command2->setVisible(false);
      Command3->setDefault(true);
      Command3->setFontUnderline(true);
      setMousePointer(0);
      return;
    }
    // The file must be on disk before SARMAE2 opens, because SetUpArmaErrorModel reads the lags
    // from it. When the write fails the form stays open with its selection, so the button can be
    // tried again.
    if (!WriteArmaLagFile(InDataFolder(kArmaLagFile), lags_)) {
      setMousePointer(0);
      ShowMessage("File TAVOLIN.DAT/" + std::string(kArmaLagFile) + " cannot be written" +
                      WriteFailureSuffix(InDataFolder(kArmaLagFile)) + ".",
                  16, kArmaErrorTitle);
      return;
    }
    ShowSarmae2(backups_);
  }

  // Made once in Load and passed on to SARMAE2, which restores from them on a cancel or a failed
  // setup.
  GarchBackups backups_;
  ArmaLagLists lags_;
  Control *Label0, *Label2, *Label6, *Label7, *Text1, *Text2, *Command1, *Command2, *Command3;
  Control *Heads[4], *Offered[4], *Chosen[4];
};

// Runs the estimation. Load builds setup_ and the starting values b_; Run replaces b_, lastRss_
// and ending_ with the outcome of a simplex run, as often as the user restarts; Done turns b_ and
// ending_ into the files of the new model. Long calls hand control to the window through
// ui::DoEvents, so any handler may be entered while another is still on the stack; busy_ and
// cancelRequested_ keep this in order.
class Sarmae2 : public ui::Form {
 public:
  explicit Sarmae2(GarchBackups backups) : Form("SARMAE2"), backups_(std::move(backups)) {
    move(0, 0, 9480, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 300);
    Label0->setCaption(" Simplex iteration");
    Text5 = &add(Kind::TextBox, "Text5", 120, 400, 9240, 1140);
    Text5->setMultiLine(true);
    Text5->setLocked(true);
    Text5->setScrollBars(2);
    Text5->setBackColor(kWhite);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1640, 9240, 3600);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Text1->setBackColor(kWhite);
    // Lies over the right part of Text1, so it stays hidden while Text1 has its full width; Run
    // and Done change the two together.
    Frame1 = &add(Kind::Frame, "Frame1", 6120, 1580, 3240, 3240);
    Frame1->setCaption("Parameter values");
    Frame1txt = &add(Kind::TextBox, "Frame1txt", 120, 300, 3000, 2820, Frame1);
    Frame1txt->setMultiLine(true);
    Frame1txt->setScrollBars(2);
    Frame1txt->setBackColor(kWhite);
    Check1 = &add(Kind::CheckBox, "Check1", 6120, 4920, 3240, 300);
    Check1->setCaption("Auto restart");
    Check2 = &add(Kind::CheckBox, "Check2", 120, 5320, 5880, 300);
    Check2->setCaption("Write variance matrix to output");
    Command1 = &add(Kind::CommandButton, "Command1", 3240, 5760, 3000, 375);
    Command1->setCaption("Start SIMPLEX iteration");
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5760, 3000, 375);
    Command2->setCaption("Restart SIMPLEX iteration");
    // Takes the same place as Command1. The two must not be visible together: Load hides this one,
    // and Run hides Command1 before it shows this one.
    Command3 = &add(Kind::CommandButton, "Command3", 3240, 5760, 3000, 375);
    Command3->setCaption("Done with SIMPLEX iteration");
    Command5 = &add(Kind::CommandButton, "Command5", 120, 6200, 6120, 375);
    Command5->setCaption("Simplex method: How it works, and stopping rules");
    Command4 = &add(Kind::CommandButton, "Command4", 7560, 6200, 1800, 375);
    Command4->setCaption("Cancel");

    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { Run(false); };
    Command2->onClick = [this] { Run(true); };
    Command3->onClick = [this] { Done(); };
    Command4->onClick = [this] { Cancel(); };
    Command5->onClick = [this] { ShowSimplexOptions(simplex_); };
    Check1->onClick = [this] { autoRestart_ = Check1->value() == 1; };
  }

 private:
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  // Prepares the model before the window is shown. Each outcome but Ready leaves the program with
  // the back-ups restored, so the code after the switch can count on r.setup being filled.
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Frame1txt);
    ApplyListFont(*Text5);
    ApplyListFont(*Text1);
    Check2->setValue(0);
    Check2->setVisible(false);
    Check1->setValue(1);
    Check1->setVisible(false);
    // Set beside the check box, so that the flag holds whether or not setValue runs the click
    // handler. The box is hidden until the first run is over, which means that the first run has
    // automatic restarts on.
    autoRestart_ = true;
    Frame1->setVisible(false);
    Command2->setVisible(false);
    Command3->setVisible(false);
    Text1->setText("");
    const Session& s = S();
    ArmaErrorSetupResult r = SetUpArmaErrorModel(kDataFolder, MissingCode(), s.PeriodsPerYear, s.DataType);
    switch (r.outcome) {
      case ArmaErrorSetupOutcome::Ready:
        break;
      case ArmaErrorSetupOutcome::UnknownRoute:
        setMousePointer(11);
        RestoreAndLeave(backups_);
      case ArmaErrorSetupOutcome::FileInvalid:
        ShowMessage(r.failure ? HandOverFileRefusal(*r.failure)
                              : "File TAVOLIN.DAT/" + r.failedFile + " is missing or invalid. Tavolin cannot continue.",
                    16, kArmaErrorTitle);
        RestoreAndLeave(backups_);
      case ArmaErrorSetupOutcome::EmptySample:
        ShowMessage("The estimation sample holds no observation. The model cannot be re-estimated with ARMA errors.",
                    16, kArmaErrorTitle);
        RestoreAndLeave(backups_);
    }
    setup_ = std::move(*r.setup);
    Text5->setText(setup_.specification);
    Text1->setText(setup_.plan);
    // The old estimates followed by zeros for the ARMA parameters. ShowParameters has to come
    // after this line, since it displays b_.
    b_ = setup_.start;
    ShowParameters();
    simplex_.rules = ReadSimplexStoppingRules(s.WorkFolder);
    simplex_.maximize = 0;
    simplex_.randomStart = 0;
    setMousePointer(0);
    show();
    Command1->setFocus();
  }

  // Adds to the text, moves the caret to its end and lets waiting events through. That last step
  // is what allows a click on Cancel to be noticed while FinishArmaErrorModel is working.
  void Say(const std::string& text) {
    Text1->setText(Text1->text() + text);
    Text1->setSelStart(static_cast<int>(Text1->text().size()));
    ui::DoEvents();
  }

  static std::string Values(std::span<const double> b) {
    std::string t;
    for (double v : b) t += FormatNum(v, "00.0000000E+000 ");
    return t;
  }

  // shown_ keeps what the display call returned for b_. Run passes it on with the present text of
  // the box, so it must be renewed each time b_ changes.
  void ShowParameters() { shown_ = ShowSimplexParameters(*Frame1txt, b_); }

  // Runs the simplex from b_, or on a restart from the values in the parameter box, and then
  // arranges the form for the next choice. The call returns only when the search is over; until
  // then the callbacks in o keep the window alive.
  void Run(bool restart) {
    // The callbacks let events through, so a second click could otherwise start a run inside the
    // running one.
    if (busy_) return;
    std::vector<double> start = b_;
    if (restart) {
      const auto edited = GarchRestartValues(Frame1txt->text(), shown_, b_);
      if (!edited) {
        // A box that cannot be read does not stop the restart: start still holds b_ from above.
        ShowMessage("The parameter values must be numbers, one for each parameter. The last estimates are used.", 0,
                    kArmaErrorTitle);
      } else {
        start = *edited;
      }
    }
    busy_ = true;
    cancelRequested_ = false;
    for (Control* c : {Command1, Command2, Command3, Command4, Command5}) c->setEnabled(false);
    // Cancel stays usable during the run: it only asks the run to stop.
    Command4->setEnabled(true);
    Check2->setVisible(false);
    setMousePointer(11);
    ArimaEstimationOptions o;
    o.rules = simplex_.rules;
    o.autoRestart = autoRestart_;
    o.flatIsFailure = true;
    o.lineSearchStep = 0.001;
    // The estimation asks for this flag itself, so a cancelled run returns here in the normal way
    // and its locals are released before the program leaves.
    o.interrupted = [this] { return cancelRequested_; };
    o.runStarted = [this](int inUse, std::span<const double> point, bool sequential) {
      Label0->setCaption(" Simplex iteration: Wait ......");
      // Only the first inUse values of the point are shown, as the search may begin with fewer
      // parameters than the model has.
      Text1->setText(
          "Iteration 0 Parameters:  " + std::string(kCrLf) + Values(point.subspan(0, static_cast<size_t>(inUse))) +
          kCrLf +
          (sequential ? "Initial values. Wait for making start simplex." : "Restart. Wait for making start simplex."));
      ui::DoEvents();
    };
    auto last = std::chrono::steady_clock::now();
    o.progress = [&](double iteration, double best, std::span<const double> point) {
      const auto now = std::chrono::steady_clock::now();
      // At most one redraw in 50 milliseconds, so that the drawing does not slow the search. The
      // clock starts before the run, and a run shorter than that shows no progress line at all.
      // Events are let through only with a redraw.
      if (now - last < std::chrono::milliseconds(50)) return;
      last = now;
      Text1->setText("Iteration " + FormatNum(iteration, "####0") +
                     " Objective function:" + FormatNum(best, "00.000000E+000") + " Parameters:  " + Values(point));
      ui::DoEvents();
    };
    // lastRss_ goes along only on a restart, as the value that the new run is compared with.
    const ArimaEstimate e =
        restart ? RestartArmaErrorSimplex(setup_, start, lastRss_, o) : RunArmaErrorSimplex(setup_, start, o);
    busy_ = false;
    setMousePointer(0);
    // Tested before the result is looked at: an interrupted estimate must not reach b_ or the
    // screen.
    if (cancelRequested_) RestoreAndLeave(backups_);
    // Kept because lastRss_ may be replaced just below. With 12.5 before and 12.1 after, the
    // reported improvement is 0.4, where the updated field would give 0.
    const double before = lastRss_;
    // A rejected result leaves the last good b_ in place, so the next restart still has usable
    // values. On a restart lastRss_ can only go down; a first run sets it outright.
    if (e.ending != IterationEnding::InvalidInput && e.rss < kArimaRejected) {
      b_ = e.theta;
      if (!restart || e.rss < lastRss_) lastRss_ = e.rss;
    }
    ending_ = e.ending;
    ShowParameters();
    std::string text = "Objective function (=RSS): " + FormatNum(e.rss, "00.000000E+000") + " Parameters:  " + kCrLf +
                       Values(b_) + kCrLf + kCrLf;
    if (restart)
      text += "Improvement of the objective function: " + FormatNum(before - e.rss, "00.0000000E+000 ") + kCrLf + kCrLf;
    const std::string note = IterationEndingText(e.ending, EndingWording::ArmaErrors);
    if (!note.empty()) text += "WARNING: " + note + kCrLf + kCrLf;
    Text1->setText(text + ArmaErrorAdviceText(Command2->caption()));
    Label0->setCaption(e.ending == IterationEnding::Converged ? " Simplex iteration results"
                                                              : " WARNING: Simplex iteration results are not optimal");
    // An ending without convergence still counts as usable and only brings a warning. Just a
    // failed evaluation or invalid input withholds the Done button, leaving restart and cancel.
    const bool usable = e.ending != IterationEnding::EvaluationFailed && e.ending != IterationEnding::InvalidInput;
    // The parameter box beside the text: its values are what a restart takes when edited.
    Text1->setWidth(5880);
    // With its new width Text1 ends at 120 + 5880 = 6000, just left of the frame at 6120.
    Frame1->setVisible(true);
    Command1->setVisible(false);
    Check1->setVisible(true);
    // From here on automatic restarts are off unless the user ticks the box, which is now visible,
    // before each restart.
    Check1->setValue(0);
    autoRestart_ = false;
    Check2->setVisible(usable);
    Command2->setVisible(true);
    Command3->setVisible(usable);
    for (Control* c : {Command2, Command3, Command4, Command5}) c->setEnabled(true);
    Command2->setDefault(true);
    Command2->setFocus();
  }

  // Hands the last estimates to FinishArmaErrorModel and shows its messages as they come. Cancel
  // is left enabled throughout, and the controls that could change b_ or start another run are put
  // away first.
  void Done() {
    if (busy_) return;
    busy_ = true;
    cancelRequested_ = false;
    Command5->setVisible(false);
    Check1->setVisible(false);
    Command3->setEnabled(false);
    Command2->setVisible(false);
    Frame1->setVisible(false);
    Check2->setVisible(false);
    Text1->setWidth(9240);
    // Stretches the text down to the lower edge of the hidden check box: 4920 + 300 - 1640 = 3580.
    Text1->setHeight(Check1->top() + Check1->height() - Text1->top());
    setMousePointer(11);
    Text1->setText("");
    ArmaErrorDoneInputs in;
    in.b = b_;
    in.ending = ending_;
    in.showVariance = Check2->value() == 1;
    in.userLevel = S().LevelSwitches[UserLevel];
    // Both callbacks are needed for a cancel: Say lets the click through, and the next one reports
    // the flag that the click has set.
    in.progress = [this](const std::string& t) { Say(t); };
    in.cancelled = [this] { return cancelRequested_; };
    const ArmaErrorDoneOutcome out = FinishArmaErrorModel(kDataFolder, setup_, in);
    busy_ = false;
    setMousePointer(0);
    SayUnappendedText(out.report, "The text", "Module " + ProgramName());
    // Shown before the test for a cancel, because RestoreAndLeave would end the program and the
    // message would be lost.
    if (!out.handOverFailure.empty()) ShowMessage(out.handOverFailure, 16, kArmaErrorTitle);
    // The flag is tested as well as the stage. A click that comes in with the last message, after
    // the files have been handed over, does not change the stage, yet the old model still has to
    // be brought back.
    if (cancelRequested_ || out.stage == ArmaErrorDoneStage::Cancelled) RestoreAndLeave(backups_);
    Command3->setVisible(false);
    Command4->setVisible(true);
    Command4->setEnabled(true);
    // After a failed step the button keeps its caption and done_ stays false, so the only way on
    // is Cancel, which restores the back-ups.
    if (out.stage != ArmaErrorDoneStage::Done) return;
    done_ = true;
    Command4->setCaption("Continue");
    Command4->setLeft(Command3->left());
    Command4->setFocus();
  }

  // One button with three meanings: during a run it only raises the flag, after a finished model
  // it leaves and keeps the new files, and otherwise it restores the old ones. EndModule does not
  // return, so the restore is not reached once done_ is set.
  void Cancel() {
    if (busy_) {
      cancelRequested_ = true;
      return;
    }
    if (done_) EndModule();
    RestoreAndLeave(backups_);
  }

  GarchBackups backups_;
  ArmaErrorSetup setup_;
  // The regression parameters first, then the ARMA parameters; the order has to match
  // setup_.start.
  std::vector<double> b_;
  std::string shown_;
  // Starts at the rejection limit, which marks that no run has been accepted yet.
  double lastRss_ = kArimaRejected;
  IterationEnding ending_ = IterationEnding::InvalidInput;
  // True while Run or Done is on the stack; Cancel reads it to tell whether it may leave at once.
  bool busy_ = false;
  bool cancelRequested_ = false;
  bool autoRestart_ = true;
  bool done_ = false;
  Control *Label0, *Text5, *Text1, *Frame1, *Frame1txt, *Check1, *Check2, *Command1, *Command2, *Command3, *Command4,
      *Command5;
};

// The factory holds its own copy of the back-ups, since the reference points into the form that is
// being left.
void ShowSarmae2(const GarchBackups& backups) {
  ShowMainForm("SARMAE2", [backups] { return std::make_unique<Sarmae2>(backups); });
}

}  // namespace

std::unique_ptr<ui::Form> MakeSarmae1() { return std::make_unique<Sarmae1>(); }

}  // namespace tav

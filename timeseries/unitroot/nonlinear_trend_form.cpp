// UNLADFT: the unit root tests against nonlinear trend stationarity. The
// form describes the tests, proposes p by three information criteria, lets
// the user move p and m within what the formulas serve for the series, runs
// the tests, writes their text to the output, and leads on to the simulated
// p-values of the four statistics in UNLADFS: batches of replications of the
// null model fitted to the series, off the window's thread on every
// processor, with the p-values shown as they grow.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "forms/long_work.h"
#include "num/core/block_pool.h"
#include "num/random/uniform_random.h"
#include "num/unitroot/null_simulation.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/unitroot/nonlinear_trend_text.h"
#include "timeseries/unitroot/unitroot_families.h"
#include "timeseries/unitroot/unitroot_simulation.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// What the tests leave for the simulation of their p-values.
struct NonlinearTrendActual {
  int p = 0, m = 2;
  std::vector<double> statistics;  // t-value of a, Am, Fm and, for m > 2, T-tilde
};

// Declared ahead because a button of UNLADFT calls it, while its body needs UNLADFS, which is
// defined further down.
void ShowNonlinearTrendSimulation(const UnitRootInputs& in, const NonlinearTrendActual& actual);

// The form for choosing p and m and running the tests. Load sets the starting values, SetP and
// SetM keep them in range, Conduct starts the run and Tested receives its result. One form serves
// one run: the buttons for p and m stay disabled afterwards, and another choice opens a new form.
// actual_ is filled only by a successful run, which is also what brings up the button to the
// simulation.
class UNLADFT : public ui::Form {
 public:
  explicit UNLADFT(UnitRootInputs in) : Form("UNLADFT"), in_(std::move(in)) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Vanter's nonlinear ADF tests and nonparametric test");
    Label1 = &add(Kind::Label, "Label1", 120, 500, 7215, 255);
    Label1->setCaption("Time series to be tested  for a unit root:");
    Label6 = &add(Kind::Label, "Label6", 120, 840, 9000, 375);
    Label6->setBackColor(kWhite);
    Label6->setBorderStyle(1);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1320, 9000, 3615);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Label2 = &add(Kind::Label, "Label2", 240, 5160, 360, 300);
    Label2->setCaption("p =");
    Label4 = &add(Kind::Label, "Label4", 600, 5160, 600, 300);
    Label3 = &add(Kind::Label, "Label3", 240, 5520, 360, 300);
    Label3->setCaption("m =");
    Label5 = &add(Kind::Label, "Label5", 600, 5520, 600, 300);
    auto button = [this](const char* name, const std::string& caption, double left, double top, double width) {
      return &AddCommandButton(*this, name, caption, left, top, width);
    };
    Command1 = button("Command1", "p up", 2640, 5040, 975);
    Command2 = button("Command2", "p down", 3720, 5040, 975);
    Command3 = button("Command3", "m up", 2640, 5520, 975);
    Command4 = button("Command4", "m down", 3720, 5520, 975);
    Command5 = button("Command5", "p and m O.K.", 5040, 5040, 1935);
    Command9 = button("Command9", "Cancel", 5040, 5520, 1935);
    // Lies exactly over Command9. Load hides it, and Tested swaps the two once there are
    // statistics to simulate for.
    Command6 = button("Command6", "Simulate p-values", 5040, 5520, 1935);
    Command8 = button("Command8", "Other p and/or m", 7200, 5040, 1935);
    Command7 = button("Command7", "Done", 7200, 5520, 1935);
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { SetP(p_ + 1); };
    Command2->onClick = [this] { SetP(p_ - 1); };
    Command3->onClick = [this] { SetM(m_ + 1); };
    Command4->onClick = [this] { SetM(m_ - 1); };
    Command5->onClick = [this] { Conduct(); };
    Command6->onClick = [this] {
      setMousePointer(11);
      ShowNonlinearTrendSimulation(in_, actual_);
    };
    // Opens a new form on the same inputs instead of resetting this one. in_ goes along, so the
    // new form still knows whether output has been written.
    Command8->onClick = [this] { ShowNonlinearTrendForm(in_); };
    for (Control* c : {Command7, Command9}) c->onClick = [this] { ShowUnitRootMenu(in_); };
  }

  static void ShowNonlinearTrendForm(const UnitRootInputs& in) {
    // The factory holds its own copy of the inputs, so it does not depend on the form that called
    // it, whose in_ is the argument here.
    ShowMainForm("UNLADFT", [in] { return std::make_unique<UNLADFT>(in); });
  }

 private:
  int N() const { return static_cast<int>(in_.y.size()); }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Label6);
    Label6->setCaption(in_.seriesName);
    Command6->setVisible(false);
    Command8->setEnabled(false);
    if (LargestNonlinearTrendLag(N()) < 0) {
      // The polynomials need 22 observations beyond the lags and the level.
      Text1->setText("The tests against nonlinear trend stationarity need at least 23 observations; the series has " +
                     std::to_string(N()) + "." + kCrLf);
      // Command7 and Command9 stay enabled, so the user can still leave for the menu.
      for (Control* c : {Command1, Command2, Command3, Command4, Command5}) c->setEnabled(false);
    } else {
      std::optional<int> proposals[3];
      // Stored one place down: criterion 1 is proposals[0]. The numbers are the ones the
      // simulation's lag rules use.
      for (int c = 1; c <= 3; ++c) proposals[c - 1] = ProposedNullLagOrder(in_.y, c);
      Text1->setText(NonlinearTrendDescriptionText(proposals));
      m_ = 2;
      // The start is the proposal of the first criterion, or 1 if its search found none; SetP then
      // brings it within range. m_ has to hold its value before this, since SetP ends by checking
      // m_ again.
      SetP(proposals[0].value_or(1));
      SetM(2);
    }
    setMousePointer(0);
    show();
  }

  // p and m stay where the tests' formulas serve them: every observation
  // count the buttons allow leaves the polynomials 22 observations and the
  // auxiliary regression a residual degree of freedom.
  void SetP(int p) {
    // The buttons ask for p_ + 1 or p_ - 1 without looking at the limits; the clamp does that. At
    // p_ = 0, 'p down' asks for -1 and gets 0.
    p_ = std::max(0, std::min(p, LargestNonlinearTrendLag(N())));
    Label4->setCaption(std::to_string(p_));
    // The largest m depends on p, so a new p can force m down. Without this call m could stay
    // above what the new p allows.
    SetM(m_);
  }
  void SetM(int m) {
    // The upper limit is applied first and the lower one last, so m never falls below 2.
    m_ = std::max(2, std::min(m, LargestNonlinearTrendOrder(N(), p_)));
    Label5->setCaption(std::to_string(m_));
  }

  // The tests run off the window's thread; the title bar tells the working
  // time meanwhile and is left empty after the run.
  void Conduct() {
    if (work_.Running()) return;
    for (Control* c : {Command1, Command2, Command3, Command4, Command5}) c->setEnabled(false);
    setMousePointer(11);
    const auto start = std::chrono::steady_clock::now();
    const auto workingTime = [this, start] {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      Label0->setCaption(" (Working time =" + NumToText(std::round(seconds)) + ")");
    };
    // Called once by hand so that the title shows a time at once, before the first beat.
    workingTime();
    // The task works on copies of the series, p and m, not on the form's own members; the closures
    // that touch controls are the beat and the finish.
    work_.Start({Command7, Command9},
                [z = in_.y, p = p_, m = m_](TestWork::Task&) { return RunNonlinearTrendTests(z, p, m); },
                {.progress = {}, .beat = workingTime, .finished = [this](NonlinearTrendTests&& r) { Tested(r); }});
  }

  void Tested(const NonlinearTrendTests& r) {
    Label0->setCaption("");
    setMousePointer(0);
    Command8->setEnabled(true);
    if (r.failure != NonlinearTrendFailure::None) {
      // actual_ stays as it was and Command6 stays hidden, so no simulation can start from a
      // failed run. Command8 gets the focus, as it is the way to other values of p and m.
      Text1->setText(Text1->text() + kCrLf + "p =" + NumToText(p_) + ", m =" + NumToText(m_) + ": " +
                     (r.failure == NonlinearTrendFailure::Singular
                          ? "the regressors are (nearly) collinear; the tests cannot be computed."
                          : "too few observations for these p and m.") +
                     kCrLf);
      Command8->setFocus();
      return;
    }
    // The order t-value, Am, Fm, T-tilde must match the one in NonlinearTrendStatistics, since
    // simulated and actual values are paired by position.
    actual_ = {p_, m_, {r.tValue, r.am, r.fm}};
    // T-tilde is there only for m > 2, so m = 2 leaves three statistics and a larger m four.
    // UNLADFS takes its number of result lines from this.
    if (m_ > 2) actual_.statistics.push_back(*r.tTilde);
    Text1->setText(Text1->text() + NonlinearTrendResultText(r, p_, m_));
    // The output gets the whole text box, the description of the tests as well as the results. The
    // flag stays unset if the text could not be appended.
    if (AppendUnitRootText(Text1->text())) in_.outputWritten = true;
    Command9->setVisible(false);
    Command6->setVisible(true);
    Command6->setFocus();
  }

  UnitRootInputs in_;
  int p_ = 1, m_ = 2;
  NonlinearTrendActual actual_;
  Control *Label0, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Text1;
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9;
  using TestWork = LongWork<NonlinearTrendTests>;
  TestWork work_;  // last: a form that goes away takes its work with it
};

// The statistics of the tests on a simulated series: with p of the actual
// tests (rule 0) or the lag order an information criterion chooses on the
// series (1 Akaike, 2 Hannan-Quinn, 3 Schwarz; 0 when its search fails).
SeriesStatistics NonlinearTrendStatistics(int p, int m, int rule) {
  // The closure holds only numbers and writes only to the values it is handed, so calls on
  // different series share no state of their own.
  return [p, m, rule](const std::vector<double>& z, std::vector<std::optional<double>>& values) {
    // With a rule the order is chosen anew on each simulated series, so the simulated statistics
    // take in the effect of that choice. m stays the one of the actual tests.
    const int lag = rule > 0 ? ProposedNullLagOrder(z, rule).value_or(0) : p;
    const NonlinearTrendTests r = RunNonlinearTrendTests(z, lag, m, false);
    // Leaves the values as they were handed in, so a failed series adds no statistic.
    if (r.failure != NonlinearTrendFailure::None) return;
    values[0] = r.tValue;
    values[1] = r.am;
    values[2] = r.fm;
    // The fourth place exists only when the actual tests had m > 2; with three statistics this
    // must not be touched.
    if (values.size() > 3) values[3] = r.tTilde;
  };
}

// Adds up simulated p-values batch by batch. StartBatch runs k_ replications, BatchDone adds their
// counts to counts_ and simulated_, and 'Continue' starts the next batch on top. The captions of
// the buttons are part of the state: Command5 goes from 'Start' to 'Continue', or to 'Stopped',
// from which no batch can start, and Command7 shows 'Done' only after a finished batch. Changing a
// caption therefore changes what a click does.
class UNLADFS : public ui::Form {
 public:
  UNLADFS(UnitRootInputs in, NonlinearTrendActual actual) : Form("UNLADFS"), in_(std::move(in)), a_(std::move(actual)) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7455, 255);
    Label0->setCaption(" Simulated p-values of Vanter's nonlinear ADF tests and nonparametric test");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 7215, 255);
    Label1->setCaption("Time series to be tested  for a unit root:");
    Label16 = &add(Kind::Label, "Label16", 120, 720, 9000, 375);
    Label16->setBackColor(kWhite);
    Label16->setBorderStyle(1);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1080, 9000, 2175);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    // This heading and the label pairs below lie within the area of Text1, so only one of the two
    // may be visible: StartBatch hides the text before it shows the labels, and BatchDone does the
    // reverse.
    Label7 = &add(Kind::Label, "Label7", 120, 1200, 9255, 255);
    for (int j = 0; j < 4; ++j) {
      const double top = 1560 + 360.0 * j;
      // The pairs take the names Label8 and Label9, Label10 and Label11, up to Label14 and
      // Label15, at tops 1560, 1920, 2280 and 2640: the statistic on the left, its p-value on the
      // right.
      actualLabels_[j] = &add(Kind::Label, "Label" + std::to_string(8 + 2 * j), 120, top, 3135, 255);
      pLabels_[j] = &add(Kind::Label, "Label" + std::to_string(9 + 2 * j), 3480, top, 5895, 255);
    }
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3360, 9000, 1455);
    Frame1->setCaption("Simulation options");
    Option1 = &add(Kind::OptionButton, "Option1", 240, 360, 300, 255, Frame1);
    Frame1Label1 = &add(Kind::Label, "Frame1Label1", 600, 360, 8055, 495, Frame1);
    Frame1Label1->setWordWrap(true);
    Frame1Label1->setCaption(
        "Draw the model errors from the normal distribution with zero mean and variance the estimated variance");
    Option2 = &add(Kind::OptionButton, "Option2", 240, 840, 300, 255, Frame1);
    Frame1Label2 = &add(Kind::Label, "Frame1Label2", 600, 840, 8055, 495, Frame1);
    Frame1Label2->setWordWrap(true);
    Frame1Label2->setCaption(
        "Draw the model errors from the normal distribution with zero mean and variances the squared OLS residuals "
        "(This is called wild bootstrapping)");
    // The captions are separate labels, so a click on one has to be passed on to its option
    // button.
    Frame1Label1->onClick = [this] { Option1->setValue(1); };
    Frame1Label2->onClick = [this] { Option2->setValue(1); };
    Label3 = &add(Kind::Label, "Label3", 120, 5040, 420, 255);
    Label3->setCaption("k =");
    Label5 = &add(Kind::Label, "Label5", 600, 5040, 900, 255);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5400, 975, 375);
    Command3->setCaption("k up");
    Command4 = &add(Kind::CommandButton, "Command4", 1200, 5400, 975, 375);
    Command4->setCaption("k down");
    Label6 = &add(Kind::Label, "Label6", 2400, 4920, 3615, 255);
    Label6->setCaption("Options for q (double click one): ");
    List3 = &add(Kind::ListBox, "List3", 2400, 5160, 3975, 960);
    Command5 = &add(Kind::CommandButton, "Command5", 7440, 5160, 1695, 375);
    Command5->setCaption("Start");
    Command7 = &add(Kind::CommandButton, "Command7", 7440, 5640, 1695, 375);
    Command7->setCaption("Cancel");

    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    List3->onDblClick = [this] {
      // Start stays disabled until a row is double-clicked. The row itself is read later, in
      // StartBatch, and after the first batch the disabled list no longer has any effect.
      if (List3->enabled() && !work_.Running() && Command5->caption() == "Start") Command5->setEnabled(true);
    };
    Command3->onClick = [this] { SetK(NextBatchSize(k_)); };
    Command4->onClick = [this] { SetK(PreviousBatchSize(k_)); };
    Command5->onClick = [this] { StartBatch(); };
    Command7->onClick = [this] { CancelOrDone(); };
  }

 private:
  int N() const { return static_cast<int>(in_.y.size()); }
  size_t J() const { return a_.statistics.size(); }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Command5->setEnabled(false);
    ShowProgress(false);
    // The order of the rows is the rule number passed to NonlinearTrendStatistics: 0 for the p of
    // the tests, then criteria 1 to 3.
    List3->addItems({"q =" + NumToText(a_.p) + " (used for the tests)", "q determined by Akaike criterion",
                     "q determined by Hannan-Quinn criterion", "q determined by Schwarz criterion"});
    Label16->setCaption(in_.seriesName);
    Text1->setText(NonlinearTrendSimulationIntro(a_.p, N()));
    Option2->setValue(1);
    SetK(100);
    // One count for each statistic; the loops over counts_ and Captions rely on that length.
    counts_.assign(J(), {});
    // Drawn once for each form. All batches derive their seeds from it, and it is printed with the
    // model text.
    seed_ = SystemRandomSeed();
    setMousePointer(0);
    show();
  }

  void SetK(int k) {
    k_ = k;
    Label5->setCaption(std::to_string(k_));
  }

  void ShowProgress(bool on) {
    Label7->setVisible(on);
    for (size_t j = 0; j < 4; ++j) {
      // There are always four label pairs but only three statistics when m = 2; the fourth pair
      // then stays hidden.
      actualLabels_[j]->setVisible(on && j < J());
      pLabels_[j]->setVisible(on && j < J());
    }
  }

  // The heading and the statistics' lines after r replications.
  std::vector<std::string> Captions(long r, const std::vector<SimulatedCount>& counts) const {
    return NonlinearTrendPValueCaptions(r, a_.statistics, counts);
  }
  void ShowCaptions(const std::vector<std::string>& c) {
    // Expects the heading first and then two strings for each statistic: 7 for three statistics, 9
    // for four. Statistic j = 1 is in c[3] and c[4].
    Label7->setCaption(c[0]);
    for (size_t j = 0; j < J(); ++j) {
      actualLabels_[j]->setCaption(c[1 + 2 * j]);
      pLabels_[j]->setCaption(c[2 + 2 * j]);
    }
  }

  void StartBatch() {
    if (work_.Running() || Command5->caption() == "Stopped") return;
    // The enabled list marks that no batch has started yet. Batches are added together, so they
    // all have to share one error option and one lag rule.
    if (List3->enabled()) {
      // The first batch fixes the error option and the lag rule for all.
      errors_ = Option1->value() != 0 ? SimulatedErrors::Normal : SimulatedErrors::WildBootstrap;
      // An index below 0 counts as rule 0, the lag order used for the tests.
      rule_ = std::clamp(List3->listIndex(), 0, 3);
      List3->setEnabled(false);
      Frame1->setVisible(false);
      // Text1 grows over the place of the hidden frame: its top is 1080 and the frame ended at
      // 3360 + 1455 = 4815, so the new height is 3735.
      Text1->move(Text1->left(), Text1->top(), Text1->width(), Frame1->top() + Frame1->height() - Text1->top());
    }
    Command7->setCaption("Cancel");
    const DifferenceFit fit = FitDifferenceModel(in_.y, a_.p, 0, DifferenceModel::Null);
    const std::optional<ArNullModel> model = FitArNullModel(in_.y, a_.p, true, true);
    // Ends the form's work: 'Stopped' blocks any further start, and as Command7 was set to
    // 'Cancel' above, its next click leads to the menu without writing to the output.
    if (fit.singular || !model) {
      Text1->setText(
          "The null model cannot be fitted to the series: its regressors are dependent or it has too "
          "few observations. No p-values can be simulated." +
          kCrLf);
      Command5->setCaption("Stopped");
      Command5->setEnabled(false);
      return;
    }
    // Kept in a member because BatchDone writes it again above the results when the batch is over.
    modelText_ = NonlinearTrendSimulationModelText(fit, errors_ == SimulatedErrors::WildBootstrap, N()) +
                 NonlinearTrendLagRuleText(rule_, a_.p) + "Random numbers seeded with " + std::to_string(seed_) + "." +
                 kCrLf;
    Text1->setText(modelText_);
    Text1->setVisible(false);
    // Filled before they are shown, so the labels appear with the totals so far and not with those
    // of an earlier moment.
    ShowCaptions(Captions(simulated_, counts_));
    ShowProgress(true);
    setMousePointer(11);
    PValueSimulation run;
    run.series = in_.y;
    run.model = *model;
    run.errors = errors_;
    run.statistics = NonlinearTrendStatistics(a_.p, a_.m, rule_);
    run.actual = a_.statistics;
    run.countTies = true;
    run.replications = k_;
    // Mixes in the number of finished batches, so that each batch gets its own piece of the random
    // numbers. With the bare seed 'Continue' would repeat the first batch and add nothing new.
    run.seed = PieceSeed(seed_, static_cast<uint32_t>(batches_));
    // hardware_concurrency() may return 0 when the count is unknown; at least 1 is passed on.
    run.workers = BlockPool::DefaultWorkers(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // New counters for each batch, created before the work starts because the beat reads them. The
    // task holds its own shared pointers, so they live as long as either side needs them.
    done_ = std::make_shared<std::atomic<long>>(0);
    live_ = std::make_shared<LiveCounts>(J());
    work_.Start({Command3, Command4, Command5},
                [run = std::move(run), done = done_, live = live_](Work::Task& task) {
                  return SimulatePValues(run, task.cancelFlag(), done.get(), live.get());
                },
                {.progress = {},
                 .beat = [this] { ShowCaptions(Captions(simulated_ + done_->load(), RunningCounts())); },
                 .finished = [this](PValueSimulationResult&& r) { BatchDone(std::move(r)); }});
  }

  // Works on a copy, for display only. counts_ itself changes in BatchDone, from the final result;
  // adding the live counts to it here would count the same replications again at every beat.
  std::vector<SimulatedCount> RunningCounts() const {
    std::vector<SimulatedCount> c = counts_;
    for (size_t j = 0; j < c.size(); ++j) {
      c[j].below += live_->below[j].load();
      c[j].valid += live_->valid[j].load();
      c[j].failed += live_->failed[j].load();
    }
    return c;
  }

  void BatchDone(PValueSimulationResult&& r) {
    setMousePointer(0);
    if (r.cancelled) {
      // Stopping discards the batch, and nothing reaches the output.
      Command5->setCaption("Stopped");
      Command5->setEnabled(false);
      Command7->setCaption("Cancel");
      return;
    }
    // Done only for a batch that ran to its end, so the number of batches, the replications and
    // the counts stay in step, and the next seed is a new one.
    ++batches_;
    simulated_ += r.done;
    for (size_t j = 0; j < counts_.size(); ++j) {
      counts_[j].below += r.counts[j].below;
      counts_[j].valid += r.counts[j].valid;
      counts_[j].failed += r.counts[j].failed;
    }
    std::vector<std::string> captions = Captions(simulated_, counts_);
    ShowCaptions(captions);
    // Adds a blank line in place of the missing fourth statistic, so the failure text that follows
    // is set off from the results.
    if (J() == 3) captions.emplace_back();
    std::string text = modelText_ + kCrLf;
    for (const std::string& c : captions) text += c + kCrLf;
    Text1->setText(text + NonlinearTrendFailureText(counts_));
    ShowProgress(false);
    Text1->setVisible(true);
    Command5->setCaption("Continue");
    // From here on a click on Command7 writes the text to the output; StartBatch sets it back to
    // 'Cancel' for the next batch.
    Command7->setCaption("Done");
    Command5->setFocus();
  }

  void CancelOrDone() {
    // Only asks the work to stop. The rest happens in BatchDone when the cancelled result arrives,
    // and the form stays open until another click.
    if (work_.Running()) {
      work_.Cancel();
      Command5->setCaption("Stopped");
      return;
    }
    setMousePointer(11);
    if (Command7->caption() == "Done") {
      // The output is written only here, on 'Done', so several batches leave one text with the
      // total counts. The flag is set before in_ is handed to the menu.
      if (AppendUnitRootText(Text1->text())) in_.outputWritten = true;
      ShowUnitRootMenu(in_);
      return;
    }
    if (Command5->caption() == "Stopped") {
      ShowUnitRootMenu(in_);
      return;
    }
    // The first 'Cancel' with nothing running only blocks further batches; the next click finds
    // 'Stopped' and returns to the menu.
    Command5->setCaption("Stopped");
    Command5->setEnabled(false);
    setMousePointer(0);
  }

  UnitRootInputs in_;
  NonlinearTrendActual a_;
  int k_ = 100, batches_ = 0, rule_ = 0;
  long simulated_ = 0;
  uint32_t seed_ = 0;
  SimulatedErrors errors_ = SimulatedErrors::WildBootstrap;
  std::string modelText_;
  std::vector<SimulatedCount> counts_;
  std::shared_ptr<std::atomic<long>> done_;
  std::shared_ptr<LiveCounts> live_;
  Control *Label0, *Label1, *Label16, *Text1, *Label7, *Frame1, *Option1, *Option2, *Frame1Label1, *Frame1Label2;
  Control *Label3, *Label5, *Label6, *List3, *Command3, *Command4, *Command5, *Command7;
  Control* actualLabels_[4];
  Control* pLabels_[4];
  using Work = LongWork<PValueSimulationResult>;
  Work work_;  // last: a form that goes away takes its work with it
};

void ShowNonlinearTrendSimulation(const UnitRootInputs& in, const NonlinearTrendActual& actual) {
  // Captures copies, as the arguments are members of the UNLADFT form that opens this one.
  ShowMainForm("UNLADFS", [in, actual] { return std::make_unique<UNLADFS>(in, actual); });
}

}  // namespace

// Fills the menu entry for the tests against a nonlinear trend, the one family here that opens its
// own form and not the general parameter form.
UnitRootFamily NonlinearTrendFamily() {
  UnitRootFamily f;
  f.button = "Vanter NL trend";
  f.description = "Vanter's  unit root tests against nonlinear trend stationarity";
  f.researchOnly = true;
  f.menuForm = "UnitRMenuVNL";
  f.menuTitle = " Vanter's unit root tests against nonlinear trend stationarity";
  f.referencesCaption = "About the tests";
  f.references = {"The nonlinear trend approximated by Chebyshev time polynomials."};
  f.testTypeHead = false;
  f.rows = {{"Vanter NLtrend", "Unit root with drift", "Nonlinear trend stationarity"}};
  // The family has a single row, so the type number is not needed.
  f.open = [](const UnitRootInputs& in, int) { UNLADFT::ShowNonlinearTrendForm(in); };
  return f;
}

}  // namespace tav

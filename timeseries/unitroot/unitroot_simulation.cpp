// USimul: fits the AR(q) null model to the actual series, runs batches of k
// replications on every processor off the window's thread (Cancel stops a
// batch within a replication and the batch is dropped), and adds each batch
// to the counts of the visit. Replications whose statistic fails are counted
// apart and said. Random numbers come from a seed taken from the system's
// random source once a visit and written with the results, so a run can be
// repeated.
#include "timeseries/unitroot/unitroot_simulation.h"

#include <cmath>
#include <memory>
#include <thread>

#include "common/form_display.h"
#include "forms/command_button.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "num/core/block_pool.h"
#include "num/random/uniform_random.h"
#include "num/unitroot/long_run_tests.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Yes opens the options, StartBatch runs a batch through work_, BatchDone pools its counts, and
// CancelOrDone stops or leaves. The captions of Command5 and Command6 are part of the state:
// CancelOrDone compares them with "Done" and "Stopped", so a change of wording changes the flow.
class USimul : public ui::Form {
 public:
  USimul(UnitRootInputs in, UnitRootSimulation s) : Form("USimul"), in_(std::move(in)), sim_(std::move(s)) {
    move(0, 0, 9480, 6780);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label1 = &add(Kind::Label, "Label1", 120, 720, 9135, 495);
    Label1->setWordWrap(true);
    Label12 = &add(Kind::Label, "Label12", 120, 1200, 9000, 375);
    Label12->setBackColor(kWhite);
    Label12->setBorderStyle(1);
    Label2 = &add(Kind::Label, "Label2", 120, 1680, 9000, 495);
    Label2->setWordWrap(true);
    Label3 = &add(Kind::Label, "Label3", 120, 2280, 360, 300);
    Label3->setCaption("q = ");
    Label8 = &add(Kind::Label, "Label8", 480, 2280, 540, 300);
    Label4 = &add(Kind::Label, "Label4", 3360, 2280, 360, 300);
    Label4->setCaption("k = ");
    Label9 = &add(Kind::Label, "Label9", 3720, 2280, 540, 300);
    auto button = [this](const char* name, const std::string& caption, double left, double width) {
      return &AddCommandButton(*this, name, caption, left, 2280, width);
    };
    Command7 = button("Command7", "q up", 1080, 975);
    Command8 = button("Command8", "q down", 2160, 975);
    Command9 = button("Command9", "k up", 4320, 975);
    Command10 = button("Command10", "k down", 5400, 975);
    // Yes and No share their places with Start and Cancel; only one of the two pairs is visible at
    // a time.
    Command1 = button("Command1", "Yes", 6480, 1200);
    Command2 = button("Command2", "No", 7920, 1200);
    Command5 = button("Command5", "Start", 6480, 1200);
    Command6 = button("Command6", "Cancel", 7920, 1200);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3360, 9000, 1815);
    Frame1->setCaption("Simulation options");
    // The options' texts are labels beside them, wrapped over two lines.
    Option1 = &add(Kind::OptionButton, "Option1", 120, 360, 300, 255, Frame1);
    Frame1Label1 = &add(Kind::Label, "Frame1Label1", 480, 360, 8400, 480, Frame1);
    Frame1Label1->setWordWrap(true);
    Frame1Label1->setCaption(
        "Draw the errors from the normal distribution with zero mean and variance the estimated variance");
    Option2 = &add(Kind::OptionButton, "Option2", 120, 840, 300, 255, Frame1);
    Frame1Label2 = &add(Kind::Label, "Frame1Label2", 480, 840, 8400, 480, Frame1);
    Frame1Label2->setWordWrap(true);
    Frame1Label2->setCaption(
        "Draw the errors from the normal distribution with zero mean and variances the squared OLS residuals (This is "
        "called wild bootstrapping)");
    Frame1Label1->onClick = [this] { Option1->setValue(1); };
    Frame1Label2->onClick = [this] { Option2->setValue(1); };
    // Covers the area of Frame1, which is why StartBatch hides the frame before it shows this box.
    Text3 = &add(Kind::TextBox, "Text3", 120, 2760, 9000, 2415);
    Text3->setMultiLine(true);
    Text3->setScrollBars(2);
    Text3->setLocked(true);
    Text3->setBackColor(kWhite);
    Label5 = &add(Kind::Label, "Label5", 120, 5280, 4600, 300);
    Label5->setCaption("P[simulated test statistic < actual test statistic] =");
    Label6 = &add(Kind::Label, "Label6", 4800, 5280, 1500, 300);
    Label10 = &add(Kind::Label, "Label10", 6480, 5280, 2640, 300);
    Label14 = &add(Kind::Label, "Label14", 120, 5760, 4600, 300);
    Label7 = &add(Kind::Label, "Label7", 4800, 5760, 1500, 300);
    Label11 = &add(Kind::Label, "Label11", 6480, 5760, 2640, 300);

    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Yes(); };
    Command2->onClick = [this] {
      setMousePointer(11);
      ShowUnitRootMenu(in_);
    };
    Command7->onClick = [this] { SetQ(q_ + 1); };
    Command8->onClick = [this] { SetQ(q_ - 1); };
    Command9->onClick = [this] { SetK(NextBatchSize(k_)); };
    Command10->onClick = [this] { SetK(PreviousBatchSize(k_)); };
    Command5->onClick = [this] { StartBatch(); };
    Command6->onClick = [this] { CancelOrDone(); };
  }

 private:
  int N() const { return static_cast<int>(in_.y.size()); }
  // The largest q the buttons allow is a third of the observations, rounded to the nearest whole
  // number: 33 for n = 100, 17 for n = 50.
  int LargestQ() const { return static_cast<int>(std::nearbyint(N() / 3.0)); }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text3);
    Label0->setCaption(" Simulation of the actual p value of the " + sim_.test.titleSuffix);
    Label1->setCaption(sim_.test.description + " Variable z(t) tested for a unit root:");
    Label12->setCaption(in_.seriesName);
    Label2->setCaption(
        "Unit root tests applied to time series of modest sample size may suffer from size distortion. Do you want "
        "to simulate the p-value of the test on the basis of a Gaussian AR(q) model for z(t)-z(t-1) ?");
    // Goes through SetQ so that the limit holds for the start value too: a test run with lag 40 on
    // 100 observations starts at q = 33.
    SetQ(sim_.startQ);
    SetK(10);
    Option2->setValue(1);
    for (Control* c : {Frame1, Command7, Command8, Command9, Command10, Label3, Label8, Label4, Label9, Command5,
                       Command6, Text3, Label5, Label6, Label7, Label10, Label11, Label14})
      c->setVisible(false);
    // One count for each statistic of the test; BatchDone relies on this length when it adds a
    // batch.
    counts_.assign(sim_.actual.size(), {});
    seed_ = SystemRandomSeed();
    Command1->setDefault(true);
    setMousePointer(0);
    show();
    Command1->setFocus();
  }

  void SetQ(int q) {
    // The buttons pass q_ + 1 and q_ - 1 unchecked, so the range from 0 to LargestQ is kept here
    // alone.
    q_ = std::max(0, std::min(q, LargestQ()));
    Label8->setCaption(std::to_string(q_));
  }
  // Takes k as it comes; NextBatchSize and PreviousBatchSize keep it between 10 and 32500.
  void SetK(int k) {
    k_ = k;
    Label9->setCaption(std::to_string(k_));
  }

  void Yes() {
    Label2->setCaption(
        "The p-value of the test will be simulated on the basis of a Gaussian AR(q) model for z(t)-z(t-1), in "
        "batches of k replications. k can be adjusted after each batch of simulations.");
    for (Control* c : {Frame1, Command7, Command8, Command9, Command10, Label3, Label8, Label4, Label9})
      c->setVisible(true);
    SetK(10);
    Command1->setVisible(false);
    Command2->setVisible(false);
    Command5->setVisible(true);
    Command6->setVisible(true);
    Command5->setDefault(true);
    Command5->setFocus();
  }

  // Serves both Start and Continue. The counts of all batches are pooled, so the error
  // distribution and q have to stay the same from the first batch on; only k may change between
  // batches.
  void StartBatch() {
    if (work_.Running() || aborted_) return;
    // The option is read for the first batch only. Later batches keep errors_, and the frame with
    // the options stays hidden.
    if (batches_ == 0) {
      errors_ = Option1->value() != 0 ? SimulatedErrors::Normal : SimulatedErrors::WildBootstrap;
    }
    Command6->setCaption("Cancel");
    Frame1->setVisible(false);
    // BatchDone enables the two k buttons again but not those for q, since counts simulated under
    // different models can't be added up.
    for (Control* c : {Command7, Command8, Command9, Command10}) c->setEnabled(false);
    // Fitted anew for each batch; the series, q and drift don't change between batches, so each
    // fit gives the same model.
    const std::optional<ArNullModel> model = FitArNullModel(in_.y, q_, sim_.drift);
    Text3->setVisible(true);
    if (!model) {
      Abort("AR model cannot be computed, due to multicollinearity. Simulation of p-values aborted! ");
      return;
    }
    modelText_ = SimulationModelText(*model, errors_, N(), sim_.actual, sim_.test.names);
    Text3->setText(modelText_);
    for (Control* c : {Label5, Label6, Label14}) c->setVisible(true);
    // The form has places for two statistics. With just one, the second value and both name labels
    // stay hidden.
    if (sim_.actual.size() > 1) {
      Label10->setCaption(sim_.test.names[0]);
      Label11->setCaption(sim_.test.names[1]);
      for (Control* c : {Label7, Label10, Label11}) c->setVisible(true);
    }
    Command5->setCaption("WAIT");
    setMousePointer(11);
    PValueSimulation run;
    run.series = in_.y;
    run.model = *model;
    run.errors = errors_;
    run.statistics = sim_.statistics;
    run.actual = sim_.actual;
    run.replications = k_;
    // Each batch draws from its own seed, derived from the visit's seed and the number of batches
    // completed before it. Repeating a run therefore takes the same seed and also the same batch
    // sizes in the same order.
    run.seed = PieceSeed(seed_, static_cast<uint32_t>(batches_));
    // hardware_concurrency may return 0 when the number of processors is unknown; the maximum
    // makes that 1.
    run.workers = BlockPool::DefaultWorkers(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // Shared, because the work's function holds its own pointer to the counter and can go on
    // counting whatever becomes of this form's member. A new counter for each batch starts again
    // at 0.
    running_ = std::make_shared<std::atomic<long>>(0);
    // The function that runs off the window's thread owns its data and doesn't capture the form;
    // just the beat and finished handlers touch the controls. During a batch the beat shows the
    // completed total plus the running count, so 200 earlier replications and 35 new ones read as
    // 235.
    work_.Start({Command5, Command7, Command8, Command9, Command10},
                [run = std::move(run), done = running_](Work::Task& task) {
                  return SimulatePValues(run, task.cancelFlag(), done.get());
                },
                {.progress = {},
                 .beat = [this] { ShowCount(simulated_ + running_->load()); },
                 .finished = [this](PValueSimulationResult&& r) { BatchDone(std::move(r)); }});
  }

  void ShowCount(long n) { Label14->setCaption("after" + NumToText(static_cast<double>(n)) + " simulations"); }

  // Needs at least one statistic, since counts_[0] is read without a check.
  void ShowPValues() {
    Label6->setCaption(SimulatedPValue(counts_[0]));
    if (counts_.size() > 1) Label7->setCaption(SimulatedPValue(counts_[1]));
    ShowCount(simulated_);
  }

  void BatchDone(PValueSimulationResult&& r) {
    setMousePointer(0);
    // batches_ and simulated_ are left alone too, so the count shown falls back to the completed
    // total. Command5 is disabled: after a stop no further batch can follow, and the remaining
    // button leaves the form.
    if (r.cancelled) {
      // The batch is dropped: the counts stay those of the batches before it.
      ShowPValues();
      Command5->setCaption("Stopped");
      Command5->setEnabled(false);
      Command6->setCaption("Cancel");
      Command6->setFocus();
      return;
    }
    ++batches_;
    // From here on the batch is part of simulated_, so ShowPValues shows this total without
    // running_; adding both would count the batch twice.
    simulated_ += r.done;
    // Counts are pooled, not p-values, so each replication weighs the same whatever its batch
    // size: 1 below of 10 valid and then 3 of 20 make 4 of 30, where averaging the two shares
    // would give .125 instead of .133.
    for (size_t s = 0; s < counts_.size(); ++s) {
      counts_[s].below += r.counts[s].below;
      counts_[s].valid += r.counts[s].valid;
      counts_[s].failed += r.counts[s].failed;
    }
    ShowPValues();
    // Replaces the text of the batch before, so the box holds the model once and the pooled
    // results once.
    Text3->setText(modelText_ + SimulationPValueText(counts_, sim_.test.names));
    // The p-values shown are written as Done writes them however the form
    // is left: Cancel after a stopped batch, the frame's close.
    kept_.Hold([this] {
      std::string text = SimulationOutputHead(Label0->caption(), errors_, in_.seriesName);
      text += "Random numbers seeded with " + std::to_string(seed_) + "." + kCrLf + Text3->text();
      if (AppendUnitRootText(text)) in_.outputWritten = true;
    });
    // From now on CancelOrDone takes its "Done" branch, until StartBatch sets the caption back to
    // "Cancel" for the next batch.
    Command6->setCaption("Done");
    Command5->setCaption("Continue");
    Command5->setEnabled(true);
    Command9->setEnabled(true);
    Command10->setEnabled(true);
    Command5->setFocus();
  }

  // Final for this visit: aborted_ makes StartBatch return at once, and the next click on Command6
  // leaves for the main menu.
  void Abort(const std::string& message) {
    aborted_ = true;
    // The message takes the p-values' place: nothing shown is left to keep.
    kept_.Release();
    Text3->setText(message);
    Command5->setCaption("WAIT");
    Command5->setEnabled(false);
    setMousePointer(0);
    Command6->setFocus();
  }

  void CancelOrDone() {
    // Must be asked before the captions are read. Cancelling only requests the stop; the form
    // stays until BatchDone gets the result with its cancelled mark.
    if (work_.Running()) {
      work_.Cancel();
      Command5->setCaption("Stopped");
      return;
    }
    if (Command6->caption() == "Done") {
      setMousePointer(11);
      // Comes before the menu is shown: the held function may set in_.outputWritten, and
      // ShowUnitRootMenu copies in_, so in the other order the menu could miss the new output.
      kept_.Keep();
      ShowUnitRootMenu(in_);
      return;
    }
    if (Command5->caption() == "Stopped" || aborted_) {
      setMousePointer(11);
      kept_.Keep();
      ShowUnitRootMenu(in_);
      return;
    }
    // Reached when no batch is running, completed or stopped: this click only marks the form as
    // stopped, and the next one leaves it.
    Command5->setCaption("Stopped");
    Command6->setCaption("Cancel");
  }

  UnitRootInputs in_;
  UnitRootSimulation sim_;
  // Load sets q_ and k_ again before the form is shown. batches_ counts completed batches only; it
  // numbers their seeds and, once above 0, locks the error distribution.
  int q_ = 1, k_ = 10, batches_ = 0;
  long simulated_ = 0;
  bool aborted_ = false;
  uint32_t seed_ = 0;
  SimulatedErrors errors_ = SimulatedErrors::WildBootstrap;
  std::string modelText_;
  std::vector<SimulatedCount> counts_;
  std::shared_ptr<std::atomic<long>> running_;
  Control *Label0, *Label1, *Label12, *Label2, *Label3, *Label8, *Label4, *Label9, *Label5, *Label6, *Label7, *Label10,
      *Label11, *Label14, *Text3, *Frame1, *Option1, *Option2, *Frame1Label1, *Frame1Label2;
  Control *Command1, *Command2, *Command5, *Command6, *Command7, *Command8, *Command9, *Command10;
  KeptOnLeaving kept_{*this};
  using Work = LongWork<PValueSimulationResult>;
  // Members are destroyed in reverse order of declaration, so the work ends while the counts, the
  // counter and the other members its handlers use still exist.
  Work work_;  // last: a form that goes away takes its work with it
};

}  // namespace

// The steps grow with k: 90 goes to 100, 100 to 150, 500 to 600 and 1000 to 1500. The largest
// batch is 32500.
int NextBatchSize(int k) {
  const int step = k < 100 ? 10 : k < 500 ? 50 : k < 1000 ? 100 : 500;
  return std::min(k + step, 32500);
}

// Compares with <= where NextBatchSize has <, so that going down retraces the way up: 150 goes to
// 100 and 100 to 90, where < would send 100 to 50. The smallest batch is 10.
int PreviousBatchSize(int k) {
  const int step = k <= 100 ? 10 : k <= 500 ? 50 : k <= 1000 ? 100 : 500;
  return std::max(k - step, 10);
}

// Describes the test for USimul: its texts, the function that computes the statistic of a
// simulated series, and the actual value to compare with. Type 1 tests against zero-mean
// stationarity, 2 against stationarity and any other value against trend stationarity.
UnitRootSimulation AdfSimulation(int type, int p, double actual) {
  UnitRootSimulation s;
  s.test.titleSuffix = "ADF test " + std::to_string(type);
  const char* against = type == 1   ? "zero-mean stationarity. "
                        : type == 2 ? "stationarity. "
                                    : "linear trend stationarity. ";
  // A no-break space keeps "p =4" on one line wherever the text wraps.
  s.test.description = std::string("ADF test of the unit root hypothesis against ") + against +
                       "Lag length p of the auxiliary regression: p\u00a0=" + std::to_string(p) + ". ";
  s.test.names = {"ADF test " + std::to_string(type) + ": t-value of a"};
  // Type and lag are captured by value, since the function outlives this call. Every simulated
  // series is tested with the same p as the actual one.
  s.statistics = OneStatistic([type, p](const std::vector<double>& z) { return AdfTStatistic(z, type, p); });
  s.actual = {actual};
  // Only the test against a linear trend has a null model with drift, as a unit root process with
  // drift also moves along a line.
  s.drift = type == 3;
  // The proposed AR order of the differences is the lag length of the test; the user can change it
  // before the first batch.
  s.startQ = p;
  return s;
}

// Type 1 is called the Phillips test, so the Phillips-Perron tests are numbered one lower than
// their type: type 3 is "Phillips-Perron test 2". startQ isn't set from m, which is a truncation
// lag and not an AR order, and keeps its default.
UnitRootSimulation PhillipsPerronSimulation(int type, int m, double actual) {
  UnitRootSimulation s;
  const std::string name = type == 1 ? "Phillips test" : "Phillips-Perron test " + std::to_string(type - 1);
  s.test.titleSuffix = name;
  s.test.description = name + " of the unit root hypothesis against " +
                       (type == 1   ? "zero-mean stationarity. "
                        : type == 2 ? "stationarity. "
                                    : "linear trend stationarity. ");
  s.test.names = {name};
  s.statistics = OneStatistic([type, m](const std::vector<double>& z) -> std::optional<double> {
    const std::optional<PhillipsPerron> pp = PhillipsPerronStatistic(z, type, m);
    // An empty value marks a statistic that couldn't be computed; such a replication has no z to
    // compare with the actual one.
    if (!pp) return std::nullopt;
    return pp->z;
  });
  s.actual = {actual};
  s.drift = type == 3;
  return s;
}

// The test has no lag parameter, so the type is all that is captured and startQ keeps its default.
UnitRootSimulation BreitungSimulation(int type, double actual) {
  UnitRootSimulation s;
  s.test.titleSuffix = "Breitung test " + std::to_string(type);
  s.test.description =
      type == 3 ? "Breitung's nonparametric test of the unit root with drift hypothesis against linear trend "
                  "stationarity. "
                : std::string("Breitung's nonparametric test of the unit root hypothesis against ") +
                      (type == 1 ? "zero-mean stationarity." : "stationarity.");
  s.test.names = {"Breitung's test " + std::to_string(type)};
  s.statistics = OneStatistic([type](const std::vector<double>& z) { return BreitungStatistic(z, type); });
  s.actual = {actual};
  s.drift = type == 3;
  return s;
}

// Both statistics are computed from the same simulated series, so one set of replications gives
// the two p-values.
UnitRootSimulation HoacSimulation(bool detrended, const HoacParameters& parameters, double actual11, double actual22) {
  UnitRootSimulation s;
  const std::string d = detrended ? "D" : "";
  s.test.titleSuffix = "Vanter's " + d + "HOAC(1,1) and " + d + "HOAC(2,2) tests";
  s.test.description = std::string("Vanter's tests of the unit root hypothesis against ") +
                       (detrended ? "linear trend stationarity" : "stationarity") +
                       " based on higher-order sample autocorrelations. ";
  s.test.names = {d + "HOAC(1,1)", d + "HOAC(2,2)"};
  s.statistics = [parameters, detrended](const std::vector<double>& z, std::vector<std::optional<double>>& values) {
    // Pair (1,1) goes to slot 0 and (2,2) to slot 1, the order that names and actual follow as
    // well; a change in one needs the same change in the others.
    for (const int i : {1, 2}) {
      const HoacResult r = HoacStatistic(z, i, i, parameters, detrended);
      // A failed statistic leaves its slot as it came, so values must arrive with two empty
      // entries. One failure doesn't keep the other statistic from being used.
      if (r.failure == HoacFailure::None) values[i - 1] = r.value;
    }
  };
  s.actual = {actual11, actual22};
  s.drift = detrended;
  return s;
}

// Copies both arguments, so the caller's description may be a temporary.
void ShowUnitRootSimulation(const UnitRootInputs& in, const UnitRootSimulation& simulation) {
  ShowMainForm("USimul", [in, simulation] { return std::make_unique<USimul>(in, simulation); });
}

}  // namespace tav

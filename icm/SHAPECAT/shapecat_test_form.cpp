// SHAPECATTEST: the data's statistics, then the parametric bootstrap with
// the table after every finished replication, and the way out with or
// without the results.
//
// The statistics and the bootstrap run as the form's long work, the
// replications shared out over every core; each replication draws its own
// random stream from the recorded seed, so the results after r replications
// are the same on any number of threads, and a run is repeated by its seed.
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "forms/long_work.h"
#include "icm/SHAPECAT/shapecat_forms.h"
#include "num/core/block_pool.h"
#include "num/icm/sicm_test.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/icm/sicm_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

std::string ShapecatCount(double v) { return std::string(TrimBlanks(NumToText(v))); }

long long ClockSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// One test's computation, shared by the window and the computing thread.
struct SicmWork {
  std::unique_ptr<SicmBootstrap> test;
  SicmBootstrap::Actual actual;
  std::atomic<bool> actualDone{false};
  int B = 0;
  std::vector<SicmReplication> out;
  std::vector<std::atomic<int>> state;
};

std::string EndingText(const ShapecatRun& run, const SicmReplication& r) {
  if (r.state == SicmReplicationState::InvalidDraw) return "Invalid argument(s) of the random draw " + r.routine;
  if (r.reestimate.stop == IterationEnding::SingularMatrix)
    return run.type + ": Attempt to invert a (near-)singular information matrix (iteration " +
           ShapecatCount(r.reestimate.iterations) + ")";
  if (r.reestimate.stop == IterationEnding::IterationLimit)
    return " Newton iteration aborted after " + ShapecatCount(r.reestimate.iterations) + " iterations";
  return run.type + ": the log-likelihood of a simulated sample could not be evaluated (iteration " +
         ShapecatCount(r.reestimate.iterations) + ")";
}

class Shapecattest : public ui::Form {
 public:
  explicit Shapecattest(ShapecatRunPtr run) : Form("SHAPECATTEST"), run_(std::move(run)) {
    move(0, 0, 9480, 6690);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption("Test results");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9120, 5280);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Cancel = &add(Kind::CommandButton, "Cancel", 120, 5940, 1455, 495);
    Cancel->setCaption("Cancel");
    SeedLabel = &add(Kind::Label, "SeedLabel", 1800, 6030, 3100, 300);
    SeedLabel->setCaption("Seed of the random numbers:");
    SeedBox = &add(Kind::TextBox, "SeedBox", 4950, 5990, 1600, 345);
    StartTest = &add(Kind::CommandButton, "StartTest", 7335, 5940, 1905, 495);
    StartTest->setCaption("Start the test");
    StartTest->onClick = [this] { Start(); };
    Cancel->onClick = [this] { CancelClick(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText("");
      SeedBox->setText(ShapecatCount(FreshSeed()));
    };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(" SICM test for the " + run_->type + " model");
        StyleTitleLabel(*this, *Label0);
      }
    };
  }

 private:
  void Start() {
    const std::optional<uint32_t> seed = ReadSeedText(SeedBox->text());
    if (!seed) {
      ShowMessage(kSeedRangeMessage, 0, "Oops");
      SeedBox->setText(ShapecatCount(FreshSeed()));
      return;
    }
    seed_ = *seed;
    StartTest->setVisible(false);
    SeedBox->setEnabled(false);
    setMousePointer(11);
    Text1->setText("Wait for the SICM test results ...........");
    SicmModel model;
    model.model = run_->model;
    model.X = run_->X;
    model.m = run_->m;
    model.trials = run_->yMax;
    work_ = std::make_shared<SicmWork>();
    work_->test = std::make_unique<SicmBootstrap>(model, run_->y, run_->Z, run_->b0, run_->c, seed_);
    work_->B = run_->B;
    work_->out.resize(static_cast<std::size_t>(run_->B) + 1);
    work_->state = std::vector<std::atomic<int>>(static_cast<std::size_t>(run_->B) + 1);
    table_.c = run_->c;
    table_.modelType = run_->type;
    shown_ = -1;
    long_.Start({StartTest},
                [w = work_](LongWork<int>::Task& task) {
                  w->actual = w->test->ComputeActual();
                  w->actualDone.store(true, std::memory_order_release);
                  if (!w->actual.ok) return 0;
                  BlockPool pool(BlockPool::DefaultWorkers(256));
                  w->test->Run(w->B, &pool, task.cancelFlag(), w->out, w->state);
                  return 0;
                },
                {.progress = {}, .beat = [this] { Beat(); }, .finished = [this](int&&) { Finished(); }});
  }

  void Beat() {
    if (!work_->actualDone.load(std::memory_order_acquire)) return;
    if (!actualShown_) {
      actualShown_ = true;
      if (!work_->actual.ok) return;
      table_.S.assign(work_->actual.S.data(), work_->actual.S.data() + work_->actual.S.size());
      Text1->setText(SicmActualText(table_));
      startSeconds_ = ClockSeconds();
    }
    if (!work_->actual.ok) return;
    const SicmTally t = TallySicm(work_->actual.S, work_->out, work_->state);
    if (t.finished == shown_) return;
    shown_ = t.finished;
    if (t.finished == 0) return;
    ShowTally(t);
  }

  void ShowTally(const SicmTally& t) {
    table_.p.clear();
    for (std::size_t i = 0; i < t.exceed.size(); ++i) table_.p.push_back(t.PValue(static_cast<int>(i)));
    SicmProgress progress;
    progress.r = t.finished;
    progress.B = run_->B;
    progress.elapsedMinutes = ElapsedClockMinutes(startSeconds_, ClockSeconds());
    progress.leftMinutes = static_cast<long>(
        std::nearbyint(static_cast<double>(progress.elapsedMinutes) / t.finished * (run_->B - t.finished)));
    progress.leftOut = t.constant;
    std::string text = SicmBootstrapText(table_, progress);
    if (t.endedAt > 0)
      text += kCrLf + "The bootstrap ended at simulation " + ShapecatCount(t.endedAt) + ": " +
              std::string(TrimBlanks(EndingText(*run_, t.ending))) + "." + kCrLf;
    text += "Seed of the random numbers = " + ShapecatCount(seed_) + kCrLf;
    Text1->setText(text);
    shownText_ = text;
    run_->resultsPending = t.used > 0 || t.constant > 0;
  }

  void Finished() {
    setMousePointer(0);
    Beat();
    if (!work_->actual.ok) {
      const std::string why = work_->actual.constantY
                                  ? "The dependent variable is constant in the sample: the SICM test cannot compare "
                                    "its distribution with the model's."
                                  : "Invalid argument(s) of the random draw " + work_->actual.routine +
                                        ": the estimated model cannot be simulated.";
      ShowMessage(why, 0, ProgramName());
      Text1->setText(why);
      return;
    }
    const SicmTally t = TallySicm(work_->actual.S, work_->out, work_->state);
    ShowTally(t);
    if (t.endedAt > 0) {
      ShowMessage(EndingText(*run_, t.ending), 0, ProgramName());
      if (t.ending.state == SicmReplicationState::InvalidDraw) {
        // No way on from a model that cannot be simulated: the run ends as
        // Done ends it, with the replications before.
        if (run_->resultsPending) AppendResults();
        LeaveShapecat(*run_);
        return;
      }
    }
    if (!run_->resultsPending) return;
    Cancel->setCaption("Done");
    Cancel->setLeft(StartTest->left());
    AppendResults();
    Text1->setText(run_->report);
    // The results are at the end of the report: shown first.
    Text1->setSelStart(static_cast<int>(run_->report.size()));
    Label0->setCaption(" SICM test results:");
  }

  void AppendResults() {
    if (appended_) return;
    appended_ = true;
    std::string text = shownText_;
    WrapText(text, 72);
    run_->report += text;
  }

  void CancelClick() {
    bool write = run_->resultsPending;
    if (Cancel->caption() == "Cancel" && write) {
      const int answer = MessageBox("The test results are not complete. Do you want to save these results anyhow?", 4,
                                    "SICM test canceled!");
      if (answer == kYes)
        AppendResults();
      else
        write = false;
    }
    // POSTFIT missing: the form stays as it was, results and all.
    const bool pending = run_->resultsPending;
    run_->resultsPending = write;
    if (!LeaveShapecat(*run_)) run_->resultsPending = pending;
  }

  ShapecatRunPtr run_;
  Control *Label0, *Text1, *Cancel, *SeedLabel, *SeedBox, *StartTest;
  std::shared_ptr<SicmWork> work_;
  SicmTableInputs table_;
  std::string shownText_;  // the results after the last finished replication
  uint32_t seed_ = 0;
  int shown_ = -1;
  bool actualShown_ = false, appended_ = false;
  long long startSeconds_ = 0;
  // Last, so that it goes first: a computation still going stops before its data do.
  LongWork<int> long_;
};

}  // namespace

void ShowShapecatTest(const ShapecatRunPtr& run) {
  ShowMainForm("SHAPECATTEST", [run] { return std::make_unique<Shapecattest>(run); });
}

}  // namespace tav

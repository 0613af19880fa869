// NPLINKB's start and its two forms: BreitungCoint, which shows the test for
// both cases and runs the simulation of p-values off the window's thread,
// and BREITSIM, the simulation's options. "Kill simulations" raises the
// simulation's stop flag; the program ends once the simulation has
// returned, after the text gathered before it started has been written.
#include <array>
#include <memory>
#include <thread>

#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "forms/observation_label.h"
#include "forms/selection_forms.h"
#include "num/core/block_pool.h"
#include "num/random/uniform_random.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/unitroot/breitung_coint_text.h"
#include "timeseries/npcoint/npcoint_forms.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The simulation's options as BREITSIM hands them back.
struct BreitungOptions {
  // BREITSIM moves this in steps of 500 between 500 and 10000.
  int replications = 10000;
  // A list of the cases to run, not a switch per case: each entry says whether that case has
  // drift. {true} is one run, with drift; the default is two, without drift first.
  std::vector<bool> cases{false, true};  // no drift, drift
};

// --- BREITSIM: the simulation's options --------------------------------------------

class BreitSim : public ui::Form {
 public:
  explicit BreitSim(std::function<void(const BreitungOptions&)> accepted)
      : Form("BREITSIM"), accepted_(std::move(accepted)) {
    move(0, 0, 3840, 3255);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 3840, 375);
    Label0->setCaption(" Simulate p-values");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 3615, 735);
    Frame1->setCaption("Options");
    Option1 = &add(Kind::OptionButton, "Option1", 240, 360, 1095, 255, Frame1);
    Option1->setCaption("No drift");
    Option2 = &add(Kind::OptionButton, "Option2", 1320, 360, 855, 255, Frame1);
    Option2->setCaption("Drift");
    Option3 = &add(Kind::OptionButton, "Option3", 2280, 360, 1095, 255, Frame1);
    Option3->setCaption("Both");
    Frame3 = &add(Kind::Frame, "Frame3", 120, 1320, 3615, 1215);
    Frame3->setCaption("Adjust the number of replications");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 600, 735, 375, Frame3);
    Command1->setCaption("+ 500");
    Command2 = &add(Kind::CommandButton, "Command2", 960, 600, 735, 375, Frame3);
    Command2->setCaption("- 500");
    Frame2 = &add(Kind::Frame, "Frame2", 1920, 360, 1575, 735, Frame3);
    Frame2->setCaption("Replications:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 240, 1335, 375, Frame2);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 2640, 1695, 375);
    Command3->setCaption("Cancel");
    Command4 = &add(Kind::CommandButton, "Command4", 2040, 2640, 1695, 375);
    Command4->setCaption("Options OK");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      // Both cases at first, in line with the default of BreitungOptions.
      Option3->setValue(1);
      // The count starts at its upper limit, so there is nothing to add yet.
      Command1->setEnabled(false);
      SetReplications(10000);
      show();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] {
      // Each button disables itself at its own limit and enables the other: from 9500 a click
      // gives 10000 and "+ 500" goes off, while "- 500" is available again.
      SetReplications(std::min(replications_ + 500, 10000));
      Command1->setEnabled(replications_ < 10000);
      Command2->setEnabled(true);
    };
    Command2->onClick = [this] {
      SetReplications(std::max(replications_ - 500, 500));
      Command2->setEnabled(replications_ > 500);
      Command1->setEnabled(true);
    };
    // Leaves without calling accepted_, so the caller's options and its button stay as they were.
    Command3->onClick = [this] { Close(); };
    Command4->onClick = [this] {
      // Starts with both cases, which is what remains if neither of the first two options is set.
      BreitungOptions o;
      o.replications = replications_;
      if (Option1->value() == 1) o.cases = {false};
      if (Option2->value() == 1) o.cases = {true};
      // Called before Close, because unloading the form may take accepted_ with it.
      accepted_(o);
      Close();
    };
  }

 private:
  void SetReplications(int r) {
    // The box is locked and filled from here, so the number shown and the number handed back
    // agree.
    replications_ = r;
    Text1->setText(Whole(r));
  }
  void Close() {
    Display().SideSlot = {};
    Display().FirstSideSlot = {};
    unload();
  }

  std::function<void(const BreitungOptions&)> accepted_;
  int replications_ = 10000;
  Control *Label0, *Frame1, *Option1, *Option2, *Option3, *Frame3, *Command1, *Command2, *Frame2, *Text1, *Command3,
      *Command4;
};

// --- BreitungCoint: the test for both cases and the simulation -------------------

class BreitungCoint : public ui::Form {
 public:
  explicit BreitungCoint(CointegrationSeries series) : Form("BreitungCoint"), series_(std::move(series)) {
    move(0, 0, 9420, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7335, 375);
    Label0->setCaption(" Breitung's nonparametric cointegration tests:");
    Text1 = &add(Kind::TextBox, "Text1", 240, 480, 8895, kTextHeight);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Command2 = &add(Kind::CommandButton, "Command2", 240, 5880, 2000, 375);
    Command2->setCaption("Done");
    Label4 = &add(Kind::Label, "Label4", 2400, 5880, 4695, 375);
    Label4->setCaption("            If you want to simulate the p-values, click >");
    Label4->setBorderStyle(1);
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 5880, 1935, 375);
    Command1->setCaption("Simulation options");
    Frame1 = &add(Kind::Frame, "Frame1", 2280, 5520, 4815, 735);
    Frame1->setCaption("Simulation progress:");
    Label2 = &add(Kind::Label, "Label2", 120, 360, 1320, 255, Frame1);
    Label1 = &add(Kind::Label, "Label1", 1560, 360, 1500, 255, Frame1);
    Label3 = &add(Kind::Label, "Label3", 3120, 360, 615, 255, Frame1);
    Label3->setCaption("Done:");
    DoneLabel = &add(Kind::Label, "DoneLabel", 3840, 360, 855, 255, Frame1);
    DoneLabel->setCaption("0%");
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { OptionsOrSimulate(); };
    Command2->onClick = [this] { DoneOrKill(); };
  }

 private:
  static constexpr double kTextHeight = 5295;
  // Makes room for the progress frame, which starts at 5520. The box starts at 480: at its full
  // height it would reach 5775 and overlap the frame, at this height it ends at 5445.
  static constexpr double kTextHeightWhileSimulating = 4965;

  // The number of observations; the number of series is k(). In NPLINK's forms n() counts the
  // series.
  int n() const { return static_cast<int>(series_.y.rows()); }
  int k() const { return static_cast<int>(series_.y.cols()); }

  // Both buttons stay disabled while the tests run and open afterwards, when the text to write and
  // the cases to simulate from are settled.
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    setMousePointer(11);
    Frame1->setVisible(false);
    Label4->setVisible(false);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    std::string t =
        BreitungDescriptionText(series_.names, n(), ObservationLabel(series_.first), ObservationLabel(series_.last));
    bool tested = true;
    for (const bool drift : {false, true}) {
      // Index 0 is the case without drift, index 1 the one with drift. Simulate and the text of
      // the simulation rely on this order.
      BreitungCase& c = cases_[drift ? 1 : 0];
      c = BreitungRankTest(series_.y, drift);
      if (c.issue.failure != BreitungFailure::None) {
        t += kCrLf;
        t += BreitungIssueMessage(c.issue, series_.names);
        t += kCrLf;
        // One failed case ends the loop. If the second one fails, the result of the first stays in
        // the text with the message below it, but no simulation is offered.
        tested = false;
        break;
      }
      t += BreitungCaseText(c);
    }
    if (tested) t += BreitungRemarksText();
    Text1->setText(t);
    // Written as Done writes it however the form is left, the frame's
    // close too.
    kept_.Hold([this] { WriteOutput(); });
    show();
    setMousePointer(0);
    Command2->setEnabled(true);
    // Without the results of both cases there is nothing to simulate.
    Command1->setEnabled(tested);
    Command1->setVisible(tested);
    Label4->setVisible(tested);
  }

  void OptionsOrSimulate() {
    // The caption serves as the state: the options form's callback sets it to this text once
    // options are accepted. Changing the wording in one place and not in the other would keep the
    // simulation from starting.
    if (Command1->caption() == "Simulate p-values") return Simulate();
    Label4->setVisible(false);
    ShowSideForm("BREITSIM", [this] {
      return std::make_unique<BreitSim>([this](const BreitungOptions& o) {
        // Stored in the form, since Simulate, the progress display and the final text all read
        // them.
        options_ = o;
        Command1->setCaption("Simulate p-values");
      });
    });
  }

  // Collects all the simulation needs into one object first, so that the work off the window's
  // thread reads neither the form's members nor its controls.
  void Simulate() {
    Command1->setEnabled(false);
    setMousePointer(11);
    BreitungSimulation run;
    run.n = n();
    run.k = k();
    run.cases = options_.cases;
    // Filled for both cases even if one was chosen, because observed is indexed by case and not by
    // position in run.cases.
    for (size_t c = 0; c < 2; ++c)
      for (const BreitungRankLine& line : cases_[c].lines) run.observed[c].push_back(line.statistic);
    run.replications = options_.replications;
    // Kept in the form as well, because the final text is given the seed the run used.
    seed_ = SystemRandomSeed();
    run.seed = seed_;
    // hardware_concurrency may return 0 when the number is not known; the maximum turns that into
    // 1.
    run.workers = BlockPool::DefaultWorkers(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // Added before the start, so the text written after a kill ends with this heading and has no
    // p-values below it.
    Text1->setText(Text1->text() + BreitungSimulationHeading());
    Command2->setCaption("Kill simulations");
    Frame1->setVisible(true);
    Text1->move(Text1->left(), Text1->top(), Text1->width(), kTextHeightWhileSimulating);
    // One cell for each case and each r, with all replications in each: two cases, three series
    // and 10000 replications give 60000. Set before ShowProgress, which divides by it.
    total_ = static_cast<long>(run.cases.size()) * run.k * run.replications;
    // A new counter for the run, shared with the task: the task's own reference keeps it alive as
    // long as it counts, whatever happens to the form.
    done_ = std::make_shared<std::atomic<long>>(0);
    ShowProgress();
    work_.Start({Command1},
                [run = std::move(run), done = done_](Work::Task& task) {
                  return SimulateBreitungPValues(run, task.cancelFlag(), done.get());
                },
                {.progress = {},
                 .beat = [this] { ShowProgress(); },
                 .finished = [this](BreitungSimulationResult&& r) { Finished(std::move(r)); }});
  }

  // The cell the count has reached (cells run in order of case and r) and
  // the share of all replications done.
  void ShowProgress() {
    const long done = done_->load();
    const int reps = options_.replications;
    // With 10000 replications, three series and both cases, a count of 45000 gives cell 4: 4 / 3 =
    // 1 is the case with drift, 4 % 3 = 1 is r = 1, and 75.00% is done. At 60000 the division
    // gives 6, one past the last cell; the minimum holds it at 5 and the index inside cases.
    const long cell = std::min<long>(done / reps, static_cast<long>(options_.cases.size()) * k() - 1);
    const bool drift = options_.cases[static_cast<size_t>(cell / k())];
    Label1->setCaption(std::string("Case: ") + (drift ? "Drift" : "No drift"));
    // r runs from 0 to k - 1 within a case.
    Label2->setCaption("r = " + Whole(static_cast<double>(cell % k())));
    DoneLabel->setCaption(FormatNum(100.0 * static_cast<double>(done) / static_cast<double>(total_), "##0.00") + "%");
  }

  void Finished(BreitungSimulationResult&& result) {
    setMousePointer(0);
    // A killed run also arrives here, so the flag and not the result tells the two endings apart.
    if (killed_) {
      // The simulation has returned: what was gathered before it is
      // written, and the program ends.
      kept_.Keep();
      EndModule();
    }
    // Added to the box and not written yet; the hold from Load picks it up when the user leaves.
    Text1->setText(Text1->text() + BreitungSimulationText(result, cases_, options_.replications, seed_));
    Frame1->setVisible(false);
    Text1->move(Text1->left(), Text1->top(), Text1->width(), kTextHeight);
    Command2->setCaption("Done");
    // With the button gone, each visit has at most one simulation.
    Command1->setVisible(false);
    AlignRightEdges(*Command2, *Text1);
    Command2->setFocus();
  }

  // The title is a label and not part of the box, so it is put in front here, without the
  // caption's leading space.
  void WriteOutput() { AppendUnitRootText(Trimmed(Label0->caption()) + kCrLf + kCrLf + Text1->text()); }

  void DoneOrKill() {
    // Disabled for both meanings of the button: a second click can neither cancel again nor write
    // the text twice.
    Command2->setEnabled(false);
    Command1->setEnabled(false);
    // Asks the work itself and not the caption whether a simulation is running.
    if (work_.Running()) {
      // Set before the cancel, so that Finished finds it whenever the run returns. Nothing is
      // written or closed here; that waits until the simulation has stopped.
      killed_ = true;
      work_.Cancel();
      return;
    }
    // Written first, while the controls are still there to be read, then the selection starts
    // again.
    kept_.Keep();
    RestartVariableSelection();
  }

  CointegrationSeries series_;
  std::array<BreitungCase, 2> cases_;
  BreitungOptions options_;
  uint32_t seed_ = 0;
  // Starts at 1 so that the share done never divides by 0.
  long total_ = 1;
  bool killed_ = false;
  std::shared_ptr<std::atomic<long>> done_ = std::make_shared<std::atomic<long>>(0);
  Control *Label0, *Text1, *Command2, *Label4, *Command1, *Frame1, *Label2, *Label1, *Label3, *DoneLabel;
  KeptOnLeaving kept_{*this};
  using Work = LongWork<BreitungSimulationResult>;
  Work work_;  // last: a form that goes away takes its simulation with it
};

}  // namespace

void RegisterNplinkbForms() {
  RegisterSelectionForms();
  // SELOBS continues by name.
  ui::RegisterForm("BREITUNGCOINT", []() -> std::unique_ptr<ui::Form> {
    // Gathered anew each time the form is asked for. If a value is missing, no form is made and
    // the user is sent back to the choice of observations.
    std::optional<CointegrationSeries> series = GatherCointegrationSeries();
    if (!series) {
      ui::Post([] { ShowMainForm("SELOBS"); });
      return nullptr;
    }
    return std::make_unique<BreitungCoint>(*std::move(series));
  });
}

void StartNplinkb() {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = 2;
  // With eight series, both cases and 10000 replications, a simulation has 2 * 8 * 10000 = 160000
  // replications to do.
  sel.SelVarMaximum = 8;
  sel.SelVarTitle = "Select the time series to be tested for cointegration";
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected time series to be tested for cointegration";
  // The test follows the choice of observations directly. The name must match the one registered
  // above, which is in capitals, unlike the name the form gives itself.
  sel.SelObsNextForm = "BREITUNGCOINT";
}

}  // namespace tav

// ICMtest2 and ICMtest3: the test with exact integrals, which after its
// time limit offers to switch to Monte Carlo integration, and the test with
// Monte Carlo integrals in batches of m draws, whose averages run over every
// batch since the last Start.
//
// Both compute as the form's long work, shared out over every core: the
// navigating buttons are disabled meanwhile, and the cancel or done button
// stops the work through its flag before the program leaves.
#include <chrono>
#include <memory>
#include <utility>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/random_numbers.h"
#include "forms/long_work.h"
#include "icm/shapetst/shapetst_forms.h"
#include "num/core/block_pool.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/icm/shapetst_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

const char* const kTestTitle = " Vanter's ICM test of model correctness";

// Gathers what the integrals need into one const object under shared ownership. The form and the
// computing task each hold a pointer to it, so the inputs last until the later of the two lets go.
std::shared_ptr<const IcmIntegralInputs> IntegralInputsOf(const ShapetstSession& s) {
  auto in = std::make_shared<IcmIntegralInputs>();
  in->s = s.bounded.s;
  in->lags = s.lags;
  in->timeSeries = s.timeSeries();
  in->c = s.c;
  in->weight = s.weight;
  in->u = s.residuals;
  in->dg = s.derivatives;
  in->inverseA = s.effect.inverseA;
  in->sandwich = s.effect.sandwich;
  return in;
}

int IcmWorkers() { return BlockPool::DefaultWorkers(256); }

// The cancel or done button of both forms: a computation still going is
// stopped first, and the form leaves when its end is seen (leaving).
void CancelOrLeaveShapetst(LongWork<bool>& work, bool& leaving, Control& button, ShapetstSession& session) {
  // The flag is set before Cancel, so the finished handler that follows finds it and leaves the
  // form instead of showing a result or asking a question. The button is disabled because the stop
  // may take a while and a second click has nothing to add.
  if (work.Running()) {
    leaving = true;
    button.setEnabled(false);
    work.Cancel();
    return;
  }
  // With nothing running no finished handler would come, so the exit has to be made here at once.
  ExitShapetstToPostfit(session);
}

// Start makes a new set of rows, Run works on those still open, Beat watches the clock, and
// Finished leaves, reports, or asks and then runs again. The rows outlive a cancelled run, which
// is what lets the exact computation go on where the time limit stopped it.
class IcmTest2 : public ui::Form {
 public:
  explicit IcmTest2(ShapetstShared session) : Form("ICMtest2"), session_(std::move(session)) {
    move(0, 0, kShapetstWidth, kShapetstHeight);
    setFontBold(true);
    // Label0 has no value before this call, and nothing else in the class assigns it, so the call
    // must come before a handler uses the label.
    AddShapetstTitle(*this, Label0, kTestTitle);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 5280);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5880, 2175, 495);
    Command3->setCaption("Cancel ICM test");
    ICMHelp = &add(Kind::CommandButton, "ICMHelp", 2415, 5880, 2175, 495);
    ICMHelp->setCaption("About the ICM test");
    Command1 = &add(Kind::CommandButton, "Command1", 5430, 5880, 1815, 495);
    Command1->setCaption("Other options");
    Command2 = &add(Kind::CommandButton, "Command2", 7365, 5880, 1995, 495);
    Command2->setCaption("Start ICM test");
    Command2->onClick = [this] { Start(); };
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      ShowShapetstInstruments(session_);
    };
    Command3->onClick = [this] { Command3_Click(); };
    ICMHelp->onClick = [this] { OpenShapetstHelp(*this, *ICMHelp); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      // Other options stays hidden until Finished has a result to show.
      Command1->setVisible(false);
      Text1->setText(session_->text);
    };
    onActivate = [this] {
      // The caption is set at the first activation only. Setting it each time would wipe out a
      // progress or result caption when the user comes back to the window.
      if (FirstActivation()) {
        Label0->setCaption(std::string(kTestTitle) + ": Click Start");
        StyleTitleLabel(*this, *Label0);
      }
    };
  }

 private:
  // The inputs are checked before the rows are made, so refused inputs start no work and leave the
  // button ready for another click.
  void Start() {
    in_ = IntegralInputsOf(*session_);
    if (CheckIcmIntegralInputs(*in_) != NumericStatus::Success) {
      ShowMessage("The ICM test cannot be conducted on these instruments and options.", 0, kShapetstProgram);
      return;
    }
    // A new object drops the rows of an earlier Start, which may belong to other inputs. Run must
    // not do this, since it also resumes a stopped computation.
    rows_ = std::make_shared<ExactIcmRows>(static_cast<int>(in_->s.rows()), static_cast<int>(in_->dg.cols()));
    Run();
  }

  // Works the rows not yet done; the clock starts again at each run.
  void Run() {
    setMousePointer(11);
    clock_ = std::chrono::steady_clock::now();
    // Without this reset, a run resumed after the limit would never be stopped again, because Beat
    // cancels only while the flag is false.
    timeUp_ = false;
    // The task captures the two shared pointers and not the form, so the computing thread touches
    // no member of the window. Rows finished before a cancel stay in the shared object for the
    // next run.
    work_.Start(
        {Command2, Command1, ICMHelp},
        [in = in_, rows = rows_](LongWork<bool>::Task& task) {
          BlockPool pool(IcmWorkers());
          RunExactIcmRows(*in, *rows, &pool, task.cancelFlag());
          // The answer is whether all rows are done, not whether a cancel was asked for. A cancel
          // that arrives after the last row therefore still counts as a complete result.
          return rows->Complete();
        },
        {.progress = {}, .beat = [this] { Beat(); }, .finished = [this](bool&& complete) { Finished(complete); }});
  }

  void Beat() {
    // The counter covers earlier runs too: 80 rows done of 200 show 40 percent, and a resumed run
    // goes on from there. The floor of 1 avoids a division by zero when there are no rows.
    const double done =
        100.0 * rows_->rowsDone.load() / static_cast<double>(std::max<std::size_t>(rows_->done.size(), 1));
    Label0->setCaption(" Computation of ICM test: Done " + FormatNum(done, "##0.00") + "%");
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - clock_);
    // The cast drops fractions of a second and the comparison is strict: with a limit of 60 the
    // cancel comes at the first beat after a full 61 seconds. The flag keeps later beats from
    // cancelling the same run again.
    if (!timeUp_ && elapsed.count() > session_->exactTimeLimit) {
      timeUp_ = true;
      work_.Cancel();
    }
  }

  void Finished(bool complete) {
    setMousePointer(0);
    // Leaving is tested first, because a computation stopped for leaving is usually incomplete too
    // and would otherwise raise the Monte Carlo question.
    if (leaving_) {
      ExitShapetstToPostfit(*session_);
      leaving_ = false;
      Command3->setEnabled(true);
      return;
    }
    // With leaving ruled out, the cancel left in this form is the one Beat makes at the time
    // limit, which is why the question speaks of aborting.
    if (!complete) {
      const int answer = MessageBox(
          "Do you want to abort the exact computation" + kCrLf + "and try the Monte Carlo integration method?", 4,
          "ICM test");
      if (answer == kYes) {
        ShowShapetstMonteCarloTest(session_);
        return;
      }
      // Any answer but yes resumes with the rows still open and a full new time limit, so the
      // question can come back several times before the test is complete.
      Run();
      return;
    }
    // The integrals are put together only here, when each row is done and the task that wrote the
    // rows has ended.
    const IcmIntegrals r = ExactIcmIntegrals(*in_, *rows_);
    ShapetstSession& s = *session_;
    s.resultsReady = true;
    // The empty third value and the 0 stand where the Monte Carlo form passes its number of draws
    // and its seed.
    AppendShapetstText(s, ShapetstResultBlock({r.t1, r.t2, std::nullopt, 0}));
    Text1->setText(s.text);
    Text1->setSelStart(static_cast<int>(s.text.size()));
    // Start goes away with the result, so the same block cannot be appended twice from this form.
    Command2->setVisible(false);
    Command3->setCaption("Done with ICM test");
    Command1->setVisible(true);
    Command1->setDefault(true);
    Label0->setCaption(std::string(kTestTitle) + ": Test result");
  }

  void Command3_Click() { CancelOrLeaveShapetst(work_, leaving_, *Command3, *session_); }

  ShapetstShared session_;
  std::shared_ptr<const IcmIntegralInputs> in_;
  std::shared_ptr<ExactIcmRows> rows_;
  std::chrono::steady_clock::time_point clock_;
  bool timeUp_ = false, leaving_ = false;
  Control *Label0, *Text1, *Command1, *Command2, *Command3, *ICMHelp;
  // Last, so that it goes first: a computation still going stops before its data do.
  LongWork<bool> work_;
};

// What one batch brings back. The draw counter is atomic because the window reads it during the
// work; the sums are plain and are read only after the task has ended.
struct MonteCarloBatch {
  MonteCarloIcmSums sums;
  std::atomic<int> drawsDone{0};
};

// Each click on Command2 runs one batch of m draws, and BatchDone adds its sums to running totals,
// so the reported averages sharpen from batch to batch. The draws are numbered on across batches
// under one seed, with drawCount_ as the next batch's first number.
class IcmTest3 : public ui::Form {
 public:
  explicit IcmTest3(ShapetstShared session) : Form("ICMtest3"), session_(std::move(session)) {
    move(0, 0, kShapetstWidth, kShapetstHeight);
    setFontBold(true);
    AddShapetstTitle(*this, Label0, kTestTitle);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 3600);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 120, 4200, 9240, 900);
    Label1->setWordWrap(true);
    Label1->setBorderStyle(1);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    Label1->setCaption(
        "The integrals will be computed by Monte Carlo integration, in batches of 'm' simulations. The Monte "
        "Carlo integration should be repeated until the test statistic does not change anymore. 'm' can be "
        "changed after each batch of simulations.");
    Label2 = &add(Kind::Label, "Label2", 120, 5280, 480, 300);
    Label2->setCaption("m =");
    Labelm = &add(Kind::Label, "Labelm", 600, 5280, 900, 300);
    // The caption is where m is stored: M reads it back and ChangeM writes it, so it must stay a
    // bare number.
    Labelm->setCaption("1");
    const char* captions[] = {"m up", "m down", "m x 10", "m / 10"};
    const char* names[] = {"mup", "mdown", "mx10", "mover10"};
    // The position in these arrays is the code that ChangeM switches on: 0 up, 1 down, 2 times
    // ten, 3 divided by ten. Reordering the captions means reordering the cases.
    for (int i = 0; i < 4; ++i) {
      mButtons_[i] = &add(Kind::CommandButton, names[i], 1620 + 1110 * i, 5190, 1050, 495);
      mButtons_[i]->setCaption(captions[i]);
      mButtons_[i]->onClick = [this, i] { ChangeM(i); };
    }
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5880, 2175, 495);
    Command3->setCaption("Done");
    ICMHelp = &add(Kind::CommandButton, "ICMHelp", 2415, 5880, 2175, 495);
    ICMHelp->setCaption("About the ICM test");
    Command1 = &add(Kind::CommandButton, "Command1", 5430, 5880, 1815, 495);
    Command1->setCaption("Other options");
    Command1->setDefault(true);
    Command2 = &add(Kind::CommandButton, "Command2", 7365, 5880, 1995, 495);
    Command2->setCaption("Start");
    Command2->onClick = [this] { Batch(); };
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      Command2->setEnabled(false);
      ShowShapetstInstruments(session_);
    };
    Command3->onClick = [this] { Command3_Click(); };
    ICMHelp->onClick = [this] { OpenShapetstHelp(*this, *ICMHelp); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText(session_->text);
    };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(kTestTitle);
        StyleTitleLabel(*this, *Label0);
      }
    };
  }

 private:
  // A caption that does not read as a number gives 1, the smallest m allowed.
  int M() const {
    const NumberReading r = ReadNumber(Labelm->caption());
    return r.valid ? static_cast<int>(r.value) : 1;
  }

  void ChangeM(int button) {
    // m is a 16-bit count of 1 to 32767: a step beyond leaves it as it is.
    int m = M();
    switch (button) {
      case 0:
        if (m < 32767) ++m;
        break;
      case 1:
        m = std::max(1, m - 1);
        break;
      case 2:
        // The product is formed in an int, so the test itself cannot overflow: 3276 becomes 32760,
        // while 3277 would give 32770 and stays 3277.
        if (m * 10 <= 32767) m *= 10;
        break;
      default:
        // Rounds to the nearest whole number, with halves going to the even one in the default
        // rounding mode: 25 becomes 2 and 35 becomes 4. For 5 the quotient 0.5 rounds to 0, which
        // the lower bound lifts to 1.
        m = std::max(1, static_cast<int>(std::nearbyint(m / 10.0)));
        break;
    }
    Labelm->setCaption(std::string(TrimBlanks(NumToText(m))));
  }

  void Batch() {
    auto in = IntegralInputsOf(*session_);
    if (CheckIcmIntegralInputs(*in) != NumericStatus::Success) {
      ShowMessage("The ICM test cannot be conducted on these instruments and options.", 0, kShapetstProgram);
      return;
    }
    Label0->setCaption(kTestTitle);
    setMousePointer(11);
    // The button's caption is the state. "Start" clears the totals and draws a new seed; BatchDone
    // changes it to "Restart", under which further clicks add to the same totals with the same
    // seed. A change of wording here must be made in all three places.
    if (Command2->caption() == "Start") {
      drawCount_ = 0;
      sumZ2_ = sumS2_ = 0;
      seed_ = FreshSeed();
    }
    // Each batch gets its own object, so its counter begins at 0 and the beat can add it to
    // drawCount_ without counting earlier draws twice.
    batch_ = std::make_shared<MonteCarloBatch>();
    std::vector<Control*> navigating{Command2, Command1, ICMHelp};
    for (Control* b : mButtons_) navigating.push_back(b);
    // The seed, the first draw number and m are copied at the click. After 500 draws, with m at
    // 100, the task gets 500 as its first number and 100 as its count.
    work_.Start(navigating,
                [in, batch = batch_, seed = seed_, first = drawCount_, m = M()](LongWork<bool>::Task& task) {
                  BlockPool pool(IcmWorkers());
                  batch->sums = MonteCarloIcmDraws(*in, seed, first, m, &pool, task.cancelFlag(), &batch->drawsDone);
                  // The value carries no information, since BatchDone takes the number of draws
                  // from the sums.
                  return true;
                },
                {.progress = {},
                 .beat =
                     [this] {
                       Label0->setCaption(std::string(kTestTitle) + ". Done simulation " +
                                          std::string(TrimBlanks(
                                              NumToText(static_cast<double>(drawCount_ + batch_->drawsDone.load())))));
                     },
                 .finished = [this](bool&&) { BatchDone(); }});
  }

  void BatchDone() {
    setMousePointer(0);
    if (leaving_) {
      leaving_ = false;
      Command3->setEnabled(true);
      ExitShapetstToPostfit(*session_);
      return;
    }
    const MonteCarloIcmSums& b = batch_->sums;
    // The count comes from the batch itself and not from m, so totals and divisor belong together.
    // Batches of 100 and 300 draws with sums 250 and 650 give 900 / 400 = 2.25, each draw weighing
    // the same.
    drawCount_ += b.draws;
    sumZ2_ += b.sumZ2;
    sumS2_ += b.sumS2;
    ShapetstSession& s = *session_;
    // No draws at all give 0 instead of a division by zero.
    const double t1 = drawCount_ > 0 ? sumZ2_ / static_cast<double>(drawCount_) : 0.0;
    const double t2 = drawCount_ > 0 ? sumS2_ / static_cast<double>(drawCount_) : 0.0;
    s.resultsReady = true;
    AppendShapetstText(s, ShapetstResultBlock({t1, t2, drawCount_, seed_}));
    Text1->setText(s.text);
    Text1->setSelStart(static_cast<int>(s.text.size()));
    Command2->setCaption("Restart");
    Label0->setCaption(std::string(kTestTitle) + ": Test result");
  }

  void Command3_Click() { CancelOrLeaveShapetst(work_, leaving_, *Command3, *session_); }

  ShapetstShared session_;
  std::shared_ptr<MonteCarloBatch> batch_;
  int64_t drawCount_ = 0;
  double sumZ2_ = 0, sumS2_ = 0;
  uint32_t seed_ = 0;
  bool leaving_ = false;
  Control *Label0, *Text1, *Label1, *Label2, *Labelm, *Command1, *Command2, *Command3, *ICMHelp;
  Control* mButtons_[4];
  LongWork<bool> work_;
};

}  // namespace

// The maker captures the shared session by value, so the session lives on at least as long as the
// maker, whatever becomes of the caller's reference.
void ShowShapetstExactTest(const ShapetstShared& session) {
  ShowMainForm("ICMtest2", [session] { return std::make_unique<IcmTest2>(session); });
}

void ShowShapetstMonteCarloTest(const ShapetstShared& session) {
  ShowMainForm("ICMtest3", [session] { return std::make_unique<IcmTest3>(session); });
}

}  // namespace tav

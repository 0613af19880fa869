// WSICM1: the options, the statistic, the bootstrap with its running
// p-value and the text that goes to OUTPUT.TMP.
//
// The statistic and then the bootstrap run as the form's long work (the
// bootstrap's samples shared out over every core), so the window and its
// "Stop bootstrap" stay live while the form shows their counters. The samples are numbered and each draws
// its own random stream, so the p-value after k samples does not depend on
// the number of threads; the interim and final p-values count the samples
// 1..k that have all finished.
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "icm/wsicm/wsicm_files.h"
#include "icm/wsicm/wsicm_forms.h"
#include "num/core/block_pool.h"
#include "num/icm/wsicm_bootstrap.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/icm/wsicm_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The option boxes' first texts, which a cancelled reading puts back.
constexpr const char* kOptionDefaults[] = {"0.9", "0.5", "5", "500"};

char DecimalMark() { return DecimalCommaInUse() == 1 ? ',' : '.'; }

// Gives the end of the sentence that Command2_Click begins. The fault None yields an empty text,
// and the caller tests for it before asking.
std::string ModelFaultText(GarchModelFault fault) {
  switch (fault) {
    case GarchModelFault::NoArchTerm:
      return "the model has no ARCH coefficient";
    case GarchModelFault::NotFinite:
      return "an estimate is not a finite number";
    case GarchModelFault::DeltaNotPositive:
      return "delta is not positive";
    case GarchModelFault::NegativeCoefficient:
      return "a coefficient is negative";
    case GarchModelFault::GammaSumNotBelowOne:
      return "the sum of the gamma coefficients is not below 1";
    case GarchModelFault::None:
      break;
  }
  return {};
}

// One test's computation, shared by the window and the computing thread.
struct WsicmRun {
  std::unique_ptr<WsicmBootstrap> test;
  int samples = 0;
  int workers = 1;
  std::unique_ptr<BlockPool> pool;  // made by the statistic's work, used by the bootstrap's
  // Counted up during the statistic's work while the window's beat reads it, hence atomic.
  std::atomic<int> rowsDone{0};
  std::vector<double> w;
  std::vector<std::atomic<int>> state;
};

// The form moves from the options to a ready state, then through the statistic and the bootstrap
// to the results. Command3 serves throughout, and its caption decides what a click does: "Cancel"
// leaves, "Stop bootstrap" stops the work, and "Done" saves the results and leaves. AppendResults
// reads the same caption to tell whether there is anything to save.
class Wsicm1 : public ui::Form {
 public:
  explicit Wsicm1(WsicmFormOptions options) : Form(kWsicmTestForm), options_(std::move(options)) {
    move(0, 0, 9360, 6630);
    setFontName("Arial");
    setFontSize(9);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9360, 375);
    Label0->setCaption(" WSICM test options");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 3120);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Text1->setText("Text1");
    TestOptions = &add(Kind::Frame, "TestOptions", 120, 3720, 9000, 2760);
    TestOptions->setCaption("WSICM test options");
    const char* captions[] = {"Weights: w(m) = a^m, with 0 < a <1. a = ", "Maximum lag: Ln = n^b, with 0 < b < 1. b = ",
                              "Integration range: [-c,c]: c =", "Number of bootstrap samples ="};
    const char* boxes[] = {"alphaweight", "Lagpower", "integrationrange", "bootstrapsamples"};
    // The position of a box is its meaning for the rest of the form: 0 is a, 1 is b, 2 is c and 3
    // is the number of samples, in step with kOptionDefaults.
    for (int i = 0; i < 4; ++i) {
      Control& l = add(Kind::Label, "Label" + std::to_string(13 + i), 240, 360 + 420 * i, 5400, 300, TestOptions);
      l.setCaption(captions[i]);
      l.setAlignment(1);
      Control& t = add(Kind::TextBox, boxes[i], 5760, 330 + 420 * i, 1200, 345, TestOptions);
      t.setText(kOptionDefaults[i]);
      optionBoxes[i] = &t;
    }
    Command1 = &add(Kind::CommandButton, "Command1", 240, 2100, 1455, 495, TestOptions);
    Command1->setCaption("Cancel");
    Command8 = &add(Kind::CommandButton, "Command8", 7305, 2100, 1455, 495, TestOptions);
    Command8->setCaption("Continue");
    Label1 = &add(Kind::Label, "Label1", 120, 4920, 9000, 60);
    Label1->setCaption("Label1");
    Label1->setVisible(false);
    BootstrapFrame = &add(Kind::Frame, "BootstrapFrame", 120, 5000, 9000, 855);
    BootstrapFrame->setCaption("Interim results after bootstrap number");
    BootstrapFrame->setVisible(false);
    BootstrapLabel = &add(Kind::Label, "BootstrapLabel", 240, 330, 8520, 375, BootstrapFrame);
    BootstrapLabel->setCaption("Bootstrap p-value");
    BootstrapLabel->setBackColor(ui::Rgb(255, 255, 255));
    BootstrapLabel->setBorderStyle(1);
    Command2 = &add(Kind::CommandButton, "Command2", 6420, 6000, 2700, 495);
    Command2->setCaption("Conduct the test");
    Command2->setVisible(false);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 6000, 2700, 495);
    Command3->setCaption("Cancel");
    Command3->setVisible(false);

    // Back to the host, with the results shown, which its own way out writes.
    Command1->onClick = [this] {
      kept_.Release();
      (void)AppendResults();
      BackToHost();
    };
    Command8->onClick = [this] { Command8_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command3->onClick = [this] { Command3_Click(); };
    onLoad = [this] { Form_Load(); };
    // The results are appended before the host's hook runs, so that the hook finds them already in
    // place. The hold is made even without a hook, because the results need saving on a close in
    // any case.
    kept_.Hold([this] {
      (void)AppendResults();
      if (options_.keepOnLeaving) options_.keepOnLeaving();
    });
    onActivate = [this] { Form_Activate(); };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*BootstrapLabel);
    const auto data = ReadGarchDataFile(DataFolderFile(kGarchDataFile));
    // GarchFileError does not return, so what follows can use the data without another test; the
    // same goes for the model below.
    if (!data) GarchFileError(data.failure());
    const auto model = ReadGarchModelFile(DataFolderFile(kGarchModelFile));
    if (!model) GarchFileError(model.failure());
    // The Map only looks at the reader's buffer, but assigning it to a VectorXd copies the
    // numbers. That copy is needed, as the buffer goes when this method ends.
    series_ = Eigen::Map<const Eigen::VectorXd>(data->values.data(), static_cast<Eigen::Index>(data->values.size()));
    model_ = *model;
    n_ = static_cast<int>(data->values.size());
    std::string label = options_.modelName;
    if (label.empty()) label = GarchModelLabel(model_.p(), model_.q());
    Text1->setText(WsicmModelText(data->name, n_, label, model_, DecimalMark()));
    const WsicmKeptSettings& kept = options_.kept;
    if (kept.lags > 0) {
      // The settings of the last "Continue" stay for the program's run.
      optionBoxes[0]->setText(Trimmed(NumToText(kept.a)));
      optionBoxes[1]->setText(Trimmed(NumToText(kept.b)));
      optionBoxes[2]->setText(Trimmed(NumToText(kept.c)));
      optionBoxes[3]->setText(Trimmed(NumToText(kept.samples)));
    }
  }

  static std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }

  void Form_Activate() {
    if (FirstActivation()) {
      Label0->setCaption(" WSICM test options");
      StyleTitleLabel(*this, *Label0);
    }
    Text1->setLeft((scaleWidth() - Text1->width()) / 2);
    // These controls take their place from Text1, so Text1 must be centred first.
    for (Control* c : {TestOptions, BootstrapFrame, Label1}) {
      c->setLeft(Text1->left());
      c->setWidth(Text1->width());
    }
    Command3->setLeft(Text1->left());
    AlignRightEdges(*Command2, *Text1);
    if (stage_ != Stage::Bootstrap) BootstrapFrame->setVisible(false);
  }

  // The boxes are checked in order, and the first refusal ends the click with the form still at
  // its options. Nothing on the form moves on and no setting is kept until every check has passed.
  void Command8_Click() {
    const std::optional<double> a = ReadOptionBox(*optionBoxes[0], kOptionDefaults[0]);
    if (!a) return;
    // Written as a negated range so that a NaN, which fails each comparison, is refused as well.
    if (!(*a > 0 && *a < 1)) return optionBoxes[0]->setText("?");
    const std::optional<double> b = ReadOptionBox(*optionBoxes[1], kOptionDefaults[1]);
    if (!b) return;
    if (!(*b > 0 && *b < 1)) return optionBoxes[1]->setText("?");
    const std::optional<double> c = ReadOptionBox(*optionBoxes[2], kOptionDefaults[2]);
    if (!c) return;
    // The range of c has no upper end, so infinity would pass the first test and needs one of its
    // own.
    if (!(*c > 0) || !std::isfinite(*c)) return optionBoxes[2]->setText("?");
    const std::optional<double> count = ReadCountBox(*optionBoxes[3], kOptionDefaults[3]);
    if (!count) return;
    // Rounding comes before the range check: 250.4 counts as 250, while 0.3 becomes 0 and is
    // refused.
    const double samples = std::nearbyint(*count);
    // The count is 16-bit: more samples than that are refused like none.
    if (!(samples > 0) || samples > 32767) return optionBoxes[3]->setText("500");
    const int lags = WsicmMaximumLag(n_, *b);
    // With a maximum lag of 10, a series of 11 observations is refused and one of 12 passes. A
    // smaller b lowers the lag, so it is the b box that gets the question mark.
    if (n_ <= lags + 1) {
      ShowMessage("The WSICM test needs more than Ln + 1 = " + Trimmed(NumToText(lags + 1)) +
                      " observations, and the series has " + Trimmed(NumToText(n_)) + ". Choose a smaller b.",
                  0, ProgramName());
      optionBoxes[1]->setText("?");
      return;
    }
    TestOptions->setVisible(false);
    Command2->setVisible(true);
    Command3->setVisible(true);
    // Label1 is never shown and serves as a ruler. With its top at 4920 and Text1's at 480 the
    // text grows to a height of 4440, and the frame's top comes to 4920 + 60 + 20 = 5000.
    Text1->setHeight(Label1->top() - Text1->top());
    BootstrapFrame->setTop(Label1->top() + Label1->height() + 20);
    // This copy feeds both the test in Command2_Click and the host's menu in BackToHost, so the
    // host gets back only settings that were accepted.
    options_.kept = {*a, *b, *c, static_cast<int>(samples), lags};
    Text1->setText(Text1->text() + WsicmOptionsText(*a, *b, lags, *c, static_cast<int>(samples)));
    stage_ = Stage::Ready;
  }

  void ShowProgress(const std::string& text) {
    Label0->setCaption(" " + text);
    refresh();
  }

  void Command2_Click() {
    // Both buttons are disabled before anything is computed. If the model is refused, only
    // Command3 comes back, since no entry on this form can change the model.
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    const GarchModelFault fault = CheckGarchWsicmModel(model_);
    if (fault != GarchModelFault::None) {
      ShowMessage("The WSICM test cannot be conducted on this model: " + ModelFaultText(fault) + ".", 0, ProgramName());
      Command3->setEnabled(true);
      return;
    }
    const WsicmKeptSettings s = options_.kept;
    // A host that supplies the seed can repeat a bootstrap exactly. The seed is kept in a member
    // because the results text prints it at the end.
    const uint32_t seed = options_.seed ? options_.seed() : FreshSeed();
    seed_ = seed;
    run_ = std::make_shared<WsicmRun>();
    run_->samples = s.samples;
    run_->workers = options_.workers > 0 ? options_.workers : BlockPool::DefaultWorkers(256);
    run_->test = std::make_unique<WsicmBootstrap>(series_, model_, WsicmSettings{s.lags, s.a, s.c}, seed);
    // There is one place more than there are samples, so that a sample's number can be its index:
    // 500 samples, numbered 1 to 500, need 501 places.
    run_->w.assign(static_cast<std::size_t>(s.samples) + 1, 0.0);
    // Atomics can be neither copied nor moved, so the vector is built at its full size and then
    // taken over whole. It cannot be resized later.
    run_->state = std::vector<std::atomic<int>>(static_cast<std::size_t>(s.samples) + 1);
    stage_ = Stage::Statistic;
    ShowProgress("Computing the WSICM test statistic. Please wait .........");
    // A value no count can have, so that the first beat paints its percentage even when no row is
    // done yet.
    rowsShown_ = -1;
    // The task holds the run by shared pointer and leaves its thread pool in it, so the bootstrap
    // can use the same threads instead of starting new ones.
    work_.Start({Command2, Command3},
                [run = run_](LongWork<NumericStatus>::Task&) {
                  run->pool = std::make_unique<BlockPool>(run->workers);
                  return run->test->PrepareAndTest(run->pool.get(), &run->rowsDone);
                },
                {.progress = {},
                 .beat = [this] { ShowRows(); },
                 .finished = [this](NumericStatus&& status) { StatisticDone(status); }});
  }

  void ShowRows() {
    const int rows = run_->test->Rows();
    const int done = run_->rowsDone.load();
    // The caption is repainted only when the count has moved. With 30 of 200 rows done it shows
    // 15.0 percent.
    if (done == rowsShown_) return;
    rowsShown_ = done;
    ShowProgress("Computing the WSICM test statistic: Done " +
                 WsicmFixed(100.0 * done / std::max(rows, 1), 1, DecimalMark()) + "%");
  }

  void StatisticDone(NumericStatus status) {
    // Without a statistic there is nothing to compare bootstrap samples with, so the form returns
    // to the ready stage and Command3 still reads "Cancel".
    if (status != NumericStatus::Success) {
      ShowMessage(
          "The WSICM test statistic could not be computed: the model's variances on the series are not all "
          "positive and finite.",
          0, ProgramName());
      Command3->setEnabled(true);
      stage_ = Stage::Ready;
      return;
    }
    // Read after the statistic's task has ended, then handed by value to both handlers of the
    // bootstrap, so that interim and final p-values are measured against the same number.
    const double w0 = run_->test->W0();
    Text1->setText(Text1->text() + kCrLf + "WSICM test statistic = " + WsicmFixed(w0, 4, DecimalMark()) + kCrLf);
    refresh();
    Label0->setCaption(" Starting the bootstrap. Please wait .......");
    Label0->setCaption(" Bootstrap in progress. Please wait ...........");
    refresh();
    // The stop is offered once a sample has finished: a bootstrap stopped
    // before has no p-value to keep.
    Command3->setCaption("Stop bootstrap");
    Command3->setDefault(true);
    stage_ = Stage::Bootstrap;
    samplesShown_ = 0;
    // Command3 is not among the buttons disabled for the work, because it has to be usable as the
    // stop button while the bootstrap runs.
    work_.Start({Command2},
                [run = run_](LongWork<NumericStatus>::Task& task) {
                  // The task reports success even when stopped. How far it got is read from the
                  // states it filled in.
                  run->test->Run(run->samples, run->pool.get(), task.cancelFlag(), run->w, run->state);
                  return NumericStatus::Success;
                },
                {.progress = {},
                 .beat = [this, w0] { ShowSamples(w0); },
                 .finished = [this, w0](NumericStatus&&) { BootstrapDone(w0); }});
  }

  void ShowSamples(double w0) {
    // Samples can finish out of order. With 1, 2 and 4 finished the tally stands at 2, and it
    // moves on once 3 is done.
    const WsicmTally t = TallyWsicm(w0, run_->w, run_->state);
    if (t.finished == samplesShown_) return;
    // The button is enabled at the first finished sample only. Doing so at each beat would undo
    // the disabling that Command3_Click makes after a stop.
    if (samplesShown_ == 0) Command3->setEnabled(true);
    samplesShown_ = t.finished;
    // NumToText puts a blank before the number, so the text before it ends without one. Where that
    // blank is unwanted, Trimmed removes it.
    ShowProgress("Bootstrap sample" + NumToText(samplesShown_) + ": Done");
    ShowTally(t);
  }

  void BootstrapDone(double w0) {
    // Tallied once more, since samples may have finished after the last beat. ShowTally must come
    // before the text is put together below, because the text takes its wording from the captions
    // it sets.
    const WsicmTally t = TallyWsicm(w0, run_->w, run_->state);
    ShowTally(t);
    // A stop clicked when the last sample was already done does not count as one: with 500 of 500
    // finished the result is reported as complete.
    const bool stopped = work_.Cancelled() && t.finished < run_->samples;

    BootstrapFrame->setVisible(false);
    stage_ = Stage::Results;
    Label0->setCaption(" WSICM test results");
    std::string text = Text1->text();
    if (stopped) {
      Label0->setCaption(" Bootstrap has been terminated!");
      text += BootstrapFrame->caption() + ":" + kCrLf;
    }
    text += BootstrapLabel->caption() + kCrLf;
    if (t.leftOut > 0)
      text += "Bootstrap samples left out (no admissible quasi-Newton step) =" + NumToText(t.leftOut) + kCrLf;
    text += "Seed of the bootstrap's random numbers =" + NumToText(seed_) + kCrLf;
    // Text1 takes over the room of the hidden frame: with the frame's top at 5000 and its height
    // 855, the text reaches down to 5855 and becomes 5375 high.
    Text1->setHeight(BootstrapFrame->top() + BootstrapFrame->height() - Text1->top());
    text += WsicmReferenceText(WsicmPaperAddress(HomeAddress()));
    Text1->setText(text);
    // From here on AppendResults will write what Text1 holds, so the caption changes only after
    // the finished text is in the box.
    Command3->setCaption("Done");
    Command2->setVisible(false);
    Command3->move(Command2->left(), Command2->top(), Command2->width(), Command2->height());
    Command3->setEnabled(true);
    refresh();
  }

  void ShowTally(const WsicmTally& t) {
    BootstrapLabel->setCaption("Bootstrap p-value = " + WsicmFixed(t.pValue(), 5, DecimalMark()));
    BootstrapFrame->setCaption("Interim results after bootstrap number" + NumToText(t.finished));
    BootstrapFrame->setVisible(true);
    refresh();
  }

  void Command3_Click() {
    const std::string caption = Command3->caption();
    if (caption == "Stop bootstrap") {
      // This only asks for the stop. BootstrapDone follows when the work has ended, and gives the
      // button its new caption and enables it again.
      work_.Cancel();
      Command3->setEnabled(false);
      return;
    }
    // When the append fails the form stays open with its results and the hold stays in force, so
    // another click or the frame's close tries again. Once it has succeeded the hold is released,
    // which keeps the results from being written twice.
    if (caption == "Done" && !AppendResults()) return;
    kept_.Release();
    BackToHost();
  }

  // Done appends the results shown; the frame's close too.
  bool AppendResults() {
    // Having nothing to save counts as success, so the callers can leave without a special case.
    if (Command3->caption() != "Done") return true;
    std::vector<std::string> lines{"WSICM test:", ""};
    std::string text = Text1->text();
    // The text box holds CR LF line ends; the appender ends each line itself.
    std::size_t from = 0;
    // The condition allows from to equal the size, so a text that ends in a line break yields a
    // last empty line: "a", CR LF, "b", CR LF gives "a", "b" and "".
    while (from <= text.size()) {
      const std::size_t end = text.find("\r\n", from);
      if (end == std::string::npos) {
        lines.push_back(text.substr(from));
        break;
      }
      lines.push_back(text.substr(from, end - from));
      from = end + 2;
    }
    if (AppendSessionLines(DataFolderFile(kSessionTextFile), lines)) return true;
    ShowMessage("The results could not be appended to TAVOLIN.DAT/OUTPUT.TMP. They are still shown here.", 0,
                ProgramName());
    return false;
  }

  void BackToHost() {
    // The host gets the settings of the last accepted Continue, or those it passed in itself when
    // none was accepted.
    if (options_.showMenu) options_.showMenu(options_.kept);
  }

  WsicmFormOptions options_;  // with the settings of this run's last Continue
  enum class Stage { Options, Ready, Statistic, Bootstrap, Results };
  Stage stage_ = Stage::Options;
  Control *Label0, *Text1, *TestOptions, *Command1, *Command8, *Command2, *Command3, *BootstrapFrame, *BootstrapLabel,
      *Label1;
  Control* optionBoxes[4];
  Eigen::VectorXd series_;
  GarchWsicmModel model_;
  int n_ = 0;
  std::shared_ptr<WsicmRun> run_;
  uint32_t seed_ = 0;
  int rowsShown_ = -1, samplesShown_ = 0;  // the counters last shown
  KeptOnLeaving kept_{*this};
  // Last, so that it goes first: a computation still going stops before its data do.
  LongWork<NumericStatus> work_;
};

}  // namespace

void ShowWsicmTestForm(const WsicmFormOptions& options) {
  // The options are captured by value because the reference may belong to the about form, which
  // can be gone before the maker is.
  ShowMainForm(kWsicmTestForm, [options] { return std::make_unique<Wsicm1>(options); });
}

}  // namespace tav

// Quantile5: the results window. Its header (references, the selection
// summary, the quantile and the model) is written when it loads; Start runs
// the estimation road, whose results and messages follow the header;
// Continue keeps the text as OUTPUT.TMP and shows the error density, or
// restarts the selection after an estimation that could not be completed.
// The road runs off the window's thread; Cancel during a run raises a flag
// that the run's progress calls read, so the run stops before the selection
// restarts and removes its files.
#include <chrono>
#include <thread>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/quantile_options_file.h"
#include "files/variable_file.h"
#include "forms/long_work.h"
#include "forms/model_form_support.h"
#include "platform/app.h"
#include "regression/quantile/QUANTILE/start_quantile.h"
#include "regression/quantile/quantile_road.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using model_forms::Guarded;
using ui::Control;
using ui::Kind;
using Clock = std::chrono::steady_clock;

class Quantile5 : public ui::Form {
 public:
  explicit Quantile5(const QuantileInputs& in) : Form("Quantile5"), in_(in) {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 255);
    Label0->setCaption(" Quantile regression results");
    Text1 = &add(Kind::TextBox, "Text1", 120, 600, 9000, 4335);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Label3 = &add(Kind::Label, "Label3", 120, 5160, 9000, 375);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5760, 1935, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 5760, 1935, 375);
    Command1->setCaption("Start");
    Command4 = &add(Kind::CommandButton, "Command4", 7200, 5760, 1935, 375);
    Command4->setCaption("Continue");

    onLoad = [this] { Guarded([this] { LoadHeader(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Guarded([this] { Start(); }); };
    Command2->onClick = [this] {
      if (work_.Running()) {
        work_.Cancel();  // the run stops at its next progress call
        return;
      }
      RestartVariableSelection();
    };
    Command4->onClick = [this] { Guarded([this] { Continue(); }); };
  }

 private:
  void LoadHeader() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Command4->setVisible(false);
    setMousePointer(11);
    Label3->setCaption("");
    Label3->setVisible(true);
    const ReadResult<QuantileOptions> options = ReadQuantileOptions(DataFolderFile(kQuantileOptionsFileName));
    const int percent = options ? QuantilePercent(options.value().q) : 50;
    // The road takes the model's files from here instead of reading them
    // again. With the number of observations known, X.TMP is read without
    // counting its lines first, and Y.TMP beside it on a thread of its own.
    obs_ = ReadObservationFlagsFile(DataFolderFile(kObservationFlagsFile)).optional();
    y_.reset();
    x_.reset();
    if (obs_) {
      const int N = static_cast<int>(obs_->flags.size());
      std::thread yReader([this, N, path = DataFolderFile(kYFile)] { y_ = ReadVariableFile(path, N).optional(); });
      x_ = ReadVariableFile(DataFolderFile(kXFile), N).optional();
      yReader.join();
    }
    // X.TMP for another number of observations still gives the header its
    // regressors; the road then says which file does not fit.
    if (!x_) x_ = ReadVariableFile(DataFolderFile(kXFile)).optional();
    const int k = x_ ? static_cast<int>(x_->names.size()) : 0;
    Text1->setText(QuantileHeaderText(percent, k, Sel().SelectionSummary));
    Label0->setCaption(QuantileResultsTitle(percent));
    setMousePointer(0);
    show();
  }

  using Work = LongWork<QuantileRun, std::string>;

  // On the worker: the elapsed working time in whole seconds, counted from
  // the first call for the life of the form, as Label3's next caption;
  // false once Cancel was pressed.
  bool UpdateWorkingTime(Work::Task& task) {
    const Clock::time_point now = Clock::now();
    if (!timeStarted_) {
      timeStarted_ = true;
      firstCall_ = now;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - firstCall_).count();
    if (seconds != shownSeconds_ && working_) {
      shownSeconds_ = seconds;
      task.report("Working time:" + NumToText(static_cast<double>(seconds)));
    }
    return !task.cancelled();
  }

  void Start() {
    Command1->setEnabled(false);
    Command1->setCaption("Working");
    setMousePointer(11);
    QuantileRoadSettings settings;
    settings.showVarianceMatrix = in_.showVarianceMatrix;
    settings.missingCode = S().MissingValueCode;
    if (x_) settings.x = &*x_;
    if (obs_) settings.obs = &*obs_;
    if (y_) settings.y = &*y_;
    sampleResiduals_.reset();
    work_.Start({Command1, Command4},
                [this, settings](Work::Task& task) mutable {
                  settings.lp.progress = [this, &task] { return UpdateWorkingTime(task); };
                  settings.progress = [this, &task] { return UpdateWorkingTime(task); };
                  settings.stage = [this, &task](const char* text) {
                    working_ = std::string(text) == "Working";
                    task.report(text);
                  };
                  QuantileRun run = RunQuantileRegression(std::filesystem::path(kDataFolder), settings);
                  working_ = false;
                  return run;
                },
                {.progress = [this](const std::string& caption) { Label3->setCaption(caption); },
                 .beat = {},
                 .finished = [this](QuantileRun&& run) { Guarded([this, &run] { ShowRun(run); }); }});
  }

  void ShowRun(QuantileRun& run) {
    sampleResiduals_ = std::move(run.sampleResiduals);
    setMousePointer(0);
    if (work_.Cancelled()) {
      // Pressed during the run: now that nothing reads the files, the
      // selection restarts as Cancel does.
      ui::Post([] { RestartVariableSelection(); });
      return;
    }
    std::string text = Text1->text();
    if (!run.inputsRead) {
      text += run.inputError + "\r\n";
    } else {
      text += run.note + run.printed.text;
    }
    Text1->setText(text);
    for (const std::string& name : run.unwritten) model_forms::ReportUnwritten(name);
    // Without its hand-over set in place the post-estimation menu would work
    // on the files of the estimation before: the run leads back as a failed
    // one does.
    if (!run.completed() || !run.unwritten.empty()) Command4->setCaption("Cancel");
    // The run's stage is over, however it ended.
    Label3->setCaption("");
    Command1->setVisible(false);
    Command2->setVisible(false);
    Command4->setVisible(true);
    // The results take the stage caption's place: the label, painted over
    // the box, would hide its last lines and its scroll bar.
    Label3->setVisible(false);
    Text1->setHeight(Label3->top() + Label3->height() - Text1->top());
    // An estimation that cannot go on says why at the end of the text: it
    // is brought into view.
    if (!run.completed()) Text1->setSelStart(static_cast<int>(Text1->text().size()));
  }

  void Continue() {
    setMousePointer(11);
    if (!WriteSessionText(DataFolderFile(kSessionTextFile), "\r\n" + Text1->text()))
      model_forms::ReportUnwritten(kSessionTextFile);
    setMousePointer(0);
    if (Command4->caption() == "Cancel") {
      RestartVariableSelection();
      return;
    }
    ShowQuantile6(in_, sampleResiduals_);
  }

  Control *Label0, *Text1, *Label3, *Command1, *Command2, *Command4;
  QuantileInputs in_;
  // The residuals of the run, for the density form.
  std::optional<NamedSeries> sampleResiduals_;
  std::optional<SeriesSet> x_;  // X.TMP as read for the header
  std::optional<ObservationFlagsFile> obs_;
  std::optional<SeriesSet> y_;
  // The working time's count, kept by the worker while it runs.
  bool working_ = false;
  bool timeStarted_ = false;
  Clock::time_point firstCall_{};
  long long shownSeconds_ = -1;
  // Last, so that it goes first: a run still going stops before the files it reads do.
  Work work_;
};

}  // namespace

void ShowQuantile5(const QuantileInputs& in) {
  ShowMainForm("Quantile5", [in] { return std::make_unique<Quantile5>(in); });
}

}  // namespace tav

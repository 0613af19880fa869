// The forms of SHAPESER and SHAPEIND. The statistic and the bootstrap run
// as the forms' long work (forms/long_work.h): the kernel's rows and the
// bootstrap's blocks of replicates are shared out over every core, the
// navigating buttons stay disabled until the result is delivered, and
// "Stop bootstrap" raises the work's cancel flag, which the bootstrap reads
// before each block.
#include "icm/shapeser/icm_test_forms.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "forms/results_box.h"
#include "icm/shapeser/icm_input.h"
#include "num/core/block_pool.h"
#include "num/icm/icm_statistic.h"
#include "num/icm/icm_wild_bootstrap.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/icm/wsicm_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// What the four forms share for the program's run.
struct IcmTestSession {
  IcmTestSetup setup;
  std::string resultText;  // the model, then every test and the last bootstrap
  bool testConducted = false;
  bool ready = false;  // the sample is loaded and the test can be started
  IcmInput input;
  // The same values as kDefaults of the options form; the two have to be changed together.
  double c = 5, alpha = .5, gamma = .9;
  // Stays 0 for the ICM test; the WICM options form sets it from the sample size and alpha.
  int lags = 0;
  IcmTest test;  // of the last statistic that could be formed
  std::unique_ptr<BlockPool> pool;

  bool series() const { return setup.program == IcmProgram::Series; }
  // Step 3 is WICM_TS_Frm3 for the series program and ICM_IID_Frm3 for the other. IcmStartFormName
  // spells out the names of step 1, so a changed prefix has to be changed there too.
  std::string FormName(int step) const { return (series() ? "WICM_TS_Frm" : "ICM_IID_Frm") + std::to_string(step); }
  // The pool is made at the first call, which comes from inside the statistic's long work, and
  // then serves the bootstrap as well. There is no lock, so it relies on one long work running at
  // a time. A positive worker count in the setup overrides the default.
  BlockPool* Pool() {
    if (!pool) pool = std::make_unique<BlockPool>(setup.workers > 0 ? setup.workers : BlockPool::DefaultWorkers(256));
    return pool.get();
  }
};
using SessionPtr = std::shared_ptr<IcmTestSession>;

std::string Trim(const std::string& s) { return std::string(TrimBlanks(s)); }

// The text box's CR LF lines, for the session text's appender, which ends
// each line itself.
std::vector<std::string> IcmTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      return lines;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
}

// Base of the four steps: it holds the shared session, the title bar, helpers for the controls,
// and the hold that saves the results if the user closes the frame. A derived form moves on
// through ShowStep, which lifts that hold first.
class IcmForm : public ui::Form {
 protected:
  // The Form base is initialised before s_, so the session can still be read for the name there;
  // after the move into s_ the parameter is empty and the body must use s_.
  IcmForm(SessionPtr session, int step, const std::string& title)
      : Form(session->FormName(step)), s_(std::move(session)), title_(title) {
    move(0, 0, 9360, 6630);
    setFontName("Arial");
    setFontSize(9);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9360, 375);
    Label0->setCaption(title_);
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
      setLeft(0);
      setTop(0);
    };
    // The outcome is dropped here because the frame is closing anyway; only Leave can react to a
    // failed append by staying on the form.
    kept_.Hold([this] { (void)AppendResults(); });
  }
  // Makes a read-only box for output. The boxes the user types in are added directly, without the
  // lock.
  Control& TextBox(const std::string& name, double left, double top, double width, double height, Control* frame) {
    Control& t = add(Kind::TextBox, name, left, top, width, height, frame);
    t.setMultiLine(true);
    t.setScrollBars(3);
    t.setLocked(true);
    return t;
  }
  Control& Button(const std::string& name, const std::string& caption, double left, double top, double width,
                  Control* frame = nullptr) {
    Control& b = add(Kind::CommandButton, name, left, top, width, 495, frame);
    b.setCaption(caption);
    return b;
  }
  const char* Name() const { return IcmTestName(s_->setup.program); }

  // Done at the start form appends the results of the tests conducted; the
  // frame's close on any step too.
  bool AppendResults() {
    // With no test conducted there is nothing to save, and true lets the caller leave.
    if (!s_->testConducted) return true;
    std::vector<std::string> lines{
        "", std::string(Name()) + " test results for the correctness of the model specification", ""};
    // The heading is followed by the whole session text, so the model's description and the
    // results of each test go out in one append.
    for (std::string& line : IcmTextLines(s_->resultText)) lines.push_back(std::move(line));
    if (AppendSessionLines(DataFolderFile(kSessionTextFile), lines)) return true;
    ShowMessage("The results could not be appended to TAVOLIN.DAT/OUTPUT.TMP. They are still shown here.", 0,
                ProgramName());
    return false;
  }

  // Another step carries the results on.
  void ShowStep(int step) {
    // The hold has to be lifted before the next form is shown; otherwise moving between steps
    // would count as leaving and append the results too early, and again at the end.
    kept_.Release();
    ShowFormByName(s_->FormName(step));
  }

  SessionPtr s_;
  std::string title_;
  Control* Label0;
  KeptOnLeaving kept_{*this};
};

// Step 1: the model to be tested.
class IcmStartForm : public IcmForm {
 public:
  explicit IcmStartForm(const SessionPtr& session)
      : IcmForm(session, 1,
                session->series() ? " Weighted Integrated Conditional Moment (WICM) test"
                                  : " Integrated Conditional Moment (ICM) test ") {
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9120, 6000);
    Frame1->setCaption("Model to be tested for misspecification");
    Text1 = &TextBox("Text1", 120, 300, 8880, 4980, Frame1);
    Command1 = &Button("Command1", "Cancel", 120, 5400, 1800, Frame1);
    Command2 = &Button("Command2", "Continue", 7200, 5400, 1800, Frame1);
    Command1->onClick = [this] { Leave(); };
    // Continue goes round to this form again with the results.
    Command2->onClick = [this] { ShowStep(2); };
    onLoad = [this] { Load(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Command2->setEnabled(false);
    // An empty result text marks the first visit. On later visits the files are not read again, so
    // the sample and the results gathered so far survive the round through the steps.
    if (s_->resultText.empty()) {
      s_->testConducted = false;
      // The folder itself is passed, since ReadIcmInput joins the file names to it.
      s_->input = ReadIcmInput(s_->setup.program, DataFolderFile("."));
      s_->ready = s_->input.failure.empty();
      s_->resultText = IcmStartText(s_->setup.program, s_->input);
    } else if (s_->testConducted) {
      Command1->setCaption("Done");
    }
    Text1->setText(s_->resultText);
    // After a failed load the text box shows the reason and Continue stays disabled, so the later
    // steps can count on a loaded sample of at least two observations.
    Command2->setEnabled(s_->ready);
  }

  void Leave() {
    // A failed append keeps the form open with the results on it, so the user can still read them
    // or try again.
    if (!AppendResults()) return;
    // The results are already written at this point; the hold is lifted so that the end of the
    // module does not append them a second time.
    kept_.Release();
    EndModule();
  }

  Control *Frame1, *Text1, *Command1, *Command2;
};

// Step 2: the options.
class IcmOptionsForm : public IcmForm {
 public:
  explicit IcmOptionsForm(const SessionPtr& session)
      : IcmForm(session, 2, session->series() ? " WICM test options" : " Select the ICM integration range") {
    Frame2 = &add(Kind::Frame, "Frame2", 120, 480, 9120, 6000);
    Frame2->setCaption(s_->series() ? "WICM  test option" : "ICM test option");
    Picture1 = &add(Kind::Label, "Picture1", 240, 300, 8640, 2900, Frame2);
    Picture1->setWordWrap(true);
    Picture1->setCaption(Explanation());
    Command5 = &Button("Command5", "Cancel/Done", 120, 5400, 1800, Frame2);
    Command4 = &Button("Command4", "Continue", 7200, 5400, 1800, Frame2);
    // The WICM test asks for c, alpha and gamma, in that order in boxes_. The ICM test asks for c
    // alone, so its other two entries stay null and the loops over boxes_ test for that.
    if (s_->series()) {
      Frame2b = &add(Kind::Frame, "Frame2b", 240, 3300, 8640, 1920, Frame2);
      Frame2b->setCaption("Options");
      const char* labels[] = {"Change c:", "Change alpha:", "Change gamma:"};
      const char* labelNames[] = {"Label2", "Label1", "Label4"};
      const char* names[] = {"cText", "alphaText", "GammaText"};
      for (int i = 0; i < 3; ++i) {
        Control& l = add(Kind::Label, labelNames[i], 240, 360 + 480 * i, 3000, 300, Frame2b);
        l.setCaption(labels[i]);
        boxes_[i] = &add(Kind::TextBox, names[i], 3360, 330 + 480 * i, 1500, 345, Frame2b);
      }
    } else {
      Label4 = &add(Kind::Label, "Label4", 240, 4500, 8640, 600, Frame2);
      Label4->setCaption("Note that the small sample power of the ICM test is sensitive to the choice of 'c' !");
      Label4->setForeColor(ui::Rgb(192, 0, 0));
      Label4->setBackColor(ui::Rgb(255, 255, 255));
      Label4->setBorderStyle(1);
      Label4->setWordWrap(true);
      Label2 = &add(Kind::Label, "Label2", 2040, 5475, 3600, 300, Frame2);
      Label2->setCaption("Change c (c = 5 is default): ");
      boxes_[0] = &add(Kind::TextBox, "Text2", 5640, 5445, 1200, 345, Frame2);
    }
    // Cancel/Done ends nothing itself: it goes back to step 1, where the results are appended and
    // the module is left.
    Command5->onClick = [this] { ShowStep(1); };
    Command4->onClick = [this] { Continue(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* b : boxes_)
        if (b != nullptr) ApplyListFont(*b);
      // Each load puts the defaults back in the boxes, whatever was chosen for the previous test.
      for (int i = 0; i < 3; ++i)
        if (boxes_[i] != nullptr) boxes_[i]->setText(kDefaults[i]);
      if (!s_->series()) s_->c = 5;
    };
  }

 private:
  // In the order of boxes_: c, alpha, gamma.
  static constexpr const char* kDefaults[3] = {"5", "0.5", "0.9"};

  std::string Explanation() const {
    if (s_->series())
      return "Vanter's WICM test is based on the weighted sum over p = 1, "
             "..., Ln of gamma^p times the integral over [-c,c] in every coordinate of tau(1), ..., tau(p) of "
             "|(n-Ln)^(-1/2) sum over t = Ln+1, ..., n of U(t) exp(i(tau(1)'Z(t-1) + ... + tau(p)'Z(t-p)))|^2, "
             "where U(t) are the least squares residuals, Z(t) is a vector of bounded transformations of the "
             "standardized dependent and exogenous variables, Ln = [n^alpha], and c > 0, 0 < alpha <= 1/2 and "
             "0 < gamma < 1 are chosen constants (defaults c = 5, alpha = 0.5, gamma = 0.9).";
    return "Vanter's ICM test is based on the integral over [-c,c] in "
           "every coordinate of tau of |n^(-1/2) sum over j = 1, ..., n of U(j) exp(i tau'Z(j))|^2 with respect "
           "to the uniform distribution on that cube, where U(j) are the least squares residuals, Z(j) is a "
           "vector of bounded transformations of the standardized explanatory variables, and c > 0 is a chosen "
           "constant (default c = 5).";
  }

  // Checks the boxes in turn. A value out of range puts that box back to its default and stays on
  // the form, so the user sees the value before clicking Continue again. For the WICM test nothing
  // is stored until all three values and the lag count have passed, so a refused entry leaves the
  // session's settings as they were.
  void Continue() {
    const std::optional<double> c = ReadOptionBox(*boxes_[0], kDefaults[0]);
    if (!c) return;
    // Written as a negated comparison so that a NaN is refused too; isfinite then takes out
    // infinity.
    if (!(*c > 0) || !std::isfinite(*c)) return boxes_[0]->setText(kDefaults[0]);
    if (!s_->series()) {
      s_->c = *c;
      return ShowStep(3);
    }
    const std::optional<double> alpha = ReadOptionBox(*boxes_[1], kDefaults[1]);
    if (!alpha) return;
    // The upper end is allowed: alpha = 0.5 passes, 0.51 does not.
    if (!(*alpha > 0) || *alpha > .5) return boxes_[1]->setText(kDefaults[1]);
    const std::optional<double> gamma = ReadOptionBox(*boxes_[2], kDefaults[2]);
    if (!gamma) return;
    // Both ends are excluded, so 0 and 1 are refused as well as anything beyond them.
    if (!(*gamma > 0) || !(*gamma < 1)) return boxes_[2]->setText(kDefaults[2]);
    const int n = s_->input.sample.n();
    const int lags = IcmLagCount(n, *alpha);
    // The statistic sums over t = Ln+1, ..., n, and at least two terms must remain. With 10 lags a
    // sample of 12 passes and one of 11 is refused.
    if (n - lags < 2) {
      ShowMessage("The WICM test needs at least Ln + 2 =" + NumToText(lags + 2) + " observations, and the sample has" +
                      NumToText(n) + ". Choose a smaller alpha.",
                  0, ProgramName());
      return;
    }
    s_->c = *c;
    s_->alpha = *alpha;
    s_->gamma = *gamma;
    s_->lags = lags;
    ShowStep(3);
  }

  Control *Frame2, *Picture1, *Command5, *Command4, *Frame2b = nullptr, *Label4 = nullptr, *Label2 = nullptr;
  Control* boxes_[3] = {nullptr, nullptr, nullptr};
};

// Step 3: the statistic and the upper bounds of its critical values.
class IcmStatisticForm : public IcmForm {
 public:
  explicit IcmStatisticForm(const SessionPtr& session)
      : IcmForm(session, 3,
                std::string(" Conduct the ") + IcmTestName(session->setup.program) +
                    " test, using upper bounds of the critical values") {
    Frame3 = &add(Kind::Frame, "Frame3", 120, 480, 9120, 6000);
    Frame3->setCaption(std::string("Conduct the ") + Name() + " test");
    Text3 = &TextBox("Text3", 120, 300, 8880, 4980, Frame3);
    // An invisible marker: only its top is used, to shorten the text box while the progress frame
    // is shown.
    Text3bottom = &add(Kind::Label, "Text3bottom", 120, 4260, 8880, 60, Frame3);
    Text3bottom->setVisible(false);
    Frame3b = &add(Kind::Frame, "Frame3b", 120, 4380, 8880, 900, Frame3);
    Frame3b->setCaption(std::string("Progress in calculating the ") + Name() + " test statistic");
    Frame3b->setVisible(false);
    Progress = &add(Kind::Label, "Progress", 240, 330, 8400, 375, Frame3b);
    Progress->setCaption("Done: 0%");
    Command9 = &Button("Command9", s_->series() ? "Other options/Done" : "Other option for c", 120, 5400, 2400, Frame3);
    Command10 = &Button("Command10", "Bootstrap  p-values", 3480, 5400, 2400, Frame3);
    Command10->setVisible(false);
    Command8 = &Button("Command8", "Conduct the test", 6600, 5400, 2400, Frame3);
    Command9->onClick = [this] { ShowStep(2); };
    Command10->onClick = [this] { ShowStep(4); };
    Command8->onClick = [this] { Conduct(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text3);
      Text3->setText(IcmOptionsText(s_->setup.program, s_->c, s_->alpha, s_->lags, s_->gamma));
    };
  }

 private:
  // Starts the statistic as long work and returns at once; the outcome arrives in Done. Until then
  // the progress frame takes the lower part of the text box, and the buttons that could change the
  // options are out of reach.
  void Conduct() {
    Command9->setEnabled(false);
    if (!s_->series()) Command9->setVisible(false);
    // The box shrinks from 4980 to 4260 - 300 = 3960, which clears the progress frame at 4380.
    Text3->setHeight(Text3bottom->top() - Text3->top());
    Frame3b->setVisible(true);
    Command8->setEnabled(false);
    setMousePointer(11);
    // The ICM test has no lags, so 0 is passed whatever the session holds.
    const IcmSettings settings{s_->c, s_->series() ? s_->lags : 0, s_->gamma};
    work_.Start({Command8, Command9, Command10},
                [session = s_, settings, rows = rows_](LongWork<IcmTest>::Task&) {
                  return ComputeIcmTest(session->input.sample, settings, session->Pool(), rows.get());
                },
                {.progress = {}, .beat = [this] { ShowProgress(); }, .finished = [this](IcmTest&& t) { Done(t); }});
  }

  void ShowProgress() {
    const int n = s_->input.sample.n();
    const IcmSettings settings{s_->c, s_->series() ? s_->lags : 0, s_->gamma};
    // The total has to be worked out from the same settings as in Conduct, or the percentage would
    // not end at 100. With 50 of 200 units counted the label reads 25%; max keeps a total of 0
    // from being divided by.
    const int total = IcmKernel::Work(n, settings);
    Progress->setCaption("Done: " + Trim(FormatNum(100.0 * rows_->load() / std::max(total, 1), "###0")) + "%");
  }

  void Done(IcmTest& test) {
    setMousePointer(0);
    std::string text = Text3->text() + kCrLf;
    // The denominator has to be positive because the ratio is reported here and the bootstrap
    // later divides every replicate by it.
    const bool formed = test.statistic.status == NumericStatus::Success && test.statistic.denominator > 0;
    if (!formed) {
      // Broken where the box ends, as the box does not break lines itself.
      text += WrapForTextBox(*Text3, std::string("The ") + Name() +
                                         " test cannot be computed: the derivatives of the regression function are "
                                         "linearly dependent, or the estimated mean of the statistic is not positive.");
      Text3->setText(text);
    } else {
      const IcmStatisticText lines = IcmStatisticLines(s_->setup.program, test.statistic.ratio());
      text += lines.result;
      Text3->setText(text);
      // The session text gets the options and the result but not the advice, which is shown on
      // this form only. It is added to, not replaced, so tests with different options follow one
      // another.
      s_->resultText += kCrLf + kCrLf + text + kCrLf;
      Text3->setText(text + lines.advice);
      Text3->setSelStart(static_cast<int>(Text3->text().size()));
      // Kept for the bootstrap, which needs the kernel and the statistic of this test. A test that
      // could not be formed leaves the earlier one in place.
      s_->test = std::move(test);
    }
    Command8->setVisible(false);
    Frame3b->setVisible(false);
    // Back to the full height: 4380 + 900 - 300 = 4980.
    Text3->setHeight(Frame3b->top() + Frame3b->height() - Text3->top());
    if (formed) {
      // The bootstrap button takes the place of the button just hidden. It is offered only for a
      // test that was formed, and it is the one way to step 4, so the bootstrap can count on a
      // kernel.
      Command10->move(Command8->left(), Command8->top(), Command8->width(), Command8->height());
      Command10->setVisible(true);
    }
    Command9->setEnabled(true);
    Command9->setVisible(true);
    Command9->setCaption(s_->series() ? "Other options" : "Other option for c");
    s_->testConducted = true;
  }

  Control *Frame3, *Text3, *Text3bottom, *Frame3b, *Progress, *Command8, *Command9, *Command10;
  std::shared_ptr<std::atomic<int>> rows_ = std::make_shared<std::atomic<int>>(0);
  LongWork<IcmTest> work_;
};

// Step 4: the wild bootstrap.
class IcmBootstrapForm : public IcmForm {
 public:
  explicit IcmBootstrapForm(const SessionPtr& session)
      : IcmForm(session, 4, " Bootstrap p-values and critical values") {
    Frame4 = &add(Kind::Frame, "Frame4", 120, 480, 9120, 6000);
    Frame4->setCaption("Compute bootstrap p-values");
    Text4 = &TextBox("Text4", 120, 300, 8880, 3900, Frame4);
    // A marker like Text3bottom, here for the height of the text box during the bootstrap.
    Text4Bottom = &add(Kind::Label, "Text4Bottom", 120, 4200, 8880, 60, Frame4);
    Text4Bottom->setVisible(false);
    Frame4b = &add(Kind::Frame, "Frame4b", 120, 4320, 8880, 960, Frame4);
    Frame4b->setCaption("Enter the bootstrap sample size (default  = 500)");
    Text5 = &add(Kind::TextBox, "Text5", 240, 360, 1500, 345, Frame4b);
    Label3 = &add(Kind::Label, "Label3", 1920, 390, 4200, 300, Frame4b);
    Label3->setCaption("<- change it, and/or click OK");
    Command11 = &Button("Command11", "OK", 7200, 300, 1500, Frame4b);
    // Lies in the same place as Frame4b; the size entry is hidden before the progress is shown.
    Frame4c = &add(Kind::Frame, "Frame4c", 120, 4320, 8880, 960, Frame4);
    Frame4c->setCaption("Bootstrap progress");
    Frame4c->setVisible(false);
    Progress2 = &add(Kind::Label, "Progress2", 240, 300, 4200, 375, Frame4c);
    PValueLabel = &add(Kind::Label, "PValueLabel", 4560, 300, 4200, 375, Frame4c);
    PValueLabel->setVisible(false);
    Command13 = &Button("Command13", s_->series() ? "Other options" : "Other option for c", 120, 5400, 2400, Frame4);
    Command3 = &Button("Command3", "Stop bootstrap", 3480, 5400, 2400, Frame4);
    Command3->setVisible(false);
    Command14 = &Button("Command14", "Conduct the bootstrap", 6600, 5400, 2400, Frame4);
    // Disabled until OK has accepted a sample size.
    Command14->setEnabled(false);
    Command13->onClick = [this] { ShowStep(2); };
    Command11->onClick = [this] { AcceptSize(); };
    Command14->onClick = [this] { Conduct(); };
    Command3->onClick = [this] { Stop(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text4);
      ApplyListFont(*Text5);
      // The box starts from the session text, which is why Done can later replace that text with
      // the contents of the box without losing earlier results.
      Text4->setText(s_->resultText);
      Text5->setText("500");
    };
  }

 private:
  void AcceptSize() {
    const std::optional<double> r = ReadCountBox(*Text5, "500");
    if (!r) return;
    // Rounded before it is tested, so 0.4 becomes 0 and is refused, while 499.6 becomes 500.
    const double b = std::nearbyint(*r);
    if (!(b > 0)) return Text5->setText("500");
    // This test comes before the conversion to int, so a huge or infinite entry never reaches the
    // cast.
    if (b > 32767) {
      ShowMessage("The bootstrap sample size is at most 32767.", 0, ProgramName());
      return Text5->setText("500");
    }
    replicates_ = static_cast<int>(b);
    Text5->setText(Trim(NumToText(b)));
    Command14->setEnabled(true);
    Frame4b->setVisible(false);
    // The text box takes over the room of the hidden entry frame: 4320 + 960 - 300 = 4980.
    Text4->setHeight(Frame4b->top() + Frame4b->height() - Text4->top());
    Text4->setText(Text4->text() + kCrLf + "Chosen bootstrap sample size: " + Text5->text() + kCrLf);
    Text4->setSelStart(static_cast<int>(Text4->text().size()));
  }

  // Shows the progress frame in place of the size entry, draws the seed and starts the replicates
  // as long work. Only Stop bootstrap is left to click until Done receives the run.
  void Conduct() {
    Command14->setEnabled(false);
    Command13->setEnabled(false);
    Frame4b->setVisible(false);
    Frame4c->setVisible(true);
    Text4->setHeight(Text4Bottom->top() - Text4->top());
    PValueLabel->setCaption("");
    PValueLabel->setVisible(false);
    Command3->setVisible(true);
    Command3->setEnabled(true);
    // A seed function in the setup takes precedence and makes a run repeatable; otherwise a fresh
    // seed is drawn. It is kept in seed_ because Done prints it with the results.
    seed_ = s_->setup.seed ? s_->setup.seed() : FreshSeed();
    // Cleared before the work starts, so that the progress line counts this run's replicates only.
    done_->store(0);
    work_.Start({Command13, Command14},
                [session = s_, seed = seed_, b = replicates_, done = done_](LongWork<IcmBootstrapRun>::Task& task) {
                  // The reference stays valid because the captured session owns the test, and no
                  // new test can replace it while the navigating button is disabled.
                  const IcmTest& t = session->test;
                  return RunIcmBootstrap(session->input.sample, *t.kernel, t.statistic, seed, b, session->Pool(),
                                         task.cancelFlag(), done.get(), session->setup.bootstrap);
                },
                {.progress = {},
                 .beat =
                     [this] {
                       Progress2->setCaption("Bootstraps done: " + Trim(NumToText(done_->load())) + " of " +
                                             Trim(NumToText(replicates_)));
                     },
                 .finished = [this](IcmBootstrapRun&& run) { Done(run); }});
  }

  // Only asks for the end: blocks already begun are completed, and the run then reaches Done in
  // the usual way, marked as stopped, with the replicates finished so far. The button is disabled
  // as one request is enough.
  void Stop() {
    work_.Cancel();
    Command3->setEnabled(false);
    Frame4c->setCaption("Bootstrap will be terminated once the current bootstraps are completed");
  }

  // Turns the run into text for the box and the session. It serves a complete run and a stopped
  // one alike; the result text is told which it was and how many replicates had been chosen.
  void Done(const IcmBootstrapRun& run) {
    const IcmStatistic& st = s_->test.statistic;
    std::vector<double> statistics;
    statistics.reserve(run.values.size());
    // Each replicate is divided by the test's own denominator and rounded to two decimals: 3.456
    // over 2 is 1.728 and becomes 1.73. The p-value comes from the run itself, not from these
    // rounded values.
    for (double w : run.values) statistics.push_back(std::round(100 * w / st.denominator) / 100);
    PValueLabel->setCaption(IcmBootstrapPValueLine(run.finished, run.pValue()));
    PValueLabel->setVisible(run.finished > 0);
    std::string text = Text4->text();
    text += IcmBootstrapResultText(s_->setup.program, s_->setup.bootstrap, replicates_, run.stopped, run.pValue(),
                                   statistics, s_->input.sample);
    text += "Seed of the bootstrap's random numbers =" + NumToText(seed_) + kCrLf;
    Text4->setHeight(Frame4c->top() + Frame4c->height() - Text4->top());
    Frame4c->setVisible(false);
    Text4->setText(text);
    Text4->setSelStart(static_cast<int>(text.size()));  // the results in view
    // Replaces the session text instead of adding to it, since the box already holds all that was
    // there before, followed by the chosen size and these results.
    s_->resultText = text + (s_->series() ? kCrLf : std::string());
    Command13->setEnabled(true);
    Command3->setVisible(false);
  }

  Control *Frame4, *Text4, *Text4Bottom, *Frame4b, *Text5, *Label3, *Command11, *Frame4c, *Progress2, *PValueLabel,
      *Command13, *Command3, *Command14;
  int replicates_ = 500;
  uint32_t seed_ = 0;
  // Shared with the running work, which counts in it while the form's beat reads it; atomic
  // because the two run side by side.
  std::shared_ptr<std::atomic<int>> done_ = std::make_shared<std::atomic<int>>(0);
  LongWork<IcmBootstrapRun> work_;
};

}  // namespace

// Gives the same name as FormName(1) without needing a session.
const char* IcmStartFormName(IcmProgram program) {
  return program == IcmProgram::Series ? "WICM_TS_Frm1" : "ICM_IID_Frm1";
}

// The four factories capture one session, so a form built later finds the input, options, last
// test and results of the steps before it. The setup is copied into the session before any name is
// formed, because FormName depends on the program.
void RegisterIcmTestForms(const IcmTestSetup& setup) {
  auto session = std::make_shared<IcmTestSession>();
  session->setup = setup;
  ui::RegisterForm(session->FormName(1), [session] { return std::make_unique<IcmStartForm>(session); });
  ui::RegisterForm(session->FormName(2), [session] { return std::make_unique<IcmOptionsForm>(session); });
  ui::RegisterForm(session->FormName(3), [session] { return std::make_unique<IcmStatisticForm>(session); });
  ui::RegisterForm(session->FormName(4), [session] { return std::make_unique<IcmBootstrapForm>(session); });
}

}  // namespace tav

// MEDICM4: the ICM test of the median or quantile regression at the
// parameter values of BETAMED.TMP, and the ICM estimation that minimises
// the statistic inside the bounds of MEDBOUND.TMP.
//
// Each test run and each estimation appends its own text to OUTPUT.TMP (the
// first one of a form also the description of the model above it), so that
// "Again" adds only the run it makes. The estimation runs as the form's long
// work; a run that the simplex did not bring to convergence is reported as
// such and never with a test conclusion.
#include <filesystem>
#include <memory>

#include "common/dates.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "common/session_header.h"
#include "common/simplex_stopping.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/quantile_icm_files.h"
#include "files/write_failure.h"
#include "forms/long_work.h"
#include "forms/simplex_options.h"
#include "icm/SHAPEMED/shapemed_forms.h"
#include "num/icm/quantile_icm.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/icm/quantile_icm_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Runs the ICM test at stored parameter values and, once a test has been made, estimates the
// parameters by minimising the statistic. Loading reads five work files into members, checks that
// their sizes agree and builds the description of the model. A test is computed inside the click
// handler; an estimation runs as long work on its own copy of the data and comes back through
// ShowIteration and Estimated. Estimated writes the parameters and options to the work files, from
// which the next estimation or a reload through "Oops" starts. Texts reach the session file
// through Append, which sends the description ahead of the first one.
std::string StampLine(const char* what) { return std::string(what) + " " + TodayText() + " Time: " + NowTimeText(); }

// The lines of a text with CR LF line ends, for the session text's appender.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  // A line end closes a line and opens none: "a", CR LF, CR LF, "b" gives "a", an empty line and
  // "b", while "a" followed by CR LF gives "a" alone. An empty text gives no lines.
  while (from < text.size()) {
    const size_t end = text.find("\r\n", from);
    // The last line may come without a line end; what is left is then taken whole.
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// The progress of the estimation: the simplex's counter, its lowest value and that vertex.
struct IcmSimplexNote {
  double iteration = 0, best = 0;
  // A copy of the vertex, so that the note can be shown later without reaching into the simplex
  // while it goes on.
  std::vector<double> point;
};

// The row of buttons under the texts, its bottom inside the frame's client
// area (6690 twips high).
constexpr double kButtonRow = 6180;

// The visible buttons follow the state of the work: "Continue" becomes "Again" after a test,
// "Done" takes the place of "Cancel", and "ICM estimation" is enabled. Starting an estimation
// hides the test button, which stays hidden until the form is built anew.
class Medicm4 : public ui::Form {
 public:
  explicit Medicm4(ShapemedInputs in) : Form(kShapemedTestForm), in_(in) {
    move(0, 0, 9480, 6900);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" ICM estimation and test options");
    Label1 = &add(Kind::Label, "Label1", 120, 420, 9240, 300);
    Label1->setCaption("Median regression model:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 720, 9240, 2400);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Label8 = &add(Kind::Label, "Label8", 120, 3180, 3000, 480);
    Label8->setWordWrap(true);
    Label8->setCaption("Weight function options (highlighted option is chosen):");
    List2 = &add(Kind::ListBox, "List2", 120, 3660, 3000, 420);
    // The order is a code: index 0 is the exponential weight and index 1 the other, in the options
    // file as well as in ReadSettings and Estimated. Reordering the items would change the meaning
    // of stored options.
    List2->setItems({"exp(.)", "sin(.)+cos(.)"});
    Label2 = &add(Kind::Label, "Label2", 3240, 3180, 4440, 840);
    Label2->setWordWrap(true);
    Label3 = &add(Kind::Label, "Label3", 7800, 3420, 480, 300);
    Label3->setCaption("c =");
    c = &add(Kind::TextBox, "c", 8280, 3375, 1080, 345);
    Label6 = &add(Kind::Label, "Label6", 3240, 4080, 4440, 840);
    Label6->setWordWrap(true);
    Label6->setCaption(
        "The integral w.r.t. the probability measure 'mu' will be computed using Monte Carlo integration, on the "
        "basis of 'm' random drawings from the probability measure 'mu'. You may change 'm' now:");
    Label7 = &add(Kind::Label, "Label7", 7800, 4320, 480, 300);
    Label7->setCaption("m =");
    m = &add(Kind::TextBox, "m", 8280, 4275, 1080, 345);
    Label4 = &add(Kind::Label, "Label4", 120, 4980, 7560, 1200);
    Label4->setWordWrap(true);
    Label4->setVisible(false);
    Label4->setCaption(
        "The objective function of the ICM estimator will be minimized using the simplex method of Nelder and "
        "Mead. Only the p% smallest (in absolute value) residuals will be adjusted, since these residuals will "
        "likely change signs. After the simplex iteration has been completed, it will be checked whether the "
        "other residuals have changed signs. This procedure will speed up the computations. You may change p now:");
    Label5 = &add(Kind::Label, "Label5", 7800, 5460, 480, 300);
    Label5->setCaption("p =");
    Label5->setVisible(false);
    p = &add(Kind::TextBox, "p", 8280, 5415, 1080, 345);
    p->setVisible(false);
    Label11 = &add(Kind::Label, "Label11", 120, 4140, 3000, 300);
    Label11->setForeColor(kTextRed);
    // This hint and Label10 start at the same spot, so the two must not be visible together;
    // Estimation hides this one before Label10 can appear.
    Label11->setCaption("Change values and click 'Again'");
    Label11->setVisible(false);
    Label10 = &add(Kind::Label, "Label10", 120, 4140, 3000, 780);
    Label10->setWordWrap(true);
    // The values the last estimation reached, genuine ICM estimators or not,
    // as the headings of the text name them.
    Label10->setCaption("If you click 'Again', you can redo the ICM estimation starting from its last values");
    Label10->setVisible(false);
    // The short captions leave the simplex button the room its caption needs.
    Command2 = &add(Kind::CommandButton, "Command2", 120, kButtonRow, 975, 495);
    Command2->setCaption("Cancel");
    Command3 = &add(Kind::CommandButton, "Command3", 120, kButtonRow, 975, 495);
    Command3->setCaption("Done");
    Command3->setVisible(false);  // in Cancel's place once a test is done
    Command5 = &add(Kind::CommandButton, "Command5", 1200, kButtonRow, 975, 495);
    Command5->setCaption("Oops");
    Command5->setVisible(false);
    Command6 = &add(Kind::CommandButton, "Command6", 2280, kButtonRow, 4740, 495);
    Command6->setCaption("Simplex method: How it works, and stopping rules");
    Command6->setVisible(false);
    Command4 = &add(Kind::CommandButton, "Command4", 7080, kButtonRow, 1380, 495);
    Command4->setCaption("ICM estimation");
    // A test has to be run first; TestRun enables the button, whether or not the statistic could
    // be computed.
    Command4->setEnabled(false);
    Command1 = &add(Kind::CommandButton, "Command1", 8520, kButtonRow, 840, 495);
    Command1->setCaption("Continue");

    Command1->onClick = [this] { TestRun(); };
    Command2->onClick = [] { EndModule(); };
    Command3->onClick = [] { ReturnToPostfit(); };
    Command4->onClick = [this] { Estimation(); };
    // Builds a new form with the same quantile. After an estimation the work files hold its
    // values, so the new form tests those.
    Command5->onClick = [this] { ShowShapemedTest(in_); };
    Command6->onClick = [this] { ShowSimplexOptions(simplex_); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  static std::string Title() { return "Tavolin module " + ProgramName(); }

  // The results are read into locals and moved to the members after all five reads have succeeded.
  // The texts are then put together from the members.
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*List2);
    const auto options = ReadQuantileIcmOptions(DataFolderFile(kQuantileIcmOptionsFile));
    if (!options) EndOnReadFailure(options.failure());
    const auto b = ReadQuantileIcmParameters(DataFolderFile(kQuantileIcmParameterFile));
    if (!b) EndOnReadFailure(b.failure());
    const auto data = ReadQuantileIcmData(DataFolderFile(kQuantileIcmDataFile));
    if (!data) EndOnReadFailure(data.failure());
    const auto z = ReadQuantileIcmInstruments(DataFolderFile(kQuantileIcmInstrumentFile));
    if (!z) EndOnReadFailure(z.failure());
    const auto bounds = ReadQuantileIcmBounds(DataFolderFile(kQuantileIcmBoundsFile));
    if (!bounds) EndOnReadFailure(bounds.failure());
    options_ = *options;
    b_ = *b;
    data_ = *data;
    z_ = *z;
    bounds_ = *bounds;
    const auto K = b_.size();
    // K parameters need K columns of X and K lower bounds, and the instruments need one row for
    // each observation. When this fails the form still shows its description, but TestRun and
    // Estimation return at once, since their matrix arithmetic would not fit.
    consistent_ = data_.X.cols() == K && bounds_.lower.size() == K && z_.v.rows() == data_.y.size();
    c->setText(Trimmed(NumToText(options_.c)));
    p->setText(Trimmed(NumToText(options_.p)));
    m->setText(Trimmed(NumToText(options_.m)));
    List2->setListIndex(options_.weight);
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    // Without the user's defaults the spread rule is this program's own:
    // the objective is a step function of the parameters, rounded to single
    // precision, so a tighter rule only adds iterations on a flat piece.
    if (!std::filesystem::exists(std::filesystem::path(S().WorkFolder) / kSimplexStopFile)) simplex_.rules.r = 0.001;
    const std::string kind = in_.median() ? std::string("Median regression model:")
                                          : Whole(IcmQuantilePercent(in_.q)) + "% Quantile regression model:";
    Label1->setCaption(kind);
    std::string text = kind + kCrLf + QuantileIcmModelLine(static_cast<int>(K), in_.q) + kCrLf;
    text += "Y = " + data_.yName + kCrLf;
    for (size_t i = 0; i < data_.xNames.size(); ++i)
      text += "X(" + Whole(static_cast<double>(i + 1)) + ") = " + data_.xNames[i] + kCrLf;
    text += std::string("The null hypothesis to be tested is:") + kCrLf;
    // The median text is the general one at q = 0.5: there 2q-1 is 0 and 2.sqrt(q(1-q)) is 2 times
    // 0.5, which is 1, so that just sgn(u) remains.
    text += in_.median() ? std::string("    H0: E[sgn(u)|v] = 0 a.s.,")
                         : "    H0: E[(sgn(u) + 2q-1)/(2.sqrt(q(1-q)))|v] = 0 a.s., with q*100% =" +
                               NumToText(IcmQuantilePercent(in_.q)) + ",";
    text += kCrLf;
    text += std::string("where v is the vector of instruments, with components:") + kCrLf;
    for (size_t i = 0; i < z_.labels.size(); ++i)
      text += "v(" + Whole(static_cast<double>(i + 1)) + ") = " + z_.labels[i] + kCrLf;
    // The count of estimations tells where the values came from: 0 means they are still those of
    // the original estimation, anything else that an ICM estimation has replaced them.
    text += QuantileIcmValuesHeading(options_.estimations != 0, in_.median()) + kCrLf;
    for (Eigen::Index i = 0; i < K; ++i) text += QuantileIcmEstimateLine(static_cast<int>(i + 1), b_(i)) + kCrLf;
    text += std::string("Parameter space:") + kCrLf;
    // Runs over the bounds rather than over K, as the two sizes may differ when consistent_ is
    // false.
    for (Eigen::Index i = 0; i < bounds_.lower.size(); ++i)
      text += Trimmed(NumToText(bounds_.lower(i))) + " <= b(" + Whole(static_cast<double>(i + 1)) +
              ") <=" + NumToText(bounds_.upper(i)) + kCrLf;
    text += "Effective sample size:" + NumToText(static_cast<double>(data_.y.size())) + kCrLf;
    Text1->setText(text);
    // The description is put aside here and goes to the session file with the first run, so a form
    // that is closed without a run leaves no trace there.
    unsent_ = text;
    Label2->setCaption("The probability measure 'mu' is the probability measure of the uniform distribution on the" +
                       NumToText(static_cast<double>(z_.v.cols())) +
                       " dimensional hypercube X[-c,c]. You may change the value of c now:");
    if (!consistent_)
      ShowMessage(
          "The work files of the ICM test disagree in the number of observations or parameters. Click "
          "Done and start the ICM test again from the post-estimation menu.",
          0, Title());
  }

  // c and m as typed, or the loaded value back in a box that holds no usable one.
  bool ReadSettings(IcmTestSettings& s) {
    // The hint goes with the test's "Again"; after an estimation its own hint stands there.
    const bool again = Command1->caption() == "Again" && Command1->visible();
    const std::optional<double> cv = BoxNumber(c->text());
    // BoxNumber has already turned away infinity, so a positive and finite c is left. On a refusal
    // the loaded value returns to the box and the caller stops without computing.
    if (!cv || !(*cv > 0)) {
      c->setText(Trimmed(NumToText(options_.c)));
      c->setFocus();
      Label11->setVisible(again);
      return false;
    }
    const std::optional<double> mv = BoxNumber(m->text());
    // Rounds to the nearest whole number, a half going to the even neighbour in the default
    // rounding mode: 250.4 gives 250, 2.5 gives 2, and 0.5 gives 0, which is refused. An
    // unreadable box also counts as 0 and takes the same way out.
    const double mr = mv ? std::nearbyint(*mv) : 0;
    // The upper limit of one million bounds the number of drawings and keeps the conversion to int
    // below within range.
    if (!(mr >= 1) || mr > 1e6) {
      m->setText(Trimmed(NumToText(options_.m)));
      m->setFocus();
      Label11->setVisible(again);
      return false;
    }
    // The settings are filled in after both boxes have passed, so a return of false leaves s
    // untouched.
    s.q = in_.q;
    s.c = *cv;
    s.m = static_cast<int>(mr);
    s.weight = List2->listIndex() == 0 ? IcmWeight::Exp : IcmWeight::CosSin;
    // The seed comes from the options file and not from the clock, so two runs that differ in c
    // alone start from the same seed.
    s.seed = options_.seed;
    return true;
  }

  // Puts an empty line before the text, and before that the description if it is still waiting.
  // unsent_ is cleared after a successful append only, so that a failed one leaves the description
  // to go with the next run.
  void Append(const std::string& text) {
    if (!AppendSessionLines(DataFolderFile(kSessionTextFile), TextLines(unsent_ + kCrLf + text)))
      ShowMessage("The results could not be appended to TAVOLIN.DAT/OUTPUT.TMP. They are still shown here.", 0,
                  Title());
    else
      unsent_.clear();
  }

  // Computes the statistic at b_ with the settings typed and adds the outcome below what is
  // already shown.
  void TestRun() {
    if (!consistent_) return;
    IcmTestSettings s;
    if (!ReadSettings(s)) return;
    // The quantile and the seed do not change while the form is open, so equal c, m and weight
    // would hand the test exactly the same input. The click then just points back to the boxes.
    if (Command1->caption() == "Again" && s.c == last_.c && s.m == last_.m && s.weight == last_.weight) {
      c->setFocus();
      Label11->setVisible(true);
      return;
    }
    std::string run = kCrLf;
    run += QuantileIcmTestHeading(options_.estimations != 0, in_.median()) + kCrLf;
    run += StampLine("Computations started on:") + kCrLf;
    const QuantileIcmTest t = RunQuantileIcmTest(data_.y, data_.X, b_, z_.v, s);
    // A failed computation is still a run: its text goes to the form and the session file like
    // that of a successful one.
    if (t.status != NumericStatus::Success) {
      run += std::string(
                 "The ICM test statistic could not be computed: an integral is not a finite positive "
                 "number. Choose a smaller c.") +
             kCrLf;
    } else {
      run += QuantileIcmTestText(t, s, static_cast<int>(z_.v.cols()));
    }
    run += StampLine("Computations completed on:") + kCrLf;
    Text1->setText(Text1->text() + run);
    // Hands over this run alone. Passing the text of Text1 instead would append the description
    // and the earlier runs once more.
    Append(run);
    // Recorded after a failed computation too, so "Again" waits for a changed setting, such as the
    // smaller c that the message asks for.
    last_ = s;
    Command1->setCaption("Again");
    Label11->setVisible(true);
    Command2->setVisible(false);
    Command3->setVisible(true);
    Command4->setEnabled(true);
    c->setFocus();
  }

  // The first click opens the box for p and the next one starts the work. In between the user can
  // set p and the stopping rules.
  void Estimation() {
    if (!consistent_) return;
    Label11->setVisible(false);
    // The visibility of p serves as the memory of the first click. Nothing hides the box again, so
    // "Again" after an estimation goes straight to the next run.
    if (!p->visible()) {
      for (Control* x : {Label4, Command6, Label5, p}) x->setVisible(true);
      Label10->setVisible(false);
      p->setFocus();
      Command4->setCaption("Continue");
      return;
    }
    IcmTestSettings s;
    if (!ReadSettings(s)) return;
    const int n = static_cast<int>(data_.y.size());
    const std::optional<double> pv = BoxNumber(p->text());
    // An unreadable p counts as 0 residuals and is refused with the rest. At least one residual
    // must be adjusted, and at least one left over, as the method checks the signs of the others
    // afterwards: f has to lie between 1 and n - 1.
    const int f = pv ? AdjustedCount(*pv, n) : 0;
    if (f < 1 || f >= n) {
      p->setText(Trimmed(NumToText(options_.p)));
      p->setFocus();
      return;
    }
    // Kept for Estimated, which stores the share that was used and not what the box may hold by
    // then.
    pShare_ = *pv;
    Command1->setVisible(false);
    // The task takes its copy of the stopping rules below, so a change made during the run would
    // not reach it; Estimated turns the button on again.
    Command6->setEnabled(false);
    Label0->setCaption(" ICM estimation");
    Label1->setCaption("Wait for simplex iteration");
    std::string head = std::string("ICM estimation and testing:") + kCrLf;
    head += StampLine("Computations started on:") + kCrLf;
    Text1->setText(head);
    // Read from the file and not taken from b_, because Estimated writes its result there without
    // changing the member. This is how "Again" continues from the last values.
    const auto b = ReadQuantileIcmParameters(DataFolderFile(kQuantileIcmParameterFile));
    if (!b) EndOnReadFailure(b.failure());
    b_ = *b;
    settings_ = s;
    // The task holds the objective through a shared pointer and has copies of the start values and
    // the rules. It captures nothing of the form, so the computation does not read members that
    // the form may change meanwhile.
    auto objective = std::make_shared<IcmObjectiveData>(
        PrepareIcmObjective(data_.y, data_.X, b_, z_.v, s, f, bounds_.lower, bounds_.upper));
    const Eigen::VectorXd start = b_;
    const SimplexStoppingRules rules = simplex_.rules;
    head_ = head;
    work_.Start({Command4, Command5, Command3},
                [objective, start, rules](LongWork<QuantileIcmEstimate, IcmSimplexNote>::Task& task) {
                  // Of the simplex's messages only those of kind Iteration are passed on. The
                  // second callback lets the simplex ask whether the work has been cancelled,
                  // which is how it can stop before it converges.
                  SimplexCallbacks callbacks;
                  callbacks.progress = [&task](const SimplexProgress& pr) {
                    if (pr.kind == SimplexProgress::Kind::Iteration)
                      task.report({pr.iteration, pr.best, {pr.bestPoint.begin(), pr.bestPoint.end()}});
                  };
                  callbacks.interrupted = [&task] { return task.cancelled(); };
                  return EstimateQuantileIcm(*objective, start, rules, callbacks);
                },
                {.progress = [this](const IcmSimplexNote& note) { ShowIteration(note); },
                 .beat = {},
                 .finished = [this](QuantileIcmEstimate&& e) { Estimated(e); }});
  }

  void ShowIteration(const IcmSimplexNote& note) {
    std::string line = "Iteration " + FormatNum(note.iteration, "####0") +
                       " Objective function:" + FormatNum(note.best, "00.000000E+000") + " Parameters:  ";
    for (double v : note.point) line += FormatNum(v, "00.0000000E+000 ");
    // The line replaces the one of the previous iteration, since it is put after head_ and not
    // after the current text. Progress therefore never reaches the session file.
    Text1->setText(head_ + line);
    Label1->setCaption("Simplex iteration");
  }

  // Starts again from head_, which drops the last progress line and keeps the starting time. The
  // text is appended before the work files are written, so a failed write does not cost the user
  // the results.
  void Estimated(const QuantileIcmEstimate& e) {
    std::string text = head_ + QuantileIcmEstimationText(e) + StampLine("Computations completed on:") + kCrLf;
    Text1->setText(text);
    Label0->setCaption(" ICM estimation results");
    Label1->setCaption("ICM estimation results:");
    Append(text);
    // Begins as a copy of the loaded options, so that the seed carries over while the settings of
    // this run replace the others. settings_ is used and not the boxes, which may have been edited
    // during the run.
    QuantileIcmOptions next = options_;
    next.estimations = options_.estimations + 1;
    next.c = settings_.c;
    next.p = pShare_;
    next.m = settings_.m;
    // The reverse of the choice in ReadSettings, giving the list index that Form_Load selects
    // again.
    next.weight = settings_.weight == IcmWeight::Exp ? 0 : 1;
    // A run without convergence is stored as well, so that "Again" can go on from where it
    // stopped; only a status of InvalidInput leaves the files alone. The parameters go first: if
    // they cannot be written the options are skipped, and the count of estimations does not
    // announce values that are not there.
    if (e.status != NumericStatus::InvalidInput &&
        (!WriteQuantileIcmParameters(DataFolderFile(kQuantileIcmParameterFile), e.b) ||
         !WriteQuantileIcmOptions(DataFolderFile(kQuantileIcmOptionsFile), next)))
      ShowMessage("The estimates could not be written to TAVOLIN.DAT/BETAMED.TMP and MEDOPT.TMP" +
                      WriteFailureSuffix(DataFolderPath()) + ".",
                  0, Title());
    Command4->setEnabled(true);
    Command4->setCaption("Again");
    Command5->setVisible(true);
    Command6->setEnabled(true);
    Label10->setVisible(true);
  }

  ShapemedInputs in_;
  QuantileIcmOptions options_;
  // The values the test uses. Estimation replaces them by those of the file before it builds its
  // objective.
  Eigen::VectorXd b_;
  QuantileIcmData data_;
  QuantileIcmInstruments z_;
  QuantileIcmBounds bounds_;
  // False until Form_Load has compared the sizes, and both actions check it first.
  bool consistent_ = false;
  // Filled at loading and handed to the stopping rule options; a run works with the rules as they
  // stand when it starts.
  SimplexSettings simplex_;
  IcmTestSettings last_{0.5, 0, 0, IcmWeight::Exp, 0};  // of the last test run; c = 0 before the first
  IcmTestSettings settings_;                            // of the estimation running
  double pShare_ = 10;
  std::string unsent_;  // the form's description, until the first append takes it along
  // The heading of the running estimation, which ShowIteration and Estimated both build their
  // texts on.
  std::string head_;
  Control *Label0, *Label1, *Text1, *Label8, *List2, *Label2, *Label3, *c, *Label6, *Label7, *m, *Label4, *Label5, *p,
      *Label11, *Label10, *Command1, *Command2, *Command3, *Command4, *Command5, *Command6;
  // Last, so that it goes first: a computation still going stops before its data do.
  LongWork<QuantileIcmEstimate, IcmSimplexNote> work_;
};

}  // namespace

// The factory holds its own copy of the inputs. "Oops" calls this with the member of the very form
// that is being replaced, so a reference could outlive what it refers to.
void ShowShapemedTest(const ShapemedInputs& in) {
  ShowMainForm(kShapemedTestForm, [in] { return std::make_unique<Medicm4>(in); });
}

}  // namespace tav

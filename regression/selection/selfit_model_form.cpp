// SELFITModel: states the model, takes the X and Z terms, builds the
// estimation sample and leads through the probit first step, the two-step
// initial estimates and the set-up of the full-information estimation,
// each behind its own "Continue".
#include <cmath>
#include <utility>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "forms/estimation_form_support.h"
#include "forms/long_work.h"
#include "forms/model_form_support.h"
#include "num/selection/selection_model.h"
#include "platform/app.h"
#include "regression/selection/selfit_forms.h"
#include "regression/selection/selfit_road.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/selection/selection_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kInstruction =
    "Double click to select a variable. Double click again to undo the selection. Selected variables are indicated "
    "by an asterisk: *.";

// A chain of steps in which each one enables the next: X terms, Z terms, sample, probit, two-step
// estimates, simplex form. The four Continue buttons share one place and one is visible at a time.
// Each step leaves its result in a member for the next: the sample in in_, the probit coefficients
// in c_, the starting values in start_. The text of all steps gathers in session_ and goes on to
// the later forms.
class SelfitModel : public ui::Form {
 public:
  explicit SelfitModel(SelfitInputs in) : Form("SELFITModel"), in_(std::move(in)) {
    move(-15, 195, 9450, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9450, 255);
    Label0->setCaption(" Model variables");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 9195, 2775);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3240, 9195, 2655);
    Frame1->setCaption("Select the X variables");
    Frame1->setForeColor(kTextRed);
    List1 = &add(Kind::ListBox, "List1", 120, 240, 5175, 2295, Frame1);
    List1->setForeColor(kTextRed);
    Label1 = &add(Kind::Label, "Label1", 5400, 240, 3675, 1455, Frame1);
    Frame2 = &add(Kind::Frame, "Frame2", 120, 3240, 9195, 2655);
    Frame2->setCaption("Select the Z variables");
    Frame2->setForeColor(kTitleBlue);
    List2 = &add(Kind::ListBox, "List2", 120, 240, 5175, 2295, Frame2);
    List2->setForeColor(kTitleBlue);
    Label2 = &add(Kind::Label, "Label2", 5400, 240, 3675, 1455, Frame2);
    for (Control* l : {Label1, Label2}) {
      l->setCaption(kInstruction);
      l->setBackColor(kWhite);
      l->setWordWrap(true);
      l->setBorderStyle(1);
    }
    Label1->setForeColor(kTextRed);
    Label2->setForeColor(kTitleBlue);
    Command3 = &add(Kind::CommandButton, "Command3", 5400, 2040, 1935, 375, Frame1);
    Command4 = &add(Kind::CommandButton, "Command4", 5400, 2040, 1935, 375, Frame2);
    for (Control* b : {Command3, Command4}) {
      b->setCaption("Selection OK");
      b->setEnabled(false);
    }
    Frame3 = &add(Kind::Frame, "Frame3", 120, 4800, 9195, 975);
    Frame3->setCaption("Stopping rules for the Newton iteration (You may change them now):");
    LabelStop = &add(Kind::Label, "LabelStop", 120, 300, 4800, 255, Frame3);
    LabelStop->setCaption("Maximum absolute change of the parameters <");
    Stop1 = &add(Kind::TextBox, "Stop1", 5040, 240, 1095, 315, Frame3);
    Stop1->setText("0.0001  ");
    LabelMax = &add(Kind::Label, "LabelMax", 120, 630, 4800, 255, Frame3);
    LabelMax->setCaption("or the number of iterations >");
    MaxIteration = &add(Kind::TextBox, "MaxIteration", 5040, 600, 1095, 315, Frame3);
    // Never seen: its top marks where the text box has to end while the stopping rules are on
    // show.
    Label5 = &add(Kind::Label, "Label5", 120, 4680, 100, 120);
    Label5->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 6000, 1935, 375);
    Command1->setCaption("Cancel");
    // The loop goes over the addresses of the members because it also assigns them. The name is
    // chosen by comparing the address.
    for (Control** b : {&Command2, &Command5, &Command6, &Command7}) {
      const std::string name = b == &Command2   ? "Command2"
                               : b == &Command5 ? "Command5"
                               : b == &Command6 ? "Command6"
                                                : "Command7";
      *b = &add(Kind::CommandButton, name, 7380, 6000, 1935, 375);
      (*b)->setCaption("Continue");
      (*b)->setVisible(false);
    }
    // Command2 is the first of the four to show, but it stays disabled until ConfirmZ has run, so
    // no sample is built from an unfinished selection.
    Command2->setVisible(true);
    Command2->setEnabled(false);

    onLoad = [this] { model_forms::Guarded([this] { Load(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    List1->onDblClick = [this] { Toggle(*List1, *Command3); };
    List2->onDblClick = [this] { Toggle(*List2, *Command4); };
    Command3->onClick = [this] { ConfirmX(); };
    Command4->onClick = [this] { ConfirmZ(); };
    Command2->onClick = [this] { model_forms::Guarded([this] { Sample(); }); };
    Command5->onClick = [this] { Probit(); };
    Command6->onClick = [this] { TwoStep(); };
    Command7->onClick = [this] { FullInformation(); };
    Command1->onClick = [this] {
      // A running iteration sees the request between two steps; the
      // selection restarts once it has stopped.
      if (work_.Running()) {
        work_.Cancel();
        return;
      }
      RestartVariableSelection();
    };
  }

 private:
  // The box shows the session text as it grows; the text goes on from the
  // value, never read back from the box.
  void Append(const std::string& s) {
    // The text is replaced as a whole and the caret then set to its end, where the newest lines
    // are.
    session_ += s;
    Text1->setText(session_);
    Text1->setSelStart(static_cast<int>(Text1->text().size()));
    Text1->refresh();
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text1, List1, List2}) ApplyListFont(*c);
    Frame2->setVisible(false);
    Frame3->setVisible(false);
    const SelfitInputs& s = in_;
    // Positions count from 1, so position 1 reads names[0].
    std::string outcome(TrimBlanks(s.names[static_cast<size_t>(s.outcomePosition - 1)]));
    // For a transformed variable the model text shows what stands inside the brackets: "LN[wage]"
    // loses its last bracket and is cut after the first "[", giving "wage". With nested brackets
    // only the outer pair goes, so "A[B[c]]" becomes "B[c]". A name without brackets is only
    // trimmed.
    if (!outcome.empty() && outcome.back() == ']') outcome.pop_back();
    const size_t at = outcome.find('[');
    y_ = std::string(TrimBlanks(at == std::string::npos ? outcome : outcome.substr(at + 1)));
    dummy_ = std::string(TrimBlanks(s.names[static_cast<size_t>(s.dummyPosition - 1)]));
    const std::string five = "     ";
    std::string t;
    for (const std::string& line :
         {std::string("Latent variable model 1:"), five + "Y1 = b'X + U1,", "where Y1 = " + y_,
          std::string("Latent variable model 2:"), five + "Y2 = c'Z + U2,",
          std::string("where only the sign of Y2 is observed and Y1 is only observed if Y2 > 0: "),
          five + dummy_ + " = 1 if Y2 > 0, else", five + dummy_ + " = 0.",
          std::string("The error terms U1 and U2 are jointly normally distributed, and are"),
          std::string("independent of X and Z. Moreover, Var(U2) = 1. "),
          std::string("Next to the components of b and c there are two additional parameters: "),
          five + "r = the correlation coefficient of U1 and U2", five + "s = the square root of the variance of U1"})
      t += line + kCrLf;
    // Assigned, not appended: the session text starts here with the model's statement.
    session_ = t;
    Text1->setText(t);
    // Both lists offer the same candidates, and a term may be marked in both; the marks are kept
    // apart.
    for (const std::string& line : TermCandidates(s.names, s.outcomePosition, s.dummyPosition)) {
      List1->addItem(line);
      List2->addItem(line);
    }
  }

  // The mark is part of the line itself: "wage" becomes "* wage" and a second double click takes
  // the two characters off again. The marks are counted anew each time, so undoing the last one
  // disables the OK button and an empty selection cannot be confirmed.
  static void Toggle(Control& list, Control& ok) {
    const int i = list.listIndex();
    if (i < 0) return;
    const std::string line = list.list(i);
    list.setList(i, line.rfind("* ", 0) == 0 ? line.substr(2) : "* " + line);
    int marked = 0;
    for (int k = 0; k < list.listCount(); ++k) marked += list.list(k).rfind("* ", 0) == 0 ? 1 : 0;
    ok.setEnabled(marked > 0);
  }

  static std::vector<std::string> Lines(const Control& list) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(list.listCount()));
    for (int k = 0; k < list.listCount(); ++k) lines.push_back(list.list(k));
    return lines;
  }

  // Numbers the marked terms in list order, not in the order of the clicks: with the second and
  // fourth lines marked, they become X(1) and X(2).
  void ListTerms(const Control& list, const char* title, const char* symbol) {
    std::string t = std::string(kCrLf) + title + kCrLf;
    int j = 0;
    for (const std::string& line : Lines(list))
      if (line.rfind("* ", 0) == 0)
        t += std::string(symbol) + "(" + std::to_string(++j) + ")=" + line.substr(2) + kCrLf;
    Append(t);
  }

  // The list is disabled and hidden but keeps its lines, because Sample reads the marks from it
  // later.
  void ConfirmX() {
    List1->setEnabled(false);
    Command3->setEnabled(false);
    ListTerms(*List1, "X variables:", "X");
    Frame1->setVisible(false);
    Frame2->setVisible(true);
  }

  // Both selections are final from here on. The model description is written now, while the
  // session text holds just the model and its X and Z terms and none of the estimation output. A
  // failed write is reported but does not stop the user from going on.
  void ConfirmZ() {
    List2->setEnabled(false);
    Command4->setEnabled(false);
    ListTerms(*List2, "Z variables:", "Z");
    Frame2->setVisible(false);
    // The text box takes over the room of the hidden frame: 3240 + 2655 - 360 = 5535 with the
    // constructor's positions.
    Text1->setHeight(Frame2->top() + Frame2->height() - Text1->top());
    Command2->setEnabled(true);
    if (!WriteSessionText(DataFolderFile(kModelDescriptionFile), session_))
      model_forms::ReportUnwritten(kModelDescriptionFile);
  }

  // Leaves only Cancel: the step cannot go on, and the selection can start again.
  void Stopped() {
    setMousePointer(0);
    Command1->setEnabled(true);
  }

  // Turns the marked terms into positions, builds the sample from them and checks that there is
  // something to estimate. Only then do the stopping rules and the probit button appear.
  void Sample() {
    Command2->setEnabled(false);
    setMousePointer(11);
    SelfitInputs& s = in_;
    s.xNames = MarkedTerms(Lines(*List1));
    s.zNames = MarkedTerms(Lines(*List2));
    // The positions are appended below, so old ones must go first to keep one position per name.
    s.xPositions.clear();
    s.zPositions.clear();
    // The term "1" is the constant and is not looked up among the names; position 0 stands for it.
    for (const std::string& x : s.xNames) s.xPositions.push_back(x == "1" ? 0 : TermPosition(s.names, x));
    for (const std::string& z : s.zNames) s.zPositions.push_back(z == "1" ? 0 : TermPosition(s.names, z));
    // Needs the positions set above. The last argument is the inputs value itself, and the
    // sample's counts are read from its data right after.
    BuildSelectionSample(s.columns, s.firstChosen, s.lastChosen, s);
    const int n = s.data.n();
    const int ns = s.data.selectedCount();
    Command2->setVisible(false);
    // An empty sample, or one without a selected observation, has nothing
    // to estimate: the form says so instead of dividing by zero.
    if (n == 0) {
      Append(std::string(kCrLf) +
             "The estimation sample is empty: no observation of the chosen range has valid Z "
             "values. Cancel and redo the selection." +
             kCrLf);
      Stopped();
      return;
    }
    SelectionSampleFacts f;
    f.first = s.firstChosen;
    f.last = s.lastChosen;
    f.firstAvailable = s.firstAvailable;
    f.lastAvailable = s.lastAvailable;
    f.n = n;
    f.selected = ns;
    f.kx = static_cast<int>(s.xNames.size());
    f.kz = static_cast<int>(s.zNames.size());
    f.dummyName = dummy_;
    Append(SelectionSampleText(f));
    // Tested after the facts are printed, so the user sees the sample's figures above the message.
    if (ns == 0) {
      Append("No observation of the sample has " + dummy_ +
             " = 1, so the outcome equation cannot be estimated. Cancel and redo the selection." + kCrLf);
      Stopped();
      return;
    }
    // The default limit is ten iterations per Z term, so three terms give 30. It is also kept in
    // defaultLimit_ for the check of the stopping rules.
    const std::string limit(TrimBlanks(NumToText(10.0 * f.kz)));
    MaxIteration->setText(limit);
    defaultLimit_ = limit;
    // Ends the text box at the hidden label's top, 4680 - 360 = 4320 high, which leaves room for
    // the frame that starts at 4800.
    Text1->setHeight(Label5->top() - Text1->top());
    Frame3->setVisible(true);
    setMousePointer(0);
    Label0->setCaption(" Continue with Probit analysis");
    Command5->setVisible(true);
    Command5->setEnabled(true);
  }

  bool CheckStoppingRules() { return CheckNewtonStoppingRules(*Stop1, *MaxIteration, "0.00001", defaultLimit_); }

  // Starts the Newton iteration and returns; the result arrives later in ShowProbit. When the
  // stopping rules are refused nothing has been changed yet, so the user can correct them and
  // press Continue again.
  void Probit() {
    if (!CheckStoppingRules()) return;
    Command5->setEnabled(false);
    setMousePointer(11);
    Frame3->setVisible(false);
    Text1->setHeight(Frame3->top() + Frame3->height() - Text1->top());
    Append(std::string(kCrLf) + "Initial Probit estimates of c in latent variable model 2:" + kCrLf);
    Label0->setCaption(" Newton iteration for the Probit model");
    SelectionProbitInputs in;
    in.tolerance = ReadNumber(Stop1->text()).value;
    in.maxIterations = static_cast<int>(ReadNumber(MaxIteration->text()).value);
    // Kept for the iteration report, since the settings themselves go into the task.
    tolerance_ = in.tolerance;
    // The sample stays as it is while the iteration runs: the form only
    // waits for the result.
    work_.Start({Command5},
                [this, in](ProbitWork::Task& task) mutable {
                  in.cancelled = [&task] { return task.cancelled(); };
                  return EstimateSelectionProbit(in_.data, in);
                },
                {.progress = {}, .beat = {}, .finished = [this](DiscreteEstimate&& e) { ShowProbit(e); }});
  }

  // Takes the probit result in a fixed order: cancelled, singular, other failure, separation, and
  // only then the estimates. Each early return comes before c_ is set and before Command6 appears,
  // so the two-step estimation cannot start from a failed probit.
  void ShowProbit(const DiscreteEstimate& e) {
    // Cancel pressed after the iteration's last look at it still cancels.
    if (e.failure == DiscreteFailure::Cancelled || work_.Cancelled()) {
      RestartVariableSelection();
      return;
    }
    if (e.failure == DiscreteFailure::SingularStep || e.failure == DiscreteFailure::SingularInformation) {
      Append(std::string(kCrLf) + "Attempt to invert a (near-)singular information matrix. Program aborted!" + kCrLf);
      // The matrix is printed only when the estimator handed one over; it may be empty.
      if (e.singularHessian.size() > 0)
        Append(ScientificMatrixText(e.singularHessian, static_cast<int>(e.singularHessian.rows()),
                                    static_cast<int>(e.singularHessian.cols()), "Singular Hessian:"));
      Stopped();
      return;
    }
    if (e.failure != DiscreteFailure::None) {
      Append(std::string(kCrLf) + "The probit log-likelihood could not be evaluated. Program aborted!" + kCrLf);
      Stopped();
      return;
    }
    if (e.separation.found) {
      // The selection equation has no maximum: said as CATFIT says it, and
      // nothing is estimated from it.
      Append(ProbitSeparationText(e, in_.zNames, dummy_));
      Label0->setCaption(" Separation: the Probit estimates do not all exist");
      Stopped();
      return;
    }
    Label0->setCaption(ProbitIterationCaption(e));
    Append(ProbitIterationReport(e, tolerance_));
    const SelfitInputs& s = in_;
    // The table has its own failure, a t-value that cannot be calculated, so it is checked before
    // the Wald inputs are written from it.
    const ProbitResultsTable table = WriteProbitResults(s.zNames, e.b, e.V, e.logLikelihood, s.data.n());
    if (!table.ok) {
      Label0->setCaption(" Error while calculating t-value");
      Stopped();
      return;
    }
    WaldInputs w;
    w.n = s.data.n();
    // The first line of the table is skipped; the lines after it serve as the labels of the
    // coefficients in b and V.
    w.labels.assign(table.lines.begin() + 1, table.lines.end());
    w.estimates = e.b;
    w.V = e.V;
    if (!WriteWaldInputs(DataFolderFile(kWaldFileName), w)) model_forms::ReportUnwritten(kWaldFileName);
    Append(table.text);
    // TwoStep starts from these coefficients, so they must be stored before its button is shown.
    c_ = e.b;
    setMousePointer(0);
    Command5->setVisible(false);
    Command6->setVisible(true);
    Command6->setEnabled(true);
    Label0->setCaption(" Probit results. Continue with OLS");
  }

  // Forms the starting values for maximum likelihood from the sample and the probit coefficients
  // in c_. The two failures with a message of their own are tested first, and the status then
  // catches what is left. After a failure start_ stays unset and Command7 hidden.
  void TwoStep() {
    Command6->setEnabled(false);
    setMousePointer(11);
    const TwoStepEstimate e = EstimateTwoStep(in_.data, c_);
    if (e.failure == SelectionFailure::SingularMoments) {
      Append(std::string(kCrLf) + "Attempt to invert a (near-)singular X'X matrix. Program aborted!" + kCrLf);
      Append(ScientificMatrixText(e.moments, static_cast<int>(e.moments.rows()), static_cast<int>(e.moments.cols()),
                                  "X1X/n:"));
      Stopped();
      return;
    }
    if (e.failure == SelectionFailure::NonPositiveVariance) {
      // The sign of the variance picks the wording, as both cases arrive as the same failure.
      Append(std::string(e.variance < 0 ? "Initial estimate of Var(U1)< 0. Program aborted!"
                                        : "Initial estimate of Var(U1) = 0. Program aborted!") +
             kCrLf);
      Stopped();
      return;
    }
    if (e.status != NumericStatus::Success) {
      Append(std::string(kCrLf) + "No selected observation: the two-step estimates cannot be formed." + kCrLf);
      Stopped();
      return;
    }
    // The vector holds b, then c, then r and s: three b and two c make seven values. The names are
    // made from the same two sizes, so that each value is listed beside its own name.
    start_ = PackSelectionParameters({e.b, c_, e.r, e.s});
    const std::vector<std::string> names =
        SelectionParameterNames(static_cast<int>(e.b.size()), static_cast<int>(c_.size()));
    Append(InitialEstimatesText(names, start_));
    Label0->setCaption(" Initial parameter estimates. Continue with full ML analysis");
    Command6->setVisible(false);
    Command7->setVisible(true);
    Command7->setEnabled(true);
    setMousePointer(0);
  }

  // The session text and the starting values must be in in_ before the simplex form is shown,
  // because that form gets the inputs as they stand at the call. The session text is printed again
  // above the final results.
  void FullInformation() {
    Command7->setEnabled(false);
    in_.sessionText = session_;
    SetFullInformationStart(in_, start_);
    ShowSelfitSimplex(in_);
  }

  Control *Label0, *Text1, *Frame1, *List1, *Label1, *Frame2, *List2, *Label2, *Command3, *Command4, *Frame3,
      *LabelStop, *Stop1, *LabelMax, *MaxIteration, *Label5, *Command1, *Command2 = nullptr, *Command5 = nullptr,
                                                                        *Command6 = nullptr, *Command7 = nullptr;
  using ProbitWork = LongWork<DiscreteEstimate>;

  SelfitInputs in_;
  std::string session_;  // what the box shows
  // The limit of 10 is only a first value; Sample replaces it before the stopping rules can be
  // seen.
  std::string y_, dummy_, defaultLimit_ = "10";
  double tolerance_ = 0;
  // c_ is set by ShowProbit and start_ by TwoStep; both are empty until then.
  Eigen::VectorXd c_, start_;
  // Last, so that it goes first: an iteration still going stops before the sample does.
  ProbitWork work_;
};

}  // namespace

// The inputs are captured by value and copied into the form, which then changes its own copy only.
void ShowSelfitModel(const SelfitInputs& in) {
  ShowMainForm("SELFITModel", [in] { return std::make_unique<SelfitModel>(in); });
}

}  // namespace tav

// Continue on the estimation form: the results of the running program's
// mode. Each step announces itself in the progress box Text1 and ends with
// "Done"; the result text goes to Text4, the hand-over files to the data
// folder, and the post-estimation menu takes over. A step that fails
// explains itself in Text1 and ends in the failure display: the progress
// text is added to the session text, which is then shown whole in Text1's
// place, and only Cancel and the two buttons for the text remain. Nothing
// of the hand-over is written after a failure.
#include "regression/nonlinear/nonlinear_results.h"

#include <Eigen/Core>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/estimation_handover.h"
#include "common/fit_series_files.h"
#include "common/form_display.h"
#include "common/handover_lines.h"
#include "common/model_files.h"
#include "common/module_start.h"
#include "common/nonlinear_run.h"
#include "common/observation_flags_file.h"
#include "common/session.h"
#include "common/simplex_stopping.h"
#include "common/variable_file.h"
#include "num/nonlinear/gmm_moments.h"
#include "num/nonlinear/nonlinear_inference.h"
#include "regression/nonlinear/model_review_loading.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/nonlinear/nonlinear_results_text.h"
#include "text/optim/simplex_ending.h"

namespace tav {
namespace {

using ui::Control;
constexpr const char* kCrLf = "\r\n";
constexpr const char* kMomentFunctionNames = kMomentFunctionNamesFile;
constexpr const char* kMomentNames = kMomentNamesFile;

// The series of the model at every observation of the data set.
struct HandOverSeries {
  std::string yName;
  Eigen::VectorXd y;  // N
  Eigen::MatrixXd x;  // N x q
  std::vector<ObservationFlag> flags;
};

std::optional<HandOverSeries> ReadHandOverSeries(std::string& missingFile) {
  const auto obs = ReadObservationFlagsFile(DataFolderFile(kObservationFlagsFile));
  if (!obs) {
    missingFile = kObservationFlagsFile;
    return std::nullopt;
  }
  const int n = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(DataFolderFile(kYFile), n);
  if (!y || y->names.empty()) {
    missingFile = kYFile;
    return std::nullopt;
  }
  const auto x = ReadVariableFile(DataFolderFile(kXFile), n);
  if (!x) {
    missingFile = kXFile;
    return std::nullopt;
  }
  return HandOverSeries{y->names.back(), y->values.col(y->values.cols() - 1), x->values, obs->flags};
}

// The lines of a text as printed: a text ending in CR LF gives a last empty
// line, so that writing every line with its end adds one line end.
std::vector<std::string> PrintedLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at = text.find(kCrLf); at != std::string::npos; at = text.find(kCrLf, from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  lines.push_back(text.substr(from));
  return lines;
}

class ResultRun {
 public:
  ResultRun(ui::Form& form, const std::vector<double>& b, double objective)
      : form_(form), b_(b), objective_(objective), run_(NonlinearRun()) {}

  void Start() {
    form_.setMousePointer(11);
    Set("Command3", [](Control& c) { c.setEnabled(false); });
    for (const char* name : {"Label2", "Label4", "Text4"}) Set(name, [](Control& c) { c.setVisible(false); });
    const NonlinearMode& mode = NL();
    if (mode.leastSquares())
      LeastSquares();
    else if (mode.moments())
      Moments();
    else
      Likelihood();
  }

 private:
  template <class F>
  void Set(const char* name, F f) {
    if (Control* c = form_.find(name)) f(*c);
  }
  std::string TextOf(const char* name) const {
    const Control* c = form_.find(name);
    return c ? c->text() : std::string();
  }
  bool Ticked(const char* name) const {
    const Control* c = form_.find(name);
    return c && c->value() == 1;
  }
  void Progress(const std::string& s) {
    Set("Text1", [&](Control& c) { c.setText(c.text() + s); });
  }
  void ReplaceProgress(const std::string& s) {
    Set("Text1", [&](Control& c) { c.setText(s); });
  }
  void Result(const std::string& s) {
    Set("Text4", [&](Control& c) { c.setText(c.text() + s); });
  }
  int K() const { return static_cast<int>(b_.size()); }
  Eigen::VectorXd B() const { return Eigen::Map<const Eigen::VectorXd>(b_.data(), K()); }

  // How the simplex runs behind b ended, as a line of the session text.
  static std::string SimplexSolutionLine() {
    const SimplexOutcome& o = SimplexSolution();
    if (!o.known) return {};
    return SimplexEndingLine(o.ending, o.runs, o.seed) + kCrLf;
  }

  // The failure display; the run ends here.
  void Fail() {
    Set("Label0", [](Control& c) { c.setCaption(" OOPS!"); });
    std::vector<std::string> lines = {""};
    for (std::string& line : PrintedLines(TextOf("Text1"))) lines.push_back(std::move(line));
    lines.emplace_back("");
    (void)AppendSessionLines(DataFolderFile(kSessionTextFile), lines);
    std::string session;
    if (const auto written = ReadSessionLines(DataFolderFile(kSessionTextFile)))
      for (const std::string& line : *written) session += line + kCrLf;
    Control* text1 = form_.find("Text1");
    Control* text4 = form_.find("Text4");
    if (text4) {
      text4->setText(session);
      if (text1) text4->move(text1->left(), text1->top(), text1->width(), text1->height());
      text4->setVisible(true);
      text4->setEnabled(true);
    }
    if (text1) text1->setVisible(false);
    Control* cancel = form_.find("Command4");
    Control* next = form_.find("Command3");
    Control* check2 = form_.find("Check2");
    Set("Command9", [&](Control& c) {
      if (cancel) c.setTop(cancel->top());
      c.setVisible(true);
    });
    if (cancel && next) cancel->setLeft(next->left());
    Set("Command10", [&](Control& c) {
      if (check2) c.setTop(check2->top());
      c.setVisible(true);
    });
    if (check2) check2->setVisible(false);
    if (next) next->setVisible(false);
    if (cancel) cancel->setVisible(true);
    form_.setMousePointer(0);
  }

  std::optional<HandOverSeries> Series() {
    std::string file;
    auto series = ReadHandOverSeries(file);
    if (!series || series->x.cols() != run_.program.initialVariables) {
      if (file.empty()) file = kXFile;
      Progress(std::string(kCrLf) + "The file " + file + " of the model does not fit it. Program aborted" + kCrLf);
      Fail();
      return std::nullopt;
    }
    return series;
  }

  // DG.TMP; false after the failure display.
  bool Derivatives(const HandOverSeries& s, Eigen::MatrixXd& d) {
    ModelWorkspace ws(run_.program);
    DerivativeSeries ds =
        ModelValueDerivatives(run_.program, run_.data, s.x, s.flags, b_, S().MissingValueCode, run_.evaluation, ws);
    if (ds.status != NumericStatus::Success) {
      ReplaceProgress("Error in function g(z,b). Program aborted!");
      Progress("Error");
      Fail();
      return false;
    }
    SeriesSet set;
    for (int i = 1; i <= K(); ++i) set.names.push_back("dg(z,b)/db(" + std::to_string(i) + ")");
    set.values = ds.values;
    (void)WriteVariableFile(DataFolderFile(kDerivativeFile), set);
    d = std::move(ds.values);
    return true;
  }

  // The inverse of the average outer product; false after the failure display.
  bool Inverse(const Eigen::MatrixXd& M, Eigen::MatrixXd& inverse) {
    const OuterProductInverse inv = InvertOuterProduct(M);
    if (inv.failure == VarianceFailure::Singular) {
      Progress(SingularOuterProductText(M));
      Fail();
      return false;
    }
    if (inv.failure == VarianceFailure::NonPositiveDiagonal) {
      Progress(NonPositiveVarianceText(inv.inverse, inv.position, M));
      Fail();
      return false;
    }
    inverse = inv.inverse;
    return true;
  }

  // The result text in the form, then MODEL.TMP, WALDT.TMP, (the moment
  // series,) OUTPUT.TMP, ROUTE.TMP and the post-estimation menu; a text that
  // could not be made ends in the failure display.
  void HandOver(const NonlinearResultText& printed, double n, const Eigen::MatrixXd& V,
                const std::optional<Eigen::MatrixXd>& H, const char* route, bool momentSeries) {
    if (!printed.ok) {
      Progress(printed.failure);
      Fail();
      Result(kCrLf);
      return;
    }
    Set("Text4", [&](Control& c) { c.setText(printed.text + SimplexSolutionLine()); });
    const auto model = DataFolderFile(kModelDescriptionFile);
    std::vector<std::string> lines = ReadModelDescriptionFile(model).value_or(std::vector<std::string>{});
    lines.insert(lines.end(), printed.modelLines.begin(), printed.modelLines.end());
    (void)WriteModelDescriptionFile(model, lines);
    WaldInputs wald{static_cast<int>(n), printed.labels, B(), V, H};
    (void)WriteWaldInputs(DataFolderFile(kWaldFileName), wald);
    Progress(std::string("Done") + kCrLf);
    Result(kCrLf);
    if (momentSeries) WriteMomentSeries();
    std::vector<std::string> text = PrintedLines(TextOf("Text4"));
    (void)AppendSessionLines(DataFolderFile(kSessionTextFile), text);
    (void)WriteModelRoute(DataFolderFile(kRouteFileName), route, RouteQuoting::Bare);
    form_.setMousePointer(0);
    StartModule("POSTFIT");
    // Still here: the post-estimation menu is missing and has been reported.
  }

  void Likelihood() {
    const double n = static_cast<double>(run_.data.rows());
    if (!(K() < n)) {
      Progress("Not enough observations. Program aborted");
      Fail();
      return;
    }
    const auto series = Series();
    if (!series) return;
    Progress(std::string("Done") + kCrLf + "Making derivatives of ln[f(z|b)]: ");
    Eigen::MatrixXd d;
    if (!Derivatives(*series, d)) return;
    Progress(std::string("Done") + kCrLf + "Making variance matrix: ");
    const Eigen::MatrixXd M = AverageOuterProduct(d, series->flags);
    Eigen::MatrixXd V;
    if (!Inverse(M, V)) return;
    Progress(std::string("Done") + kCrLf + "Making output: ");
    LikelihoodTextInputs in;
    in.mode = NL().name;
    in.b = B();
    in.V = V;
    in.n = n;
    in.logLikelihood = -objective_;
    in.floatingPoint = Ticked("Check2");
    in.showVariance = Ticked("Check5");
    const NonlinearResultText printed = WriteMaximumLikelihoodResults(in);
    HandOver(printed, n, V, std::nullopt, "OPTLIK", false);
  }

  void LeastSquares() {
    const auto series = Series();
    if (!series) return;
    Progress(std::string(kCrLf) + "Making TSS: ");
    const SampleSumOfSquares tss = TotalSumOfSquares(series->y, series->flags);
    const double n = tss.n;
    if (K() >= tss.n) {
      Progress("Not enough observations. Program aborted");
      Fail();
      return;
    }
    Progress(std::string("Done") + kCrLf + "Making residuals: ");
    ModelWorkspace ws(run_.program);
    const double missing = S().MissingValueCode;
    const ResponseAndResidual fit = NonlinearResponse(run_.program, run_.data, series->x, series->y, series->flags, b_,
                                                      missing, run_.evaluation, ws);
    if (fit.status != NumericStatus::Success) {
      ReplaceProgress("Error in function g(x,b). Program aborted!");
      Progress("Error");
      Fail();
      return;
    }
    (void)WriteSingleSeriesFile(DataFolderFile(kResponseFile), {"NLLS response of " + series->yName, fit.response});
    (void)WriteSingleSeriesFile(DataFolderFile(kResidualFile), {"NLLS residual of " + series->yName, fit.residual});
    Progress(std::string("Done") + kCrLf + "Making derivatives of g: ");
    Eigen::MatrixXd d;
    if (!Derivatives(*series, d)) return;
    Progress(std::string("Done") + kCrLf + "Making standard variance matrix: ");
    const Eigen::MatrixXd A = AverageOuterProduct(d, series->flags);
    const Eigen::MatrixXd Bu = AverageScaledOuterProduct(d, fit.residual, series->flags);
    Eigen::MatrixXd Ainverse;
    if (!Inverse(A, Ainverse)) return;
    Progress(std::string("Done") + kCrLf + "Making HC variance matrix: ");
    const LeastSquaresVariances v = NonlinearLeastSquaresVariances(Ainverse, Bu, fit.rss, n, K());
    Progress(std::string("Done") + kCrLf + "Making output: ");
    LeastSquaresTextInputs in;
    in.b = B();
    in.V = v.V;
    in.H = v.H;
    in.A = A;
    in.n = n;
    in.rss = fit.rss;
    in.tss = tss.tss;
    in.s2 = v.s2;
    in.timeSeries = S().DataType > 0;
    in.floatingPoint = Ticked("Check2");
    in.showVariance = Ticked("Check5");
    const NonlinearResultText printed = WriteNonlinearLeastSquaresResults(in);
    HandOver(printed, n, v.V, v.H, "CURVFIT", false);
  }

  void Moments() {
    const double n = static_cast<double>(run_.data.rows());
    Progress(kCrLf);
    if (!(K() < n)) {
      Progress("Not enough observations. Program aborted");
      Fail();
      return;
    }
    ModelWorkspace ws(run_.program);
    if (run_.gmmRound <= 1) {
      Progress("Making GMM weight matrix W = A^-1: ");
      const WeightMatrixResult w = SecondStageWeightMatrix(run_.program, run_.data, b_, run_.evaluation, ws);
      if (w.singular) {
        Eigen::MatrixXd A = w.A;
        if (A.size() == 0) A = Eigen::MatrixXd::Zero(run_.program.momentCount, run_.program.momentCount);
        Progress(SingularMomentProductText(A));
        Fail();
        return;
      }
      Progress(std::string("Done") + kCrLf);
      run_.gmmWeight = w.W;
      run_.startValues = b_;
      run_.gmmRound = 2;
      form_.setMousePointer(0);
      ShowFormByName("NLMODEL3");
      return;
    }
    Progress("Making variance matrix: ");
    const GmmVarianceResult v = GmmVarianceMatrix(run_.program, run_.data, b_, run_.gmmWeight, run_.evaluation, ws);
    if (v.evaluationFailed) {
      Progress(std::string("Oops! Error.") + kCrLf);
      Fail();
      return;
    }
    if (v.singular) {
      Progress(std::string("Attempt to invert a singular matrix. Respecify your model!") + kCrLf);
      Fail();
      return;
    }
    Progress(std::string("Done") + kCrLf + kCrLf + ScientificMatrixText(v.V, K(), K(), "Variance matrix") + kCrLf +
             "Making output: ");
    GmmTextInputs in;
    in.b = B();
    in.V = v.V;
    in.n = n;
    in.objective = objective_;
    in.moments = run_.program.momentCount;
    in.floatingPoint = Ticked("Check2");
    in.showVariance = Ticked("Check5");
    const NonlinearResultText printed = WriteGmmResults(in);
    HandOver(printed, n, v.V, std::nullopt, "CURVMOM", true);
  }

  // The names of the moment series: those the model's loading left in the
  // two name files, else numbered ones.
  static std::vector<std::string> SeriesNames(const char* file, int count, const std::string& fallback) {
    std::vector<std::string> names;
    if (const auto lines = ReadLines(DataFolderFile(file)))
      for (const std::string& line : *lines) {
        if (static_cast<int>(names.size()) == count) break;
        if (!std::string(TrimBlanks(line)).empty()) names.push_back(TextOfLine(line));
      }
    if (static_cast<int>(names.size()) != count) {
      names.clear();
      for (int i = 1; i <= count; ++i) names.push_back(fallback + " " + std::to_string(i));
    }
    return names;
  }

  // U.TMP: the moment functions and the moments at every observation whose
  // X values are valid.
  void WriteMomentSeries() {
    std::string file;
    const auto series = ReadHandOverSeries(file);
    if (!series) return;
    double missing = S().MissingValueCode;
    const bool anyMissing =
        std::any_of(series->flags.begin(), series->flags.end(), [](const ObservationFlag& f) { return f.a != 1; });
    if (missing == 0 && anyMissing) {
      missing = kDefaultMissingValueCode;
      if (EnsureDataSetMissingCode(missing)) S().MissingValueCode = missing;
    }
    ModelWorkspace ws(run_.program);
    const MomentSeriesResult m =
        MomentSeries(run_.program, run_.data, series->x, series->flags, b_, missing, run_.evaluation, ws);
    if (m.status != NumericStatus::Success) return;
    SeriesSet set;
    set.names = SeriesNames(kMomentFunctionNames, run_.program.recordCount, "Moment function");
    for (std::string& name : SeriesNames(kMomentNames, run_.program.momentCount, "Moment"))
      set.names.push_back(std::move(name));
    set.values = m.values;
    if (!WriteVariableFile(DataFolderFile(kResidualFile), set)) return;
    std::error_code ec;
    std::filesystem::remove(DataFolderFile(kMomentFunctionNames), ec);
    std::filesystem::remove(DataFolderFile(kMomentNames), ec);
  }

  ui::Form& form_;
  std::vector<double> b_;
  double objective_;
  NonlinearRunState& run_;
};

}  // namespace

void ContinueNonlinearEstimation(ui::Form& estimationForm, const std::vector<double>& b, double objective) {
  ResultRun(estimationForm, b, objective).Start();
}

}  // namespace tav

#include "timeseries/vecm/vecm_road.h"

#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

constexpr const char* kEnd = "\r\n";

int DeterministicCount(const VecmPass& pass) {
  const JohansenDeterministics& d = pass.deterministics;
  return (d.seasonal ? pass.calendar.periodsPerYear : 1) + (d.trend ? 1 : 0);
}

// Why a step of the numerics gave no result, in the words of the forms.
std::string FailureText(JohansenFailure f) {
  switch (f) {
    case JohansenFailure::TooFewObservations:
      return "The order leaves too few observations for the regressors of the VECM: choose a smaller order.";
    case JohansenFailure::EigenvalueAtOne:
      return std::string(kEigenvalueAtOneNote);
    case JohansenFailure::NoConvergence:
      return "The eigenvalues could not be computed: the eigen routine did not converge.";
    case JohansenFailure::BadInput:
      return "The series or the model cannot be analysed (a value that is not finite, or too few series).";
    default:
      return "Attempt to invert a near-singular matrix. ";
  }
}

std::string VectorsTitle(int r) {
  return r == 1 ? "Standardized cointegrating vector: " : "Standardized cointegrating vectors: ";
}

}  // namespace

const std::vector<VecmOption>& VecmOptions() {
  static const std::vector<VecmOption> options{
      {"Intercepts only, with cointegrating restrictions on the intercept parameters imposed", false,
       {true, false, false}},
      {"Intercepts and seasonal dummies, with cointegrating restrictions on the intercept parameters imposed", true,
       {true, false, true}},
      {"Intercepts only, without cointegrating restrictions on the intercept parameters", false, {false, false, false}},
      {"Intercepts and seasonal dummies, without cointegrating restrictions on the intercept parameters", true,
       {false, false, true}},
      {"Intercepts and time trend, with cointegrating restrictions on the time trend parameters imposed", false,
       {true, true, false}},
  };
  return options;
}

VecmTextData VecmTextDataOf(const VecmPass& pass) {
  VecmTextData d;
  d.names = pass.seriesNames;
  d.first = pass.first;
  d.last = pass.last;
  d.periodsPerYear = pass.calendar.periodsPerYear;
  d.label = [copy = pass.labels](int t) {
    return t >= 1 && t <= static_cast<int>(copy.size()) ? copy[static_cast<size_t>(t - 1)] : std::to_string(t);
  };
  return d;
}

VecmTextModel VecmTextModelOf(const VecmPass& pass, int p, int r, const Eigen::MatrixXd& beta) {
  VecmTextModel m;
  m.restricted = pass.deterministics.restricted;
  m.trend = pass.deterministics.trend;
  m.seasonal = pass.deterministics.seasonal;
  m.p = p;
  m.r = r;
  m.deterministicCount = DeterministicCount(pass);
  m.beta = beta;
  return m;
}

JohansenSpecification VecmSpecificationOf(const VecmPass& pass) {
  JohansenSpecification spec;
  spec.series = pass.data.middleRows(pass.first - 1, pass.last - pass.first + 1);
  spec.order = pass.order;
  spec.deterministics = pass.deterministics;
  spec.periodsPerYear = pass.calendar.periodsPerYear;
  spec.firstSeason = SeasonOf(pass.calendar, pass.first);
  return spec;
}

bool VecmOrderFits(const VecmPass& pass, int p) {
  const int b = pass.deterministics.seasonal ? pass.calendar.periodsPerYear : 1;
  const int n = pass.last - (pass.first + p) + 1;
  return n > pass.k() * p + b;
}

VarOrderCriteria VecmOrderCriteria(const VecmPass& pass, int p) {
  return JohansenOrderCriteria(VecmSpecificationOf(pass), p);
}

std::vector<std::string> CointVectorRowNames(const VecmPass& pass, bool restricted) {
  std::vector<std::string> names = pass.seriesNames;
  if (restricted) names.emplace_back(pass.deterministics.trend ? "t" : "1");
  return names;
}

VecmRankTestRun RunVecmRankTests(const VecmPass& pass) {
  VecmRankTestRun run;
  std::string& s = run.text;
  s = pass.modelText + kEnd;
  s += VecmModelText(VecmTextModelOf(pass, pass.order, -1), VecmTextDataOf(pass)) + kEnd;
  const JohansenSpecification spec = VecmSpecificationOf(pass);
  const JohansenMoments moments = ComputeJohansenMoments(spec);
  if (moments.status != NumericStatus::Success) {
    s += FailureText(moments.failure) + kEnd;
    return run;
  }
  const auto m = static_cast<int>(moments.skk.rows());
  s += kEnd + MatrixText(moments.skk, m, m, "Matrix Skk:");
  s += kEnd + MatrixText(moments.skoSooSok, m, m, "Matrix Sko[Soo^-1]Sok:");
  const JohansenEigen eigen = SolveJohansenEigen(moments.skk, moments.skoSooSok);
  if (eigen.lambda.size() != m) {
    s += kEnd + FailureText(eigen.failure) + kEnd;
    return run;
  }
  const std::vector<double> lambda(eigen.lambda.data(), eigen.lambda.data() + m);
  s += kEnd + VectorText(lambda, 0, m - 1, false, "Generalized Eigenvalues of Sko[Soo^-1]Sok w.r.t. Skk:");
  s += kEnd + MatrixText(eigen.vectors, m, m, "Corresponding Eigenvectors:");
  s += kEnd;
  const JohansenRankTests tests = ComputeJohansenRankTests(eigen.lambda, pass.k(), moments.n, pass.deterministics);
  if (tests.lambdaMax.empty()) {
    s += FailureText(tests.failure) + kEnd;
    return run;
  }
  s += RankTestTableText(tests, JohansenTest::LambdaMax, pass.k());
  s += RankTestTableText(tests, JohansenTest::Trace, pass.k());
  // The trace suggestion is the sequential one; the rule read from the top
  // of the table is named beside it where the rejections are not in a row.
  for (int level = 0; level < 2; ++level)
    if (tests.traceTopDownSuggestion[static_cast<size_t>(level)] != tests.traceSuggestion[static_cast<size_t>(level)])
      s += std::string("Note: at ") + (level == 0 ? "10%" : "5%") +
           " the trace test's rejections are not in a row: the first r not rejected is " +
           std::to_string(tests.traceSuggestion[static_cast<size_t>(level)]) + ", one more than the largest r rejected is " +
           std::to_string(tests.traceTopDownSuggestion[static_cast<size_t>(level)]) + "." + kEnd;
  run.computed = true;
  run.suggestedRank = tests.suggestedRank;
  return run;
}

VecmRankRun RunVecmRankEstimation(const VecmPass& pass, int rank) {
  VecmRankRun run;
  std::string& s = run.text;
  const VecmRankEstimation e = EstimateVecmForRank(VecmSpecificationOf(pass), rank);
  if (e.status != NumericStatus::Success) {
    s += FailureText(e.failure) + kEnd;
    return run;
  }
  const VecmTextData data = VecmTextDataOf(pass);
  s += kEnd;
  const auto block = [&](const VecmEstimate& model, bool restricted) {
    VecmPass shown = pass;
    shown.deterministics.restricted = restricted;
    s += kEnd + VectorsTitle(rank) + kEnd + CointVectorsText(CointVectorRowNames(pass, restricted), model.beta);
    s += std::string(kEnd) + kEnd;
    const VecmTextModel m = VecmTextModelOf(shown, pass.order, rank, model.beta);
    s += VecmModelText(m, data) + kEnd;
    s += VecmEstimatesReport(model, data, m, false).text + kEnd;
  };
  if (pass.deterministics.restricted && e.unrestrictedModel) {
    block(e.model, true);
    s += std::string("Remark: If you choose to conduct innovation response analysis,") + kEnd + "this model will be used." +
         kEnd;
    const char* what = pass.deterministics.trend ? "trend " : "intercept ";
    s += kEnd;
    s += std::string("LR test of the null hypothesis that the ") + kEnd + "imposed restrictions on the " + what +
         "parameters hold:" + kEnd;
    s += "Test statistic = " + Trimmed(FormatNum(e.restrictionLR, "#######.00")) + kEnd;
    s += "Asymptotic null distribution: Chi-square(" + Whole(e.restrictionDf) + ")" + kEnd;
    const TestConclusionLines c = WriteTestConclusion(e.restrictionLR, e.restrictionDf);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine}) s += *line + kEnd;
    if (e.restrictionLR > ChiSquareCritical(e.restrictionDf, 10)) {
      run.restrictionRejected = true;
      s += std::string(kEnd) + "WARNING:" + kEnd +
           UpperCase("Rejection of the null hypothesis involved implies that the test results ") + kEnd +
           UpperCase("regarding the number of cointegrating vectors are invalid! ") + kEnd + kEnd;
    }
    s += std::string(kEnd) + "The cointegrating vectors are calculated without imposing " + kEnd + "restrictions on " +
         (pass.deterministics.trend ? "the time trend parameters." : "the intercept parameters.") + kEnd;
    block(*e.unrestrictedModel, false);
  } else {
    block(e.model, false);
  }
  run.ok = true;
  return run;
}

}  // namespace tav

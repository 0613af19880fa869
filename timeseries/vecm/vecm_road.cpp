/*
 * Turns one pass of a cointegration analysis into numerics input and builds the report text from
 * what comes back. The runs build their specification with VecmSpecificationOf, call the Johansen,
 * VAR or time-varying routines, and append to a text in the run they return. A step that fails
 * ends its run early: the text so far is kept and the success flag or optional part of the result
 * stays unset, which is what callers must check. The restriction test depends on an earlier step,
 * because it reads pass.free, the kind of value KeepVecmFreeModel returns for the chosen rank. The
 * two Write functions come last and put a finished run on disk, returning the names of files that
 * failed.
 */
#include "timeseries/vecm/vecm_road.h"

#include <cmath>
#include <sstream>

#include "files/fit_series_files.h"
#include "num/distributions/distributions.h"
#include "num/johansen/tv_cointegration.h"
#include "num/var/var_responses.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/distributions/test_conclusion.h"
#include "text/var/var_response_text.h"

namespace tav {
namespace {

// Seasonal dummies take the place of the intercept rather than joining it, so quarterly data with
// dummies count 4 terms, an intercept alone 1, and an intercept with trend 2. Whether the terms
// are restricted does not change the count.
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
    case JohansenFailure::CollinearLevels:
      return "The levels of the series are so nearly collinear that no digit of the eigenvalues can be computed: "
             "leave out one of the series that move together.";
    case JohansenFailure::BadInput:
      return "The series or the model cannot be analysed (a value that is not finite, or too few series).";
    // Failures without a case of their own end here, among them SingularLevels, which
    // RunVecmRankTests passes on. A new enumerator would also get this wording until it is given a
    // case.
    default:
      return "Attempt to invert a near-singular matrix. ";
  }
}

std::string VectorsTitle(int r) {
  return r == 1 ? "Standardized cointegrating vector: " : "Standardized cointegrating vectors: ";
}

}  // namespace

// The braces of each entry read restricted, trend, seasonal, as the wording beside them shows. The
// separate seasonal flag repeats the third of them and must be kept in step with it. The list is
// built once, on the first call, and the reference stays valid afterwards.
const std::vector<VecmOption>& VecmOptions() {
  static const std::vector<VecmOption> options{
      {"Intercepts only, with cointegrating restrictions on the intercept parameters imposed",
       false,
       {true, false, false}},
      {"Intercepts and seasonal dummies, with cointegrating restrictions on the intercept parameters imposed",
       true,
       {true, false, true}},
      {"Intercepts only, without cointegrating restrictions on the intercept parameters", false, {false, false, false}},
      {"Intercepts and seasonal dummies, without cointegrating restrictions on the intercept parameters",
       true,
       {false, false, true}},
      {"Intercepts and time trend, with cointegrating restrictions on the time trend parameters imposed",
       false,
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
  // The labels are copied into the closure, so the label function still works after the pass is
  // gone. Observation numbers start at 1; one outside the list is shown as its plain number, so
  // with 3 labels t = 4 gives "4".
  d.label = [copy = pass.labels](int t) {
    return t >= 1 && t <= static_cast<int>(copy.size()) ? copy[static_cast<size_t>(t - 1)] : std::to_string(t);
  };
  return d;
}

// Only the deterministic part comes from the pass. Order, rank and vectors are arguments, so that
// a caller can describe a model with the rank still open or with a beta of its own.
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

// Shared by the estimation and test runs, so that they see the same sample and calendar. Callers
// that need a model without restrictions change the flag on their own copy.
JohansenSpecification VecmSpecificationOf(const VecmPass& pass) {
  JohansenSpecification spec;
  // Observation numbers count from 1 and matrix rows from 0: first = 5 and last = 100 take 96 rows
  // from row 4. This needs 1 <= first <= last <= the number of data rows.
  spec.series = pass.data.middleRows(pass.first - 1, pass.last - pass.first + 1);
  spec.order = pass.order;
  spec.deterministics = pass.deterministics;
  spec.periodsPerYear = pass.calendar.periodsPerYear;
  // The cut block no longer tells where in the year it begins, so the season of its first row goes
  // along; without it the dummies would fall on the wrong periods whenever the sample starts in
  // mid-year.
  spec.firstSeason = SeasonOf(pass.calendar, pass.first);
  return spec;
}

bool VecmOrderFits(const VecmPass& pass, int p) {
  const int b = pass.deterministics.seasonal ? pass.calendar.periodsPerYear : 1;
  // The first p observations serve only as lags. With first = 1, last = 100 and p = 4, n is 96;
  // three series without dummies need more than 3 * 4 + 1 = 13, so the order fits.
  const int n = pass.last - (pass.first + p) + 1;
  return n > pass.k() * p + b;
}

// The order to judge is passed beside the specification, whose own order field still holds
// pass.order, so candidate orders can be compared without altering the pass.
VarOrderCriteria VecmOrderCriteria(const VecmPass& pass, int p) {
  return JohansenOrderCriteria(VecmSpecificationOf(pass), p);
}

std::vector<std::string> CointVectorRowNames(const VecmPass& pass, bool restricted) {
  std::vector<std::string> names = pass.seriesNames;
  // The restricted term belongs to the levels, so its coefficient is a row of the vectors, placed
  // last; the list then has k + 1 names. A trend takes precedence over the intercept as the
  // restricted term.
  if (restricted) names.emplace_back(pass.deterministics.trend ? "t" : "1");
  return names;
}

// Works in stages (moments, eigenproblem, test tables), writing each to the text before the next
// starts. A failure therefore still leaves the matrices found so far, followed by the reason.
VecmRankTestRun RunVecmRankTests(const VecmPass& pass) {
  VecmRankTestRun run;
  std::string& s = run.text;
  s = pass.modelText + kCrLf;
  // Rank -1 marks the rank as open, since these tests are what should suggest it.
  s += VecmModelText(VecmTextModelOf(pass, pass.order, -1), VecmTextDataOf(pass)) + kCrLf;
  const JohansenSpecification spec = VecmSpecificationOf(pass);
  const JohansenMoments moments = ComputeJohansenMoments(spec);
  if (moments.status != NumericStatus::Success) {
    s += FailureText(moments.failure) + kCrLf;
    return run;
  }
  // The size is read from the matrix and not from k(), because a restricted intercept or trend
  // adds a row and column to the levels block.
  const auto m = static_cast<int>(moments.skk.rows());
  s += kCrLf + MatrixText(moments.skk, m, m, "Matrix Skk:");
  s += kCrLf + MatrixText(moments.skoSooSok, m, m, "Matrix Sko[Soo^-1]Sok:");
  // The outcome is judged below by the number of eigenvalues and two kinds of failure, not by the
  // status. Any other failure that still delivers all m values goes on to be printed and tested.
  const JohansenEigen eigen = SolveJohansenEigen(moments.skk, moments.skoSooSok);
  // Values that are no eigenvalues of the data are not shown.
  if (eigen.lambda.size() != m || eigen.failure == JohansenFailure::CollinearLevels ||
      eigen.failure == JohansenFailure::SingularLevels) {
    s += kCrLf + FailureText(eigen.failure) + kCrLf;
    return run;
  }
  // The size check above makes this copy of m values valid; without it the pointer range could run
  // past the end of the vector.
  const std::vector<double> lambda(eigen.lambda.data(), eigen.lambda.data() + m);
  s += kCrLf + VectorText(lambda, 0, m - 1, false, "Generalized Eigenvalues of Sko[Soo^-1]Sok w.r.t. Skk:");
  // Ten decimals are printed; nearly collinear levels leave fewer exact
  // (the bound is loose by a few digits: it speaks only where it is large).
  if (eigen.rounding > 1e-8)
    s += "Note: the levels of the series are nearly collinear, so that the eigenvalues, and all that rests on " +
         std::string("them, are exact to about ") + Trimmed(FormatNum(eigen.rounding, "0.0E+00")) + " only." + kCrLf;
  s += kCrLf + MatrixText(eigen.vectors, m, m, "Corresponding Eigenvectors:");
  s += kCrLf;
  // The tests get k and not m, since the rank is bounded by the number of series even when the
  // eigenproblem has an extra row. An empty lambdaMax is the sign that no tables could be made.
  const JohansenRankTests tests = ComputeJohansenRankTests(eigen.lambda, pass.k(), moments.n, pass.deterministics);
  if (tests.lambdaMax.empty()) {
    s += FailureText(tests.failure) + kCrLf;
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
           std::to_string(tests.traceSuggestion[static_cast<size_t>(level)]) +
           ", one more than the largest r rejected is " +
           std::to_string(tests.traceTopDownSuggestion[static_cast<size_t>(level)]) + "." + kCrLf;
  // Set only once both tables are in the text, so the early returns above leave it false although
  // their text is not empty.
  run.computed = true;
  run.suggestedRank = tests.suggestedRank;
  return run;
}

// Estimates once and reports one or two models from the result. With a restricted term it shows
// the restricted model, the LR test of the restriction, then the free model; otherwise a single
// block.
VecmRankRun RunVecmRankEstimation(const VecmPass& pass, int rank) {
  VecmRankRun run;
  std::string& s = run.text;
  const VecmRankEstimation e = EstimateVecmForRank(VecmSpecificationOf(pass), rank);
  if (e.status != NumericStatus::Success) {
    s += FailureText(e.failure) + kCrLf;
    return run;
  }
  const VecmTextData data = VecmTextDataOf(pass);
  s += kCrLf;
  // Writes one model: its vectors, its equations, its estimates. It captures by reference and
  // appends to s, so the order of the calls is the order in the report.
  const auto block = [&](const VecmEstimate& model, bool restricted) {
    // The flag is changed on a copy, because the free model must be described without the
    // restricted term while the caller's pass stays as it was.
    VecmPass shown = pass;
    shown.deterministics.restricted = restricted;
    s += kCrLf + VectorsTitle(rank) + kCrLf + CointVectorsText(CointVectorRowNames(pass, restricted), model.beta);
    s += std::string(kCrLf) + kCrLf;
    const VecmTextModel m = VecmTextModelOf(shown, pass.order, rank, model.beta);
    s += VecmModelText(m, data) + kCrLf;
    s += VecmEstimatesReport(model, data, m, false).text + kCrLf;
  };
  // The second model is optional and is dereferenced further down, so its presence is tested here
  // together with the flag.
  if (pass.deterministics.restricted && e.unrestrictedModel) {
    block(e.model, true);
    s += std::string("Remark: If you choose to conduct innovation response analysis,") + kCrLf +
         "this model will be used." + kCrLf;
    const char* what = pass.deterministics.trend ? "trend " : "intercept ";
    s += kCrLf;
    s += std::string("LR test of the null hypothesis that the ") + kCrLf + "imposed restrictions on the " + what +
         "parameters hold:" + kCrLf;
    s += "Test statistic = " + Trimmed(FormatNum(e.restrictionLR, "#######.00")) + kCrLf;
    s += "Asymptotic null distribution: Chi-square(" + Whole(e.restrictionDf) + ")" + kCrLf;
    const TestConclusionLines c = WriteTestConclusion(e.restrictionLR, e.restrictionDf);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine}) s += *line + kCrLf;
    // The bound is the 10% critical value, the loosest of the usual levels. With one degree of
    // freedom it is about 2.71, so a statistic of 3.5 sets the flag and prints the warning
    // although it would pass at 5% (about 3.84).
    if (e.restrictionLR > ChiSquareCritical(e.restrictionDf, 10)) {
      run.restrictionRejected = true;
      s += std::string(kCrLf) + "WARNING:" + kCrLf +
           UpperCase("Rejection of the null hypothesis involved implies that the test results ") + kCrLf +
           UpperCase("regarding the number of cointegrating vectors are invalid! ") + kCrLf + kCrLf;
    }
    s += std::string(kCrLf) + "The cointegrating vectors are calculated without imposing " + kCrLf +
         "restrictions on " + (pass.deterministics.trend ? "the time trend parameters." : "the intercept parameters.") +
         kCrLf;
    // The free model is shown whether or not the restriction was rejected, so that the two can be
    // compared.
    block(*e.unrestrictedModel, false);
  } else {
    block(e.model, false);
  }
  run.ok = true;
  return run;
}

}  // namespace tav

namespace tav {

// Solves the eigenproblem again with the restriction switched off, whatever option the pass holds,
// so that the matrices are k x k and match an H with one row a series. The result depends on
// pass.rank and the sample, and has to be made anew when either changes.
std::optional<VecmFreeModel> KeepVecmFreeModel(const VecmPass& pass) {
  JohansenSpecification spec = VecmSpecificationOf(pass);
  spec.deterministics.restricted = false;
  const JohansenMoments moments = ComputeJohansenMoments(spec);
  if (moments.status != NumericStatus::Success) return std::nullopt;
  const JohansenEigen eigen = SolveJohansenEigen(moments.skk, moments.skoSooSok);
  // Stricter than the rank tests: any status but success gives no model, because the restriction
  // tests compute with these values and do not merely show them.
  if (eigen.status != NumericStatus::Success) return std::nullopt;
  // The eigenvalues come largest first, so the leftmost pass.rank columns are the vectors of the
  // largest ones. All k eigenvalues are kept beside them.
  VecmFreeModel m{moments.skk, moments.skoSooSok, eigen.lambda,
                  StandardizeCointVectors(eigen.vectors.leftCols(pass.rank)), moments.n};
  return m;
}

std::string RestrictionMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& beta) {
  return MatrixText(beta, static_cast<int>(beta.rows()), static_cast<int>(beta.cols()), "");
}

// Runs in two parts: first the LR test of H, skipped when H is unchanged, then a re-estimation
// with b = H if that part decided for it. Refusals return before tested is set; a failed
// re-estimation does not undo the test.
VecmRestrictionRun RunVecmRestriction(const VecmPass& pass, const Eigen::MatrixXd& H, bool unchanged) {
  VecmRestrictionRun run;
  std::string& s = run.text;
  // The free model must be present in the pass: the optional is dereferenced without a check. H
  // needs k rows as well.
  const VecmFreeModel& free = *pass.free;
  const int k = pass.k();
  const int r = pass.rank;
  const auto cols = static_cast<int>(H.cols());
  s += MatrixText(H, k, cols, "H:");
  bool reestimate = false;
  // An H left as shown is just the estimate itself, so there is nothing to test, but the model is
  // still re-estimated with it.
  if (unchanged) {
    s += std::string(kCrLf) + "Null hypothesis: " +
         (r == 1 ? "H is also a cointegrating vector." : "H also spans the space of cointegrating vectors.") + kCrLf;
    s += std::string(kCrLf) + "However, since you have not changed H, testing the null hypothesis makes no sense!" +
         kCrLf;
    reestimate = true;
  } else {
    const BetaRestrictionTest t = TestBetaRestriction(free.skk, free.skoSooSok, free.lambda, free.n, r, H);
    // Looked at before the status, so that a rank-deficient H gets its own message instead of a
    // general numerical one.
    if (t.refusal == BetaRestrictionRefusal::NotFullRank) {
      s += std::string("Matrix H is not of full column rank! Try again.") + kCrLf;
      return run;
    }
    if (t.status != NumericStatus::Success) {
      s += FailureText(t.failure) + kCrLf;
      return run;
    }
    // The wording follows the shape of H. For r = 2, one column tested as a known vector reads
    // "beside r - s = 1 free ones", three columns read as b = H phi with phi 3 x 2, and two
    // columns give the plain sentence.
    s += std::string(kCrLf) + "Null hypothesis: ";
    if (t.form == BetaRestrictionForm::KnownVectors)
      // Fewer columns than vectors: the columns of H are vectors known in
      // advance and the others are free; its LR has s(k - r) degrees of
      // freedom, not those of b = H phi.
      s += std::string("the columns of H are cointegrating vectors themselves,") + kCrLf +
           "beside r - s = " + Whole(r - cols) + " free ones (the test of known vectors)." + kCrLf;
    else if (cols > r)
      // More columns than vectors: each vector is some combination of the
      // columns of H, b = H phi with phi s x r, df r(k - s).
      s += std::string(r == 1 ? "the cointegrating vector lies in the space spanned by the columns of H"
                              : "every cointegrating vector lies in the space spanned by the columns of H") +
           kCrLf + "(the test of b = H phi, phi of " + Whole(cols) + " x " + Whole(r) + ")." + kCrLf;
    else
      s += std::string(r == 1 ? "H is also a cointegrating vector."
                              : "H also spans the space of cointegrating vectors.") +
           kCrLf;
    s += "LR test: Test statistic = " + Trimmed(FormatNum(t.lr, "####0.00")) + ".  Null distr.: Chi-square(" +
         Whole(t.df) + ")" + kCrLf;
    const TestConclusionLines c = WriteTestConclusion(t.lr, t.df);
    s += "  " + c.levelLine + kCrLf + "  " + c.criticalLine + kCrLf + "  " + c.conclusionLine + kCrLf;
    // This p-value is printed and also decides on the re-estimation: an H of r columns with p =
    // 0.25 is used, one with p = 0.08 is not.
    const double p = ChiSquareUpperP(t.lr, t.df);
    s += "  p-value = " + Trimmed(FormatNum(p, "0.00000")) + kCrLf;
    // Only an H of r columns is an estimate of the vectors to re-estimate with.
    reestimate = t.form == BetaRestrictionForm::AllVectors && cols == r && p > 0.1;
  }
  // From here on the test counts as done, even when no re-estimation follows or when it fails.
  run.tested = true;
  if (!reestimate) return run;
  // The test was made on the model without deterministic restrictions, and H has no row for a
  // restricted term, so the re-estimation must drop the restriction too.
  VecmPass free0 = pass;
  free0.deterministics.restricted = false;
  const VecmEstimate e = EstimateVecmGivenBeta(VecmSpecificationOf(free0), H, true);
  s += kCrLf;
  // A reference into the run: the text is built once for the file and then copied into the results
  // text.
  std::string& t = run.reestimation;
  t = std::string("Re-estimation of the VECM ") + (unchanged ? "" : "under the null hypothesis") + kCrLf;
  const VecmTextModel m = VecmTextModelOf(free0, pass.order, r, H);
  const VecmTextData data = VecmTextDataOf(pass);
  t += VecmModelText(m, data) + kCrLf;
  // The part already written moves to the results text and the run's own copy is cleared, so a
  // failure leaves neither a re-estimation text nor Wald inputs behind.
  if (e.status != NumericStatus::Success) {
    s += t + kCrLf + "Oops! Attempt to invert a singular matrix." + kCrLf;
    t.clear();
    return run;
  }
  const VecmEstimatesText report = VecmEstimatesReport(e, data, m, true);
  t += report.text;
  s += t + kCrLf;
  WaldInputs w;
  w.n = e.n;
  w.labels = report.rowLines;
  w.estimates = e.theta;
  w.V = e.variance;
  // Filled only after a successful re-estimation; WriteVecmReestimation takes its presence as the
  // signal that there is something to write.
  run.wald = std::move(w);
  return run;
}

std::vector<std::string> WriteVecmReestimation(const std::filesystem::path& dataFolder, const VecmRestrictionRun& run) {
  std::vector<std::string> unwritten;
  if (!run.wald) return unwritten;
  // Both files are tried even if the first fails, so the returned list names each one that could
  // not be written.
  if (!WriteSessionText(dataFolder / kSessionTextFile, run.reestimation)) unwritten.emplace_back(kSessionTextFile);
  if (!WriteWaldInputs(dataFolder / kWaldFileName, *run.wald)) unwritten.emplace_back(kWaldFileName);
  return unwritten;
}

}  // namespace tav

namespace tav {

// Estimates the model again for pass.rank instead of taking earlier results, then writes every
// response twice: as a table in the text and as a block for the plots.
VecmResponseRun RunVecmResponses(const VecmPass& pass, int horizon) {
  VecmResponseRun run;
  std::string& s = run.text;
  const VecmRankEstimation e = EstimateVecmForRank(VecmSpecificationOf(pass), pass.rank);
  if (e.status != NumericStatus::Success) {
    s = FailureText(e.failure) + kCrLf;
    return run;
  }
  s = std::string("The innovation responses are computed on the basis of the following model:") + kCrLf + kCrLf;
  s += VecmModelText(VecmTextModelOf(pass, pass.order, pass.rank, e.model.beta), VecmTextDataOf(pass)) + kCrLf;
  const VecmResponses r = VecmInnovationResponses(e.model, horizon);
  if (r.status != NumericStatus::Success) {
    s += std::string("LL decomposition of a symmetric matrix failed due to near-singularity") + kCrLf;
    return run;
  }
  const int k = pass.k();
  s += kCrLf + MatrixText(r.L, k, k, "Var[(U(t)] = L.L', where L =") + kCrLf;
  s += std::string("This matrix determines the order in which the innovation shocks ") + kCrLf +
       "are imposed on the system. Thus, the innovation response analysis" + kCrLf + "is non-structural." + kCrLf +
       kCrLf + "Note that the innovation responses will not be endowed with " + kCrLf + "standard error bands." +
       kCrLf + kCrLf;
  // One peak for each row j, shared by the k blocks of that row, so that their plots can be drawn
  // on the same scale.
  const Eigen::VectorXd peak = ResponsePeaks(r.response);
  run.plots.horizon = horizon;
  run.plots.variables = k;
  // The order of the loops fixes the order of the blocks: pair (j, i) is block j * k + i, so with
  // k = 3 the pair (1, 2) is block 5 of 0 to 8.
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      ResponsePlotBlock b;
      b.title = ResponsePlotTitle(pass.seriesNames, static_cast<size_t>(j), static_cast<size_t>(i));
      b.peak = peak(j);
      s += b.title;
      s += kCrLf;
      s += "Horizon " + PadLeft("Innovation response", 20);
      s += kCrLf;
      // Horizon 0 is included, so each block holds horizon + 1 values and the response list must
      // have at least as many matrices.
      for (int h = 0; h <= horizon; ++h) {
        const double v = r.response[static_cast<size_t>(h)](j, i);
        b.response.push_back(v);
        // The widths 4 + 4 + 20 add up to 28, the same as the heading's 8 + 20, which keeps the
        // numbers under their title.
        s += PadLeft(FormatNum(h, "###0"), 4) + "    " + PadLeft(FormatNum(v, "00.00000E+000"), 20) + kCrLf;
      }
      s += kCrLf;
      run.plots.blocks.push_back(std::move(b));
    }
  run.ok = true;
  return run;
}

}  // namespace tav

namespace tav {
namespace {

constexpr const char* kTvTitle = "Time-varying cointegration test";
std::string I(int v) { return std::to_string(v); }

// WrapText works in place; taking the string by value lets callers wrap an expression or a
// temporary.
std::string Wrapped(std::string s, int width) {
  WrapText(s, width);
  return s;
}

std::string TvReadme(const VecmPass& pass, int m, const std::string& folder, const std::string& firstLabel) {
  const int k = pass.k(), r = pass.rank, p = pass.order;
  const bool many = r > 1;
  std::string s = std::string("Plot data for the time varing cointegrating vector") + (many ? "s" : "") + kCrLf + kCrLf;
  // The folder is joined directly to the name that follows, so it has to end with a path
  // separator.
  s += "In the current TAVOLIN.DAT folder (" + folder + "TAVOLIN.DAT) the following file" +
       (many ? "s have been created:" : " has been created:") + kCrLf;
  // One file for each vector, numbered from 1 as in WriteVecmTvFiles; the two must agree for this
  // list to name the files that are written.
  for (int j = 1; j <= r; ++j) s += TvCointPlotFileName(j) + kCrLf;
  s += std::string(many ? "These files contain" : "This file contains") +
       " the coefficients of the time varying cointegrating vector" + (many ? "s " : " ") +
       "in Tavolin space delimited data file format. " + kCrLf + kCrLf;
  s += std::string("Given the vector time series Y(t) with components") + kCrLf;
  for (int i = 1; i <= k; ++i)
    s += "Y(" + I(i) + ",t) = " + pass.seriesNames[static_cast<size_t>(i - 1)] + " (t)" + kCrLf;
  s += std::string("the error correction part of the VECM model takes the form ") + kCrLf;
  const std::string rescaled =
      " corresponding to the components of Y(t), rescaled to a maximum absolute value across "
      "variables and time of 1";
  if (!many) {
    s += "a.b(t)'Y(t-" + I(p) + "), " + kCrLf;
    s += "where 'a' is a time invariant parameter vector and b(t) is the time varying cointegrating vector based on "
         "Chebyshev time polynomials of maximum order " +
         I(m) + ". " + kCrLf;
    s += "The file TVCOINT1.TXT contains the components of b(t)" + rescaled + ". " + kCrLf;
  } else {
    s += "A.B(t)'Y(t-" + I(p) + "), " + kCrLf;
    s += "where 'A' is a " + I(k) + "x" + I(r) + " time invariant parameter matrix and B(t) is the " + I(k) + "x" +
         I(r) + " matrix of time varying cointegrating vectors based on Chebyshev time polynomials of maximum order " +
         I(m) + ". " + kCrLf;
    s += "The file TVCOINT1.TXT contains the components of the first column of B(t)" + rescaled +
         (r == 2 ? ", and " : ", ") + "the file TVCOINT2.TXT contains the components of the second column of B(t)" +
         rescaled + (r == 2 ? "." : ", etcetera.") + kCrLf;
  }
  s += std::string(kCrLf) + "Note that the cointegrating rank " + I(r) +
       " is based on the time invariant cointegration results." + kCrLf + kCrLf;
  s += std::string(many ? "To plot these time varying cointegrating vectors, "
                        : "To plot this time varying cointegrating vector, ") +
       "start a new Tavolin session, import " + (many ? "these files " : "this file ") +
       "in Tavolin, declare the data as time series data with the same frequency as the current time series, starting "
       "from period " +
       firstLabel + ", and open Menu > Data analysis > Plot time series." + kCrLf;
  if (k > 3)
    s += "Note that the latter module cannot plot more than three time series together in one box, whereas the plot "
         "data contains " +
         I(k) +
         " time series for each of the components of Y(t), together with the time variable. On the other hand, the "
         "time series involved have the same scale, so if you plot them separately they are still comparable. "
         "Alternatively, write the data as a CSV file for the spreadsheet program (which can be done by Tavolin via "
         "Menu > Data analysis > Make data table), and use its charts or another plot program." +
         kCrLf;
  // Wrapped once as a whole, since the lengths of names, numbers and folder are not known while
  // the sentences are put together.
  return Wrapped(s, 70);
}

}  // namespace

// Serves both the form before the test and the head of the results; beforeResults drops the
// sentence about results below and the final line end.
std::string VecmTvIntroduction(const VecmPass& pass, bool beforeResults) {
  const JohansenDeterministics& d = pass.deterministics;
  std::string s = std::string(kTvTitle) + kCrLf +
                  "  A likelihood-ratio test of constant cointegrating vectors against vectors" + kCrLf +
                  "  that drift smoothly over the sample." + kCrLf + kCrLf;
  if (d.seasonal || d.trend) {
    // A single reason is named: seasonal dummies come first, and the trend is mentioned only
    // without them.
    std::string w = std::string("WARNING: The asymptotic theory of this test") +
                    (d.seasonal ? " has not been verified for VECMs with seasonal dummy variables, "
                                : " has not been verified for VECMs with a time trend, ") +
                    "which is the option you have chosen. " +
                    (beforeResults ? "" : "Therefore, the test results below may not be valid.");
    s += Wrapped(w + kCrLf, 70) + kCrLf;
  }
  const std::string k = Whole(pass.k());
  s += "Null hypothesis: The " + k + "-dimensional cointegrating vector is time-invariant." + kCrLf;
  std::string alt = "Alternative hypothesis: The cointegrating vector varies with time, i.e., some or all of the " + k +
                    " components of the cointegrating vector are linear combinations of m Chebyshev time polynomials.";
  // The erase that follows counts on the wrapped text ending in a two-character line end. When
  // results follow, that line end stays and RunVecmTvTest adds another, which gives a blank line.
  alt = Wrapped(alt, 70);
  if (beforeResults) alt.erase(alt.size() - 2);  // no line end after it
  return s + alt;
}

VecmTvRun RunVecmTvTest(const VecmPass& pass, int maxOrder, const std::string& startFolder) {
  VecmTvRun run;
  std::string& s = run.text;
  s = VecmTvIntroduction(pass, false) + kCrLf;
  TvCointSpecification spec;
  spec.model = VecmSpecificationOf(pass);
  spec.rank = pass.rank;
  spec.maxOrder = maxOrder;
  const TvCointResult result = TestTimeVaryingCointegration(spec);
  // Orders finished before a failure are in the result too, so their blocks are written before the
  // status is looked at.
  for (const TvCointOrder& o : result.orders) {
    s += std::string(kTvTitle) + " for m = " + Whole(o.order) + kCrLf;
    s += "Test statistic = " + Trimmed(FormatNum(o.lr, "#######.00")) + kCrLf;
    s += "Asymptotic null distribution: Chi-square(" + Whole(o.df) + ")" + kCrLf;
    const TestConclusionLines c = WriteTestConclusion(o.lr, o.df);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine}) s += *line + kCrLf;
    s += kCrLf;
  }
  if (result.status != NumericStatus::Success) {
    // Without a reported order, the failing one is the next after those finished: two results mean
    // m = 3. The levels block then counts (m + 1) * k elements, so with k = 4 it is 16.
    const int at = result.failedOrder > 0 ? result.failedOrder : static_cast<int>(result.orders.size()) + 1;
    std::string& why = run.stopped;
    if (result.failure == JohansenFailure::TooFewObservations)
      why = "The test stops at m = " + Whole(at) + ": its levels block of " + Whole((at + 1) * pass.k()) +
            " elements needs more observations than are left beside the short-run regressors. " +
            (at > 1 ? "The orders up to m = " + Whole(at - 1) + " fit this sample and are shown above." : "") + kCrLf;
    else if (result.failure == JohansenFailure::EigenvalueAtOne || result.failure == JohansenFailure::NoConvergence)
      why = "The test stops at m = " + Whole(at) + ": " + FailureText(result.failure) + kCrLf;
    else
      why = std::string("Attempt to invert a singular matrix! The test will be aborted.") + kCrLf;
    // The reason stays in run.stopped and is not added to the text. Plots and readme remain empty,
    // which keeps WriteVecmTvFiles from touching any file.
    why = Wrapped(why, 70);
    return run;
  }
  // The first observation after the lags: a sample from 1 with order 4 starts at 5. The paths
  // begin there, and so must the time column and the starting period named in the readme.
  const int t0 = pass.first + pass.order;
  const VecmTextData data = VecmTextDataOf(pass);
  std::vector<double> time;
  // Period tau of the paths is observation t0 + tau - 1, so tau = 1 gives t0 itself. The label is
  // read back as a number because the plot data hold time as a numeric column.
  for (int tau = 1; tau <= result.n; ++tau) time.push_back(ReadNumber(data.label(t0 + tau - 1)).value);
  // One path for each cointegrating vector, in file order; all of them get the same names and time
  // column.
  for (const Eigen::MatrixXd& path : result.paths) {
    TvCointPlotData d;
    d.order = maxOrder;
    d.names = pass.seriesNames;
    d.beta = path;
    d.time = time;
    run.plots.push_back(std::move(d));
  }
  run.readme = TvReadme(pass, maxOrder, startFolder, data.label(t0));
  return run;
}

std::vector<std::string> WriteVecmTvFiles(const std::filesystem::path& dataFolder, const VecmTvRun& run) {
  std::vector<std::string> unwritten;
  // A stopped test has no plots, and returning before the deletion leaves the files of an earlier
  // test in place.
  if (run.plots.empty()) return unwritten;
  // Deleting must come before writing. After an earlier test with two vectors, a new one with a
  // single vector would otherwise leave the old second file beside the new first.
  ui::DeleteMatching(dataFolder.string(), kTvCointFilePattern);
  for (size_t j = 0; j < run.plots.size(); ++j) {
    const std::string name = TvCointPlotFileName(static_cast<int>(j) + 1);
    if (!WriteTvCointPlotFile(dataFolder / name, run.plots[j])) unwritten.push_back(name);
  }
  // The readme is written even when a plot file failed, and its own failure joins the same list.
  if (!WriteTvCointReadme(dataFolder / kTvCointReadmeFile, run.readme)) unwritten.emplace_back(kTvCointReadmeFile);
  return unwritten;
}

}  // namespace tav

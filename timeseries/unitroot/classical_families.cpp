// The families whose tests run on the parameter form: ADF, Phillips and
// Phillips-Perron, KPSS and the Cauchy-type stationarity tests.
#include <algorithm>
#include <cmath>

#include "common/dickey_fuller_lookup.h"
#include "common/session.h"
#include "num/distributions/distributions.h"
#include "num/unitroot/adf.h"
#include "num/unitroot/long_run_tests.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/unitroot/adf_text.h"
#include "text/unitroot/long_run_text.h"
#include "timeseries/unitroot/unitroot_families.h"
#include "timeseries/unitroot/unitroot_simulation.h"

namespace tav {
namespace {

// Describes four families of tests to the menu and supplies the work behind their rows. Each
// family carries an open function made here, which calls the family's factory for the chosen type
// and shows the parameter form with the ParameterTest it returns. That object bundles the texts,
// the largest parameter allowed and a run closure, and the run closure returns a UnitRootRun with
// the text or the reason for an abort. The ADF and Phillips-Perron tests also leave their
// statistic in it, and their done closure uses that to lead on to the simulation or back to the
// menu.
std::function<void(const UnitRootInputs&, int)> OpenParameterForm(ParameterTest (*make)(int type)) {
  return [make](const UnitRootInputs& in, int type) { ShowUnitRootParameterForm(in, make(type)); };
}

const std::string kMulticollinearity = "Program aborted, due to (near) multicollinearity.";

// The 5% and 10% critical values with their errors and the p-value of a
// statistic from the Dickey-Fuller table of the main folder; a table that
// cannot be read leaves the message why.
std::optional<DickeyFullerValues> DickeyFullerValuesOf(double statistic, int dfCase, std::string& message) {
  // The three lookups are all made before any is judged; if several fail, the message is that of
  // the first in the order 5%, 10%, p-value. On success the message is left untouched, so callers
  // can pass their abort text directly.
  const std::filesystem::path main(S().MainFolder);
  const DickeyFullerLookup cv5 = DickeyFullerCriticalFromTable(main, 5, dfCase);
  const DickeyFullerLookup cv10 = DickeyFullerCriticalFromTable(main, 10, dfCase);
  const DickeyFullerLookup p = DickeyFullerCDFFromTable(main, statistic, dfCase);
  for (const DickeyFullerLookup* l : {&cv5, &cv10, &p})
    if (!l->ok) {
      message = "Program aborted: " + l->message;
      return std::nullopt;
    }
  // Filled by position: the two critical values, the p-value, then the two errors and the two
  // stored marks, each pair with 5% before 10%.
  return DickeyFullerValues{cv5.value, cv10.value, p.share, cv5.error, cv10.error, cv5.stored, cv10.stored};
}

// Builds the text in stages: the test result, the Wald tests on dropping lags, then the
// information criteria. A stage that fails keeps what the earlier ones wrote, so a run can come
// back with both text and abort set. Up to the table lookup a failure leaves statistic empty;
// after it statistic and parameter are set, even if a Wald test then aborts.
UnitRootRun RunAdf(int type, const std::vector<double>& y, const std::string& name, int p) {
  UnitRootRun out;
  // Its differences are all 0: no regression to tell multicollinearity from.
  if (y.size() >= 2 && std::all_of(y.begin(), y.end(), [&](double v) { return v == y.front(); })) {
    out.abort =
        "Program aborted: the series is constant, so that its differences are all 0 and the ADF model has "
        "nothing to explain.";
    return out;
  }
  const AdfRegression r = AdfTestRegression(y, type, p);
  switch (r.failure) {
    case AdfFailure::None:
      break;
    case AdfFailure::TooFewObservations:
      out.abort = "Program aborted, due to lack of observations.";
      return out;
    case AdfFailure::Singular:
      out.abort = kMulticollinearity;
      return out;
    case AdfFailure::ExactFit:
      out.abort =
          "Program aborted: the ADF model fits the differences of the series exactly, so that the t-values do not "
          "exist.";
      return out;
    case AdfFailure::EqualDifferences:
      out.abort =
          "Program aborted: all differences of the series are equal (an exactly linear series), so that R-square "
          "does not exist.";
      return out;
  }
  // Only a warning: the test still runs. With 6 parameters and 11 observations 12 > 11 sets it,
  // with 12 observations it does not.
  if (2 * r.k > r.N)
    out.warning = "WARNING: Number of parameters in the ADF model exceeds half the number of observations.";
  const auto df = DickeyFullerValuesOf(r.tValue(), type, out.abort);
  if (!df) return out;
  out.text = AdfResultText(r, name, *df);
  out.statistic = r.tValue();
  out.parameter = p;
  // Without lags there is nothing to drop and no lag order to choose between, so both the Wald
  // tests and the criteria are skipped.
  if (p == 0) return out;
  std::vector<AdfWaldRow> rows;
  // Goes from dropping one lag to dropping them all: p = 3 gives rows for q = 2, 1 and 0.
  for (int q = p - 1; q >= 0; --q) {
    AdfWaldRow row;
    row.q = q;
    row.wald = AdfLagReductionWald(r, q);
    if (row.wald.singular) {
      // The rows finished before the singular one are still written, so the reader sees how far
      // the reduction got.
      out.text += AdfWaldText(p, rows);
      out.abort = kMulticollinearity;
      return out;
    }
    row.cv5 = ChiSquareCritical(row.wald.df, 5);
    row.cv10 = ChiSquareCritical(row.wald.df, 10);
    row.pValue = ChiSquareUpperP(row.wald.W, row.wald.df);
    rows.push_back(row);
  }
  out.text += AdfWaldText(p, rows);
  std::vector<AdfCriteria> criteria;
  // Covers every order from 0 to p, so p + 1 regressions under the null hypothesis. One undefined
  // result gives up the whole criteria table, but as a note in the text and not as an abort, since
  // the test itself stands.
  for (int q = 0; q <= p; ++q) {
    criteria.push_back(AdfNullCriteria(y, type, q));
    if (!criteria.back().defined) {
      out.text +=
          "\r\n\r\nThe information criteria cannot be computed: the regression under the null hypothesis "
          "with p =" +
          NumToText(q) + " fits exactly or is singular.\r\n";
      return out;
    }
  }
  out.text += AdfCriteriaText(criteria);
  return out;
}

// The closures capture type by value, so the ParameterTest can outlive this call.
ParameterTest AdfTest(int type) {
  ParameterTest t;
  t.title = " Augmented Dickey-Fuller (ADF) unit root test" + NumToText(type);
  t.letter = 'p';
  t.description = AdfDescription(type);
  t.largestParameter = [type](int n) { return AdfLargestLag(n, type); };
  t.run = [type](const std::vector<double>& y, const std::string& name, int p) { return RunAdf(type, y, name, p); };
  t.done = [type](const UnitRootInputs& in, const UnitRootRun& run) {
    // An empty statistic means that there is nothing to compare simulated values with, so the user
    // goes back to the menu.
    if (run.statistic)
      ShowUnitRootSimulation(in, AdfSimulation(type, run.parameter, *run.statistic));
    else
      ShowUnitRootMenu(in);
  };
  return t;
}

// The tests whose truncation lag can be any m >= 0 (lags beyond the
// series add nothing) once the series has the observations they need.
std::function<int(int)> AnyLagFrom(int fewest) {
  // A series that is too short gives -1, which leaves not even lag 0. For fewest = 3, n = 2 gives
  // -1 and n = 3 gives 32767.
  return [fewest](int n) { return n >= fewest ? 32767 : -1; };
}

UnitRootRun RunPhillipsPerron(int type, const std::vector<double>& y, const std::string& name, int m) {
  UnitRootRun out;
  const auto pp = PhillipsPerronStatistic(y, type, m);
  if (!pp) {
    out.abort =
        "Program aborted, due to singularity of X'X matrix: the series is constant, or its regression on its lagged "
        "level leaves no residual variation.";
    return out;
  }
  // Types 1 to 3 use cases 4 to 6 of the Dickey-Fuller table; RunAdf passes its type unshifted.
  // The statistic looked up must be z, the same one kept below for the simulation.
  const auto df = DickeyFullerValuesOf(pp->z, type + 3, out.abort);
  if (!df) return out;
  out.text = PhillipsPerronResultText(type, name, *pp, *df);
  out.statistic = pp->z;
  out.parameter = m;
  return out;
}

ParameterTest PhillipsPerronTest(int type) {
  ParameterTest t;
  // Type 1 is the Phillips test, so the numbering of the Phillips-Perron tests lags one behind:
  // type 2 is shown as 1 and type 3 as 2, as in the rows of the family's menu.
  t.title = type == 1 ? " Phillips' unit root test" : " Phillips-Perron unit root test" + NumToText(type - 1);
  t.description = PhillipsPerronDescription(type);
  t.largestParameter = AnyLagFrom(type + 2);
  t.run = [type](const std::vector<double>& y, const std::string& name, int m) {
    return RunPhillipsPerron(type, y, name, m);
  };
  t.done = [type](const UnitRootInputs& in, const UnitRootRun& run) {
    if (run.statistic)
      ShowUnitRootSimulation(in, PhillipsPerronSimulation(type, run.parameter, *run.statistic));
    else
      ShowUnitRootMenu(in);
  };
  return t;
}

// Sets no done closure and leaves the run's statistic empty: these tests do not lead on to a
// simulation from here. A run sets either text or abort, not both.
ParameterTest KpssTest(int type) {
  ParameterTest t;
  t.title = type == 1 ? " KPSS stationarity test" : " KPSS trend stationarity test";
  t.description = KpssDescription(type);
  // Three observations for type 1, four for type 2, which has a trend to fit as well.
  t.largestParameter = AnyLagFrom(type + 2);
  t.run = [type](const std::vector<double>& y, const std::string&, int m) {
    UnitRootRun out;
    const auto k = KpssStatistic(y, type, m);
    if (!k)
      out.abort = type == 1
                      ? "Program aborted: the series is constant, so that it has no long-run variance."
                      : "Program aborted: the series is exactly linear in t, so that it has no long-run variance.";
    else
      out.text = KpssResultText(type, *k);
    return out;
  };
  return t;
}

ParameterTest CauchyTest(int type) {
  ParameterTest t;
  t.title = type == 1 ? " Vanter-Olvik stationarity test" : " Vanter-Olvik trend stationarity test";
  // The trend tests have no truncation lag: for type 2 the run below ignores m.
  t.takesParameter = type == 1;
  t.description = CauchyDescription(type);
  t.largestParameter = AnyLagFrom(type == 1 ? 3 : 4);
  t.run = [type](const std::vector<double>& y, const std::string&, int m) {
    UnitRootRun out;
    if (type == 1) {
      const auto T = CauchyLevelStatistics(y, m);
      if (T)
        out.text = CauchyResultText(1, *T);
      else
        out.abort = CauchyLevelAbortText(T.failure);
    } else {
      const auto T = CauchyTrendStatistics(y);
      if (T)
        out.text = CauchyResultText(5, *T);
      else
        out.abort =
            "Fatal error: Attempt to invert a singular matrix! The statistics do not exist for this series (it is "
            "a polynomial trend of degree 3 or less, or too short).";
    }
    return out;
  };
  return t;
}

}  // namespace

UnitRootFamily AdfFamily() {
  UnitRootFamily f;
  f.button = "ADF";
  f.description = "Augmented Dickey-Fuller (ADF) tests";
  f.menuForm = "UnitRMenuADF";
  f.menuTitle = " Augmented Dickey-Fuller (ADF) unit root tests";
  f.referencesCaption = "About the tests";
  f.references = {"Dickey-Fuller tests, the short-run dynamics of the series taken up", "by its lagged differences."};
  // Goes with the (*) in the first row; the families without that mark do not set it.
  f.zeroMeanNote = true;
  f.rows = {{"ADF 1", "Unit root", "Zero-mean stationarity (*)"},
            {"ADF 2", "Unit root", "Stationarity "},
            {"ADF 3", "Unit root with drift", "Trend stationarity"}};
  f.open = OpenParameterForm(AdfTest);
  return f;
}

UnitRootFamily PhillipsPerronFamily() {
  UnitRootFamily f;
  f.button = "Phillips-Perron";
  f.description = "Phillips and Phillips-Perron tests";
  f.menuForm = "UnitRMenuPP";
  f.menuTitle = " Phillips-Perron unit root tests";
  f.referencesCaption = "About the tests";
  f.references = {"Dickey-Fuller type statistics, corrected for the short-run dynamics",
                  "by an estimate of the long-run variance of the errors."};
  f.zeroMeanNote = true;
  // The order of the rows has to agree with the type numbers in PhillipsPerronTest, where 1 is the
  // Phillips test and 2 and 3 are the Phillips-Perron tests. Each row gives the test, the null
  // hypothesis and the alternative.
  f.rows = {{"Phillips", "Unit root", "Zero-mean stationarity (*)"},
            {"Phillips-Perron 1", "Unit root", "Stationarity "},
            {"Phillips-Perron 2", "Unit root with drift", "Trend stationarity"}};
  f.open = OpenParameterForm(PhillipsPerronTest);
  return f;
}

UnitRootFamily KpssFamily() {
  UnitRootFamily f;
  f.button = "KPSS";
  f.description = "KPSS stationarity tests";
  // Null and alternative change places against the ADF and Phillips-Perron families: here
  // stationarity is the null hypothesis, and the rows below list it first.
  f.stationarityNull = true;
  f.menuForm = "UnitRMenuKPSS";
  f.menuTitle = " KPSS stationarity tests";
  f.referencesCaption = "About the tests";
  f.references = {"The partial sums of the residuals set against their long-run variance:",
                  "they stay small under stationarity."};
  f.rows = {{"KPSS 1", "Stationarity ", "Unit root"}, {"KPSS 2", "Trend stationarity", "Unit root with drift"}};
  f.open = OpenParameterForm(KpssTest);
  return f;
}

UnitRootFamily CauchyStationarityFamily() {
  UnitRootFamily f;
  f.button = "Vanter-Olvik";
  f.description = "Vanter-Olvik stationarity tests";
  f.stationarityNull = true;
  f.researchOnly = true;
  f.menuForm = "UnitRMenuVO";
  f.menuTitle = " Vanter-Olvik stationarity tests";
  f.referencesCaption = "About the tests";
  f.references = {"Vanter-Olvik tests of stationarity and trend stationarity against a unit root."};
  f.rows = {{"Vanter-Olvik 1-4", "Stationarity ", "Unit root"},
            {"Vanter-Olvik 5-6", "Trend stationarity", "Unit root with drift"}};
  f.open = OpenParameterForm(CauchyTest);
  return f;
}

}  // namespace tav

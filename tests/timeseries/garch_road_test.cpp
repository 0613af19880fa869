// The GARCH program's road without windows: the start files of the
// constant-mean model and the refusals that must leave the last model's files
// alone, the back-ups Cancel restores, the estimate on real daily returns
// against a by-hand maximisation in R (tests/reference/garch/
// garch_likelihood.R), and the files of the end.
//
// VOLFIT's hard data, each against a maximum from a script beside its
// values in tests/reference/garch/ (or the reason none is claimed):
//   a crash day            garch_crash_day.R           ACrashDay..., AnExplosiveEstimate...
//   a growing variance     garch_growing_variance.py   AGrowingVariance... (and the scores' test)
//   one outlying return    garch_outlier.py            OneOutlyingReturn...
//   rescaled 1e-6 .. 1e6   the growing variance at 1e-6, 1 and 1e6, the crash day and the
//                          outlying return at 1e-6 and 1e6 (TheCrashDayAndTheOutlying...);
//                          the DM/GBP returns times 0.01 and 0.001 (garch_likelihood.R) and
//                          0.001 and 1000
//   the iteration limit    no maximum: the values are no estimate   ValuesAtTheIterationLimit...
//   a constant series      no variance to model, said before any run (tests/e2e/volfit_test.cpp)
// The constant-mean model has no regressors, so separation, categories,
// censoring, durations and collinear regressors cannot occur in it.
#include "timeseries/garch/garch_road.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "files/variable_file.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class GarchRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    data =
        fs::temp_directory_path() / ("garch_road_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(data); }
  std::string Read(const char* name) { return test::ReadWholeFile((data / name).string()); }
  void Put(const char* name, const std::string& text) { std::ofstream(data / name, std::ios::binary) << text; }
  fs::path data;
};

GarchSeriesChoice Choice(std::vector<double> y, bool timeSeries, int first, int last) {
  GarchSeriesChoice c;
  c.name = "r";
  c.y = std::move(y);
  for (size_t t = 1; t <= c.y.size(); ++t) c.labels.push_back(std::to_string(2000 + t));
  c.timeSeries = timeSeries;
  c.first = first;
  c.last = last;
  return c;
}

// The default model of the forms: GARCH(1,1).
GarchLags Garch11() {
  GarchLags lags;
  lags.groups[GarchLags::Garch] = {1};
  lags.groups[GarchLags::Arch] = {1};
  return lags;
}

// The constant-mean model of the whole series y, as the start writes it
// and the estimation form reads it back.
std::optional<GarchSample> WrittenSample(const fs::path& data, const std::vector<double>& y) {
  if (WriteConstantMeanModel(data, Choice(y, true, 1, static_cast<int>(y.size()))) != GarchStartOutcome::Written)
    return std::nullopt;
  return LoadConstantMeanSample(data, kDefaultMissingValueCode);
}

// The estimate of a run as the estimation form hands it to the end.
GarchDoneInputs DoneInputs(const GarchLags& lags, const GarchRun& run) {
  GarchDoneInputs in;
  in.lags = lags;
  in.b = run.b;
  in.logLikelihood = run.logLikelihood;
  in.ending = run.ending;
  return in;
}

// A text with its line breaks as spaces, so that a sentence the form wraps
// is found whole.
std::string OneLine(std::string text) {
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

TEST_F(GarchRoad, RefusedSeriesLeaveTheLastModelsFilesAlone) {
  const std::string u = "1\r\n\"Residual of x\"\r\n0.5\r\n";
  Put("U.TMP", u);
  Put("ROUTE.TMP", "\"CURVFIT\"\r\n");
  EXPECT_EQ(WriteConstantMeanModel(data, Choice({1, kDefaultMissingValueCode, 3}, true, 1, 3)),
            GarchStartOutcome::GapInTimeSeries);
  EXPECT_EQ(WriteConstantMeanModel(data, Choice({kDefaultMissingValueCode, kDefaultMissingValueCode, 3}, false, 1, 2)),
            GarchStartOutcome::NoObservation);
  EXPECT_EQ(Read("U.TMP"), u);
  EXPECT_EQ(Read("ROUTE.TMP"), "\"CURVFIT\"\r\n");
  EXPECT_FALSE(fs::exists(data / "OBS.TMP"));
  EXPECT_FALSE(fs::exists(data / "GARCHDATA.TMP"));
}

TEST_F(GarchRoad, ConstantMeanFilesCoverTheDataSetAndTheSampleOnlyInGarchData) {
  // Missing values outside the chosen range of a time series are accepted; the mean uses every value.
  ASSERT_EQ(WriteConstantMeanModel(data, Choice({kDefaultMissingValueCode, 1, 2, 6, 7}, true, 2, 4)),
            GarchStartOutcome::Written);
  const auto u = ReadSingleSeriesFile(data / "U.TMP", 5);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->name, "Residual of r");
  EXPECT_DOUBLE_EQ(u->values(0), kDefaultMissingValueCode);
  EXPECT_DOUBLE_EQ(u->values(1), 1 - 4.0);
  const auto wr = ReadWaldInputs(data / "WALDT.TMP");
  ASSERT_TRUE(wr);
  const WaldInputs* w = &wr.value();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->n, 5);
  EXPECT_DOUBLE_EQ(w->estimates(0), 4.0);
  EXPECT_EQ(ReadModelRoute(data / "ROUTE.TMP").value(), "LINFIT");
  EXPECT_EQ(Read("GARCHDATA.TMP"), "1 0\r\nr\r\n1\r\n2\r\n6\r\n");
  const auto obs = ReadObservationFlagsFile(data / "OBS.TMP");
  ASSERT_TRUE(obs);
  const std::vector<ObservationFlag> flags = {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}};
  EXPECT_EQ(obs->flags, flags);
  EXPECT_TRUE(ReadModelStepList(data / "CURVFITMOD.TMP"));
  // Cross-section data: a missing value inside the range only leaves the observation out.
  ASSERT_EQ(WriteConstantMeanModel(data, Choice({1, kDefaultMissingValueCode, 3}, false, 1, 3)),
            GarchStartOutcome::Written);
  EXPECT_EQ(Read("GARCHDATA.TMP"), "1 0\r\nr\r\n1\r\n3\r\n");
}

TEST_F(GarchRoad, CancelRestoresOnlyTheBackupsThisRunMade) {
  Put("U.TMP", "new u");
  Put("WALDT.TMP", "new waldt");
  Put("GTMP.TMP", "a back-up left by an earlier program");
  Put("G.TMP", "this run's g");
  fs::remove(data / "G.TMP");
  const GarchBackups b = MakeGarchBackups(data);
  EXPECT_EQ(b.made, (std::vector<std::string>{"U.TMP", "WALDT.TMP"}));
  EXPECT_EQ(Read("WALDTMP.TMP"), "new waldt");
  Put("U.TMP", "changed by the estimate");
  EXPECT_TRUE(RestoreGarchBackups(data, b).empty());
  EXPECT_EQ(Read("U.TMP"), "new u");
  EXPECT_FALSE(fs::exists(data / "G.TMP"));
}

TEST_F(GarchRoad, ABackUpThatCannotBeCopiedBackIsNamed) {
  Put("U.TMP", "old u");
  Put("WALDT.TMP", "old waldt");
  const GarchBackups b = MakeGarchBackups(data);
  ASSERT_EQ(b.made, (std::vector<std::string>{"U.TMP", "WALDT.TMP"}));
  // A folder in the original's place: the previous model's file cannot come back.
  fs::remove(data / "U.TMP");
  fs::create_directory(data / "U.TMP");
  Put("WALDT.TMP", "changed by the estimate");
  const std::vector<std::string> unrestored = RestoreGarchBackups(data, b);
  EXPECT_EQ(unrestored, std::vector<std::string>{"U.TMP"});
  EXPECT_EQ(Read("WALDT.TMP"), "old waldt") << "the others are restored all the same";
  // Each named with the system's cause, not a guess at permissions.
  EXPECT_EQ(UnrestoredBackupsMessage(data, unrestored),
            "These files of the previous model could not be restored from their back-ups:\r\n"
            "TAVOLIN.DAT/U.TMP (back-up TAVOLIN.DAT/UTMP.TMP) (Is a directory)");
}

TEST_F(GarchRoad, OfferedLags) {
  for (auto [n, L] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {6, 2}, {10, 2}, {14, 4}, {100, 25}})
    EXPECT_EQ(GarchLargestOfferedLag(n), L) << n;
}

std::vector<double> ReferenceReturns(const std::string& file) { return test::ReferenceSeries("garch", file); }

std::vector<double> DaxReturns() { return ReferenceReturns("garch_dax_input.csv"); }

std::vector<double> ReferenceRow(const std::string& name) {
  std::istringstream csv(test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/garch/garch_likelihood.csv"));
  std::string line;
  while (std::getline(csv, line))
    if (line.rfind(name + ",", 0) == 0) {
      std::vector<double> v;
      std::stringstream cells(line.substr(name.size() + 1));
      std::string c;
      for (int i = 0; i < 5 && std::getline(cells, c, ','); ++i) v.push_back(std::stod(c));
      return v;
    }
  return {};
}

TEST_F(GarchRoad, Garch11OnDailyReturnsMeetsRAndLeavesTheMenusFiles) {
  const std::vector<double> y = DaxReturns();
  const int n = static_cast<int>(y.size());
  ASSERT_EQ(WriteConstantMeanModel(data, Choice(y, true, 1, n)), GarchStartOutcome::Written);
  (void)WriteModelDescriptionFile(data / "MODEL.TMP", {"Model variables: ", "Y = r", "X(1) = 1"});
  Put("FORCAST.TMP", "old");
  const auto sample = LoadConstantMeanSample(data, kDefaultMissingValueCode);
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->n, n);
  const GarchLags lags = Garch11();
  GarchRunOptions o;
  o.rules.r = 1e-15;
  o.rules.m = 30000;
  const GarchModel model = ConstantMeanGarchModel(*sample, lags);
  const GarchRun run = EstimateGarch(model, ConstantMeanStartValues(*sample, lags), o);
  EXPECT_EQ(run.ending, IterationEnding::Converged);
  const std::vector<double> ref = ReferenceRow("dax_repeat");
  ASSERT_EQ(ref.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_CLOSE(run.b[i], ref[i], test::Rel(1e-6)) << "parameter " << i + 1;
  EXPECT_CLOSE(run.logLikelihood, ref[4], test::Rel(1e-10));

  // A Cancel during the runs: the engine stops at its next iteration and nothing counts as converged.
  GarchRunOptions stopped = o;
  stopped.interrupted = [] { return true; };
  EXPECT_EQ(EstimateGarch(model, ConstantMeanStartValues(*sample, lags), stopped).ending, IterationEnding::Interrupted);

  GarchDoneInputs in = DoneInputs(lags, run);
  int progress = 0;
  in.progress = [&](const std::string&) { ++progress; };
  const GarchDoneOutcome out = FinishConstantMeanGarch(data, *sample, in);
  ASSERT_EQ(out.stage, GarchDoneStage::Done);
  EXPECT_GT(progress, 4);
  EXPECT_TRUE(out.varianceFiles);
  EXPECT_EQ(ReadModelRoute(data / "ROUTE.TMP").value(), "LINFIT-GARCH");
  EXPECT_FALSE(fs::exists(data / "FORCAST.TMP"));
  const auto wr = ReadWaldInputs(data / "WALDT.TMP");
  ASSERT_TRUE(wr);
  const WaldInputs* w = &wr.value();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->n, n);
  EXPECT_EQ(w->k(), 4);
  EXPECT_EQ(w->labels[2].rfind("gamma(1)", 0), 0u);
  EXPECT_FALSE(w->W);
  const auto v = ReadSingleSeriesFile(data / "VARGARCH.TMP");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->name, "GARCH(1,1) variances of r");
  EXPECT_EQ(v->values.size(), n);
  const auto dg = ReadVariableFile(data / "DG.TMP", n);
  ASSERT_TRUE(dg);
  EXPECT_EQ(dg->names.size(), 4u);
  std::istringstream modelFile(Read("GARCHMODEL.TMP"));
  std::vector<double> lines;
  for (double x; modelFile >> x;) lines.push_back(x);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], 1.0);
  EXPECT_DOUBLE_EQ(lines[3], run.b[2]);
  EXPECT_EQ(lines[4], 1.0);
  EXPECT_DOUBLE_EQ(lines[5], run.b[3]);
  EXPECT_NE(Read("OUTPUT.TMP").find("Maximum likelihood estimation results:"), std::string::npos);
  EXPECT_NE(Read("MODEL.TMP").find("beta(1)"), std::string::npos);

  // A failed variance step leaves neither variance file of this model behind.
  std::vector<double> bad = run.b;
  bad[1] = 0.0;
  HandOverSet set(data);
  EXPECT_FALSE(WriteGarchVarianceFiles(set, *sample, lags, bad));
  ASSERT_TRUE(set.Commit().ok());
  EXPECT_FALSE(fs::exists(data / "VARGARCH.TMP"));
  EXPECT_FALSE(fs::exists(data / "EPSILONGARCH.TMP"));
}

// Sessions of the default road (Start, then Done) on the DM/GBP returns
// whose start simplices drive one variance parameter to its bound 0: gamma(1)
// (log-likelihood -1206.59), d (-1149.45) or beta(1) (-1302.64), each with
// every restart confirming it there. A restart from the bound leaves it and
// reaches the maximum.
TEST_F(GarchRoad, ASessionThatWentToTheBoundRestartsFromThereAndReachesTheMaximum) {
  const auto sample = WrittenSample(data, ReferenceReturns("garch_dem2gbp_input.csv"));
  ASSERT_TRUE(sample);
  const GarchLags lags = Garch11();
  const GarchModel model = ConstantMeanGarchModel(*sample, lags);
  const std::vector<double> ref = ReferenceRow("dem2gbp_repeat");
  ASSERT_EQ(ref.size(), 5u);
  for (const uint32_t seed : {2048066979u, 1160720130u, 4198947646u}) {
    SCOPED_TRACE(seed);
    GarchRunOptions o;
    o.seed = seed;
    const GarchRun run = EstimateGarch(model, ConstantMeanStartValues(*sample, lags), o);
    EXPECT_EQ(run.ending, IterationEnding::Converged);
    EXPECT_TRUE(run.onBound.empty());
    EXPECT_CLOSE(run.logLikelihood, ref[4], test::Rel(1e-9));
    // The mean's digits against its standard error (about 0.01).
    for (int i = 0; i < 4; ++i)
      EXPECT_CLOSE(run.b[i], ref[i], test::RelAbs(1e-4, i == 0 ? 1e-6 : 0.0)) << "parameter " << i + 1;
  }
}

// VOLFIT on the DM/GBP returns as given and as fractions (times 0.01 and
// 0.001, as many data sources give them): the results text shows mu and d
// with at least four significant digits and the estimates scale with the
// series (mu with it, d with its square), while every t-value and p-value
// prints as it does for the returns in per cent.
TEST_F(GarchRoad, ReturnsInOtherUnitsGiveTheSameTValuesAndKeepTheDigitsOfTheEstimates) {
  const std::vector<double> returns = ReferenceReturns("garch_dem2gbp_input.csv");
  const GarchLags lags = Garch11();
  // The rows of the results table: name, estimate, t-value, [p-value].
  const auto table = [&](double scale) {
    const fs::path folder = data / ("x" + std::to_string(scale));
    fs::create_directories(folder);
    std::vector<double> y = returns;
    for (double& v : y) v *= scale;
    const auto sample = WrittenSample(folder, y);
    EXPECT_TRUE(sample);
    // A tight rule, so that every run ends at the maximum itself rather
    // than wherever within the default rule its simplex contracted: mu's
    // t-value is -0.73, and its p-value 0.4633145 lies 5e-7 from the next
    // printed digit, so mu must stop within 1e-6 of itself, a change of
    // 1e-13 in the likelihood. The default rule (r = 1e-12 of a value of
    // some 2600) leaves the estimates 5e-5 apart in any units alike.
    // One start of the seed (with the start of its own), which reaches the
    // maximum here: the point is the units, not the search.
    GarchRunOptions o;
    o.seed = 2048066979u;
    o.seeds = 1;
    o.rules.r = 1e-16;
    o.rules.m = 30000;
    const GarchRun run =
        EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), o);
    EXPECT_EQ(run.ending, IterationEnding::Converged);
    GarchDoneInputs in = DoneInputs(lags, run);
    EXPECT_EQ(FinishConstantMeanGarch(folder, *sample, in).stage, GarchDoneStage::Done);
    std::istringstream text(test::ReadWholeFile((folder / "OUTPUT.TMP").string()));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(text, line);) {
      std::istringstream cells(line);
      std::vector<std::string> row;
      for (std::string c; cells >> c;) row.push_back(c);
      if (row.size() == 4 && (row[0] == "mu" || row[0] == "d" || row[0] == "gamma(1)" || row[0] == "beta(1)"))
        rows.push_back(row);
    }
    EXPECT_EQ(rows.size(), 4u) << scale;
    return rows;
  };
  const auto given = table(1.0);
  ASSERT_EQ(given.size(), 4u);
  const int powers[] = {1, 2, 0, 0};
  for (const double scale : {0.01, 0.001}) {
    SCOPED_TRACE(scale);
    const auto scaled = table(scale);
    ASSERT_EQ(scaled.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      const std::string& shown = scaled[i][1];
      const size_t lead = shown.find_first_of("123456789");
      ASSERT_NE(lead, std::string::npos) << shown;
      const size_t end = shown.find('E');
      int digits = 0;
      for (size_t j = lead; j < std::min(end, shown.size()); ++j) digits += std::isdigit(shown[j]) ? 1 : 0;
      EXPECT_GE(digits, 4) << shown;
      const double expected = std::stod(given[i][1]) * std::pow(scale, powers[i]);
      EXPECT_CLOSE(std::stod(shown), expected, test::Rel(5e-4)) << given[i][0];
      EXPECT_EQ(scaled[i][2], given[i][2]) << given[i][0];
      EXPECT_EQ(scaled[i][3], given[i][3]) << given[i][0];
    }
  }
}

// The default rule measures minus the log-likelihood from a value that
// shifts with it when the series changes units, so that runs from one start
// (scaled with the series) and one seed stop at the same point in any units;
// measured from 0, the rule was 11 times looser for returns as fractions
// than in per cent, and the estimates stopped 5e-5 apart.
TEST_F(GarchRoad, TheDefaultRuleStopsAtThePointItStopsAtInOtherUnits) {
  const std::vector<double> returns = ReferenceReturns("garch_dem2gbp_input.csv");
  const GarchLags lags = Garch11();
  const auto sample = WrittenSample(data, returns);
  ASSERT_TRUE(sample);
  const std::vector<double> start = ConstantMeanStartValues(*sample, lags);
  const auto run = [&](double scale) {
    GarchModel model = ConstantMeanGarchModel(*sample, lags);
    std::vector<double> y = returns;
    for (double& v : y) v *= scale;
    model.residuals = [y](std::span<const double> b, std::vector<double>& e) {
      e.resize(y.size());
      for (size_t t = 0; t < y.size(); ++t) e[t] = y[t] - b[0];
      return true;
    };
    std::vector<double> b = start;
    b[0] *= scale;
    b[1] *= scale * scale;
    const GarchRun r = EstimateGarch(model, b, {});
    EXPECT_EQ(r.ending, IterationEnding::Converged);
    return r.b;
  };
  const std::vector<double> given = run(1.0);
  const int powers[] = {1, 2, 0, 0};
  for (const double scale : {0.001, 1000.0}) {
    SCOPED_TRACE(scale);
    const std::vector<double> scaled = run(scale);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_CLOSE(scaled[i], given[i] * std::pow(scale, powers[i]), test::Rel(1e-8)) << "parameter " << i + 1;
  }
}

// Squared errors that alternate large and small have no ARCH effect to
// find: the maximum lies on the bound beta(1) = 0, the restarts from there
// find none higher, and the run says where it ended instead of "converged".
TEST_F(GarchRoad, AMaximumOnTheBoundIsReportedAsEndingThere) {
  std::vector<double> y;
  for (int t = 0; t < 200; ++t)
    y.push_back((t % 2 == 0 ? 2.0 : 0.5) * (t % 3 == 0 ? -1.0 : 1.0) * (1.0 + 0.1 * (t % 7)));
  const auto sample = WrittenSample(data, y);
  ASSERT_TRUE(sample);
  GarchLags lags;
  lags.groups[GarchLags::Arch] = {1};
  GarchRunOptions o;
  o.seed = 7;
  const GarchRun run = EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), o);
  EXPECT_EQ(run.ending, IterationEnding::OnBound);
  EXPECT_EQ(run.onBound, std::vector<int>{2});
  EXPECT_EQ(GarchRunEndingText(run.ending, ConstantMeanGarchLabels(lags), run.onBound),
            "Warning: the simplex iteration ended on a bound of the parameters. The estimates to the right are not "
            "an interior maximum of the likelihood. On the lower bound 0: beta(1).");

  GarchDoneInputs in = DoneInputs(lags, run);
  ASSERT_EQ(FinishConstantMeanGarch(data, *sample, in).stage, GarchDoneStage::Done);
  const std::string session = Read("OUTPUT.TMP");
  EXPECT_NE(session.find("Warning: the simplex iteration ended on a bound of the parameters."), std::string::npos);
  EXPECT_NE(session.find("Warning: the estimate of beta(1) lies on its lower bound 0."), std::string::npos);
}

TEST_F(GarchRoad, AnArchModelWithAGapInItsLagsWritesZerosForTheLagsLeftOut) {
  std::vector<double> y = DaxReturns();
  y.resize(400);
  ASSERT_EQ(WriteConstantMeanModel(data, Choice(y, true, 1, 400)), GarchStartOutcome::Written);
  const auto sample = LoadConstantMeanSample(data, kDefaultMissingValueCode);
  ASSERT_TRUE(sample);
  GarchLags lags;
  lags.groups[GarchLags::Arch] = {1, 3};
  const GarchRun run = EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), {});
  ASSERT_EQ(run.b.size(), 4u);
  GarchDoneInputs in = DoneInputs(lags, run);
  const GarchDoneOutcome out = FinishConstantMeanGarch(data, *sample, in);
  ASSERT_EQ(out.stage, GarchDoneStage::Done);
  std::istringstream modelFile(Read("GARCHMODEL.TMP"));
  std::vector<double> lines;
  for (double x; modelFile >> x;) lines.push_back(x);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], 0.0);  // q
  EXPECT_EQ(lines[3], 3.0);  // p
  EXPECT_DOUBLE_EQ(lines[4], run.b[2]);
  EXPECT_EQ(lines[5], 0.0);
  EXPECT_DOUBLE_EQ(lines[6], run.b[3]);
  EXPECT_EQ(out.results.table.size(), 5u);
  EXPECT_EQ(out.results.table[4].rfind("beta(3)", 0), 0u);
  EXPECT_EQ(ReadSingleSeriesFile(data / "VARGARCH.TMP")->name, "ARCH(3) variances of r");
}

// Auto restart on a Restart of one start: fresh sequences from the estimate, each in a
// box around its own start and from the same seed, while the
// log-likelihood rises by more than 1e-10; the same numbers as restarting
// by hand until it stops rising.
TEST_F(GarchRoad, AutoRestartIsTheRestartsByHandUntilTheLikelihoodStopsRising) {
  std::vector<double> y = DaxReturns();
  y.resize(500);
  const auto sample = WrittenSample(data, y);
  ASSERT_TRUE(sample);
  const GarchLags lags = Garch11();
  const GarchModel model = ConstantMeanGarchModel(*sample, lags);
  GarchRunOptions o;
  o.rules.r = 1e-3;
  o.rules.m = 30000;
  // A stream whose first sequence, at this loose rule, ends short of the
  // highest maximum, so that fresh sequences have something to gain.
  o.seed = 2;
  o.seeds = 1;
  o.staged = false;
  std::vector<double> start = ConstantMeanStartValues(*sample, lags);
  // A Restart from values the user typed into the box.
  for (size_t j = 2; j < start.size(); ++j) start[j] = 0.1;

  GarchRun byHand = EstimateGarch(model, start, o);
  ASSERT_EQ(byHand.ending, IterationEnding::Converged);
  int restarts = 0;
  for (int i = 0; i < kGarchAutoRestarts; ++i) {
    const GarchRun next = EstimateGarch(model, byHand.b, o);
    ++restarts;
    const bool better = next.logLikelihood - byHand.logLikelihood > kGarchFreshSequenceGain;
    if (next.logLikelihood >= byHand.logLikelihood) byHand = next;
    if (!better) break;
  }
  EXPECT_GE(restarts, 2) << "a fresh sequence raises the likelihood here";
  GarchRunOptions automatic = o;
  automatic.freshSequences = kGarchAutoRestarts;
  const GarchRun run = EstimateGarch(model, start, automatic);
  EXPECT_EQ(run.b, byHand.b);
  EXPECT_EQ(run.logLikelihood, byHand.logLikelihood);
  EXPECT_EQ(run.ending, byHand.ending);
}

TEST_F(GarchRoad, CancelBetweenTheStepsOfTheEndStopsThere) {
  ASSERT_EQ(WriteConstantMeanModel(data, Choice({0.1, -0.3, 0.2, 0.5, -0.4, 0.1}, true, 1, 6)),
            GarchStartOutcome::Written);
  const auto sample = LoadConstantMeanSample(data, kDefaultMissingValueCode);
  ASSERT_TRUE(sample);
  GarchDoneInputs in;
  in.lags.groups[GarchLags::Arch] = {1};
  in.b = {0.03, 0.1, 0.2};
  in.cancelled = [] { return true; };
  const GarchDoneOutcome out = FinishConstantMeanGarch(data, *sample, in);
  EXPECT_EQ(out.stage, GarchDoneStage::Cancelled);
  EXPECT_EQ(ReadModelRoute(data / "ROUTE.TMP").value(), "LINFIT");
  EXPECT_FALSE(fs::exists(data / "GARCHMODEL.TMP"));
}

// A maximum of the crash-day series (tests/reference/garch/garch_crash_day.R):
// mu, d, gamma(1), beta(1), the log-likelihood and the persistence (empty
// when the table has no such row).
std::vector<double> CrashDayMaximum(const std::string& name) {
  for (const auto& row : test::ReferenceCells("garch", "garch_crash_day.csv")) {
    if (row.size() < 7 || row[0] != name) continue;
    std::vector<double> values;
    for (size_t j = 1; j < 7; ++j) values.push_back(test::ReferenceCellNumber(row[j]));
    return values;
  }
  return {};
}

// The DM/GBP returns with one crash day (observation 1001 at -20): the
// likelihood has three maxima that a start settles in, the highest with
// beta(1) on its bound 0, one on the bound gamma(1) = 0 (-1950.27) and an
// explosive interior one (-1962.43). One start of each of these seeds (the
// estimate of a session before the starts checked each other) ends at
// -1962.43, called converged (the first three), at -1950.27 on the bound
// gamma(1) = 0 (the next two), and at the maximum (the sixth). Every
// session reaches the maximum; one that only one of its starts reached
// says so.
TEST_F(GarchRoad, ACrashDayReachesTheHighestMaximumFromEverySeedOrSaysItWasNotConfirmed) {
  const std::vector<double> top = CrashDayMaximum("maximum");
  ASSERT_EQ(top.size(), 6u);
  const auto sample = WrittenSample(data, ReferenceReturns("garch_crash_day_input.csv"));
  ASSERT_TRUE(sample);
  ASSERT_EQ(sample->n, 1974);
  const GarchLags lags = Garch11();
  const GarchModel model = ConstantMeanGarchModel(*sample, lags);
  const std::vector<double> start = ConstantMeanStartValues(*sample, lags);
  const std::vector<std::string> labels = ConstantMeanGarchLabels(lags);
  // The last seed's session is one of the few (4 of 300 on the bench)
  // where one start alone reached the maximum: its report says so, and
  // where the others ended.
  for (const uint32_t seed : {1937383562u, 4286812467u, 57433132u, 588686121u, 2372217166u, 2201769959u, 3307758376u}) {
    SCOPED_TRACE(seed);
    GarchRunOptions o;
    o.seed = seed;
    const GarchRun run = EstimateGarch(model, start, o);
    EXPECT_EQ(run.search.starts, kGarchSeeds + 1);
    const std::string report = OneLine(GarchRunReport(run, labels, 46));
    EXPECT_CLOSE(run.logLikelihood, top[4], test::Rel(1e-9));
    // The maximum lies on the bound beta(1) = 0, and is said to.
    EXPECT_EQ(run.ending, IterationEnding::OnBound);
    EXPECT_EQ(run.onBound, std::vector<int>{3});
    for (int i = 0; i < 3; ++i) EXPECT_CLOSE(run.b[i], top[i], test::RelAbs(1e-4, 1e-6)) << labels[i];
    if (seed != 3307758376u) {
      EXPECT_TRUE(run.search.confirmed());
      EXPECT_GE(run.search.reached, 2);
      EXPECT_EQ(report.find("Only one of the"), std::string::npos) << report;
    } else {
      EXPECT_FALSE(run.search.confirmed());
      EXPECT_EQ(run.search.reached, 1);
      // The others ended lower, which says nothing of a higher maximum; one
      // that converged on a bound is not said to have stopped short.
      EXPECT_NE(report.find("Only one of the 7 starts of the simplex iteration reached this log-likelihood. The "
                            "other starts ended lower, which is no sign of a higher maximum: Log-Likelihood = "),
                std::string::npos)
          << report;
      EXPECT_EQ(report.find("local maximum"), std::string::npos) << report;
      EXPECT_EQ(report.find("stopped without convergence"), std::string::npos) << report;
      // The results say it too.
      GarchDoneInputs in = DoneInputs(lags, run);
      in.search = run.search;
      ASSERT_EQ(FinishConstantMeanGarch(data, *sample, in).stage, GarchDoneStage::Done);
      const std::string results = OneLine(Read("OUTPUT.TMP"));
      EXPECT_NE(results.find("Only one of the 7 starts of the simplex iteration reached this log-likelihood. The "
                             "other starts ended lower"),
                std::string::npos)
          << results;
    }
    EXPECT_EQ(report.find("The simplex iteration has converged."), std::string::npos) << report;
    EXPECT_EQ(report.find("explosive"), std::string::npos) << report;
  }
}

// The explosive maximum of the crash day (gamma(1) + beta(1) about 2.56): a
// search from there stays, and both the form and the results say that the
// variance process is explosive.
TEST_F(GarchRoad, AnExplosiveEstimateIsSaidToBeSo) {
  const std::vector<double> e = CrashDayMaximum("explosive");
  ASSERT_EQ(e.size(), 6u);
  const auto sample = WrittenSample(data, ReferenceReturns("garch_crash_day_input.csv"));
  ASSERT_TRUE(sample);
  const GarchLags lags = Garch11();
  GarchRunOptions o;
  o.seeds = 1;
  o.staged = false;
  const GarchRun run = EstimateGarch(ConstantMeanGarchModel(*sample, lags), {e[0], e[1], e[2], e[3]}, o);
  ASSERT_EQ(run.ending, IterationEnding::Converged);
  EXPECT_CLOSE(run.logLikelihood, e[4], test::Rel(1e-9));
  EXPECT_CLOSE(run.persistence, e[5], test::Rel(1e-4));
  const std::string report = GarchRunReport(run, ConstantMeanGarchLabels(lags), 46);
  EXPECT_NE(report.find("explosive"), std::string::npos) << report;

  GarchDoneInputs in = DoneInputs(lags, run);
  in.search = run.search;
  ASSERT_EQ(FinishConstantMeanGarch(data, *sample, in).stage, GarchDoneStage::Done);
  const std::string session = OneLine(Read("OUTPUT.TMP"));
  EXPECT_NE(session.find("Warning: the estimated variance process is explosive: its persistence (the sum of the "
                         "GARCH and ARCH coefficients) is 2.55"),
            std::string::npos)
      << session;
  // The persistence of a seasonal model multiplies out its lag polynomials.
  GarchLags seasonal;
  seasonal.groups[GarchLags::Garch] = {1};
  seasonal.groups[GarchLags::SeasonalGarch] = {1};
  seasonal.groups[GarchLags::Arch] = {1};
  seasonal.groups[GarchLags::SeasonalArch] = {1};
  EXPECT_DOUBLE_EQ(GarchPersistence(seasonal, std::vector<double>{0.1, 0.5, 0.4, 0.1, 0.5}), 1 - 0.5 * 0.6 + 0.15);
}

// A series whose squares overflow has no admissible point, though it is not
// constant: the run says that it found none, and holds no log-likelihood
// (the objective's rejection value is none) for the form to show.
TEST_F(GarchRoad, ARunWithNoAdmissiblePointShowsNoLogLikelihood) {
  std::vector<double> y;
  for (int t = 0; t < 40; ++t) y.push_back((t % 2 == 0 ? 1.0 : -1.0) * (1.0 + 0.01 * t) * 1e200);
  const auto sample = WrittenSample(data, y);
  ASSERT_TRUE(sample);
  ASSERT_TRUE(GarchNoVarianceMessage(*sample).empty());
  GarchLags lags;
  lags.groups[GarchLags::Arch] = {1};
  const GarchRun run = EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), {});
  EXPECT_EQ(run.ending, IterationEnding::EvaluationFailed);
  EXPECT_FALSE(run.estimated());
  const std::string report = OneLine(GarchRunReport(run, ConstantMeanGarchLabels(lags), 46));
  EXPECT_NE(report.find("found no admissible point"), std::string::npos) << report;
  EXPECT_EQ(report.find("Log-Likelihood"), std::string::npos) << report;
  EXPECT_EQ(report.find("E+30"), std::string::npos) << report;

  // A run with an estimate shows its log-likelihood.
  GarchRun estimated = run;
  estimated.ending = IterationEnding::Converged;
  estimated.logLikelihood = -1914.38829633;
  EXPECT_NE(GarchRunReport(estimated, ConstantMeanGarchLabels(lags), 46).find(" Log-Likelihood: -1.914388296E+03"),
            std::string::npos);
}

// Returns whose standard deviation grows as e^(t/200)
// (tests/reference/garch/garch_growing_variance.py), as made and rescaled
// by 1e-6 and 1e6: the simplex reaches the maximum, and the t-values
// printed at the estimate are the exact scores' to their printed digits.
TEST_F(GarchRoad, AGrowingVarianceReachesTheMaximumAndItsTValuesInAnyUnits) {
  const std::vector<double> series = ReferenceReturns("garch_growing_variance_input.csv");
  const auto rows = test::ReferenceNumberRows("garch", "garch_growing_variance.csv");
  ASSERT_EQ(rows.size(), 3u);
  const GarchLags lags = Garch11();
  const std::vector<std::string> names = {"mu", "d", "gamma(1)", "beta(1)"};
  for (const std::vector<double>& ref : rows) {
    SCOPED_TRACE(ref[0]);
    const fs::path folder = data / ("x" + std::to_string(ref[0]));
    fs::create_directories(folder);
    std::vector<double> y = series;
    for (double& v : y) v *= ref[0];
    const auto sample = WrittenSample(folder, y);
    ASSERT_TRUE(sample);
    // A tight rule, so that the point whose t-values are printed is the
    // maximum to more digits than they show; one start of the form's seed
    // (with the start of its own), which reaches it: the point is the
    // scale of the variances, not the search.
    GarchRunOptions o;
    o.seed = kGarchDefaultSeed;
    o.seeds = 1;
    o.rules.r = 1e-16;
    o.rules.m = 30000;
    const GarchRun run =
        EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), o);
    ASSERT_EQ(run.ending, IterationEnding::Converged);
    EXPECT_CLOSE(run.logLikelihood, ref[5], test::Rel(1e-12));
    for (int i = 0; i < 4; ++i) EXPECT_CLOSE(run.b[i], ref[1 + i], test::Rel(1e-5)) << names[i];
    GarchDoneInputs in = DoneInputs(lags, run);
    ASSERT_EQ(FinishConstantMeanGarch(folder, *sample, in).stage, GarchDoneStage::Done);
    std::istringstream text(test::ReadWholeFile((folder / "OUTPUT.TMP").string()));
    int shown = 0;
    for (std::string line; std::getline(text, line);) {
      std::istringstream cells(line);
      std::string name, estimate, t;
      cells >> name >> estimate >> t;
      const auto at = std::find(names.begin(), names.end(), name);
      if (at == names.end() || t.empty()) continue;
      EXPECT_NEAR(std::stod(t), ref[6 + (at - names.begin())], 5e-4 + 1e-12) << line;
      ++shown;
    }
    EXPECT_EQ(shown, 4);
  }
}

// The DM/GBP returns with one return of 50, some 100 times their standard
// deviation (tests/reference/garch/garch_outlier.py): the maximum lies on
// the bound beta(1) = 0, where the likelihood falls as beta(1) rises, and
// the form's starts reach it and say that it lies there.
TEST_F(GarchRoad, OneOutlyingReturnReachesTheMaximumOnTheBound) {
  std::vector<double> y = ReferenceReturns("garch_dem2gbp_input.csv");
  y[999] = 50.0;
  const auto ref = test::ReferenceNumberRows("garch", "garch_outlier.csv");
  ASSERT_EQ(ref.size(), 1u);
  const auto sample = WrittenSample(data, y);
  ASSERT_TRUE(sample);
  const GarchLags lags = Garch11();
  GarchRunOptions o;
  o.seed = kGarchDefaultSeed;
  const GarchRun run = EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), o);
  EXPECT_EQ(run.ending, IterationEnding::OnBound);
  EXPECT_EQ(run.onBound, std::vector<int>{3});
  EXPECT_TRUE(run.search.confirmed());
  EXPECT_CLOSE(run.logLikelihood, ref[0][4], test::Rel(1e-9));
  // The likelihood is flat in mu, whose standard error is some 0.01.
  EXPECT_NEAR(run.b[0], ref[0][0], 1e-4);
  for (int i = 1; i < 3; ++i) EXPECT_CLOSE(run.b[i], ref[0][i], test::Rel(1e-4)) << "parameter " << i + 1;
}

// The crash day and the outlying return with the series kept a million
// times smaller and larger: the form's starts reach the same maximum on the
// bound beta(1) = 0, its log-likelihood shifted by n ln c and its mean and
// d scaled with the series and its square.
TEST_F(GarchRoad, TheCrashDayAndTheOutlyingReturnReachTheirMaximaInAnyUnits) {
  std::vector<double> outlier = ReferenceReturns("garch_dem2gbp_input.csv");
  outlier[999] = 50.0;
  const auto outlierRef = test::ReferenceNumberRows("garch", "garch_outlier.csv");
  ASSERT_EQ(outlierRef.size(), 1u);
  const std::vector<double> crash = CrashDayMaximum("maximum");
  ASSERT_EQ(crash.size(), 6u);
  const struct {
    const char* name;
    std::vector<double> y, top;  // top: mu, d, gamma(1), beta(1), log-likelihood
  } cases[] = {{"crash day", ReferenceReturns("garch_crash_day_input.csv"), crash},
               {"outlying return", outlier, outlierRef[0]}};
  const GarchLags lags = Garch11();
  for (const auto& c : cases)
    for (const double scale : {1e-6, 1e6}) {
      SCOPED_TRACE(std::string(c.name) + " x " + std::to_string(scale));
      std::vector<double> y = c.y;
      for (double& v : y) v *= scale;
      const fs::path folder = data / (std::string(c.name) + std::to_string(scale));
      fs::create_directories(folder);
      const auto sample = WrittenSample(folder, y);
      ASSERT_TRUE(sample);
      GarchRunOptions o;
      o.seed = kGarchDefaultSeed;
      const GarchRun run =
          EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), o);
      EXPECT_EQ(run.ending, IterationEnding::OnBound);
      EXPECT_EQ(run.onBound, std::vector<int>{3});
      const double n = static_cast<double>(y.size());
      EXPECT_CLOSE(run.logLikelihood, c.top[4] - n * std::log(scale), test::Rel(1e-9));
      EXPECT_NEAR(run.b[0] / scale, c.top[0], 1e-4);
      EXPECT_CLOSE(run.b[1] / (scale * scale), c.top[1], test::Rel(1e-4));
      EXPECT_CLOSE(run.b[2], c.top[2], test::Rel(1e-4));
    }
}

// The iteration limit reached: the values are the best point found and no
// estimate. The form says so and offers no way on to the results, and the
// end, given such values, writes nothing (no t-value, no hand-over).
TEST_F(GarchRoad, ValuesAtTheIterationLimitAreNoEstimateAndNothingIsHandedOver) {
  const std::vector<double> dax = DaxReturns();
  const auto sample = WrittenSample(data, std::vector<double>(dax.begin(), dax.begin() + 400));
  ASSERT_TRUE(sample);
  const GarchLags lags = Garch11();
  GarchRunOptions o;
  o.seeds = 1;
  o.rules.m = 5;
  const GarchRun run = EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), o);
  ASSERT_EQ(run.ending, IterationEnding::IterationLimit);
  EXPECT_TRUE(run.estimated());
  EXPECT_FALSE(run.finishes());
  const std::string report = OneLine(GarchRunReport(run, ConstantMeanGarchLabels(lags), kGarchStatusWidth));
  EXPECT_NE(report.find("Warning: the simplex iteration stopped at its iteration limit."), std::string::npos) << report;
  EXPECT_NE(report.find("These values are no estimate: they get no t-values and are not handed over."),
            std::string::npos)
      << report;
  const std::string wald = Read("WALDT.TMP"), session = Read("OUTPUT.TMP");
  for (const IterationEnding ending :
       {IterationEnding::IterationLimit, IterationEnding::StillImproving, IterationEnding::Flat}) {
    GarchDoneInputs in = DoneInputs(lags, run);
    in.ending = ending;
    EXPECT_EQ(FinishConstantMeanGarch(data, *sample, in).stage, GarchDoneStage::NotAnEstimate);
    EXPECT_EQ(Read("WALDT.TMP"), wald);
    EXPECT_EQ(Read("OUTPUT.TMP"), session);
    EXPECT_FALSE(fs::exists(data / "GARCHMODEL.TMP"));
  }
}

// The same estimation gives the same bits every time, on any thread and
// with any number of them: the starts draw from streams of the seed alone
// and are judged in their order, and the likelihood's scratch is each
// thread's own. One of the estimations runs on a thread held to one
// processor, whose starts then go one after the other.
TEST_F(GarchRoad, TheSameEstimationGivesTheSameBitsOnAnyThread) {
  const std::vector<double> dax = DaxReturns();
  const auto sample = WrittenSample(data, std::vector<double>(dax.begin(), dax.begin() + 400));
  ASSERT_TRUE(sample);
  const GarchModel model = ConstantMeanGarchModel(*sample, Garch11());
  const std::vector<double> start = ConstantMeanStartValues(*sample, Garch11());
  GarchRunOptions o;
  o.seed = kGarchDefaultSeed;
  const GarchRun first = EstimateGarch(model, start, o);
  ASSERT_TRUE(first.estimated());
  std::vector<GarchRun> others(3);
  {
    std::vector<std::thread> threads;
    for (GarchRun& r : others)
      threads.emplace_back([&, one = &r == &others[0]] {
        if (one) {
          cpu_set_t allowed;
          CPU_ZERO(&allowed);
          ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
          int first = 0;
          while (!CPU_ISSET(first, &allowed)) ++first;
          CPU_ZERO(&allowed);
          CPU_SET(first, &allowed);
          ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
        }
        r = EstimateGarch(model, start, o);
      });
    for (std::thread& t : threads) t.join();
  }
  for (const GarchRun& r : others) {
    EXPECT_EQ(r.b, first.b);
    EXPECT_EQ(r.logLikelihood, first.logLikelihood);
    EXPECT_EQ(r.runs, first.runs);
    EXPECT_EQ(r.search.reached, first.search.reached);
  }
}

// The estimation form's status box at the design size shows 48
// characters a line: every line it is given, from the start values to the
// last step of the end, is wrapped to its width with every word kept.
TEST_F(GarchRoad, EveryLineOfTheStatusBoxFitsItsWidth) {
  const std::vector<double> dax = DaxReturns();
  const auto sample = WrittenSample(data, std::vector<double>(dax.begin(), dax.begin() + 400));
  ASSERT_TRUE(sample);
  const GarchLags lags = Garch11();
  const std::vector<std::string> labels = ConstantMeanGarchLabels(lags);
  GarchRunOptions o;
  o.seeds = 1;
  const GarchRun run = EstimateGarch(ConstantMeanGarchModel(*sample, lags), ConstantMeanStartValues(*sample, lags), o);
  ASSERT_TRUE(run.estimated());
  // The longest report: an estimate that one start alone reached.
  GarchRun unconfirmed = run;
  unconfirmed.search.starts = 7;
  unconfirmed.search.reached = 1;
  unconfirmed.search.otherEnds = {{3307758376u, 1950.27, {}, IterationEnding::OnBound},
                                  {2204235511u, 1962.43, {}, IterationEnding::IterationLimit}};
  std::string ended;
  GarchDoneInputs in = DoneInputs(lags, run);
  in.progress = [&](const std::string& piece) { ended += piece; };
  ASSERT_EQ(FinishConstantMeanGarch(data, *sample, in).stage, GarchDoneStage::Done);
  const auto words = [](const std::string& text) {
    std::string w;
    for (const char c : text)
      if (!std::isspace(static_cast<unsigned char>(c))) w += c;
    return w;
  };
  for (const std::string& status : {GarchStartValuesText(ConstantMeanStartValues(*sample, lags), false) +
                                        GarchRunStartText(false) + GarchRunReport(run, labels, kGarchStatusWidth),
                                    GarchStartValuesText(run.b, true) + GarchRunStartText(true) +
                                        GarchRunReport(unconfirmed, labels, kGarchStatusWidth),
                                    ended}) {
    const std::string shown = GarchStatusText(status);
    EXPECT_EQ(words(shown), words(status));
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), static_cast<size_t>(kGarchStatusWidth)) << line;
    }
  }
}

TEST(GarchRoadRestart, FullPrecisionUnlessTheUserEditedTheBox) {
  const std::vector<double> b = {0.0643845486735, 0.0562637159121, 0.871185001019, 0.0775156895940};
  const std::string shown = "0.064385\r\n0.056264\r\n0.871185\r\n0.077516\r\n";
  EXPECT_EQ(GarchRestartValues(shown, shown, b), b);
  const auto edited = GarchRestartValues("0.064385\r\n0.056264\r\n0.5\r\n0,077516\r\n", shown, b);
  ASSERT_TRUE(edited);
  EXPECT_EQ(*edited, (std::vector<double>{0.064385, 0.056264, 0.5, 0.077516}));
  EXPECT_FALSE(GarchRestartValues("0.1\r\nx\r\n0.5\r\n0.2\r\n", shown, b));
  EXPECT_FALSE(GarchRestartValues("0.1\r\n0.5\r\n", shown, b));
}

TEST(GarchText, ResultsSayWhatTheSimplexDidAndGuardTheDivisions) {
  GarchResultsInputs in;
  in.labels = {"mu", "d", "beta(1)"};
  in.b = Eigen::Vector3d(0.5, 0.2, 0.3);
  in.V = Eigen::Matrix3d::Identity();
  in.n = 50;
  in.logLikelihood = -100;
  in.rss = 4;
  in.tss = 0;
  in.ending = IterationEnding::IterationLimit;
  GarchResultsText r = WriteGarchResults(in);
  EXPECT_NE(r.text.find("iteration limit"), std::string::npos);
  EXPECT_NE(r.text.find("R-square       = not defined"), std::string::npos);
  EXPECT_NE(r.text.find("     Akaike:" + std::string(15, ' ') + "4.120000000\r\n"), std::string::npos);
  ASSERT_EQ(r.table.size(), 4u);
  EXPECT_EQ(r.table[0], "Parameters  ML estimate t-value [p-value]");
  EXPECT_EQ(r.table[3], "beta(1)        0.300000   2.121 [0.03389]");
  in.criteriaShift = kGaussianCriteriaShift;
  in.ending = IterationEnding::Converged;
  r = WriteGarchResults(in);
  EXPECT_EQ(r.text.find("Warning"), std::string::npos);
  EXPECT_EQ(GarchRunEndingText(in.ending, in.labels, {}), "The simplex iteration has converged.");
  EXPECT_EQ(GarchRunEndingText(IterationEnding::OnBound, {"mu", "d", "gamma(1)", "beta(1)"}, {1, 2, 3}),
            "Warning: the simplex iteration ended on a bound of the parameters. The estimates to the right are not "
            "an interior maximum of the likelihood. On the lower bound 0: d, gamma(1) and beta(1).");
  // On the bound 0, whether the simplex stopped at about 0 or merely so
  // close that the t-value prints as 0: the bound in place of the t- and
  // p-value, and the warning above the table. Just off it, an estimate is interior.
  for (const auto& [onBound, shown] : {std::pair{1e-12, "0.000000"}, {2e-7, "0.000000"}, {7e-5, "0.000070"}}) {
    in.b(2) = onBound;
    const GarchResultsText bound = WriteGarchResults(in);
    EXPECT_NE(bound.text.find("Warning: the estimate of beta(1) lies on its lower bound 0."), std::string::npos)
        << onBound;
    // A converged run whose estimate lies there is titled as ending on the bound.
    EXPECT_NE(bound.text.find("Warning: the simplex iteration ended on a bound"), std::string::npos) << onBound;
    EXPECT_EQ(bound.table[3], "beta(1)        " + std::string(shown) + " lower bound") << onBound;
    EXPECT_NE(bound.text.find("\r\n" + bound.table[3] + "\r\n[The two-sided"), std::string::npos);
    EXPECT_EQ(bound.table[2], "d              0.200000       1.414 [0.15730]") << onBound;
  }
  // An interior estimate too small for six decimals keeps four digits and more.
  in.b(2) = 1.2345678e-4;
  const GarchResultsText interior = WriteGarchResults(in);
  EXPECT_EQ(interior.text.find("lower bound"), std::string::npos);
  EXPECT_EQ(interior.table[3], "beta(1)     1.23457E-04   0.001 [0.99930]");
  in.b(2) = 0.3;
  EXPECT_NE(r.text.find("     Akaike:" + std::string(15, ' ') + "1.282122934\r\n"), std::string::npos);
  in.V(1, 1) = 0;
  r = WriteGarchResults(in);
  EXPECT_EQ(r.failedTValue, 2);
  EXPECT_NE(r.text.find("Error while calculating t-value of parameter no. 2"), std::string::npos);
  GarchLags l;
  l.groups[GarchLags::Arch] = {2};
  EXPECT_EQ(GarchModelLabel(l), "ARCH(2)");
  l.groups[GarchLags::Garch] = {1, 3};
  EXPECT_EQ(GarchModelLabel(l), "GARCH(2,3)");
  EXPECT_EQ(ConstantMeanGarchLabels(l), (std::vector<std::string>{"mu", "d", "gamma(1)", "gamma(3)", "beta(2)"}));
}

// A hand-over file that cannot be written (here a folder stands in its place)
// is named, the route is left as it was, and the end is not called done.
TEST_F(GarchRoad, AFileOfTheEndThatCannotBeWrittenIsNamedAndTheRouteKept) {
  std::vector<double> y = DaxReturns();
  y.resize(300);
  ASSERT_EQ(WriteConstantMeanModel(data, Choice(y, true, 1, 300)), GarchStartOutcome::Written);
  const auto sample = LoadConstantMeanSample(data, kDefaultMissingValueCode);
  ASSERT_TRUE(sample);
  GarchDoneInputs in;
  in.lags.groups[GarchLags::Arch] = {1};
  in.b = {0.03, 0.8, 0.2};
  fs::remove(data / "WALDT.TMP");
  fs::create_directory(data / "WALDT.TMP");
  const GarchDoneOutcome out = FinishConstantMeanGarch(data, *sample, in);
  EXPECT_EQ(out.stage, GarchDoneStage::WriteFailed);
  EXPECT_EQ(out.unwritten, std::vector<std::string>{"WALDT.TMP"});
  EXPECT_EQ(ReadModelRoute(data / "ROUTE.TMP").value(), "LINFIT");
}

}  // namespace
}  // namespace tav

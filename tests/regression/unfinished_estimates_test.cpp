// The roads of the regression programs whose estimate is iterative, each
// stopped at its iteration limit on its reference data, into a folder that
// holds an earlier estimate's hand-over: the text shows the last values
// without a variance matrix, t-value or p-value, and no file is left for a
// later program, the earlier estimate's included. The simplex roads run the
// same table over their objectives and endings beside their own tests
// (NonlinearRoad.EveryUnfinishedEndingHandsNothingOn), SELFIT's results
// beside its own (SelectionText, SelfitHandOver).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "num/duration/hazard_model.h"
#include "regression/censored/censfit_road.h"
#include "regression/duration/hazard_road.h"
#include "tests/num/duration/hazard_reference.h"
#include "tests/support/run_program.h"
#include "tests/support/tobit_references.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// What a road left: its results text and the folder it wrote into.
using UnfinishedRoad = std::function<std::string(const fs::path& folder)>;

std::string CensfitAtItsLimit(const fs::path& folder) {
  const auto rows = test::TobitInputRows("tobit_input.csv");
  const int n = static_cast<int>(rows.size());
  CensfitSample s;
  s.yName = "y";
  s.regressorNames = {"x1", "x2", "1"};
  s.yAll.resize(n);
  s.XAll.resize(n, 3);
  for (int t = 0; t < n; ++t) {
    s.yAll(t) = rows[static_cast<size_t>(t)][0];
    s.XAll.row(t) << rows[static_cast<size_t>(t)][1], rows[static_cast<size_t>(t)][2], 1.0;
  }
  s.data = {s.yAll, s.XAll};
  s.valid.assign(static_cast<size_t>(n), 1);
  s.inSample.assign(static_cast<size_t>(n), 1);
  CensfitRunOptions o;
  o.maxIterations = 2;
  const CensfitOutcome r = RunCensfit(s, o);
  EXPECT_EQ(r.stage, CensfitStage::Unfinished);
  std::vector<std::string> list = r.lines;
  list.emplace_back("");
  EXPECT_TRUE(WriteCensfitHandOver(folder, s, r, list).empty());
  std::string text;
  for (const std::string& line : r.lines) text += line + "\r\n";
  return text;
}

// The Weibull hazard of either program's reference data at a limit of
// five simplex iterations.
std::string HazardAtItsLimit(const fs::path& folder, bool interval) {
  HazardEstimateInputs e;
  e.model.interval = interval;
  if (interval)
    e.model.intervalData = test::HazardIntervalFixture();
  else
    e.model.rightData = test::HazardRightFixture();
  e.model.baseline = {HazardOption::Weibull, {}};
  e.model.alphaCount = 2;
  e.rules.m = 5;
  const HazardEstimate r = EstimateHazardModel(e);
  EXPECT_FALSE(r.converged());
  HazardHandOverInputs in;
  in.route = interval ? "HAZFITB" : "HAZFITA";
  in.output.model = e.model;
  in.output.model.alphasFree = true;
  in.output.b = r.b;
  in.output.logLikelihood = r.logLikelihood;
  in.output.ending = r.ending;
  in.output.lower = r.lower;
  in.output.upper = r.upper;
  in.output.covariateNames = {"x1", "x2"};
  in.output.showVariance = true;
  in.plotEnd = 8;
  const HazardOutput out = MakeHazardOutput(in.output);
  EXPECT_TRUE(WriteHazardHandOver(folder, in, out).empty());
  return out.results.text;
}

TEST(UnfinishedEstimates, NoRoadShowsAVarianceOrHandsOnValuesShortOfTheMaximum) {
  // Each road with the files its estimate hands over.
  const struct {
    const char* road;
    UnfinishedRoad run;
    std::vector<const char*> handOver;
  } roads[] = {
      {"CENSFIT", CensfitAtItsLimit, {"WALDT.TMP", "ROUTE.TMP", "U.TMP", "G.TMP", "DG.TMP"}},
      {"HAZFITA",
       [](const fs::path& f) { return HazardAtItsLimit(f, false); },
       {"WALDT.TMP", "ROUTE.TMP", "DG.TMP", "MODEL.TMP", "HAZARD1.TMP"}},
      {"HAZFITB",
       [](const fs::path& f) { return HazardAtItsLimit(f, true); },
       {"WALDT.TMP", "ROUTE.TMP", "DG.TMP", "MODEL.TMP", "HAZARD1.TMP", "HAZARD2.TMP"}},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    const auto& handOver = road.handOver;
    const fs::path folder = test::MakeTempFolder("tavolin_unfinished");
    for (const char* name : handOver) test::WriteWholeFile((folder / name).string(), "earlier\r\n");
    const std::string text = road.run(folder);
    EXPECT_EQ(text.find("variance matrix"), std::string::npos) << text;
    EXPECT_EQ(text.find("t-value)"), std::string::npos);
    EXPECT_EQ(text.find("p-value]"), std::string::npos);
    EXPECT_EQ(text.find("p-value "), std::string::npos);
    EXPECT_NE(text.find("Last "), std::string::npos) << "the last values, under their heading";
    for (const char* name : handOver) EXPECT_FALSE(fs::exists(folder / name)) << name;
    EXPECT_NE(test::ReadWholeFile((folder / "OUTPUT.TMP").string()).find("Last "), std::string::npos);
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace tav

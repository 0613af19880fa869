// The Tobit program's road without windows: the sample read from the
// hand-over files, the estimate and its files checked against AER::tobit and
// the files' layouts; runs that end without estimates write no file.
#include "regression/censored/censfit_road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/support/run_program.h"
#include "tests/support/tobit_references.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::Rel;

class CensfitRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("censfit_road_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The reference sample as the model forms leave it (x1, x2 and the
  // constant), followed by two observations outside the estimation range:
  // one valid (y = 1.5), one whose y is missing.
  CensfitSample Write(const std::function<void(std::vector<double>&)>& change = {}) {
    auto rows = test::TobitInputRows("tobit_input.csv");
    if (change)
      for (auto& row : rows) change(row);
    const int n = static_cast<int>(rows.size()), N = n + 2;
    SeriesSet y{{"\"hours\""}, Eigen::MatrixXd(N, 1)}, x{{"x1", "x2", "1"}, Eigen::MatrixXd(N, 3)};
    ObservationFlagsFile obs;
    for (int t = 0; t < N; ++t) {
      const bool in = t < n;
      y.values(t, 0) = in ? rows[t][0] : (t == n ? 1.5 : kDefaultMissingValueCode);
      x.values.row(t) << (in ? rows[t][1] : 0.5), (in ? rows[t][2] : -1.0), 1.0;
      obs.labels.push_back(std::to_string(t + 1));
      obs.flags.push_back({1, static_cast<int8_t>(t <= n), static_cast<int8_t>(in)});
    }
    EXPECT_TRUE(WriteVariableFile(dir_ / kYFile, y));
    EXPECT_TRUE(WriteVariableFile(dir_ / kXFile, x));
    EXPECT_TRUE(WriteObservationFlagsFile(dir_ / kObservationFlagsFile, obs));
    auto s = LoadCensfitSample(dir_, kDefaultMissingValueCode);
    EXPECT_TRUE(s);
    return *s;
  }

  fs::path dir_;
};

TEST_F(CensfitRoad, EstimateHandsOverItsFiles) {
  const CensfitSample s = Write();
  ASSERT_EQ(s.n(), 200);
  EXPECT_EQ(s.yName, "hours");
  const TobitZeros zeros = CountTobitZeros(s);
  EXPECT_EQ(zeros.zeros, 79);
  CensfitRunOptions o;
  o.tolerance = 1e-12;
  const CensfitOutcome r = RunCensfit(s, o);
  ASSERT_EQ(r.stage, CensfitStage::Estimated);
  EXPECT_EQ(r.title, " Tobit estimation results");
  EXPECT_EQ(r.lines[0].substr(0, 45), "Newton iteration successfully completed after");

  ASSERT_TRUE(WriteSessionText(dir_ / kSessionTextFile, "session so far"));
  const std::vector<std::string> list = {"list 1", "list 2", ""};
  EXPECT_TRUE(WriteCensfitHandOver(dir_, s, r, list).empty());

  const auto ref = test::TobitReferenceValues();
  const auto wald = ReadWaldInputs(dir_ / kWaldFileName);
  ASSERT_TRUE(wald.ok());
  const WaldInputs& w = wald.value();
  EXPECT_EQ(w.n, 200);
  ASSERT_EQ(w.k(), 3);
  EXPECT_FALSE(w.W);
  // X.TMP holds the constant last; the reference has it first.
  const int refIndex[3] = {2, 3, 1};
  for (int j = 0; j < 3; ++j) {
    const std::string i = std::to_string(refIndex[j]);
    EXPECT_CLOSE(w.estimates(j), ref.at("main_b" + i), Rel(1e-10));
    EXPECT_CLOSE(std::sqrt(w.V(j, j) / 200), ref.at("main_se" + i), Rel(1e-10));
    EXPECT_EQ(w.labels[j], r.results.waldLabels[j]);
  }
  EXPECT_EQ(w.labels[0].substr(0, 8), "x(1)=x1 ");
  EXPECT_EQ(test::ReadWholeFile((dir_ / kRouteFileName).string()), "\"CENSFIT\"\r\n");
  EXPECT_EQ(test::ReadWholeFile((dir_ / kSessionTextFile).string()), "session so far\r\n\r\nlist 1\r\nlist 2\r\n");

  const auto u = ReadSingleSeriesFile(dir_ / kResidualFile, 202);
  const auto g = ReadSingleSeriesFile(dir_ / kResponseFile, 202);
  ASSERT_TRUE(u && g);
  EXPECT_EQ(u->name, "Tobit residuals of Y = hours (= y-E(y|x))");
  EXPECT_EQ(g->name, "Tobit response of y hours (= E(y|x))");
  // The valid observation outside the range has its residual; the invalid one the missing code.
  const double xb = 0.5 * w.estimates(0) - w.estimates(1) + w.estimates(2);
  EXPECT_CLOSE(g->values(200), TobitExpectedResponse(xb, r.estimate.s), Rel(1e-15));
  EXPECT_CLOSE(u->values(200), 1.5 - g->values(200), Rel(1e-15));
  EXPECT_EQ(u->values(201), kDefaultMissingValueCode);
  EXPECT_EQ(g->values(201), kDefaultMissingValueCode);
  EXPECT_CLOSE(u->values(0) + g->values(0), s.yAll(0), Rel(1e-15));
}

// A run stopped by its limit shows its last point as no estimate: no
// t-value, p-value or variance in the text, and nothing handed on but the
// text, not even what an earlier estimate left.
TEST_F(CensfitRoad, IterationLimitShowsTheLastPointAndHandsNothingOn) {
  const CensfitSample s = Write();
  const CensfitOutcome done = RunCensfit(s, {});
  ASSERT_EQ(done.stage, CensfitStage::Estimated);
  ASSERT_TRUE(WriteSessionText(dir_ / kSessionTextFile, "session so far"));
  ASSERT_TRUE(WriteCensfitHandOver(dir_, s, done, {"earlier", ""}).empty());
  ASSERT_TRUE(fs::exists(dir_ / kWaldFileName));

  CensfitRunOptions o;
  o.maxIterations = 1;
  const CensfitOutcome r = RunCensfit(s, o);
  ASSERT_EQ(r.stage, CensfitStage::Unfinished);
  EXPECT_EQ(r.title, " Newton iteration aborted after 1 iterations");
  EXPECT_EQ(r.lines[0], "WARNING:");
  bool said = false;
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("successfully"), std::string::npos);
    EXPECT_EQ(line.find("variance matrix"), std::string::npos) << line;
    EXPECT_EQ(line.find("E-0"), std::string::npos) << line;
    said = said || line.find("did not converge") != std::string::npos;
  }
  EXPECT_TRUE(said);
  std::vector<std::string> list = r.lines;
  list.emplace_back("");
  EXPECT_TRUE(WriteCensfitHandOver(dir_, s, r, list).empty());
  for (const char* f : {kRouteFileName, kWaldFileName, kResidualFile, kResponseFile, kDerivativeFile})
    EXPECT_FALSE(fs::exists(dir_ / f)) << f;
  const std::string text = test::ReadWholeFile((dir_ / kSessionTextFile).string());
  EXPECT_NE(text.find("Newton iteration aborted after 1 iterations"), std::string::npos);
  EXPECT_EQ(text.find("variance matrix"), std::string::npos);
}

// One censored observation's x1 at 1e6: within the program's own limit
// (ten iterations a regressor) the run reaches survreg's maximum; a lower
// limit ends with the last estimates shown without t-values or p-values.
TEST_F(CensfitRoad, AnOutlyingRegressorValueIsEstimatedToTheMaximumOrShownAsUnfinished) {
  int row = 0;
  const CensfitSample s = Write([&row](std::vector<double>& values) {
    if (row++ == 0) values[1] = 1e6;
  });
  ASSERT_EQ(s.data.y(0), 0.0);
  const auto ref = test::ReferenceValueTable("censored", "tobit_outlying_regressor.csv");
  CensfitRunOptions o;
  o.maxIterations = 30;
  const CensfitOutcome r = RunCensfit(s, o);
  ASSERT_EQ(r.stage, CensfitStage::Estimated);
  EXPECT_TRUE(r.estimate.converged);
  EXPECT_EQ(r.lines[0].substr(0, 45), "Newton iteration successfully completed after");
  EXPECT_CLOSE(r.estimate.logLikelihood, ref.at("tobit_1e6_loglik"), test::Abs(1e-4));

  o.maxIterations = 3;
  const CensfitOutcome limited = RunCensfit(s, o);
  ASSERT_EQ(limited.stage, CensfitStage::Unfinished);
  EXPECT_EQ(limited.title, " Newton iteration aborted after 3 iterations");
  bool table = false;
  for (const std::string& line : limited.lines) {
    table = table || line == "Variable                       Last estimates";
    EXPECT_EQ(line.find("(t-value)"), std::string::npos) << line;
    EXPECT_EQ(line.find("[0."), std::string::npos) << line;
    EXPECT_EQ(line.find("[1."), std::string::npos) << line;
  }
  EXPECT_TRUE(table);
}

TEST_F(CensfitRoad, FailedRunsWriteNoFiles) {
  // One uncensored observation, the one with the largest x1: a line in x1
  // through it leaves every censored index below 0, and no maximum exists.
  double largest = -1e300;
  for (const auto& row : test::TobitInputRows("tobit_input.csv")) largest = std::max(largest, row[1]);
  const CensfitSample s = Write([largest](std::vector<double>& row) { row[0] = row[1] == largest ? 2 : 0; });
  const CensfitOutcome r = RunCensfit(s, {});
  ASSERT_EQ(r.stage, CensfitStage::Failed);
  EXPECT_EQ(r.title, " Tobit analysis failed");
  EXPECT_EQ(r.lines[0], "The censoring leaves too few observations: a combination of the X");
  EXPECT_TRUE(WriteCensfitHandOver(dir_, s, r, {"a", ""}).empty());
  for (const char* f : {kRouteFileName, kWaldFileName, kResidualFile, kResponseFile, kSessionTextFile})
    EXPECT_FALSE(fs::exists(dir_ / f)) << f;
}

}  // namespace
}  // namespace tav

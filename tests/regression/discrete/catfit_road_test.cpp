// The discrete program's road without windows: the sample read from the
// hand-over files, each model estimated and its files written, checked
// against the statsmodels references and the files' layouts.
#include "regression/discrete/catfit_road.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/session.h"
#include "files/discrete_choice_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/support/discrete_references.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::Rel;

class CatfitRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("catfit_road_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The three files written and the sample read back.
  CatfitSample Load(const SeriesSet& y, const SeriesSet& x, const ObservationFlagsFile& obs) {
    EXPECT_TRUE(WriteVariableFile(dir_ / kYFile, y));
    EXPECT_TRUE(WriteVariableFile(dir_ / kXFile, x));
    EXPECT_TRUE(WriteObservationFlagsFile(dir_ / kObservationFlagsFile, obs));
    auto s = LoadCatfitSample(dir_, kDefaultMissingValueCode);
    EXPECT_TRUE(s);
    return *s;
  }

  // The hand-over files the estimation reads, made from a reference input, with
  // `extra` observations outside the sample (y given as yExtra).
  CatfitSample Write(const std::string& input, int extra = 0, double yExtra = kDefaultMissingValueCode) {
    const auto rows = test::DiscreteReferenceRows(input);
    const int N = static_cast<int>(rows.size()) + extra;
    SeriesSet y{{"y"}, Eigen::MatrixXd(N, 1)}, x{{"x1", "x2", "1"}, Eigen::MatrixXd(N, 3)};
    ObservationFlagsFile obs;
    for (int t = 0; t < N; ++t) {
      const bool in = t < static_cast<int>(rows.size());
      y.values(t, 0) = in ? rows[t][0] : yExtra;
      x.values.row(t) << (in ? rows[t][1] : 0.1 * t), (in ? rows[t][2] : 0.0), 1.0;
      obs.labels.push_back(std::to_string(t + 1));
      obs.flags.push_back({1, static_cast<int8_t>(in || yExtra != kDefaultMissingValueCode), static_cast<int8_t>(in)});
    }
    return Load(y, x, obs);
  }

  // The hand-over files of a reference input whose columns after y are
  // the regressors, with a constant after them.
  CatfitSample WriteColumns(const std::string& input, const std::vector<std::string>& names, int skip = 0) {
    auto rows = test::DiscreteReferenceRows(input);
    rows.erase(rows.begin(), rows.begin() + skip);
    const int N = static_cast<int>(rows.size()), k = static_cast<int>(names.size()) + 1;
    std::vector<std::string> all = names;
    all.push_back("1");
    SeriesSet y{{"y"}, Eigen::MatrixXd(N, 1)}, x{all, Eigen::MatrixXd(N, k)};
    ObservationFlagsFile obs;
    for (int t = 0; t < N; ++t) {
      y.values(t, 0) = rows[t][0];
      for (int j = 0; j + 1 < k; ++j) x.values(t, j) = rows[t][static_cast<size_t>(j) + 1];
      x.values(t, k - 1) = 1;
      obs.labels.push_back(std::to_string(t + 1));
      obs.flags.push_back({1, 1, 1});
    }
    return Load(y, x, obs);
  }

  fs::path dir_;
};

TEST_F(CatfitRoad, EachModelHandsOverItsEstimates) {
  const auto ref = test::DiscreteReferenceValues();
  struct Case {
    DiscreteModel model;
    const char* input;
    const char* prefix;
    int m;
    const char* icm;  // SHAPECAT.TMP, empty when not written
  } cases[] = {
      {DiscreteModel::Probit, "discrete_binary_input.csv", "probit", 1, "\"Probit\"\r\n"},
      {DiscreteModel::NegativeBinomialLogit, "discrete_count_input.csv", "negbin", 2,
       "\"Negative Binomial Logit\"\r\n2\r\n"},
      {DiscreteModel::BinomialLogit, "discrete_binomial_input.csv", "binomial", 1, "\"Binomial Logit\"\r\n"},
      {DiscreteModel::OrderedLogit, "discrete_ordered_input.csv", "ordered", 1, ""},
      {DiscreteModel::MultinomialLogit, "discrete_multinomial_input.csv", "multinomial", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    for (const char* f : {"WALDT.TMP", "SHAPECAT.TMP", "CATFITPROB.TMP", "U.TMP"}) fs::remove(dir_ / f);
    const CatfitSample s = Write(c.input);
    CatfitRunOptions o;
    o.model = c.model;
    o.m = c.m;
    o.tolerance = 1e-11;
    o.icmTestAvailable = true;
    const CatfitOutcome r = RunCatfit(s, o);
    ASSERT_EQ(r.stage, CatfitStage::Estimated);
    EXPECT_TRUE(WriteCatfitHandOver(dir_, s, o, r).empty());
    const auto w = ReadWaldInputs(dir_ / kWaldFileName);
    ASSERT_TRUE(w.ok());
    const int K = DiscreteParameterCount(c.model, 3, s.M());
    ASSERT_EQ(w.value().k(), K);
    ASSERT_EQ(static_cast<int>(w.value().labels.size()), K);
    const double tol = c.model == DiscreteModel::OrderedLogit ? 1e-8 : 1e-9;
    for (int i = 0; i < K; ++i) {
      EXPECT_CLOSE(w.value().estimates(i), ref.at(std::string(c.prefix) + "_b" + std::to_string(i + 1)), Rel(tol));
      EXPECT_CLOSE(std::sqrt(w.value().V(i, i) / s.n()), ref.at(std::string(c.prefix) + "_se" + std::to_string(i + 1)),
                   Rel(tol));
    }
    EXPECT_EQ(fs::exists(dir_ / kIcmDiscreteModelFile), c.icm[0] != 0);
    if (c.icm[0]) {
      EXPECT_EQ(test::ReadWholeFile((dir_ / kIcmDiscreteModelFile).string()), c.icm);
    }
    const auto p = ReadPredictedProbabilities(dir_ / kPredictedProbabilityFile, s.n());
    ASSERT_TRUE(p);
    EXPECT_EQ(static_cast<int>(p->names.size()), c.model == DiscreteModel::NegativeBinomialLogit ? 1 : s.M() + 1);
  }
}

TEST_F(CatfitRoad, MenuOffersTheModelsOfTheRange) {
  const CatfitSample s = Write("discrete_ordered_input.csv");
  const CatfitMenu menu = BuildCatfitMenu(s, {"summary", ""});
  EXPECT_EQ(menu.keptCount, 2);
  EXPECT_EQ(menu.models.size(), 5u);
  EXPECT_EQ(menu.lines[2], "Options:");
}

// The counts are whole numbers of the models: a value (rounded) or a range
// beyond them is refused before any conversion, and the menu says why.
TEST_F(CatfitRoad, CountsBeyondTheWholeNumbersAreRefused) {
  const double largest = 2147483647.0;
  const struct {
    double low, high;
    bool refused;
  } cases[] = {
      {0, largest + 0.4, false}, {-largest - 0.4, 0, false}, {0, largest + 0.6, true}, {0, 3e9, true},
      {-1, largest, true},       {0, std::nan(""), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    SeriesSet y{{"y"}, Eigen::MatrixXd(3, 1)}, x{{"1"}, Eigen::MatrixXd::Ones(3, 1)};
    y.values << c.low, c.high, c.low;
    ObservationFlagsFile obs{{"1", "2", "3"}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
    ASSERT_TRUE(WriteVariableFile(dir_ / kYFile, y));
    ASSERT_TRUE(WriteVariableFile(dir_ / kXFile, x));
    ASSERT_TRUE(WriteObservationFlagsFile(dir_ / kObservationFlagsFile, obs));
    const auto s = LoadCatfitSample(dir_, kDefaultMissingValueCode);
    if (!s) {
      // A value the file cannot hold is refused by its reader: nothing to count.
      EXPECT_TRUE(std::isnan(c.high));
      continue;
    }
    EXPECT_EQ(s->countsOutOfRange, c.refused);
    const CatfitMenu menu = BuildCatfitMenu(*s, {"summary"});
    EXPECT_EQ(menu.refused, c.refused);
    if (c.refused) {
      EXPECT_TRUE(menu.models.empty());
      EXPECT_EQ(menu.lines.back(), "must lie within +/-2147483647 and at most 2147483647 apart");
    } else {
      EXPECT_EQ(s->M(), 2147483647);
      EXPECT_EQ(menu.models.size(), 2u);
    }
  }
}

TEST_F(CatfitRoad, RefusedMultinomialLeavesOnlyTheSessionText) {
  CatfitSample s = Write("discrete_multinomial_input.csv");
  for (int i = 0; i < s.n(); ++i)
    if (s.ySample(i) == 2) s.XSample(i, 1) = 7.0;  // x2 constant within y = 2
  CatfitRunOptions o;
  o.model = DiscreteModel::MultinomialLogit;
  const CatfitOutcome r = RunCatfit(s, o);
  ASSERT_EQ(r.stage, CatfitStage::RefusedMultinomial);
  // x2 = 7 only where y = 2, beyond every other x2: the refusal names the separation that is its cause.
  const std::vector<std::string> tail(r.listLines.end() - 8, r.listLines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "X(2) and X(3) are constant for Y = 2",
                      "WARNING:", " Separation: the maximum likelihood estimates do not all exist.",
                      "x2 and 1 together predict Y perfectly for 95 of the 300 observations.",
                      "No finite estimate exists for b(2,2) (x2) and b(2,3) (1): they are infinite.",
                      "b(2,1) (x1) has no finite estimate: the observations left do not determine it.",
                      "The observations predicted perfectly carry no further information.", "Program aborted!"}));
  EXPECT_TRUE(WriteCatfitHandOver(dir_, s, o, r).empty());
  EXPECT_FALSE(fs::exists(dir_ / kWaldFileName));
  EXPECT_FALSE(fs::exists(dir_ / kRouteFileName));
  const std::string text = test::ReadWholeFile((dir_ / "OUTPUT.TMP").string());
  EXPECT_EQ(text.substr(text.size() - 18), "Program aborted!\r\n");
}

TEST_F(CatfitRoad, CountBelowTheMinimumOutOfSampleGetsNoProbability) {
  // Two observations outside the sample: one with y = -1, below the
  // sample's minimum 0, one with y = 2.
  CatfitSample s = Write("discrete_count_input.csv", 1, -1.0);
  CatfitRunOptions o;
  o.model = DiscreteModel::Poisson;
  const CatfitOutcome r = RunCatfit(s, o);
  ASSERT_EQ(r.stage, CatfitStage::Estimated);
  const Eigen::Index last = r.probabilities.values.rows() - 1;
  ASSERT_EQ(r.probabilities.names.size(), 2u);
  EXPECT_EQ(r.probabilities.values(last, 0), kDefaultMissingValueCode);
  EXPECT_EQ(r.probabilities.values(last, 1), kDefaultMissingValueCode);
  EXPECT_LE(r.probabilities.values.col(0).maxCoeff(), 1.0);
  EXPECT_EQ(r.residuals(last), kDefaultMissingValueCode);
}

TEST_F(CatfitRoad, FailedTValueRemovesTheEstimationFilesAndWritesTheTextOnce) {
  const CatfitSample s = Write("discrete_binary_input.csv");
  CatfitRunOptions o;
  CatfitOutcome r = RunCatfit(s, o);
  ASSERT_EQ(r.stage, CatfitStage::Estimated);
  ASSERT_TRUE(WriteCatfitHandOver(dir_, s, o, r).empty());
  ASSERT_TRUE(fs::exists(dir_ / kWaldFileName));
  // The same run as the results writer leaves it when a variance entry is not above 0.
  r.stage = CatfitStage::TValueFailed;
  r.sessionText =
      "Logit model:\r\n\r\nMaximum likelihood estimation results:\r\n\r\n Error while calculating t-value\r\n";
  test::WriteWholeFile((dir_ / "OUTPUT.TXT").string(), "earlier\r\n");
  ASSERT_TRUE(WriteCatfitHandOver(dir_, s, o, r).empty());
  EXPECT_FALSE(fs::exists(dir_ / kWaldFileName));
  EXPECT_FALSE(fs::exists(dir_ / kResidualFile));
  EXPECT_EQ(test::ReadWholeFile((dir_ / "OUTPUT.TXT").string()),
            "earlier\r\n\r\nLogit model:\r\n\r\nMaximum likelihood estimation results:\r\n\r\n Error while "
            "calculating t-value\r\n");
  EXPECT_EQ(test::ReadWholeFile((dir_ / "OUTPUT.TMP").string()), r.sessionText);
}

// One regressor value of 1e7 (y = 1 there): the session text says the
// iteration succeeded only at the maximum, with the likelihood's last
// change printed as none, and says it did not converge when the limit
// comes first.
TEST_F(CatfitRoad, AnOutlyingRegressorValueIsEstimatedToTheMaximumOrReportedAsUnfinished) {
  const auto ref = test::ReferenceValueTable("discrete", "outlying_regressor.csv");
  const auto rows = test::DiscreteReferenceRows("outlying_regressor_input.csv");
  const int N = static_cast<int>(rows.size()) + 1;
  SeriesSet y{{"y"}, Eigen::MatrixXd(N, 1)}, x{{"x", "1"}, Eigen::MatrixXd(N, 2)};
  ObservationFlagsFile obs;
  for (int t = 0; t < N; ++t) {
    const bool last = t + 1 == N;
    y.values(t, 0) = last ? 1 : rows[t][0];
    x.values.row(t) << (last ? 1e7 : rows[t][1]), 1.0;
    obs.labels.push_back(std::to_string(t + 1));
    obs.flags.push_back({1, 1, 1});
  }
  ASSERT_TRUE(WriteVariableFile(dir_ / kYFile, y));
  ASSERT_TRUE(WriteVariableFile(dir_ / kXFile, x));
  ASSERT_TRUE(WriteObservationFlagsFile(dir_ / kObservationFlagsFile, obs));
  const auto s = LoadCatfitSample(dir_, kDefaultMissingValueCode);
  ASSERT_TRUE(s);
  for (const auto& [model, name] :
       {std::pair{DiscreteModel::Logit, "logit"}, std::pair{DiscreteModel::Probit, "probit"}}) {
    SCOPED_TRACE(name);
    CatfitRunOptions o;
    o.model = model;
    const CatfitOutcome r = RunCatfit(*s, o);
    ASSERT_EQ(r.stage, CatfitStage::Estimated);
    EXPECT_TRUE(r.estimate.converged);
    EXPECT_CLOSE(r.estimate.logLikelihood, ref.at(std::string(name) + "_1e7_ll"), test::Abs(1e-5));
    EXPECT_NE(r.sessionText.find("\r\nNewton iteration successfully completed after"), std::string::npos);
    EXPECT_NE(r.sessionText.find("\r\nLast percentage change of the likelihood = 0.0000\r\n"), std::string::npos)
        << r.sessionText;

    o.maxIterations = 4;
    o.showVariance = true;
    const CatfitOutcome limited = RunCatfit(*s, o);
    ASSERT_EQ(limited.stage, CatfitStage::IterationLimit);
    EXPECT_FALSE(limited.estimate.converged);
    EXPECT_EQ(limited.sessionText.find("successfully completed"), std::string::npos) << limited.sessionText;
    EXPECT_NE(limited.sessionText.find("\r\n Newton iteration aborted after 4 iterations\r\n"), std::string::npos)
        << limited.sessionText;
    // Its last estimates stand without t-values or p-values that would read as results.
    EXPECT_NE(limited.sessionText.find("\r\nPar.  Last estimate Variable \r\n"), std::string::npos)
        << limited.sessionText;
    EXPECT_EQ(limited.sessionText.find("[0."), std::string::npos) << limited.sessionText;
    // Nor a variance anywhere: not in the text, not for the post-estimation
    // tests, whose menu is not offered (the text goes to the output text).
    EXPECT_EQ(limited.sessionText.find("variance matrix"), std::string::npos) << limited.sessionText;
    EXPECT_TRUE(WriteCatfitHandOver(dir_, *s, o, r).empty());
    ASSERT_TRUE(fs::exists(dir_ / kWaldFileName));
    test::WriteWholeFile((dir_ / "OUTPUT.TXT").string(), "");
    EXPECT_TRUE(WriteCatfitHandOver(dir_, *s, o, limited).empty());
    EXPECT_FALSE(fs::exists(dir_ / kWaldFileName));
    EXPECT_FALSE(fs::exists(dir_ / kResidualFile));
    EXPECT_NE(test::ReadWholeFile((dir_ / "OUTPUT.TXT").string()).find(" Newton iteration aborted after 4 iterations"),
              std::string::npos);
  }
}

// Separation (tests/reference/discrete/separation.py): a dummy that is 1 only
// where y = 1 (or y is in the top category), x with y = 1(x > 0) and ties
// at 0, and complete separation. No run says the iteration succeeded; the
// parameter without an estimate is named and shown without s.e., t- or
// p-value; the others are printed at the maximum over the observations
// left; nothing is handed over to the post-estimation tests.
TEST_F(CatfitRoad, SeparationIsNamedAndTheRestEstimatedNeverASuccess) {
  const auto ref = test::ReferenceValueTable("discrete", "separation.csv");
  struct Case {
    const char* name;
    DiscreteModel model;
    const char* input;
    std::vector<std::string> regressors;  // before the constant
    const char* infiniteLine;
    const char* infiniteRow;  // the parameter of the table's row
    const char* rest;         // reference prefix of the rest's maximum
    const char* infinity = " +infinity ";
  } cases[] = {
      {"dummy logit",
       DiscreteModel::Logit,
       "separation_dummy_input.csv",
       {"x1", "x2", "D"},
       "No finite estimate exists for b(3) (D): it is infinite.",
       "b(3)",
       "dummy_logit"},
      {"dummy probit",
       DiscreteModel::Probit,
       "separation_dummy_input.csv",
       {"x1", "x2", "D"},
       "No finite estimate exists for b(3) (D): it is infinite.",
       "b(3)",
       "dummy_probit"},
      {"quasi logit",
       DiscreteModel::Logit,
       "separation_quasi_input.csv",
       {"x"},
       "No finite estimate exists for b(1) (x): it is infinite.",
       "b(1)",
       "quasi_logit"},
      {"quasi probit",
       DiscreteModel::Probit,
       "separation_quasi_input.csv",
       {"x"},
       "No finite estimate exists for b(1) (x): it is infinite.",
       "b(1)",
       "quasi_probit"},
      {"ordered logit",
       DiscreteModel::OrderedLogit,
       "separation_ordered_input.csv",
       {"x1", "x2", "D"},
       "No finite estimate exists for b(3) (D): it is infinite.",
       "b(3)",
       "ordered"},
      // A group without events: D runs off to minus infinity in both count models' means.
      {"count poisson",
       DiscreteModel::Poisson,
       "separation_count_input.csv",
       {"x1", "x2", "D"},
       "No finite estimate exists for b(3) (D): it is infinite.",
       "b(3)",
       "count_poisson",
       " -infinity "},
      {"count negbin",
       DiscreteModel::NegativeBinomialLogit,
       "separation_count_input.csv",
       {"x1", "x2", "D"},
       "No finite estimate exists for b(3) (D): it is infinite.",
       "b(3)",
       "count_negbin",
       " -infinity "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CatfitSample s = WriteColumns(c.input, c.regressors);
    CatfitRunOptions o;
    o.model = c.model;
    o.tolerance = 1e-10;
    const CatfitOutcome r = RunCatfit(s, o);
    ASSERT_EQ(r.stage, CatfitStage::Separated);
    const std::string& text = r.sessionText;
    EXPECT_EQ(text.find("successfully completed"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\r\n") + c.infiniteLine + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("The observations predicted perfectly carry no further information."), std::string::npos);
    // The infinite row: no number in the s.e., t and p columns.
    const size_t row = text.find(std::string("\r\n") + c.infiniteRow + " ");
    ASSERT_NE(row, std::string::npos) << text;
    const std::string line = text.substr(row + 2, text.find("\r\n", row + 2) - row - 2);
    const size_t infinity = line.find(c.infinity);
    ASSERT_NE(infinity, std::string::npos) << line;
    EXPECT_EQ(line.find_first_of("0123456789", infinity), std::string::npos) << line;
    EXPECT_NE(text.find(" " + FormatNum(ref.at(std::string(c.rest) + "_ll"), "0.00000000000E+000") + "\r\n"),
              std::string::npos)
        << text;
    // The rest's estimates as printed.
    // (A reference value at rounding noise around 0 is 0.)
    for (int i = 1; ref.count(std::string(c.rest) + "_b" + std::to_string(i)); ++i) {
      const double value = ref.at(std::string(c.rest) + "_b" + std::to_string(i));
      const std::string printed =
          LeftTrimmed(FormatNumFourSignificant(std::abs(value) < 1e-12 ? 0.0 : value, "#########0.000000"));
      EXPECT_NE(text.find(" " + printed + " "), std::string::npos) << printed << "\n" << text;
    }
    test::WriteWholeFile((dir_ / "OUTPUT.TXT").string(), "");
    ASSERT_TRUE(WriteCatfitHandOver(dir_, s, o, r).empty());
    EXPECT_FALSE(fs::exists(dir_ / kWaldFileName));
    EXPECT_FALSE(fs::exists(dir_ / kResidualFile));
  }

  // The ordered logit with its middle category empty: refused by name, no estimate, nothing handed over.
  CatfitSample empty = WriteColumns("discrete_ordered_input.csv", {"x1", "x2"});
  for (Eigen::Index i = 0; i < empty.ySample.size(); ++i)
    if (empty.ySample(i) == 2) empty.ySample(i) = 1;
  CatfitRunOptions ordered;
  ordered.model = DiscreteModel::OrderedLogit;
  const CatfitOutcome refused = RunCatfit(empty, ordered);
  ASSERT_EQ(refused.stage, CatfitStage::EmptyCategory);
  EXPECT_EQ(refused.listLines[refused.listLines.size() - 5],
            "No observation has Y = 2: that category of the ordered logit model is empty,");
  EXPECT_EQ(refused.sessionText.find("successfully"), std::string::npos);
  EXPECT_TRUE(WriteCatfitHandOver(dir_, empty, ordered, refused).empty());
  EXPECT_FALSE(fs::exists(dir_ / kWaldFileName));

  // Complete separation: no estimate at all (the quasi-complete case without its six ties).
  const CatfitSample complete = WriteColumns("separation_quasi_input.csv", {"x"}, 6);
  for (const DiscreteModel model : {DiscreteModel::Logit, DiscreteModel::Probit}) {
    CatfitRunOptions o;
    o.model = model;
    const CatfitOutcome r = RunCatfit(complete, o);
    ASSERT_EQ(r.stage, CatfitStage::Separated);
    EXPECT_EQ(r.sessionText.find("successfully completed"), std::string::npos) << r.sessionText;
    EXPECT_EQ(r.sessionText.find("t-value"), std::string::npos) << r.sessionText;
    // x alone separates: the constant is undetermined, not infinite.
    EXPECT_NE(r.sessionText.find("\r\nx predicts Y perfectly for all 74 observations.\r\n"), std::string::npos)
        << r.sessionText;
    EXPECT_NE(r.sessionText.find("\r\nNo finite estimate exists for b(1) (x): it is infinite.\r\nb(2) (1) has no "
                                 "finite estimate: the observations left do not determine it.\r\n"),
              std::string::npos)
        << r.sessionText;
  }
}

}  // namespace
}  // namespace tav

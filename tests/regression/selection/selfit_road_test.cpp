// SELFIT's window-free road: the dependent pair among the selected names
// (every case of the explanation), the term lists, the estimation sample,
// and the hand-over files with the route written only beside its results.
#include "regression/selection/selfit_road.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/estimation_handover.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

TEST(SelfitPair, EveryCaseOfTheExplanation) {
  struct Case {
    std::vector<std::string> names;
    bool ok;
    int outcome, dummy;
    const char* refusal;  // the start of the appended sentence
  };
  const std::vector<Case> cases = {
      {{"Missing is zero[wage]", "x", "Dummy not missing[wage]"}, true, 1, 3, ""},
      // Case-sensitive suffixes: marked, refused.
      {{"Missing is zero[wage]", "Dummy not missing[Wage]", "x"}, false, 1, 2, "The variable name Y should be"},
      {{"x", "y", "z"}, false, 0, 0, "However, there is no matching pair"},
      {{"Dummy not missing[wage]", "y", "z"}, false, 0, 0, "However, there is no variable \"Missing is zero[Y]\""},
      {{"Missing is zero[wage]", "y", "z"}, false, 0, 0, "However, there is no variable \"Dummy not missing[Y]\""},
      // Two outcomes, one dummy with a matching suffix.
      {{"Missing is zero[a]", "Missing is zero[wage]", "Dummy not missing[wage]"}, true, 2, 3, ""},
      // Repeated names: two pairs.
      {{"Missing is zero[w]", "Dummy not missing[w]", "Missing is zero[w]", "Dummy not missing[w]"},
       false,
       0,
       0,
       "However, there are more than one matching pair"},
      {{"Missing is zero[a]", "Missing is zero[b]", "Dummy not missing[c]"},
       false,
       0,
       0,
       "However, there is no matching pair"},
      // A prefix further inside does not count.
      {{"x Missing is zero[w]", "Dummy not missing[w]", "z"}, false, 0, 0, "However, there is no variable"},
  };
  for (const Case& c : cases) {
    const DependentPair p = FindDependentPair(c.names);
    EXPECT_EQ(p.ok, c.ok) << c.names[0];
    EXPECT_EQ(p.outcome, c.outcome) << c.names[0];
    EXPECT_EQ(p.dummy, c.dummy) << c.names[0];
    EXPECT_EQ(p.refusal.rfind(c.refusal, 0), 0u) << p.refusal;
  }
}

TEST(SelfitTerms, ConstantLastAndPositions) {
  const std::vector<std::string> names = {"Missing is zero[w]", "age", "Dummy not missing[w]", "educ"};
  EXPECT_EQ(TermCandidates(names, 1, 3), (std::vector<std::string>{"age", "educ", "* 1"}));
  EXPECT_EQ(TermCandidates({"a", "1", "b"}, 1, 3), (std::vector<std::string>{"1"}));
  EXPECT_EQ(MarkedTerms({"* 1", "* age", "educ", "* kids"}), (std::vector<std::string>{"age", "kids", "1"}));
  EXPECT_EQ(TermPosition(names, "educ"), 4);
  EXPECT_EQ(TermPosition({"a", "b", "a"}, "a"), 3);
}

TEST(SelfitSample, MissingZDropsAnObservationMissingXOnlyWhereSelected) {
  SelectedColumns v;
  v.missingCode = -9;
  // y, d, x, z over 6 observations.
  v.columns = {{1, 0, 3, 0, 5, 6}, {1, 0, 1, 0, 1, 1}, {1, -9, 3, 4, -9, 6}, {1, 2, -9, 4, 5, 6}};
  SelfitInputs s;
  s.outcomePosition = 1;
  s.dummyPosition = 2;
  s.xPositions = {3, 0};
  s.zPositions = {4, 0};
  BuildSelectionSample(v, 1, 6, s);
  // 2: x missing, d = 0: kept; 3: z missing: dropped; 5: x missing, d = 1: dropped.
  EXPECT_EQ(s.sampleObservations, (std::vector<int>{1, 2, 4, 6}));
  EXPECT_EQ(s.data.n(), 4);
  EXPECT_EQ(s.data.selectedCount(), 2);
  EXPECT_EQ(s.data.X(3, 0), 6);
  EXPECT_EQ(s.data.X(3, 1), 1);
  EXPECT_TRUE(s.data.X.allFinite());
  BuildSelectionSample(v, 2, 3, s);  // a subrange
  EXPECT_EQ(s.sampleObservations, (std::vector<int>{2}));
}

class SelfitHandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("selfit_handover_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

FimlHandOver Results() {
  FimlHandOver h;
  h.outputText = "Heckman's sample selection model:";
  h.rows = {"b(1)  1.0  2.0 [0.04550]", "s     2.0  9.0 [0.00000]"};
  h.theta = Eigen::Vector2d(1.0, 2.0);
  h.V = Eigen::Matrix2d::Identity();
  h.n = 25;
  return h;
}

TEST_F(SelfitHandOver, RouteFollowsTheFilesItDescribes) {
  { std::ofstream(dir / "MODEL.TMP", std::ios::binary) << "Latent variable model 1:\r\n"; }
  EXPECT_TRUE(WriteFimlHandOver(dir, Results()).empty());
  std::ifstream m(dir / "MODEL.TMP", std::ios::binary);
  const std::string model((std::istreambuf_iterator<char>(m)), {});
  EXPECT_EQ(model, "Latent variable model 1:\r\nb(1)  1.0  2.0 [0.04550]\r\ns     2.0  9.0 [0.00000]\r\n");
  const auto w = ReadWaldInputs(dir / "WALDT.TMP");
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w.value().n, 25);
  EXPECT_EQ(w.value().labels[1], "s     2.0  9.0 [0.00000]");
  const auto route = ReadModelRoute(dir / "ROUTE.TMP");
  ASSERT_TRUE(route.ok());
  EXPECT_EQ(route.value(), "SELFIT");

  // WALDT.TMP cannot be written (a folder of that name): no route for it.
  fs::remove(dir / "ROUTE.TMP");
  fs::remove(dir / "WALDT.TMP");
  fs::create_directory(dir / "WALDT.TMP");
  const auto failed = WriteFimlHandOver(dir, Results());
  EXPECT_EQ(failed, (std::vector<std::string>{"WALDT.TMP"}));
  EXPECT_FALSE(fs::exists(dir / "ROUTE.TMP"));
}

// Values short of the maximum: the text alone, and an earlier estimate's
// Wald file and route go, so that no later program takes them for these.
TEST_F(SelfitHandOver, ValuesThatAreNoEstimateHandNothingOn) {
  ASSERT_TRUE(WriteFimlHandOver(dir, Results()).empty());
  FimlHandOver h = Results();
  h.estimate = false;
  h.outputText = "Heckman's sample selection model: unfinished";
  EXPECT_TRUE(WriteFimlHandOver(dir, h).empty());
  EXPECT_FALSE(fs::exists(dir / "WALDT.TMP"));
  EXPECT_FALSE(fs::exists(dir / "ROUTE.TMP"));
  std::ifstream o(dir / "OUTPUT.TMP", std::ios::binary);
  const std::string output((std::istreambuf_iterator<char>(o)), {});
  EXPECT_NE(output.find("unfinished"), std::string::npos);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The simplex form receives the parameters from the two-step start: one name,
// start value and pair of bounds per parameter, each start inside its bounds.
TEST(SelfitFullInformation, StartNamesAndBoundsFromTheTwoStepValues) {
  SelfitInputs in;
  in.xNames = {"x1", "1"};
  in.zNames = {"z1", "1"};
  Eigen::VectorXd start(6);
  start << 0.5, -1.0, 2.0, 0.25, 0.0, 1.5;  // b, c, r, s
  SetFullInformationStart(in, start);
  EXPECT_EQ(in.parameterNames, (std::vector<std::string>{"b(1)", "b(2)", "c(1)", "c(2)", "r", "s"}));
  ASSERT_EQ(in.start.size(), 6u);
  ASSERT_EQ(in.lower.size(), 6u);
  ASSERT_EQ(in.upper.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(in.start[i], start(static_cast<Eigen::Index>(i)));
    EXPECT_LT(in.lower[i], in.start[i]) << in.parameterNames[i];
    EXPECT_GT(in.upper[i], in.start[i]) << in.parameterNames[i];
  }
  // The correlation's own bounds lie inside (-1, 1), s stays positive.
  EXPECT_GE(in.lower[4], -1.0);
  EXPECT_LE(in.upper[4], 1.0);
  EXPECT_GE(in.lower[5], 0.0);
}

}  // namespace
}  // namespace tav

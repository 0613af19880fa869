// The linear GMM system's equations without windows: exclusions, groups
// of common parameters, Done's numbering and its failures, the final state
// after Done, and the instrument lines and instruction; and the range of
// observations the model can use.
#include "regression/linear/linear_gmm_equations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regression/linear/linear_gmm_road.h"

namespace tav {
namespace {

using Step = CoefficientLines::Step;
using Outcome = CoefficientLines::DoneOutcome;

const std::vector<std::string> kNames{"INCOME", "PRICE", "1"};

TEST(LinearGmmSpecification, ExclusionsGroupsAndDoneNumbering) {
  // m = 2, k = 3: X(1,2) excluded, X(1,1) and X(2,1) share b(1).
  CoefficientLines s(2, kNames);
  EXPECT_EQ(s.lines()[2], "X(1,3) = 1");
  EXPECT_TRUE(s.Exclude(1));
  EXPECT_FALSE(s.Exclude(1));  // already excluded
  s.ZerosOk();
  EXPECT_EQ(s.NextParameterNumber(), 1);
  EXPECT_TRUE(s.Group(0).enableNext);
  EXPECT_TRUE(s.Group(1).enableNext);  // an excluded line counts as a click, but stays excluded
  s.Group(3);
  EXPECT_EQ(s.lines()[1], "0 * [X(1,2) = PRICE]");
  EXPECT_EQ(s.Done(), Outcome::Specified);
  EXPECT_EQ(s.lines(),
            (std::vector<std::string>{"b(1) * [X(1,1) = INCOME]", "0 * [X(1,2) = PRICE]", "b(2) * [X(1,3) = 1]",
                                      "b(1) * [X(2,1) = INCOME]", "b(3) * [X(2,2) = PRICE]", "b(4) * [X(2,3) = 1]"}));
  EXPECT_EQ(s.HighestParameterIndex(), 4);
  EXPECT_EQ(s.commonParameterCount(), 1);
  const std::vector<Eigen::MatrixXi> map = s.ParameterMap();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0], (Eigen::MatrixXi{{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}}));
  EXPECT_EQ(map[1], (Eigen::MatrixXi{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));
  EXPECT_EQ(s.SpecificationLines({"CONS", "INV"})[0], "y(1) = CONS");
  EXPECT_EQ(s.SpecificationLines({"CONS", "INV"})[1], "= b(1) * [X(1,1) = INCOME]");
  EXPECT_EQ(s.SpecificationLines({"CONS", "INV"})[2], "+ 0 * [X(1,2) = PRICE]");
}

TEST(LinearGmmSpecification, DoneFreezesTheLines) {
  // Done in the exclusion step: every free line gets its own parameter, and
  // a later double click must not turn a line with a parameter into an
  // excluded one (the parameter map written at Done would keep it).
  CoefficientLines s(1, kNames);
  s.Exclude(2);
  ASSERT_EQ(s.Done(), Outcome::Specified);
  const std::vector<std::string> done = s.lines();
  EXPECT_EQ(done[0], "b(1) * [X(1) = INCOME]");
  EXPECT_FALSE(s.Exclude(0));
  EXPECT_FALSE(s.Group(1).enableNext);
  s.ZerosOk();
  s.CloseGroup();
  EXPECT_EQ(s.lines(), done);
  EXPECT_EQ(s.step(), Step::Specified);
  EXPECT_EQ(s.ParameterMap()[0], (Eigen::MatrixXi{{1, 0}, {0, 1}, {0, 0}}));
}

TEST(LinearGmmSpecification, GroupsCountOnceAndOnlyWithTwoLines) {
  CoefficientLines s(2, kNames);
  s.ZerosOk();
  s.Group(0);  // a group of one line: an ordinary parameter
  s.CloseGroup();
  EXPECT_EQ(s.commonParameterCount(), 0);
  s.Group(1);
  s.Group(4);
  s.CloseGroup();
  s.CloseGroup();  // closing again does not count twice
  EXPECT_EQ(s.commonParameterCount(), 1);
  s.Group(2);
  s.Group(5);  // still open when Done closes it
  EXPECT_EQ(s.Done(), Outcome::Specified);
  EXPECT_EQ(s.commonParameterCount(), 2);
}

TEST(LinearGmmSpecification, ClickingTheLastFreeLineClosesTheGroup) {
  CoefficientLines s(1, kNames);
  s.Exclude(0);
  s.ZerosOk();
  EXPECT_FALSE(s.Group(1).finished);
  const CoefficientLines::GroupClick last = s.Group(2);
  EXPECT_TRUE(last.finished);
  EXPECT_EQ(s.commonParameterCount(), 1);
  EXPECT_TRUE(s.Group(1).finished);  // nothing is free any more
}

TEST(LinearGmmSpecification, DoneRefusesEquationsWithoutParameters) {
  CoefficientLines none(1, kNames);
  for (int i = 0; i < 3; ++i) none.Exclude(i);
  EXPECT_EQ(none.Done(), Outcome::NoModel);
  CoefficientLines oneY(2, kNames);
  for (int i = 3; i < 6; ++i) oneY.Exclude(i);
  EXPECT_EQ(oneY.Done(), Outcome::NoModelForOneY);
  EXPECT_EQ(oneY.step(), Step::Failed);
}

TEST(LinearGmmSpecification, ParameterTwelveIsNotParameterOne) {
  std::vector<std::string> names(12, "X");
  CoefficientLines s(1, names);
  EXPECT_EQ(s.Done(), Outcome::Specified);
  EXPECT_EQ(s.HighestParameterIndex(), 12);
  for (const Eigen::MatrixXi& a : s.ParameterMap()) EXPECT_EQ(a, Eigen::MatrixXi::Identity(12, 12));
  EXPECT_EQ(s.commonParameterCount(), 0);
}

TEST(LinearGmmSpecification, InstrumentLinesAndInstruction) {
  EXPECT_EQ(InstrumentLines(1, {"INCOME"}, {true}), std::vector<std::string>{"* Z(1) = INCOME"});
  EXPECT_EQ(InstrumentLines(2, {"A", "B"}, {false, true, false, false})[1], "* Z(1,2) = B");
  const struct {
    int m, k;
    bool marked;
    int common;
    const char* start;
  } cases[] = {
      {1, 1, false, 1, "The instrumental variables Z(1) for Y is are listed below. "},
      {1, 2, false, 1, "The instrumental variables Z(j), j=1,2, for Y are are listed below. "},
      {2, 5, false, 1, "The instrumental variables Z(i,j), j=1,..,5, for each Y(i) are are listed below. "},
  };
  for (const auto& c : cases) EXPECT_EQ(InstrumentInstruction(c.m, c.k, c.marked, c.common).rfind(c.start, 0), 0u);
  const std::string sur = "Since there are no common parameters, your model looks like a SUR model!";
  EXPECT_NE(InstrumentInstruction(2, 3, true, 0).find(sur), std::string::npos);
  EXPECT_EQ(InstrumentInstruction(2, 3, true, 1).find(sur), std::string::npos);
  EXPECT_NE(InstrumentInstruction(2, 3, true, 1).find("default SUR choice"), std::string::npos);
  EXPECT_EQ(InstrumentInstruction(2, 3, false, 1).find("default SUR choice"), std::string::npos);
}

constexpr double kCode = -99999.99;

TEST(LinearGmmModelRange, GapsAndTheFittedSample) {
  // Six observations: a lagged regressor misses observation 1, Y(2) is
  // missing at 4, and a regressor used nowhere else at 6.
  SystemData d;
  d.missingCode = kCode;
  d.Y = Eigen::MatrixXd{{1, 1}, {2, 2}, {3, 3}, {4, kCode}, {5, 5}, {6, 6}};
  d.X = Eigen::MatrixXd{{kCode, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, kCode}};
  EXPECT_EQ(FirstModelObservation(d), 2);
  EXPECT_EQ(LastModelObservation(d), 5);
  EXPECT_TRUE(ModelObservationIncomplete(d, 4));
  EXPECT_FALSE(ModelObservationIncomplete(d, 3));
  int first = 1, last = 6;
  EXPECT_EQ(ModelGapCount(d, false, first, last), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(ModelGapCount(d, true, first, last), 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  const InstrumentSelection z{2, 2, {{1, 2}, {1}}};
  const std::vector<Eigen::MatrixXi> map{Eigen::MatrixXi{{1}, {0}}, Eigen::MatrixXi{{1}, {0}}};
  const auto s = GatherLinearGmmSystem(d, first, last, z, map);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->n(), 3);  // 2, 3 and 5
  EXPECT_EQ(s->Y(2, 0), 5);
  // Files of another model are refused.
  EXPECT_FALSE(GatherLinearGmmSystem(d, first, last, InstrumentSelection{2, 3, {{1}, {1}}}, map));

  // Without a missing-value code every observation counts and nothing moves.
  d.missingCode = 0;
  first = 2;
  last = 3;
  EXPECT_EQ(FirstModelObservation(d), 1);
  EXPECT_EQ(LastModelObservation(d), 6);
  EXPECT_EQ(ModelGapCount(d, true, first, last), 0);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
}

}  // namespace
}  // namespace tav

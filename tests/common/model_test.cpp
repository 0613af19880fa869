// The model of the running program: the steps of the time polynomial form
// on the model value, the documented routines that read the model as a list
// of regressors, and the selection stores kept in step with it.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <string>
#include <vector>

#include "common/model_building.h"
#include "common/model_session.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "num/regression/model_terms.h"
#include "text/regression/model_summary_text.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

ModelSpec QuarterlyModel() {
  ModelSpec m;
  m.dataType = 2;
  m.firstYear = 1990;
  m.firstPeriod = 1;
  m.periodsPerYear = 4;
  m.observations = 24;
  m.sampleFirst = 1;
  m.sampleLast = 24;
  m.y = {{1, "Y", {1}}};
  m.x = {{2, "X", {0}}};
  return m;
}

std::vector<std::string> ConstantNames(const ModelSpec& m) {
  std::vector<std::string> names;
  for (const ConstantTerm& c : m.constants) names.push_back(c.name);
  return names;
}

bool MentionsPolynomials(const ModelSpec& m) {
  for (const std::string& name : RegressorNames(m))
    if (name.find("Cheb.Pol(") != std::string::npos) return true;
  return false;
}

TEST(TimePolynomialSteps, ConfirmingAddsThePolynomialsAndTheIntercept) {
  ModelSpec m = QuarterlyModel();
  ApplyConstantChoice(m, {false, true, 4});  // trend and a full set of dummies, no intercept
  EXPECT_EQ(ConstantNames(m), (std::vector<std::string>{"t (1990.1 = 1)", "Seasonal dummy 1", "Seasonal dummy 2",
                                                        "Seasonal dummy 3", "Seasonal dummy 4"}));
  OpenTimePolynomials(m);
  EXPECT_EQ(LeastPolynomialOrder(m), 1);
  EXPECT_EQ(m.polynomials, (TimePolynomialChoice{false, 1, true}));
  ConfirmTimePolynomials(m, 3);
  EXPECT_EQ(m.polynomials, (TimePolynomialChoice{true, 3, true}));
  EXPECT_EQ(ConstantNames(m), (std::vector<std::string>{"1", "t (1990.1=1)", "Seasonal dummy 1", "Seasonal dummy 2",
                                                        "Seasonal dummy 3", "Detr.Cheb.Pol(2)", "Detr.Cheb.Pol(3)"}));
  EXPECT_NE(TimePolynomialNote(m.polynomials), "");
  EXPECT_FALSE(m.constantChoice.intercept) << "the choice of the constant terms form stays as it was";
}

TEST(TimePolynomialSteps, OopsAndSkipLeaveNoPolynomialTheSummaryWouldNotMention) {
  // After a confirmation, "Oops" opens the form afresh and "Skip this
  // option" goes on without polynomials: the model must then hold the
  // constant terms of the constant terms form again, not the confirmed ones
  // (the summary says nothing of polynomials once they are not included).
  ModelSpec m = QuarterlyModel();
  ApplyConstantChoice(m, {false, true, 4});
  const std::vector<std::string> chosen = ConstantNames(m);
  OpenTimePolynomials(m);
  ConfirmTimePolynomials(m, 3);
  OpenTimePolynomials(m);  // Oops
  SkipTimePolynomials(m);
  EXPECT_EQ(TimePolynomialNote(m.polynomials), "");
  EXPECT_FALSE(MentionsPolynomials(m));
  EXPECT_EQ(ConstantNames(m), chosen) << "the intercept added with the polynomials is gone too";

  // Oops, then "q OK" at the least order: no polynomial and no intercept.
  OpenTimePolynomials(m);
  ConfirmTimePolynomials(m, 3);
  OpenTimePolynomials(m);
  ConfirmTimePolynomials(m, 1);
  EXPECT_FALSE(m.polynomials.included);
  EXPECT_FALSE(MentionsPolynomials(m));
  EXPECT_EQ(ConstantNames(m), (std::vector<std::string>{"t (1990.1=1)", "Seasonal dummy 1", "Seasonal dummy 2",
                                                        "Seasonal dummy 3", "Seasonal dummy 4"}));
}

TEST(TimePolynomialSteps, WithoutTrendTheRegularPolynomials) {
  ModelSpec m = QuarterlyModel();
  ApplyConstantChoice(m, {true, false, 3});
  OpenTimePolynomials(m);
  EXPECT_EQ(LeastPolynomialOrder(m), 0);
  ConfirmTimePolynomials(m, 1);
  EXPECT_EQ(ConstantNames(m),
            (std::vector<std::string>{"1", "Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3", "Cheb.Pol(1)"}));
  EXPECT_EQ(m.polynomials.count(), 1);
}

// --- The running program's model ------------------------------------------------

// Selected variables Y and X, quarterly, n observations; X at t is 10 t.
void SelectQuarterly(int n) {
  int count = 2;
  std::string name = "Y";
  SelectedNameStore(kReset, count, 0, name);
  SelectedNameStore(kSet, count, 1, name);
  name = "X";
  SelectedNameStore(kSet, count, 2, name);
  double v = 0;
  SelectedDataStore(kReset, count, n, 0, 0, v);
  for (int t = 1; t <= n; ++t) {
    SelectedDataStore(kSet, count, n, t, 1, v = t);
    SelectedDataStore(kSet, count, n, t, 2, v = 10.0 * t);
  }
  Session& s = S();
  s.DataType = 2;
  s.FirstYear = 1990;
  s.FirstPeriod = 1;
  s.PeriodsPerYear = 4;
  Sel().FirstChosenObs = 1;
  Sel().LastChosenObs = n;
}

TEST(RunningModel, ReadingALaggedValueLeavesTheMissingValueCode) {
  // A lag that reaches before the first observation of an X variable gives
  // the suite's code, and the program's own code stays 0: a read changes
  // nothing.
  SelectQuarterly(6);
  S().MissingValueCode = 0;
  BeginModel(1);
  Model().x = {{2, "X", {4}}};
  EXPECT_EQ(RegressorValue(3, 1), kSuiteMissingValueCode);
  EXPECT_EQ(S().MissingValueCode, 0.0);
  EXPECT_EQ(RegressorValue(6, 1), 20.0);
  EXPECT_EQ(RegressorName(1), "LAG4[X]");
  EXPECT_EQ(SecondIndexedVariableName(1), "X");
  EXPECT_EQ(SecondIndexedVariableName(2), "");
  SV().CurrentY = 1;
  EXPECT_EQ(AltIndexedVariableName(3), "Y");
  SV().CurrentY = 0;
  EXPECT_EQ(AltIndexedVariableName(1), "");
  Model().x.clear();
  EXPECT_EQ(SecondIndexedVariableName(1), "") << "before any X variable is chosen";
}

TEST(RunningModel, SelectionStoresFollowTheModel) {
  SelectQuarterly(8);
  S().MissingValueCode = -99999.99;
  BeginModel(1);
  ModelSpec& m = Model();
  EXPECT_EQ(m.sampleLast, 8);
  EXPECT_EQ(m.y[0].name, "Y");
  m.y[0].lags = {1, 2};
  m.x = {{2, "X", {0, 1}}};
  ApplyConstantChoice(m, {true, true, 3});
  OpenTimePolynomials(m);
  ConfirmTimePolynomials(m, 2);
  KeepModelInStores(m);

  EXPECT_EQ(SV().CurrentY, 1);
  EXPECT_EQ(IndexCount(), 1);
  EXPECT_EQ(SecondIndexCount(), 1);
  EXPECT_EQ(tav::VariableTermCount(), VariableTermCount(m));
  EXPECT_EQ(tav::RegressorCount(), RegressorCount(m));
  EXPECT_EQ(SV().LargestYLag, 2);
  EXPECT_EQ(SV().LargestXLag, 1);
  const Eigen::MatrixXd values = ConstantTermValues(m, -99999.99);
  ASSERT_EQ(ConstantTermCount(), static_cast<int>(m.constants.size()));
  for (int j = 1; j <= ConstantTermCount(); ++j) {
    EXPECT_EQ(ConstantTermName(j), m.constants[static_cast<size_t>(j - 1)].name);
    for (int t = 1; t <= 8; ++t) EXPECT_EQ(ConstantTermValue(t, j), values(t - 1, j - 1)) << t << " " << j;
  }
  EXPECT_EQ(VariableTermNames(), (std::vector<std::string>{"LAG1[Y]", "LAG2[Y]", "X", "LAG1[X]"}));

  // A model without X variables or constant terms empties those stores.
  m.x.clear();
  ApplyConstantChoice(m, {});
  KeepModelInStores(m);
  EXPECT_EQ(SecondIndexCount(), 0);
  EXPECT_EQ(ConstantTermCount(), 0);
  EXPECT_EQ(ConstantTermName(1), "");
}

}  // namespace
}  // namespace tav

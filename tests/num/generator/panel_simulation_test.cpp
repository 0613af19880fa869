// The artificial dynamic panel against a NumPy re-implementation of the
// model (panel_simulation.py, fed the same normal draws), its draws and its
// refusals.
#include "num/generator/panel_simulation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// Rebuilds one matrix from a long table whose lines are name, row, column and value. The indices
// count from 0 and the size comes from the largest ones met, so a last entry at (2, 1) makes a 3 x
// 2 matrix. A name the table lacks gives a 0 x 0 matrix, on which the callers' col(0) has nothing
// to return. The table is read at the first call and kept for the later ones.
Eigen::MatrixXd PanelMatrix(const std::string& name) {
  static const auto cells = test::ReferenceCells("generator", "panel_simulation.csv");
  std::map<std::pair<int, int>, double> m;
  int rows = 0, cols = 0;
  for (size_t r = 1; r < cells.size(); ++r) {
    if (cells[r].size() != 4 || cells[r][0] != name) continue;
    const int i = std::stoi(cells[r][1]), j = std::stoi(cells[r][2]);
    m[{i, j}] = test::ReferenceCellNumber(cells[r][3]);
    rows = std::max(rows, i + 1), cols = std::max(cols, j + 1);
  }
  Eigen::MatrixXd out(rows, cols);
  for (const auto& [ij, v] : m) out(ij.first, ij.second) = v;
  return out;
}

PanelDesign ReferenceDesign(const std::string& name) {
  PanelDesign d;
  d.p = PanelMatrix(name + "_p").col(0);
  d.Q = PanelMatrix(name + "_Q");
  const Eigen::MatrixXd codes = PanelMatrix(name + "_codes");
  for (Eigen::Index j = 0; j < codes.rows(); ++j) d.codes.push_back(static_cast<int>(codes(j, 0)));
  d.b = PanelMatrix(name + "_b").col(0);
  // The scalars are told apart by position alone: a, c, d, e, T, N in rows 0 to 5. The script has
  // to write them in this order.
  const Eigen::VectorXd s = PanelMatrix(name + "_scalars").col(0);
  d.a = s(0), d.c = s(1), d.d = s(2), d.e = s(3);
  d.T = static_cast<int>(s(4)), d.N = static_cast<int>(s(5));
  return d;
}

// With a != 0 the T + 1 periods before t = 1 are drawn too; with a = 0 they are not.
TEST(PanelSimulationTest, LevelsAndDifferencesAsTheReference) {
  for (const char* name : {"dynamic", "static"}) {
    const PanelDesign design = ReferenceDesign(name);
    const Eigen::VectorXd draws = PanelMatrix(std::string(name) + "_draw").col(0);
    int taken = 0;
    // The stored draws are handed out one by one, so the values agree only if the simulation takes
    // its normals in the same order as the reference.
    const PanelSimulation run = SimulatePanel(design, [&] { return draws(taken++); });
    ASSERT_EQ(run.status, NumericStatus::Success) << name;
    const int m = static_cast<int>(design.p.size());
    const int periods = design.a != 0 ? 2 * design.T + 1 : design.T;
    // One draw per unit and m + 1 per period: with T = 3 and m = 2 a unit takes 1 + 7 * 3 = 22
    // draws when a != 0, and 1 + 3 * 3 = 10 when a = 0.
    EXPECT_EQ(taken, design.N * (1 + periods * (m + 1))) << name;
    const Eigen::MatrixXd expected = PanelMatrix(std::string(name) + "_values");
    ASSERT_EQ(run.values.rows(), expected.rows()) << name;
    ASSERT_EQ(run.values.cols(), PanelVariableCount(design.T, m)) << name;
    for (Eigen::Index i = 0; i < expected.rows(); ++i)
      for (Eigen::Index j = 0; j < expected.cols(); ++j)
        EXPECT_CLOSE(run.values(i, j), expected(i, j), test::RelAbs(1e-12, 1e-13)) << name << " " << i << "," << j;
  }
}

TEST(PanelSimulationTest, OverflowRefusesTheDataSet) {
  PanelDesign design;
  design.p = Eigen::VectorXd::Constant(1, 1000);  // exp(1000 + z) is beyond a double
  design.Q = Eigen::MatrixXd::Identity(1, 1);
  design.codes = {4};
  design.b = Eigen::VectorXd::Zero(1);
  const PanelSimulation run = SimulatePanel(design, SeededNormalSource(3));
  EXPECT_EQ(run.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(run.values.size(), 0);
  // The same mean and seed under the identity give data, so it is the exponential that causes the
  // refusal, not the mean of 1000.
  design.codes = {1};
  EXPECT_EQ(SimulatePanel(design, SeededNormalSource(3)).status, NumericStatus::Success);
}

TEST(PanelSimulationTest, RegressorBoundKeepsTheVariableCountIn16Bits) {
  for (int T = 3; T <= 10; ++T) {
    // Checking m and m + 1 together pins the bound as the largest that fits; a bound merely small
    // enough would fail the second check.
    const int m = LargestPanelRegressors(T);
    EXPECT_LE(PanelVariableCount(T, m), 32767) << T;
    EXPECT_GT(PanelVariableCount(T, m + 1), 32767) << T;
  }
}

}  // namespace
}  // namespace tav

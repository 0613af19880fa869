#pragma once
// Artificial dynamic panel data: for individuals i = 1..N and periods
// t = 1..T,
//   y(i,t) = a y(i,t-1) + b'x(i,t) + c + d u(i) + e v(i,t),
// u(i) and v(i,t) independent standard normal, and component j of x(i,t)
// F_j((p + Q z)(j)) with z m fresh standard normal drawings and F_j one of
// the eight X functions. Every individual starts from y = 0; with a != 0 the
// T + 1 periods before t = 1 are simulated in full and dropped, so the
// start value is forgotten; with a = 0 there is nothing to forget.
//
// Per individual the draws come as u, then period by period v followed by
// z(1)..z(m).
#include <Eigen/Core>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/generator/var_simulation.h"

namespace tav {

struct PanelDesign {
  Eigen::VectorXd p;       // m
  Eigen::MatrixXd Q;       // m x m; row j gives component j
  std::vector<int> codes;  // m X function codes, 1..8
  Eigen::VectorXd b;       // m
  double a = 0, c = 0, d = 1, e = 1;
  int T = 3;   // periods kept, 3..10
  int N = 50;  // individuals
};

// (2T - 1)(m + 1): the levels of y and x for t = 1..T, then their first
// differences for t = 2..T.
int PanelVariableCount(int T, int m);
// The largest m whose variables a data set's 16-bit count can hold for T.
int LargestPanelRegressors(int T);

struct [[nodiscard]] PanelSimulation {
  // N x PanelVariableCount(T, m): row i is individual i, the columns in the
  // order of PanelVariableNames (text/generator/panel_texts.h): for t = 1..T
  // y(t), x(t, 1..m); then for t = 2..T the differences of y and of
  // x(., 1..m). Empty unless Success.
  Eigen::MatrixXd values;
  // NumericalIssue when a value left the range of a double (an exp of a
  // large argument, an explosive product): the data set is refused.
  // InvalidInput for shapes that do not agree, T < 1 or N < 1.
  NumericStatus status = NumericStatus::InvalidInput;
};
PanelSimulation SimulatePanel(const PanelDesign& design, const NormalSource& normal);

}  // namespace tav

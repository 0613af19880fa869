/*
 * Simulates a panel one individual at a time and writes each as one row of levels followed by
 * first differences. SimulatePanel checks the shapes, runs the recursion for y over the dropped
 * and the kept periods, and sizes its matrix with PanelVariableCount, whose column count the
 * writing order must fill exactly. The order of the calls to normal fixes the data for a given
 * source.
 */
#include "num/generator/panel_simulation.h"

#include <cmath>

#include "num/generator/regression_generation.h"

namespace tav {

int PanelVariableCount(int T, int m) { return (2 * T - 1) * (m + 1); }

// PanelVariableCount solved for m, rounding down. T = 3 gives 32767 / 5 - 1 = 6552, which makes 5
// x 6553 = 32765 columns; one regressor more would need 32770.
int LargestPanelRegressors(int T) { return 32767 / (2 * T - 1) - 1; }

PanelSimulation SimulatePanel(const PanelDesign& design, const NormalSource& normal) {
  PanelSimulation out;
  const Eigen::Index m = design.p.size();
  const int T = design.T;
  if (m < 1 || design.Q.rows() != m || design.Q.cols() != m || design.b.size() != m ||
      static_cast<Eigen::Index>(design.codes.size()) != m || T < 1 || design.N < 1)
    return out;
  // Period t is stored at y(t - t0), and y(0) is the zero start. For T = 3 and a nonzero a, t0 is
  // -4, so periods -3 to 0 are dropped and 1 to 3 are kept.
  const int t0 = design.a != 0 ? -T - 1 : 0;
  Eigen::MatrixXd values(design.N, PanelVariableCount(T, static_cast<int>(m)));
  Eigen::VectorXd y(T - t0 + 1), x(m), z(m);
  Eigen::MatrixXd kept(m, T + 1);  // x(t) for t = 1..T in columns 1..T
  bool finite = true;
  for (int i = 0; i < design.N && finite; ++i) {
    Eigen::Index column = 0;
    const double du = design.d * normal();
    y(0) = 0;
    for (int t = t0 + 1; t <= T; ++t) {
      double s = design.e * normal() + du;
      s = design.c + s;
      for (Eigen::Index l = 0; l < m; ++l) z(l) = normal();
      for (Eigen::Index j = 0; j < m; ++j) {
        double w = design.p(j);
        for (Eigen::Index l = 0; l < m; ++l) w = design.Q(j, l) * z(l) + w;
        x(j) = XFunctionValue(w, design.codes[static_cast<size_t>(j)]);
      }
      for (Eigen::Index j = 0; j < m; ++j) s = design.b(j) * x(j) + s;
      const Eigen::Index at = t - t0;
      y(at) = design.a * y(at - 1) + s;
      // Dropped periods are tested too. The flag ends the loop over individuals, though the
      // current one is still finished.
      if (!std::isfinite(y(at)) || !x.allFinite()) finite = false;
      if (t >= 1) {
        kept.col(t) = x;
        values(i, column++) = y(at);
        for (Eigen::Index j = 0; j < m; ++j) values(i, column++) = x(j);
      }
    }
    for (int t = 2; t <= T; ++t) {
      values(i, column++) = y(t - t0) - y(t - 1 - t0);
      for (Eigen::Index j = 0; j < m; ++j) values(i, column++) = kept(j, t) - kept(j, t - 1);
    }
  }
  // The flag is tested first because an early stop leaves later rows unset. The matrix is tested
  // as well because the difference of two finite levels can itself overflow.
  if (!finite || !values.allFinite()) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.values = std::move(values);
  out.status = NumericStatus::Success;
  return out;
}

}  // namespace tav

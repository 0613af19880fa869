#include "num/regression/observation_flags.h"

#include "num/regression/model_terms.h"

namespace tav {

ObservationFlagsResult ComputeObservationFlags(const ModelSpec& model,
                                               const Eigen::Ref<const Eigen::MatrixXd>& regressors,
                                               const Eigen::Ref<const Eigen::VectorXd>& y, double missingCode) {
  ObservationFlagsResult r;
  const int n = model.observations;
  if (n < 0 || regressors.rows() != n || y.size() != n) return r;
  const int first = EstimationFirst(model), last = model.sampleLast;
  r.flags.resize(static_cast<size_t>(n));
  for (int t = 1; t <= n; ++t) {
    ObservationFlag& f = r.flags[static_cast<size_t>(t - 1)];
    f.a = f.b = 1;
    if (missingCode != 0) {
      f.a = (regressors.row(t - 1).array() != missingCode).all() ? 1 : 0;
      f.b = f.a == 1 && y(t - 1) != missingCode ? 1 : 0;
    }
    const bool inRange = t >= first && t <= last;
    f.c = inRange && f.a == 1 && f.b == 1 ? 1 : 0;
    if (inRange && f.c == 0 && model.timeSeries() && r.gapInRange == 0) r.gapInRange = t;
    r.usable += f.c;
  }
  r.status = r.gapInRange == 0 ? NumericStatus::Success : NumericStatus::InvalidInput;
  return r;
}

int DegreesOfFreedom(const ObservationFlagsResult& flags, int regressorCount) { return flags.usable - regressorCount; }

}  // namespace tav

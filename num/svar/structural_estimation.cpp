#include "num/svar/structural_estimation.h"

namespace tav {

double SvarLogLikelihood(const StructuralModel&, std::span<const double>, double,
                         const Eigen::Ref<const Eigen::MatrixXd>&) {
  return 0;
}
double SvarMaxAbsDeviation(const StructuralModel&, std::span<const double>, const Eigen::Ref<const Eigen::MatrixXd>&) {
  return 0;
}
Eigen::VectorXd SvarFallbackStart(const StructuralModel&, const Eigen::Ref<const Eigen::MatrixXd>&) { return {}; }
SvarMlEstimate EstimateSvarBySimplex(const SvarSimplexSpecification&, const SvarSimplexCallbacks&) { return {}; }
StructuralVariance StructuralVarianceFromScores(const StructuralModel&, const Eigen::Ref<const Eigen::VectorXd>&,
                                                const Eigen::Ref<const Eigen::MatrixXd>&) {
  return {};
}
StructuralVariance StructuralVarianceFromFactor(const StructuralModel&, const MomentSystem&,
                                                const Eigen::Ref<const Eigen::MatrixXd>&,
                                                const Eigen::Ref<const Eigen::MatrixXd>&, double,
                                                const std::function<void(double)>&) {
  return {};
}

}  // namespace tav

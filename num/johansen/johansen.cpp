#include "num/johansen/johansen.h"

namespace tav {

int JohansenSampleSize(const JohansenSpecification& spec) { return static_cast<int>(spec.series.rows()) - spec.order; }
int JohansenShortRunCount(const JohansenSpecification& /*spec*/) { return 0; }
JohansenMoments ComputeJohansenMoments(const JohansenSpecification& /*spec*/) { return {}; }
JohansenEigen SolveJohansenEigen(const Eigen::Ref<const Eigen::MatrixXd>& /*skk*/,
                                 const Eigen::Ref<const Eigen::MatrixXd>& /*skoSooSok*/) {
  return {};
}
int JohansenTableNumber(const JohansenDeterministics& /*d*/) { return 1; }
std::optional<std::array<double, 3>> JohansenCriticalValues(int /*table*/, JohansenTest /*test*/, int /*kMinusR*/) {
  return std::nullopt;
}
JohansenRankTests ComputeJohansenRankTests(const Eigen::Ref<const Eigen::VectorXd>& /*lambda*/, int /*k*/, int /*n*/,
                                           const JohansenDeterministics& /*d*/) {
  return {};
}
Eigen::MatrixXd StandardizeCointVectors(const Eigen::Ref<const Eigen::MatrixXd>& vectors) { return vectors; }
VecmEstimate EstimateVecmGivenBeta(const JohansenSpecification& /*spec*/,
                                   const Eigen::Ref<const Eigen::MatrixXd>& /*beta*/, bool /*withVariance*/) {
  return {};
}
VecmRankEstimation EstimateVecmForRank(const JohansenSpecification& /*spec*/, int /*rank*/) { return {}; }
BetaRestrictionTest TestBetaRestriction(const Eigen::Ref<const Eigen::MatrixXd>& /*skk*/,
                                        const Eigen::Ref<const Eigen::MatrixXd>& /*skoSooSok*/,
                                        const Eigen::Ref<const Eigen::VectorXd>& /*lambda*/, int /*n*/, int /*rank*/,
                                        const Eigen::Ref<const Eigen::MatrixXd>& /*H*/) {
  return {};
}
std::vector<Eigen::MatrixXd> VecmLevelsLags(const VecmEstimate& /*estimate*/) { return {}; }
VecmResponses VecmInnovationResponses(const VecmEstimate& /*estimate*/, int /*horizon*/) { return {}; }

}  // namespace tav

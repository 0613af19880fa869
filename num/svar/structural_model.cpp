#include "num/svar/structural_model.h"

namespace tav {

StructuralModel StructuralModel::FromPattern(const Eigen::MatrixXi& pattern) {
  StructuralModel model;
  model.m = static_cast<int>(pattern.rows());
  for (int i = 0; i < model.m; ++i) {
    for (int j = 0; j < model.m; ++j) {
      const bool free = i == j || (j < pattern.cols() && pattern(i, j) != 0);
      model.entries.push_back(free ? StructuralEntry::Free : StructuralEntry::Zero);
      model.values.push_back(0.0);
    }
  }
  return model;
}

int StructuralModel::unknownCount() const { return 0; }
int StructuralModel::coefficientCount() const { return 0; }
bool StructuralModel::hasFixed() const { return false; }
std::string StructuralModelProblem(const StructuralModel&) { return {}; }
Eigen::MatrixXd StructuralB(const StructuralModel&, const Eigen::Ref<const Eigen::VectorXd>&) { return {}; }
StructuralCoefficients StructuralCoefficientsOf(const StructuralModel&, const Eigen::Ref<const Eigen::MatrixXd>&) {
  return {};
}
int MomentSystem::equationCount() const { return 0; }
int MomentSystem::zeroCount() const { return 0; }
MomentSystem BuildMomentSystem(const StructuralModel&) { return {}; }
SvarIdentification CheckSvarIdentification(const StructuralModel&, const Eigen::Ref<const Eigen::MatrixXd>&) {
  return {};
}
MomentSolution SolveMomentSystem(const MomentSystem&, const Eigen::Ref<const Eigen::MatrixXd>&, bool, bool) {
  return {};
}
ResolvedStructure ResolveStructure(const StructuralModel&, const MomentSystem&,
                                   const Eigen::Ref<const Eigen::MatrixXd>&) {
  return {};
}
UnusedRestrictionTest TestUnusedMomentRestrictions(const MomentSystem&, const Eigen::Ref<const Eigen::MatrixXd>&,
                                                   const Eigen::Ref<const Eigen::MatrixXd>&, double) {
  return {};
}

}  // namespace tav

#pragma once
// The structural VAR A u = C e after a VAR estimate: VBernanke1 (the model,
// equation by equation), VBernanke2 (its identification and the offer of
// methods) and the forms after it. Each form receives the value the one
// before it filled and passes it on; "Respecify" returns to the hub, which
// restores the nonstructural estimate.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "timeseries/var/var_forms.h"

namespace tav {

inline constexpr const char* kSvarModelForm = "VBernanke1";
inline constexpr const char* kSvarIdentificationForm = "VBernanke2";

struct SvarInputs {
  VarHubInputs hub;   // the estimate, for the way back to the hub
  std::string route;  // the structural route keyword
  Eigen::MatrixXi A;  // m x m; empty until the model is specified
};

// Row k (from 1) of A from the marks of equation k's candidates, the other
// m - 1 variables in their order: 1 at k, -1 at each marked variable.
Eigen::VectorXi StructuralPatternRow(int k, int m, const std::vector<bool>& marked);

void ShowSvarModel(const SvarInputs& in);
void ShowSvarIdentification(const SvarInputs& in);
void ShowSvarEstimation(const SvarInputs& in);

}  // namespace tav

#pragma once
// The side forms of the nonlinear model builder and estimation.
namespace tav {

inline constexpr const char* kCommentLineForm = "NLCommentLine";
inline constexpr const char* kIntegrationForm = "NLIntegration";
inline constexpr const char* kLastTransformationForm = "NLLastTransformation";

void RegisterNonlinearSideForms();

}  // namespace tav

#pragma once
// The side forms of the nonlinear model builder and estimation.
#include <cstdint>
#include <functional>
#include <string>

namespace tav {

inline constexpr const char* kCommentLineForm = "NLCommentLine";
inline constexpr const char* kIntegrationForm = "NLIntegration";
inline constexpr const char* kLastTransformationForm = "NLLastTransformation";

void RegisterNonlinearSideForms();

// The choice of the grid of the numerical integrals: `chosen` gets the grid
// as the form opens (the kept default) and again when the user chooses.
void ShowIntegrationGridChoice(const std::function<void(int16_t)>& chosen);

// Shows the note on the candidate for the final model beside the builder;
// false, showing nothing, for an empty note or once the user has asked to
// see it no more.
bool ShowLastTransformationNote(const std::string& note);

}  // namespace tav

#pragma once
// SimplexOptions: explains the simplex method and lets the user change the
// stopping rules of the run, keep them as defaults (SIMPLEXSTOP.TXT) and
// append the explanation to the output text. A simplex program registers it
// and opens it over its simplex form with ShowFormFullSize; the values it
// reads and changes are Simplex() (common/simplex_stopping.h), which the
// program loads with ReadSimplexStoppingRules before.
namespace tav {

inline constexpr const char* kSimplexOptionsForm = "SimplexOptions";

void RegisterSimplexOptionsForm();

}  // namespace tav

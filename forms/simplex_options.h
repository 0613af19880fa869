#pragma once
// SimplexOptions: explains the simplex method and lets the user change the
// stopping rules of the run, keep them as defaults (SIMPLEXSTOP.TXT) and
// append the explanation to the output text. A simplex form opens it over
// itself with the settings it holds for its run (loaded with
// ReadSimplexStoppingRules); the form reads and changes those settings, so
// they must outlive it: the opening form stays loaded underneath.
#include "common/simplex_stopping.h"

namespace tav {

inline constexpr const char* kSimplexOptionsForm = "SimplexOptions";

void ShowSimplexOptions(SimplexSettings& settings);

}  // namespace tav

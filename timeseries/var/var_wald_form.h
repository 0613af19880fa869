#pragma once
// VWaldT2: the tests of joint significance after the estimation of a
// nonstructural VAR, on the suite's one Wald dialogue and statistic. A
// completed test appends the list to the model text, which Continue passes
// on; Again starts the form afresh on the same estimate; "Respecify the
// model" writes the model text to the output text and starts a new
// selection.
#include <functional>

#include "timeseries/var/var_road.h"

namespace tav {

inline constexpr const char* kVarWaldForm = "VWaldT2";
// The same tests on the structural coefficients of WALDTSV.TMP; a completed
// test goes straight to the output text.
inline constexpr const char* kSvarWaldForm = "VWaldT3";

struct VarWaldInputs {
  VarModel model;
  // Continue: the forms after the tests (the choice of the analysis, or the
  // forecasts).
  std::function<void(const VarModel&)> next;
  // Set for the structural tests: "Respecify the model" returns to the
  // structural model, and the model text stays as it is.
  std::function<void()> respecifyStructure = {};
  bool structural() const { return static_cast<bool>(respecifyStructure); }
};

void ShowVarWaldTests(const VarWaldInputs& in);

}  // namespace tav

#pragma once
// The tests of joint significance of a system's parameters from WALDT.TMP,
// on the suite's one Wald dialogue and statistic: VWaldT2 after the
// estimation of a nonstructural VAR, VECMWaldTest after the re-estimation
// of a VECM. A completed test appends the list to the model text, which
// Continue passes on; Again starts the form afresh on the same estimate; in
// the VAR program "Respecify the model" writes the model text to the output
// text and starts a new selection.
#include <functional>
#include <string>
#include <vector>

#include "timeseries/var/var_road.h"

namespace tav {

inline constexpr const char* kVarWaldForm = "VWaldT2";

// What the programs that show the form give it.
struct JointWaldInputs {
  std::string formName;
  std::string title;
  std::vector<std::string> seriesNames;  // listed as y(i) = name
  // Shown under the series after an empty line (the VECM's re-estimation).
  std::vector<std::string> shownBelowSeries;
  // Whether the title names the VAR's estimator, from ROUTE.TMP.
  bool namesVarEstimator = false;
  std::string modelText;
  // Continue, with the model text grown by the tests.
  std::function<void(const std::string& modelText)> next;
  // "Respecify the model"; empty: the button is not offered.
  std::function<void(const std::string& modelText)> respecify;
};

void ShowJointWaldTests(const JointWaldInputs& in);

struct VarWaldInputs {
  VarModel model;
  // Continue: the forms after the tests (the choice of the analysis, or the
  // forecasts).
  std::function<void(const VarModel&)> next;
};

void ShowVarWaldTests(const VarWaldInputs& in);

}  // namespace tav

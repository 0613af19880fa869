#pragma once
// The tests of joint significance of a system's parameters from a Wald
// hand-over file, on the suite's one Wald dialogue and statistic: VWaldT2
// after the estimation of a nonstructural VAR, VWaldT3 on the structural
// coefficients of WALDTSV.TMP, VECMWaldTest after the re-estimation of a
// VECM. A completed test appends the list to the model text, which Continue
// passes on (the structural tests write it to the output text at once);
// Again starts the form afresh on the same estimate; where offered,
// "Respecify the model" goes back as the caller says.
#include <functional>
#include <string>
#include <vector>

#include "timeseries/var/var_road.h"

namespace tav {

inline constexpr const char* kVarWaldForm = "VWaldT2";
// The same tests on the structural coefficients of WALDTSV.TMP; a completed
// test goes straight to the output text.
inline constexpr const char* kSvarWaldForm = "VWaldT3";

// What the programs that show the form give it.
struct JointWaldInputs {
  std::string formName;
  std::string title;                     // on the form's first activation
  std::string testTitle;                 // once a test ran; empty: title
  std::string waldFile;                  // the hand-over file in the data folder
  std::vector<std::string> seriesNames;  // listed as y(i) = name
  // Shown under the series after an empty line (the VECM's re-estimation).
  std::vector<std::string> shownBelowSeries;
  // Whether the title names the VAR's estimator, from ROUTE.TMP.
  bool namesVarEstimator = false;
  // Whether Continue lines up with the model box.
  bool alignContinue = false;
  // A completed test goes to the output text, not to the model text.
  bool testsToOutput = false;
  std::string modelText;
  // Continue, with the model text grown by the tests.
  std::function<void(const std::string& modelText)> next;
  // "Respecify the model"; empty: the button is not offered.
  std::function<void(const std::string& modelText)> respecify;
  // Keeps the model text (the estimate shown before and the tests) when the
  // form is left another way than Continue, Again or Respecify; empty: no
  // later form waits to write it.
  std::function<void(const std::string& modelText)> keep;
};

void ShowJointWaldTests(const JointWaldInputs& in);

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

// The joint Wald form with the VAR program's inputs.
void ShowVarWaldTests(const VarWaldInputs& in);

}  // namespace tav

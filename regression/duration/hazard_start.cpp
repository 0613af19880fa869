/*
 * Starts the two survival programs and builds their data matrices. A start function fills the
 * shared selection settings, whose form names lead from the variable choice through the
 * observation choice to the censoring forms registered here. Once the choices are made,
 * CompleteChosenObservations gives the usable observation numbers and TakeSurvivalData copies
 * those rows into Y and X. StartHazardSession opens the regression session and may bring up the
 * help.
 */
#include <filesystem>

#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/selection_forms.h"
#include "forms/simplex_options.h"
#include "forms/wallpaper.h"
#include "platform/app.h"
#include "regression/duration/hazard_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

// The shared selection forms go in along with the program's own. SelVarSurvivalTime,
// SurvivalModelVar and SurvivalHelp are also named as strings further down, so a renamed form must
// change in both places.
void RegisterHazardForms() {
  RegisterSelectionForms();
  ui::RegisterForm("SelVarY2", MakeSurvivalSelVarY2);
  ui::RegisterForm("SurvivalModelVar", MakeSurvivalModelVar);
  ui::RegisterForm("SelVarSurvivalTime", MakeSelVarSurvivalTime);
  ui::RegisterForm("SurvivalHelp", MakeSurvivalHelp);
}

namespace {

// Both programs select all variables of the model first; the interval-
// censored one then marks its bracket dummies, the right-censored one its
// duration, its censoring dummy and at least one covariate.
void StartHazardProgram(bool rightCensored) {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = rightCensored ? "Select ALL variables in your univariate survival model"
                                  : "Select ALL variables in your survival model";
  sel.SelVarMinimum = rightCensored ? 3 : -1;
  sel.SelVarMaximum = -1;
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Selected variables for survival analysis";
  sel.SelObsNextForm = rightCensored ? "SelVarSurvivalTime" : "SelvarY2";
  // A right-censored start leaves YInfoNextForm as the shared settings hold it.
  if (!rightCensored) sel.YInfoNextForm = "SurvivalModelVar";
  SV().CurrentY = 0;
}

}  // namespace

void StartHazfitB() { StartHazardProgram(false); }
void StartHazfitA() { StartHazardProgram(true); }

std::vector<int> CompleteChosenObservations() {
  const SelectionSettings& sel = Sel();
  const double code = S().MissingValueCode;
  const int k = SelectedVariableCount();
  std::vector<int> rows;
  for (int t = sel.FirstChosenObs; t <= sel.LastChosenObs; ++t) {
    bool complete = true;
    // A code of 0 turns the check off, so the zeros of a dummy never cost a row. With code -99,
    // chosen observations 5 to 8 and a -99 in observation 6, the result is 5, 7, 8.
    if (code != 0)
      for (int j = 1; j <= k && complete; ++j)
        if (SelectedDataValue(t, j) == code) complete = false;
    if (complete) rows.push_back(t);
  }
  return rows;
}

// Row t of Y and of X both come from observation rows[t], which keeps them aligned. With rows 5,
// 7, 8 and yColumns 2, Y(1, 0) is variable 2 of observation 7.
void TakeSurvivalData(HazardInputs& h, const std::vector<int>& rows, const std::vector<int>& yColumns,
                      const std::vector<int>& covariateColumns) {
  const auto n = static_cast<Eigen::Index>(rows.size());
  h.Y.resize(n, static_cast<Eigen::Index>(yColumns.size()));
  h.X.resize(n, static_cast<Eigen::Index>(covariateColumns.size()));
  for (Eigen::Index t = 0; t < n; ++t) {
    const int obs = rows[static_cast<size_t>(t)];
    for (size_t j = 0; j < yColumns.size(); ++j)
      h.Y(t, static_cast<Eigen::Index>(j)) = SelectedDataValue(obs, yColumns[j]);
    for (size_t i = 0; i < covariateColumns.size(); ++i)
      h.X(t, static_cast<Eigen::Index>(i)) = SelectedDataValue(obs, covariateColumns[i]);
  }
}

void StartHazardSession() {
  StartRegressionSession();
  // The help comes up at the start unless the user has declined it, or a
  // tour page of the program is offered instead.
  const bool declined = std::filesystem::exists(S().WorkFolder + "/" + ProgramName() + ".NOT");
  if (!declined && Frame().TourAvailability != 1) ui::Post([] { ShowSideForm("SurvivalHelp"); });
}

}  // namespace tav

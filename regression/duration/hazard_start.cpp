#include <algorithm>
#include <filesystem>

#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/selection_forms.h"
#include "forms/simplex_options.h"
#include "forms/simplex_stores.h"
#include "forms/wallpaper.h"
#include "platform/app.h"
#include "regression/duration/hazard_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

HazardState& Hazard() {
  static HazardState state;
  return state;
}

HazardModel HazardState::Model() const {
  HazardModel m;
  m.interval = !rightCensored;
  if (rightCensored) {
    m.rightData.T = Y.col(0);
    m.rightData.censored.resize(static_cast<size_t>(Y.rows()));
    for (Eigen::Index t = 0; t < Y.rows(); ++t) m.rightData.censored[static_cast<size_t>(t)] = Y(t, 1) == 1.0;
    m.rightData.X = X;
    m.baseline = {option, {}};
  } else {
    m.intervalData.bounds = bounds;
    m.intervalData.X = X;
    m.intervalData.bracket.assign(static_cast<size_t>(Y.rows()), -1);
    for (Eigen::Index t = 0; t < Y.rows(); ++t)
      for (Eigen::Index j = 0; j < Y.cols(); ++j)
        if (Y(t, j) == 1.0) {
          m.intervalData.bracket[static_cast<size_t>(t)] = static_cast<int>(j);
          break;
        }
    m.baseline = {option, BracketPoints(bounds)};
  }
  m.alphaCount = alphaCount;
  m.alphasFree = stage >= 2;
  m.heldAlphas = DefaultAlphas(option, alphaCount, smallestPoint);
  m.heterogeneity = heterogeneity;
  return m;
}

double HazardState::PlotEnd() const {
  if (rightCensored) return Y.rows() > 0 ? std::max(0.0, Y.col(0).maxCoeff()) : 0.0;
  return BracketPoints(bounds).back();
}

void RegisterHazardForms() {
  RegisterSelectionForms();
  ui::RegisterForm("SelVarY2", MakeSurvivalSelVarY2);
  ui::RegisterForm("SurvivalModelVar", MakeSurvivalModelVar);
  ui::RegisterForm("SelVarSurvivalTime", MakeSelVarSurvivalTime);
  ui::RegisterForm("HazardOptions", MakeHazardOptions);
  ui::RegisterForm("SurvivalOptions", MakeSurvivalOptions);
  ui::RegisterForm("SurvivalParameters", MakeSurvivalParameters);
  ui::RegisterForm("MLSimplex", MakeMLSimplex);
  ui::RegisterForm("SurvivalHelp", MakeSurvivalHelp);
  RegisterSimplexOptionsForm();
}

namespace {

void ResetHazardState() {
  const bool right = Hazard().rightCensored;
  const std::string route = Hazard().route;
  Hazard() = HazardState{};
  Hazard().rightCensored = right;
  Hazard().route = route;
  SimplexSubs() = SimplexStores{};
}

}  // namespace

namespace {

// Both programs select all variables of the model first; the interval-
// censored one then marks its bracket dummies, the right-censored one its
// duration and censoring dummy (and needs two variables at least).
void StartHazardProgram(bool rightCensored) {
  Hazard().rightCensored = rightCensored;
  Hazard().route = rightCensored ? "HAZFITA" : "HAZFITB";
  ResetHazardState();
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your survival model";
  sel.SelVarMinimum = rightCensored ? 2 : -1;
  sel.SelVarMaximum = -1;
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Selected variables for survival analysis";
  sel.SelObsNextForm = rightCensored ? "SelVarSurvivalTime" : "SelvarY2";
  if (!rightCensored) sel.YInfoNextForm = "SurvivalModelVar";
  SV().CurrentY = 0;
  SetRestartHook(ResetHazardState);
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
    if (code != 0)
      for (int j = 1; j <= k && complete; ++j)
        if (SelectedDataValue(t, j) == code) complete = false;
    if (complete) rows.push_back(t);
  }
  return rows;
}

void TakeSurvivalData(const std::vector<int>& rows, const std::vector<int>& yColumns,
                      const std::vector<int>& covariateColumns) {
  HazardState& h = Hazard();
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

#pragma once
// The proportional hazard programs' state and forms. HAZFITB (interval-
// censored durations given as bracket dummies) goes SelVar1, SELOBS,
// SelVarY2, SelvarYInfo, SurvivalModelVar, HazardOptions, SurvivalOptions
// (the unobserved heterogeneity), then SurvivalParameters and MLSimplex once for the first stage (the betas, the
// alphas held at their defaults) and once for the final stage (betas and
// alphas), and on to POSTFIT. HAZFITA (a right-censored duration T with its
// censoring dummy C) goes SelVar1, SELOBS, SelVarSurvivalTime, HazardOptions,
// SurvivalOptions and then the same two stages. The forms after the selection are one set for
// both programs; what differs is in the state (`rightCensored`).
#include <Eigen/Core>
#include <memory>
#include <string>
#include <vector>

#include "num/duration/hazard_model.h"
#include "platform/ui.h"

namespace tav {

struct HazardState {
  bool rightCensored = false;
  std::string route;                // "HAZFITB" or "HAZFITA"
  std::vector<std::string> yNames;  // the bracket dummies (or T and C)
  std::vector<std::string> covariateNames;
  Eigen::MatrixXd Y, X;  // the usable observations
  int firstChosen = 0, lastChosen = 0;
  Eigen::MatrixXd bounds;  // 2 x m, once every bracket is entered
  HazardOption option = HazardOption::PiecewiseLinear;
  int alphaCount = 0;
  Heterogeneity heterogeneity;  // of the final stage
  // The final stage runs every SNP order up to the chosen one and reports
  // their criteria; the fits are those of the last run.
  bool orderCriteria = false;
  std::vector<HeterogeneityOrderFit> orderFits;
  double smallestPoint = 1.0;
  int stage = 0;  // 0 after the option, 1 first stage, 3 final stage
  bool moreStagesFollow = false;
  std::string nextFormName;
  bool batchMode = false;
  bool zeroDuration = false;  // right-censored: the shortest duration is 0
  std::string sessionText;
  // The solution of the last simplex stage.
  double logLikelihood = 0;
  IterationEnding ending = IterationEnding::Converged;
  bool solutionMade = false;

  int k() const { return static_cast<int>(X.cols()); }
  int n() const { return static_cast<int>(X.rows()); }
  // The model of the current stage.
  HazardModel Model() const;
  // The last bracket point, or the longest duration.
  double PlotEnd() const;
};
HazardState& Hazard();

// The chosen observations (numbers from 1) without a missing value in any
// selected variable, and the selected variables at those observations as
// the state's Y (yColumns) and X (covariateColumns), positions from 1.
std::vector<int> CompleteChosenObservations();
void TakeSurvivalData(const std::vector<int>& rows, const std::vector<int>& yColumns,
                      const std::vector<int>& covariateColumns);

void RegisterHazardForms();
void StartHazfitB();
void StartHazfitA();
void StartHazardSession();

std::unique_ptr<ui::Form> MakeSurvivalSelVarY2();
std::unique_ptr<ui::Form> MakeSelVarSurvivalTime();
std::unique_ptr<ui::Form> MakeSurvivalModelVar();
std::unique_ptr<ui::Form> MakeHazardOptions();
std::unique_ptr<ui::Form> MakeSurvivalParameters();
std::unique_ptr<ui::Form> MakeMLSimplex();
std::unique_ptr<ui::Form> MakeSurvivalHelp();
std::unique_ptr<ui::Form> MakeSurvivalOptions();

// The picture of an option's baseline hazard shape, drawn into the box.
void DrawHazardPicture(ui::Control& picture, HazardOption option);

}  // namespace tav

#pragma once
// The VAR program's forms, in the order a user meets them: VARDETERMIN
// (the deterministic part d(t)), CHEBISHEVPOL (time polynomials in d(t)),
// VAR2 (the order, with its criteria), VAR3 (the zero pattern), VARSUR (the
// estimation) and VARSTR1 (the choice between the nonstructural and the
// structural analysis, where the estimate's files are backed up and
// restored). Each form receives the model value the one before it filled
// and passes it on.
#include <functional>
#include <string>

#include "timeseries/var/var_road.h"

namespace tav {

// What the hub receives: the estimated model (its text now holding the
// estimation results and any tests), whether this estimate's files have
// been backed up already, and whether a choice has written the model text
// to the output text (else leaving the hub writes it).
struct VarHubInputs {
  VarModel model;
  bool backedUp = false;
  bool textWritten = false;
};

void RegisterMultidynForms();
void StartMultidyn();
void StartMultidynSession();

void ShowVarDetermin(const VarModel& model);
// Makes the d(t) form that the dependent-variable information shows by name
// take this model, its text the description that form leaves.
void RegisterVarDeterminAfterSelection(const VarModel& model);
void ShowChebishevVar(const VarModel& model);
void ShowVarOrder(const VarModel& model);
void ShowVarPattern(const VarModel& model);
// The estimation form in the VAR program, or in the forecasting program,
// which has no maximum likelihood step (its forecasts need no variance of
// L): there Continue is open from the start and SUR is offered only under a
// zero pattern. next receives the model once the user continues, its text
// then holding the estimation results.
struct VarEstimationRole {
  bool forecasting = false;
  std::function<void(const VarModel&)> next;  // empty: ShowAfterVarEstimation
};
void ShowVarEstimation(const VarModel& model, const VarEstimationRole& role);
// The role of the running program, set once by its start (the VAR program
// keeps the default); the zero-pattern form opens the estimation in it.
void SetVarEstimationRole(VarEstimationRole role);
const VarEstimationRole& CurrentVarEstimationRole();
// The chosen series and sample gathered from the selection into a model
// value, every series made a dependent variable and their characteristics
// shown, the d(t) form following with the model: what the selection's
// Continue does in both VAR programs.
void ContinueVarWithSeries();
// Where the estimation form's Continue leads: the tests of the estimate,
// which then show the hub.
void ShowAfterVarEstimation(const VarModel& model);
void ShowVarHub(const VarHubInputs& in);
// The nonstructural analysis of the estimate: its innovation responses.
void ShowVarResponses(const VarHubInputs& in);

}  // namespace tav

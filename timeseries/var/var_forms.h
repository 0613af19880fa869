#pragma once
// The VAR program's forms, in the order a user meets them: VARDETERMIN
// (the deterministic part d(t)), CHEBISHEVPOL (time polynomials in d(t)),
// VAR2 (the order, with its criteria), VAR3 (the zero pattern), VARSUR (the
// estimation) and VARSTR1 (the choice between the nonstructural and the
// structural analysis, where the estimate's files are backed up and
// restored). Each form receives the model value the one before it filled
// and passes it on.
#include <string>

#include "timeseries/var/var_road.h"

namespace tav {

// What the hub receives: the estimated model (its text now holding the
// estimation results and any tests) and whether this estimate's files have
// been backed up already.
struct VarHubInputs {
  VarModel model;
  bool backedUp = false;
};

void RegisterMultidynForms();
void StartMultidyn();
void StartMultidynSession();

void ShowVarDetermin(const VarModel& model);
void ShowChebishevVar(const VarModel& model);
void ShowVarOrder(const VarModel& model);
void ShowVarPattern(const VarModel& model);
void ShowVarEstimation(const VarModel& model);
// Where the estimation form's Continue leads: the tests of the estimate,
// which then show the hub.
void ShowAfterVarEstimation(const VarModel& model);
void ShowVarHub(const VarHubInputs& in);
// The nonstructural analysis of the estimate: its innovation responses.
void ShowVarResponses(const VarHubInputs& in);

}  // namespace tav

#pragma once
// The cointegration program's forms, in the order a user meets them:
// VECRANK1 (the deterministic part), VECRANKHelp (which option to choose),
// VECRANKorder (the order of the levels VAR), VECRANK2 (the rank tests and
// the estimation for the chosen rank), VECRANK4 (the results of the pass),
// VECRANK3 (restrictions on the cointegrating vectors) and VECMWaldTest
// (the joint Wald form on the re-estimation). Each receives the pass the form before it filled and hands it on.
#include <string>

#include "timeseries/vecm/vecm_road.h"

namespace tav {

void RegisterVecrankForms();
void StartVecrank();
void StartVecrankSession();

// The options form of a new pass: its model text starts again from the
// selection's text; the series, the sample and whether the references were
// written are kept.
void ShowVecrankOptions(const VecmPass& pass);
// Appends a pass's text to the output text under the analysis's title (or
// says where it went instead); the references count as written once a pass
// that holds them is.
void WriteVecmPassText(VecmPass& pass, const std::string& text);
void ShowVecrankHelp(const VecmPass& pass);
void ShowVecrankOrder(const VecmPass& pass);
void ShowVecrankRankTests(const VecmPass& pass);
void ShowVecrankResults(const VecmPass& pass);
void ShowVecrankRestrictions(const VecmPass& pass);
void ShowVecmWaldTests(const VecmPass& pass);
void ShowVecrankResponses(const VecmPass& pass);
void ShowVecrankTvTest(const VecmPass& pass);

}  // namespace tav

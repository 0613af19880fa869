#pragma once
// The shared forms through which a single-equation regression program takes
// its model: SelVarY1 (dependent variable), SelVarX (X variables and
// instruments), SelectLags, SelectConstants, ChebishevPol (time polynomials)
// ModelForY1 (the model summary, which writes the estimation hand-over
// files) and SelModVar (the model's variables and usable observations, for
// the chains that name it). A program registers them beside the selection forms, sets its
// model settings (common/model_settings.h) in its start routine and its
// model traits in its setup; the model is left in Model()
// (common/model_session.h) and the selection stores.
namespace tav {

void RegisterModelForms();

}  // namespace tav

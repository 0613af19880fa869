#pragma once
// The shared selection forms: SelVar1 (variables), SELOBS and SELSS1 (all
// observations or a subsample) and SelvarYInfo (the dependent variables).
// A program that selects variables registers them in its registerForms and
// sets its selection settings (common/selection_settings.h) in its start
// routine; the results stay in the selection stores.
namespace tav {

void RegisterSelectionForms();

}  // namespace tav

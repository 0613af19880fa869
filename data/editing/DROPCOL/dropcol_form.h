#pragma once
// DROPCOL's confirmation form IDROPCOL: the variables chosen in SelVar1,
// deleted from the data set on "Yes"; the rest keep their order, names,
// values, the header and the comment.
namespace tav {

void RegisterDropColForms();
// The selection settings, before the frame loads.
void StartDropCol();

}  // namespace tav

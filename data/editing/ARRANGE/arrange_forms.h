#pragma once
// ARRANGE's forms: Reorder, where the user picks a name and erases parts of
// it to leave the text the variables are kept together by, and Reorder1,
// which shows the new order and, on "Overwrite input file", replaces names
// and values of the data set together in that order.
namespace tav {

void RegisterArrangeForms();

}  // namespace tav

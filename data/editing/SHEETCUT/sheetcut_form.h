#pragma once
// SHEETCUT's one form SHEETCUT1: a CSV file chosen, its separator, its
// records counted, a subsample size and kind, the subsample written
// (data/csv_subsample.h) and a reminder of its path.
namespace tav {

void RegisterSheetCutForms();

}  // namespace tav

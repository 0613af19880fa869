#pragma once
// Scatter: the scatter diagram of two variables with the least-squares line.
namespace tav {

void RegisterScatterForms();
// The selection settings, before the frame loads.
void StartScatter();

}  // namespace tav

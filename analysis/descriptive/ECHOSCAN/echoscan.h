#pragma once
// ECHOSCAN: auto-correlations, Box-Pierce and Ljung-Box Q statistics and
// partial autocorrelations of one series, or the cross-correlations of two,
// as text and as plots.
#include <string>

namespace tav {

void RegisterEchoscanForms();
// The selection settings, before the frame loads.
void StartEchoscan();

// The lag counts offered for n observations: D = n/3 rounded; 10..D when D
// exceeds 10, else empty (the form asks or refuses).
int DefaultLagCount(int n);

}  // namespace tav

#pragma once
// The result text of the spurious-regression demonstration: the estimates,
// t-values and R-square of Y on 1 and X, and of Y on X alone, in the
// fixed-pitch layout its result box shows, each line ended by CR LF.
#include <string>

#include "num/demos/random_walks.h"

namespace tav {

// The value with two decimals and no digit in front of the mark between
// -1 and 1 (".46", "-.05"), right-aligned in a field of width characters;
// a longer text keeps its rightmost width characters.
std::string SpuriousField(double value, int width);

std::string SpuriousResultText(const SpuriousFit& fit);

}  // namespace tav

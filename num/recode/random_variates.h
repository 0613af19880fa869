#pragma once
// A variable of independent random drawings, one per observation: uniform
// on [0, 1) or standard normal by the polar method, both from the uniform
// source given (the program's subtractive generator, common/random_numbers.h).
// Each drawing is a single-precision number, kept as a double.
#include <functional>
#include <vector>

#include "num/random/polar_normal.h"

namespace tav {

enum class RandomKind : unsigned char { Uniform, Normal };

// n drawings. The normal ones come from normal, which keeps the second
// number of its last pair for the next drawing, so that a run that adds one
// variable after another continues one stream.
std::vector<double> RandomVariates(RandomKind kind, int n, const std::function<float()>& uniform, PolarNormal& normal);

}  // namespace tav

#pragma once
// The four pictures of CONVERGE: the exact distribution function of M(n)
// on -1.5..1.5; that of sqrt(n) M(n) with the N(0,1) distribution function
// on -2.5..2.5; the probabilities of sqrt(n) M(n) as bars of a density with
// the N(0,1) density; and the path M(1), ..., M(n) of the drawn sample
// against 0. Each clears its picture and draws it whole.
#include <vector>

#include "num/demos/mean_convergence.h"
#include "platform/ui.h"

namespace tav {

void DrawDistributionOfMean(ui::Control& picture, const MeanDistribution& d);
void DrawDistributionOfScaledMean(ui::Control& picture, const MeanDistribution& d);
void DrawProbabilityOfScaledMean(ui::Control& picture, const MeanDistribution& d);
// path[j - 1] = M(j), at least two values.
void DrawMeanPath(ui::Control& picture, const std::vector<double>& path);

}  // namespace tav

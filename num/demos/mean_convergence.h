#pragma once
// The exact distribution of the mean M(n) of n independent draws of +1 and
// -1 with equal probability, and of sqrt(n) M(n): k draws of +1 give M(n) =
// 2k/n - 1 with probability C(n, k)/2^n. Nothing is simulated here; the
// distributions depend on n alone.
#include <vector>

namespace tav {

// C(n, k)/2^n for k = 0..n (n >= 1), the binomial coefficient carried as
// its logarithm: for n = 1000, 2^-n (about 9e-302) and the largest
// coefficient (about 3e299) both stay within the range of a double.
std::vector<double> SymmetricBinomialProbabilities(int n);

// The support for n: m[k] = 2k/n - 1 (formed in single precision, as the
// demonstration shows it), scaled[k] = sqrt(n) m[k], with the
// probabilities above.
struct MeanDistribution {
  int n = 0;
  std::vector<double> mean, scaled, probability;
};
MeanDistribution ExactMeanDistribution(int n);

// P(M(n) <= x) and P(sqrt(n) M(n) <= x), summed over the support points not
// above x.
double MeanCdf(const MeanDistribution& d, double x);
double ScaledMeanCdf(const MeanDistribution& d, double x);

// The bars of the probability function of sqrt(n) M(n) drawn as a density:
// each probability divided by the spacing 2/sqrt(n) of the support, over
// the scale top of the picture, the larger of the tallest bar and the
// normal density's peak 1/sqrt(2 pi), so that every n, n = 1 too, is drawn
// on the scale of the density it approaches.
struct DensityBars {
  std::vector<double> height;  // unscaled: p(k) / spacing
  double top = 0;              // the scale top
};
DensityBars ScaledMeanDensityBars(const MeanDistribution& d);

}  // namespace tav

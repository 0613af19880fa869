#pragma once
// The weighted simulated integrated conditional moment (WSICM) statistic: a
// weighted sum over lag depths m = 1..Ln of the squared distance between the
// empirical characteristic functions of an observed and a simulated sample,
// given the m past values of a conditioning series, integrated over [-c, c]
// in closed form through sin(x)/x.
//
// With X1, X2 and Xc the observed, simulated and conditioning series after
// the transform c * atan((y - M(t)) / S(t)) by the running mean and scale of
// the conditioning series, h(s, t) = sinc(X1s - X1t) + sinc(X2s - X2t)
// - sinc(X1s - X2t) - sinc(X2s - X1t) and P_m(s, t) the product of
// sinc(Xc(s-j) - Xc(t-j)) over j = 1..m,
//   W = sum over m of a^m / (n - Ln - 1) * sum over s, t in Ln+1..n of h P_m.
//
// The conditioning series is the same for every statistic of a test, so
// PrepareWsicm computes once the weight of each pair, Q(s, t) = sum over m
// of a^m P_m(s, t); a statistic then costs four sinc values a pair instead
// of 4 + Ln. The sinc of a difference is formed from the sines and cosines
// of the two values (sin(a - b) = sin a cos b - cos a sin b), which agrees
// with sin(a - b) / (a - b) to about 1e-12 relative, so no sine is taken
// inside the pair loops.
//
// Indices here run from 0: observation t of the suite is element t - 1.
#include <Eigen/Core>

#include <atomic>
#include <cstdint>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

class BlockPool;

// sin(x)/x, and exactly 1 for |x| <= 0.0001.
double SinXOverX(double x);

// The standardisation of observation t by the values before it only: M the
// mean of y(1..t-1) (0 for t = 1), S the root of the mean squared deviation
// of y(1..t-1) from their mean (1 for t = 1, 2 and where it is 0).
struct RunningMoments {
  Eigen::VectorXd mean, scale;
};
RunningMoments RunningMeanAndScale(const Eigen::VectorXd& y);

struct WsicmSettings {
  int lags = 1;            // Ln >= 1
  double weightBase = .9;  // a, 0 < a < 1; w(m) = a^m
  double range = 5;        // c > 0
};

// Ln = n^b rounded to the nearest whole number, halves to the even one.
int WsicmMaximumLag(int n, double b);

// The conditioning series prepared for any number of statistics.
struct [[nodiscard]] WsicmPreparation {
  NumericStatus status = NumericStatus::InvalidInput;
  int n = 0;
  WsicmSettings settings;
  RunningMoments moments;
  Eigen::VectorXd xc;    // transformed conditioning series
  double weightSum = 0;  // sum of the weights a^m
  // Q(s, t) for s < t, both from Ln (0-based), row s after row s - 1; empty
  // when the triangle would be too large to keep, and each statistic then
  // forms its rows again.
  std::vector<double> pairWeights;
  std::vector<std::size_t> rowStart;  // offset of row s in pairWeights
  // Sines and cosines of xc, for the pair weights formed on the fly.
  Eigen::VectorXd sinXc, cosXc;
};

// The largest triangle of pair weights kept in memory (doubles).
inline constexpr std::size_t kWsicmKeptPairWeights = std::size_t{1} << 25;

// Needs n > Ln + 1, Ln >= 1, 0 < a < 1, c > 0 and a finite series; else
// InvalidInput. The pool, when given, shares the rows out; rowsDone, when
// given, counts the finished rows (n - Ln - 1 in all) for a progress line.
// The pair weights are kept when there are at most keptPairWeights of them.
WsicmPreparation PrepareWsicm(const Eigen::VectorXd& conditioning, const WsicmSettings& settings,
                              BlockPool* pool = nullptr, std::atomic<int>* rowsDone = nullptr,
                              std::size_t keptPairWeights = kWsicmKeptPairWeights);

// The statistic of an observed and a simulated sample of the prepared
// length, both standardised by the conditioning series' running moments.
// The pool, when given, shares the rows out; the sum is taken row by row in
// row order, so the value is the same with or without it. NaN when a
// sample holds a value that is not finite.
double WsicmStatistic(const WsicmPreparation& prep, const Eigen::VectorXd& observed, const Eigen::VectorXd& simulated,
                      BlockPool* pool = nullptr);

// The statistic evaluated as written above, pair by pair with 4 + Ln sines,
// on one thread and with nothing kept between calls: the plain form the
// prepared one is checked and timed against.
double WsicmStatisticDirect(const Eigen::VectorXd& conditioning, const Eigen::VectorXd& observed,
                            const Eigen::VectorXd& simulated, const WsicmSettings& settings);

}  // namespace tav

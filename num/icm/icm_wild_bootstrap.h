#pragma once
// The wild bootstrap of the ICM and WICM numerators. Replicate b multiplies
// the residuals, scaled by s = sqrt(n/(n - m)), by independent multipliers
// e, U* = s e U, -1 or +1 with probability 1/2 each, and takes
//   N* = U*'KU* / v - 2 h*' A^-1 b* + b*' A^-1 R A^-1 b*
// with b* = G'U* / sqrt(v) and h* = G'KU* / v^1.5: the numerator of the
// bootstrap residuals corrected for the estimation of the parameters
// without estimating them again (that is (MU*)'K(MU*) / v, M the residual
// maker of G). The p-value is the share of replicates with N* > N; the
// critical values are the order statistics of N*/D.
//
// The scale s, n the observations of the estimation and m its parameters
// (the columns of G), undoes the shrinkage of fitted residuals, whose mean
// square is about (n - m)/n of the errors'. N* is almost all its diagonal
// term sum U*(t)^2 K(t, t) / v, so with the residuals as they are its
// quantiles fall short of N's and a correct model is rejected too often
// (the WICM of 3,400 autoregressions of n = 200 with B = 500 rejected 6.6 %
// at 5 % and 12.9 % at 10 %; scaled, 5.0 % and 10.0 % with uniform
// p-values). The +-1 multipliers keep that diagonal term at the residuals'
// own, where normal ones spread it and the bootstrap's upper quantiles with
// it, so that a correct model is rejected too seldom: the ICM of 4,000
// regressions y = 1 + x1 + x2 + e (x1, x2, e standard normal, c = 5) with
// normal multipliers rejected 1.2 % at 5 % and 5.2 % at 10 % for n = 50 and
// 3.6 % and 8.4 % for n = 200, with Mammen's two points 2.4 % and 6.9 %,
// 4.2 % and 8.9 %; with +-1, 4.9 % and 10.0 %, 5.1 % and 9.9 %, their
// p-values uniform. Both tests take +-1 and the scale by default
// (bench/icm_bootstrap_size.cpp measures every choice).
//
// Random numbers: replicate b draws from a shuffled uniform stream of its
// own, seeded by the run's seed and b (num/random/uniform_random.h), with
// polar normal numbers over it (or the sign of u - 1/2 for the +-1
// multipliers), so it gives the same value whichever thread
// runs it. Replicates are formed in blocks of a fixed size, so the values,
// and the p-value after any number of finished replicates, do not depend
// on the number of threads.
#include <Eigen/Core>

#include <atomic>
#include <cstdint>
#include <vector>

#include "num/icm/icm_statistic.h"

namespace tav {

class BlockPool;

// Replicates formed together, one block a task.
inline constexpr int kIcmBootstrapBlock = 16;

// The multipliers e of the replicates: -1 or +1 with probability 1/2 each,
// standard normal, or Mammen's two points (1 - sqrt 5)/2 with probability
// (sqrt 5 + 1)/(2 sqrt 5) and (1 + sqrt 5)/2 otherwise (mean 0, variance 1,
// third moment 1).
enum class IcmMultipliers : int { Signs, Normal, Mammen };

struct IcmBootstrapChoice {
  IcmMultipliers multipliers = IcmMultipliers::Signs;
  bool scaleResiduals = true;  // U* = s e U; false: U* = e U
};

// s above: n the observations of the sample, m the columns of its
// derivatives; 1 when n <= m.
double IcmBootstrapResidualScale(const IcmSample& sample);

// The normal numbers of replicate b of a run seeded with seed: v of them.
Eigen::VectorXd IcmBootstrapNormals(uint32_t seed, int b, int v);
// Its +-1 multipliers: v of them.
Eigen::VectorXd IcmBootstrapSigns(uint32_t seed, int b, int v);
// Its multipliers of the choice: v of them.
Eigen::VectorXd IcmBootstrapMultipliers(IcmMultipliers multipliers, uint32_t seed, int b, int v);

// N* of replicates first..first+count-1 (numbered from 1).
Eigen::VectorXd IcmBootstrapValues(const IcmSample& sample, const IcmKernel& kernel, const IcmStatistic& statistic,
                                   uint32_t seed, int first, int count, const IcmBootstrapChoice& choice = {});

struct [[nodiscard]] IcmBootstrapRun {
  std::vector<double> values;  // N* of replicates 1..finished
  int finished = 0;            // replicates done, from 1 on without a gap
  int exceeding = 0;           // of them N* > N
  bool stopped = false;
  double pValue() const { return finished > 0 ? static_cast<double>(exceeding) / finished : 0.0; }
};

// Replicates 1..B over the pool. *stop is read before each block is begun;
// replicatesDone, when given, counts finished replicates as blocks end. A
// stopped run reports the replicates of the blocks finished from 1 on.
IcmBootstrapRun RunIcmBootstrap(const IcmSample& sample, const IcmKernel& kernel, const IcmStatistic& statistic,
                                uint32_t seed, int replicates, BlockPool* pool = nullptr,
                                const std::atomic<bool>* stop = nullptr, std::atomic<int>* replicatesDone = nullptr,
                                const IcmBootstrapChoice& choice = {});

// The bootstrap critical value at level q (.99, .95, .90): element round(q B)
// (counted from 1, halves to the even one) of the ascending statistics,
// each N*/D rounded to two decimals.
double IcmBootstrapCriticalValue(std::vector<double> statistics, double q);

}  // namespace tav

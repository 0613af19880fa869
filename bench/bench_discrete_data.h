#pragma once
// The probit benchmark's data in the form CATFIT's estimation takes, shared
// by the timings that run that estimation in memory.
#include <Eigen/Core>

#include "bench/bench_data_set.h"
#include "num/discrete/discrete_models.h"

namespace tav::bench {

// y and X = (X1..X9, 1), as CATFIT takes the probit benchmark's data.
inline DiscreteData ProbitBenchDiscreteData() {
  const Eigen::MatrixXd data = ProbitBenchData();
  DiscreteData d;
  d.y = data.col(0);
  d.X.resize(data.rows(), 10);
  d.X.leftCols(9) = data.rightCols(9);
  d.X.col(9).setOnes();
  return d;
}

}  // namespace tav::bench

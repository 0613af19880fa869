#pragma once
// Fourteen markets, four figures each, for the whole-program runs of the
// instrumental-variable and system estimators; each run names the columns
// its own way and may take the first rows only.
#include <Eigen/Core>

namespace tav::test {

inline Eigen::MatrixXd MarketTable() {
  Eigen::MatrixXd x(14, 4);
  x << 52.1, 10.2, 30.5, 4.1,  //
      48.3, 11.9, 29.8, 5.3,   //
      55.0, 9.4, 33.1, 3.2,    //
      45.2, 12.8, 28.0, 6.0,   //
      50.7, 10.9, 31.4, 4.4,   //
      57.9, 8.8, 35.2, 2.9,    //
      43.8, 13.5, 27.5, 6.6,   //
      53.3, 10.0, 32.6, 3.9,   //
      49.5, 11.4, 30.9, 5.0,   //
      46.6, 12.5, 29.1, 5.8,   //
      56.2, 9.1, 34.0, 3.0,    //
      51.0, 10.6, 31.0, 4.6,   //
      47.9, 12.1, 29.5, 5.5,   //
      54.4, 9.7, 33.8, 3.5;
  return x;
}

}  // namespace tav::test

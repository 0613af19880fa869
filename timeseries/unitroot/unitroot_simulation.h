#pragma once
// USimul: the simulated small-sample p-value of a unit root test that has
// just been computed on the actual series. The test forms describe their
// test with a UnitRootSimulation and hand it over with the inputs.
#include <functional>
#include <string>
#include <vector>

#include "num/unitroot/autocorrelation_ratio_tests.h"
#include "num/unitroot/nonlinear_trend.h"
#include "num/unitroot/null_simulation.h"
#include "text/unitroot/ratio_simulation_text.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {

struct UnitRootSimulation {
  SimulatedTest test;
  SeriesStatistics statistics;  // one value per name of the test
  std::vector<double> actual;
  bool drift = false;      // the null model has a drift: the alternative is trend stationarity
  int startQ = 1;          // the AR order proposed first
  bool countTies = false;  // a replication at the actual value counts as below it
  // The null model's error variance over its residual degrees of freedom.
  bool degreesOfFreedom = false;
  // Where the test on a simulated series may choose its own lag order: the
  // rules offered (the first is the default) and the statistics of each.
  std::vector<std::string> lagRules;
  std::function<SeriesStatistics(int rule)> statisticsForRule;
};

UnitRootSimulation AdfSimulation(int type, int p, double actual);
UnitRootSimulation PhillipsPerronSimulation(int type, int m, double actual);
UnitRootSimulation BreitungSimulation(int type, double actual);
UnitRootSimulation HoacSimulation(bool detrended, const HoacParameters& parameters, double actual11, double actual22);
// The four statistics of the nonlinear-trend tests (T-tilde for m >= 3).
UnitRootSimulation NonlinearTrendSimulation(int p, int m, const NonlinearTrendTests& actual);

void ShowUnitRootSimulation(const UnitRootInputs& in, const UnitRootSimulation& simulation);

// The batch sizes the k buttons step through.
int NextBatchSize(int k);
int PreviousBatchSize(int k);

}  // namespace tav

#pragma once
// USimul: the simulated small-sample p-value of a unit root test that has
// just been computed on the actual series. The test forms describe their
// test with a UnitRootSimulation and hand it over with the inputs.
#include <functional>
#include <string>
#include <vector>

#include "num/unitroot/autocorrelation_ratio_tests.h"
#include "num/unitroot/null_simulation.h"
#include "text/unitroot/ratio_simulation_text.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {

struct UnitRootSimulation {
  SimulatedTest test;
  SeriesStatistics statistics;  // one value per name of the test
  std::vector<double> actual;
  bool drift = false;  // the null model has a drift: the alternative is trend stationarity
  int startQ = 1;      // the AR order proposed first
};

UnitRootSimulation AdfSimulation(int type, int p, double actual);
UnitRootSimulation PhillipsPerronSimulation(int type, int m, double actual);
UnitRootSimulation BreitungSimulation(int type, double actual);
UnitRootSimulation HoacSimulation(bool detrended, const HoacParameters& parameters, double actual11, double actual22);

void ShowUnitRootSimulation(const UnitRootInputs& in, const UnitRootSimulation& simulation);

// The batch sizes the k buttons of both simulation forms step through.
int NextBatchSize(int k);
int PreviousBatchSize(int k);

}  // namespace tav

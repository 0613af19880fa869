// The families whose tests run on the parameter form: ADF, Phillips and
// Phillips-Perron, KPSS and the Cauchy-type stationarity tests.
#include <cmath>

#include "timeseries/unitroot/unitroot_families.h"
#include "timeseries/unitroot/unitroot_simulation.h"

namespace tav {
namespace {

const std::string kCrLf = "\r\n";

std::function<void(const UnitRootInputs&, int)> OpenParameterForm(ParameterTest (*make)(int type)) {
  return [make](const UnitRootInputs& in, int type) { ShowUnitRootParameterForm(in, make(type)); };
}

UnitRootRun NotBuilt(const std::vector<double>&, const std::string&, int) {
  UnitRootRun r;
  r.abort = "This test is not available yet.";
  return r;
}

ParameterTest AdfTest(int type) {
  ParameterTest t;
  t.title = " Augmented Dickey-Fuller (ADF) unit root test" + std::string(" ") + std::to_string(type);
  t.letter = 'p';
  t.run = NotBuilt;
  t.done = [type](const UnitRootInputs& in, const UnitRootRun& run) {
    if (run.statistic)
      ShowUnitRootSimulation(in, AdfSimulation(type, run.parameter, *run.statistic));
    else
      ShowUnitRootMenu(in);
  };
  return t;
}

ParameterTest PhillipsPerronTest(int type) {
  ParameterTest t;
  t.title = type == 1 ? " Phillips' unit root test" : " Phillips-Perron unit root test " + std::to_string(type - 1);
  t.run = NotBuilt;
  return t;
}

ParameterTest KpssTest(int type) {
  ParameterTest t;
  t.title = type == 1 ? " KPSS stationarity test" : " KPSS trend stationarity test";
  t.run = NotBuilt;
  return t;
}

ParameterTest CauchyTest(int type) {
  ParameterTest t;
  t.title = type == 1 ? " Vanter-Olvik stationarity test" : " Vanter-Olvik trend stationarity test";
  t.takesParameter = type == 1;
  t.run = NotBuilt;
  return t;
}

}  // namespace

UnitRootFamily AdfFamily() {
  UnitRootFamily f;
  f.button = "ADF";
  f.description = "Augmented Dickey-Fuller (ADF) tests";
  f.menuForm = "UnitRMenuADF";
  f.menuTitle = " Augmented Dickey-Fuller (ADF) unit root tests";
  f.referencesCaption = "References";
  f.references = {"Dickey, D.A. and W.A. Fuller (1979), JASA 74, 427-431.",
                  "Said, S.E. and D.A. Dickey (1984), Biometrika 71, 599-607."};
  f.zeroMeanNote = true;
  f.rows = {{"ADF 1", "Unit root", "Zero-mean stationarity (*)"},
            {"ADF 2", "Unit root", "Stationarity "},
            {"ADF 3", "Unit root with drift", "Trend stationarity"}};
  f.open = OpenParameterForm(AdfTest);
  return f;
}

UnitRootFamily PhillipsPerronFamily() {
  UnitRootFamily f;
  f.button = "Phillips-Perron";
  f.description = "Phillips and Phillips-Perron tests";
  f.menuForm = "UnitRMenuPP";
  f.menuTitle = " Phillips-Perron unit root tests";
  f.referencesCaption = "References:";
  f.references = {"Phillips, P.C.B. (1987), Econometrica 55, 277-301.",
                  "Phillips, P.C.B. and P. Perron (1988), Biometrika 75, 335-346."};
  f.zeroMeanNote = true;
  f.rows = {{"Phillips", "Unit root", "Zero-mean stationarity (*)"},
            {"Phillips-Perron 1", "Unit root", "Stationarity "},
            {"Phillips-Perron 2", "Unit root with drift", "Trend stationarity"}};
  f.open = OpenParameterForm(PhillipsPerronTest);
  return f;
}

UnitRootFamily KpssFamily() {
  UnitRootFamily f;
  f.button = "KPSS";
  f.description = "KPSS stationarity tests";
  f.stationarityNull = true;
  f.menuForm = "UnitRMenuKPSS";
  f.menuTitle = " KPSS stationarity tests";
  f.referencesCaption = "Reference";
  f.references = {"Kwiatkowski, D., P.C.B. Phillips, P. Schmidt and Y. Shin (1992),",
                  "Journal of Econometrics 54, 159-178."};
  f.rows = {{"KPSS 1", "Stationarity ", "Unit root"}, {"KPSS 2", "Trend stationarity", "Unit root with drift"}};
  f.open = OpenParameterForm(KpssTest);
  return f;
}

UnitRootFamily CauchyStationarityFamily() {
  UnitRootFamily f;
  f.button = "Vanter-Olvik";
  f.description = "Vanter-Olvik stationarity tests";
  f.stationarityNull = true;
  f.researchOnly = true;
  f.menuForm = "UnitRMenuVO";
  f.menuTitle = " Vanter-Olvik stationarity tests";
  f.referencesCaption = "Reference";
  f.references = {"Tests of (trend) stationarity whose statistics are Cauchy-distributed under the null."};
  f.rows = {{"Vanter-Olvik 1-4", "Stationarity ", "Unit root"},
            {"Vanter-Olvik 5-6", "Trend stationarity", "Unit root with drift"}};
  f.open = OpenParameterForm(CauchyTest);
  return f;
}

}  // namespace tav

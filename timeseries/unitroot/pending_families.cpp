// The families whose forms are still to come: their menus are in place and
// their buttons say the test is not available yet.
#include "common/dialogs.h"
#include "common/session.h"
#include "timeseries/unitroot/unitroot_families.h"

namespace tav {
namespace {

void NotYet(const UnitRootInputs& in, int) {
  ShowMessage("This test is not available yet.", 48, "Module " + ProgramName());
  ShowUnitRootMenu(in);
}

}  // namespace

UnitRootFamily HoacFamily() {
  UnitRootFamily f;
  f.button = "Vanter HOAC";
  f.description = "Vanter's tests on the basis of Higher-Order AutoCorrelations (HOAC)";
  f.researchOnly = true;
  f.menuForm = "UnitRMenuHOAC";
  f.menuTitle = " Vanter's tests based on Higher-Order AutoCorrelations (HOAC)";
  f.referencesCaption = "Reference";
  f.rows = {{"Vanter HOAC", "Unit root", "Stationarity "},
            {"Vanter DHOAC", "Unit root with drift", "Trend stationarity"}};
  f.open = NotYet;
  return f;
}

UnitRootFamily NonlinearTrendFamily() {
  UnitRootFamily f;
  f.button = "Vanter NL trend";
  f.description = "Vanter's  unit root tests against nonlinear trend stationarity";
  f.researchOnly = true;
  f.menuForm = "UnitRMenuVNL";
  f.menuTitle = " Vanter's unit root tests against nonlinear trend stationarity";
  f.referencesCaption = "Reference";
  f.testTypeHead = false;
  f.rows = {{"Vanter NLtrend", "Unit root with drift", "Nonlinear trend stationarity"}};
  f.open = NotYet;
  return f;
}

UnitRootFamily BreitungFamily() {
  UnitRootFamily f;
  f.button = "Breitung";
  f.description = "Breitung's nonparametric unit root tests";
  f.menuForm = "UnitRMenuBreitung";
  f.menuTitle = " Breitung's nonparametric unit root tests";
  f.referencesCaption = "Reference";
  f.references = {"Breitung, J. (2002), Journal of Econometrics 108, 343-363."};
  f.zeroMeanNote = true;
  f.rows = {{"Breitung 1", "Unit root", "Zero-mean stationarity (*)"},
            {"Breitung 2", "Unit root", "Stationarity "},
            {"Breitung 3", "Unit root with drift", "Trend stationarity"}};
  f.open = NotYet;
  return f;
}

}  // namespace tav

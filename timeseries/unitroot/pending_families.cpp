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

}  // namespace tav

#pragma once
// The GARCH programs' forms and program-wide state: the start form GARCH0,
// the lag form GARCH1, the estimation form GARCH2 (one form for the
// constant-mean model and for a regression's errors) and the menu
// GARCHPOSTFIT. The re-estimation of a regression's errors uses the lag and
// estimation forms in their second role, and ends on the estimation form.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "num/optim/nelder_mead.h"
#include "platform/ui.h"
#include "timeseries/garch/garch_road.h"
#include "timeseries/garch/volpost_road.h"

namespace tav {

// What the program does with the estimate: the constant-mean program keeps
// its own menu; the re-estimation of a regression returns to its menu. The
// criteria's Gaussian constant goes with the second role.
enum class GarchRole { ConstantMean, RegressionErrors };

struct GarchProgramState {
  GarchRole role = GarchRole::ConstantMean;
  GarchBackups backups;
  GarchLags lags;
  std::optional<GarchSample> sample;
  // The regression whose errors get the GARCH structure (the second role).
  std::optional<GarchRegressionSample> regression;
  std::vector<double> b;        // the parameters at full precision
  std::string shownParameters;  // the parameter box as last written
  double logLikelihood = 0.0;
  IterationEnding ending = IterationEnding::InvalidInput;
  bool estimated = false;
  int plotKind = 0;  // 1 variances, 2 density of the standardized errors
  // Whether the program holds the plot window and the WSICM test forms.
  bool plotWindow = false;
  bool wsicmTest = false;
};
GarchProgramState& Garch();

void RegisterVolfitForms();
void StartVolfit();
void StartVolfitSession();

// The re-estimation of the last regression: started from the post-estimation
// menu, and every way out returns there.
void RegisterVolpostForms();
void StartVolpost();
void StartVolpostSession();

// The session start of the GARCH and ARIMA post-estimation programs: keeps
// the data set's header for the session, or ends the program with the fatal
// message when the values file cannot be read.
void KeepSessionDataSetHeader();

// Copies this run's back-ups back (on a Cancel or a failure); a file that
// cannot be copied back is named to the user.
void RestoreGarchBackupsOrSay(const GarchBackups& backups);

// Leaves the program (the main program, or the menu the program returns to).
[[noreturn]] void LeaveGarchProgram();

// Pieces of the lag and estimation forms that the ARIMA-error
// re-estimation's forms share.
// Adds the lag of the offered list's current row (lag 1 on the first row)
// to lags, kept sorted, and lists them in the chosen list; false when no row
// is current or the lag is chosen already.
bool ChooseOfferedLag(ui::Control& offered, ui::Control& chosen, std::vector<int>& lags);
// Shows b in the simplex form's parameter box and writes SIMPLPAR.TMP;
// returns the box's text as shown, to tell a user's edit at a restart.
std::string ShowSimplexParameters(ui::Control& box, std::span<const double> b);

std::unique_ptr<ui::Form> MakeGarch0();
std::unique_ptr<ui::Form> MakeGarch1();
std::unique_ptr<ui::Form> MakeGarch2();
std::unique_ptr<ui::Form> MakeGarchPostfit();

}  // namespace tav

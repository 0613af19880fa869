#pragma once
// The GARCH programs' forms: the start form GARCH0, the lag form GARCH1, the
// estimation form GARCH2 (one form for the constant-mean model and for a
// regression's errors) and the menu GARCHPOSTFIT. The re-estimation of a
// regression's errors uses the lag and estimation forms in their second
// role, and ends on the estimation form. Each form receives what the one
// before it gathered (GarchInputs, then GarchMenuInputs) and passes it on.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "icm/wsicm/wsicm_forms.h"
#include "num/optim/nelder_mead.h"
#include "platform/ui.h"
#include "timeseries/garch/garch_road.h"
#include "timeseries/garch/volpost_road.h"

namespace tav {

// What the program does with the estimate: the constant-mean program keeps
// its own menu; the re-estimation of a regression returns to its menu. The
// criteria's Gaussian constant goes with the second role.
enum class GarchRole { ConstantMean, RegressionErrors };

// What the lag form hands to the estimation form.
struct GarchInputs {
  GarchRole role = GarchRole::ConstantMean;
  GarchBackups backups;  // made by the lag form: Cancel copies them back
  GarchLags lags;        // chosen on the lag form
};

// What the menu receives from the estimate and passes to the forms it opens
// (the Wald test, the plots, the WSICM test), which give it back when they
// return: the model's lags, the sample it was estimated on, and the WSICM
// settings of the program's last test.
struct GarchMenuInputs {
  GarchLags lags;
  GarchSample sample;
  WsicmKeptSettings wsicm;
  bool writeOutput = true;  // the menu's box: the session text to the output text when done
};

// The menu's two plots, and the estimation form's plot of a regression's
// variances, which lies over that form.
enum class GarchPlotKind { Variances = 1, Density = 2 };
struct GarchPlotInputs {
  GarchPlotKind kind = GarchPlotKind::Variances;
  GarchSample sample;
  // The regression whose errors got the GARCH structure (the second role).
  std::optional<GarchRegressionSample> regression;
  // The plot's Done; empty: the plot lies over the form that opened it,
  // which keeps its results, and closes itself.
  std::function<void()> done;
};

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
// The lag form of a program's role; it makes this run's back-ups.
std::unique_ptr<ui::Form> MakeGarch1(GarchRole role);
void ShowGarch1(GarchRole role);
void ShowGarch2(const GarchInputs& in);
void ShowGarchMenu(const GarchMenuInputs& in);
// The plot window over the form that opens it, drawing what `in` holds.
void ShowGarchPlot(const GarchPlotInputs& in);

}  // namespace tav

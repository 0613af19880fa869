#pragma once
// The post-estimation menu's items as data, and the rules that decide which
// of them the menu offers after a model: by the route keyword the
// estimation left, the data type, the user level and feature switches, the
// hand-over files present and what this run of the program has already
// written. Plain values and functions, so that the rules are checked
// without a window.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/level_switches.h"
#include "files/curve_data_file.h"
#include "files/discrete_choice_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/forecast_file.h"
#include "files/garch_files.h"
#include "files/observation_flags_file.h"
#include "files/survival_files.h"
#include "files/variable_file.h"

namespace tav {

struct PostfitMenuItem {
  std::string name;     // the control name (OptionCommand1, WriteProb, ...)
  std::string caption;  // as shown; the curve items take theirs from their files
  bool enabled = true;
  bool visible = true;
};

// The 21 items in menu order, all enabled and visible as after a load.
class PostfitMenu {
 public:
  PostfitMenu();
  const std::vector<PostfitMenuItem>& items() const { return items_; }
  PostfitMenuItem& operator[](const std::string& name);
  const PostfitMenuItem& operator[](const std::string& name) const;
  void enable(const std::string& name, bool on) { (*this)[name].enabled = on; }
  // Trims every caption in place, as the label list does before it shows them.
  void TrimCaptions();
  // The items a user can choose: enabled and visible, in menu order, with
  // their captions trimmed (as the label list shows them).
  std::vector<std::string> OfferedCaptions() const;
  // The item a chosen caption runs: the first in the dispatch order whose
  // caption, trimmed, equals it exactly; empty when none does.
  std::string ItemForCaption(const std::string& caption) const;

 private:
  std::vector<PostfitMenuItem> items_;
};

// Hand-over files of the data folder that the rules look for.

struct PostfitAvailabilityInputs {
  // The first line of ROUTE.TMP as read (nullopt: it could not be read, and
  // the route of the last showing stays).
  std::optional<std::string> routeLine;
  std::string previousRoute;
  int dataType = 0;  // 0 cross-section, 1 or more a time series
  LevelSwitchValues switches{};
  bool testRun = false;
  // Names of the data folder's files that are present (readable, with a
  // first line), in upper case: "U.TMP", "OBS.TMP", ...
  std::set<std::string> present;
  // WALDT.TMP is there, readable or not: a damaged one keeps the Wald item,
  // so that the user learns from its form what is wrong with the file
  // instead of missing the item.
  bool waldFileFound = false;
  bool residualsWritten = false;
  bool garchVariancesWritten = false;
  // OBS.TMP holds an observation to forecast (ForecastObservationsExist).
  bool forecastObservations = false;
  // Regressors of X.TMP that are not deterministic terms.
  int stochasticRegressors = 0;
  // The model SHAPECAT.TMP names, when it reads; SHAPECAT in the main folder.
  std::optional<std::string> icmModelLine;
  bool icmDiscreteProgramPresent = false;
  // The first field of each curve file that could be read (HAZARD1.TMP,
  // HAZARD2.TMP, SNPDENSITY.TMP, SNPCDF.TMP): the caption of its item.
  std::map<std::string, std::string> curveCaptions;
  bool picturePresent = false;  // a *.BMP file in the data folder
  bool outputTextPresent = false;
};

// The route keyword as the rules compare it: the line without its quotes
// and surrounding blanks, in upper case.
std::string RouteKeywordOf(const std::string& line);
// A keyword of a model the suite's estimation programs hand to the menu: a
// base keyword (LINFIT, 2SLS, CATFIT, ..., any with HAZFIT in it), then
// optionally "-ARMA" and then optionally "-GARCH".
bool IsKnownRouteKeyword(const std::string& keyword);

// Whether the ICM test for discrete models can follow a CATFIT model:
// SHAPECAT.TMP names a model that test covers (exactly as spelled), the
// program is installed, the research tools are on at the research level on
// cross-section data, and Y.TMP, X.TMP and WALDT.TMP are present.
bool IcmDiscreteAvailable(const PostfitAvailabilityInputs& in);

// Applies the rules in their order to a menu fresh from its load; returns
// the route keyword that holds from now on (the menu's title names it).
std::string ApplyPostfitAvailability(PostfitMenu& menu, const PostfitAvailabilityInputs& in);

// " Model type: " + route + ". What to do next ?"
std::string PostfitTitle(const std::string& route);

// Whether OBS.TMP holds an observation to forecast: one outside the
// estimation sample whose regressors (or all variables) are valid; on a
// time series only such observations after the sample's start count.
// observations: the data set's n (the file may hold more records).
bool ForecastObservationsExist(const ObservationFlagsFile& obs, int dataType, int observations);

// The regressors (names of X.TMP) that are not deterministic terms: names
// beginning with "t (", "Cheb.Pol(" or "Detr.Cheb.Pol(" are, and the
// intercept "1" too when one of those occurs.
int StochasticRegressorCount(const std::vector<std::string>& names);

// The curve files and the items they caption.
struct CurveItem {
  const char* item;
  const char* file;
};
inline constexpr CurveItem kCurveItems[] = {{"BaselineHazard", kHazardCurveFile},
                                            {"Hazard", kSecondHazardCurveFile},
                                            {"SNPDensity", kSnpDensityFile},
                                            {"SNPDistribution", kSnpDistributionFile}};

}  // namespace tav

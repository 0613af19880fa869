/*
 * Decides which follow-up actions the user is offered after an estimation. The constructor fills a
 * table of items that are all on; ApplyPostfitAvailability then switches them by the files
 * present, the settings and the model's route, and hides what stays off. OfferedCaptions lists the
 * remaining captions, and ItemForCaption turns a chosen caption back into the item's name. The
 * helpers in between answer single questions about routes, observations and regressors that feed
 * these rules.
 */
#include "regression/postfit/postfit_menu.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <stdexcept>

#include "common/session.h"
#include "text/core/numtext.h"

namespace tav {

// The order of this table is the order in which OfferedCaptions lists the items. The names are
// keys used by the availability rules and by ItemForCaption, so a renamed item has to be renamed
// there too.
PostfitMenu::PostfitMenu() {
  const std::pair<const char*, const char*> design[] = {
      {"OptionCommand1", "Write residuals to the input file"},
      {"OptionCommand0", "Write GARCH variances to input file"},
      {"WriteProb", "Write probabilities to the input file"},
      {"OptionCommand2", "Wald test of linear parameter restrictions"},
      {"BaselineHazard", "Plot the baseline hazard function"},
      {"Hazard", "Plot the integrated  baseline hazard function"},
      {"SNPDensity", "Plot of the SNP density function"},
      {"SNPDistribution", "Plot of the SNP distribution function"},
      {"OptionKVB", "KVB  test of linear parameter restrictions"},
      {"OptionCommand4", "One step ahead out-of-sample forecasting"},
      {"ManualForec", "Manual forecasting"},
      {"OptionCommand5", "Integrated Conditional Moment (ICM) test of model correctness"},
      {"OptionCommand7", "Test for ARCH"},
      {"OptionCommand3", "Re-estimate the model with ARMA errors"},
      {"OptionCommand10", "Re-estimate the model with GARCH errors"},
      {"OptionCommand9", "Compute and plot the kernel estimate of the error density"},
      {"OptionCommand11", "Plot the fit"},
      {"OptionCommand12", "Plot nonlinear trend"},
      {"InfCrit", "About the Akaike, Hannan-Quinn and Schwarz information criteria"},
      {"ShowOutputFile", "Show file TAVOLIN.DAT/OUTPUT.TXT"},
      {"ShowPictures", "Show previously stored pictures"},
  };
  for (const auto& [name, caption] : design) items_.push_back({name, caption, true, true});
}

PostfitMenuItem& PostfitMenu::operator[](const std::string& name) {
  for (auto& item : items_)
    if (item.name == name) return item;
  // An unknown name is a programming error and throws, so a misspelt key in a rule shows up at
  // once instead of being ignored.
  throw std::out_of_range("no menu item " + name);
}
const PostfitMenuItem& PostfitMenu::operator[](const std::string& name) const {
  // Shares the search with the version above; the cast is harmless because that search changes
  // nothing.
  return const_cast<PostfitMenu&>(*this)[name];
}

void PostfitMenu::TrimCaptions() {
  for (auto& item : items_) item.caption = std::string(TrimBlanks(item.caption));
}

// An item has to be both enabled and visible to be listed. Captions are trimmed here, and
// ItemForCaption trims before comparing, so the two agree.
std::vector<std::string> PostfitMenu::OfferedCaptions() const {
  std::vector<std::string> captions;
  for (const auto& item : items_)
    if (item.enabled && item.visible) captions.emplace_back(TrimBlanks(item.caption));
  return captions;
}

std::string PostfitMenu::ItemForCaption(const std::string& caption) const {
  // The order in which the items are compared: when two carry one caption
  // (a curve file titled like another item), the earlier one runs.
  static const char* const kDispatchOrder[] = {
      "BaselineHazard",  "Hazard",          "InfCrit",        "OptionCommand0", "OptionCommand1", "OptionCommand10",
      "OptionCommand11", "OptionCommand12", "OptionCommand2", "OptionCommand3", "OptionCommand4", "OptionCommand5",
      "OptionCommand7",  "OptionCommand9",  "OptionKVB",      "ShowOutputFile", "ShowPictures",   "SNPDensity",
      "SNPDistribution", "WriteProb",       "ManualForec"};
  // The argument has to come without outer blanks, since only the item's side is trimmed. Each
  // name in the list must exist in the constructor's table, or the lookup throws. An empty result
  // means that no caption matched.
  for (const char* name : kDispatchOrder)
    if (TrimBlanks((*this)[name].caption) == caption) return name;
  return {};
}

// The quotes come off before the blanks, so blanks inside the quotes are removed as well.
std::string RouteKeywordOf(const std::string& line) { return UpperCase(TrimBlanks(StripQuotesCopy(line, 0))); }

std::string PostfitTitle(const std::string& route) { return " Model type: " + route + ". What to do next ?"; }

// Tells whether an observation outside the estimation sample could be forecast. For time series
// (dataType 1 or more), rows before the first with c equal to 1 do not count: with c running 0, 1,
// 1, 0, only the last row can.
bool ForecastObservationsExist(const ObservationFlagsFile& obs, int dataType, int observations) {
  int validRegressors = 0, validAll = 0;
  bool sampleStarted = false;
  // The smaller of the two counts is used, so the loop stays within the flags read.
  const int n = std::min<int>(observations, static_cast<int>(obs.flags.size()));
  for (int t = 0; t < n; ++t) {
    const ObservationFlag& f = obs.flags[static_cast<size_t>(t)];
    if (f.c == 1) sampleStarted = true;
    if (f.c == 0 && (dataType < 1 || sampleStarted)) {
      validRegressors += f.a;
      validAll += f.b;
    }
  }
  return validRegressors != 0 || validAll != 0;
}

// Trend terms are recognized by how their names begin. The constant is subtracted only when such a
// term is present: the names "1", "t (" and so on, and x give 3 - 2 = 1, while "1" and x give 2.
int StochasticRegressorCount(const std::vector<std::string>& names) {
  int deterministic = 0;
  bool anyTerm = false;
  for (const auto& n : names)
    if (n.rfind("t (", 0) == 0 || n.rfind("Cheb.Pol(", 0) == 0 || n.rfind("Detr.Cheb.Pol(", 0) == 0) {
      ++deterministic;
      anyTerm = true;
    }
  if (anyTerm)
    for (const auto& n : names)
      if (n == "1") ++deterministic;
  return static_cast<int>(names.size()) - deterministic;
}

namespace {

void Disable(PostfitMenu& m, std::initializer_list<const char*> names) {
  for (const char* n : names) m.enable(n, false);
}
void Enable(PostfitMenu& m, std::initializer_list<const char*> names) {
  for (const char* n : names) m.enable(n, true);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Besides the model's name, which must match exactly, this asks for the program itself, the
// research tools switch, user level 3 or higher and dataType 0.
bool IsIcmDiscreteModel(const std::string& model, const PostfitAvailabilityInputs& in) {
  if (!in.icmDiscreteProgramPresent) return false;
  if (in.switches[ResearchTools] == 0 || in.switches[UserLevel] < 3 || in.dataType != 0) return false;
  for (const char* m : {"Logit", "Probit", "Poisson", "Negative Binomial Logit", "Binomial Logit"})
    if (model == m) return true;
  return false;
}

}  // namespace

bool IsKnownRouteKeyword(const std::string& keyword) {
  std::string base = keyword;
  // The suffixes come off in this order, so LINFIT-ARMA-GARCH is reduced to LINFIT. With the two
  // reversed, only -ARMA would be removed and the keyword would not be known.
  if (EndsWith(base, "-GARCH")) base.resize(base.size() - 6);
  if (EndsWith(base, "-ARMA")) base.resize(base.size() - 5);
  // Hazard models are known by the substring; a keyword is a word, not a text.
  if (base.size() <= 16 && base.find("HAZFIT") != std::string::npos &&
      std::all_of(base.begin(), base.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }))
    return true;
  for (const char* k : {"LINFIT", "2SLS", "CATFIT", "CENSFIT", "QUANTILE", "MEDIAN", "CURVFIT", "OPTLIK", "CURVMOM",
                        "MOMFIT", "SELFIT", "NONPAR"})
    if (base == k) return true;
  return false;
}

// The model line has to be present before it is read through the optional, so the order of these
// tests matters.
bool IcmDiscreteAvailable(const PostfitAvailabilityInputs& in) {
  const auto has = [&](const char* f) { return in.present.count(f) > 0; };
  if (!has(kIcmDiscreteModelFile) || !in.icmModelLine) return false;
  if (!IsIcmDiscreteModel(*in.icmModelLine, in)) return false;
  return has(kYFile) && has(kXFile) && has(kWaldFileName);
}

// The rules run from top to bottom and a later one overrides an earlier one, so their order is
// part of the result. Most of them only switch items off; OptionCommand1, for instance, is never
// switched on here. The menu should therefore come in as the constructor leaves it. The route
// keyword used is returned, and can be given back as previousRoute.
std::string ApplyPostfitAvailability(PostfitMenu& m, const PostfitAvailabilityInputs& in) {
  const auto has = [&](const char* f) { return in.present.count(f) > 0; };
  const auto& sw = in.switches;
  const int L = sw[UserLevel];
  const bool timeSeries = in.dataType >= 1;

  // These start switched off, and each has a rule further down that can switch it on.
  Disable(m, {"Hazard", "BaselineHazard", "SNPDensity", "SNPDistribution", "WriteProb", "InfCrit", "ManualForec"});
  if (!has(kGarchVarianceFile)) Disable(m, {"OptionCommand0"});
  if (!has(kResidualFile)) Disable(m, {"OptionCommand1"});
  if (!has(kObservationFlagsFile)) Disable(m, {"OptionCommand0", "OptionCommand1"});
  if (in.residualsWritten) Disable(m, {"OptionCommand1"});
  if (in.garchVariancesWritten) Disable(m, {"OptionCommand0"});
  if (sw[OutOfSampleForecasting] == 0) Disable(m, {"OptionCommand4"});
  if (sw[ArmaErrors] == 0) Disable(m, {"OptionCommand3"});
  // The ARCH switch governs the GARCH variances item as well as the test itself.
  if (sw[ArchTest] == 0) Disable(m, {"OptionCommand7", "OptionCommand0"});

  // Without a route line the route of the previous call stays in force.
  std::string R = in.routeLine ? RouteKeywordOf(*in.routeLine) : in.previousRoute;

  if (EndsWith(R, "-ARMA")) Disable(m, {"OptionCommand0", "OptionCommand3", "OptionCommand7"});
  if (EndsWith(R, "-GARCH")) Disable(m, {"OptionCommand3", "OptionCommand5", "OptionCommand7", "OptionCommand10"});
  if (R == "CATFIT") {
    Disable(m, {"OptionCommand0", "OptionCommand3", "OptionCommand4", "OptionCommand5"});
    // The test was switched off just above for this route; it comes back only for the discrete
    // models that IcmDiscreteAvailable accepts.
    if (IcmDiscreteAvailable(in)) Enable(m, {"OptionCommand5"});
    Disable(m, {"OptionCommand7", "OptionCommand9", "OptionCommand10"});
    Enable(m, {"InfCrit"});
    m.enable("WriteProb", has(kPredictedProbabilityFile));
  }
  if (R == "CENSFIT") {
    Disable(m, {"OptionCommand0", "OptionCommand3", "OptionCommand5", "OptionCommand7", "OptionCommand10"});
    Enable(m, {"InfCrit"});
  }
  if (R == "NONPAR")
    Disable(m, {"OptionCommand0", "OptionCommand2", "OptionCommand3", "OptionCommand4", "OptionCommand5",
                "OptionCommand7", "OptionCommand9", "OptionCommand10"});
  // These items need data in time order, the plot of the fit among them.
  if (!timeSeries)
    Disable(m, {"OptionCommand0", "OptionCommand3", "OptionCommand7", "OptionCommand10", "OptionCommand11"});
  // Level 0 loses all of these and level 1 the three below. The OPTLIK, SELFIT and hazard rules
  // switch OptionCommand2 on again whatever the level.
  if (L == 0)
    Disable(m, {"OptionCommand2", "OptionCommand3", "OptionCommand5", "OptionCommand7", "OptionCommand9",
                "OptionCommand10"});
  if (L <= 1) Disable(m, {"OptionCommand5", "OptionCommand9", "OptionCommand10"});

  // Forecasting: once FORCAST.TMP exists the forecasts have been made,
  // except that a test run may make them again.
  bool forecast = !(has(kOneStepForecastFile) && !in.testRun);
  if (!has(kResidualFile) || !has(kResponseFile)) forecast = false;
  // These three routes can forecast without the derivative file; the others need it.
  if (!has(kDerivativeFile) && R != "CENSFIT" && R != "QUANTILE" && R != "MEDIAN") forecast = false;
  if (!has(kYFile) || !has(kObservationFlagsFile)) forecast = false;
  if (!in.forecastObservations) forecast = false;
  // The flag can only take the item away. If a setting or the route has switched it off already, a
  // true value does not bring it back.
  if (!forecast) Disable(m, {"OptionCommand4"});

  if (R == "QUANTILE" || R == "MEDIAN") {
    Disable(m, {"OptionCommand3"});
    if (timeSeries) Disable(m, {"OptionCommand5"});
    Disable(m, {"OptionCommand7", "OptionCommand9", "OptionCommand10"});
  }
  if (R == "2SLS")
    Disable(m, {"OptionCommand3", "OptionCommand4", "OptionCommand5", "OptionCommand7", "OptionCommand10"});
  if (R == "CURVFIT") Disable(m, {"OptionCommand7"});
  // The items that act on a residual series or a fit, switched off together for routes that offer
  // none of them. OptionCommand2 is left out, as the routes below may still use the Wald test.
  const auto withoutSeries = {"OptionCommand1",  "OptionCommand3",  "OptionCommand4",
                              "OptionCommand5",  "OptionCommand7",  "OptionCommand9",
                              "OptionCommand10", "OptionCommand11", "OptionCommand12"};
  if (R == "OPTLIK" || R == "SELFIT") {
    Enable(m, {"OptionCommand2"});
    for (const char* n : withoutSeries) m.enable(n, false);
    Enable(m, {"InfCrit"});
  }
  // A search inside the keyword, so the SNP variants and any suffix count as hazard models too.
  const bool hazard = R.find("HAZFIT") != std::string::npos;
  if (hazard) {
    Enable(m, {"OptionCommand2"});
    for (const char* n : withoutSeries) m.enable(n, false);
  }
  // A curve item appears only when its file is present and a caption was found for it. It is
  // switched off first, so a missing curve never leaves it on.
  const auto curve = [&](const char* item, const char* file) {
    m.enable(item, false);
    const auto it = in.curveCaptions.find(file);
    if (has(file) && it != in.curveCaptions.end()) {
      // The title comes from the curve file, so two items may end up with the same caption;
      // ItemForCaption settles which one runs.
      m[item].caption = " " + it->second;
      m.enable(item, true);
    }
  };
  // Only these exact keywords offer curves; a route that merely contains HAZFIT gets the general
  // hazard rule alone.
  if (R == "HAZFITA" || R == "HAZFITB") {
    curve("Hazard", kSecondHazardCurveFile);
    curve("BaselineHazard", kHazardCurveFile);
    Enable(m, {"InfCrit"});
  }
  if (R == "SNPHAZFIT" || R == "SNPHAZFITA" || R == "SNPHAZFITB") {
    curve("Hazard", kSecondHazardCurveFile);
    curve("BaselineHazard", kHazardCurveFile);
    curve("SNPDensity", kSnpDensityFile);
    curve("SNPDistribution", kSnpDistributionFile);
    Enable(m, {"InfCrit"});
  }
  if (R == "CURVMOM") {
    // The same item writes moments instead of residuals for this route, so only its caption
    // changes.
    m["OptionCommand1"].caption = " Write GMM moments to input file";
    Disable(m, {"OptionCommand3", "OptionCommand4", "OptionCommand5", "OptionCommand7", "OptionCommand9",
                "OptionCommand10", "OptionCommand11", "OptionCommand12"});
  }
  if (R == "MOMFIT")
    for (const char* n : withoutSeries) m.enable(n, false);
  if (sw[ErrorDensity] == 0) Disable(m, {"OptionCommand9"});
  if (sw[ResearchTools] == 0) Disable(m, {"OptionCommand5"});

  // Sets the item either way. It needs plain LINFIT on time series, user level 2 or more and at
  // least one regressor that StochasticRegressorCount does not take off.
  m.enable("OptionKVB", has(kObservationFlagsFile) && has(kYFile) && has(kXFile) && R == "LINFIT" && L >= 2 &&
                            in.stochasticRegressors > 0 && timeSeries);
  if (R.rfind("LINFIT", 0) == 0 && L >= 1) Enable(m, {"InfCrit"});
  // Only plain LINFIT qualifies, not its ARMA or GARCH variants. The files asked for are those the
  // manual forecast form reads.
  if (R == "LINFIT" && sw[OutOfSampleForecasting] == 1) {
    const bool files =
        has(kYFile) && has(kXFile) && has(kResidualFile) && has(kObservationFlagsFile) && has(kWaldFileName);
    m.enable("ManualForec", files);
  }
  // Comes after the rules that switch the Wald test on, so a missing file or the setting has the
  // last word.
  if ((!has(kWaldFileName) && !in.waldFileFound) || sw[WaldTest] == 0) Disable(m, {"OptionCommand2"});
  if (!has(kResidualFile) || !has(kObservationFlagsFile)) Disable(m, {"OptionCommand9"});
  // The GARCH item follows the ARMA switch; it has no setting of its own here.
  if (sw[ArmaErrors] == 0 || in.dataType == 0) Disable(m, {"OptionCommand10"});
  if (!has(kYFile) || !has(kResidualFile) || !has(kObservationFlagsFile)) Disable(m, {"OptionCommand11"});
  if (!has(kYFile) || !has(kTrendFile) || !has(kObservationFlagsFile)) Disable(m, {"OptionCommand12"});
  // The prefix rule above admits LINFIT and its variants from level 1. This takes the plain route
  // back at level 1, so it needs level 2, while the variants keep the item.
  if (R == "LINFIT" && L <= 1) Disable(m, {"InfCrit"});

  // What is not offered is not listed either.
  for (const auto& item : m.items())
    if (!item.enabled) m[item.name].visible = false;
  // These two come after the loop because they depend on whether there is something to show. The
  // output file item is set from outputTextPresent alone, whatever the loop decided.
  m["ShowPictures"].visible = m["ShowPictures"].enabled && in.picturePresent;
  m["ShowOutputFile"].visible = in.outputTextPresent;
  return R;
}

}  // namespace tav

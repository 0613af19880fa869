// Which items the post-estimation menu offers. The rules are written in the
// program as an ordered list of steps, where a later step may undo an
// earlier one; the oracle here states, item by item, the condition under
// which the item ends up offered, and the two must agree over every route
// keyword, data type, user level and set of hand-over files.
#include "regression/postfit/postfit_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/session.h"

namespace tav {
namespace {

// Compares the items a PostfitMenu offers with an independent statement of when they should be.
// Offered runs the program's ApplyPostfitAvailability on a fresh menu, while Expected works out
// the same set from the same inputs, one condition per item; the sweep compares the two as strings
// made by Names. Level supplies the switches of a user level for both sides. Further tests pin
// single cases by hand: one switch turned off, route spelling, captions and their dispatch, the
// count of stochastic regressors and the scan for forecast observations.
LevelSwitchValues Level(int level) {
  // With a level outside 0 to 3 no preset is applied and the value-initialised switches are
  // returned as they are.
  LevelSwitchValues v{};
  if (level == 0) SetNoviceSwitches(v, 9);
  if (level == 1) SetIntermediateSwitches(v);
  if (level == 2) SetAdvancedSwitches(v);
  if (level == 3) SetResearchSwitches(v);
  return v;
}

// Returns the names of the items that are both enabled and visible; either flag alone does not
// count as offered. The menu is new on each call, so nothing carries over from an earlier one. If
// route is given, it receives the keyword that ApplyPostfitAvailability settled on.
std::set<std::string> Offered(const PostfitAvailabilityInputs& in, std::string* route = nullptr) {
  PostfitMenu menu;
  const std::string r = ApplyPostfitAvailability(menu, in);
  if (route) *route = r;
  std::set<std::string> on;
  for (const auto& item : menu.items())
    if (item.enabled && item.visible) on.insert(item.name);
  return on;
}

// FORCAST.TMP is left out on purpose: outside a test run its presence withdraws OptionCommand4, so
// a set holding it would hide that item. The sweep adds it in a file set of its own.
const std::set<std::string> kAllFiles = {"U.TMP",        "OBS.TMP",        "Y.TMP",        "X.TMP",
                                         "G.TMP",        "DG.TMP",         "WALDT.TMP",    "NLTREND.TMP",
                                         "VARGARCH.TMP", "CATFITPROB.TMP", "SHAPECAT.TMP", "HAZARD1.TMP",
                                         "HAZARD2.TMP",  "SNPDENSITY.TMP", "SNPCDF.TMP"};

// Compares whole keywords, so a list with "2SLS" does not match "2SLS-GARCH". Suffixed routes have
// to be caught with EndsWith.
bool In(const std::string& r, std::initializer_list<const char*> set) {
  for (const char* s : set)
    if (r == s) return true;
  return false;
}
bool EndsWith(const std::string& s, const std::string& t) {
  // The length test must come first: without it a route shorter than the suffix would make the
  // unsigned subtraction wrap round.
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Item by item: when it is offered.
std::set<std::string> Expected(const PostfitAvailabilityInputs& in) {
  // routeLine must hold a value here. The case of an unreadable route is therefore tested through
  // Offered alone.
  const std::string R = RouteKeywordOf(*in.routeLine);
  const auto has = [&](const char* f) { return in.present.count(f) > 0; };
  const auto& sw = in.switches;
  const int L = sw[UserLevel];
  const bool ts = in.dataType >= 1;
  // A substring search, so it covers HAZFITA and HAZFITB as well as the SNPHAZFIT routes.
  const bool hazard = R.find("HAZFIT") != std::string::npos;
  const bool noSeries = In(R, {"OPTLIK", "SELFIT", "CURVMOM", "MOMFIT"}) || hazard;
  std::set<std::string> e;
  // Items are only ever added, never taken back, so the order of the calls below does not affect
  // the result. That keeps this side independent of the step order in the program.
  const auto offer = [&](const char* item, bool when) {
    if (when) e.insert(item);
  };
  // CURVMOM is not excluded: the item stays on that route under a caption about GMM moments.
  offer("OptionCommand1",
        has("U.TMP") && has("OBS.TMP") && !in.residualsWritten && !In(R, {"OPTLIK", "SELFIT", "MOMFIT"}) && !hazard);
  offer("OptionCommand0", has("VARGARCH.TMP") && has("OBS.TMP") && !in.garchVariancesWritten && sw[ArchTest] != 0 &&
                              ts && !EndsWith(R, "-ARMA") && !In(R, {"CATFIT", "CENSFIT", "NONPAR"}));
  offer("WriteProb", R == "CATFIT" && has("CATFITPROB.TMP"));
  // OPTLIK, SELFIT and the hazard routes get this item even at level 0; other routes need level 1,
  // and NONPAR does not get it at all.
  offer("OptionCommand2",
        has("WALDT.TMP") && sw[WaldTest] != 0 && (In(R, {"OPTLIK", "SELFIT"}) || hazard || (L >= 1 && R != "NONPAR")));
  // A curve needs its file and also a caption for that file; either one missing withdraws the
  // item.
  const auto curve = [&](const char* file) { return has(file) && in.curveCaptions.count(file) > 0; };
  const bool anyHazard = In(R, {"HAZFITA", "HAZFITB", "SNPHAZFIT", "SNPHAZFITA", "SNPHAZFITB"});
  const bool snp = In(R, {"SNPHAZFIT", "SNPHAZFITA", "SNPHAZFITB"});
  offer("BaselineHazard", anyHazard && curve("HAZARD1.TMP"));
  offer("Hazard", anyHazard && curve("HAZARD2.TMP"));
  offer("SNPDensity", snp && curve("SNPDENSITY.TMP"));
  offer("SNPDistribution", snp && curve("SNPCDF.TMP"));
  offer("OptionKVB",
        has("OBS.TMP") && has("Y.TMP") && has("X.TMP") && R == "LINFIT" && L >= 2 && in.stochasticRegressors > 0 && ts);
  // A FORCAST.TMP already there blocks the forecast unless this is a test run. DG.TMP is waived
  // for three routes: with that file alone missing, MEDIAN still passes and LINFIT does not.
  const bool forecastFiles = !(has("FORCAST.TMP") && !in.testRun) && has("U.TMP") && has("G.TMP") &&
                             (has("DG.TMP") || In(R, {"CENSFIT", "QUANTILE", "MEDIAN"})) && has("Y.TMP") &&
                             has("OBS.TMP") && in.forecastObservations;
  offer("OptionCommand4", sw[OutOfSampleForecasting] != 0 && forecastFiles &&
                              !In(R, {"CATFIT", "NONPAR", "2SLS", "OPTLIK", "SELFIT", "CURVMOM", "MOMFIT"}) && !hazard);
  // Unlike OptionCommand4, this item does not depend on G.TMP, DG.TMP, FORCAST.TMP or forecast
  // observations, but it needs X.TMP and WALDT.TMP.
  offer("ManualForec", R == "LINFIT" && sw[OutOfSampleForecasting] == 1 && has("Y.TMP") && has("X.TMP") &&
                           has("U.TMP") && has("OBS.TMP") && has("WALDT.TMP"));
  // For CATFIT the answer comes from IcmDiscreteAvailable alone, without the level or the research
  // switch. That is the program's own function, so here the sweep checks that the menu follows it;
  // the rule on the model's name is pinned in DocumentedCases. QUANTILE and MEDIAN have the item
  // on cross-section data only.
  offer("OptionCommand5", R == "CATFIT"
                              ? IcmDiscreteAvailable(in)
                              : sw[ResearchTools] != 0 && L >= 2 && !EndsWith(R, "-GARCH") &&
                                    !In(R, {"CENSFIT", "NONPAR", "2SLS", "OPTLIK", "SELFIT", "CURVMOM", "MOMFIT"}) &&
                                    !hazard && !(In(R, {"QUANTILE", "MEDIAN"}) && ts));
  // Suffixed routes such as LINFIT-ARMA and 2SLS-GARCH count as plain because In compares whole
  // keywords. The items below exclude the suffixes themselves where they must.
  const bool plainRoute =
      !In(R, {"CATFIT", "CENSFIT", "NONPAR", "QUANTILE", "MEDIAN", "2SLS", "OPTLIK", "SELFIT", "CURVMOM", "MOMFIT"}) &&
      !hazard;
  offer("OptionCommand7", sw[ArchTest] != 0 && ts && L >= 1 && !EndsWith(R, "-ARMA") && !EndsWith(R, "-GARCH") &&
                              plainRoute && R != "CURVFIT");
  offer("OptionCommand3",
        sw[ArmaErrors] != 0 && ts && L >= 1 && !EndsWith(R, "-ARMA") && !EndsWith(R, "-GARCH") && plainRoute);
  // An -ARMA route keeps this item but loses OptionCommand3: LINFIT-ARMA on a time series at level
  // 2 offers OptionCommand10 only.
  offer("OptionCommand10", sw[ArmaErrors] != 0 && ts && L >= 2 && !EndsWith(R, "-GARCH") && plainRoute);
  offer("OptionCommand9",
        sw[ErrorDensity] != 0 && L >= 2 && has("U.TMP") && has("OBS.TMP") &&
            !In(R, {"CATFIT", "NONPAR", "QUANTILE", "MEDIAN", "OPTLIK", "SELFIT", "CURVMOM", "MOMFIT"}) && !hazard);
  offer("OptionCommand11", ts && has("Y.TMP") && has("U.TMP") && has("OBS.TMP") && !noSeries);
  offer("OptionCommand12", has("Y.TMP") && has("NLTREND.TMP") && has("OBS.TMP") && !noSeries);
  // "LINFIT" has six characters, so a longer keyword beginning with it carries a suffix. Such a
  // route needs level 1, plain LINFIT level 2, and the listed routes no level.
  offer("InfCrit", In(R, {"CATFIT", "CENSFIT", "OPTLIK", "SELFIT", "HAZFITA", "HAZFITB", "SNPHAZFIT", "SNPHAZFITA",
                          "SNPHAZFITB"}) ||
                       (R == "LINFIT" && L >= 2) || (R.rfind("LINFIT", 0) == 0 && R.size() > 6 && L >= 1));
  offer("ShowOutputFile", in.outputTextPresent);
  offer("ShowPictures", in.picturePresent);
  return e;
}

// A set iterates in sorted order, so equal sets give equal strings, and a mismatch prints the item
// names side by side.
std::string Names(const std::set<std::string>& s) {
  std::string t;
  for (const auto& n : s) t += n + " ";
  return t;
}

TEST(PostfitAvailability, StepsAgreeWithTheItemConditionsOverRouteDataLevelAndFiles) {
  const std::vector<std::string> routes = {
      "LINFIT",    "LINFIT-ARMA", "LINFIT-GARCH", "CATFIT",  "CENSFIT", "NONPAR",     "QUANTILE",
      "MEDIAN",    "2SLS",        "CURVFIT",      "OPTLIK",  "SELFIT",  "HAZFITA",    "HAZFITB",
      "SNPHAZFIT", "SNPHAZFITA",  "SNPHAZFITB",   "CURVMOM", "MOMFIT",  "2SLS-GARCH", ""};
  // File sets: all, none, and all but one of each in turn.
  std::vector<std::set<std::string>> fileSets = {kAllFiles, {}};
  for (const auto& f : kAllFiles) {
    auto s = kAllFiles;
    s.erase(f);
    fileSets.push_back(s);
  }
  auto withForecast = kAllFiles;
  withForecast.insert("FORCAST.TMP");
  fileSets.push_back(withForecast);

  int cases = 0;
  for (const auto& route : routes)
    for (int dataType : {0, 2})
      for (int level : {0, 1, 2, 3})
        for (const auto& files : fileSets)
          for (int variant = 0; variant < 4; ++variant) {
            // Variant 0 is the base. Variant 1 has no forecast observations or stochastic
            // regressors, 2 has both outputs already written and no ICM program, and 3 is a test
            // run without the SNP density caption. With FORCAST.TMP present, only variant 3 can
            // still offer OptionCommand4.
            PostfitAvailabilityInputs in;
            in.routeLine = route;
            in.dataType = dataType;
            in.switches = Level(level);
            in.present = files;
            in.forecastObservations = variant != 1;
            in.residualsWritten = variant == 2;
            in.garchVariancesWritten = variant == 2;
            in.testRun = variant == 3;
            in.stochasticRegressors = variant == 1 ? 0 : 2;
            in.icmModelLine = "Probit";
            in.icmDiscreteProgramPresent = variant != 2;
            in.curveCaptions = {{"HAZARD1.TMP", "Baseline hazard"}, {"HAZARD2.TMP", "Integrated hazard"}};
            if (variant != 3) in.curveCaptions["SNPDENSITY.TMP"] = "SNP density";
            in.picturePresent = variant % 2 == 0;
            in.outputTextPresent = variant < 2;
            // A fatal assertion stops at the first mismatch, so one wrong rule does not flood the
            // log with thousands of failures.
            ASSERT_EQ(Names(Offered(in)), Names(Expected(in)))
                << "route " << route << ", data type " << dataType << ", level " << level << ", variant " << variant
                << ", " << files.size() << " files";
            ++cases;
          }
  // Guards against a loop that quietly shrinks. At present 21 routes, 2 data types, 4 levels, 18
  // file sets and 4 variants make 12096 cases.
  EXPECT_GT(cases, 5000);
}

TEST(PostfitAvailability, SwitchesOneByOne) {
  // Every feature switch off in turn at the research level, on a time series
  // with every file: only the items that switch governs go away.
  const std::vector<std::pair<int, std::set<std::string>>> cases = {
      {OutOfSampleForecasting, {"OptionCommand4", "ManualForec"}},
      {ArmaErrors, {"OptionCommand3", "OptionCommand10"}},
      {ArchTest, {"OptionCommand7", "OptionCommand0"}},
      {WaldTest, {"OptionCommand2"}},
      {ErrorDensity, {"OptionCommand9"}},
      {ResearchTools, {"OptionCommand5"}},
  };
  PostfitAvailabilityInputs base;
  base.routeLine = "LINFIT";
  base.dataType = 2;
  base.switches = Level(3);
  base.present = kAllFiles;
  base.forecastObservations = true;
  base.stochasticRegressors = 1;
  // The reference is the program's own answer with all switches of the level in place, so this
  // test checks what a switch takes away, not the full set itself.
  const auto all = Offered(base);
  for (const auto& [sw, gone] : cases) {
    auto in = base;
    in.switches[sw] = 0;
    std::set<std::string> expected;
    for (const auto& n : all)
      if (!gone.count(n)) expected.insert(n);
    EXPECT_EQ(Names(Offered(in)), Names(expected)) << "switch " << sw;
  }
}

// The steps share one input object and change only what they need, so a step inherits the settings
// of those before it; moving one can change its meaning.
TEST(PostfitAvailability, DocumentedCases) {
  PostfitAvailabilityInputs in;
  in.switches = Level(3);
  in.present = kAllFiles;
  in.forecastObservations = true;
  in.outputTextPresent = true;
  in.picturePresent = true;
  in.stochasticRegressors = 2;

  // Least squares on cross-section data at the research level.
  in.routeLine = "LINFIT";
  in.dataType = 0;
  // Data type 0 removes the time-series items, among them OptionCommand0, OptionCommand7 and
  // OptionCommand11, although their files and switches are there.
  EXPECT_EQ(Names(Offered(in)),
            Names({"OptionCommand1", "OptionCommand2", "OptionCommand4", "ManualForec", "OptionCommand5",
                   "OptionCommand9", "OptionCommand12", "InfCrit", "ShowOutputFile", "ShowPictures"}));

  // The route as ROUTE.TMP may spell it; the title names it in upper case.
  std::string route;
  // The keyword must come out without the blanks and quotes and in upper case, or the suffix rules
  // would not recognise the route.
  in.routeLine = "  \"linfit-garch\" ";
  in.dataType = 2;
  const auto garch = Offered(in, &route);
  EXPECT_EQ(route, "LINFIT-GARCH");
  EXPECT_EQ(PostfitTitle(route), " Model type: LINFIT-GARCH. What to do next ?");
  EXPECT_TRUE(garch.count("OptionCommand0"));
  for (const char* n : {"OptionCommand3", "OptionCommand10", "OptionCommand7", "OptionCommand5"})
    EXPECT_FALSE(garch.count(n)) << n;

  // An unreadable ROUTE.TMP keeps the route of the last showing.
  in.routeLine.reset();
  in.previousRoute = "CATFIT";
  Offered(in, &route);
  EXPECT_EQ(route, "CATFIT");

  // The information criteria at level 1: not after LINFIT, after LINFIT-ARMA.
  in.switches = Level(1);
  in.routeLine = "LINFIT";
  EXPECT_FALSE(Offered(in).count("InfCrit"));
  in.routeLine = "LINFIT-ARMA";
  EXPECT_TRUE(Offered(in).count("InfCrit"));

  // A discrete model's ICM test needs the model's name exactly as spelled.
  in.switches = Level(3);
  in.dataType = 0;
  in.routeLine = "CATFIT";
  in.icmDiscreteProgramPresent = true;
  in.icmModelLine = "Probit";
  EXPECT_TRUE(Offered(in).count("OptionCommand5"));
  in.icmModelLine = "probit";
  EXPECT_FALSE(Offered(in).count("OptionCommand5"));
}

// The file supplies the caption of a curve item, so two items can end up with the same text.
// HAZARD1.TMP is given "Test for ARCH" here to force that clash.
TEST(PostfitAvailability, CaptionsFromFilesAndTheDispatch) {
  PostfitAvailabilityInputs in;
  in.switches = Level(3);
  in.present = kAllFiles;
  in.routeLine = "HAZFITB";
  in.curveCaptions = {{"HAZARD2.TMP", "Integrated hazard"}, {"HAZARD1.TMP", "Test for ARCH"}};
  PostfitMenu menu;
  (void)ApplyPostfitAvailability(menu, in);
  // The menu's caption carries a leading blank, while the list of offered captions and the lookup
  // by caption work without it.
  EXPECT_EQ(menu["Hazard"].caption, " Integrated hazard");
  const auto captions = menu.OfferedCaptions();
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Integrated hazard"), captions.end());
  EXPECT_EQ(menu.ItemForCaption("Integrated hazard"), "Hazard");
  // Two items with one caption: the earlier in the dispatch order runs.
  EXPECT_EQ(menu.ItemForCaption("Test for ARCH"), "BaselineHazard");
  // Blanks inside a caption do count: with two of them the text no longer finds BaselineHazard.
  EXPECT_EQ(menu.ItemForCaption("Test  for ARCH"), "");

  PostfitMenu gmm;
  in.routeLine = "CURVMOM";
  (void)ApplyPostfitAvailability(gmm, in);
  // The caption of OptionCommand1 depends on the route, so the lookup has to use the text the menu
  // has after the rules were applied.
  EXPECT_EQ(gmm.ItemForCaption("Write GMM moments to input file"), "OptionCommand1");
  EXPECT_EQ(gmm.OfferedCaptions().front(), "Write GMM moments to input file");
}

// Trend terms, recognised by name, do not count, and beside one the intercept "1" drops out too.
// Of x1, the time trend and "1" only x1 is left, giving 1.
TEST(PostfitAvailability, StochasticRegressors) {
  struct Case {
    std::vector<std::string> names;
    int stochastic;
  };
  const std::vector<Case> cases = {
      {{"x1", "x2", "1"}, 3},  // the intercept counts as deterministic only beside a trend term
      {{"x1", "t (time trend)", "1"}, 1},
      {{"Cheb.Pol(1)", "Detr.Cheb.Pol(2)", "1"}, 0},
      {{"x1", "Cheb.Pol(1)"}, 1},
      {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StochasticRegressorCount(c.names), c.stochastic) << c.names.size();
}

TEST(PostfitAvailability, ForecastObservations) {
  auto obs = [](std::vector<ObservationFlag> flags) {
    ObservationFlagsFile f;
    f.flags = std::move(flags);
    // Keeps the labels as many as the flags, so the two lists match entry by entry.
    f.labels.resize(f.flags.size());
    return f;
  };
  // The third value separates an observation in the sample from a valid one outside it. Despite
  // its name, before is also placed after the sample in the cases below.
  const ObservationFlag before{1, 1, 0}, in{1, 1, 1}, invalid{0, 0, 0};
  struct Case {
    ObservationFlagsFile file;
    int dataType;
    int n;
    bool expected;
  };
  // In the last case the only valid observation outside the sample is the third, which n = 2
  // leaves unread; with n = 3 the same flags give true. An invalid observation after the sample
  // does not count.
  const std::vector<Case> cases = {
      {obs({before, in, in}), 2, 3, false},  // on a time series, only after the sample's start
      {obs({before, in, in}), 0, 3, true},   // on cross-section data, anywhere
      {obs({in, in, before}), 2, 3, true},  {obs({in, in, invalid}), 2, 3, false},
      {obs({in, in, before}), 2, 2, false},  // the data set's n bounds the scan
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ForecastObservationsExist(cases[i].file, cases[i].dataType, cases[i].n), cases[i].expected) << i;
}

}  // namespace
}  // namespace tav

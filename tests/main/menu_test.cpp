// The main program's menu as data: the tree and its flattening, the
// availability rules by level, switches and data set, the Miscellaneous
// menu, and the dispatch of captions to commands.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/level_switches.h"
#include "common/session.h"
#include "main/TAVOLIN/menu_availability.h"
#include "main/TAVOLIN/menu_dispatch.h"
#include "main/TAVOLIN/menu_tree.h"

namespace tav {
namespace {

TEST(MenuTree, HasTheDesignedShapeAndFlattensToCodesAndTrimmedCaptions) {
  MenuTree tree;
  int depth[3] = {0, 0, 0};
  for (const auto& item : tree.items()) ++depth[item.depth];
  EXPECT_EQ(depth[0], 8);
  EXPECT_EQ(depth[1], 35);
  EXPECT_EQ(depth[2], 87);

  tree.ResetMenuItems();
  tree["SingleNonpar"].caption = "  Nonparametric  kernel regression ";
  tree.enable("DataAnaSum", false);
  tree.enable("DataAnaPer", false);
  tree.show("DataAnaPer", false);  // hidden wins over disabled
  tree.enable("Tools", false);
  tree.show("Tools", false);  // a top menu is never listed as hidden
  const auto rows = FlattenMenuTree(tree);
  ASSERT_EQ(rows.size(), tree.items().size());
  std::map<std::string, FlatMenuEntry> byName;
  for (size_t i = 0; i < rows.size(); ++i) byName[tree.items()[i].name] = rows[i];
  EXPECT_EQ(byName["DataAnaTab"], (FlatMenuEntry{0, 2, "Make data table"}));
  EXPECT_EQ(byName["DataAnaSum"], (FlatMenuEntry{1, 2, "Make summary statistics"}));
  EXPECT_EQ(byName["DataAnaPer"].state, -1);
  EXPECT_EQ(byName["Tools"].state, 1);
  EXPECT_EQ(byName["SingleNonpar"].caption, "Nonparametric  kernel regression");
  EXPECT_EQ(tree["SingleNonpar"].caption, "Nonparametric  kernel regression");
  EXPECT_EQ(FlattenMenuTree(tree), rows);

  tree.SetLevelCaptions(1);
  EXPECT_EQ(tree["IntermediateChoose"].caption, "Intermediate student level (set)");
  EXPECT_EQ(tree["ResearchChoose"].caption, "Research level");
}

LevelSwitchValues Level(int level) {
  LevelSwitchValues v{};
  if (level == 0) SetNoviceSwitches(v, 9);
  if (level == 1) SetIntermediateSwitches(v);
  if (level == 2) SetAdvancedSwitches(v);
  if (level == 3) SetResearchSwitches(v);
  return v;
}

AvailabilityInputs WithData(int level, int dataType, int k) {
  AvailabilityInputs in;
  in.switches = Level(level);
  in.folder.folderFound = in.folder.dataSetPresent = true;
  in.headerRead = true;
  in.dataType = dataType;
  in.variableCount = k;
  return in;
}

std::set<std::string> Enabled(const AvailabilityInputs& in, const std::set<std::string>& among) {
  MenuTree tree;
  tree.ResetMenuItems();
  ApplyAvailabilityRules(tree, in);
  std::set<std::string> on;
  for (const auto& n : among)
    if (tree[n].enabled && tree[n].visible) on.insert(n);
  return on;
}

const std::set<std::string> kDataAnalysis = {"DataAnaTab",  "DataAnaSum",   "DataAnaDensity1", "DataAnaDensity2",
                                             "DataAnaScat", "DataAnaCor",   "DataAnaAuto",     "DataAnaPlot",
                                             "DataAnaPer",  "DataAnaUnitR", "DataAnaUnitRC"};
const std::set<std::string> kModels = {
    "SingleOLS",      "SingleDiscrete",    "SingleTobit",   "SingleHeckman",  "HazFitA",         "HazFitB",
    "SingleTSLS",     "SingleQuantile",    "SingleNonpar",  "SingleFlexMean", "SingleBoxPick",   "SingleARIMA",
    "SingleGARCH",    "MultipleGMM",       "MultipleVAR",   "VARFOREC",       "MultipleVecRank", "CointBreitung",
    "MultipleNpLink", "MultipleDriftPair", "SingleNLLSRun", "SingleMLRun",    "MultipleNLGMM"};

std::set<std::string> Union(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(MenuAvailability, LevelsOnATimeSeriesWithSeveralVariables) {
  const std::set<std::string> among = Union(kDataAnalysis, kModels);
  const std::set<std::string> level0 = {"DataAnaTab", "DataAnaSum", "DataAnaScat", "DataAnaPlot", "SingleOLS"};
  const std::set<std::string> level1 =
      Union(level0, {"SingleDiscrete", "SingleTSLS", "DataAnaCor", "DataAnaAuto", "DataAnaUnitR"});
  const std::set<std::string> level2 =
      Union(level1, {"SingleTobit", "SingleQuantile", "SingleNLLSRun", "SingleMLRun", "SingleNonpar", "DataAnaDensity1",
                     "SingleARIMA", "SingleGARCH", "SingleBoxPick", "DataAnaPer", "MultipleGMM", "MultipleNLGMM",
                     "MultipleVAR", "VARFOREC", "MultipleVecRank", "CointBreitung"});
  const std::set<std::string> level3 =
      Union(level2, {"MultipleDriftPair", "MultipleNpLink", "DataAnaUnitRC", "DataAnaDensity2", "SingleFlexMean"});
  EXPECT_EQ(Enabled(WithData(0, 2, 3), among), level0);
  EXPECT_EQ(Enabled(WithData(1, 2, 3), among), level1);
  EXPECT_EQ(Enabled(WithData(2, 2, 3), among), level2);
  EXPECT_EQ(Enabled(WithData(3, 2, 3), among), level3);
}

TEST(MenuAvailability, DataSetRulesAtTheResearchLevel) {
  struct Case {
    const char* what;
    AvailabilityInputs in;
    std::set<std::string> among, expected;
  };
  AvailabilityInputs none;
  none.switches = Level(3);
  AvailabilityInputs unread = WithData(3, 2, 3);
  unread.headerRead = false;
  const std::set<std::string> input = {"MenuInputRecode", "MenuInputRen",     "MenuInputDel", "FreqShift",
                                       "MenuInputFor",    "MenuInputArrange", "MenuInputReo"};
  const std::set<std::string> other = {"Quit2", "CurInputFileComments", "CurInputFileShow", "MatrixRun", "Wiener"};
  const std::vector<Case> cases = {
      {"cross-section, one variable",
       WithData(3, 0, 1),
       kModels,
       {"SingleOLS", "SingleDiscrete", "SingleTobit", "SingleHeckman", "SingleTSLS", "SingleQuantile", "SingleNLLSRun",
        "SingleMLRun", "MultipleNLGMM"}},
      {"monthly",
       WithData(3, 3, 2),
       input,
       {"MenuInputRecode", "MenuInputRen", "MenuInputDel", "FreqShift", "MenuInputFor", "MenuInputArrange"}},
      {"quarterly",
       WithData(3, 2, 2),
       input,
       {"MenuInputRecode", "MenuInputRen", "MenuInputDel", "MenuInputFor", "MenuInputArrange"}},
      {"cross-section",
       WithData(3, 0, 2),
       input,
       {"MenuInputRecode", "MenuInputRen", "MenuInputDel", "MenuInputArrange", "MenuInputReo"}},
      {"no data",
       none,
       Union(Union(kModels, kDataAnalysis), Union(input, other)),
       {"CurInputFileShow", "MatrixRun", "Wiener"}},
      {"header unreadable", unread, Union(kModels, other), {"Quit2", "CurInputFileShow", "MatrixRun", "Wiener"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Enabled(c.in, c.among), c.expected) << c.what;
}

TEST(MenuAvailability, SwitchesOutputFilesAndInstallation) {
  AvailabilityInputs in = WithData(3, 2, 3);
  in.switches[TwoStageLeastSquares] = 0;
  in.switches[CensoredModels] = 0;
  in.switches[OutOfSampleForecasting] = 0;
  in.folder.outputPresent = true;
  in.ownWorkFolder = true;
  MenuTree tree;
  tree.ResetMenuItems();
  ApplyAvailabilityRules(tree, in);
  for (const char* n : {"SingleTSLS", "SingleTobit", "MenuInputFor", "OutputPlot", "LibSetup"})
    EXPECT_FALSE(tree[n].enabled) << n;
  for (const char* n : {"OutputNotepad", "OutputErase", "LibSetupAbout"}) EXPECT_TRUE(tree[n].enabled) << n;
  for (const char* n : {"SuitePatch", "SuitePatchTours", "SuitePatchBar", "RunFromCD", "MyStuff"})
    EXPECT_FALSE(tree[n].visible) << n;

  in.ownWorkFolder = false;
  in.upgradeFolderWritable = false;
  in.portableCopyPresent = true;  // without any uninstall log
  tree.ResetMenuItems();
  ApplyAvailabilityRules(tree, in);
  EXPECT_TRUE(tree["RunFromCD"].visible);
  EXPECT_TRUE(tree["LibSetup"].enabled);
  EXPECT_FALSE(tree["SuitePatch"].visible);
}

TEST(MiscellaneousMenu, OffersListedProgramsAtTheResearchLevelOnly) {
  MiscellaneousInputs in;
  in.researchOn = in.aboutFilePresent = in.listPresent = true;
  in.dataSetPresent = true;
  in.dataType = 0;
  in.records = {{"CROSS", "Cross-section tool", 0},
                {"SERIES", "Series tool", 1},
                {"NEVER", "Never tool", 2},
                {"../bin/sh", "Escape", 0},
                {"sub/PROG", "Nested", 0},
                {"SHADOW", "Linear regression models", 0},
                {"ABOUTX", "About miscellaneous modules", 0}};
  MenuTree tree;
  tree.ResetMenuItems();
  auto programs = BuildMiscellaneousMenu(tree, in);
  EXPECT_TRUE(tree["MyStuff"].visible);
  EXPECT_TRUE(tree["MiscellaneousBar"].visible);
  EXPECT_EQ(programs[0], "CROSS");
  EXPECT_TRUE(tree["Miscellaneous1"].enabled);
  EXPECT_FALSE(tree["Miscellaneous2"].enabled) << "a time-series program on cross-section data";
  EXPECT_FALSE(tree["Miscellaneous3"].enabled) << "kind 2 is never enabled";
  for (int k = 4; k <= 7; ++k) {
    EXPECT_FALSE(tree["Miscellaneous" + std::to_string(k)].visible) << k;
    EXPECT_EQ(programs[k - 1], "") << k;
  }
  // A refused caption never reaches the dispatcher ahead of the built-in item.
  const int row = FindDispatchRow(tree, "Linear regression models");
  ASSERT_GE(row, 0);
  EXPECT_EQ(DispatchTable()[row].item, std::string("SingleOLS"));

  // Below the research level, or without the description, nothing is shown;
  // without the list only the description.
  for (auto [research, about, list] : {std::tuple{false, true, true}, {true, false, true}, {true, true, false}}) {
    in.researchOn = research;
    in.aboutFilePresent = about;
    in.listPresent = list;
    programs = BuildMiscellaneousMenu(tree, in);
    EXPECT_EQ(tree["MyStuff"].visible, research && about);
    EXPECT_EQ(tree["AboutMiscellaneous"].visible, true);
    EXPECT_FALSE(tree["MiscellaneousBar"].visible);
    EXPECT_FALSE(tree["Miscellaneous1"].visible);
    EXPECT_EQ(tree["Miscellaneous1"].caption, "Prog1");
  }
}

TEST(MenuDispatch, EveryCaptionReachesItsCommand) {
  MenuTree tree;
  tree.ResetMenuItems();
  const auto& rows = DispatchTable();
  EXPECT_EQ(rows.size(), 108u);
  std::set<std::string> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(tree.has(rows[i].item)) << rows[i].item;
    EXPECT_TRUE(seen.insert(rows[i].item).second) << rows[i].item;
    const std::string caption = tree[rows[i].item].caption;
    if (caption.rfind("Prog", 0) == 0) continue;  // Miscellaneous placeholders
    EXPECT_EQ(FindDispatchRow(tree, caption), static_cast<int>(i)) << caption;
  }
  const std::map<std::string, std::string> launches = {{"Linear regression models", "LINFIT"},
                                                       {"Scatter diagram", "Scatter"},
                                                       {"Nonparametric  kernel regression", "SMOOTHFIT"},
                                                       {"VAR forecasting", "MULTIPRED"},
                                                       {"Tours", "TOURS"},
                                                       {"About sending me e-mails regarding Tavolin", "CONTACT"},
                                                       {"View bitmap files", "IMGSHOW"}};
  for (const auto& [caption, program] : launches) {
    const int row = FindDispatchRow(tree, caption);
    ASSERT_GE(row, 0) << caption;
    EXPECT_EQ(rows[row].command, MenuCommand::Launch);
    EXPECT_EQ(rows[row].argument, program);
  }
  for (const char* nothing : {"Matrix Tools", "Nonparametric kernel regression", "Get data", "-", "File", ""})
    EXPECT_EQ(FindDispatchRow(tree, nothing), -1) << nothing;
  EXPECT_EQ(FindDispatchRow(tree, "Research level"), -1) << "the caption in force is \"Research level (set)\"";
  EXPECT_EQ(rows[FindDispatchRow(tree, "Choose a Tavolin data file in space delimited text format")].disables,
            std::string("StartupDirChange"));
}

}  // namespace
}  // namespace tav

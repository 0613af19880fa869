/*
 * Builds the program's menu from a constant list and keeps it as a flat vector in design order. No
 * parent links are stored: position and depth alone tell which sub-items belong to which item.
 * Code elsewhere reaches an item by its control name, while a chosen line comes back as a caption,
 * so the captions held here must match the ones drawn. FlattenMenuTree keeps the two in step by
 * writing each trimmed caption back into the tree before copying it into a row. A change to a flag
 * or caption after that shows up only in a newly flattened copy.
 */
#include "main/TAVOLIN/menu_tree.h"

#include <stdexcept>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

// One row of the design list. The constructor copies the literals into strings, so later caption
// changes never touch the list itself.
struct Node {
  const char* name;
  // Some captions begin with a blank, as in " Tobit models" or " -". The blank stays until
  // ResetMenuItems or FlattenMenuTree trims it; only then does " -" become the plain "-" of a
  // separator.
  const char* caption;
  // An item belongs to the nearest earlier row of smaller depth: "Novice0" (2) goes under
  // "NoviceChoose" (1), and that one under "Levels" (0). Moving a row therefore moves it to
  // another menu.
  int depth;
};

// Depth-first design order: a top menu, then each of its items, each item
// directly followed by its own sub-items.
constexpr Node kDesign[] = {
    {"Help", "Help", 0},
    {"Levels", "Level", 0},
    {"NoviceChoose", "Novice student level", 1},
    {"Novice0", "Bivariate least squares regression only", 2},
    {"Novice1", "+ t-values, R-square, TSS, RSS, standard error", 2},
    {"Novice2", "+ Out-of-sample forecasting", 2},
    {"Novice3", "+ Multivariate least squares regression. Variance matrix", 2},
    {"Novice4", "+ Lagged dependent and/or independent variables", 2},
    {"Novice5", "+ Dummy variables (as regressors)", 2},
    {"Novice6", "+ Breusch-Pagan heteroskedasticity test", 2},
    {"Novice7", "+ Heteroskedasticity consistent t-values", 2},
    {"Novice8", "+ Jarque-Bera/Salmon-Kiefer normality test", 2},
    {"Novice9", "+ Durbin-Watson autocorrelation test", 2},
    {"Novice10", "All of the above", 2},
    {"IntermediateChoose", "Intermediate student level", 1},
    {"AdvancedChoose", "Advanced student level", 1},
    {"ResearchChoose", "Research level (set)", 1},
    {"Start", "File", 0},
    {"CurrentData", "Current data", 1},
    {"NumberSetting", "Number setting of your system", 2},
    {"CurrentDir", "Current start-up folder", 2},
    {"CurInputFileShow", "Show current input file", 2},
    {"CurInputFileComments", "Edit input file comments", 2},
    {"DataBaseRun", "View or edit the Tavolin database", 2},
    {"StartupDirChange", "Get data", 1},
    {"ExcelFileRun", "Choose a data file in CSV format", 2},
    {"StartupDirChangeRun", "Choose a Tavolin data file in space delimited text format", 2},
    {"ArtData", "Create artificial data", 2},
    {"InputDataBase", "Choose data from the Tavolin database", 2},
    {"ContinuePrevious", "Continue with a previous session", 2},
    {"InputOutput", "-", 1},
    {"Tour", "How to get data", 1},
    {"Menu", "Menu", 0},
    {"CurInputFile", "Input", 1},
    {"MenuInputRecode", "Transform variables", 2},
    {"MenuInputRen", "Rename variables", 2},
    {"MenuInputDel", "Delete variables", 2},
    {"FreqShift", "Convert monthly time series to quarterly", 2},
    {"MenuInputFor", "Prepare time series for forecasting", 2},
    {"MenuInputArrange", "Reorder variables", 2},
    {"MenuInputReo", "Reorder cross-section observations", 2},
    {"Output", "Output", 1},
    {"OutputNotepad", "View output text file", 2},
    {"OutputErase", "Erase output text file", 2},
    {"OutputPlot", "View bitmap files", 2},
    {"DataAna", "Data analysis", 1},
    {"DataAnaTab", " Make data table", 2},
    {"DataAnaSum", " Make summary statistics", 2},
    {"DataAnaDensity1", " Normal kernel density estimation", 2},
    {"DataAnaDensity2", " Vanter's SMINK density estimation", 2},
    {"DataAnaScat", " Scatter diagram", 2},
    {"DataAnaCor", " Correlation matrix", 2},
    {"DataAnaAuto", " Auto/Cross correlations", 2},
    {"DataAnaPlot", " Plot time series", 2},
    {"DataAnaPer", " Periodogram", 2},
    {"DataAnaUnitR", " Unit root tests (root 1)", 2},
    {"DataAnaUnitRC", " Vanter's test for complex unit roots", 2},
    {"Single", "Single equation models", 1},
    {"SingleOLS", " Linear regression models", 2},
    {"SingleDiscrete", " Discrete dependent variable models", 2},
    {"SingleTobit", " Tobit models", 2},
    {"SingleHeckman", " Sample selection (cross-section) models", 2},
    {"HazFitA", " Right-censored proportional hazard models", 2},
    {"HazFitB", " Interval-censored proportional hazard models", 2},
    {"SingleTSLS", " Two-stage least squares models", 2},
    {"SingleQuantile", " Quantile regression models", 2},
    {"SingleNonpar", " Nonparametric  kernel regression", 2},
    {"SingleFlexMean", " Vanter's nonparametric SMINK regression", 2},
    {"SingleBoxPick", " ARIMA model selection via information criteria", 2},
    {"SingleARIMA", " ARIMA estimation and forecasting", 2},
    {"SingleGARCH", " (G)ARCH estimation and testing", 2},
    {"Multiple", "Multiple equations models", 1},
    {"MultipleGMM", " Linear general method of moments (GMM)", 2},
    {"MultipleVAR", " VAR innovation response analysis", 2},
    {"VARFOREC", " VAR forecasting", 2},
    {"MultipleVecRank", " Johansen's cointegration analysis", 2},
    {"CointBreitung", " Breitung's nonparametric cointegration test", 2},
    {"MultipleNpLink", " Vanter's nonparametric cointegration test", 2},
    {"MultipleDriftPair", " Vanter's nonlinear cotrending analysis", 2},
    {"NonLinear", "User-defined nonlinear models", 1},
    {"SingleNLLSRun", " Nonlinear regression", 2},
    {"SingleMLRun", " Maximum likelihood", 2},
    {"MultipleNLGMM", " Nonlinear general method of moments", 2},
    {"MyStuff", "Miscellaneous modules", 1},
    {"AboutMiscellaneous", " About miscellaneous modules", 2},
    {"MiscellaneousBar", " -", 2},
    {"Miscellaneous1", " Prog1", 2},
    {"Miscellaneous2", " Prog2", 2},
    {"Miscellaneous3", " Prog3", 2},
    {"Miscellaneous4", " Prog4", 2},
    {"Miscellaneous5", " Prog5", 2},
    {"Miscellaneous6", " Prog6", 2},
    {"Miscellaneous7", " Prog7", 2},
    {"Miscellaneous8", " Prog8", 2},
    {"Miscellaneous9", " Prog9", 2},
    {"Tours", "Tours", 0},
    {"Tools", "Tools", 0},
    {"Teaching", "Teaching tools", 1},
    {"Convergence", " Convergence in probability and distribution", 2},
    {"Power_t_test", " Power of the t-test", 2},
    {"BivariateNormal", " Plot the bivariate normal density", 2},
    {"Wiener", " Dancing Wiener processes", 2},
    {"Spurious", " Spurious regression", 2},
    {"DistributionTools", "Distribution tools", 1},
    {"Binomial", " Discrete distributions", 2},
    {"DistributionRun", " Continuous distributions", 2},
    {"MatrixRun", "Matrix tools", 1},
    {"FileView", "Plot a function", 1},
    {"MicrosoftExcel", "Spreadsheet tools", 1},
    {"FindExcel", "Find and/or open a spreadsheet program", 2},
    {"SheetCut", "Take a subsample from a CSV file", 2},
    {"RunFromCD", "Make a Tavolin stand-alone version", 1},
    {"LibSetupAbout", " About running Tavolin from CD or USB drive", 2},
    {"LibSetup", " Prepare the CD or USB drive", 2},
    {"WWW", "WWW", 0},
    {"WWWMail", "About sending me e-mails regarding Tavolin", 1},
    {"AboutMe2", "My home page", 1},
    {"WWWTL", "Tavolin web site at DNU", 1},
    {"WWWCheckUpgrades", "Check for upgrades", 1},
    {"WWWTLColombia", "Tavolin mirror site in Colombia", 1},
    {"WWWTLBrazil", "Tavolin mirror site in Brazil", 1},
    {"WWWPap", "Download my papers", 1},
    {"WWWLectures", "Download my lecture notes", 1},
    {"WWWDNUECON", "DNU Economics Department", 1},
    {"SuitePatchBar", "-", 1},
    {"SuitePatch", "Upgrade Tavolin to the latest version", 1},
    {"SuitePatchTours", "Upgrade the Tavolin guided tours", 1},
    {"Quit", "Exit", 0},
    {"Quit1", "Just exit", 1},
    {"Quit2", "Remove TAVOLIN.DAT and exit", 1},
};

}  // namespace

// Copies the design in order. The visible flag comes from the depth: "Help" (0) starts with false,
// "NoviceChoose" (1) with true. For a top menu that value has no effect on the flattened rows.
MenuTree::MenuTree() {
  for (const Node& n : kDesign) items_.push_back({n.name, n.caption, n.depth, true, n.depth > 0});
}

// Compares names one by one, case included, and returns the item itself, so writing through the
// reference changes the tree. The reference stays good only while nothing is added to or removed
// from items().
MenuItem& MenuTree::operator[](std::string_view name) {
  for (auto& item : items_)
    if (item.name == name) return item;
  // The view is turned into a string first, because a literal and a string_view cannot be joined
  // with +.
  throw std::out_of_range("no menu item " + std::string(name));
}

// Reuses the search above. Casting const away does no harm here, since that search only reads and
// the result goes out as const again.
const MenuItem& MenuTree::operator[](std::string_view name) const { return const_cast<MenuTree&>(*this)[name]; }

// For names that may be absent: the same search as operator[], but answering false where that one
// throws.
bool MenuTree::has(std::string_view name) const {
  for (const auto& item : items_)
    if (item.name == name) return true;
  return false;
}

// Resets the flags and trims, but does not bring back the design captions: a caption changed
// since, or a " (set)" mark, stays as it is.
void MenuTree::ResetMenuItems() {
  for (auto& item : items_) {
    item.enabled = true;
    item.visible = true;
    item.caption = Trimmed(item.caption);
  }
}

// Rebuilds each caption from its plain text, so marks cannot pile up and the old one vanishes.
// With userLevel 1 the second item becomes "Intermediate student level (set)" and the other three
// are plain, including "Research level", which carries the mark in the design list.
void MenuTree::SetLevelCaptions(int userLevel) {
  for (int i = 0; i < 4; ++i)
    (*this)[kLevelItems[i]].caption = std::string(kLevelCaptions[i]) + (i == userLevel ? " (set)" : "");
}

// Gives one row per item, hidden ones included, so row i always stands for items()[i].
std::vector<FlatMenuEntry> FlattenMenuTree(MenuTree& tree) {
  std::vector<FlatMenuEntry> rows;
  rows.reserve(tree.items().size());
  for (auto& item : tree.items()) {
    // Hidden wins over disabled: an item at depth 1 that is both gets -1, not 1. A disabled top
    // menu gets 1 whatever its visible flag says.
    int state = item.enabled ? 0 : 1;
    // Top menus are hidden by design; only their enabled flag counts.
    if (item.depth > 0 && !item.visible) state = -1;
    // Trimmed in the tree too, because a command is found by comparing the chosen caption exactly
    // with the item's current one. If only the row were trimmed, "Tobit models" would not match "
    // Tobit models".
    item.caption = Trimmed(item.caption);
    rows.push_back({state, item.depth, item.caption});
  }
  return rows;
}

}  // namespace tav

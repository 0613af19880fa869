// Textbook examples as a student brings them: a data set of R's AER package
// or of statsmodels, written with write.csv or pandas' to_csv by the
// reference scripts of tests/reference/semester/ beside the values they
// computed from it, imported through SHEETLOAD's forms with the default
// answers into a start-up folder of its own, and run through the programs'
// forms; every printed estimate, standard error, t-value, p-value and
// statistic equals the reference to the digits printed.
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/multidyn_script.h"
#include "tests/e2e/selection_script.h"
#include "tests/e2e/vecrank_script.h"
#include "tests/support/reference_tables.h"
#include "text/core/numtext.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// A number as the text prints it, with the unit of its last printed digit.
struct Printed {
  std::string text;
  double value = 0;
  double unit = 0;
};

// A cell of a printed line read as a number: brackets, parentheses and the
// mark of a tested parameter stripped; nullopt for a cell that is no number.
std::optional<Printed> PrintedNumber(std::string cell) {
  if (cell.size() > 3 && cell.compare(cell.size() - 3, 3, "(*)") == 0) cell.resize(cell.size() - 3);
  while (!cell.empty() && (cell.front() == '(' || cell.front() == '[')) cell.erase(0, 1);
  while (!cell.empty() && (cell.back() == ')' || cell.back() == ']' || cell.back() == ',')) cell.pop_back();
  if (cell.empty() || cell.find_first_not_of("+-0123456789.E") != std::string::npos ||
      cell.find_first_of("0123456789") == std::string::npos)
    return std::nullopt;
  const NumberReading r = ReadNumber(cell);
  if (!r.valid) return std::nullopt;
  const size_t e = cell.find('E');
  const std::string mantissa = cell.substr(0, e);
  const size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::stoi(cell.substr(e + 1));
  return Printed{cell, r.value, std::pow(10.0, exponent - decimals)};
}

std::vector<Printed> NumbersOf(const std::string& text) {
  std::vector<Printed> numbers;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const size_t end = text.find(' ', at);
    if (auto p = PrintedNumber(text.substr(at, end == std::string::npos ? std::string::npos : end - at)))
      numbers.push_back(*p);
    at = end;
  }
  return numbers;
}

// A line of the results: the first line from where the last one was found
// on that begins with label (after its leading blanks) and prints at least as many numbers as refs
// names (an empty label: the next line that prints any; no refs: the line
// of a text that has to be there), whose first numbers after the label are
// the references refs.
struct Row {
  std::string label;
  std::vector<std::string> refs;
  double rel = 0;  // a relative gap beyond the printed digits that the test states
};
std::vector<Row> Then(std::vector<Row> a, const std::vector<Row>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The printed value equals the reference rounded to the printed digits
// (half a unit of the last digit, and a hair for the binary fractions).
::testing::AssertionResult PrintedAs(const Printed& p, double expected, double rel) {
  if (std::fabs(p.value - expected) <= 0.5 * p.unit * (1 + 1e-9) + (1e-12 + rel) * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << p.text << " is not " << expected << " to its printed digits";
}

void ExpectRows(const std::string& session, const std::vector<Row>& rows, const std::map<std::string, double>& ref) {
  std::vector<std::string> lines;
  for (size_t at = 0; at <= session.size();) {
    const size_t end = session.find("\r\n", at);
    lines.push_back(session.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  size_t next = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label.empty() ? row.refs.front() : row.label);
    const size_t wanted = row.label.empty() ? std::max<size_t>(row.refs.size(), 1) : row.refs.size();
    std::vector<Printed> numbers;
    for (; next < lines.size(); ++next) {
      const size_t from = lines[next].find_first_not_of(' ');
      if (from == std::string::npos || lines[next].compare(from, row.label.size(), row.label) != 0) continue;
      numbers = NumbersOf(lines[next].substr(from + row.label.size()));
      if (numbers.size() >= wanted) break;
    }
    ASSERT_LT(next, lines.size()) << "no line " << row.label << " after the last one found in\n" << session;
    for (size_t j = 0; j < row.refs.size(); ++j) {
      ASSERT_TRUE(ref.count(row.refs[j])) << row.refs[j];
      EXPECT_TRUE(PrintedAs(numbers[j], ref.at(row.refs[j]), row.rel)) << row.refs[j] << " in: " << lines[next];
    }
    ++next;
  }
}

// The rows of least squares' table and summary for parameters 1..k (the
// intercept last) under the reference names of prefix.
std::vector<Row> LeastSquaresRows(const std::string& prefix, int k) {
  std::vector<Row> rows;
  for (int j = 1; j <= k; ++j) {
    const std::string s = std::to_string(j);
    rows.push_back({"b(" + s + ")", {prefix + "_b" + s, prefix + "_t" + s, prefix + "_hct" + s}});
    rows.push_back({"", {prefix + "_se" + s, prefix + "_hcse" + s}});
    rows.push_back({"", {prefix + "_p" + s, prefix + "_hcp" + s}});
  }
  // The conventions the numbers rest on, named where they are printed.
  rows.push_back({"Its middle matrix is divided by n - k, not n (HC1).", {}});
  rows.push_back({"3: The two-sided p-values are based on the normal approximation.", {}});
  const std::vector<std::pair<std::string, std::string>> summary = {{"Effective sample size (n):", "n"},
                                                                    {"Variance of the residuals:", "s2"},
                                                                    {"Standard error of the residuals (SER):", "ser"},
                                                                    {"Residual sum of squares (RSS):", "rss"},
                                                                    {"Total sum of squares (TSS):", "tss"},
                                                                    {"R-square:", "r2"},
                                                                    {"Adjusted R-square:", "adjr2"},
                                                                    {"Overall F test:", "f"},
                                                                    {"p-value =", "fp"},
                                                                    {"Jarque-Bera/Kiefer-Salmon test =", "jb"},
                                                                    {"p-value =", "jbp"},
                                                                    {"Breusch-Pagan test =", "bp"},
                                                                    {"Form: the original one,", ""},
                                                                    {"p-value =", "bpp"},
                                                                    {"Akaike:", "aic"},
                                                                    {"Hannan-Quinn:", "hq"},
                                                                    {"Schwarz:", "sc"}};
  for (const auto& [label, name] : summary)
    rows.push_back({label, name.empty() ? std::vector<std::string>{} : std::vector<std::string>{prefix + "_" + name}});
  return rows;
}

// The rows of a maximum likelihood table of CATFIT: estimate, s.e., t and p.
std::vector<Row> LikelihoodRows(const std::string& prefix, int k) {
  std::vector<Row> rows;
  for (int j = 1; j <= k; ++j) {
    const std::string s = std::to_string(j);
    rows.push_back({"b(" + s + ")", {prefix + "_b" + s, prefix + "_se" + s, prefix + "_t" + s, prefix + "_p" + s}});
  }
  rows.push_back({"[The two-sided p-values are based on the normal approximation]", {}});
  return rows;
}

// The selection of the data set's variables at the indices given (the
// first the dependent one), the whole sample, every other one a regressor
// and the intercept, up to the model's Continue.
std::vector<std::string> Model(const std::vector<int>& variables) {
  return Join(WholeSampleOf(variables),
              {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form SelvarYInfo",
               "mouse-click Command1", "form SelVarX", "mouse-click Command1", "form SelectConstants",
               "mouse-click Command4", "form ModelForY1", "mouse-click Command2"});
}

class SemesterRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("SHEETLOAD"), "SHEETLOAD");
    WriteResearchGlobals();
    InstallPostfitStub();
    fs::create_directories(root + "/csv");
  }

  // The exported file imported with the default answers (a cross-section,
  // or quarterly from the year and quarter given) and installed in a new
  // start-up folder, which becomes the data folder of the runs that follow.
  void Import(const std::string& file, const std::string& year = "", const std::string& quarter = "") {
    const std::string csv = root + "/csv/" + file;
    fs::copy_file(ReferencePath("semester", file), csv);
    std::vector<std::string> lines{"form CSV0", "mouse-click Command1", "form FindFile", "mouse-click OK"};
    for (const auto& part : fs::path(csv).parent_path().relative_path())
      lines.insert(lines.end(), {"pick Dir1 " + part.string(), "dblclick Dir1"});
    lines.insert(lines.end(), {"pick List1 " + csv, "dblclick List1", "form CSVDataType"});
    if (year.empty())
      lines.push_back("click Option1");
    else
      lines.insert(lines.end(), {"click Option3", "type Frame3Text1 " + year, "click Frame3Command1",
                                 "type Frame3Text1 " + quarter, "click Frame3Command1", "click Frame3Command3"});
    const std::string folder = fs::path(file).stem().string();
    lines = Join(lines, {"click Command3", "form CSV1", "click Frame1Command1", "expect Label0 Done", "click Command2",
                         "form CheckInput", "click Command1", "form AboutStartFolder", "click Command2",
                         "form StartupDir", "type Text1 " + folder, "click Command4", "click Command1"});
    const auto run = Run("SHEETLOAD", lines);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    dataFolder = start + "/" + folder + "/TAVOLIN.DAT";
    ASSERT_TRUE(Exists(dataFolder + "/INPUT1.RAN"));
  }

  void RunThrough(const std::string& program, const std::vector<std::string>& lines) {
    if (!Exists(mainFolder + "/" + program)) InstallProgram(MainFolderProgram(program), program);
    const auto run = Run(program, lines);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
};

// California's test scores (write.csv): on the student-teacher ratio, then
// with spending and the English learners' share and POSTFIT's Wald test
// that the ratio and spending do not matter, with both variance matrices.
TEST_F(SemesterRun, CaliforniaTestScoresByLeastSquaresAndAWaldTest) {
  const auto ref = ReferenceValueTable("semester", "aer_examples.csv");
  Import("caschools.csv");
  // write.csv's row names are left out: the variables are 0 to 3.
  RunThrough("LINFIT", Join(Model({0, 1}), {"form LINFITResults", "click Command2"}));
  ExpectRows(Data("OUTPUT.TMP"), LeastSquaresRows("cas1", 2), ref);

  RunThrough("LINFIT", Join(Model({0, 1, 2, 3}), {"form LINFITResults", "click Command1"}));
  InstallProgram(MainFolderProgram("POSTFIT"), "POSTFIT");
  RunThrough("POSTFIT", {"form FPostfit", "mouse-click Command2",
                         "equals MenuLabel1(3) Wald test of linear parameter restrictions", "mouse-click MenuLabel1(3)",
                         "form SWaldT3", "dblclick List1 0", "dblclick List1 1", "click Command1", "click Command2",
                         "form FPostfit", "click Command5", "click Command3"});
  ExpectRows(Data("OUTPUT.TMP"),
             Then(LeastSquaresRows("cas3", 4), {{"Wald test:", {"cas3_wald"}},
                                                {"p-value =", {"cas3_waldp"}},
                                                {"Wald test:", {"cas3_hcwald"}},
                                                {"p-value =", {"cas3_hcwaldp"}}}),
             ref);
}

// US consumption (USMacroG, write.csv, quarterly from 1950:1) on its own
// lag and disposable income: the lag forms and the time series' Durbin-Watson
// statistic.
TEST_F(SemesterRun, ConsumptionOnItsLagAndIncome) {
  const auto ref = ReferenceValueTable("semester", "aer_examples.csv");
  Import("usmacro.csv", "1950", "1");
  RunThrough("LINFIT", Join(WholeSampleOf({0, 1}),
                            {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form SelvarYInfo",
                             "mouse-click Command1", "form SelVarX", "mouse-click Command1",
                             // LAG1[consumption], then dpi unlagged.
                             "form SelectLags", "equals List1 LAG1[consumption]", "dblclick List1 0", "click Command1",
                             "equals List1 dpi", "dblclick List1 0", "click Command1", "form SelectConstants",
                             "mouse-click Command4", "form ChebishevPol", "click Command3", "form ModelForY1",
                             "mouse-click Command2", "form LINFITResults", "click Command2"}));
  const std::string session = Data("OUTPUT.TMP");
  ExpectRows(session, LeastSquaresRows("cons", 3), ref);
  ExpectRows(session, {{"Durbin-Watson test =", {"cons_dw"}}}, ref);
}

// The return to education of working women (mroz, write.csv): education
// instrumented by the father's, through IVFIT's choices.
TEST_F(SemesterRun, ReturnToEducationByTwoStageLeastSquares) {
  const auto ref = ReferenceValueTable("semester", "aer_examples.csv");
  Import("mroz.csv");
  RunThrough("IVFIT", Join(Model({0, 1, 3}), {"form F2SLS3", "dblclick List2 0", "click Command1", "dblclick List3 0",
                                              "click Command1", "click Command1", "form F2SLS5", "click Command2"}));
  ExpectRows(Data("OUTPUT.TXT"),
             {{"education", {"iv_b1", "iv_t1"}},
              {"", {"iv_p1"}},
              {"1 ", {"iv_b2", "iv_t2"}},
              {"", {"iv_p2"}},
              {"Standard error of the residuals =", {"iv_ser"}},
              {"Residual sum of squares (RSS) =", {"iv_rss"}},
              {"Total sum of squares (TSS) =", {"iv_tss"}},
              {"R-square =", {"iv_r2"}},
              {"Adjusted R-square =", {"iv_adjr2"}},
              {"Effective sample size (n) =", {"iv_n"}},
              {"and variance matrix:", {}},
              {"", {"iv_v11", "iv_v12"}},
              {"", {"iv_v12", "iv_v22"}}},
             ref);
}

// Grades after a new teaching method (spector, pandas): logit and probit.
TEST_F(SemesterRun, GradesByLogitAndProbit) {
  const auto ref = ReferenceValueTable("semester", "statsmodels_examples.csv");
  Import("spector.csv");
  for (const auto& [model, at] : std::vector<std::pair<std::string, std::string>>{{"logit", "0"}, {"probit", "1"}}) {
    SCOPED_TRACE(model);
    // pandas' index is left out; GRADE, the last, is the dependent variable.
    RunThrough("CATFIT",
               Join(Model({3, 0, 1, 2}), {"form CATFITMENUS", "mouse-dblclick List2 " + at, "form CATFITMENUS",
                                          "equals Label0  Estimation results:", "mouse-click Done"}));
    ExpectRows(Data("OUTPUT.TMP"),
               Then(LikelihoodRows(model, 4), {{"Log likelihood:", {model + "_ll"}},
                                               {"Akaike:", {model + "_aic"}},
                                               {"Hannan-Quinn:", {model + "_hq"}},
                                               {"Schwarz:", {model + "_sc"}}}),
               ref);
  }
}

// Trips to a lake (RecreationDemand, write.csv) by a Poisson model: the
// log-likelihood printed is the part that depends on the parameters, and
// the text says so.
TEST_F(SemesterRun, TripsByAPoissonModel) {
  const auto ref = ReferenceValueTable("semester", "aer_examples.csv");
  Import("recreation.csv");
  RunThrough("CATFIT", Join(Model({0, 1, 2, 3, 4, 5, 6, 7}),
                            {"form CATFITMENUS", "equals List2 Poisson", "mouse-dblclick List2 0", "form CATFITMENUS",
                             "equals Label0  Estimation results:", "mouse-click Done"}));
  const std::string session = Data("OUTPUT.TMP");
  ExpectRows(session,
             Then(LikelihoodRows("pois", 8), {{"Log likelihood (*):", {"pois_ll_kernel"}},
                                              {"Sample size (n):", {"pois_n"}},
                                              {"(*) Only the part that depends on the parameters", {}},
                                              {"Akaike:", {"pois_aic"}},
                                              {"Hannan-Quinn:", {"pois_hq"}},
                                              {"Schwarz:", {"pois_sc"}},
                                              {"Result: alpha =", {"pois_alpha", "pois_alpha_t"}}}),
             ref);
}

// Food expenditure on income (engel, pandas): the median regression, its
// t-values by the density at zero whose window the text states.
TEST_F(SemesterRun, FoodExpenditureByTheMedianRegression) {
  const auto ref = ReferenceValueTable("semester", "statsmodels_examples.csv");
  Import("engel.csv");
  RunThrough("QUANTILE", Join(Model({1, 0}), {"form Quantile4", "mouse-click Command3", "form Quantile5",
                                              "mouse-click Command1", "visible Command4 1", "mouse-click Command4",
                                              "form Quantile6", "mouse-click Command3"}));
  ExpectRows(Data("OUTPUT.TMP"),
             {{"X(1) = income", {"median_b1", "median_t1", "median_p1"}},
              // The linear program hands its coefficients over in single
              // precision, as the suite keeps them, and the intercept is
              // printed to the seven digits that carries.
              {"X(2) = 1", {"median_b2", "median_t2", "median_p2"}},
              {"LAD/n =", {"median_lad"}},
              {"Number of positive residuals:", {"median_positive"}},
              {"c = 1 and s =", {"median_s"}},
              {"s: the smaller of the residuals' standard deviation", {}}},
             ref);
}

// US real output (macrodata, pandas, quarterly from 1959:1): the ADF test
// with a constant, a trend and four lagged differences.
TEST_F(SemesterRun, OutputByTheAugmentedDickeyFullerTest) {
  const auto ref = ReferenceValueTable("semester", "statsmodels_examples.csv");
  Import("macro_levels.csv", "1959", "1");
  fs::copy_file(MainFolderProgram("TAVOLIN.DB3"), mainFolder + "/TAVOLIN.DB3");
  RunThrough("PERSTEST",
             Join(WholeSampleOf({0}),
                  {"form UnitRMenu",       "mouse-click Command1", "form UnitRMenuADF",    "mouse-click Test3",
                   "form URTest1",         "mouse-click Command3", "visible Text4 1",      "keyboard Text4 4",
                   "mouse-click Command5", "equals Command4 Done", "mouse-click Command4", "form USimul",
                   "mouse-click Command1", "mouse-click Command5", "equals Command6 Done", "mouse-click Command6",
                   "form UnitRMenu",       "mouse-click Back",     "form SelVar1",         "mouse-click Command2"}));
  ExpectRows(Data("OUTPUT.TXT"),
             {{"z(t-1) ", {"adf_b1", "adf_t1"}},
              {"z(t-1)-z(t-2)", {"adf_b2", "adf_t2"}},
              {"z(t-2)-z(t-3)", {"adf_b3", "adf_t3"}},
              {"z(t-3)-z(t-4)", {"adf_b4", "adf_t4"}},
              {"z(t-4)-z(t-5)", {"adf_b5", "adf_t5"}},
              {"1 ", {"adf_b6", "adf_t6"}},
              {"t ", {"adf_b7", "adf_t7"}},
              {"Residual s.e.:", {"adf_ser"}},
              {"R-square:", {"adf_r2"}},
              {"n:", {"adf_n"}}},
             ref);
}

// US output and consumption in logs (macrodata, pandas, quarterly from
// 1959:1): Johansen's rank tests with p = 2 and a free intercept, which
// find no cointegration; the tests are kept in the output text all the same.
TEST_F(SemesterRun, OutputAndConsumptionByJohansensRankTests) {
  const auto ref = ReferenceValueTable("semester", "statsmodels_examples.csv");
  Import("macro_levels.csv", "1959", "1");
  RunThrough("VECRANK", Join(VecrankUpToOrder({0, 1}, 2),
                             {"mouse-click Command2", "equals pLabel 2", "mouse-click Command5", "mouse-click Command4",
                              "form VECRANK2", "mouse-click Command1", "equals Command2 Done", "mouse-click Command2",
                              "form VECRANK1", "mouse-click Command4", "form SelVar1", "mouse-click Command2"}));
  ExpectRows(Data("OUTPUT.TXT"),
             {{"Generalized Eigenvalues of Sko[Soo^-1]Sok w.r.t. Skk:", {}},
              {"", {"jo_lambda1"}},
              {"", {"jo_lambda2"}},
              {"Corresponding Eigenvectors:", {}},
              {"", {"jo_v11", "jo_v12"}},
              {"", {"jo_v21", "jo_v22"}},
              {"LR test (Lambda-max test)", {}},
              {"0 ", {"jo_max1"}},
              {"1 ", {"jo_max2"}},
              {"LR test (trace test)", {}},
              {"1 ", {"jo_trace2"}},
              {"0 ", {"jo_trace1"}},
              {"Conclusion: r =0", {}}},
             ref);
}

// The growth rates of US output, consumption and investment (macrodata,
// pandas, quarterly from 1959:2): a VAR(2) by least squares, whose text
// says that its t-values divide by n, and its error variance matrix and
// factor.
TEST_F(SemesterRun, GrowthRatesByAVectorAutoregression) {
  const auto ref = ReferenceValueTable("semester", "statsmodels_examples.csv");
  Import("macro_growth.csv", "1959", "2");
  RunThrough(
      "MULTIDYN",
      Join({WholeSampleOf({0, 1, 2}),
            {"form SelvarYInfo", "mouse-click Command1", "form VARDetermin", "mouse-click Command5", "form VAR2"},
            FromOrderToTheTests(true),
            {"mouse-click Command2", "form VARSTR1", "mouse-click Command1", "form VARIR2", "mouse-click Command2",
             "form VARSTR1", "mouse-click Command4", "form SelVar1", "mouse-click Command2"}}));
  const std::vector<std::string> names = {"realgdp", "realcons", "realinv"};
  std::vector<Row> rows;
  for (int i = 1; i <= 3; ++i) {
    const std::string e = std::to_string(i);
    for (int j = 1; j <= 7; ++j) {
      const std::string r = e + std::to_string(j);
      const std::string x = j == 7 ? "1" : "LAG" + std::to_string((j + 2) / 3) + "[" + names[(j - 1) % 3] + "]";
      rows.push_back({"x(" + e + "," + std::to_string(j) + ") = " + x, {"var_b" + r, "var_t" + r}});
      rows.push_back({"", {"var_p" + r}});
    }
    rows.push_back({"[The t-values' standard errors divide the residual sums of squares by n;", {}});
    rows.push_back({"s.e.:", {"var_se" + e}});
    rows.push_back({"R-Square:", {"var_r2" + e}});
    rows.push_back({"n:", {"var_n"}});
  }
  rows.push_back({"Error variance matrix based on OLS residuals:", {}});
  for (int i = 1; i <= 3; ++i) {
    const std::string e = std::to_string(i);
    rows.push_back({"", {"var_sigma" + e + "1", "var_sigma" + e + "2", "var_sigma" + e + "3"}});
  }
  rows.push_back({"= LL', where L =", {}});
  for (int i = 1; i <= 3; ++i) {
    const std::string e = std::to_string(i);
    rows.push_back({"", {"var_l" + e + "1", "var_l" + e + "2", "var_l" + e + "3"}});
  }
  rows.push_back({"Log-likelihood:", {"var_ll"}});
  ExpectRows(Data("OUTPUT.TXT"), rows, ref);
}

}  // namespace
}  // namespace tav::test

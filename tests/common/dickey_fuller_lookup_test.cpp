// The Dickey-Fuller values the unit-root tests and the distributions
// program print from the shipped table (TAVOLIN.DB3, written here from its
// text): each printed critical value, with the Monte Carlo standard error it
// states, covers the exact limit of its quantile
// (tests/reference/unitroot/dickey_fuller_limit, and MacKinnon's asymptotic
// tau values in dickey_fuller_published), and each printed p-value is the
// limit's distribution function to its last printed digit
// (tests/reference/unitroot/dickey_fuller_cdf).
#include "common/dickey_fuller_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "files/dickey_fuller_table.h"
#include "num/distributions/dickey_fuller.h"
#include "num/unitroot/long_run_tests.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "text/distributions/tailprob_text.h"
#include "text/unitroot/adf_text.h"
#include "text/unitroot/long_run_text.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class ShippedTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(std::string(TAVOLIN_TEST_REFERENCE) + "/../../timeseries/unitroot/table/dickey_fuller_table.txt",
                     std::ios::binary);
    const auto table =
        ParseDickeyFullerTableText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(table);
    // The errors are figured from the replications the table was made from.
    ASSERT_EQ(table->replications, kDickeyFullerReplications);
    main_ = new std::string(test::MakeTempFolder("dflookup"));
    const std::vector<char> bytes = DickeyFullerTableBytes(table->records);
    std::ofstream(fs::path(*main_) / kDickeyFullerTableFile, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*main_);
    delete main_;
  }
  static DickeyFullerValues Values(int dfCase, double statistic) {
    const DickeyFullerLookup c5 = DickeyFullerCriticalFromTable(*main_, 5, dfCase);
    const DickeyFullerLookup c10 = DickeyFullerCriticalFromTable(*main_, 10, dfCase);
    const DickeyFullerLookup p = DickeyFullerCDFFromTable(*main_, statistic, dfCase);
    EXPECT_TRUE(c5.ok && c10.ok && p.ok);
    return {c5.value, c10.value, p.share, c5.error, c10.error};
  }
  static std::string* main_;
};
std::string* ShippedTable::main_ = nullptr;

// The number after `lead` in the text, and the standard error in "(Monte
// Carlo s.e. x)" right after it (0 when there is none).
std::pair<double, double> Printed(const std::string& text, const std::string& lead) {
  const size_t at = text.find(lead);
  EXPECT_NE(at, std::string::npos) << lead << "\n" << text;
  if (at == std::string::npos) return {NAN, 0};
  size_t used = 0;
  const double v = std::stod(text.substr(at + lead.size()), &used);
  const std::string rest = text.substr(at + lead.size() + used);
  const std::string se = " (Monte Carlo s.e. ";
  return {v, rest.starts_with(se) ? std::stod(rest.substr(se.size())) : 0};
}

// A printed value is right when the limit lies within half its last digit
// (0.005) and two of the errors it states, and the reference's own error.
TEST_F(ShippedTable, PrintedCriticalValuesCoverTheLimits) {
  std::map<std::string, std::pair<double, double>> limit;  // "rho 2 at 5" -> limit, its error
  for (const auto& row : test::ReferenceCells("unitroot", "dickey_fuller_limit.csv"))
    if (row[0].starts_with("rho"))
      limit[row[0] + " at " + row[1]] = {test::ReferenceCellNumber(row[2]), test::ReferenceCellNumber(row[3])};
  for (const auto& row : test::ReferenceCells("unitroot", "dickey_fuller_published.csv"))
    if (row[0].starts_with("tau")) limit[row[0] + " at " + row[1]] = {test::ReferenceCellNumber(row[2]), 0};
  const auto check = [&](const std::string& name, std::pair<double, double> printed) {
    const auto& [l, e] = limit.at(name);
    EXPECT_LE(std::abs(printed.first - l), 0.005 + 2 * printed.second + e)
        << name << ": printed " << printed.first << " (s.e. " << printed.second << "), limit " << l;
  };
  for (int type = 1; type <= 3; ++type) {
    SCOPED_TRACE(type);
    // Phillips-Perron (rho) and ADF (tau) texts: 5% and 10%.
    const std::string pp = PhillipsPerronResultText(type, "y", PhillipsPerron{-1, 0.9}, Values(type + 3, -1));
    check("rho " + std::to_string(type) + " at 5", Printed(pp, "5%  Critical region: < "));
    check("rho " + std::to_string(type) + " at 10", Printed(pp, "10% Critical region: < "));
    AdfRegression r;
    r.type = type;
    r.b.assign(4, 0.0);
    r.t.assign(4, 0.0);
    const std::string adf = AdfResultText(r, "y", Values(type, -1));
    check("tau " + std::to_string(type) + " at 5", Printed(adf, " < "));
    check("tau " + std::to_string(type) + " at 10", Printed(adf.substr(adf.find("(5%)")), " < "));
    // The distributions program's far tail: 0.1 and 1 percent of rho.
    for (const double level : {0.1, 1.0}) {
      const DickeyFullerLookup d = DickeyFullerCriticalFromTable(*main_, level, type + 3);
      ASSERT_TRUE(d.ok);
      const std::string t = OneLevelResultLines(OneLevelTest::DickeyFuller, level, d.value, type + 3, d.error);
      check("rho " + std::to_string(type) + " at " + (level == 1 ? "1" : "0.1"), Printed(t, "level = "));
    }
  }
}

// The p-values are the limit's distribution function to the three decimals
// printed: within half the last digit, the table's own Monte Carlo error
// (three of sqrt(F(1 - F)/R)) and its resolution of 0.0001. Whole
// percentages (0.54000 where the limit is 0.5390) are not.
TEST_F(ShippedTable, PrintedPValuesAreTheLimitsToTheirDigits) {
  const auto cells = test::ReferenceCells("unitroot", "dickey_fuller_cdf.csv");
  ASSERT_EQ(cells.size(), 10u);
  for (size_t i = 1; i < cells.size(); ++i) {
    const auto& row = cells[i];
    const int type = row[0].back() - '0';
    const double x = test::ReferenceCellNumber(row[1]), F = test::ReferenceCellNumber(row[2]);
    const std::string pp = PhillipsPerronResultText(type, "y", PhillipsPerron{x, 0.9}, Values(type + 3, x));
    const size_t at = pp.find("p-value = ");
    ASSERT_NE(at, std::string::npos);
    const std::string shown = pp.substr(at + 10, pp.find("\r\n", at) - at - 10);
    SCOPED_TRACE(row[0] + " at " + row[1] + ": " + shown);
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')).size(), 5u) << "three decimals";
    EXPECT_NEAR(
        std::stod(shown), F,
        0.0005 + 3 * std::sqrt(F * (1 - F) / kDickeyFullerReplications) + 0.0001 + test::ReferenceCellNumber(row[3]));
  }
}

}  // namespace
}  // namespace tav

#pragma once
// The texts of the distributions program: what each form explains, the
// result lines it appends to its result box, and its tables. Lines end in
// CR LF. Numbers are written as the program writes them: x, k, m and levels
// in plain number text without the blank in front, probabilities with five
// decimals, critical values with the decimals of each form.
#include <Eigen/Core>
#include <span>
#include <string>
#include <vector>

namespace tav {

// The distributions of the distribution-function forms.
enum class TailDistribution { Normal, StudentT, Cauchy, ChiSquare, F, DickeyFuller };

// NumToText of the value without its leading blank (".5", "-.25", "5").
std::string PlainNumber(double value);

// --- Distribution functions -----------------------------------------------------------

// The title bar (" F distribution"); the Dickey-Fuller case (1 to 6) is
// read only for that distribution.
std::string DistributionTitle(TailDistribution d, int dfCase = 0);
// What the form will compute (its explanation label).
std::string DistributionExplanation(TailDistribution d, int dfCase = 0);
// The result box's heading, which the result lines continue.
std::string DistributionHeading(TailDistribution d, int dfCase = 0);

struct DistributionResult {
  double x = 0;
  int k = 1, m = 1;  // the degrees of freedom the distribution has
  double cdf = 0;
  double p = 0;  // not printed for Dickey-Fuller
};
// The lines appended to the heading.
std::string DistributionResultLines(TailDistribution d, const DistributionResult& r, int dfCase = 0);

// What the Dickey-Fuller results are set beside: the published Monte Carlo
// tables of the tau (cases 1 to 3) or rho statistics (4 to 6).
std::string DickeyFullerReference(int dfCase);

// --- The normal table -----------------------------------------------------------------

// The table of NormalCDF values (rows of tenths, columns of hundredths; see
// num/distributions/critical_tables.h), with its two heading lines; every
// table line is 75 characters wide.
std::string NormalTableText(const Eigen::MatrixXd& values);

// --- Critical values ------------------------------------------------------------------

// A significance level in percent as the entry box shows it: two decimals,
// no leading blanks ("5.00", "0.01", "100.00").
std::string LevelBoxText(double level);

// The one-level forms: the normal and Cauchy two-sided tests and the
// Dickey-Fuller left-sided test.
enum class OneLevelTest { Normal, Cauchy, DickeyFuller };
std::string OneLevelTitle(OneLevelTest t, int dfCase = 0);
std::string OneLevelExplanation(OneLevelTest t, int dfCase = 0);
std::string OneLevelHeading(OneLevelTest t, int dfCase = 0);
// What follows the heading: the level, the value and the further lines. A
// Dickey-Fuller value is the one the table stores, to the digit of its Monte
// Carlo standard error and with that error (at most the table's four
// decimals), or to two decimals where the error is unknown.
std::string OneLevelResultLines(OneLevelTest t, double level, double critical, int dfCase = 0, double error = 0);

// The forms with degrees of freedom and a table of levels: chi-square and
// two-sided t.
enum class LevelTableTest { ChiSquare, StudentT };
std::string LevelTableTitle(LevelTableTest t);
// The explanation on loading, which tells of the table.
std::string LevelTableExplanation(LevelTableTest t);
// The explanation once one level has been accepted.
std::string LevelTableOneLevelExplanation(LevelTableTest t);
// The explanation once a list of levels has been accepted (each as the box
// shows it, in the order typed).
std::string LevelTableListExplanation(LevelTableTest t, std::span<const double> levels);
// The accepted list as the entry box shows it: two decimals, one blank
// between.
std::string LevelListBoxText(std::span<const double> levels);
// The one-value text for k degrees of freedom.
std::string LevelTableOneValueText(LevelTableTest t, int k, double level, double critical);
// The table: values(m - 1, j) the critical value of m degrees of freedom at
// levels[j], for m = 1 to values.rows().
std::string LevelTableText(LevelTableTest t, std::span<const double> levels, const Eigen::MatrixXd& values);

// The F form.
std::string FCriticalTitle();
std::string FCriticalExplanation();
std::string FCriticalHeading();
// The single value, after the heading.
std::string FCriticalOneValueLine(int k, int m, double level, double critical);
// The description of the table the options will make.
std::string FTableDescription(int k0, int k, int m0, int m, int sk, int sm);
// values(i, j) the critical value at ms[i], ks[j].
std::string FCriticalTableText(std::span<const int> ks, std::span<const int> ms, double level,
                               const Eigen::MatrixXd& values);

// --- About the Dickey-Fuller distributions ---------------------------------------------

std::string AboutDickeyFullerText();

// --- The rebuilt t-value ---------------------------------------------------------------

std::string RebuiltTValueText(double rebuilt);

}  // namespace tav

#pragma once
// The texts of the SICM test of a discrete model: the model description of
// the start form, the conditioning variables, the choice of c, and the
// table of statistics and bootstrap p-values with its footnote and time
// lines. Lines end in CR LF; numbers are NumToText's without blanks.
#include <string>
#include <vector>

namespace tav {

// The paper's address under the suite's home address (which ends in "/").
std::string SicmPaperAddress(const std::string& homeAddress);

struct SicmModelTexts {
  std::string type;   // the model type as SHAPECAT.TMP names it
  std::string yName;  // the name of the shifted dependent variable
  int m = 0;          // negative binomial m; the binomial's range of y
  int k = 0;          // parameters
  std::vector<std::string> xNames;
  std::string paperAddress;
  bool supported = true;
};
// The start form's description (not yet wrapped): the model, "with", the
// X(j) lines, the reference, and for an unsupported type the note that it is
// not supported.
std::string SicmModelDescription(const SicmModelTexts& t);

// The name of a dependent variable after its smallest value was moved to 0:
// "Y-1" for a minimum of 1, "Y+2" for -2, unchanged for 0.
std::string ShiftedVariableName(const std::string& name, long minimum);

// A name of more than 50 characters as its first 48 and "..".
std::string ShortenedSicmName(const std::string& name);

// The block that the choice of conditioning variables adds.
std::string SicmConditioningText(const std::vector<std::string>& names);

// The options form's explanation of the statistic for kz conditioning
// variables.
std::string SicmOptionsExplanation(int kz);
// The block of a fixed c or of a grid of c.
std::string SicmChosenCText(const std::string& explanation, const std::vector<double>& c, bool fixed);

// c rounded to one decimal, as the option boxes keep it.
double RoundToOneDecimal(double c);
// The grid of nc >= 2 values from lower to upper, each rounded to two
// decimals; empty when two neighbours come out equal.
std::vector<double> BuildCGrid(double lower, double upper, int nc);

// The bootstrap size of an entry: 100 to 1000, halves to even; the note
// when it was reset (empty when kept).
struct BootstrapSize {
  int B = 500;
  std::string note;
};
BootstrapSize ReadBootstrapSize(const std::string& text);

// The table of the statistics: before the bootstrap (no p-values) and after
// r replications (with them, the footnote and the time lines; after none,
// without p-values and with the reason).
struct SicmTableInputs {
  std::vector<double> c;  // nc
  std::vector<double> S;  // nc + 1
  std::vector<double> p;  // nc + 1 when after replications
  std::string modelType;
};
std::string SicmActualText(const SicmTableInputs& t);
struct SicmProgress {
  int r = 0, B = 0;
  long elapsedMinutes = 0;
  long leftMinutes = 0;  // rounded, halves to even
  int leftOut = 0;       // replications with a constant y*
};
std::string SicmBootstrapText(const SicmTableInputs& t, const SicmProgress& progress);

// Minutes between two clock times in seconds, counted as clock-minute
// boundaries passed.
long ElapsedClockMinutes(long long startSeconds, long long endSeconds);

}  // namespace tav

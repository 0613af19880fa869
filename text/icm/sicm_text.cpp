/*
 * Words the SICM test from the chosen model to the finished bootstrap, and turns the entries of
 * the options form into usable numbers. The description, conditioning and c blocks are built from
 * the user's choices. RoundToOneDecimal, BuildCGrid and ReadBootstrapSize prepare the values of c
 * and the number of replications. SicmActualText and SicmBootstrapText then show the same
 * statistics before and after replications, both by way of MakeColumns, so that the columns stay
 * alike. The functions share no state; what they need comes in through their arguments.
 */
#include "text/icm/sicm_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// NumToText's number without its surrounding blanks, for places where it stands directly after a
// bracket or a sign, as in "b(3)".
std::string SicmNumber(double v) { return std::string(TrimBlanks(NumToText(v))); }

// Writes the index out for up to three parameters and shortens it beyond that: k = 5 gives "b'X =
// b(1).X(1) + .... + b(5).X(5),".
std::string SicmIndexText(int k) {
  if (k == 1) return "b'X = b(1).X(1)";
  if (k == 2) return "b'X = b(1).X(1) + b(2).X(2),";
  if (k == 3) return "b'X = b(1).X(1) + b(2).X(2) + b(3).X(3),";
  const std::string kk = SicmNumber(k);
  return "b'X = b(1).X(1) + .... + b(" + kk + ").X(" + kk + "),";
}

// Changes the letters A to Z and leaves other bytes alone, so the result does not depend on the
// locale.
std::string LowerCase(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

}  // namespace

std::string SicmPaperAddress(const std::string& homeAddress) { return homeAddress + "ICM_IID.PDF"; }

// Compares the model type as exact text, capitals included. A type that matches no branch adds no
// clause of its own, and the sentence goes straight on to the index b'X.
std::string SicmModelDescription(const SicmModelTexts& t) {
  std::string s = "Vanter-Halvic simulated integrated conditional moment (SICM) test of the correctness of the ";
  if (t.type == "Logit" || t.type == "Probit") {
    s += t.type + " for Y = " + t.yName + ", i.e., Pr[Y=1|X] = F(b'X), where ";
    s += t.type == "Logit" ? "F(u) = 1/[1+exp(-u)], and "
                           : "F(u) is the c.d.f. of the standard normal distribution, and ";
  } else if (t.type == "Poisson") {
    s += t.type + "(exp(b'X)) model for Y = " + t.yName + ", where ";
  } else if (t.type == "Negative Binomial Logit" || t.type == "Binomial Logit") {
    // Lowered because the type stands in mid-sentence here, giving "negative binomial logit(m,p)".
    // The comparison above needs the capitals, so t.type itself stays as it is.
    s += LowerCase(t.type) + "(m,p) model for Y = " + t.yName + ", where m = " + SicmNumber(t.m) +
         ", p = F(b'X) with F(u) = 1/[1+exp(-u)], and ";
  }
  s += SicmIndexText(t.k) + kCrLf + "with" + kCrLf;
  for (std::size_t j = 0; j < t.xNames.size(); ++j)
    s += "X(" + SicmNumber(static_cast<double>(j + 1)) + ") = " + t.xNames[j] + kCrLf;
  s += kCrLf + "The paper on the test:" + kCrLf +
       "Vanter-Halvic's SICM test of the correctness of conditional distribution specifications." + kCrLf + "(" +
       t.paperAddress + ")" + kCrLf;
  if (!t.supported)
    s += t.type + " model for Y = " + t.yName + kCrLf + "However, this model type is not yet supported." + kCrLf;
  return s;
}

std::string ShiftedVariableName(const std::string& name, long minimum) {
  std::string trimmed(TrimBlanks(name));
  if (minimum == 0) return trimmed;
  // The minimum is negated so that the sign is written once, by the text: -2 gives "+2" and not
  // "+-2".
  if (minimum < 0) return trimmed + "+" + SicmNumber(static_cast<double>(-minimum));
  return trimmed + "-" + SicmNumber(static_cast<double>(minimum));
}

// Cutting at 48 leaves room for the two dots, so a shortened name is exactly 50 long, the same as
// the longest name that is left whole.
std::string ShortenedSicmName(const std::string& name) { return name.size() > 50 ? name.substr(0, 48) + ".." : name; }

std::string SicmConditioningText(const std::vector<std::string>& names) {
  const std::string head = names.size() == 1 ? "Selected conditioning variable:" : "Selected conditioning variables:";
  std::string s = head + kCrLf;
  for (std::size_t l = 0; l < names.size(); ++l)
    s += "Z(" + SicmNumber(static_cast<double>(l + 1)) + ") = G(" + ShortenedSicmName(names[l]) + ")" + kCrLf;
  s += std::string(
           "where G(X) = arctan((X-m)/s), with m and s the sample mean and sample standard error, "
           "respectively, of the X variable involved. The reason for this transformation is given in the "
           "paper.") +
       kCrLf + "In the SICM test the dependent variable and its simulated counterpart will be transformed similarly." +
       kCrLf;
  return s;
}

// The integral has one dimension for Y and one for each conditioning variable, hence kz + 1: two
// variables give [-c,c]^3.
std::string SicmOptionsExplanation(int kz) {
  return "The SICM test is based on the squared difference of the  empirical characteristic functions of the "
         "transformed actual Y and Z's and the corresponding transformed simulated Y and Z's, respectively, where "
         "the integral is taken over the uniform density on [-c,c]^" +
         SicmNumber(kz + 1) +
         ". You can choose a fixed c > 0, or a range of values of c over which the SICM statistic will be "
         "maximized. Note that the entries for c and/or the lower and upper bounds will be rounded off to one "
         "decimal digit.";
}

std::string SicmChosenCText(const std::string& explanation, const std::vector<double>& c, bool fixed) {
  std::string s = explanation + kCrLf;
  // A fixed choice shows the first value and ignores the rest. An empty list is shown as c = 0
  // instead of being read out of bounds.
  if (fixed) return s + "Chosen option: Fixed c = " + SicmNumber(c.empty() ? 0 : c[0]) + kCrLf;
  s += std::string("Chosen values of c:") + kCrLf;
  for (std::size_t i = 0; i < c.size(); ++i)
    s += "c(" + SicmNumber(static_cast<double>(i + 1)) + ") = " + SicmNumber(c[i]) + kCrLf;
  return s;
}

// Goes through the decimal text and back, so the result is the double nearest to the number as
// printed: 2.34 becomes "2.3" and then 2.3. Arithmetic rounding could leave a stray last bit.
double RoundToOneDecimal(double c) { return ReadNumber(FormatNum(c, "#############0.0")).value; }

std::vector<double> BuildCGrid(double lower, double upper, int nc) {
  std::vector<double> c;
  // A single value would make the divisor nc - 1 zero below.
  if (nc < 2) return c;
  for (int i = 0; i < nc; ++i) {
    const double v = lower + i * (upper - lower) / (nc - 1);
    c.push_back(ReadNumber(std::string(TrimBlanks(FormatNum(v, "#############0.00")))).value);
    // Exact comparison is enough, since equal texts read back as equal doubles. From 1 to 1.01 in
    // 5 values the second is 1.0025, which rounds to 1.00 like the first, so the whole grid is
    // given up.
    if (i > 0 && c[static_cast<std::size_t>(i - 1)] == c[static_cast<std::size_t>(i)]) return {};
  }
  return c;
}

BootstrapSize ReadBootstrapSize(const std::string& text) {
  const std::string t(TrimBlanks(text));
  BootstrapSize out;
  // B keeps its default of 500 here, the number that the note names.
  if (IsNumberText(t) == 0) {
    out.note = "Bootstrap sample size " + t + " was not a valid number. Reset to 500.";
    return out;
  }
  // Rounds before the limits are tested, so 99.5 becomes 100 and 1000.5 becomes 1000, and both are
  // accepted without a note (in the default rounding mode).
  const double v = std::nearbyint(ReadNumber(t).value);
  if (v < 100) {
    out.B = 100;
    out.note = "Bootstrap sample size was too low. Reset to 100.";
  } else if (v > 1000 || !std::isfinite(v)) {
    out.B = 1000;
    out.note = "Bootstrap sample size was too high. Reset to 1000.";
  } else {
    out.B = static_cast<int>(v);
  }
  return out;
}

namespace {

// Three parallel columns: row 0 holds the headings, rows 1 to nc the values of c, and row nc + 1
// the maximum over c.
struct SicmColumns {
  std::vector<std::string> L, T, P;
  int shown = 0;  // the last row shown
};

// Formats the cells and pads them to common widths. S must hold nc + 1 values, the maximum last; p
// needs as many when withP is set and is not read otherwise.
SicmColumns MakeColumns(const SicmTableInputs& t, bool withP) {
  const auto nc = static_cast<int>(t.c.size());
  SicmColumns col;
  col.L.push_back("c");
  col.T.push_back("SICM test");
  col.P.push_back(nc == 1 ? "Bootstrap p-value (*)" : "Bootstrap p-values (*)");
  for (int i = 0; i <= nc; ++i) {
    const auto si = static_cast<std::size_t>(i);
    col.L.push_back(i < nc ? SicmNumber(t.c[si]) : "Max SICM(c)");
    col.T.push_back(std::string(TrimBlanks(FormatNum(t.S[si], "####################0.0000000"))));
    col.P.push_back(withP ? FormatNum(t.p[si], "0.00000") : "");
  }
  // The widths are taken over all rows, the headings and the maximum included, before a cell is
  // padded. P is the last column and needs no padding.
  std::size_t wl = 0, wt = 0;
  for (std::size_t i = 0; i < col.L.size(); ++i) {
    wl = std::max(wl, col.L[i].size());
    wt = std::max(wt, col.T[i].size());
  }
  for (std::size_t i = 0; i < col.L.size(); ++i) {
    col.L[i] = PadRight(col.L[i], wl);
    col.T[i] = PadLeft(col.T[i], wt);
  }
  // With a single c the maximum is that c's own statistic, so its row is left out.
  col.shown = nc == 1 ? 1 : nc + 1;
  return col;
}

}  // namespace

std::string SicmActualText(const SicmTableInputs& t) {
  const SicmColumns col = MakeColumns(t, false);
  std::string s = std::string("SICM test results:") + kCrLf;
  // Runs up to and including shown, because row 0 is the heading.
  for (int i = 0; i <= col.shown; ++i) {
    const auto si = static_cast<std::size_t>(i);
    s += col.L[si] + " " + col.T[si] + kCrLf;
  }
  return s + "Please wait for the bootstrap results ......." + kCrLf;
}

// Has two forms. With no completed replication it gives the statistics and the reason why p-values
// are absent; otherwise it adds the p-values, the footnote and the time lines.
std::string SicmBootstrapText(const SicmTableInputs& t, const SicmProgress& progress) {
  if (progress.r <= 0) {
    // No replication to count: a p-value of 0 would read as a rejection.
    const SicmColumns col = MakeColumns(t, false);
    std::string s = std::string("SICM test results, without bootstrap p-values:") + kCrLf;
    for (int i = 0; i <= col.shown; ++i) {
      const auto si = static_cast<std::size_t>(i);
      s += col.L[si] + " " + col.T[si] + kCrLf;
    }
    s += std::string(
             "No bootstrap simulation was completed, so the test statistics have no bootstrap p-values and "
             "say nothing yet about the ") +
         t.modelType + " model." + kCrLf;
    if (progress.leftOut > 0)
      s += "Bootstrap simulations left out because the simulated Y was constant: " + SicmNumber(progress.leftOut) +
           kCrLf;
    return s;
  }
  const SicmColumns col = MakeColumns(t, true);
  std::string s = "SICM test results after " + SicmNumber(progress.r) + " bootstrap simulations" + kCrLf;
  for (int i = 0; i <= col.shown; ++i) {
    const auto si = static_cast<std::size_t>(i);
    s += col.L[si] + " " + col.T[si] + " " + col.P[si] + kCrLf;
  }
  s += std::string(
           "(*) This is the frequency of the events that the bootstrap test statistics are larger than "
           "the actual test statistic") +
       (col.shown > 1 ? "s. " : ". ") + "For example, if the bootstrap p-value is less than 0.05 the " + t.modelType +
       " model is rejected at the 5% significance level" + kCrLf;
  if (progress.leftOut > 0)
    s += "Bootstrap simulations left out because the simulated Y was constant: " + SicmNumber(progress.leftOut) + kCrLf;
  // Fewer replications than asked for means that the bootstrap is still under way or was stopped,
  // so the time so far is shown, with the time left when that is at least a minute.
  if (progress.r < progress.B) {
    s += kCrLf + "Time elapsed: " + SicmNumber(static_cast<double>(progress.elapsedMinutes)) + " minutes.";
    if (progress.leftMinutes >= 1)
      s += kCrLf +
           "Estimated time left to complete the bootstrap: " + SicmNumber(static_cast<double>(progress.leftMinutes)) +
           " minutes." + kCrLf;
  } else {
    s += kCrLf + "Duration of the bootstrap: " + SicmNumber(static_cast<double>(progress.elapsedMinutes)) +
         " minutes." + kCrLf;
  }
  return s;
}

// Numbers the minutes of both times and subtracts, so the seconds within a minute do not count:
// from 59 to 61 seconds is 1 minute, from 60 to 119 is 0.
long ElapsedClockMinutes(long long startSeconds, long long endSeconds) {
  // Integer division cuts toward zero, so negative times are shifted first to round down: -1 falls
  // in minute -1, not in minute 0.
  auto minute = [](long long s) { return s >= 0 ? s / 60 : (s - 59) / 60; };
  return static_cast<long>(minute(endSeconds) - minute(startSeconds));
}

}  // namespace tav

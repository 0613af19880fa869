/*
 * Turns one periodogram into two CR LF texts: a listing for reading and a bare column of numbers
 * for a plot. Both walk the ordinates k = 0 to m, so each holds m + 1 values, and both pick their
 * wording by the same option. The listing also lets the option choose the number format and the
 * p-value column, while the plot text takes its quoted title from the title function.
 */
#include "text/timeseries/periodogram_text.h"

#include <cmath>

#include "num/distributions/f_distribution.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

std::string Right17(const std::string& s) { return PadLeft(s, 17); }

}  // namespace

std::string PeriodogramTitle(const std::string& name, int option) {
  return (option == 1 ? "Non-standardized periodogram of X(t)=" : "Standardized periodogram of X(t)=") + name;
}

std::string PeriodogramListing(const PeriodogramNames& names, const Periodogram& p, int option, bool headOnly) {
  const int m = p.m;
  std::string s =
      option == 1 ? "Non-standardized periodogram of X(t), where " : "Standardized periodogram of X(t), where ";
  s += kCrLf;
  s += "X(t) = " + names.x + kCrLf;
  s += "for t=1(=" + names.first + ") to" + NumToText(p.n) + "(=" + names.last + ")" + kCrLf;
  s += std::string("Method: the periodogram at the Fourier frequencies of an odd number of observations.") + kCrLf;
  s += "p(k) = periodogram, k = 1,..," + Trimmed(NumToText(m)) + ", where k is the gridpoint index." + kCrLf;
  if (option == 3) {
    s += std::string("Under the null hypothesis that X(t) - E[X(t)] is Gaussian white noise, ") + kCrLf;
    s += "each standardized periodogram ordinate p(k) for k > 0 is F(2," + Trimmed(NumToText(2 * m - 2)) +
         ") distributed." + kCrLf;
  }
  if (headOnly) return s;
  // The index column is as wide as the largest index: m = 120 gives w = 3, so the heading puts two
  // blanks before its k.
  const size_t w = Trimmed(NumToText(m)).size();
  s += std::string(w - 1, ' ') + "k " + Right17("radius") + Right17("cycle period") +
       (option == 3 ? "             p(k)  p-value" : "             p(k) ") + kCrLf;
  for (int k = 0; k <= m; ++k) {
    const double radius = GridPointRadius(k, p.n);
    s += PadLeft(Trimmed(NumToText(k)), w) + " " + Right17(FormatNum(radius, "###0.00000"));
    // The cycle period is 2 pi / radius, with pi as 4 atan(1): radius 0.5 prints 12.57. The k = 0
    // row skips the division.
    s += k == 0 ? Right17("Infinity") : Right17(FormatNum(2.0 * (4.0 * std::atan(1.0)) / radius, "#########0.00"));
    const double v = p.ordinate(k);
    s += (k == 0 || option == 1) ? Right17(FormatNum(v, "0.00000000E+000")) : Right17(FormatNum(v, "########0.000000"));
    if (option == 3) {
      // The k = 0 ordinate is tested with 1 numerator degree of freedom, the others with 2.
      const double pv = FUpperP(v, k == 0 ? 1 : 2, 2 * m - 2);
      s += "  " + FormatNum(pv, "0.00000");
      // Both limits are strict and apply to the unrounded p-value, so exactly 0.05 gets one star.
      if (pv < 0.05) {
        s += " (**)";
      } else if (pv < 0.1) {
        s += " (*)";
      }
    }
    s += kCrLf;
  }
  if (option == 3) {
    s += std::string("(*) Significant at the 10% level") + kCrLf;
    s += std::string("(**) Significant at the 5% level") + kCrLf;
  }
  return s;
}

std::string PeriodogramPlotFile(const PeriodogramNames& names, const Periodogram& p, int option) {
  std::string s = std::to_string(p.m) + kCrLf + "\"" + PeriodogramTitle(names.x, option) + "\"" + kCrLf;
  for (int k = 0; k <= p.m; ++k)
    s += Trimmed(NumToText(static_cast<double>(static_cast<float>(p.ordinate(k))))) + kCrLf;
  return s;
}

}  // namespace tav

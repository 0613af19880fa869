/*
 * Writes the blocks of text around a WSICM test of a GARCH model, from the explanation beforehand
 * to the model, its estimates, the chosen options and the reference. Each block is returned as a
 * finished string, and the options and reference blocks begin with an empty line so that they can
 * be appended to what stands before. Estimates go through EstimateLine and WsicmFixed, which apply
 * the caller's decimal mark; the other numbers keep the form NumToText gives them.
 */
#include "text/icm/wsicm_text.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// Cuts or fills the label to 10 characters and adds a blank, which makes the values line up:
// "delta = " is filled with two blanks, and "gamma(1) = " loses its last one.
std::string EstimateLine(const std::string& label, double value, char mark) {
  std::string l = label.substr(0, 10);
  l.resize(10, ' ');
  std::string line = l + " " + WsicmFixed(value, 6, mark);
  // Tests the value itself and not its printed form: an estimate of 1e-9 shows as 0.000000 but is
  // not marked as skipped.
  if (value == 0) line += " [Skipped lag]";
  return line + kCrLf;
}

}  // namespace

std::string WsicmPaperAddress(const std::string& homeAddress) { return homeAddress + "ICM_TS.PDF"; }

std::string WsicmFixed(double value, int decimals, char decimalMark) {
  std::string pattern = "0";
  // Six decimals give the pattern "0.000000"; none gives "0", without a decimal point.
  if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
  std::string text = FormatNum(value, pattern);
  // The mark is exchanged after formatting, as the pattern and the formatted text use a point.
  if (decimalMark != '.')
    for (char& ch : text)
      if (ch == '.') ch = decimalMark;
  return text;
}

// The paragraphs are left as long lines, with no wrapping here.
std::string WsicmAboutText(const std::string& name, const std::string& paperAddress) {
  std::string t;
  t += "The WSICM test option allows you to test whether the " + name +
       " model under review is correct, including the normality hypothesis involved, via "
       "the Weighted Simulated Integrated Conditional Moment (WSICM) test." +
       kCrLf;
  t += kCrLf;
  t += "The paper on the test:" + kCrLf;
  t += "Vanter's weighted simulated integrated conditional moment test of the conditional distribution of a "
       "stationary time series, downloadable from URL " +
       paperAddress + kCrLf;
  t += kCrLf;
  t += "The null hypothesis to be tested is that the conditional distribution of U(t) = Y(t) - E[Y(t)] is zero-mean "
       "normal with " +
       name + " conditional variances." + kCrLf;
  t += kCrLf;
  t += "However, the computation of the WSICM test statistic and its bootstrap p-value may take half an hour for time "
       "series of length 1000. Therefore, it is recommended to conduct the WSICM test only if you are convinced that "
       "the current " +
       name + " model is the best you can come up with. Also, you should read the paper first before you continue." +
       kCrLf;
  return t;
}

// The labels count lags from 1 while the coefficients are stored from 0, so beta(1) is
// model.beta[0]. The vectors beta and gamma must hold at least p() and q() values.
std::string WsicmModelText(const std::string& seriesName, int n, const std::string& modelLabel,
                           const GarchWsicmModel& model, char mark) {
  std::string t = "Time series:" + kCrLf + seriesName + kCrLf;
  t += "Number of observations: n =" + NumToText(n) + kCrLf;
  t += "Model: " + modelLabel + kCrLf;
  t += "ML estimates:" + kCrLf;
  t += EstimateLine("mu =    ", model.mu, mark);
  t += EstimateLine("delta = ", model.delta, mark);
  for (int j = 1; j <= model.p(); ++j)
    t += EstimateLine("beta(" + Trimmed(NumToText(j)) + ") =  ", model.beta[static_cast<std::size_t>(j - 1)], mark);
  for (int m = 1; m <= model.q(); ++m)
    t += EstimateLine("gamma(" + Trimmed(NumToText(m)) + ") = ", model.gamma[static_cast<std::size_t>(m - 1)], mark);
  return t;
}

// Numbers that follow "^" or open a term are trimmed; after "=" NumToText's own leading blank
// serves as the space.
std::string WsicmOptionsText(double a, double b, int lags, double c, int samples) {
  std::string t = kCrLf + "WSICM test options:" + kCrLf;
  t += "Weights: w(m) = " + Trimmed(NumToText(a)) + "^m" + kCrLf;
  t += "Maximum lag: Ln = n^" + Trimmed(NumToText(b)) + " =" + NumToText(lags) + kCrLf;
  t += "Integration range: [-c,c] with c =" + NumToText(c) + kCrLf;
  t += "Number of bootstrap samples =" + NumToText(samples) + kCrLf;
  return t;
}

// Broken into short lines by hand, unlike the same reference in WsicmAboutText.
std::string WsicmReferenceText(const std::string& paperAddress) {
  return kCrLf + "The paper on the test:" + kCrLf + "Vanter's weighted simulated integrated conditional moment test" +
         kCrLf + "of the conditional distribution of a stationary time series," + kCrLf + "downloadable from " +
         paperAddress + kCrLf;
}

}  // namespace tav

/*
 * Builds the generator's wording from p, r, q and the coefficients: polynomial formulas, entry
 * prompt, series name and full description. ArimaModelDescription is the top of the chain: it
 * appends the formulas, the parameter values and the roots, then the multiplied-out equation from
 * ActualModelText. Roots come from splitting a coefficient vector into linear and quadratic lag
 * factors, and a running count carries their labels from one factor to the next. The orders index
 * fixed tables without a range check, so callers must keep p and q within 0..5 and r within 0..2.
 */
#include "text/generator/arima_texts.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

const char* const kArimaIntroduction =
    "First, an i.i.d. time series u(t) for t=1,..,2n is generated (where n is the sample size) by sampling from "
    "either the standard normal or the standard Cauchy distribution, and then the AR and MA polynomials are "
    "specified and applied.";

// Up to p = 2 the table holds the whole product with (1-L)^r, so r picks the column. From p = 3
// on, the row is p - 3 and the differencing factor is appended: p = 4, r = 1 takes kLong[1] and
// adds ".(1-L)".
std::string ArPolynomialText(int p, int r) {
  static const char* const kShort[3][3] = {
      {"1", "1-L", "(1-L)^2"},
      {"1-a(1)L", "[1-a(1)L].(1-L)", "[1-a(1)L].[(1-L)^2]"},
      {"1 -2a(1)L + a(2)(L^2)", "[1 -2a(1)L + a(2)(L^2)].(1-L)", "[1 -2a(1)L + (a(2)(L^2)].[(1-L)^2]"}};
  static const char* const kLong[3] = {"[1 -2a(1)L + a(2)(L^2)].[1 - a(3)L]",
                                       "[1 -2a(1)L + a(2)(L^2)].[1 - 2a(3)L + a(4)(L^2)]",
                                       "[1 -2a(1)L + a(2)(L^2)].[1 - 2a(3)L + a(4)(L^2)].[1-a(5)L]"};
  std::string text = "AR lag polynomial:" + kCrLf + "A(L) = ";
  if (p <= 2) return text + kShort[p][r];
  text += kLong[p - 3];
  if (r == 1) text += ".(1-L)";
  if (r == 2) text += ".[(1-L)^2]";
  return text;
}

// Odd orders end in a linear factor and even ones consist of quadratics only, so q = 5 shows two
// quadratics and one linear factor. q = 0 gives the constant polynomial "1".
std::string MaPolynomialText(int q) {
  static const char* const kFactors[6] = {"1",
                                          "1 - b(1)L",
                                          "1 -2b(1)L + b(2)(L^2)",
                                          "[1 -2b(1)L + b(2)(L^2)].[1-b(3)L]",
                                          "[1 -2b(1)L + b(2)(L^2)].[1 -2b(3)L + (b(4)(L^2)]",
                                          "[1 -2b(1)L + b(2)(L^2)].[1 -2b(3)L + (b(4)(L^2)].[1-b(5)L]"};
  return "MA lag polynomial:" + kCrLf + "B(L) = " + kFactors[q];
}

std::string ArimaProcessLine(ArimaErrors errors) {
  return std::string("Data-generating process: A(L)y(t) = B(L)u(t), where u(t) is i.i.d.") +
         (errors == ArimaErrors::Cauchy ? " Cauchy distributed" : " normally distributed");
}

// The tables reach only as far as b(1); the loop adds b(2) to b(q). For p = 1, q = 2 the list is
// "a(1) and b(1),b(2)". With one coefficient in all, the wording is singular and names the
// 'Continue' button instead of 'Next'.
std::string ArimaEntryPrompt(int p, int q) {
  if (p + q == 0) return {};
  static const char* const kOnlyA[6] = {
      "", "a(1)", "a(1) and a(2)", "a(1),a(2), and a(3)", "a(1),a(2),a(3), and a(4)", "a(1),a(2),a(3),a(4) and a(5)"};
  static const char* const kWithB[6] = {"b(1)",
                                        "a(1) and b(1)",
                                        "a(1),a(2), and b(1)",
                                        "a(1),a(2),a(3), and b(1)",
                                        "a(1),a(2),a(3),a(4), and b(1)",
                                        "a(1),a(2),a(3),a(4),a(5), and b(1)"};
  std::string list = q == 0 ? kOnlyA[p] : kWithB[p];
  for (int j = 2; j <= q; ++j) list += ",b(" + Whole(j) + ")";
  const bool several = p + q > 1;
  return std::string("Enter the value") + (several ? "s" : "") + " of " + list +
         (several ? ", and hit the enter key or click the 'Next' button for the next entry"
                  : ", and hit the enter key or click the 'Continue' button");
}

std::string ArimaSeriesName(const ArimaProcess& process) {
  return "ARIMA(" + Whole(static_cast<double>(process.a.size())) + "," + Whole(process.r) + "," +
         Whole(static_cast<double>(process.b.size())) + ") process" +
         (process.errors == ArimaErrors::Cauchy ? " with standard Cauchy errors" : " with standard normal errors");
}

namespace {

// The kind of a real root: the modulus is compared with 1 exactly, so that
// only a root entered as a unit root is named one.
const char* RealRootKind(double root) {
  const double modulus = std::fabs(root);
  if (modulus == 1.0) return " (real unit root)";
  return modulus < 1.0 ? " (explosive real root)" : " (stable real root)";
}

// A complex pair has modulus 1/sqrt(d).
const char* ComplexRootKind(double d) {
  if (d == 1.0) return " (complex unit root)";
  return d < 1.0 ? " (stable complex root)" : " (explosive complex root)";
}

// Numbers start at 1, so callers holding a count of roots already written pass count + 1.
std::string RootLabel(int number) { return "L" + Whole(number); }

}  // namespace

// A factor 1 - cL has the root 1/c: c = 0.5 gives 2, which is stable, and c = -2 gives -0.5, which
// is explosive. The count comes by value here, so the caller must advance it, unlike in
// AppendQuadraticRootText.
void AppendLinearRootText(std::string& out, double c, int count, bool& infinite) {
  const std::string label = RootLabel(count + 1);
  const double root = 1.0 / c;
  // A nonzero c can also end here: 1/1E-310 overflows a double. The sign is therefore read from c,
  // and zero counts as positive.
  if (c == 0.0 || !std::isfinite(root)) {
    out += label + (c >= 0 ? " = infinity" : " = -infinity") + kCrLf;
    infinite = true;
    return;
  }
  out += label + " = " + NumToText(root) + RealRootKind(root) + kCrLf;
}

// A factor 1 - 2cL + dL^2 takes two labels whatever its roots are.
void AppendQuadraticRootText(std::string& out, double c, double d, int& count, bool& infinite) {
  const FactorRoots roots = QuadraticFactorRoots(c, d);
  const std::string first = RootLabel(count + 1);
  const std::string second = RootLabel(count + 2);
  // Advanced before the switch because its cases return directly; the labels above are already
  // fixed from the old value.
  count += 2;
  switch (roots.kind) {
    case FactorRootsKind::NotFinite:
      out += first + " = + or -infinity" + kCrLf + second + " = + or -infinity" + kCrLf;
      infinite = true;
      return;
    case FactorRootsKind::Real:
      out += first + " =" + NumToText(roots.root1) + RealRootKind(roots.root1) + kCrLf;
      out += second + " =" + NumToText(roots.root2) + RealRootKind(roots.root2) + kCrLf;
      return;
    // For a complex pair root1 is the real part and root2 the imaginary part, not two separate
    // roots. The kind depends on d alone: d = 0.25 means modulus 2, hence stable.
    case FactorRootsKind::ComplexPair: {
      const std::string re = NumToText(roots.root1);
      // NumToText puts a blank before a nonnegative number; it serves after "=" but is dropped
      // inside the parentheses.
      const std::string im = LeftTrimmed(NumToText(roots.root2));
      out += first + " =" + re + " + i(" + im + ")" + ComplexRootKind(d) + kCrLf;
      out += second + " =" + re + " - i(" + im + ")" + ComplexRootKind(d) + kCrLf;
      return;
    }
  }
}

namespace {

// The sign stands apart from the absolute value so that terms can be chained, and a zero, negative
// zero included, gets "+". The trailing blank separates the term from the next one.
std::string SignedTerm(double value, const std::string& term) {
  return (value >= 0 ? "+ " : "- ") + Whole(std::fabs(value)) + "*" + term + " ";
}

}  // namespace

std::string ActualModelText(const ArimaProcess& process) {
  const int p = static_cast<int>(process.a.size());
  const int q = static_cast<int>(process.b.size());
  std::string out = kCrLf;
  if (process.r > 0)
    out += "Actual ARIMA(" + Whole(p) + "," + Whole(process.r) + "," + Whole(q) + ") model for y(t):" + kCrLf;
  else
    out += "Actual ARMA(" + Whole(p) + "," + Whole(q) + ") model for y(t):" + kCrLf;

  std::string left;
  // With differencing the equation is written for z(t), the differenced series; without it, y(t)
  // itself appears on both sides.
  std::string letter = "z";
  if (process.r == 0) {
    left = "y(t) = ";
    letter = "y";
  } else if (process.r == 1) {
    left = "(1-L)y(t) = z(t)," + kCrLf + "z(t) = ";
  } else {
    left = "[(1-L)^" + Whole(process.r) + "]y(t) = z(t)," + kCrLf + "z(t) = ";
  }

  // The AR side moves to the right of the equation, so its coefficients
  // change sign; the MA coefficients stand as multiplied out.
  std::string terms;
  const std::vector<double> alpha = ExpandLagPolynomial(process.a);
  for (size_t i = 0; i < alpha.size(); ++i)
    terms += SignedTerm(-alpha[i], letter + "(t-" + Whole(static_cast<double>(i + 1)) + ")");
  // This term is present even when p = q = 0, so the text is not empty when its trailing blanks
  // are cut and its first character is read.
  terms += "+ u(t) ";
  const std::vector<double> beta = ExpandLagPolynomial(process.b);
  for (size_t i = 0; i < beta.size(); ++i)
    terms += SignedTerm(beta[i], "u(t-" + Whole(static_cast<double>(i + 1)) + ")");
  terms.erase(terms.find_last_not_of(' ') + 1);
  terms += "," + kCrLf + "where u(t) is i.i.d. " +
           (process.errors == ArimaErrors::Cauchy ? "standard Cauchy." : "N(0,1).") + kCrLf;
  // The first term needs no "+", and a leading "-" is joined to its number: "- 2*z(t-1)" becomes
  // "-2*z(t-1)".
  if (terms[0] == '-')
    terms = "-" + LeftTrimmed(terms.substr(1));
  else
    terms = LeftTrimmed(terms.substr(1));
  return out + left + " " + terms;
}

ArimaDescription ArimaModelDescription(const ArimaProcess& process) {
  const int p = static_cast<int>(process.a.size());
  const int q = static_cast<int>(process.b.size());
  ArimaDescription d;
  // An alias of d.text, so the root helpers append straight to the result while setting
  // d.infiniteRoot beside it.
  std::string& t = d.text;
  t = std::string(kArimaIntroduction) + kCrLf + ArPolynomialText(p, process.r) + kCrLf + MaPolynomialText(q) + kCrLf;
  if (p + q > 0) {
    t += "Parameter values:" + kCrLf;
    for (int i = 0; i < p; ++i) t += "a(" + Whole(i + 1) + ") =" + NumToText(process.a[static_cast<size_t>(i)]) + kCrLf;
    for (int i = 0; i < q; ++i) t += "b(" + Whole(i + 1) + ") =" + NumToText(process.b[static_cast<size_t>(i)]) + kCrLf;
  }
  // The lambda has its own copy of count. Quadratic factors advance it through the reference
  // parameter, linear ones through the explicit increment; d.infiniteRoot is only ever raised, so
  // one infinite root in either polynomial marks the description.
  const auto appendRoots = [&](const std::vector<double>& c, int count) {
    for (const LagFactor& f : LagFactors(c)) {
      if (f.quadratic) {
        AppendQuadraticRootText(t, f.c, f.d, count, d.infiniteRoot);
      } else {
        AppendLinearRootText(t, f.c, count, d.infiniteRoot);
        ++count;
      }
    }
  };
  if (process.r + p > 0) {
    t += "Roots of A(L):" + kCrLf;
    for (int k = 1; k <= process.r; ++k) t += RootLabel(k) + " = 1 (real unit root)" + kCrLf;
    // Numbering goes on after the unit roots: with r = 1 the first root from the coefficients is
    // L2. The roots of B(L) start again at L1.
    appendRoots(process.a, process.r);
  }
  if (q > 0) {
    t += "Roots of B(L):" + kCrLf;
    appendRoots(process.b, 0);
  }
  t += ActualModelText(process);
  return d;
}

}  // namespace tav

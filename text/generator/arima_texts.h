#pragma once
// The texts of the ARIMA generator: the factored lag polynomials shown while
// the coefficients are entered, the entry prompt, and the model description
// (parameters, every root with its kind, the model multiplied out) that
// becomes the comment of the generated series. Lines end in CR LF.
#include <span>
#include <string>

#include "num/generator/arima_simulation.h"

namespace tav {

// "AR lag polynomial:", CR LF, "A(L) = " and the factors of a(1..p) times
// (1-L)^r; "MA lag polynomial:", CR LF, "B(L) = " and those of b(1..q).
std::string ArPolynomialText(int p, int r);
std::string MaPolynomialText(int q);

// What the options screen says of the errors before anything is chosen.
extern const char* const kArimaIntroduction;
// "Data-generating process: A(L)y(t) = B(L)u(t), where u(t) is i.i.d." and the law.
std::string ArimaProcessLine(ArimaErrors errors);
// The prompt over the entry boxes; empty when p + q = 0.
std::string ArimaEntryPrompt(int p, int q);
// "ARIMA(p,r,q) process with standard normal errors" (or Cauchy).
std::string ArimaSeriesName(const ArimaProcess& process);

// The root lines of one polynomial, numbered on from `count`, which grows by
// the roots written. A root at infinity (a factor whose last coefficient is
// 0, or whose roots leave the range of a double) is written as such and
// sets `infinite`: such a model has a series but cannot be drawn again.
void AppendLinearRootText(std::string& out, double c, int count, bool& infinite);
void AppendQuadraticRootText(std::string& out, double c, double d, int& count, bool& infinite);

// A blank line, the title and the model as a difference equation with its
// coefficients multiplied out, ending with the law of u(t).
std::string ActualModelText(const ArimaProcess& process);

struct ArimaDescription {
  std::string text;
  bool infiniteRoot = false;
};
// The whole description, in the order the window shows it: the
// introduction, both polynomials, the parameter values, the roots of A(L)
// (the unit roots of (1-L)^r first) and of B(L), and the model.
ArimaDescription ArimaModelDescription(const ArimaProcess& process);

}  // namespace tav

/*
 * Builds the explanation of the simplex method as one long text and lays it out for the output.
 * SimplexExplanation fills the wording from its inputs and breaks lines with CR LF;
 * SimplexExplanationOutput splits a text at those breaks, puts a heading above it and wraps it.
 * The second takes any text, so the two are joined only by the line ends.
 */
#include "text/optim/simplex_explanation.h"

#include <string>

#include "num/optim/nelder_mead.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"

namespace tav {
namespace {

std::string ExplanationNumber(double v) { return std::string(TrimBlanks(NumToText(v))); }

}  // namespace

std::string SimplexExplanation(const SimplexExplanationInputs& in) {
  // Both verbs end in "e", so adding "d" below gives "maximized" or "minimized". `extreme`
  // describes the worst vertex, the one to be flipped: the lowest value when maximizing.
  const std::string w = in.maximize ? "maximize" : "minimize";
  const std::string extreme = in.maximize ? "lowest" : "highest";
  const std::string better = in.maximize ? "higher" : "lower";
  std::string t;
  t += "The simplex method of Nelder and Mead works as follows. Suppose the function to be " + w +
       "d is bivariate, say f(x,y). ";
  t += "Starting from start values (x1,y1), first f(x1,y) is " + w + "d to y, which gives (x2,y2) with x2 = x1, " +
       "and then f(x,y1) is " + w + "d to x, which gives (x3,y3) with y3 = y1. The three points (x1,y1), (x2,y2) " +
       "and (x3,y3), with function values f1, f2 and f3, form the start simplex. ";
  t += "Suppose that f1 is the " + extreme + " function value. Let (x23,y23) = 0.5(x2,y2) + 0.5(x3,y3). " +
       "The new point (x4,y4) is (x1,y1) flipped over to the other side of the line through (x2,y2) and (x3,y3), " +
       "along the line through (x1,y1) and (x23,y23). If f4 = f(x4,y4) is " + better +
       " than f1, then (x4,y4) and f4 replace (x1,y1) and f1; otherwise the midpoint between (x1,y1) and " +
       "(x23,y23) and its function value replace them. ";
  // The breaks before and after the formula split the text into three lines, which keeps the
  // stopping rule apart when the paragraphs are wrapped.
  t += "This procedure is repeated until \r\n";
  t += "      (fmax-fmin)/(max[|fmax|,|fmin|]+1) < r,\r\n";
  t += "where fmax = max(f1,f2,f3), fmin = min(f1,f2,f3), and r is a threshold, or if the number of iterations "
       "exceeds a threshold m. ";
  // The number of restarts is taken from the optimizer's constant, so the text follows a change of
  // it.
  t += "A run stopped by the first rule is restarted from its best point with a new start simplex, until a restart "
       "makes the function value " +
       better + " by less than r in the same measure (at most " + std::to_string(kDefaultSimplexRestarts) +
       " restarts); only then is the procedure reported as successfully completed. The trial points of the start "
       "simplices are drawn from the seed shown below, a whole number from 0 to 4294967295: the same seed repeats "
       "the runs. ";
  t += "When you start up module " + in.programName + " the default values are r = " + ExplanationNumber(in.r) +
       " and m = " + ExplanationNumber(in.m) +
       ". However, if the objective function takes large positive or negative values the default value of r may "
       "be too high. ";
  t += "A possible indication of the latter is ";
  // The optional clause ends in "or ", so the sentence reads on correctly with or without it.
  if (in.randomStart)
    t += "if you get different optimal solutions when you restart the simplex iteration from different random "
         "start values, or ";
  t += "if after restarting the simplex iteration from the last optimal solution you get a substantial different "
       "solution. \r\n";
  return t;
}

std::string SimplexExplanationOutput(std::string_view explanation) {
  std::string out = "\r\n" + UpperCase("The simplex method: How it works, and stopping rules") + "\r\n";
  size_t start = 0;
  while (start < explanation.size()) {
    size_t end = explanation.find('\n', start);
    // A last line without a line feed runs to the end of the text; `start` then passes the size
    // and the loop ends.
    if (end == std::string_view::npos) end = explanation.size();
    std::string line(explanation.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Must move on before the `continue` below, or an empty line would be read again forever.
    start = end + 1;
    // Tested after the CR is removed, so that a line holding just CR LF counts as empty.
    if (line.empty()) continue;
    // Nothing is added after the wrapped line, so its closing CR LF has to come from WrapText.
    WrapText(line, 75);
    out += line;
  }
  return out + "\r\n";
}

}  // namespace tav

#pragma once
// How an iteration ended (num/core/iteration_ending.h), in the words of the
// text that reports it. Every program says it in its own documented words,
// but the words of all of them are kept here, one wording a voice, so that
// an ending added to the suite is worded everywhere at once and only
// Converged is ever worded as a success.
#include <string>
#include <vector>

#include "num/core/iteration_ending.h"

namespace tav {

enum class EndingWording : uint8_t {
  SimplexReason,      // why a restart sequence ended, inside "Simplex: converged (...)"
  SelectionReason,    // the same for SELFIT, whose restarts are the user's
  NonlinearTitle,     // the nonlinear results' title: " SIMPLEX procedure successfully completed", ...
  NonlinearCaption,   // the nonlinear estimation form's caption after a start's runs
  NonlinearReason,    // the reason sentence of the nonlinear results' warning; empty when converged
  HazardLine,         // the duration models' line after the restart statistics
  SubModel,           // an ARMA sub-model's "Not converged: ..." reason; empty when converged
  ArimaWarning,       // the ARIMA results' warning line; empty when converged
  ArimaNotConverged,  // the ARIMA completion's reason; empty when converged or not worded there
  ArmaErrors,         // the ARMA-error regression's warning; empty when converged
  Garch,              // the GARCH results' warning; empty when converged
  GarchBeside,        // the same on the GARCH estimation form, beside its parameter values
};

// The text of `ending` in `wording`, without a line end. An ending a
// wording's routine never produces gets that wording's failure text.
std::string IterationEndingText(IterationEnding ending, EndingWording wording);

// The Newton results' lines where the iteration stopped short of the
// maximum: the warning above their table, and the note under its last
// estimates, which stand there without standard errors, t-values or
// p-values (those of the information matrix away from the maximum would
// read as results).
extern const char* const kNewtonNotConvergedLine;
extern const char* const kNewtonNoInferenceLine;

// The Newton texts' "Last absolute parameter change = ..." and "Last
// percentage change of the likelihood = ..." lines. The percentage is
// 100 (exp(LL - LLprev) - 1), which a first step far from the maximum makes
// astronomically large: from 1e6 on either value is written in exponent
// form, not as dozens of digits.
std::vector<std::string> NewtonChangeLines(double change, double percentChange);

}  // namespace tav

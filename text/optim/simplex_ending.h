#pragma once
// How a simplex sequence ended (num/optim/nelder_mead.h), in the words of
// the session text: whether the estimates are a confirmed minimum or why
// they are not, with the runs made and the seed that repeats them.
#include <string>
#include <vector>

#include "num/optim/nelder_mead.h"

namespace tav {

// One line without a line end, such as "Simplex: converged (a restart from
// the solution lowered the objective by less than the stopping rule);
// 2 runs, seed 123". A confirmed minimum with estimates on a bound of
// their intervals (`onBound` names them, "b(1) and b(3)") is the minimum
// within the bounds only, and the line says so instead. A FlatDirection
// ending names the parameters the objective does not move in (`flat`).
std::string SimplexEndingLine(IterationEnding ending, int runs, uint32_t seed, const std::string& onBound = {},
                              const std::string& flat = {});

// The line after it when sequences from other seeds converged elsewhere
// (OtherSimplexMinima): the solution may be a local optimum only, and where
// the others ended, as "RSS = 1.523057E+004 (seed 3455069539)". `label`
// names the objective as the text shows it; with `negated` the text shows
// -f (a log-likelihood maximised by minimising its negative). Empty when
// there are none.
std::string SimplexOtherMinimaLine(const std::vector<SimplexSeedEnd>& other, const std::string& label, bool negated);

}  // namespace tav

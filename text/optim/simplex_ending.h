#pragma once
// How a simplex sequence ended (num/optim/nelder_mead.h), in the words of
// the session text: whether the estimates are a confirmed minimum or why
// they are not, with the runs made and the seed that repeats them.
#include <cstdint>
#include <functional>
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

// The line after it when sequences from other seeds ended above the
// solution (OtherSimplexEnds): where those that converged ended, as
// "RSS = 1.523057E+004 (seed 3455069539)", after a warning that the
// solution may be a local optimum only, and where and how the others
// stopped short of convergence, as "RSS = 9.771500E+003 (seed 7, where the
// derivatives of the model give a singular matrix)". `label` names the
// objective as the text shows it; with `negated` the text shows -f (a
// log-likelihood maximised by minimising its negative); `names` names the
// parameters of a flat direction. Empty when there are none.
//
// With OtherEndsReading::Worse the solution is the best end of several
// starts and the question is only whether a second one reached it: ends
// on the worse side of it are then no sign of a better optimum, and the
// line says where the others ended, a converged end on a bound of the
// parameters as such and the rest as stopped without convergence, as
// "The other starts ended lower, which is no sign of a higher maximum:
// Log-Likelihood = -1.962426E+003 (seed 7), Log-Likelihood =
// -1.950272E+003 (seed 8, on a bound of the parameters)".
enum class OtherEndsReading : uint8_t { PossiblyLocal, Worse };
std::string SimplexOtherEndsLine(const std::vector<SimplexSeedEnd>& other, const std::string& label, bool negated,
                                 const std::function<std::string(const std::vector<size_t>&)>& names = {},
                                 OtherEndsReading reading = OtherEndsReading::PossiblyLocal);

// The estimation form's caption of how the runs of a start ended
// (EndingWording::NonlinearCaption), where a singular matrix at the
// solution that is not singular at the start values (`singularHereOnly`)
// is the point's, not the model's: a parameter is not identified there, and
// other start values may reach the minimum.
std::string SimplexSequenceCaption(IterationEnding ending, bool singularHereOnly);

// The sentence that says so after the singular matrix.
extern const char* const kSingularHereOnlySentence;

}  // namespace tav

#pragma once
// The last digits of a simplex's minimum. The spread rule compares values
// only, and near a minimum the values move with the square of a parameter's
// distance from it: a rule of 1e-12 in the objective leaves the estimates
// about 1e-6 of their standard errors times the square root of the
// objective's size away, which shows in the sixth printed digit of a
// likelihood of some hundred observations. Steps that use the slope see the
// distance itself: from the best vertex of a converged sequence, Newton
// steps (the suite's one Newton driver) with the gradient and the Hessian
// taken by central differences of the objective move the point until a
// step is shorter than a billionth of the curvature's own scale in every
// parameter, far inside any printed digit.
//
// Every rule is free of the units of the data and of the parameters. The
// difference step of each coordinate is the one at which the objective
// rises by a hundred-millionth of its size as the spread rule measures it
// (|f - origin| + floor): long enough that rounding of the values costs no
// digit, short enough that the model's curvature barely changes over it.
// The steps of the Newton iteration are taken in those units, so that its
// matrix has the same scale in every coordinate whatever the parameters'
// units, and its stopping rule (the Newton decrement) is the scale-free one
// of the driver.
//
// The refinement keeps the simplex's point wherever it cannot go on: a
// coordinate along which the objective does not rise on both sides within
// the values it accepts (a point on a bound, a flat direction), a Hessian
// that is not positive definite (a ridge), a step the objective refuses.
// Such points are judged by the caller as before. A refined point whose
// value lies above the simplex's, even by rounding, is never taken.
//
// It is a pure function of the objective and the point: the same bits on
// any thread and in every session.
#include <span>
#include <vector>

#include "num/optim/nelder_mead.h"

namespace tav {

struct [[nodiscard]] SimplexRefinement {
  std::vector<double> b;  // the refined point (the given one where nothing moved)
  double f = 0.0;         // its objective value
  bool moved = false;     // true when b differs from the given point
  int steps = 0;          // Newton steps taken
  long evaluations = 0;   // calls of the objective
};

// Refines the minimum b (value f) of `objective`, moving only the first
// `inputs.varied` coordinates when that is set, with the rejection value and
// the value measure of `inputs`.
SimplexRefinement RefineSimplexMinimum(const SimplexObjective& objective, std::span<const double> b, double f,
                                       const SimplexInputs& inputs);

}  // namespace tav

#pragma once
// Separation in the models of a discrete outcome: data on which the
// log-likelihood rises without end along a direction of the parameters, so
// that no maximum likelihood estimate exists for the parameters that
// direction moves.
//
// A direction d moves the likelihood towards its supremum when no
// observation's probability falls along it and some rise: with the index
// x'b of an observation, x'd >= 0 where y = 1 (or y = M) and x'd <= 0 where
// y = 0; an observation with 0 < y < M (binomial) needs x'd = 0. The count
// models have a supremum only at y = 0: the Poisson model's probability
// exp(-exp(x'b)) of a 0 rises to 1 as x'b falls (x'd <= 0), the negative
// binomial logit's F(x'b)^m as x'b rises (x'd >= 0), and a count above 0
// needs x'd = 0. In the ordered logit an observation in category h needs
// x'd >= d_{h-1} and x'd <= d_h of the directions d_j of the thresholds mu_j
// (mu_0 stays 0). In the multinomial logit an observation in category h
// needs x'(d_h - d_c) >= 0 for every other category c (d_0 stays 0). Each
// condition is a row a of a homogeneous system a'd >= 0. Such a d with
// some row strictly positive exists exactly when the least absolute
// deviations fit of 0 on the rows, with one more row that asks for the sum
// of the rows' values to be 1 (weighted beyond the rows' own), leaves no row
// negative: that fit is the suite's one linear program
// (num/quantile/regression_quantile_lp.h). The rows a direction makes
// strictly positive are predicted perfectly at the supremum; the test is
// repeated on the rows left until it finds none, so the rows predicted
// perfectly are all those that any direction can separate.
//
// A Newton run that converged on separated data has gone so far along the
// direction that every row it separates stands for a probability within
// about the squared tolerance of 1 (the Newton decrement along the direction
// is about their distance from 1). Every other row then has a'd = 0, so the
// other rows leave a null space: on data with a maximum they have full
// column rank, which a QR factorisation shows in one pass, and no linear
// program runs. Where they leave one, the program runs only on the nearly
// certain rows, in the coordinates of that null space, so that its size is
// that of the rows it may separate, not that of the sample.
//
// A parameter that every separating direction moves runs off to infinity
// (with the sign of the directions, which is one); one that a direction
// separating the same observations can leave alone has no finite estimate
// either, but only because the observations left do not determine it. The
// regressors named as predicting are those of a separating direction with
// as few regressors as dropping them one at a time leaves.
//
// The directions along which the likelihood rises span the null space of the
// rows left (the rows no direction separates): a parameter that some vector
// of that space moves has no finite estimate. The others have one when the
// rows predicted perfectly make up whole observations and no threshold is
// moved: their maximum is that of the model on the observations left,
// without the parameters that have none, since each observation predicted
// perfectly adds 0 to the log-likelihood at the supremum.
#include <Eigen/Core>
#include <optional>
#include <vector>

#include "num/discrete/discrete_models.h"

namespace tav {

// A direction d with A d >= 0 and some row of A d positive, from the least
// absolute deviations fit described above; none when the fit leaves a row
// negative (or fails). Any model whose likelihood rises without end along
// the directions that meet a set of such conditions asks it.
std::optional<Eigen::VectorXd> SeparatingDirection(const Eigen::MatrixXd& A);

// Whether the model can meet separation (all seven can).
bool SeparationCanOccur(DiscreteModel model);

// Whether the Newton run's end (stopped with the tolerance given) shows a
// sign that holds only under separation, so that the test on the data is
// worth its linear program: the run did not converge, or failed, or the
// rows whose probabilities are not within max(1e-6, 100 tolerance^2) of 1
// leave a null space.
bool SeparationSuspected(DiscreteModel model, const DiscreteData& data, const DiscreteEstimate& newtonRun,
                         double tolerance = 1e-5);

// The test on the data; no separation when the regressors (with the
// thresholds) are linearly dependent, which the estimation reports itself,
// or when the linear program fails. Given a Newton run (and its tolerance),
// only the rows its end shows nearly certain are tried (within the margin
// above of a converged run, a probability above 0.99 of one stopped short),
// and nothing runs where the others leave no null space; a run stopped
// short has every row tried as well where the conditions are few (up to
// 2e5 entries), since it may not yet have gone far along every direction.
// Without a run every row is tried, except in the multinomial logit, whose
// candidates are then the rows each category's block separates on its own.
// Where only nearly certain rows were tried, a rest whose converged fit
// still shows a sign of separation is not given (the search left some).
DiscreteSeparation FindSeparation(DiscreteModel model, const DiscreteData& data,
                                  const DiscreteEstimate* newtonRun = nullptr, double tolerance = 1e-5);

// The estimate where separation was found: the parameters without a finite
// estimate hold +-infinity (those every separating direction moves) or NaN
// (the others), and NaN rows and columns in V; the others, where
// they have a finite maximum, its estimates, their variance (on the scale
// of the whole sample) and the log-likelihood there. Never converged.
DiscreteEstimate EstimateBeyondSeparation(const DiscreteEstimationInputs& inputs, DiscreteSeparation separation);

}  // namespace tav

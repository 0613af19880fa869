#pragma once
// Separation in the models of a binary, binomial or ordered outcome: data on
// which the log-likelihood rises without end along a direction of the
// parameters, so that no maximum likelihood estimate exists for the
// parameters that direction moves.
//
// A direction d moves the likelihood towards its supremum when no
// observation's probability falls along it and some rise: with the index
// x'b of an observation, x'd >= 0 where y = 1 (or y = M) and x'd <= 0 where
// y = 0; an observation with 0 < y < M (binomial) needs x'd = 0. In the
// ordered logit an observation in category h needs x'd >= d_{h-1} and
// x'd <= d_h of the directions d_j of the thresholds mu_j (mu_0 stays 0).
// Each condition is a row a of a homogeneous system a'd >= 0. Such a d with
// some row strictly positive exists exactly when the least absolute
// deviations fit of 0 on the rows, with one more row that asks for the sum
// of the rows' values to be 1 (weighted beyond the rows' own), leaves no row
// negative: that fit is the suite's one linear program
// (num/quantile/regression_quantile_lp.h). The rows a direction makes
// strictly positive are predicted perfectly at the supremum; the test is
// repeated on the rows left until it finds none, so the rows predicted
// perfectly are all those that any direction can separate.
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

// Whether the model can meet separation of this kind (the binary,
// binomial and ordered models).
bool SeparationCanOccur(DiscreteModel model);

// Whether the Newton run's end shows a sign of separation, so that the
// test on the data is worth its linear program (which costs more than the
// run itself on large samples): the run did not converge, or failed, or some
// observation's probability of what it shows, or of one side of its
// category, is within 1e-6 of 1. A run that met the stopping rule on
// separated data has gone so far along the direction that the probabilities
// it predicts perfectly are within the squared tolerance of 1, as the
// Newton decrement along that direction is about their distance from 1;
// on data with a maximum a probability this close to 1 needs an index far
// out in a tail (beyond 14 for the logit, 4.75 for the probit).
bool SeparationSuspected(DiscreteModel model, const DiscreteData& data, const DiscreteEstimate& newtonRun);

// The test on the data; no separation when the regressors (with the
// thresholds) are linearly dependent, which the estimation reports itself,
// or when the linear program fails.
DiscreteSeparation FindSeparation(DiscreteModel model, const DiscreteData& data);

// The estimate where separation was found: the parameters without a finite
// estimate hold +-infinity (the sign of the direction when it is one
// direction, else NaN) and NaN rows and columns in V; the others, where
// they have a finite maximum, its estimates, their variance (on the scale
// of the whole sample) and the log-likelihood there. Never converged.
DiscreteEstimate EstimateBeyondSeparation(const DiscreteEstimationInputs& inputs, DiscreteSeparation separation);

}  // namespace tav

#pragma once
// The estimated discrete models evaluated observation by observation: the
// probabilities of the values of y (for the predicted-probability columns)
// and the fitted mean of y - ymin (for the residuals and the overdispersion
// test). b is the vector as the iteration leaves it (for the negative
// binomial model not yet negated).
#include <Eigen/Core>
#include <optional>

#include "num/discrete/discrete_models.h"

namespace tav {

// Rounds a probability (never negative) to seven decimals: the whole part of
// 1e7 v + 0.5, divided by 1e7.
double RoundTo7Decimals(double v);

// Columns of the probability file: M + 1 for the models with a bounded y
// (column j is P(y - ymin = j)), 1 for the count models (the probability of
// the value observed).
bool OneColumnModel(DiscreteModel model);
int ProbabilityColumns(DiscreteModel model, int M);

// The probabilities of one observation with regressors x, rounded to seven
// decimals. For the count models j is the observed y - ymin; nullopt when it
// is negative (a value below the sample's minimum has no probability under
// the model) or the probability cannot be formed.
std::optional<Eigen::VectorXd> OutcomeProbabilities(DiscreteModel model, int M, int m,
                                                    const Eigen::Ref<const Eigen::RowVectorXd>& x,
                                                    const Eigen::VectorXd& b, int j = 0);
// The same into P (ProbabilityColumns(model, M) entries), for a caller that
// goes through many observations with one vector; false where the above
// gives nullopt, P then holding nothing of use.
bool OutcomeProbabilitiesInto(DiscreteModel model, int M, int m, const Eigen::Ref<const Eigen::RowVectorXd>& x,
                              const Eigen::VectorXd& b, int j, Eigen::Ref<Eigen::VectorXd> P);

// E[y - ymin | x], not rounded.
double FittedMean(DiscreteModel model, int M, int m, const Eigen::Ref<const Eigen::RowVectorXd>& x,
                  const Eigen::VectorXd& b);

}  // namespace tav

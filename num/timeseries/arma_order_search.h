#pragma once
// Model selection over the ARMA part of a regression with multiplicative
// seasonal ARMA errors: every sub-model (p, P, q, Q) of a maximal
// specification, each group's lags consecutive from 1, estimated by
// conditional least squares (num/timeseries/arima_cls.h), with the Akaike,
// Hannan-Quinn and Schwarz criteria of each and the model each prefers.
//
// One sub-model is estimated from start values built inside it: the
// least-squares regression coefficients, then every smaller model
// (p', P', q', Q') <= (p, P, q, Q) in search order on one shared parameter
// vector (an entry left by one stage as the coefficient of one group starts
// the coefficient of another group in the next), then restart passes on the
// model itself while the RSS still falls. The sub-models share nothing, so
// the search runs them on several threads; each result depends only on its
// model, so the table is the same whatever the number of threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "num/core/iteration_ending.h"
#include "num/optim/simplex_stopping_rules.h"
#include "num/timeseries/arima_cls.h"

namespace tav {

// The numbers of non-seasonal AR, seasonal AR, non-seasonal MA and seasonal
// MA coefficients.
struct ArmaOrders {
  int p = 0, P = 0, q = 0, Q = 0;
  int Count() const { return p + P + q + Q; }
  bool operator==(const ArmaOrders&) const = default;
};

// The lags 1..count of each group (the seasonal ones as multiples of s).
ArmaLagLists ConsecutiveLags(const ArmaOrders& orders);

// The model numbers run in 16 bits: a search holds at most this many models.
inline constexpr long kMaxSubModels = 32768;

// (p_max+1)(P_max+1)(q_max+1)(Q_max+1), computed without overflow; 0 for a
// negative order.
long SubModelCount(const ArmaOrders& max);

// The sub-models in model order: Q outermost, then q, then P, p innermost;
// model 0 is (0,0,0,0), the last the maximal model. Empty when an order is
// negative or the count passes kMaxSubModels.
std::vector<ArmaOrders> SubModelsOf(const ArmaOrders& max);

struct SubModelOptions {
  SimplexStoppingRules rules;
  // The threshold of the stages' runs, when looser than rules.r: the stages
  // only make start values, and the restart passes on the model itself
  // then run to rules.r. Tight stages cost most of a search's time (a model
  // of 9 coefficients runs 64 of them) and end no nearer the minimum.
  double stageThreshold = 1e-3;
  double lineSearchStep = 1e-5;               // of every start simplex
  double restartImprovement = 1e-12;          // passes stop once the RSS falls by no more than this share of it
  int passCap = 100;                          // the pass counter starts at 1 and stops here (99 passes at most)
  const std::atomic<bool>* cancel = nullptr;  // polled before every simplex iteration; may be null
};

struct SubModelFit {
  ArmaOrders orders;
  int k = 0;  // regression coefficients + ARMA coefficients
  double rss = kArimaRejected;
  std::vector<double> theta;  // b, then the ARMA coefficients in group order
  IterationEnding ending = IterationEnding::EvaluationFailed;
  int passes = 0;
  int stages = 0;
  long stageEvaluations = 0, passEvaluations = 0;  // calls of the objective
  bool converged() const { return ending == IterationEnding::Converged; }
};

// base: the sample (y, x, sampleSize, season); its lags are not used.
SubModelFit EstimateSubModel(const ArimaData& base, const ArmaOrders& orders, const SubModelOptions& options);

// ln(RSS/n) + the penalty of criterion 1 (Akaike), 2 (Hannan-Quinn) or 3
// (Schwarz) with k parameters; nullopt when it does not exist (n below 1,
// RSS not above 0 or not finite).
std::optional<double> SubModelCriterion(int which, int n, int k, double rss);

struct SubModelRecord {
  ArmaOrders orders;
  int k = 0;
  double rss = kArimaRejected;
  double criteria[3] = {0, 0, 0};  // Akaike, Hannan-Quinn, Schwarz
  IterationEnding ending = IterationEnding::EvaluationFailed;
  bool converged() const { return ending == IterationEnding::Converged; }
};

// How a whole search ended, beside the IterationEnding of each model: a
// search is cancelled when a model's estimation was interrupted, and the
// other outcomes refuse the search before any model is estimated.
enum class SearchOutcome : uint8_t {
  Done,
  Cancelled,       // stopped by the caller; the finished records are in `finished`
  NoObservations,  // the estimation sample is empty
  ConstantSeries,  // the series is constant over the sample, or a model fits it exactly (RSS = 0)
  InvalidOrders,   // an order is negative or the search would pass kMaxSubModels models
};

struct SubModelSearch {
  SearchOutcome outcome = SearchOutcome::Done;
  std::vector<SubModelRecord> records;  // in model order
  std::vector<char> finished;           // 1 where the record is complete
  int best[3] = {0, 0, 0};              // the model number each criterion prefers
};

// The best model of each criterion: the lowest value, the lower model
// number among equal values.
void ChooseBestSubModels(SubModelSearch& search);

struct SearchOptions {
  SubModelOptions model;
  int workers = 1;  // threads the sub-models are shared out to (the caller's included)
  // Called on the worker thread as each model is finished, with its number
  // and record (a copy for the caller to keep).
  std::function<void(int model, const SubModelRecord& record)> finished;
};

// Estimates every sub-model of max on base's sample, each model's stages
// going on from where its parent's ended (the same numbers as running them
// all again, at about half the work).
SubModelSearch SearchSubModels(const ArimaData& base, const ArmaOrders& max, const SearchOptions& options);

}  // namespace tav

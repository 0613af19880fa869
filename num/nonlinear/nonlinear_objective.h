#pragma once
// The objective the nonlinear estimation programs minimise over the
// parameters b of a prepared model program:
//
//   likelihood      minus the sum over the sample of the model values (the
//                   log-likelihood contributions)
//   least squares   the residual sum of squares, sum of (y - g(x, b))^2
//   moments         Q(b) = gbar' W gbar, gbar the sample average of the
//                   moment vector of the "Model" records, W the weight
//                   matrix (the identity when none is given); no factor n
//   none            0 (a model built without an objective)
//
// A parameter outside its bounds (a bound itself is inside), a model that
// cannot be evaluated at some observation and a sum that is no finite number
// all give the rejection value kFailedObjective, so that the simplex moves
// away; the evaluation's failure is returned beside it for the debug log.
//
// An objective owns its model workspaces and is used from one thread at a
// time. Over a sample of more than kObjectiveBlockRows observations the
// likelihood and least-squares sums are shared out over a few threads of its
// own, block by block (num/nonlinear/model_evaluation.h), with the same
// value to the last bit as on one thread. Left to choose the threads, the
// objective times its sums and takes whichever team has been fastest
// lately: the calling thread alone, half the machine's threads or all of
// them (on a machine busy with other work every sum waits for its slowest
// thread, and more threads can be slower than fewer), trying the others
// now and then as the load changes, the slower ones the more seldom.
#include <Eigen/Core>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "num/core/block_pool.h"

#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/model_program.h"

namespace tav {

enum class ObjectiveMode : uint8_t { NegativeLogLikelihood, SumOfSquares, Moments, None };

struct NonlinearObjectiveInputs {
  ModelProgram program;
  Eigen::MatrixXd data;  // the evaluator's layout: column 0 y, then X(1)..X(k)
  std::vector<double> lower, upper;
  ObjectiveMode mode = ObjectiveMode::SumOfSquares;
  Eigen::MatrixXd weight;  // moments only: momentCount square, or empty for the identity
  EvaluationOptions options;
  // Threads that share the sums over a large sample; 0: the fastest team of
  // at most the processors this process may use, chosen as the sums
  // go; 1: the calling thread alone.
  int workers = 0;
};

class NonlinearObjective {
 public:
  explicit NonlinearObjective(NonlinearObjectiveInputs inputs);

  // The objective at b, or kFailedObjective with the failure (status not
  // Success; the failure's kind is None for a bound or a non-finite sum).
  ModelValueResult Evaluate(std::span<const double> b);
  double operator()(std::span<const double> b) { return Evaluate(b).value; }

  const NonlinearObjectiveInputs& inputs() const { return in_; }
  // The evaluator's values of the last evaluation (for the debug log).
  const ModelWorkspace& workspace() const { return ws_.front(); }

 private:
  ModelValueResult Moments(std::span<const double> b);
  ModelValueResult Sum(std::span<const double> b, ObjectiveKind kind);

  // A number of threads for the sums, with the seconds its sums have taken
  // lately (the median of the last few).
  struct Team {
    static constexpr size_t kRecentSums = 5;  // a team's time is their median
    explicit Team(int teamWorkers) : workers(teamWorkers) {}
    int workers = 1;
    std::unique_ptr<BlockPool> pool;  // made at its first sum; none for one thread
    double seconds = 0.0;             // of the recent sums, once count is above 0
    long dueAt = 0;                   // the sum at which it may be tried out of turn again
    long triedAt = 0;                 // the sum at which it was last tried out of turn
    std::array<double, kRecentSums> recent{};
    size_t count = 0, next = 0;  // the sums timed so far (at most kRecentSums), the place of the next
    void Record(double sumSeconds);
  };
  size_t ChooseTeam();
  bool Faster(size_t a, size_t b) const;  // whether team a is to replace team b

  NonlinearObjectiveInputs in_;
  std::vector<ModelWorkspace> ws_;        // the first is the calling thread's; one more per helper of the largest team
  std::vector<Team> teams_;               // made at the first sum over more than one block
  long sums_ = 0;                         // sums over more than one block so far
  size_t probed_ = 0;                     // the team tried last out of turn
  int probeLeft_ = 0;                     // sums still due to it
  size_t inUse_ = 0;                      // the team taken when none is being tried
  bool chosen_ = false;                   // whether inUse_ has been chosen
  int checkLeft_ = 0;                     // sums of the team in use after a trial, before the decision
  size_t lastTeam_ = SIZE_MAX;            // the team of the sum before
  int streak_ = 0;                        // its sums in a row up to that one
  static constexpr int kWarmingSums = 3;  // of a streak, not timed
  Eigen::VectorXd moments_, sum_;
};

// Whether every b(i) lies within [lower(i), upper(i)] (false for NaN).
bool WithinBounds(std::span<const double> b, std::span<const double> lower, std::span<const double> upper);

}  // namespace tav

#pragma once
// Runs a prepared model program (num/nonlinear/model_program.h) at an
// observation for a parameter vector, and sums it over the estimation sample.
//
// Every domain error a step meets (the logarithm of a non-positive value, a
// zero divisor, a power that cannot be taken, inadmissible arguments of an
// integral, a fixed point without a unique root) and every value that comes
// out infinite or NaN is a failure: the run stops there and returns a status
// with the place of the failure, and the workspace keeps the values computed
// up to it (for the debug log). Nothing is shown and nothing ends: the
// estimation turns a failure at a trial point into kFailedObjective, and
// explains it only where it matters (text/nonlinear/evaluation_messages.h).
//
// The model data: one row per observation of the estimation sample; column 0
// the dependent variable, columns 1..k the initial variables X(1)..X(k).
#include <Eigen/Core>
#include <cstdint>
#include <span>
#include <vector>

#include "num/core/block_pool.h"
#include "num/core/numeric_status.h"
#include "num/nonlinear/model_program.h"

namespace tav {

// The objective's value at a parameter vector where the model cannot be
// evaluated; the simplex moves away from it.
inline constexpr double kFailedObjective = 1e30;

struct EvaluationOptions {
  int integrationGridSize = 500;  // points of the special integrals; 500 when not positive
  // The treatment-duration probability of the eleven arguments (s1, s2, c1,
  // c2, x1, x2, x3, a, L1, L2, W), for programs that carry it; the program
  // preparation refuses the step where it is missing. It integrates on
  // treatmentGridSize points, which the programs choose apart from the
  // special integrals' grid.
  double (*treatmentProbability)(std::span<const double, 11> values, int gridSize) = nullptr;
  int treatmentGridSize = 500;
};

enum class EvaluationFailureKind : uint8_t {
  None,
  LogOfNonPositive,         // LOG(z), z <= 0
  LogGammaOfNonPositive,    // LogGamma(z), z <= 0
  LogOfOnePlusNonPositive,  // LOG(z+1)/z, z <= -1
  ReciprocalOfZero,         // Reciprocal: 1/z, z = 0
  RatioByZero,              // Ratio, second argument 0
  SquareRootOfNegative,     // SQR(z), z < 0
  PowerFailed,              // z^c with c: 0 to a negative whole power, or a
                            // non-positive base to another one
  FactorFailed,             // Multiplicative combination: the factor at `position`
  NotFinite,                // an overflow or NaN that no rule above catches
  IntegralArguments,        // a special integral's arguments: `problems` bits
  IntegralFailed,           // the Pareto-type integral returned code `code`
  FixedPointProblem,        // SolveFixedPoint returned code `code`
  TreatmentArguments,       // the treatment step's arguments: `problems` bits
  TreatmentNotAvailable,    // the treatment step without its routine
  InvalidInput,             // data, parameters or workspace that do not fit the program
};

struct EvaluationFailure {
  EvaluationFailureKind kind = EvaluationFailureKind::None;
  int step = -1;      // index into ModelProgram::steps
  int position = 0;   // argument position, from 1
  int variable = 0;   // the number of the variable that could not be computed
  double code = 0.0;  // problem code of the fixed point or the Pareto-type integral
  uint32_t problems = 0;
};

// Values of all variables at one observation and the sums of the sample
// steps, sized once for a program; evaluations through it allocate nothing.
class ModelWorkspace {
 public:
  explicit ModelWorkspace(const ModelProgram& program);

  // Rows that the objective's sum evaluates together.
  static constexpr int kColumnRows = 256;

  // The values of the last run, indexed by variable number (index 0 unused).
  // After a failure, the values below the failing variable are those of that
  // run.
  std::span<const double> Values() const { return values_; }
  // The kept sums of the sample steps, by variable number (0 where none).
  std::span<const double> SampleSums() const { return sums_; }

 private:
  friend struct ModelRun;
  friend struct ColumnRun;
  friend struct ModelWorkspaceAccess;
  std::vector<double> values_;
  std::vector<double> sums_;
  std::vector<double> columns_;  // kColumnRows values of each variable (index 0 unused)
  // By variable number: 1 where the column form need not test the column
  // for values that are not finite, because every step that takes it makes
  // a value that is not finite (or fails) from one, and so hands it on to
  // a column that is tested.
  std::vector<uint8_t> passesOn_;
  // The sums belong to these parameters and this data; any change recomputes them.
  std::vector<double> sumsParameters_;
  const double* sumsData_ = nullptr;
  Eigen::Index sumsRows_ = -1;
  bool sumsKnown_ = false;
};

struct [[nodiscard]] ModelValueResult {
  double value = 0.0;
  NumericStatus status = NumericStatus::Success;
  EvaluationFailure failure;
  int observation = 0;  // the row (from 1) at which a failure occurred
};

// The model value at row `row` (from 1) of the data: the variable last
// created before the first "Model" record. The sums of "Sample sum" and
// "Sample mean" steps are computed over all rows for b when the workspace
// does not hold them for this very b and data.
ModelValueResult EvaluateModelAt(const ModelProgram& program, const Eigen::MatrixXd& data, int row,
                                 std::span<const double> b, const EvaluationOptions& options,
                                 ModelWorkspace& workspace);

// The same at initial variables x(1..k) given directly (index 0 of x is
// X(1)); the sample sums are taken from the workspace as they stand.
ModelValueResult EvaluateModelAtValues(const ModelProgram& program, std::span<const double> x,
                                       std::span<const double> b, const EvaluationOptions& options,
                                       ModelWorkspace& workspace);

// The model values at rows first..first+m-1 (from 1) of x, whose columns
// are the initial variables X(1)..X(k), all at once (m at most
// ModelWorkspace::kColumnRows), each value the same to the last bit as
// EvaluateModelAtValues gives at that row; the sample sums are taken from the
// workspace as they stand. False, with `out` of no meaning, when the rows
// cannot be taken together (a program with steps that must run one row at
// a time, or a failure at some row): the caller then evaluates them one by
// one, which finds the failure and its place.
bool EvaluateModelAtRows(const ModelProgram& program, const Eigen::MatrixXd& x, int first, int m,
                         std::span<const double> b, ModelWorkspace& workspace, std::span<double> out);

// Recomputes the sums of the sample steps for b over the data, unless the
// workspace holds them for this b and data already.
ModelValueResult UpdateSampleSums(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                  const EvaluationOptions& options, ModelWorkspace& workspace);

// The values of the "Model" records at a row, running the whole program:
// with moments false, the value of each record's first argument; with
// moments true, for every record with arguments j, a2..ac the products
// X(j) X(a2), ..., X(j) X(ac) (the unconditional moments). `out` must hold
// recordCount or momentCount values.
ModelValueResult EvaluateModelRecords(const ModelProgram& program, const Eigen::MatrixXd& data, int row,
                                      std::span<const double> b, bool moments, std::span<double> out,
                                      const EvaluationOptions& options, ModelWorkspace& workspace);

// The same at initial variables x(1..k) given directly (index 0 of x is
// X(1)), for observations outside the estimation sample; the sample sums are
// taken from the workspace as they stand (UpdateSampleSums first).
ModelValueResult EvaluateModelRecordsAtValues(const ModelProgram& program, std::span<const double> x,
                                              std::span<const double> b, bool moments, std::span<double> out,
                                              const EvaluationOptions& options, ModelWorkspace& workspace);

enum class ObjectiveKind {
  SumOfValues,   // the log-likelihood: the model values summed
  SumOfSquares,  // the residual sum of squares: (y - value)^2 summed
};

// The objective's sum is taken in blocks of this many rows: each block's
// rows in order, then the block sums in block order. The value is therefore
// the same whether the blocks run on one thread or on several, and on any
// machine; a sample of at most this many rows is summed row after row.
inline constexpr int kObjectiveBlockRows = 512;

// The objective over all rows, or kFailedObjective with the failure and the
// row where the model could not be evaluated (the first such row).
ModelValueResult EvaluateObjective(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                   ObjectiveKind kind, const EvaluationOptions& options, ModelWorkspace& workspace);

// The same, its blocks shared out by `pool`: `workspaces` holds one
// workspace of the program for each worker of the pool, and the first of
// them plays the part of `workspace` above (it keeps the sample sums and,
// after a failure, the values of the failing run). The result is that of the
// one-thread form to the last bit. The steps' routines must be callable from
// several threads at once (the treatment routine included).
ModelValueResult EvaluateObjective(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                   ObjectiveKind kind, const EvaluationOptions& options,
                                   std::span<ModelWorkspace> workspaces, BlockPool& pool);

// Which admissibility tests of the treatment step fail, a bit each in the
// order of its message: s1 >= 0 (0), c1 >= 0 (1), x1, x2, x3, a, L1, L2 > 0
// (2 to 7), W 0 or 1 (8).
uint32_t TreatmentArgumentProblems(std::span<const double, 11> v);

}  // namespace tav

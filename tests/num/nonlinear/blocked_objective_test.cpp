// The objective's sum over many observations: the rows evaluated together
// give every row's value to the last bit as one row at a time does, a
// failure is found at the same row and step, and the sum shared out over
// threads is the same number whatever the number of threads. The numerical
// derivatives, which evaluate groups of rows too, are those of one row at a
// time.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "num/core/block_pool.h"
#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/nonlinear_inference.h"
#include "num/nonlinear/nonlinear_objective.h"
#include "tests/support/model_steps.h"

namespace tav {
namespace {

using Steps = std::vector<ModelStepSource>;
using Kind = EvaluationFailureKind;

using test::Prepared;
using test::S;

// Column 0 y, then X(1) a 0/1 outcome, X(2) and X(3) regressors, X(4) = 1.
Eigen::MatrixXd Data(int n) {
  Eigen::MatrixXd data(n, 5);
  for (int t = 0; t < n; ++t) {
    const double x = std::sin(0.37 * t) * 2.5, w = std::cos(0.11 * t) + 0.01 * (t % 7);
    data.row(t) << 0.3 * x - w + 0.05 * (t % 5), (x + 0.7 * w + std::sin(1.3 * t) > 0) ? 1 : 0, x, w, 1;
  }
  return data;
}

// The probit log-likelihood of X(1) on X(2), X(3) and the constant.
Steps Probit() {
  return {S({2, 3, 4}, "Linear combination"),  // X(5)
          S({5}, "Probit: c.d.f. of N(0,1)"),  // X(6) = p
          S({6}, "LOG(z)"),                    // X(7)
          S({6}, "Negative: -z"),              // X(8)
          S({8, 4}, "Add up"),                 // X(9) = 1 - p
          S({9}, "LOG(z)"),                    // X(10)
          S({1, 7}, "Multiply"),               // X(11)
          S({4, 1}, "Subtract"),               // X(12)
          S({12, 10}, "Multiply"),             // X(13)
          S({11, 13}, "Add up"),               // X(14)
          S({14}, "Model")};
}

struct Program {
  const char* what;
  Steps steps;
  std::vector<double> b;
};

std::vector<Program> Programs() {
  return {
      {"probit log-likelihood", Probit(), {0.4, -0.6, 0.1}},
      {"every plain elementwise step, ratio, minimum and maximum",
       {S({2, 3}, "Linear combination"),  // X(5)
        S({5, 3}, "SIN(z)"),              // X(6), X(7)
        S({5}, "COS(z)"),                 // X(8)
        S({5}, "ATN(z)"),                 // X(9)
        S({5}, "ABS(z)"),                 // X(10)
        S({10}, "SQR(z)"),                // X(11)
        S({9}, "EXP(z)"),                 // X(12)
        S({12}, "LogGamma(z)"),           // X(13)
        S({9}, "(EXP(z)-1)/z"),           // X(14)
        S({9}, "LOG(z+1)/z"),             // X(15)
        S({5}, "SIN(z)/z"),               // X(16)
        S({5}, "(COS(z)-1)/(z^2)"),       // X(17)
        S({9}, "TAN(z)"),                 // X(18)
        S({5}, "z^2"),                    // X(19)
        S({12}, "Reciprocal: 1/z"),       // X(20)
        S({5}, "Logit: 1/(1+EXP(-z))"),   // X(21)
        S({5}, "Normal: density of N(0,1)"),
        S({5, 3, 1}, "Dummy z>0"),                  // X(23..25)
        S({1}, "Dummy z=0"),                        // X(26)
        S({5}, "Dummy z<0"),                        // X(27)
        S({5}, "Dummy z>c, with c = .5", 0.5),      // X(28)
        S({1}, "Dummy z=c, with c = 1", 1),         // X(29)
        S({3}, "Dummy z<c, with c = -.25", -0.25),  // X(30)
        S({5}, "c*z, with c = 1.5", 1.5),           // X(31)
        S({12}, "z^c, with c = -.75", -0.75),       // X(32)
        S({6, 12}, "Ratio"),                        // X(33)
        S({6, 7, 8}, "Minimum"),                    // X(34)
        S({6, 7, 8}, "Maximum"),                    // X(35)
        S({3}, "Sample mean"),                      // X(36)
        S({3}, "Sample sum"),                       // X(37)
        S({6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21,
           22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
          "Add up"),                     // X(38)
        S({38, 37, 36, 4}, "Multiply"),  // X(39)
        S({39}, "Model")},
       {0.3, -0.2}},
      {"with an If step, one row at a time",
       {S({1}, "If z = 0 then next = 0"), S({2}, "EXP(z)"), S({6, 3}, "Add up"), S({7}, "Model")},
       {}},
  };
}

// The objective as the sum, row by row in order, of the model's values at
// each row; the row form of the evaluator computes each value.
double RowByRow(const ModelProgram& program, const Eigen::MatrixXd& data, const std::vector<double>& b,
                ObjectiveKind kind) {
  ModelWorkspace ws(program);
  double total = 0.0;
  for (int t = 1; t <= data.rows(); ++t) {
    const ModelValueResult r = EvaluateModelAt(program, data, t, b, {}, ws);
    EXPECT_EQ(r.status, NumericStatus::Success) << "row " << t;
    if (kind == ObjectiveKind::SumOfValues) {
      total += r.value;
    } else {
      const double e = data(t - 1, 0) - r.value;
      total += e * e;
    }
  }
  return total;
}

TEST(BlockedObjective, RowsTogetherGiveTheRowByRowSumToTheLastBit) {
  // 300 rows: four groups of rows evaluated together and a short fifth.
  const Eigen::MatrixXd data = Data(300);
  for (const Program& p : Programs()) {
    const ModelProgram program = Prepared(p.steps, 4);
    ModelWorkspace ws(program);
    for (ObjectiveKind kind : {ObjectiveKind::SumOfValues, ObjectiveKind::SumOfSquares}) {
      const ModelValueResult r = EvaluateObjective(program, data, p.b, kind, {}, ws);
      ASSERT_EQ(r.status, NumericStatus::Success) << p.what;
      EXPECT_EQ(r.value, RowByRow(program, data, p.b, kind)) << p.what;
    }
  }
}

TEST(BlockedObjective, AFailureIsFoundAtItsRowAndStepWithTheValuesBeforeIt) {
  // LOG of c - X(3): the first row where X(3) >= c fails, in the middle of
  // a group of rows evaluated together; the threads' blocks find the same.
  const Eigen::MatrixXd data = Data(3000);
  const double c = 1.045;
  int firstBad = 0;
  for (int t = 0; t < data.rows() && !firstBad; ++t)
    if (data(t, 3) >= c) firstBad = t + 1;
  ASSERT_GT(firstBad, 70);
  ASSERT_NE((firstBad - 1) % ModelWorkspace::kColumnRows, 0);
  const ModelProgram program = Prepared({S({2}, "EXP(z)"),                 // X(5)
                                         S({4}, "c*z, with c = -1", -1),   // X(6) = -1
                                         S({3, 6}, "Linear combination"),  // X(7) = c - X(3)
                                         S({7}, "LOG(z)"),                 // X(8)
                                         S({5, 8}, "Add up"), S({9}, "Model")},
                                        4);
  const std::vector<double> b = {-1, -c};
  ModelWorkspace ws(program);
  const ModelValueResult one = EvaluateObjective(program, data, b, ObjectiveKind::SumOfValues, {}, ws);
  EXPECT_EQ(one.value, kFailedObjective);
  EXPECT_EQ(one.failure.kind, Kind::LogOfNonPositive);
  EXPECT_EQ(one.failure.variable, 8);
  EXPECT_EQ(one.observation, firstBad);
  EXPECT_EQ(ws.Values()[5], std::exp(data(firstBad - 1, 2)));

  BlockPool pool(3);
  std::vector<ModelWorkspace> workspaces(3, ModelWorkspace(program));
  const ModelValueResult shared = EvaluateObjective(program, data, b, ObjectiveKind::SumOfValues, {}, workspaces, pool);
  EXPECT_EQ(shared.failure.kind, Kind::LogOfNonPositive);
  EXPECT_EQ(shared.observation, firstBad);
  EXPECT_EQ(workspaces[0].Values()[5], std::exp(data(firstBad - 1, 2)));
}

TEST(BlockedObjective, TheSumIsTheSameOnAnyNumberOfThreads) {
  // 5000 rows: five blocks, the last one short.
  Eigen::MatrixXd data = Data(5000);
  for (const Program& p : Programs()) {
    NonlinearObjectiveInputs in;
    in.program = Prepared(p.steps, 4);
    in.data = data;
    in.lower.assign(p.b.size(), -10);
    in.upper.assign(p.b.size(), 10);
    for (ObjectiveMode mode : {ObjectiveMode::NegativeLogLikelihood, ObjectiveMode::SumOfSquares}) {
      in.mode = mode;
      in.workers = 1;
      NonlinearObjective alone(in);
      const double expected = alone(p.b);
      ASSERT_LT(expected, kFailedObjective) << p.what;
      for (int workers : {2, 3, 8}) {
        in.workers = workers;
        NonlinearObjective shared(in);
        // Twice: the second evaluation reuses the threads and their workspaces.
        EXPECT_EQ(shared(p.b), expected) << p.what << ", " << workers << " threads";
        EXPECT_EQ(shared(p.b), expected) << p.what << ", " << workers << " threads";
      }
      // Left to choose, the objective changes teams of threads as their
      // times go: every one of many sums is still the one-thread value.
      in.workers = 0;
      NonlinearObjective chosen(in);
      std::vector<double> b = p.b;
      for (int i = 0; i < 100; ++i) {
        if (!b.empty()) b[static_cast<size_t>(i) % b.size()] += 1e-3;
        ASSERT_EQ(chosen(b), alone(b)) << p.what << ", sum " << i;
      }
    }
  }
}

// The objective as the reference interpretation gives it: each row's value
// by the row form, the rows of each block of kObjectiveBlockRows summed in
// order, then the blocks' sums in order; the first failing row ends it.
ModelValueResult ReferenceObjective(const ModelProgram& program, const Eigen::MatrixXd& data,
                                    const std::vector<double>& b) {
  ModelWorkspace ws(program);
  double total = 0.0;
  for (int first = 1; first <= data.rows(); first += kObjectiveBlockRows) {
    double block = 0.0;
    for (int t = first; t <= std::min<int>(static_cast<int>(data.rows()), first + kObjectiveBlockRows - 1); ++t) {
      const ModelValueResult r = EvaluateModelAt(program, data, t, b, {}, ws);
      if (r.status != NumericStatus::Success) return r;
      block += r.value;
    }
    total += block;
  }
  ModelValueResult r;
  r.value = total;
  return r;
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// Programs whose column form takes its short ways (a logarithm taken only
// where the other factor of its product is not zero, with the sign of the
// zero product kept) or fails somewhere: the rows taken together give each
// row's value to the last bit (the sign of a zero included) or fail where
// the rows one at a time fail, and the objective, its failure and the row
// of the failure are the reference's on 1 and on 4 threads.
TEST(BlockedObjective, ColumnFormMatchesTheReferenceOnShortWaysAndFailures) {
  struct Case {
    const char* what;
    Steps steps;
    std::vector<double> b;
    Kind failure;  // None: the objective exists
  };
  const std::vector<Case> cases = {
      {"probit log-likelihood", Probit(), {0.4, -0.6, 0.1}, Kind::None},
      {"signed zero times a logarithm below, at and above 1",
       {S({2}, "Dummy z<c, with c = 0", 0),  // X(5)
        S({5}, "Negative: -z"),              // X(6): -1 or -0
        S({1, 2}, "Multiply"),               // X(7): 0 where X(1) is 0
        S({7}, "EXP(z)"),                    // X(8): 1 there
        S({8}, "LOG(z)"),                    // X(9)
        S({6, 9}, "Multiply"),               // X(10)
        S({10}, "Model")},
       {},
       Kind::None},
      {"the logarithm as the first factor, the zero second",
       {S({2}, "EXP(z)"), S({5}, "LOG(z)"), S({6, 1}, "Multiply"), S({7}, "Model")},
       {},
       Kind::None},
      {"two such logarithms in one product",
       {S({2, 3}, "EXP(z)"), S({5, 6}, "LOG(z)"), S({7, 8}, "Multiply"), S({9}, "Model")},
       {},
       Kind::None},
      {"a logarithm used twice",
       {S({2}, "EXP(z)"), S({5}, "LOG(z)"), S({1, 6}, "Multiply"), S({7, 6}, "Add up"), S({8}, "Model")},
       {},
       Kind::None},
      {"logarithms of subnormal, tiny and huge values, alone and in a product",
       {S({2}, "c*z, with c = 280", 280),      // X(5) in [-700, 700]
        S({5}, "EXP(z)"),                      // X(6) from 1e-304 to 1e304
        S({6}, "c*z, with c = 1e-10", 1e-10),  // X(7): subnormal in some rows
        S({7, 6}, "LOG(z)"),                   // X(8), X(9)
        S({1, 9}, "Multiply"),                 // X(10) = X(1) X(9), X(1) zero in some rows
        S({8, 10}, "Add up"),                  // X(11)
        S({11}, "Model")},
       {},
       Kind::None},
      {"probit far into both tails, erfc subnormal or zero and the probability clipped",
       {S({2}, "c*z, with c = 16", 16),      // X(5) in [-40, 40]
        S({5}, "Probit: c.d.f. of N(0,1)"),  // X(6)
        S({6}, "LOG(z)"),                    // X(7)
        S({1, 7}, "Multiply"),               // X(8)
        S({8, 7}, "Add up"),                 // X(9)
        S({9}, "Model")},
       {},
       Kind::None},
      {"logarithm of a negative value where the other factor is zero",
       {S({2}, "Linear combination"), S({5}, "LOG(z)"), S({1, 6}, "Multiply"), S({7}, "Model")},
       {0.8},
       Kind::LogOfNonPositive},
      {"division by zero", {S({3, 1}, "Ratio"), S({5}, "Model")}, {}, Kind::RatioByZero},
      {"reciprocal of zero", {S({1}, "Reciprocal: 1/z"), S({5}, "Model")}, {}, Kind::ReciprocalOfZero},
      {"overflow", {S({2}, "c*z, with c = 400", 400), S({5}, "EXP(z)"), S({6}, "Model")}, {}, Kind::NotFinite},
      {"overflow handed on through a negation and a sum to the model value",
       {S({2}, "c*z, with c = 400", 400), S({5}, "EXP(z)"), S({6}, "Negative: -z"), S({7, 4}, "Add up"),
        S({8}, "Model")},
       {},
       Kind::NotFinite},
      {"overflow that a later dummy would hide",
       {S({2}, "c*z, with c = 400", 400), S({5}, "EXP(z)"), S({6}, "Dummy z>0"), S({7}, "Model")},
       {},
       Kind::NotFinite},
  };
  const Eigen::MatrixXd data = Data(5000);
  const Eigen::MatrixXd x = data.rightCols(4);
  for (const Case& c : cases) {
    const ModelProgram program = Prepared(c.steps, 4);
    const ModelValueResult reference = ReferenceObjective(program, data, c.b);
    ASSERT_EQ(reference.failure.kind, c.failure) << c.what;

    ModelWorkspace rows(program), one(program);
    int together = 0;
    for (int first = 1; first <= x.rows(); first += ModelWorkspace::kColumnRows) {
      const int m = std::min<int>(ModelWorkspace::kColumnRows, static_cast<int>(x.rows()) - first + 1);
      std::vector<double> values(static_cast<size_t>(m));
      const bool ok = EvaluateModelAtRows(program, x, first, m, c.b, rows, values);
      together += ok;
      bool anyFailed = false;
      for (int t = first; t < first + m; ++t) {
        std::vector<double> row(4);
        for (Eigen::Index j = 0; j < 4; ++j) row[static_cast<size_t>(j)] = x(t - 1, j);
        const ModelValueResult r = EvaluateModelAtValues(program, row, c.b, {}, one);
        anyFailed |= r.status != NumericStatus::Success;
        if (ok) {
          ASSERT_EQ(r.status, NumericStatus::Success) << c.what << ", row " << t;
          ASSERT_EQ(Bits(values[static_cast<size_t>(t - first)]), Bits(r.value)) << c.what << ", row " << t;
        }
      }
      EXPECT_EQ(ok, !anyFailed) << c.what << ", rows from " << first;
    }
    if (c.failure == Kind::None) {
      EXPECT_GT(together, 0) << c.what;
    }

    NonlinearObjectiveInputs in;
    in.program = program;
    in.data = data;
    in.lower.assign(c.b.size(), -10);
    in.upper.assign(c.b.size(), 10);
    in.mode = ObjectiveMode::NegativeLogLikelihood;
    for (int workers : {1, 4}) {
      in.workers = workers;
      NonlinearObjective objective(in);
      const ModelValueResult r = objective.Evaluate(c.b);
      if (c.failure == Kind::None) {
        EXPECT_EQ(Bits(r.value), Bits(-reference.value)) << c.what << ", " << workers << " threads";
      } else {
        EXPECT_EQ(r.value, kFailedObjective) << c.what << ", " << workers << " threads";
        EXPECT_EQ(r.failure.kind, reference.failure.kind) << c.what << ", " << workers << " threads";
        EXPECT_EQ(r.failure.variable, reference.failure.variable) << c.what << ", " << workers << " threads";
        EXPECT_EQ(r.observation, reference.observation) << c.what << ", " << workers << " threads";
      }
      // Outside the bounds: the rejection value, whatever the model.
      std::vector<double> outside = c.b;
      outside.push_back(0.0);
      in.lower.push_back(1.0);
      in.upper.push_back(2.0);
      NonlinearObjective bounded(in);
      EXPECT_EQ(bounded.Evaluate(outside).value, kFailedObjective) << c.what;
      in.lower.pop_back();
      in.upper.pop_back();
    }
  }
}

TEST(BlockedObjective, DerivativesOfGroupedRowsAreThoseOfOneRowAtATime) {
  // 300 observations, some without valid X values (missing-value code in
  // their derivatives), one group of rows all valid but failing at its last
  // row for one shifted b: the failure is reported there. 5000 observations
  // are shared out in blocks among the threads: each row's derivatives are
  // still its own.
  const double missing = -99999.99;
  for (const int n : {300, 5000})
    for (const Program& p : Programs()) {
      const Eigen::MatrixXd sample = Data(n);
      const Eigen::MatrixXd x = sample.rightCols(4);
      std::vector<ObservationFlag> flags(static_cast<size_t>(n), ObservationFlag{1, 1, 1});
      for (int t : {3, 64, 65, 199, 299, n - 1}) flags[static_cast<size_t>(t)].a = 0;
      const ModelProgram program = Prepared(p.steps, 4);
      ModelWorkspace ws(program), up(program), down(program);
      const DerivativeSeries d = ModelValueDerivatives(program, sample, x, flags, p.b, missing, {}, ws);
      ASSERT_EQ(d.status, NumericStatus::Success) << p.what;
      for (Eigen::Index i = 0; i < static_cast<Eigen::Index>(p.b.size()); ++i) {
        std::vector<double> plus = p.b, minus = p.b;
        plus[static_cast<size_t>(i)] += DerivativeStep(p.b[static_cast<size_t>(i)]);
        minus[static_cast<size_t>(i)] -= DerivativeStep(p.b[static_cast<size_t>(i)]);
        ASSERT_EQ(UpdateSampleSums(program, sample, plus, {}, up).status, NumericStatus::Success);
        ASSERT_EQ(UpdateSampleSums(program, sample, minus, {}, down).status, NumericStatus::Success);
        for (Eigen::Index t = 0; t < x.rows(); ++t) {
          if (flags[static_cast<size_t>(t)].a != 1) {
            EXPECT_EQ(d.values(t, i), missing);
            continue;
          }
          std::vector<double> values(4);
          for (Eigen::Index j = 0; j < 4; ++j) values[static_cast<size_t>(j)] = x(t, j);
          const double high = EvaluateModelAtValues(program, values, plus, {}, up).value;
          const double low = EvaluateModelAtValues(program, values, minus, {}, down).value;
          EXPECT_EQ(d.values(t, i), (high - low) / (plus[static_cast<size_t>(i)] - minus[static_cast<size_t>(i)]))
              << p.what << " " << n << " " << t;
        }
      }
    }
  const Eigen::MatrixXd sample = Data(300);
  const Eigen::MatrixXd x = sample.rightCols(4);
  std::vector<ObservationFlag> flags(300, ObservationFlag{1, 1, 1});
  for (int t : {3, 64, 65, 199, 299}) flags[static_cast<size_t>(t)].a = 0;
  // LOG(1 - Dummy(X(3) > C)), C just below the largest X(3) of an
  // observation with valid X values: the model fails only there, inside a
  // group of rows all valid, whatever b.
  Eigen::Index top = 0;
  for (Eigen::Index t = 0; t < x.rows(); ++t)
    if (flags[static_cast<size_t>(t)].a == 1 && x(t, 2) > x(top, 2)) top = t;
  ASSERT_NE(top % ModelWorkspace::kColumnRows, 0);
  const double cut = x(top, 2) - 1e-9;
  const ModelProgram program = Prepared({S({3}, "Linear combination"),                 // X(5)
                                         S({3}, "Dummy z>c, with c = cut", cut),       // X(6)
                                         S({6}, "Negative: -z"), S({7, 4}, "Add up"),  // X(8) = 1 - X(6)
                                         S({8}, "LOG(z)"), S({5, 9}, "Add up"), S({10}, "Model")},
                                        4);
  ModelWorkspace ws(program);
  const std::vector<double> b = {0.5};
  const DerivativeSeries d = ModelValueDerivatives(program, sample, x, flags, b, missing, {}, ws);
  EXPECT_EQ(d.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(d.failure.kind, Kind::LogOfNonPositive);
  EXPECT_EQ(d.failure.variable, 9);
  EXPECT_EQ(d.observation, top + 1);

  // The model failing in several blocks of rows, the first rows where it
  // would fail left out: the first failing row that is in is reported,
  // whichever thread found it.
  const Eigen::MatrixXd large = Data(5000);
  const Eigen::MatrixXd largeX = large.rightCols(4);
  std::vector<ObservationFlag> largeFlags(5000, ObservationFlag{1, 1, 1});
  const double largeCut = 1.0;
  const ModelProgram failing =
      Prepared({S({3}, "Linear combination"), S({3}, "Dummy z>c, with c = cut", largeCut), S({6}, "Negative: -z"),
                S({7, 4}, "Add up"), S({8}, "LOG(z)"), S({5, 9}, "Add up"), S({10}, "Model")},
               4);
  Eigen::Index first = -1, inLastBlock = 0;
  for (Eigen::Index t = 0; t < largeX.rows(); ++t) {
    if (!(largeX(t, 2) > largeCut)) continue;
    if (t < 3000)
      largeFlags[static_cast<size_t>(t)].a = 0;
    else if (first < 0)
      first = t;
    if (t >= 4096) ++inLastBlock;
  }
  ASSERT_GE(first, 3000);
  ASSERT_LT(first, 4096);
  ASSERT_GT(inLastBlock, 0);
  ModelWorkspace largeWs(failing);
  const DerivativeSeries e = ModelValueDerivatives(failing, large, largeX, largeFlags, b, missing, {}, largeWs);
  EXPECT_EQ(e.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(e.failure.kind, Kind::LogOfNonPositive);
  EXPECT_EQ(e.observation, first + 1);
  // The caller's workspace holds the failing run's values.
  EXPECT_EQ(largeWs.Values()[3], largeX(first, 2));
}

TEST(BlockPool, EveryBlockRunsOnceOnTheGivenWorkers) {
  for (int workers : {1, 2, 5}) {
    BlockPool pool(workers);
    EXPECT_EQ(pool.Workers(), workers);
    for (int blocks : {0, 1, 3, 40}) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(blocks));
      std::atomic<bool> workerInRange = true;
      pool.Run(blocks, [&](int block, int worker) {
        runs[static_cast<size_t>(block)]++;
        if (worker < 0 || worker >= workers) workerInRange = false;
      });
      for (int b = 0; b < blocks; ++b) EXPECT_EQ(runs[static_cast<size_t>(b)].load(), 1) << workers << "/" << b;
      EXPECT_TRUE(workerInRange);
    }
  }
  // Runs back to back with changing block counts: a thread still leaving
  // one run must neither do a block of the next twice nor miss one.
  BlockPool pool(4);
  for (int run = 0; run < 3000; ++run) {
    const int blocks = 1 + run % 37;
    std::vector<std::atomic<int>> runs(static_cast<size_t>(blocks));
    pool.Run(blocks, [&](int block, int) { runs[static_cast<size_t>(block)]++; });
    for (int b = 0; b < blocks; ++b) ASSERT_EQ(runs[static_cast<size_t>(b)].load(), 1) << run << "/" << b;
  }
  EXPECT_GE(BlockPool::DefaultWorkers(), 1);
  EXPECT_LE(BlockPool::DefaultWorkers(2), 2);
}

// Held to one processor, the process runs its sums inline; a team made
// larger than that anyway (its threads keep the mask they were made under)
// still does every block once, its waiting threads giving way to the one
// with work.
TEST(BlockPool, OnOneProcessorTheSumsRunInlineAndALargerTeamStillFinishes) {
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(BlockPool::DefaultWorkers(), 1);
  {
    BlockPool pool(4);
    for (int run = 0; run < 500; ++run) {
      const int blocks = 1 + run % 23;
      std::vector<std::atomic<int>> runs(static_cast<size_t>(blocks));
      pool.Run(blocks, [&](int block, int) { runs[static_cast<size_t>(block)]++; });
      for (int b = 0; b < blocks; ++b) ASSERT_EQ(runs[static_cast<size_t>(b)].load(), 1) << run << "/" << b;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace tav

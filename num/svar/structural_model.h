#pragma once
// The structural model A u = C e of a VAR's errors u: C diagonal, B = C^-1 A,
// identified through the moment conditions B'B = Var(u)^-1.
//
// Equation i reads u(i) = sum over j of a(i,j) u(j) + c(i) e(i), so
// A(i,i) = 1, A(i,j) = -a(i,j) and C(i,i) = c(i). The unknowns b(1), ...,
// b(K) are the free elements of B numbered row by row (row i outer, column j
// inner); from them a(i,j) = -B(i,j)/B(i,i) and c(i) = 1/B(i,i). Every
// routine below turns b into B, or B into a and c, with this numbering.
//
// The moment equations are kept as tokens (indices of unknowns and their
// products), never as text: a printer writes b(k) from the index, so ten or
// more unknowns cannot be confused by a search for a name's beginning.
#include <Eigen/Core>
#include <cstdint>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

// One element of the model, as the model form fills it. Off the diagonal
// (i, j): Zero (u(j) is not in equation i), Free (a(i,j) is estimated) or
// Fixed (a(i,j) is the given value). On the diagonal: Free (c(i) is
// estimated) or Fixed (c(i) is the given value, above 0); never Zero.
enum class StructuralEntry : uint8_t { Zero, Free, Fixed };

struct StructuralModel {
  int m = 0;
  std::vector<StructuralEntry> entries;  // m x m, row by row
  std::vector<double> values;            // m x m, row by row: a(i,j) or c(i) where Fixed, else unused

  StructuralEntry entry(int i, int j) const {
    return entries[(static_cast<size_t>(i) * static_cast<size_t>(m)) + static_cast<size_t>(j)];
  }
  double value(int i, int j) const {
    return values[(static_cast<size_t>(i) * static_cast<size_t>(m)) + static_cast<size_t>(j)];
  }
  // The model of a stored pattern of A (row by row): 0 is a zero, any other
  // value a free element; the diagonal is free whatever it holds.
  static StructuralModel FromPattern(const Eigen::MatrixXi& pattern);
  // K, the free elements of B.
  int unknownCount() const;
  // The free elements off the diagonal: the length of a.
  int coefficientCount() const;
  // Fixed elements somewhere: the symbolic solution does not take them.
  bool hasFixed() const;
};

// Sizes, a Zero on the diagonal, a fixed c(i) not above 0 or a value that is
// not finite: a message for the user, empty when the model is valid.
std::string StructuralModelProblem(const StructuralModel& model);

// B from the unknowns b (K of them); a fixed a(i,j) gives B(i,j) =
// -a(i,j) B(i,i), a fixed c(i) gives B(i,i) = 1/c(i).
Eigen::MatrixXd StructuralB(const StructuralModel& model, const Eigen::Ref<const Eigen::VectorXd>& b);

// a (the free elements off the diagonal, row by row) and c (all m), from B.
struct [[nodiscard]] StructuralCoefficients {
  Eigen::VectorXd a;
  Eigen::VectorXd c;
  // NumericalIssue when a diagonal element of B is below 1e-30 in absolute
  // value (B is singular there): a and c are then empty.
  NumericStatus status = NumericStatus::InvalidInput;
};
StructuralCoefficients StructuralCoefficientsOf(const StructuralModel& model,
                                                const Eigen::Ref<const Eigen::MatrixXd>& B);

// ---- The moment equations ----

// b(p) b(q) times coefficient (1 unless a fixed element enters), p and q
// from 0; a square has p == q. A printer writes "b(p+1)b(q+1)".
struct MomentTerm {
  int p = 0, q = 0;
  double coefficient = 1.0;
  bool operator==(const MomentTerm&) const = default;
};

// The element (row, col), row >= col, of B'B: its terms in the order of
// r = 1..m of the sum B(r,row) B(r,col). No terms: the element is "0".
struct MomentEquation {
  int row = 0, col = 0;
  std::vector<MomentTerm> terms;
  // No product of two nonzero elements of B (fixed ones included): the
  // element of Var(u)^-1 here must be 0, a restriction the model cannot use.
  bool zero = true;
};

struct MomentSystem {
  int m = 0;
  int unknowns = 0;                       // K
  std::vector<MomentEquation> equations;  // every element of the lower triangle, (1,1), (2,1), (2,2), ...
  int equationCount() const;              // elements with a term (n_eq)
  int zeroCount() const;                  // elements without one (n_zero): the unused restrictions
};
MomentSystem BuildMomentSystem(const StructuralModel& model);

// ---- Identification check ----

enum class IdentificationVerdict : uint8_t {
  InvalidModel,          // StructuralModelProblem has a message
  SingularVariance,      // Var(u) cannot be inverted
  PatternNotInvertible,  // the 0/1 pattern of B is singular: u is not linked to e uniquely
  Underidentified,       // more unknowns than moment conditions, or than equations with a term
  JustIdentified,        // as many unknowns as moment conditions (no guarantee of a solution)
  Overidentified,
};

struct [[nodiscard]] SvarIdentification {
  IdentificationVerdict verdict = IdentificationVerdict::InvalidModel;
  std::string problem;           // StructuralModelProblem, for InvalidModel
  MomentSystem system;           // built unless InvalidModel or SingularVariance
  Eigen::MatrixXd sigmaInverse;  // Var(u)^-1 in full precision, unless InvalidModel or SingularVariance
  int moments = 0;               // M = m(m+1)/2
  int unknowns = 0;              // K
  bool identified() const {
    return verdict == IdentificationVerdict::JustIdentified || verdict == IdentificationVerdict::Overidentified;
  }
};
// The pattern test comes before the counting rule, so a pattern with every
// element free is refused as not linking u to e, not as underidentified.
SvarIdentification CheckSvarIdentification(const StructuralModel& model,
                                           const Eigen::Ref<const Eigen::MatrixXd>& sigma);

// ---- Symbolic solution of B'B = Var(u)^-1 ----

// One line of the working system: sum of terms = rhs.
struct MomentLine {
  std::vector<MomentTerm> terms;
  double rhs = 0.0;
};
struct SolvedUnknown {
  int unknown = 0;  // from 0
  double value = 0.0;
};

// One step of the solve, for the trace a printer writes: "Solve
// <left> = <rhs>:" (Square), "... However, the right-hand side is not
// positive!" (SquareNotPositive), "Substitute b(p).b(q) = <product> and solve
// the system" (Substitute), "Solve b(k)" (Linear), "System could not be
// solved completely!" (Stalled); every step that changed the system is
// followed by the system as it stands ("New system:", the solved unknowns
// in the order found, then the equations left).
struct MomentSolverStep {
  enum class Kind : uint8_t { Square, SquareNotPositive, Substitute, Linear, Stalled };
  Kind kind = Kind::Square;
  std::vector<MomentTerm> left;  // Square, SquareNotPositive: the equation's left side
  double rhs = 0.0;              // Square, SquareNotPositive: its right side
  int p = -1, q = -1;            // Substitute: the product; Linear: q the unknown found
  double value = 0.0;            // Substitute: the product's value
  bool showsSystem = false;      // the state after the step below belongs to the trace
  std::vector<SolvedUnknown> solved;
  std::vector<MomentLine> lines;
  double percentDone = 0.0;  // share of the K unknowns found after the step
};

enum class MomentSolveFailure : uint8_t {
  None,
  FixedElements,      // the model has fixed elements: only the numerical estimate takes it
  NoSquareEquation,   // no single-square equation to start from
  SquareNotPositive,  // a single square equals a right side not above 0
  DivisionByZero,     // the linear step would divide by an unknown solved as 0
  SignMissing,        // a known product without a sign beside it (cannot arise from BuildMomentSystem)
  NoUnknownLeft,      // the linear step met a remainder without an unknown
  Stalled,            // passes stopped finding unknowns
  ZeroDiagonal,       // a diagonal element of B solved as 0
};

struct [[nodiscard]] MomentSolution {
  Eigen::VectorXd b;  // K, in the order of the unknowns; empty unless solved
  NumericStatus status = NumericStatus::InvalidInput;
  MomentSolveFailure failure = MomentSolveFailure::None;
  std::vector<MomentSolverStep> trace;  // empty unless asked for
  std::vector<MomentLine> unused;       // equations left over once every unknown was found
  bool solved() const { return status == NumericStatus::Success; }
};

// The right sides are Var(u)^-1 at the elements with a term, in the order of
// system.equations: the identification's solve passes them rounded to single
// precision (as its printed equations show them); a re-solve for the
// variance passes them in full precision.
MomentSolution SolveMomentSystem(const MomentSystem& system, const Eigen::Ref<const Eigen::MatrixXd>& sigmaInverse,
                                 bool trace, bool singlePrecisionRightSides);

// The structural coefficients at the factor L of Var(u) = L L', by the
// symbolic solution in full precision: what the variance of method 1
// differentiates. NumericalIssue when L L' is singular (singularFactor) or
// the system is not solved at L (failure says why).
struct [[nodiscard]] ResolvedStructure {
  StructuralCoefficients coefficients;
  Eigen::VectorXd b;
  NumericStatus status = NumericStatus::InvalidInput;
  bool singularFactor = false;
  MomentSolveFailure failure = MomentSolveFailure::None;
};
ResolvedStructure ResolveStructure(const StructuralModel& model, const MomentSystem& system,
                                   const Eigen::Ref<const Eigen::MatrixXd>& L);

// ---- Wald test of the moment restrictions not used for identification ----

// The restrictions are the elements of Var(u)^-1 at the equations without a
// term, tested to be 0 with the variance W of sqrt(n) times the estimation
// error of the lower triangle of L ((1,1), (2,1), (2,2), ...), as the FIML
// estimate gives it.
enum class UnusedRestrictionFailure : uint8_t {
  None,
  NoRestrictions,     // every element has a term: nothing to test
  NeedsFimlVariance,  // W is empty: after OLS or SUR there is no variance of L
  SingularFactor,     // L L' cannot be inverted at L or a perturbed L
  SingularVariance,   // J W J' cannot be inverted
};
struct [[nodiscard]] UnusedRestrictionTest {
  double statistic = 0.0;  // chi-square with df degrees of freedom under the restrictions
  int df = 0;
  NumericStatus status = NumericStatus::InvalidInput;
  UnusedRestrictionFailure failure = UnusedRestrictionFailure::None;
};
UnusedRestrictionTest TestUnusedMomentRestrictions(const MomentSystem& system,
                                                   const Eigen::Ref<const Eigen::MatrixXd>& L,
                                                   const Eigen::Ref<const Eigen::MatrixXd>& W, double n);

}  // namespace tav

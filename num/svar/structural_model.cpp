/*
 * Turns a pattern of free, fixed and zero coefficients into the matrix B of the structural model
 * and solves B'B = Var(u)^-1 for its free elements. The free elements are numbered row by row into
 * a vector b, and the moment equations, the solver and the conversion to coefficients share that
 * numbering. An identification check counts equations against unknowns; the solver then finds
 * unknowns one at a time from square roots, substitutions and divisions. Equations whose left side
 * is zero by the pattern take no part in the solution; a Wald test checks them against the data
 * instead.
 */
#include "num/svar/structural_model.h"

#include <Eigen/Dense>
#include <cmath>
#include <optional>

#include "num/linalg/matrix_inversion.h"

namespace tav {

// The number of rows sets m. The diagonal is free whatever the pattern holds there, and a column
// the pattern lacks reads as zero, so a pattern with too few columns leaves those variables out of
// the equations. No entry comes out fixed.
StructuralModel StructuralModel::FromPattern(const Eigen::MatrixXi& pattern) {
  StructuralModel model;
  model.m = static_cast<int>(pattern.rows());
  for (int i = 0; i < model.m; ++i) {
    for (int j = 0; j < model.m; ++j) {
      const bool free = i == j || (j < pattern.cols() && pattern(i, j) != 0);
      model.entries.push_back(free ? StructuralEntry::Free : StructuralEntry::Zero);
      model.values.push_back(0.0);
    }
  }
  return model;
}

int StructuralModel::unknownCount() const {
  int k = 0;
  for (const StructuralEntry e : entries) k += e == StructuralEntry::Free ? 1 : 0;
  return k;
}

// Counts the free elements off the diagonal, which is the length of a in StructuralCoefficientsOf;
// the diagonal is left out because it goes to c.
int StructuralModel::coefficientCount() const {
  int k = 0;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) k += i != j && entry(i, j) == StructuralEntry::Free ? 1 : 0;
  }
  return k;
}

bool StructuralModel::hasFixed() const {
  for (const StructuralEntry e : entries) {
    if (e == StructuralEntry::Fixed) return true;
  }
  return false;
}

// Returns the first problem found, or an empty string. The sizes are tested first because the loop
// reads an entry and a value for each cell.
std::string StructuralModelProblem(const StructuralModel& model) {
  const auto cells = static_cast<size_t>(model.m) * static_cast<size_t>(model.m);
  if (model.m < 1 || model.entries.size() != cells || model.values.size() != cells) {
    return "The structural model does not have one entry for each pair of variables.";
  }
  for (int i = 0; i < model.m; ++i) {
    for (int j = 0; j < model.m; ++j) {
      const StructuralEntry e = model.entry(i, j);
      if (i == j && e == StructuralEntry::Zero) {
        return "The innovation of equation " + std::to_string(i + 1) + " cannot be left out.";
      }
      if (e != StructuralEntry::Fixed) continue;
      if (!std::isfinite(model.value(i, j))) {
        return "A fixed coefficient of equation " + std::to_string(i + 1) + " is not a number.";
      }
      // StructuralB divides by this value to get the diagonal of B, so 0 cannot pass. A fixed
      // coefficient off the diagonal may be 0 or negative.
      if (i == j && model.value(i, j) <= 0) {
        return "The fixed innovation coefficient of equation " + std::to_string(i + 1) + " must be above 0.";
      }
    }
  }
  return {};
}

// Needs b to hold unknownCount() elements in row order, the order in which BuildMomentSystem
// numbers them; changing one order without the other would put values in the wrong cells.
Eigen::MatrixXd StructuralB(const StructuralModel& model, const Eigen::Ref<const Eigen::VectorXd>& b) {
  const int m = model.m;
  Eigen::MatrixXd B = Eigen::MatrixXd::Zero(m, m);
  int k = 0;
  for (int i = 0; i < m; ++i) {
    // The unknowns of row i come in column order, so the diagonal's index
    // is known only after the free elements before it are counted.
    int diagonal = k;
    for (int j = 0; j < i; ++j) diagonal += model.entry(i, j) == StructuralEntry::Free ? 1 : 0;
    // Set before the rest of the row, since a fixed element left of the diagonal is scaled by it.
    // In a lower triangular pattern with m = 3, row 2 starts at k = 3 with two free elements
    // before the diagonal, so its diagonal is b(5).
    B(i, i) = model.entry(i, i) == StructuralEntry::Free ? b(diagonal) : 1.0 / model.value(i, i);
    for (int j = 0; j < m; ++j) {
      const StructuralEntry e = model.entry(i, j);
      if (e == StructuralEntry::Free) {
        if (j != i) B(i, j) = b(k);
        ++k;
      } else if (e == StructuralEntry::Fixed && j != i) {
        // Row i of B is row i of A divided by c(i), and A carries the coefficient with a minus
        // sign. A fixed coefficient 0.5 with a fixed innovation coefficient 2 gives B(i,i) = 0.5
        // and B(i,j) = -0.25.
        B(i, j) = -model.value(i, j) * B(i, i);
      }
    }
  }
  return B;
}

StructuralCoefficients StructuralCoefficientsOf(const StructuralModel& model,
                                                const Eigen::Ref<const Eigen::MatrixXd>& B) {
  StructuralCoefficients out;
  const int m = model.m;
  Eigen::VectorXd c(m);
  for (int i = 0; i < m; ++i) {
    // The test is on size, so a negative diagonal passes and gives a negative c(i). All diagonals
    // are checked before a is built, so a failure returns neither vector.
    if (std::abs(B(i, i)) < 1e-30) {
      out.status = NumericStatus::NumericalIssue;
      return out;
    }
    c(i) = 1.0 / B(i, i);
  }
  Eigen::VectorXd a(model.coefficientCount());
  int k = 0;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) {
      // Undoes the scaling of StructuralB: with B(i,i) = 0.5 and B(i,j) = -0.25, c(i) is 2 and the
      // coefficient is 0.5. Fixed elements are skipped, so a holds only what is estimated.
      if (i != j && model.entry(i, j) == StructuralEntry::Free) a(k++) = -(c(i) * B(i, j));
    }
  }
  out.a = std::move(a);
  out.c = std::move(c);
  out.status = NumericStatus::Success;
  return out;
}

// ---- The moment equations ----

int MomentSystem::equationCount() const {
  int n = 0;
  for (const MomentEquation& e : equations) n += e.zero ? 0 : 1;
  return n;
}

int MomentSystem::zeroCount() const { return static_cast<int>(equations.size()) - equationCount(); }

// Writes element (i,j) of B'B, the sum over r of B(r,i)B(r,j), as products of unknowns. B'B is
// symmetric, so the lower triangle is enough. For a recursive pattern with m = 2 the unknowns are
// b0 = B(0,0), b1 = B(1,0), b2 = B(1,1), and the equations are b0b0 + b1b1, b2b1 and b2b2.
MomentSystem BuildMomentSystem(const StructuralModel& model) {
  MomentSystem system;
  const int m = model.m;
  system.m = m;
  Eigen::MatrixXi index = Eigen::MatrixXi::Constant(m, m, -1);
  int k = 0;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) {
      if (model.entry(i, j) == StructuralEntry::Free) index(i, j) = k++;
    }
  }
  system.unknowns = k;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j <= i; ++j) {
      MomentEquation e;
      e.row = i;
      e.col = j;
      for (int r = 0; r < m; ++r) {
        // One row where both columns are not zero is enough to make the equation more than a
        // restriction on Var(u)^-1. Fixed elements count here but give no term below, so an
        // equation can be nonzero and still have no terms.
        if (model.entry(r, i) != StructuralEntry::Zero && model.entry(r, j) != StructuralEntry::Zero) e.zero = false;
        // As j is at most i, the first index is never below the second. SubstitutionBody compares
        // the pair in this order. A pair of unknowns fixes r, i and j, so its product stands in
        // one equation only.
        if (index(r, i) >= 0 && index(r, j) >= 0) e.terms.push_back({index(r, i), index(r, j), 1.0});
      }
      system.equations.push_back(std::move(e));
    }
  }
  return system;
}

// ---- Identification check ----

SvarIdentification CheckSvarIdentification(const StructuralModel& model,
                                           const Eigen::Ref<const Eigen::MatrixXd>& sigma) {
  SvarIdentification out;
  out.problem = StructuralModelProblem(model);
  if (!out.problem.empty() || sigma.rows() != model.m || sigma.cols() != model.m) {
    if (out.problem.empty()) out.problem = "The variance matrix of u does not match the structural model.";
    return out;
  }
  const int m = model.m;
  out.moments = m * (m + 1) / 2;
  out.unknowns = model.unknownCount();
  const MatrixInversionResult inverse = InvertMatrix(sigma);
  // Written as a negation so that a determinant that is not a number is refused too.
  if (inverse.singular != 0 || !(inverse.det > 0)) {
    out.verdict = IdentificationVerdict::SingularVariance;
    return out;
  }
  // The inverse and the system are stored before the pattern is tested, so a caller has them even
  // when the verdict is PatternNotInvertible.
  out.sigmaInverse = inverse.inverse;
  out.system = BuildMomentSystem(model);
  Eigen::MatrixXd linked(m, m);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) linked(i, j) = model.entry(i, j) == StructuralEntry::Zero ? 0.0 : 1.0;
  }
  if (InvertMatrix(linked).singular != 0) {
    out.verdict = IdentificationVerdict::PatternNotInvertible;
    return out;
  }
  // Zero equations do not help to find an unknown, so the nonzero ones alone must also be enough.
  // With m = 3 and only the diagonal free there are 6 moments, 3 of them nonzero, and 3 unknowns:
  // overidentified. This is a count, and the solver can still fail afterwards.
  if (out.moments >= out.unknowns && out.system.equationCount() >= out.unknowns) {
    out.verdict =
        out.moments > out.unknowns ? IdentificationVerdict::Overidentified : IdentificationVerdict::JustIdentified;
  } else {
    out.verdict = IdentificationVerdict::Underidentified;
  }
  return out;
}

// ---- Symbolic solution ----

namespace {

// The working state of one solve: the equations left, the unknowns found in
// the order found, and the trace.
class MomentSolver {
 public:
  MomentSolver(int unknowns, std::vector<MomentLine> lines, bool trace)
      : K_(unknowns), lines_(std::move(lines)), tracing_(trace), known_(static_cast<size_t>(unknowns), false) {}

  MomentSolution Solve();

 private:
  bool SquareStep();
  bool SubstitutionStep();
  bool SubstitutionBody(size_t row, bool& singleProduct);
  bool LinearStep();
  void Record(MomentSolverStep step);
  void Fail(MomentSolveFailure f) { failure_ = f; }
  int solvedCount() const { return static_cast<int>(solved_.size()); }
  void Enter(int unknown, double value) {
    solved_.push_back({unknown, value});
    known_[static_cast<size_t>(unknown)] = true;
  }

  int K_;
  std::vector<MomentLine> lines_;
  bool tracing_;
  std::vector<bool> known_;
  std::vector<SolvedUnknown> solved_;
  std::vector<MomentSolverStep> trace_;
  MomentSolveFailure failure_ = MomentSolveFailure::None;
};

void MomentSolver::Record(MomentSolverStep step) {
  if (!tracing_) return;
  step.percentDone = K_ > 0 ? 100.0 * solvedCount() / K_ : 0.0;
  if (step.showsSystem) {
    step.solved = solved_;
    step.lines = lines_;
  }
  trace_.push_back(std::move(step));
}

// An equation that is one square b(k)b(k) gives b(k) as its positive root.
bool MomentSolver::SquareStep() {
  for (int k = 0; k < K_; ++k) {
    for (size_t i = 0; i < lines_.size();) {
      const MomentLine& line = lines_[i];
      if (line.terms.size() != 1 || line.terms[0].p != k || line.terms[0].q != k) {
        ++i;
        continue;
      }
      const double v = line.rhs / line.terms[0].coefficient;
      MomentSolverStep step;
      step.left = line.terms;
      step.rhs = line.rhs;
      // Substitution can push a right side below zero: 1 less a product of 4 leaves -3, which has
      // no real root. The negated test also stops a value that is not a number.
      if (!(v > 0)) {
        step.kind = MomentSolverStep::Kind::SquareNotPositive;
        Record(std::move(step));
        Fail(MomentSolveFailure::SquareNotPositive);
        return false;
      }
      step.kind = MomentSolverStep::Kind::Square;
      step.showsSystem = true;
      Enter(k, std::sqrt(v));
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      Record(std::move(step));
      i = 0;
    }
  }
  return true;
}

// Products of two unknowns found are moved to the right side, row by row of
// the unknowns found, the body for one row starting over after each change.
bool MomentSolver::SubstitutionBody(size_t row, bool& singleProduct) {
  singleProduct = false;
  const int p = solved_[row].unknown;
  for (bool changed = true; changed;) {
    changed = false;
    const size_t found = solved_.size();
    for (size_t w = 0; w < found && !changed; ++w) {
      const int q = solved_[w].unknown;
      for (MomentLine& line : lines_) {
        auto term = line.terms.begin();
        while (term != line.terms.end() && (term->p != p || term->q != q)) ++term;
        if (term == line.terms.end()) continue;
        // Moving the only term would leave an empty left side, and front() below needs a term. The
        // line is left for SquareStep or LinearStep, which take lines with a single term.
        if (line.terms.size() == 1) {
          singleProduct = true;
          return true;
        }
        const double product = solved_[row].value * solved_[w].value;
        line.rhs -= term->coefficient * product;
        line.terms.erase(term);
        // A left side leads with a positive term, as one written by hand does.
        if (line.terms.front().coefficient < 0) {
          for (MomentTerm& t : line.terms) t.coefficient = -t.coefficient;
          line.rhs = -line.rhs;
        }
        MomentSolverStep step;
        step.kind = MomentSolverStep::Kind::Substitute;
        step.p = p;
        step.q = q;
        step.value = product;
        step.showsSystem = true;
        Record(std::move(step));
        // The erase ends the use of this line's iterators, so both scans stop and start over from
        // the first unknown found. Each change removes one term, so the repetition ends.
        changed = true;
        break;
      }
    }
  }
  return true;
}

// Alternates substitution with square roots until the square step finds nothing new. A single
// product stops the sweep without moving on from its row, so the same row is tried again after the
// square step.
bool MomentSolver::SubstitutionStep() {
  size_t g = solved_.size();
  const size_t limit = solved_.size();
  size_t row = 0;
  while (true) {
    bool single = false;
    while (row < limit) {
      if (!SubstitutionBody(row, single)) return false;
      if (single) break;
      ++row;
    }
    if (!SquareStep()) return false;
    if (solved_.size() <= g) return true;
    g = solved_.size();
    // Rows at or past limit belong to unknowns the square step has just added. They are taken one
    // per round here, as the inner loop above stops at limit.
    if (row >= solved_.size()) return true;
    if (!SubstitutionBody(row, single)) return false;
    if (!single) ++row;
  }
}

// An equation that is one product of an unknown found and one not yet found
// gives the second by division.
bool MomentSolver::LinearStep() {
  size_t before = solved_.size();
  while (true) {
    for (size_t k = 0; k < solved_.size(); ++k) {
      // Copies, because Enter below appends to solved_ and may move its storage. The loop reads
      // the size afresh, so unknowns found in this pass are used in it as well.
      const int name = solved_[k].unknown;
      const double h = solved_[k].value;
      for (size_t l = 0; l < lines_.size();) {
        const MomentLine& line = lines_[l];
        if (line.terms.size() != 1 || (line.terms[0].p != name && line.terms[0].q != name)) {
          ++l;
          continue;
        }
        const int other = line.terms[0].p == name ? line.terms[0].q : line.terms[0].p;
        // A product of two unknowns found already is a moment condition the
        // solution does not need; it stays with the equations left over.
        if (known_[static_cast<size_t>(other)]) {
          ++l;
          continue;
        }
        const double divisor = line.terms[0].coefficient * h;
        // An unknown can be exactly 0 when its own equation had 0 on the right side; a product
        // with it then says nothing about the other factor.
        if (divisor == 0) {
          Fail(MomentSolveFailure::DivisionByZero);
          return false;
        }
        Enter(other, line.rhs / divisor);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(l));
        MomentSolverStep step;
        step.kind = MomentSolverStep::Kind::Linear;
        step.q = other;
        step.showsSystem = true;
        Record(std::move(step));
        l = 0;
      }
    }
    if (solved_.size() <= before) return true;
    before = solved_.size();
  }
}

// With right sides 5, 2 and 4 for the recursive equations b0b0 + b1b1, b2b1 and b2b2, the square
// step gives b2 = 2, the linear step b1 = 1, and substitution leaves b0b0 = 4, so b0 = 2.
MomentSolution MomentSolver::Solve() {
  MomentSolution out;
  const auto fail = [&](MomentSolveFailure f) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = f;
    out.trace = std::move(trace_);
    out.unused = std::move(lines_);
    return out;
  };
  if (!SquareStep()) return fail(failure_);
  // Substitution and division both start from an unknown already found, so without a first square
  // there is nothing to build on.
  if (solved_.empty()) return fail(MomentSolveFailure::NoSquareEquation);
  int best = 0;
  int stalls = 0;
  while (solvedCount() < K_) {
    if (!SubstitutionStep()) return fail(failure_);
    if (solvedCount() == K_) break;
    if (!LinearStep()) return fail(failure_);
    if (solvedCount() == K_) break;
    if (!SquareStep()) return fail(failure_);
    if (solvedCount() == K_) break;
    // The count of stalled rounds is not reset by progress: the eleventh round without a new
    // unknown ends the search, even if others in between found some.
    if (solvedCount() > best) {
      best = solvedCount();
    } else if (++stalls > 10) {
      MomentSolverStep step;
      step.kind = MomentSolverStep::Kind::Stalled;
      Record(std::move(step));
      return fail(MomentSolveFailure::Stalled);
    }
  }
  out.b.resize(K_);
  for (const SolvedUnknown& s : solved_) out.b(s.unknown) = s.value;
  out.status = NumericStatus::Success;
  out.trace = std::move(trace_);
  out.unused = std::move(lines_);
  return out;
}

std::vector<MomentLine> WorkingLines(const MomentSystem& system, const Eigen::Ref<const Eigen::MatrixXd>& sigmaInverse,
                                     bool singlePrecision) {
  std::vector<MomentLine> lines;
  for (const MomentEquation& e : system.equations) {
    // Equations without terms cannot give an unknown and would break the steps that look at the
    // first term.
    if (e.terms.empty()) continue;
    const double v = sigmaInverse(e.row, e.col);
    // Single precision rounds only the right side, to about seven digits; the steps that follow
    // still work in double.
    lines.push_back({e.terms, singlePrecision ? static_cast<double>(static_cast<float>(v)) : v});
  }
  return lines;
}

}  // namespace

MomentSolution SolveMomentSystem(const MomentSystem& system, const Eigen::Ref<const Eigen::MatrixXd>& sigmaInverse,
                                 bool trace, bool singlePrecisionRightSides) {
  MomentSolution out;
  if (system.m < 1 || sigmaInverse.rows() != system.m || sigmaInverse.cols() != system.m) return out;
  for (const MomentEquation& e : system.equations) {
    // A nonzero equation without terms holds products that involve a fixed element, which the
    // solver has no way to represent.
    if (e.terms.empty() && !e.zero) {
      out.status = NumericStatus::InvalidInput;
      out.failure = MomentSolveFailure::FixedElements;
      return out;
    }
  }
  MomentSolver solver(system.unknowns, WorkingLines(system, sigmaInverse, singlePrecisionRightSides), trace);
  out = solver.Solve();
  return out;
}

// Goes from the factor L to the coefficients in one call: Var(u) = L L', its inverse, the moment
// solution, then B and (a, c). singularFactor tells a variance that cannot be inverted from a
// system that cannot be solved.
ResolvedStructure ResolveStructure(const StructuralModel& model, const MomentSystem& system,
                                   const Eigen::Ref<const Eigen::MatrixXd>& L) {
  ResolvedStructure out;
  if (model.hasFixed()) {
    out.failure = MomentSolveFailure::FixedElements;
    return out;
  }
  const Eigen::MatrixXd sigma = L * L.transpose();
  const MatrixInversionResult inverse = InvertMatrix(sigma);
  if (inverse.singular != 0 || !(inverse.det > 0)) {
    out.status = NumericStatus::NumericalIssue;
    out.singularFactor = true;
    return out;
  }
  MomentSolution solution = SolveMomentSystem(system, inverse.inverse, false, false);
  if (!solution.solved()) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = solution.failure;
    return out;
  }
  out.coefficients = StructuralCoefficientsOf(model, StructuralB(model, solution.b));
  if (out.coefficients.status != NumericStatus::Success) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = MomentSolveFailure::ZeroDiagonal;
    return out;
  }
  // Moved only now, since StructuralB above still reads solution.b.
  out.b = std::move(solution.b);
  out.status = NumericStatus::Success;
  return out;
}

// ---- Wald test of the unused restrictions ----

namespace {

// Var(u)^-1 at the restricted elements, for the factor L; none when L L'
// cannot be inverted.
std::optional<Eigen::VectorXd> UnusedMomentValues(const MomentSystem& system, const Eigen::MatrixXd& L) {
  const MatrixInversionResult inverse = InvertMatrix(Eigen::MatrixXd(L * L.transpose()));
  if (inverse.singular != 0 || !(inverse.det > 0)) return std::nullopt;
  Eigen::VectorXd g(system.zeroCount());
  int q = 0;
  for (const MomentEquation& e : system.equations) {
    if (e.zero) g(q++) = inverse.inverse(e.row, e.col);
  }
  return g;
}

}  // namespace

// Tests whether the elements of Var(u)^-1 that the pattern makes zero are zero in the data, by the
// delta method from the variance W of the elements of L. For a large sample the statistic is
// compared with a chi-squared distribution with df degrees of freedom.
UnusedRestrictionTest TestUnusedMomentRestrictions(const MomentSystem& system,
                                                   const Eigen::Ref<const Eigen::MatrixXd>& L,
                                                   const Eigen::Ref<const Eigen::MatrixXd>& W, double n) {
  UnusedRestrictionTest out;
  const int m = system.m;
  const int nL = m * (m + 1) / 2;
  out.df = system.zeroCount();
  if (out.df == 0) {
    out.failure = UnusedRestrictionFailure::NoRestrictions;
    return out;
  }
  if (W.size() == 0) {
    out.failure = UnusedRestrictionFailure::NeedsFimlVariance;
    return out;
  }
  if (L.rows() != m || L.cols() != m || W.rows() != nL || W.cols() != nL || !(n > 0)) return out;
  Eigen::MatrixXd factor = L;
  const std::optional<Eigen::VectorXd> g0 = UnusedMomentValues(system, factor);
  const auto singular = [&](UnusedRestrictionFailure f) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = f;
    return out;
  };
  if (!g0) return singular(UnusedRestrictionFailure::SingularFactor);
  // A fixed absolute step, the same for every element of L.
  constexpr double kStep = 0.001;
  Eigen::MatrixXd J(out.df, nL);
  int e = 0;
  // Column e runs through the lower triangle row by row, (0,0), (1,0), (1,1), (2,0), so element
  // (2,1) is column 4. W must have its rows and columns in the same order, or G mixes up the
  // variances.
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j <= i; ++j, ++e) {
      const double v = factor(i, j);
      factor(i, j) = v + kStep;
      const std::optional<Eigen::VectorXd> plus = UnusedMomentValues(system, factor);
      factor(i, j) = v - kStep;
      const std::optional<Eigen::VectorXd> minus = UnusedMomentValues(system, factor);
      // Put back from the saved value, not by adding the step again, so no rounding error carries
      // into the next column; done before the check so that factor is whole again.
      factor(i, j) = v;
      if (!plus || !minus) return singular(UnusedRestrictionFailure::SingularFactor);
      J.col(e) = (*plus - *minus) * (0.5 / kStep);
    }
  }
  const Eigen::MatrixXd G = J * W * J.transpose();
  const MatrixInversionResult inverse = InvertMatrix(G);
  // Restrictions whose derivatives depend linearly on each other make G singular, and then no
  // statistic is given.
  if (inverse.singular != 0 || !(inverse.det > 0)) return singular(UnusedRestrictionFailure::SingularVariance);
  // W is the variance of sqrt(n) times the error of L, so G is that of sqrt(n) times the error of
  // g0, and the quadratic form needs the factor n.
  out.statistic = n * g0->dot(inverse.inverse * *g0);
  out.status = NumericStatus::Success;
  return out;
}

}  // namespace tav

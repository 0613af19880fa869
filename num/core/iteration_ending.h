#pragma once
// How an iterative routine ended: the simplex and its restart sequences,
// the Newton driver, the ARIMA and sub-model estimations, the nonlinear
// estimates. One account for all of them, so that a printer, a form and a
// test read an ending the same way whichever engine made it, and so that
// only Converged is ever taken for a success.
#include <array>
#include <cstdint>
#include <ostream>

#include "num/core/numeric_status.h"

namespace tav {

enum class IterationEnding : uint8_t {
  Converged,         // the stopping rule was met (for a restart sequence: and a restart confirmed it)
  IterationLimit,    // a run passed its iteration limit; the point is the last one reached
  StillImproving,    // the restarts reached their cap while each still improved beyond the rule
  OnBound,           // converged, but on a bound of the parameters: not an interior optimum
  Flat,              // the objective had one value at every vertex of a start simplex
  FlatDirection,     // the stopping rule was met where the objective does not move in a parameter
  SingularMatrix,    // a matrix the step needs could not be inverted
  EvaluationFailed,  // the objective could not be evaluated (no admissible point was found)
  Interrupted,       // the caller stopped the iteration
  InvalidInput,      // nothing to iterate: no parameters, or inputs of other sizes
};

// Every ending, for tables of cases.
inline constexpr std::array<IterationEnding, 10> kIterationEndings = {
    IterationEnding::Converged,      IterationEnding::IterationLimit,
    IterationEnding::StillImproving, IterationEnding::OnBound,
    IterationEnding::Flat,           IterationEnding::FlatDirection,
    IterationEnding::SingularMatrix, IterationEnding::EvaluationFailed,
    IterationEnding::Interrupted,    IterationEnding::InvalidInput,
};

inline bool Succeeded(IterationEnding e) { return e == IterationEnding::Converged; }

// The routine status of an ending: an iteration that ran out (its limit,
// its restarts, the caller) has no convergence; one whose arithmetic or
// objective broke down has a numerical issue.
inline NumericStatus StatusOf(IterationEnding e) {
  switch (e) {
    case IterationEnding::Converged:
      return NumericStatus::Success;
    case IterationEnding::IterationLimit:
    case IterationEnding::StillImproving:
    case IterationEnding::OnBound:
    case IterationEnding::Interrupted:
      return NumericStatus::NoConvergence;
    case IterationEnding::Flat:
    case IterationEnding::FlatDirection:
    case IterationEnding::SingularMatrix:
    case IterationEnding::EvaluationFailed:
      return NumericStatus::NumericalIssue;
    case IterationEnding::InvalidInput:
      break;
  }
  return NumericStatus::InvalidInput;
}

// A converged ending whose point lies on a bound is reported as OnBound;
// every other ending stays as it is.
inline IterationEnding OnBoundIf(IterationEnding e, bool onBound) {
  return e == IterationEnding::Converged && onBound ? IterationEnding::OnBound : e;
}

inline const char* ToString(IterationEnding e) {
  switch (e) {
    case IterationEnding::Converged:
      return "converged";
    case IterationEnding::IterationLimit:
      return "iteration limit";
    case IterationEnding::StillImproving:
      return "still improving";
    case IterationEnding::OnBound:
      return "on a bound";
    case IterationEnding::Flat:
      return "flat";
    case IterationEnding::FlatDirection:
      return "flat direction";
    case IterationEnding::SingularMatrix:
      return "singular matrix";
    case IterationEnding::EvaluationFailed:
      return "evaluation failed";
    case IterationEnding::Interrupted:
      return "interrupted";
    case IterationEnding::InvalidInput:
      return "invalid input";
  }
  return "?";
}

// Lets test frameworks print the ending by name.
inline std::ostream& operator<<(std::ostream& os, IterationEnding e) { return os << ToString(e); }

}  // namespace tav

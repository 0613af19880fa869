#include "text/optim/iteration_ending.h"

#include <cmath>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using E = IterationEnding;

std::string SimplexReason(E e) {
  switch (e) {
    case E::Converged:
    case E::OnBound:  // the line around it says where the solution lies
      return "a restart from the solution lowered the objective by less than the stopping rule";
    case E::IterationLimit:
      return "a run exceeded the maximum number of iterations";
    case E::StillImproving:
      return "every restart still improved the objective beyond the stopping rule, up to the last one allowed";
    case E::Interrupted:
      return "interrupted by the user";
    case E::Flat:
      return "the objective function has the same value at all start vertices";
    case E::FlatDirection:
      return "the runs met the stopping rule where the objective function does not move in a parameter, which is "
             "not identified there";
    case E::EvaluationFailed:
      return "the model cannot be evaluated at any vertex";
    case E::SingularMatrix:
      return "the runs met the stopping rule where the derivatives of the model give a singular matrix";
    case E::InvalidInput:
      break;
  }
  return "the simplex could not be set up";
}

std::string SelectionReason(E e) {
  if (e == E::StillImproving)
    return "no restart from the solution has confirmed it yet: the last run still raised the log-likelihood beyond "
           "the stopping rule";
  return SimplexReason(e);
}

std::string NonlinearTitle(E e) {
  switch (e) {
    case E::Converged:
      return " SIMPLEX procedure successfully completed";
    case E::OnBound:
      return " WARNING: SIMPLEX procedure ended on a bound. Solution is not an interior optimum";
    case E::IterationLimit:
    case E::StillImproving:  // the estimate reports an unconfirmed sequence as stopped at its limits
      return " WARNING: SIMPLEX procedure exceeds maximum number of iterations. Solution is not optimal";
    case E::Interrupted:
      return " WARNING: SIMPLEX procedure interrupted before convergence. Solution is not optimal";
    case E::Flat:
      return " WARNING: SIMPLEX procedure stopped on a flat objective function. Solution is not optimal";
    case E::FlatDirection:
      return " WARNING: SIMPLEX procedure stopped where a parameter does not move the objective function. Solution "
             "is not an estimate of it";
    case E::EvaluationFailed:
    case E::SingularMatrix:
    case E::InvalidInput:
      break;
  }
  return " WARNING: SIMPLEX procedure failed. Solution is not optimal";
}

std::string NonlinearCaption(E e) {
  switch (e) {
    case E::Converged:
    case E::OnBound:
    case E::IterationLimit:
    case E::FlatDirection:
      return NonlinearTitle(e);
    case E::StillImproving:
      return " WARNING: SIMPLEX procedure not converged: restarts still improving. Solution is not optimal";
    case E::Interrupted:
      return " SIMPLEX procedure interrupted. Solution is not optimal";
    case E::Flat:
      return " SIMPLEX procedure failed: the objective function has the same value at all start vertices";
    case E::EvaluationFailed:
      return " SIMPLEX procedure failed: the model cannot be evaluated at any vertex";
    case E::SingularMatrix:  // Continue's refusal of such a solution, said before it is clicked
      return " SIMPLEX procedure failed: Attempt to invert a singular matrix. Respecify your model!";
    case E::InvalidInput:
      break;
  }
  return " SIMPLEX procedure failed";
}

std::string NonlinearReason(E e) {
  switch (e) {
    case E::Converged:
    case E::OnBound:  // the bound has a paragraph of its own
      return "";
    case E::IterationLimit:
    case E::StillImproving:
      return "the simplex iteration stopped at the maximum number of iterations before it converged. ";
    case E::Interrupted:
      return "the simplex iteration was interrupted before it converged. ";
    case E::Flat:
      return "the simplex iteration stopped because the objective function had the same value at all start "
             "vertices. ";
    case E::FlatDirection:
      return "the simplex iteration met its stopping rule where the objective function does not move in a "
             "parameter: the data do not identify it there. ";
    case E::EvaluationFailed:
    case E::SingularMatrix:
    case E::InvalidInput:
      break;
  }
  return "the simplex iteration found no parameter values at which the model can be evaluated. ";
}

std::string HazardLine(E e) {
  switch (e) {
    case E::Converged:
      return "The simplex sequence converged: a restart from its solution no longer improved the Log-Likelihood.";
    case E::IterationLimit:
    case E::StillImproving:
      return "The simplex iteration stopped at its limits before it converged. Restart the iteration!";
    case E::Interrupted:
      return "The simplex iteration was interrupted before it converged.";
    case E::Flat:
      return "The simplex stopped on a flat Log-Likelihood: the start values may be far off.";
    case E::OnBound:
    case E::FlatDirection:
    case E::EvaluationFailed:
    case E::SingularMatrix:
    case E::InvalidInput:
      break;
  }
  return "The Log-Likelihood could not be evaluated at any point of the simplex.";
}

std::string SubModel(E e) {
  switch (e) {
    case E::Converged:
      return "";
    case E::IterationLimit:
      return "the simplex reached its iteration limit";
    case E::StillImproving:
      return "the restarts still lowered the RSS when they reached their limit";
    case E::Interrupted:
      return "the estimation was cancelled";
    case E::OnBound:
    case E::Flat:
    case E::FlatDirection:
    case E::EvaluationFailed:
    case E::SingularMatrix:
    case E::InvalidInput:
      break;
  }
  return "no parameter vector with a finite RSS was found";
}

std::string ArimaWarning(E e) {
  switch (e) {
    case E::Converged:
      return "";
    case E::IterationLimit:
      return "WARNING: SIMPLEX procedure exceeds maximum number of iterations. Solution is not optimal";
    case E::StillImproving:
      return "WARNING: the restarts still lowered the RSS when they reached their limit. Solution is not optimal";
    case E::OnBound:
    case E::FlatDirection:
    case E::EvaluationFailed:
    case E::SingularMatrix:
      return "WARNING: no parameter vector with a finite RSS was found.";
    case E::Flat:
      return "WARNING: the RSS did not change along any parameter at the start of a simplex run (flat simplex). "
             "Solution is not a minimum";
    case E::Interrupted:
      return "WARNING: the simplex iteration was interrupted. Solution is not optimal";
    case E::InvalidInput:
      break;
  }
  return "WARNING: the estimation could not start: no observation or no parameter.";
}

std::string ArimaNotConverged(E e) {
  switch (e) {
    case E::IterationLimit:
      return "the simplex reached its iteration limit.";
    case E::StillImproving:
      return "the restarts still lowered the RSS when they reached their limit.";
    case E::Flat:
      return "the RSS did not change along any parameter at the start of a simplex run (flat simplex).";
    default:
      return "";
  }
}

std::string ArmaErrors(E e) {
  switch (e) {
    case E::Converged:
      return "";
    case E::IterationLimit:
      return "The simplex iteration stopped at its maximum number of iterations: the solution is not optimal.";
    case E::StillImproving:
      return "The automatic restarts reached their limit while the objective function still improved: the "
             "solution is not optimal.";
    case E::Flat:
      return "The objective function did not change along any parameter at the start of a simplex iteration (flat "
             "simplex): the solution is not a minimum.";
    case E::OnBound:
    case E::FlatDirection:
    case E::SingularMatrix:
    case E::EvaluationFailed:
      return "The simplex iteration found no parameter values at which the objective function can be computed.";
    case E::Interrupted:
      return "The simplex iteration was interrupted: the solution is not optimal.";
    case E::InvalidInput:
      break;
  }
  return "The simplex iteration could not start: the model has no parameters or no observations.";
}

// `where` places the estimates: below in the results, to the right on the
// estimation form, whose parameter values stand beside its text.
std::string Garch(E e, const std::string& where) {
  switch (e) {
    case E::Converged:
      return "";
    case E::IterationLimit:
      return "Warning: the simplex iteration stopped at its iteration limit. The estimates " + where +
             " are the best point found, not a converged maximum of the likelihood.";
    case E::StillImproving:
      return "Warning: the simplex restarts reached their limit while the likelihood was still improving. The "
             "estimates " +
             where + " are not a converged maximum of the likelihood.";
    case E::Interrupted:
      return "Warning: the simplex iteration was interrupted. The estimates " + where +
             " are not a converged maximum of the likelihood.";
    case E::Flat:
      return "Warning: the simplex stopped on a flat start simplex (every vertex had the same likelihood). The "
             "estimates " +
             where + " are not a converged maximum of the likelihood.";
    case E::OnBound:
      return "Warning: the simplex iteration ended on a bound of the parameters. The estimates " + where +
             " are not an interior maximum of the likelihood.";
    case E::FlatDirection:
    case E::SingularMatrix:
    case E::EvaluationFailed:
    case E::InvalidInput:
      break;
  }
  return "Warning: the simplex found no admissible point. The values " + where + " are not estimates.";
}

}  // namespace

std::string IterationEndingText(IterationEnding ending, EndingWording wording) {
  switch (wording) {
    case EndingWording::SimplexReason:
      return SimplexReason(ending);
    case EndingWording::SelectionReason:
      return SelectionReason(ending);
    case EndingWording::NonlinearTitle:
      return NonlinearTitle(ending);
    case EndingWording::NonlinearCaption:
      return NonlinearCaption(ending);
    case EndingWording::NonlinearReason:
      return NonlinearReason(ending);
    case EndingWording::HazardLine:
      return HazardLine(ending);
    case EndingWording::SubModel:
      return SubModel(ending);
    case EndingWording::ArimaWarning:
      return ArimaWarning(ending);
    case EndingWording::ArimaNotConverged:
      return ArimaNotConverged(ending);
    case EndingWording::ArmaErrors:
      return ArmaErrors(ending);
    case EndingWording::Garch:
      return Garch(ending, "below");
    case EndingWording::GarchBeside:
      return Garch(ending, "to the right");
  }
  return "";
}

const char* const kNewtonNotConvergedLine =
    "WARNING: the Newton iteration did not converge; these are the estimates of its last iteration.";
const char* const kNewtonNoInferenceLine =
    "[No standard errors, t-values or p-values: they hold at the maximum only, which was not reached]";

namespace {

// Four decimals, or from 1e6 on (or for a value that is no number) the
// exponent form, so that a line never runs to dozens of digits.
std::string ChangeText(double value) {
  return Trimmed(std::abs(value) < 1e6 ? FormatNum(value, "#####0.0000") : FormatNum(value, "0.0000E+00"));
}

}  // namespace

std::vector<std::string> NewtonChangeLines(double change, double percentChange) {
  return {"Last absolute parameter change = " + ChangeText(change),
          "Last percentage change of the likelihood = " + ChangeText(percentChange)};
}

}  // namespace tav

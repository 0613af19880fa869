/*
 * Carries a structural VAR pattern from the identification check to estimates, t-values and the
 * files later steps read. IdentifySvar solves the moment equations from the nonstructural
 * estimate, while FinishSvarEstimate starts from the parameters of a finished search; both turn
 * the parameters into B and its inverse and build up their text as they go. Nothing is kept in
 * memory between the two: each reads L and the sample size anew from the back-up files. A file
 * that cannot be written is noted in the result and does not stop the run, whereas a singular
 * matrix or unreadable input ends it early with the text so far.
 */
#include "timeseries/var/svar_road.h"

#include <cmath>
#include <numbers>

#include "files/fit_series_files.h"
#include "files/var_files.h"
#include "files/variable_file.h"
#include "num/linalg/matrix_inversion.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/regression/restriction_text.h"
#include "text/svar/svar_text.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

std::string Cause(const ReadFailure& f) { return f.cause.empty() ? std::string() : ": " + f.cause; }

// The nonzero elements of a matrix, row by row, and their pattern.
Eigen::MatrixXi NonzeroPattern(const Eigen::MatrixXd& M) { return (M.array() != 0.0).cast<int>(); }
// The row-by-row order is a contract: the variance matrix of these elements is indexed the same
// way, and BInverseText and WriteBInverseWald walk it with their own counter h. Changing the order
// here would pair elements with the wrong variances.
Eigen::VectorXd NonzeroElements(const Eigen::MatrixXd& M) {
  std::vector<double> v;
  for (Eigen::Index i = 0; i < M.rows(); ++i)
    for (Eigen::Index j = 0; j < M.cols(); ++j)
      if (M(i, j) != 0.0) v.push_back(M(i, j));
  // The map only views v, but the return type makes Eigen copy the values before v goes out of
  // scope.
  return Eigen::Map<const Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size()));
}

std::optional<Eigen::MatrixXd> Inverse(const Eigen::MatrixXd& M) {
  MatrixInversionResult r = InvertMatrix(M);
  if (r.singular != 0) return std::nullopt;
  return std::move(r.inverse);
}

// Prints each row of B^-1 with a line of t-values beneath it, t = sqrt(n) b / sqrt(v). With n =
// 100, b = 0.5 and v = 4 this is 10 * 0.5 / 2, shown as (2.50). Vb has one row and column for each
// nonzero element, so h advances for nonzero elements and not for zeros.
std::string BInverseText(const Eigen::MatrixXd& Binv, const Eigen::MatrixXd& Vb, int n) {
  std::string out = std::string(kCrLf) + "B^-1 = " + kCrLf;
  Eigen::Index h = 0;
  for (Eigen::Index i = 0; i < Binv.rows(); ++i) {
    std::string values, ts;
    for (Eigen::Index j = 0; j < Binv.cols(); ++j) {
      values += RightAligned(FormatNum(Binv(i, j), "0.00000E+000"), 15);
      if (Binv(i, j) == 0.0) {
        // A zero element has no variance; fifteen blanks keep the later t-values under their own
        // columns.
        ts += std::string(15, ' ');
        continue;
      }
      const double v = Vb(h, h);
      ++h;
      ts +=
          v > 0
              ? RightAligned(
                    "(" + std::string(TrimBlanks(FormatNum(std::sqrt(n) * Binv(i, j) / std::sqrt(v), "########0.00"))) +
                        ")",
                    15)
              : RightAligned("(var. <= 0)", 15);
    }
    out += values;
    out += kCrLf;
    out += ts;
    out += kCrLf;
  }
  return out + "(t-values between brackets)" + kCrLf;
}

// Replaces WALDT.TMP (and its copy WALDTN.TMP) with the VAR coefficients
// and the nonzero elements of B^-1 with their variance.
void WriteBInverseWald(const SvarRoadInputs& in, const Eigen::MatrixXd& Binv, const Eigen::MatrixXd& Vb,
                       StructuralVarianceMethod method, std::vector<std::string>& unwritten) {
  // The old contents are needed first: they supply the sample size and the VAR coefficients that
  // stay in the new file. When they cannot be read, neither copy is written.
  const auto old = ReadWaldInputs(in.dataFolder / kWaldFileName);
  if (!old) {
    unwritten.emplace_back(kWaldFileName);
    return;
  }
  std::vector<std::string> labels;
  Eigen::Index h = 0;
  for (Eigen::Index i = 0; i < Binv.rows(); ++i)
    for (Eigen::Index j = 0; j < Binv.cols(); ++j) {
      if (Binv(i, j) == 0.0) continue;
      // A variance that is not positive gives t = 0 here, which avoids a division by zero or the
      // root of a negative number. The element still gets its label, so labels, values and
      // variances keep equal numbering.
      const double t = Vb(h, h) > 0 ? std::sqrt(old->n) * Binv(i, j) / std::sqrt(Vb(h, h)) : 0.0;
      labels.push_back(BInverseWaldLabel(static_cast<int>(i) + 1, static_cast<int>(j) + 1, Binv(i, j), t, method));
      ++h;
    }
  const WaldInputs w = WithBInverseElements(*old, labels, NonzeroElements(Binv), Vb);
  if (!WriteWaldInputs(in.dataFolder / kVarWaldFactorFile, w)) unwritten.emplace_back(kVarWaldFactorFile);
  if (!WriteWaldInputs(in.dataFolder / kWaldFileName, w)) unwritten.emplace_back(kWaldFileName);
}

// Puts B^-1 where the factor L was, together with the pattern of its nonzero elements. The back-up
// of L is not touched, so a model can be respecified and run again from the same VAR estimate.
void WriteImpact(const SvarRoadInputs& in, const Eigen::MatrixXd& Binv, std::vector<std::string>& unwritten) {
  if (!WriteVarFactorFile(in.dataFolder / kVarFactorFile, Binv)) unwritten.emplace_back(kVarFactorFile);
  if (!WriteVarPatternFile(in.dataFolder / kVarFactorPatternFile, NonzeroPattern(Binv)))
    unwritten.emplace_back(kVarFactorPatternFile);
}

// Hands on the structural coefficients with their variance and labels; all of them come from the
// same StructuralVariance, which keeps their order equal.
void WriteStructuralWald(const SvarRoadInputs& in, const StructuralVariance& v, int n,
                         std::vector<std::string>& unwritten) {
  StructuralWaldInputs w;
  w.n = n;
  w.a = v.coefficients.a;
  w.V = v.VA;
  w.labels = StructuralWaldLabels(in.names, in.A, v.coefficients.a, v.tA);
  if (!WriteStructuralWaldFile(in.dataFolder / kStructuralWaldFile, w)) unwritten.emplace_back(kStructuralWaldFile);
}

}  // namespace

SvarNonstructural ReadSvarNonstructural(const SvarRoadInputs& in) {
  SvarNonstructural out;
  // The back-up is read and not the working factor file, because WriteImpact replaces the latter
  // with B^-1.
  const auto L = ReadVarFactorFile(in.dataFolder / kVarFactorBackupFile);
  // L must have one row for each series name. When the file was read but the size is wrong there
  // is no read failure to quote, so the message goes without a cause.
  if (!L || L->rows() != static_cast<Eigen::Index>(in.names.size())) {
    out.refusal =
        "The factor L of the VAR's error variance cannot be read" + (L ? std::string() : Cause(L.failure())) + ".";
    return out;
  }
  const auto wald = ReadWaldInputs(in.dataFolder / kVarWaldBackupFile);
  if (!wald) {
    out.refusal = "The estimates of the VAR cannot be read" + Cause(wald.failure()) + ".";
    return out;
  }
  out.L = *L;
  out.sigma = out.L * out.L.transpose();
  // A singular Var(u) is no refusal: sigmaInverse just stays empty, and FinishSvarEstimate tests
  // its size before printing it.
  if (auto inverse = Inverse(out.sigma)) out.sigmaInverse = std::move(*inverse);
  out.n = wald->n;
  return out;
}

// A singular matrix counts as determinant 0 and is then raised to the floor, which keeps the
// logarithm finite. For m = 1, sigma = 1 and n = 100 the terms are -50, 0 and -91.89, so the
// result is about -141.89.
double NonstructuralLogLikelihood(const Eigen::MatrixXd& sigma, int n) {
  const MatrixInversionResult r = InvertMatrix(sigma);
  const double det = std::max(r.singular == 0 ? r.det : 0.0, 1e-30);
  const double m = static_cast<double>(sigma.rows());
  return n * (-m / 2 - std::log(det) / 2 - m * std::log(std::sqrt(2 * std::numbers::pi)));
}

// Works through check, solution, variance and B^-1 in that order, since each needs the one before.
// Text is added at every stage, so an early end still shows the account up to that point.
SvarIdentificationRun IdentifySvar(const SvarRoadInputs& in, const std::function<void(const std::string&)>& stage) {
  SvarIdentificationRun out;
  const auto say = [&](const std::string& caption) {
    if (stage) stage(caption);
  };
  // Marks the run as ended and returns a copy of out, with the text and the unwritten names
  // gathered so far.
  const auto respecify = [&](const char* caption) {
    out.end = SvarIdentificationEnd::Respecify;
    out.caption = caption;
    return out;
  };
  const SvarNonstructural ns = ReadSvarNonstructural(in);
  if (!ns.refusal.empty()) {
    out.text = ns.refusal + kCrLf;
    return respecify(" Respecify the structural model");
  }
  const StructuralModel model = StructuralModel::FromPattern(in.A);
  out.text = SvarModelIntroText(in.names, ns.sigma, ns.L);
  const SvarIdentification check = CheckSvarIdentification(model, ns.sigma);
  // These verdicts end the run before the pattern text and the test of unused restrictions. Any
  // other verdict short of identification gets both texts first and is turned back further down.
  if (check.verdict == IdentificationVerdict::InvalidModel ||
      check.verdict == IdentificationVerdict::SingularVariance ||
      check.verdict == IdentificationVerdict::PatternNotInvertible) {
    out.text += SvarVerdictText(model, check);
    return respecify(" Respecify the structural model");
  }
  out.text += SvarPatternText(model, check);
  const auto backup = ReadFactorBackup(in.dataFolder / kVarWaldBackupFile, model.m);
  // An unreadable back-up does not stop the run: W stays empty and is passed on like that to the
  // test and the variance step.
  const Eigen::MatrixXd W = backup ? backup->W : Eigen::MatrixXd();
  const int zeros = check.system.zeroCount();
  if (zeros > 0) out.text += UnusedRestrictionText(TestUnusedMomentRestrictions(check.system, ns.L, W, ns.n), zeros);
  out.text += SvarVerdictText(model, check);
  if (!check.identified()) return respecify(" Respecify the structural model");

  say(" Solving the structural model. Please wait .....");
  const MomentSolution solution = SolveMomentSystem(check.system, check.sigmaInverse, true, false);
  const std::string trace = MomentTraceText(check.system, check.sigmaInverse, solution);
  out.text += MomentSolutionText(solution, trace);
  // The solution is tested before b is written or used, so the start file holds a solved b and not
  // the last values of a failed attempt.
  if (!solution.solved()) return respecify(" Respecify the structural model");
  if (!WriteStructuralStartFile(in.dataFolder / kStructuralSolutionFile,
                                std::vector<double>(solution.b.data(), solution.b.data() + solution.b.size())))
    out.unwritten.emplace_back(kStructuralSolutionFile);
  // B^-1 times its transpose should give Var(u), so B'B is set beside the inverse of Var(u) as a
  // check on the solution.
  const Eigen::MatrixXd B = StructuralB(model, solution.b);
  out.text += MomentCheckText(B.transpose() * B, check.sigmaInverse);

  say(" Solving the structural model. Done 100%");
  say(" Estimating the variance matrix of the structural parameters. Please wait ..... ");
  const StructuralVariance v = StructuralVarianceFromFactor(model, check.system, ns.L, W, ns.n, [&](double done) {
    say(" Estimating the variance matrix of the structural parameters. Done " +
        std::string(TrimBlanks(NumToText(std::nearbyint(done)))) + "%");
  });
  const bool withVariance = v.status == NumericStatus::Success;
  // This case is tested before the general failure because it does not end the run: B^-1 is still
  // computed and written, without t-values, and the run ends with Continue.
  if (v.failure == StructuralVarianceFailure::NeedsFimlVariance) {
    out.text += std::string(kCrLf) + "The t-values of the structural parameters need the variance of L," + kCrLf +
                "which only the maximum likelihood estimate of the VAR gives." + kCrLf;
  } else if (v.failure == StructuralVarianceFailure::SingularFactor ||
             v.failure == StructuralVarianceFailure::SingularB) {
    out.text += std::string("Attempt to invert a singular matrix. Respecify your model!") + kCrLf;
    return respecify(" Respecify your model");
  } else if (!withVariance) {
    out.text += std::string(kCrLf) + trace + kCrLf +
                "Tavolin is unable to compute the variance matrix of the structural" + kCrLf + "parameters! " + kCrLf;
    return respecify(" Respecify the structural model");
  } else {
    out.text += StructuralEquationsText(in.names, in.A, v, StructuralVarianceMethod::FromL);
    WriteStructuralWald(in, v, ns.n, out.unwritten);
  }

  // The responses need B^-1, so a singular B ends the run before either impact file is replaced.
  const auto Binv = Inverse(B);
  if (!Binv) {
    out.text += std::string(
                    "Matrix B is singular. Structural VAR innovation response analysis cannot be conducted. "
                    "Respecify your model!.") +
                kCrLf;
    return respecify(" Respecify your model");
  }
  WriteImpact(in, *Binv, out.unwritten);
  // After OLS or SUR, or without the structural variance, the run stops here with B^-1 already
  // written. The variance of B^-1 and the choice of method belong to the maximum likelihood route
  // alone.
  if (!in.ml() || !withVariance) {
    out.end = SvarIdentificationEnd::Continue;
    out.caption = " Structural model";
    return out;
  }
  const auto U = ReadVariableFile(in.dataFolder / kResidualFile);
  if (!U || U->values.cols() != model.m) {
    out.text += "The residuals of the VAR cannot be read" + (U ? std::string() : Cause(U.failure())) + "." + kCrLf;
    return respecify(" Respecify model");
  }
  const BInverseVariance Vb = BInverseVarianceFromScores(*Binv, U->values);
  // The diagonal is tested as well as the status, because the t-values divide by the square roots
  // of these variances. One value of zero or less turns the whole model back.
  if (Vb.status != NumericStatus::Success || (Vb.V.diagonal().array() <= 0).any()) {
    out.text += std::string(
                    "Variance matrix of the nonzero elements of B^-1 cannot be calculated, due to "
                    "singularity.") +
                kCrLf;
    return respecify(" Respecify model");
  }
  out.text += BInverseText(*Binv, Vb.V, ns.n);
  out.text += std::string(kCrLf) + "Log-likelihood: " + FormatNum(Vb.logLikelihood, "00.000000E+000") + kCrLf;
  WriteBInverseWald(in, *Binv, Vb.V, StructuralVarianceMethod::FromL, out.unwritten);
  out.text += VarianceMethodsText(zeros);
  out.end = SvarIdentificationEnd::ChooseMethod;
  out.caption = " Structural model";
  return out;
}

// The route is tested first, so after OLS or SUR the file is not read at all. An unreadable count
// also gives false.
bool SvarOffersWaldTests(const SvarRoadInputs& in) {
  if (!in.ml()) return false;
  const auto count = ReadStructuralWaldCount(in.dataFolder / kStructuralWaldFile);
  return count && count->r >= 2;
}

// Prints the solution, then its variances, and sets complete just before the last return, so each
// earlier return leaves it false. The caller has to look at complete and not at the text.
SvarFinalRun FinishSvarEstimate(const SvarRoadInputs& in, const StructuralRun& run, IterationEnding ending,
                                const std::function<void(const std::string&)>& stage) {
  SvarFinalRun out;
  const SvarNonstructural ns = ReadSvarNonstructural(in);
  if (!ns.refusal.empty()) {
    out.text = ns.refusal + kCrLf;
    out.caption = " Try again";
    return out;
  }
  const StructuralModel model = StructuralModel::FromPattern(in.A);
  const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(run.b.data(), static_cast<Eigen::Index>(run.b.size()));
  out.text = StructuralSolutionText(b, run.ll, NonstructuralLogLikelihood(ns.sigma, ns.n));
  const Eigen::MatrixXd B = StructuralB(model, b);
  out.text += std::string("Matrix B:") + kCrLf + StructuralMatrixRows(B) + "Matrix B'B:" + kCrLf +
              StructuralMatrixRows(B.transpose() * B);
  out.text += std::string("which should be close to:") + kCrLf +
              (ns.sigmaInverse.size() > 0 ? StructuralMatrixRows(ns.sigmaInverse)
                                          : std::string("(Var(u) is singular: it has no inverse)") + kCrLf);
  out.text += "Maximum absolute deviation (MAD) of the corresponding entries = " +
              std::string(TrimBlanks(FormatNum(run.mad, "0.0000000E+00"))) + kCrLf;
  const auto Binv = Inverse(B);
  if (!Binv) {
    out.text += std::string("Matrix B is singular. Respecify your model!") + kCrLf;
    out.caption = " Structural VAR: ML Estimation results";
    return out;
  }
  out.text += std::string("Matrix B^-1:") + kCrLf + StructuralMatrixRows(*Binv);
  // The test stands after B^-1 has been shown and before the first file is written, so a search
  // that stopped short leaves the files on disk as they were.
  if (ending != IterationEnding::Converged) {
    out.text += std::string("These values are no estimate: without a converged search no variance, t-values or") +
                kCrLf + "innovation responses follow, and nothing is handed on." + kCrLf;
    out.caption = " Structural VAR model: results of a search that did not converge";
    return out;
  }
  // Files change from here on. A variance step that fails below still leaves B^-1 in the impact
  // files, while complete stays false.
  WriteImpact(in, *Binv, out.unwritten);

  if (stage) stage(" Making variance matrix of structural parameters");
  const auto U = ReadVariableFile(in.dataFolder / kResidualFile);
  if (!U || U->values.cols() != model.m) {
    out.text += "The residuals of the VAR cannot be read" + (U ? std::string() : Cause(U.failure())) + "." + kCrLf;
    out.caption = " Try again";
    return out;
  }
  const StructuralVariance v = StructuralVarianceFromScores(model, b, U->values);
  if (v.status != NumericStatus::Success) {
    // For a singular B this sentence gives the cause, and the general message follows it in every
    // case.
    if (v.failure == StructuralVarianceFailure::SingularB) out.text += std::string("Matrix B is singular") + kCrLf;
    out.text +=
        std::string("Asymptotic variance of b() cannot be computed, due to singularity. Respecify your model!") + kCrLf;
    out.caption = " Try again";
    return out;
  }
  out.text += std::string("Asymptotic variance matrix of b():") + kCrLf + StructuralMatrixRows(v.varianceOfB);
  out.text += StructuralCoefficientVarianceText(v.VA);
  out.text += StructuralEquationsText(in.names, in.A, v, StructuralVarianceMethod::Likelihood);
  WriteStructuralWald(in, v, ns.n, out.unwritten);
  // The variance of B^-1 is derived here from the variance of b just computed, whereas
  // IdentifySvar takes it from the residuals. The method passed to WriteBInverseWald tells the two
  // apart in the labels.
  const BInverseVariance Vb = StructuralBInverseVariance(model, b, v.varianceOfB);
  if (Vb.status != NumericStatus::Success) {
    out.text += std::string(
                    "Asymptotic variance of the nonzero elements of B^-1 cannot be computed, due to "
                    "singularity. Respecify your model!") +
                kCrLf;
    out.caption = " Try again";
    return out;
  }
  WriteBInverseWald(in, *Binv, Vb.V, StructuralVarianceMethod::Likelihood, out.unwritten);
  out.complete = true;
  out.caption = " Structural VAR model: Estimation results";
  return out;
}

}  // namespace tav

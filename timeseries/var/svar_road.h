#pragma once
// The structural VAR's road, free of windows: the identification of the
// specified pattern with the solution of its moment equations and the
// estimates of method 1, and the final output of the likelihood estimate of
// method 2. Each reads the nonstructural estimate from its back-ups (BVARL.TMP,
// BWALDT.TMP), writes its hand-over files (BERNSV.TMP, VARL.TMP and
// VARLPAT.TMP with B^-1 in place of L, WALDTSV.TMP and, after the maximum
// likelihood step, WALDT.TMP) and returns its text and how it ended.
#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/svar_files.h"
#include "num/core/iteration_ending.h"
#include "num/svar/structural_estimation.h"

namespace tav {

struct SvarRoadInputs {
  std::filesystem::path dataFolder;
  std::vector<std::string> names;  // the m series
  Eigen::MatrixXi A;               // the pattern of SVARA.TMP
  std::string route;               // kStructuralSurRoute or kStructuralMlRoute
  bool ml() const { return route == kStructuralMlRoute; }
};

enum class SvarIdentificationEnd {
  Respecify,     // the model cannot be taken further: only "Respecify model"
  Continue,      // after OLS or SUR: on to the responses
  ChooseMethod,  // after the maximum likelihood step: method 1 or method 2
};

struct SvarIdentificationRun {
  SvarIdentificationEnd end = SvarIdentificationEnd::Respecify;
  std::string caption;                 // the title the form ends with
  std::string text;                    // the account of the check
  std::vector<std::string> unwritten;  // hand-over files that could not be written
};
// stage, when given, gets the title of each stage as it begins, and the
// share done of the variance (from the thread the road runs on).
SvarIdentificationRun IdentifySvar(const SvarRoadInputs& in, const std::function<void(const std::string&)>& stage = {});

// The Wald tests the structural coefficients lead to, from WALDTSV.TMP's
// first line: false (the responses follow) after OLS or SUR and when fewer
// than two coefficients are offered.
bool SvarOffersWaldTests(const SvarRoadInputs& in);

// Var(u) = LL' of the nonstructural estimate and the sample size, for the
// simplex form.
struct SvarNonstructural {
  Eigen::MatrixXd L, sigma;
  Eigen::MatrixXd sigmaInverse;  // empty when Var(u) is singular
  int n = 0;
  std::string refusal;  // empty when read
};
SvarNonstructural ReadSvarNonstructural(const SvarRoadInputs& in);
// The log-likelihood of the nonstructural VAR, n (-m/2 - ln det/2 - m ln
// sqrt(2 pi)), a determinant below 1e-30 taken as 1e-30.
double NonstructuralLogLikelihood(const Eigen::MatrixXd& sigma, int n);

// The final output of the likelihood estimate b: B, B'B against Var(u)^-1,
// B^-1 to VARL.TMP and VARLPAT.TMP, the variances of b, of the structural
// coefficients (WALDTSV.TMP) and of B^-1 (WALDT.TMP).
struct SvarFinalRun {
  bool complete = false;
  std::string caption;
  std::string text;
  std::vector<std::string> unwritten;
};
// ending: how the simplex search of run ended. Short of convergence its
// values are shown (B, B'B, B^-1) but are no estimate: no variance, no
// t-value and no file for the innovation responses or the Wald tests.
// stage, when given, gets the caption of each later stage as it begins
// (from the thread the road runs on).
SvarFinalRun FinishSvarEstimate(const SvarRoadInputs& in, const StructuralRun& run, IterationEnding ending,
                                const std::function<void(const std::string&)>& stage = {});

}  // namespace tav

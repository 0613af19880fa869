/*
 * Turns the estimation files of a VAR into innovation responses, a result text and two files for
 * the forms that follow. RunVarResponses reads and checks everything first, then sorts the
 * parameter vector into lag coefficients and impact elements, computes, and writes last, so a
 * refusal leaves the files of the plots and the decomposition untouched. ResetResponsePlotState is
 * separate: the caller runs it when moving on to the plots.
 */
#include "timeseries/var/var_response_road.h"

#include <system_error>

#include "files/estimation_handover.h"
#include "files/svar_files.h"
#include "files/var_files.h"
#include "files/var_response_files.h"
#include "text/var/var_response_text.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

std::string ResponseReadCause(const ReadFailure& f) { return f.cause.empty() ? std::string() : " (" + f.cause + ")"; }

}  // namespace

VarResponseRoadInputs VarResponseInputsOf(const VarModel& model, const fs::path& dataFolder, int horizon) {
  return {dataFolder, model.seriesNames, model.order, static_cast<int>(VarDeterministicTerms(model).size()), horizon};
}

VarResponseRoadResult RunVarResponses(const VarResponseRoadInputs& in) {
  VarResponseRoadResult out;
  const int m = static_cast<int>(in.names.size());
  for (const std::string& name : in.names) out.names.push_back(ResponseVariableName(name));
  const auto refuse = [&](const std::string& why) {
    // Hands back the result as it stands, with the names but no text, so a caller has to test
    // refusal before using the rest.
    out.refusal = why;
    return out;
  };
  if (m < 1 || in.order < 1 || in.horizon < 0) return refuse("There is no VAR to compute responses of.");
  const auto zero = ReadVarPatternFile(in.dataFolder / kVarZeroFile, m);
  if (!zero) return refuse("The zero pattern of the VAR cannot be read" + ResponseReadCause(zero.failure()) + ".");
  const auto lPattern = ReadVarPatternFile(in.dataFolder / kVarFactorPatternFile, m);
  if (!lPattern) return refuse("The pattern of L cannot be read" + ResponseReadCause(lPattern.failure()) + ".");
  const auto wald = ReadWaldInputs(in.dataFolder / kWaldFileName);
  if (!wald) return refuse("The estimates of the VAR cannot be read" + ResponseReadCause(wald.failure()) + ".");

  const Eigen::MatrixXi& Z = *zero;
  const int d = FreeLagCoefficientCount(Z, in.order);
  const int elements = ImpactElementCount(*wald);
  const int lagAndDeterministic = d + m * in.deterministicCount;
  if (wald->n < 1) return refuse("The estimation used no observation.");
  // The parameters are the lag coefficients, the deterministic terms and either no elements of L
  // or all the free ones. With two series, order 1, a full zero pattern and one deterministic term
  // that is 4 + 2 = 6, or 9 with three free elements; a file with 8 is refused.
  if (wald->k() != lagAndDeterministic + elements || (elements > 0 && elements != FreeImpactCount(*lPattern)))
    return refuse("The estimation files do not belong to this VAR: they hold " + std::to_string(wald->k()) +
                  " parameters where the model has " +
                  std::to_string(lagAndDeterministic + (elements > 0 ? FreeImpactCount(*lPattern) : 0)) + ".");

  // The lag coefficients of each equation come first, its d(t) after them.
  std::vector<Eigen::Index> lagAt;
  // Walks through the parameter vector and notes where the lag coefficients are, stepping over
  // each equation's deterministic terms. In the example of two series, order 1 and one such term,
  // lagAt becomes 0, 1, 3, 4.
  Eigen::Index at = 0;
  for (int i = 0; i < m; ++i) {
    const int count = in.order * static_cast<int>((Z.row(i).array() == 1).count());
    for (int c = 0; c < count; ++c) lagAt.push_back(at++);
    at += in.deterministicCount;
  }
  std::vector<double> a;
  Eigen::MatrixXd Va(d, d);
  for (size_t r = 0; r < lagAt.size(); ++r) {
    // Estimates and variances are picked through the same lagAt, so the rows of Va stay in step
    // with a.
    a.push_back(wald->estimates(lagAt[r]));
    for (size_t c = 0; c < lagAt.size(); ++c)
      Va(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) = wald->V(lagAt[r], lagAt[c]);
  }

  VarResponseSpecification spec;
  spec.lags = UnpackLagMatrices(a, Z, in.order);
  spec.lagPattern = Z;
  spec.lagVariance = Va;
  spec.sampleSize = wald->n;
  spec.horizon = in.horizon;
  if (elements > 0) {
    spec.impactPattern = *lPattern;
    spec.impact = Eigen::MatrixXd::Zero(m, m);
    // The elements of L follow all the equations and are taken row by row where the pattern has a
    // 1; the other places keep their 0.
    Eigen::Index next = lagAndDeterministic;
    for (int i = 0; i < m; ++i)
      for (int v = 0; v < m; ++v)
        if ((*lPattern)(i, v) == 1) spec.impact(i, v) = wald->estimates(next++);
    // The same elements are the last parameters, so their variance is the lower right corner of V.
    spec.impactVariance = wald->V.bottomRightCorner(elements, elements);
  } else {
    const auto L = ReadVarFactorFile(in.dataFolder / kVarFactorFile);
    if (!L || L->rows() != m)
      return refuse("The factor L of the error variance cannot be read" +
                    (L ? std::string() : ResponseReadCause(L.failure())) + ".");
    spec.impact = *L;
    spec.impactPattern = *lPattern;
  }
  out.responses = VarInnovationResponses(spec);
  if (out.responses.status != NumericStatus::Success) return refuse("The responses cannot be computed.");

  out.text = VarResponseText(out.names, out.responses);
  // A failed write does not refuse the result, since the text can still be shown. Both files are
  // tried, and the caller learns from unwritten which are missing.
  if (!WriteResponsePlotFile(in.dataFolder / kResponsePlotFile, MakeResponsePlots(out.names, out.responses)))
    out.unwritten.emplace_back(kResponsePlotFile);
  if (!WriteDecompositionFile(in.dataFolder / kDecompositionFile,
                              VarDecompositionLines(out.names, VarVarianceDecomposition(out.responses.response))))
    out.unwritten.emplace_back(kDecompositionFile);
  return out;
}

bool ResetResponsePlotState(const fs::path& dataFolder) {
  bool ok = true;
  for (const char* name : {kResponsePlotNumberFile, kResponsePlotListFile}) {
    std::error_code ec;
    fs::remove(dataFolder / name, ec);
    // Judged by whether the file is still there, so one that never existed counts as removed. The
    // second file is tried even if the first one stays.
    ok = ok && !fs::exists(dataFolder / name, ec);
  }
  return ok;
}

}  // namespace tav

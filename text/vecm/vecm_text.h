#pragma once
// The texts of the cointegration analysis: the form of the VECM with the
// meaning of its symbols, the note on an unrestricted deterministic part,
// the literature references, the tables of the rank tests, the standardized
// cointegrating vectors and the estimates of a VECM. Every line ends in
// CR LF.
#include <Eigen/Core>
#include <functional>
#include <string>
#include <vector>

#include "num/johansen/johansen.h"

namespace tav {

// The model the text describes. p, r or the deterministic count of 0 or
// less stand for "not yet chosen".
struct VecmTextModel {
  bool restricted = false;
  int p = 0;
  int r = 0;
  int deterministicCount = 0;  // the intercept included
  bool seasonal = false;
  bool trend = false;
  Eigen::MatrixXd beta;  // (k + restricted) x r; read only when r > 0
};

// What the text needs of the data: the series' names, the sample, the
// periods per year and the label of an observation (its number from 1).
struct VecmTextData {
  std::vector<std::string> names;
  int first = 1, last = 1;
  int periodsPerYear = 1;
  std::function<std::string(int)> label;
  int k() const { return static_cast<int>(names.size()); }
};

std::string VecmModelText(const VecmTextModel& model, const VecmTextData& data);
// Empty when the restrictions are imposed.
std::string VecmDeterministicPartText(const VecmTextModel& model, const VecmTextData& data);
// "References:" and the papers on the method, wrapped at 70 characters.
std::string VecmReferencesText();

// The lambda-max or the trace table with its heading and conclusions.
std::string RankTestTableText(const JohansenRankTests& tests, JohansenTest kind, int k);
// What a statistic that needs an eigenvalue of 1 or more is replaced by.
inline constexpr const char* kEigenvalueAtOneNote =
    "An eigenvalue is 1 or more: the tests that need it have no statistic.";

// The standardized vectors, each row followed by its name.
std::string CointVectorsText(const std::vector<std::string>& rowNames, const Eigen::Ref<const Eigen::MatrixXd>& beta);

// The estimates of a VECM as a table without t-values (no variance), the
// summary of each equation, Omega and the error-correction terms.
struct VecmEstimatesText {
  std::string text;
  std::vector<std::string> rowLines;  // one a parameter, in the order of theta
};
VecmEstimatesText VecmEstimatesReport(const VecmEstimate& e, const VecmTextData& data, const VecmTextModel& model,
                                      bool withVariance);

}  // namespace tav

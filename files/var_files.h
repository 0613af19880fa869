#pragma once
// The hand-over files of a VAR estimation, in the data folder, made of the
// written lines of files/handover_lines.h (one item a line, texts quoted,
// CR LF):
//   YSURE.TMP   m; the m series names; then for each observation used the
//               m values of the series;
//   XSURE.TMP   k_1 to k_m; the K regressor names, equation by equation;
//               then for each observation, equation by equation, its k_i
//               regressor values;
//   VARB.TMP    K; the K estimates;
//   VARL.TMP    m; the m x m elements of the factor L of the error
//               variance, row by row, 0 above the diagonal;
//   VARLPAT.TMP the m x m pattern of L's free elements, row by row, 0 or 1,
//               without a count (the reader knows m);
//   VARZERO.TMP the m x m zero pattern of the lag matrices in the same
//               layout: row i is the equation of series i;
//   WALDTN.TMP  WALDT.TMP after the maximum likelihood step: the K
//               coefficients followed by the P = m(m + 1)/2 elements of L
//               (labels beginning "L("), with a block-diagonal variance.
// WALDT.TMP itself is written and read by files/estimation_handover.h; after
// a VAR its labels are the coefficients' 66-character result lines
// (beginning "x("), followed after the maximum likelihood step by those of
// the elements of L. U.TMP is a VariableFile (files/variable_file.h).
// Readers fail on a missing or cut file, a count out of range, and an item
// that is not a number where one belongs.
#include <Eigen/Core>
#include <filesystem>
#include <string>
#include <vector>

#include "files/estimation_handover.h"
#include "files/read_failure.h"
#include "num/var/var_estimation.h"

namespace tav {

inline constexpr const char* kVarYFile = "YSURE.TMP";
inline constexpr const char* kVarXFile = "XSURE.TMP";
inline constexpr const char* kVarCoefficientFile = "VARB.TMP";
inline constexpr const char* kVarFactorFile = "VARL.TMP";
inline constexpr const char* kVarFactorPatternFile = "VARLPAT.TMP";
inline constexpr const char* kVarZeroFile = "VARZERO.TMP";
inline constexpr const char* kVarWaldFactorFile = "WALDTN.TMP";
// The explanation of the structural VAR, as the hub shows it.
inline constexpr const char* kVarTextFile = "VARTEXT.TMP";

// The route keywords of a nonstructural VAR: estimated by least squares or
// SUR (or a maximum likelihood step that failed), and after a successful one.
inline constexpr const char* kVarSurRoute = "NSVARSUR";
inline constexpr const char* kVarMlRoute = "NSVARML";

// The files an estimation of a VAR hands on, in the order they are backed
// up when the analysis branches, and the name of a back-up: B + the name.
std::vector<std::string> VarEstimationFileNames();
std::string VarBackupName(const std::string& name);

struct VarSystemFiles {
  std::vector<std::string> seriesNames;                  // m
  std::vector<std::vector<std::string>> regressorNames;  // m lists of k_i
  VarSystem system;
};

// Both files; false when either cannot be written or the names do not fit
// the system's shape.
bool WriteVarSystemFiles(const std::filesystem::path& yPath, const std::filesystem::path& xPath,
                         const VarSystemFiles& files);
// Both files, which must agree: as many observations in each, as many
// equations in XSURE.TMP as series in YSURE.TMP.
ReadResult<VarSystemFiles> ReadVarSystemFiles(const std::filesystem::path& yPath, const std::filesystem::path& xPath);

bool WriteVarCoefficientFile(const std::filesystem::path& path, const Eigen::VectorXd& b);
ReadResult<Eigen::VectorXd> ReadVarCoefficientFile(const std::filesystem::path& path);

bool WriteVarFactorFile(const std::filesystem::path& path, const Eigen::MatrixXd& L);
ReadResult<Eigen::MatrixXd> ReadVarFactorFile(const std::filesystem::path& path);

// VARLPAT.TMP and VARZERO.TMP: elements 0 or 1 only.
bool WriteVarPatternFile(const std::filesystem::path& path, const Eigen::MatrixXi& pattern);
ReadResult<Eigen::MatrixXi> ReadVarPatternFile(const std::filesystem::path& path, int m);
// 1 on and below the diagonal: the free elements of a lower triangular L.
Eigen::MatrixXi LowerTrianglePattern(int m);

// The Wald inputs after the maximum likelihood step: the coefficients' and
// then the elements' labels and estimates, and the variance with the
// coefficients' V and the elements' W on its diagonal and zeros elsewhere.
WaldInputs WithFactorElements(const WaldInputs& coefficients, const std::vector<std::string>& elementLabels,
                              const Eigen::VectorXd& theta, const Eigen::MatrixXd& W);
// How many of WALDT.TMP's parameters are elements of L (labels that begin
// "L("): 0 after least squares or SUR.
int FactorElementCount(const WaldInputs& wald);

}  // namespace tav

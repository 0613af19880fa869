#pragma once
// The hand-over files of the structural VAR, in the data folder, made of the
// written lines of files/handover_lines.h (one item a line unless told,
// texts quoted, CR LF):
//   SVARA.TMP    the m x m pattern of A, row by row: 1 on the diagonal, -1
//                where the equation holds that variable on its right-hand
//                side, 0 elsewhere; no count (readers know m);
//   BERNSV.TMP   the solution of the moment equations and, copied byte for
//   BERNSV2.TMP  byte, the start of the simplex: K; then per unknown one
//                line "value,1";
//   WALDTSV.TMP  the structural coefficients for their Wald tests: "n,r",
//                then (r >= 1) the layout of WALDT.TMP with r parameters;
//   TMP.TMP      the run log of the simplex form: K; then per run a line
//                "ll,mad,seed" followed by b(1)..b(K), one a line.
// WALDT.TMP after a structural estimate keeps the VAR coefficients and puts
// the nonzero elements of B^-1 in place of those of L; BWALDT.TMP, the
// back-up of the nonstructural WALDT.TMP, gives L and its variance.
#include <Eigen/Core>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/estimation_handover.h"
#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kStructuralPatternFile = "SVARA.TMP";
inline constexpr const char* kStructuralSolutionFile = "BERNSV.TMP";
inline constexpr const char* kStructuralStartFile = "BERNSV2.TMP";
inline constexpr const char* kStructuralWaldFile = "WALDTSV.TMP";
inline constexpr const char* kStructuralRunLogFile = "TMP.TMP";
inline constexpr const char* kVarWaldBackupFile = "BWALDT.TMP";
inline constexpr const char* kVarFactorBackupFile = "BVARL.TMP";

// The route keywords of the structural branch: after least squares or SUR,
// and after the maximum likelihood step.
inline constexpr const char* kStructuralSurRoute = "SVARSURBERNANKE";
inline constexpr const char* kStructuralMlRoute = "SVARMLBERNANKE";
// The structural keyword that follows a nonstructural one; any other
// keyword trimmed and in upper case.
std::string StructuralRouteOf(const std::string& nonstructuralKeyword);

// Square, entries -1, 0 or 1 and 1 on the diagonal; false otherwise or when
// the file cannot be written.
bool WriteStructuralPatternFile(const std::filesystem::path& path, const Eigen::MatrixXi& A);
// m x m entries; an entry outside -1..1, a diagonal entry 0, or fewer lines
// than m x m is a failure.
ReadResult<Eigen::MatrixXi> ReadStructuralPatternFile(const std::filesystem::path& path, int m);

// BERNSV.TMP and BERNSV2.TMP: at least one value; every flag is 1.
bool WriteStructuralStartFile(const std::filesystem::path& path, const std::vector<double>& values);
ReadResult<std::vector<double>> ReadStructuralStartFile(const std::filesystem::path& path);

// What WALDTSV.TMP offers the Wald tests: the coefficients a of the free
// off-diagonal elements, their labels and V_A. r = 0 writes the first line
// alone.
struct StructuralWaldInputs {
  int n = 0;
  std::vector<std::string> labels;
  Eigen::VectorXd a;
  Eigen::MatrixXd V;
  int r() const { return static_cast<int>(a.size()); }
};
bool WriteStructuralWaldFile(const std::filesystem::path& path, const StructuralWaldInputs& in);
// The first line: how many coefficients the file offers (what the forms
// read to choose between the tests and the responses).
struct StructuralWaldCount {
  int n = 0;
  int r = 0;
};
ReadResult<StructuralWaldCount> ReadStructuralWaldCount(const std::filesystem::path& path);

// One run of the simplex form: the log-likelihood and the largest deviation
// of B'B from Var(u)^-1 at its solution, the seed of its start simplex (so
// a run can be repeated) and the solution.
struct StructuralRun {
  double ll = 0.0;
  double mad = 0.0;
  std::uint64_t seed = 0;
  std::vector<double> b;
};
struct StructuralRunLog {
  int K = 0;
  std::vector<StructuralRun> runs;
};
// Replaces the log with the count alone.
bool StartStructuralRunLog(const std::filesystem::path& path, int K);
// Appends a run of the log's K values; false when it cannot be written.
bool AppendStructuralRun(const std::filesystem::path& path, const StructuralRun& run);
// The count and every complete run; a run cut short or not a number where
// one belongs is a failure.
ReadResult<StructuralRunLog> ReadStructuralRunLog(const std::filesystem::path& path);
// The run with the greatest log-likelihood, the later on a tie; nullptr
// for an empty log.
const StructuralRun* BestStructuralRun(const StructuralRunLog& log);

// WALDT.TMP with the elements of L replaced: as many leading parameters
// kept, with their block of V, as there are labels that begin "x(" (in any
// case), followed by the nonzero elements of B^-1 with their
// variance Vb, the cross terms 0.
WaldInputs WithBInverseElements(const WaldInputs& old, const std::vector<std::string>& labels,
                                const Eigen::VectorXd& elements, const Eigen::MatrixXd& Vb);

// How many of WALDT.TMP's parameters are elements of the impact matrix the
// responses trace: of L (labels "L(") or, after a structural estimate, of
// B^-1 (labels "B^-1(").
int ImpactElementCount(const WaldInputs& wald);

// The nonstructural L of m variables and the variance W of its
// m(m + 1)/2 elements ((1,1), (2,1), (2,2), ...), as BWALDT.TMP holds them
// after the maximum likelihood step. A file without the elements of L (an
// estimate by least squares or SUR) is a failure that says so.
struct FactorBackup {
  int n = 0;
  Eigen::MatrixXd L;
  Eigen::MatrixXd W;
};
ReadResult<FactorBackup> ReadFactorBackup(const std::filesystem::path& path, int m);

}  // namespace tav

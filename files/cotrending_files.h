#pragma once
// The hand-over files of the co-trending program in the data folder, list
// written (lines end in CR LF, the items of the first line separated by
// commas, names in double quotes):
//
// DDRIFTPAIR.TMP  k, m, n, detrend flag; the k trimmed names; x(t, j) one a
//                 line, t outer, j inner (the demeaned or detrended series).
// M1M2.TMP        k, n, alpha, detrend flag; the k names; M1, M2 and the
//                 standardized eigenvectors of M1, k*k numbers each in row
//                 order; then, once r is chosen, a line with r.
// EigenVM1.tmp,   the orthonormal eigenvectors of M1 and M2 in row order,
// EigenVM2.tmp    column j for the j-th smallest eigenvalue.
// DRIFTPAIR3.TMP  r, k - r; the order of the series (from 1: the r
//                 expressed series, then the basis); C(i, j), i outer.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kCotrendingSeriesFile = "DDRIFTPAIR.TMP";
inline constexpr const char* kCotrendingMatrixFile = "M1M2.TMP";
inline constexpr const char* kCotrendingEigenM1File = "EigenVM1.tmp";
inline constexpr const char* kCotrendingEigenM2File = "EigenVM2.tmp";
inline constexpr const char* kCotrendingRelationFile = "DRIFTPAIR3.TMP";

struct CotrendingSeriesFile {
  int m = 0;
  bool detrended = false;
  std::vector<std::string> names;
  Eigen::MatrixXd x;  // n x k
};
bool WriteCotrendingSeriesFile(const std::filesystem::path& path, const CotrendingSeriesFile& file);
ReadResult<CotrendingSeriesFile> ReadCotrendingSeriesFile(const std::filesystem::path& path);

struct CotrendingMatrixFile {
  int n = 0;
  double alpha = 0.5;
  bool detrended = false;
  std::vector<std::string> names;
  Eigen::MatrixXd M1, M2, V;
  std::optional<int> rank;  // the line added once r is chosen
};
// Writes the file without its rank line; AppendCotrendingRank adds it.
bool WriteCotrendingMatrixFile(const std::filesystem::path& path, const CotrendingMatrixFile& file);
bool AppendCotrendingRank(const std::filesystem::path& path, int r);
ReadResult<CotrendingMatrixFile> ReadCotrendingMatrixFile(const std::filesystem::path& path);

bool WriteCotrendingEigenvectors(const std::filesystem::path& path, const Eigen::MatrixXd& V);
ReadResult<Eigen::MatrixXd> ReadCotrendingEigenvectors(const std::filesystem::path& path, int k);

struct CotrendingRelationFile {
  std::vector<int> order;  // from 0 inside
  Eigen::MatrixXd C;       // r x (k - r)
};
bool WriteCotrendingRelationFile(const std::filesystem::path& path, const CotrendingRelationFile& file);
ReadResult<CotrendingRelationFile> ReadCotrendingRelationFile(const std::filesystem::path& path);

}  // namespace tav

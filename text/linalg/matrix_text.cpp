#include "text/linalg/matrix_text.h"

#include <algorithm>
#include <vector>

#include "text/core/numtext.h"

namespace tav {

std::string MatrixText(std::string_view title, const Eigen::Ref<const Eigen::MatrixXd>& M) {
  std::string out;
  const std::string_view t = TrimBlanks(title);
  if (!t.empty()) {
    out += t;
    out += "\r\n";
  }
  if (M.rows() == 0 || M.cols() == 0) return out;
  std::vector<std::vector<std::string>> cells(M.rows(), std::vector<std::string>(M.cols()));
  std::vector<size_t> width(M.cols(), 0);
  for (Eigen::Index i = 0; i < M.rows(); ++i)
    for (Eigen::Index j = 0; j < M.cols(); ++j) {
      cells[i][j] = std::string(TrimBlanks(NumToTextKeepingDigits(M(i, j))));
      width[j] = std::max(width[j], cells[i][j].size());
    }
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = 0; j < M.cols(); ++j) {
      out.append(width[j] + 1 - cells[i][j].size(), ' ');
      out += cells[i][j];
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace tav

/*
 * Splits typed text into lines and lines into pieces, has the caller's reader turn each piece into
 * a number, and cuts the rows to a common width at the end.
 */
#include "tools/matrix_calculator/typed_matrix.h"

#include <algorithm>
#include <vector>

#include "text/core/numtext.h"

namespace tav {

TypedMatrix ReadTypedMatrix(std::string_view text, int maxRows, int maxCols, const MatrixPieceReader& read) {
  TypedMatrix t;
  std::vector<std::vector<double>> rows;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = StripQuotesCopy(text.substr(pos, end - pos), 0);
    // Between CR and LF this leaves an empty line, which the blank test skips, so CR LF does not
    // count as two rows.
    pos = end + 1;
    if (TrimBlanks(line).empty()) continue;
    std::vector<double> values;
    size_t p = 0;
    const std::string_view l = TrimBlanks(line);
    int pieces = 0;
    while (p < l.size()) {
      const size_t q = std::min(l.find(' ', p), l.size());
      const std::string piece(l.substr(p, q - p));
      p = l.find_first_not_of(' ', q);
      if (p == std::string_view::npos) p = l.size();
      const std::optional<double> v = read(piece);
      if (!v) {
        t.cancelled = true;
        return t;
      }
      if (++pieces <= maxCols) values.push_back(*v);
    }
    ++t.rows;
    const int k = static_cast<int>(values.size());
    // Rows of 3, 2 and 4 numbers give 2 columns. Rows beyond maxRows narrow it too, so every kept
    // row has at least cols values and the copy below stays in bounds.
    if (t.rows == 1 || k < t.cols) t.cols = k;
    if (t.rows <= maxRows) rows.push_back(std::move(values));
  }
  t.tooManyRows = t.rows > maxRows;
  t.values.resize(static_cast<Eigen::Index>(rows.size()), t.cols);
  for (size_t i = 0; i < rows.size(); ++i)
    for (int j = 0; j < t.cols; ++j) t.values(static_cast<Eigen::Index>(i), j) = rows[i][j];
  return t;
}

}  // namespace tav

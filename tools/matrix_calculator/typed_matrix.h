#pragma once
// Reading the matrix a user typed: one row a line, numbers separated by
// runs of blanks (a comma is a decimal mark, a tab no separator). Lines that
// hold nothing but blanks and double quotes are skipped; the number of
// columns is the smallest count of numbers in a row, at most maxCols, and
// the further numbers of a longer row are read but left out.
#include <Eigen/Core>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

// Reads one piece of a row; nullopt when the user cancelled the question
// about a piece that is no number. The program passes the suite's reading
// with its Retry/Cancel dialogue; tests pass a plain one.
using MatrixPieceReader = std::function<std::optional<double>(const std::string& piece)>;

struct TypedMatrix {
  int rows = 0;  // every line with a number, counted also beyond maxRows
  int cols = 0;
  Eigen::MatrixXd values;  // min(rows, maxRows) x cols
  bool tooManyRows = false;
  bool cancelled = false;  // the user cancelled the question about a piece
};

TypedMatrix ReadTypedMatrix(std::string_view text, int maxRows, int maxCols, const MatrixPieceReader& read);

// The most rows and columns the entry form takes.
inline constexpr int kMaxTypedRows = 100;
inline constexpr int kMaxTypedColumns = 100;

}  // namespace tav

#pragma once
// Shaping the session's text: the header in front of each session in the
// output text, the wrapping of long lines, and vectors and matrices of numbers
// written in columns of equal width. Lines end in CR LF throughout, as the
// output text and the text boxes hold them.
#include <Eigen/Core>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The header in front of each session in the output text (written by
// common/session_header.h): after an empty line and a line of dashes when
// the output already holds text (outputHasText), the product line with the
// release date, the session's date ("Wednesday December 16, 2026") and time
// ("hh:mm:ss"), and a line of dashes.
std::string SessionHeaderText(bool outputHasText, std::string_view releaseDate, std::string_view dateText,
                              std::string_view timeText);

// Wraps every line of the text to at most width characters (UTF-8 code
// points), cutting at a blank or behind ", " or ". " where possible and inside
// a word where not. Trailing blanks go, and so does the indentation of every
// line after the first. Each result line ends in CR LF.
void WrapText(std::string& text, int width);

// The text that the vector and matrix writers append to a text box: an
// optional title line (when the title is not blank), then the numbers,
// left-aligned in columns of one common width. The plain forms write up to ten
// decimals without trailing zeros (a value other than 0 that they would show
// with fewer than four significant digits in exponent form, "4.10000E-09"); the scientific forms write "0.00000000E+00"
// with a blank in front of non-negative values.
//
// values[first] to values[last] (positions in the vector, inclusive), all on
// one line each followed by a blank, or one a line.
std::string VectorText(const std::vector<double>& values, int first, int last, bool oneLine, std::string_view title);
std::string ScientificVectorText(const std::vector<double>& values, int first, int last, bool oneLine,
                                 std::string_view title);
// The top-left rows x columns block of the matrix, one row a line, each entry
// followed by a blank.
std::string MatrixText(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns, std::string_view title);
// The same with each entry padded in front, so that columns align on the
// right.
std::string RightAlignedMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns,
                                   std::string_view title);
std::string ScientificMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns,
                                 std::string_view title);
// The same as list-box items: the title (when not blank) and one item a row.
std::vector<std::string> ScientificMatrixListItems(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows,
                                                   int columns, std::string_view title);

}  // namespace tav

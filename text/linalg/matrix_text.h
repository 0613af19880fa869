#pragma once
// How the matrix calculator prints a matrix into a text box: an optional
// title line, then every number as NumToTextKeepingDigits writes it (so a
// determinant of 2E-53 keeps its digits rather than showing as 0),
// right-aligned in a field one character wider than the widest number of its
// column.
#include <Eigen/Core>
#include <string>
#include <string_view>

namespace tav {

// The title (trimmed) and CR LF when it is not blank, then the rows, each
// ended by CR LF; nothing for the rows when the matrix is empty.
std::string MatrixText(std::string_view title, const Eigen::Ref<const Eigen::MatrixXd>& M);

}  // namespace tav

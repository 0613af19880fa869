#pragma once
// The texts of the VAR's specification and of the choice after its
// estimate: the table of the order criteria, the zero pattern as the model
// text shows it, and the explanation of the structural VAR. Lines end in
// CR LF.
#include <Eigen/Core>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "num/var/var_estimation.h"

namespace tav {

// "Information criteria:", the heading, a row per order (the order in 3
// characters, each criterion in 17) and the row of the best orders among
// all orders computed so far. An order whose criteria do not exist says so
// in its row; a criterion no order has is shown as "-".
std::string VarCriteriaTableText(std::span<const VarOrderCriteria> rows, const VarBestOrders& best);

// "Zeros in matrix A(1):", "Zeros in matrices A(1), A(2):" or "Zeros in
// matrices A(1),..,A(p):".
std::string VarPatternHeading(int p);
// Each row of the pattern: its elements each followed by a blank.
std::string VarPatternRowsText(const Eigen::MatrixXi& pattern);

// The explanation of the general structural VAR for order p and m series.
std::string VarStructuralExplanation(int p, int m);

// The saved explanation's lines as the editor and the output text take
// them: each line trimmed of blanks and enclosing quotes; a line longer
// than width is cut after the last blank among its first width characters,
// again and again, each piece keeping that blank at its end. A line whose
// first width characters hold no blank stays whole, so no word is split.
std::vector<std::string> WrapVarTextLines(const std::vector<std::string>& lines, std::size_t width = 70);

}  // namespace tav

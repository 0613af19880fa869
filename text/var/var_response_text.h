#pragma once
// The texts of the innovation responses of a VAR: the result text of the
// response form (a block of responses and standard errors for every
// variable and innovation), the lines of the variance decomposition table
// and the titles of the response plots. Lines end in CR LF.
#include <Eigen/Core>
#include <string>
#include <string_view>
#include <vector>

#include "num/var/var_responses.h"

namespace tav {

// A variable's name as the responses show it: trimmed, and a name longer
// than 30 characters cut to its first 28 followed by "..".
std::string ResponseVariableName(std::string_view name);

// "Response of " + names[j] + " to a unit shock in " + names[i].
std::string ResponsePlotTitle(const std::vector<std::string>& names, size_t j, size_t i);

// The heading lines, then for every response variable j and innovation i a
// block of horizons 0..H with the response and its standard error. Without
// the variance of L the heading says that the standard errors hold the
// uncertainty of the lag coefficients only.
std::string VarResponseText(const std::vector<std::string>& names, const VarResponses& responses);

// The lines of the variance decomposition table (without the quotes its
// file puts around each): for every variable its heading, the column
// lines, and a row of whole percentages for each horizon h = 1..H, which
// shares the squared responses at horizons 0 to h: the error variance of the
// (h+1)-step-ahead forecast, as the horizon's line says. A horizon up
// to which no innovation moves the variable has no shares, and its row says
// so.
std::vector<std::string> VarDecompositionLines(const std::vector<std::string>& names,
                                               const std::vector<Eigen::MatrixXd>& share);

}  // namespace tav

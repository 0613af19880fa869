#pragma once
// The texts of the panel generator: the names of its variables, the list
// texts of the X functions and the model text, put together step by step.
// Every line of the model text ends in CR LF.
#include <Eigen/Core>
#include <string>
#include <vector>

namespace tav {

// For t = 1..T "Y(t=t)" and "X(t=t,j)"; then for t = 2..T their differences
// "Y(t=t) - Y(t=t-1)" and "X(t=t,j) - X(t=t-1,j)".
std::vector<std::string> PanelVariableNames(int T, int m);
// The list text of X function `code` (1..8) for X(i): "X(2) = exp(Z(2))";
// the panel and the regression generators list the functions by it.
std::string XFunctionListText(int code, int i);

// The model statement the window shows, line by line.
extern const char* const kPanelModelLines[6];
// "Panel data model:", the model statement, "Chosen options:".
std::string PanelModelOpening();
// "m = 2".
std::string PanelRegressorCountLine(int m);
// The explanation, "Z -> p + QZ, where", p one entry a line and Q in
// left-aligned columns of width + 1, each followed by an empty line.
std::string PanelTransformationBlock(const std::string& explanation, const Eigen::Ref<const Eigen::VectorXd>& p,
                                     const Eigen::Ref<const Eigen::MatrixXd>& Q, int width);
// "Transformation for X(i):" and the chosen list text.
std::string PanelFunctionLines(int i, const std::string& listText);
// a, b (one a line), c, d, e, T and N.
std::string PanelOptionsBlock(double a, const Eigen::Ref<const Eigen::VectorXd>& b, double c, double d, double e, int T,
                              int N);

}  // namespace tav

#pragma once
// Numbers appended to the text of a text box or to a list box, in columns.
#include <Eigen/Dense>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace tav {

void AppendVectorToTextBox(ui::Control& box, const std::vector<double>& values, int first, int last, bool oneLine,
                           std::string_view title);
void AppendScientificVectorToTextBox(ui::Control& box, const std::vector<double>& values, int first, int last,
                                     bool oneLine, std::string_view title);
void AppendMatrixToTextBox(ui::Control& box, const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns,
                           std::string_view title);
void AppendScientificMatrixToTextBox(ui::Control& box, const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows,
                                     int columns, std::string_view title);
void AppendScientificMatrixToListBox(ui::Control& list, const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows,
                                     int columns, std::string_view title);

}  // namespace tav

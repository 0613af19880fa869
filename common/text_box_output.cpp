#include "common/text_box_output.h"

#include "text/core/output_text.h"

namespace tav {

void AppendVectorToTextBox(ui::Control& box, const std::vector<double>& values, int first, int last, bool oneLine,
                           std::string_view title) {
  box.setText(box.text() + VectorText(values, first, last, oneLine, title));
}
void AppendScientificVectorToTextBox(ui::Control& box, const std::vector<double>& values, int first, int last,
                                     bool oneLine, std::string_view title) {
  box.setText(box.text() + ScientificVectorText(values, first, last, oneLine, title));
}
void AppendMatrixToTextBox(ui::Control& box, const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns,
                           std::string_view title) {
  box.setText(box.text() + MatrixText(matrix, rows, columns, title));
}
void AppendScientificMatrixToTextBox(ui::Control& box, const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows,
                                     int columns, std::string_view title) {
  box.setText(box.text() + ScientificMatrixText(matrix, rows, columns, title));
}
void AppendScientificMatrixToListBox(ui::Control& list, const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows,
                                     int columns, std::string_view title) {
  for (const auto& item : ScientificMatrixListItems(matrix, rows, columns, title)) list.addItem(item);
}

}  // namespace tav

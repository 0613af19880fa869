#pragma once
// Vectors and square matrices typed into the text boxes of the VAR, VECM and
// panel generators, read as numbers through the suite's number entry: a
// field that is no number brings up its Retry/Cancel dialogue, and a Cancel
// there refuses the text like a text of the wrong shape, so the window asks
// again and the program goes on.
#include <Eigen/Core>
#include <string>

namespace tav {

// k numbers, one a line (text/generator/vector_texts.h says which texts are
// refused). False when refused; v is then unchanged.
[[nodiscard]] bool ReadTypedVector(const std::string& text, int k, Eigen::VectorXd& v);
// k rows of k numbers. False when refused; M is then unchanged. longest, when
// given, receives the length of the longest entry as typed.
[[nodiscard]] bool ReadTypedMatrix(const std::string& text, int k, Eigen::MatrixXd& M, int* longest = nullptr);

}  // namespace tav

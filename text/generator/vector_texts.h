#pragma once
// Vectors and square matrices as the VAR, VECM and panel generators show
// them and as a user types them: a vector one entry a line, a k x k matrix
// one row a line with its entries separated by blanks (the space character;
// a tab is no separator). Shown entries are NumToText's, trimmed. Lines end
// in CR LF; a typed text may end its lines in LF alone.
//
// The model texts of the VAR and VECM generators are put together here from
// those pieces, step by step as the user confirms each part of the model.
#include <Eigen/Core>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// One line an entry: a blank, then the entry (" 1", " -.5").
std::string VectorLayoutText(const Eigen::Ref<const Eigen::VectorXd>& v);
// One line an entry, without the blank in front ("1", "-.5").
std::string PlainVectorText(const Eigen::Ref<const Eigen::VectorXd>& v);
// One line a row; every entry right-aligned in a field one wider than the
// longest entry of the whole matrix, so that all columns are alike.
std::string MatrixLayoutText(const Eigen::Ref<const Eigen::MatrixXd>& M);
// One line a row; every entry left-aligned in a field of width + 1.
std::string LeftAlignedMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& M, int width);

// The entry texts of a typed vector or matrix, to be read as numbers by the
// caller. A vector takes its first k lines, trimmed; a line still holding a
// blank refuses the text, and so does a text of fewer than k lines (an empty
// line is an empty entry, which reads as 0). A matrix takes its first k
// lines, trimmed; k - 1 entries are split off each at its first blank (runs
// of blanks are one separator) and the rest is the last entry, so a row of
// more than k numbers leaves them all in its last entry, which is no number;
// a row with too few blanks, an empty row included, refuses the text.
// Lines beyond the k-th are not looked at.
struct [[nodiscard]] TypedEntries {
  std::vector<std::string> entries;  // k, or k x k row by row, when ok
  bool ok = false;
  int longest = 0;  // the length of the longest entry
};
TypedEntries SplitVectorText(std::string_view text, int k);
TypedEntries SplitMatrixText(std::string_view text, int k);

// The values as MatrixLayoutText shows them, read back: a later step that
// computes with a shown matrix computes with what the user saw, to
// NumToText's fifteen digits. A value that does not read back (an
// infinity) stays as it is.
Eigen::MatrixXd AsShown(const Eigen::Ref<const Eigen::MatrixXd>& M);

// The model texts. Each piece is appended to the text before it.

// "Specification of the stationary k-variate VAR(p) process", the model
// line, wrapped at 70 characters, and an empty line.
std::string VarSpecificationText(int k, int p, int n);
// "Specification of the bivariate VECM(1) process", the model line and why
// it is cointegrated, wrapped at 70 characters, and an empty line.
std::string VecmSpecificationText(int n);
// "a =" and one line an element, as VectorLayoutText, then an empty line.
std::string VectorBlock(std::string_view name, const Eigen::Ref<const Eigen::VectorXd>& v);
// "D =" and D, then "hence," and "Var(Du(t)) = DD' =" with D D'.
std::string ImpactBlock(const Eigen::Ref<const Eigen::MatrixXd>& D, const Eigen::Ref<const Eigen::MatrixXd>& DDt);
// An empty line, "B =" (p = 1) or "B(j) =", and the matrix.
std::string FactorBlock(int p, int j, const Eigen::Ref<const Eigen::MatrixXd>& B);
// For p > 1: the VAR(p) form the factors multiply out to, and for each lag
// an empty line, "C(i) =" and C(i).
std::string ExpandedVarBlock(const std::vector<Eigen::MatrixXd>& C);
// What the simulation adds: the span simulated and the span kept as data.
std::string SimulationSpanText(std::string_view process, int n);
// The message of a run whose values left the range of a double.
inline constexpr const char* kVectorProcessOverflow =
    "An overflow error has occurred! Choose different parameter values.";
// The warning of a run whose largest value exceeds kVectorProcessWarningSize.
std::string LargeValuesWarning(double largest);

}  // namespace tav

/*
 * Builds the report from top to bottom in AssociationText, which appends the variable list, the
 * range and the means table and then one block per matrix. Numbers are first turned into text and
 * measured, and only then padded, so that a width is known before the first row is written. The
 * status and range flags in MomentMatrices decide which blocks appear, and AssociationText touches
 * an eigen result only after the flag of its matrix has been tested. The matrix kind 0, 1 or 2
 * picks the title and runs parallel to the eigen array.
 */
#include "text/descriptive/association_text.h"

#include <algorithm>
#include <cmath>

#include "text/core/text_cells.h"

namespace tav {
namespace {

constexpr char kEnd[] = "\r\n";

const char* const kTitles[] = {"Sample second moments matrix (X'X/n)", "Sample variance matrix",
                               "Sample correlation matrix"};

std::size_t LongestOf(const std::vector<std::string>& texts) {
  std::size_t w = 0;
  for (const std::string& t : texts) w = std::max(w, t.size());
  return w;
}

// One width serves the whole matrix, set by its longest element. The texts are stored row by row
// and at walks through them in that same order, so both double loops must keep rows outside and
// columns inside.
std::string MatrixLayout(const std::string& title, const Eigen::Ref<const Eigen::MatrixXd>& a, bool fixedNotation) {
  std::vector<std::string> texts;
  for (Eigen::Index i = 0; i < a.rows(); ++i)
    for (Eigen::Index j = 0; j < a.cols(); ++j) texts.push_back(MatrixNumberText(a(i, j), fixedNotation));
  const std::size_t w = LongestOf(texts);
  std::string out = title + kEnd;
  std::size_t at = 0;
  for (Eigen::Index i = 0; i < a.rows(); ++i) {
    for (Eigen::Index j = 0; j < a.cols(); ++j) out += PadLeft(texts[at++], w) + " ";
    out += kEnd;
  }
  return out;
}

// Writes the vector as a single row, with the blanks after the numbers instead of before.
std::string VectorLayout(const std::string& title, const Eigen::Ref<const Eigen::VectorXd>& v, bool fixedNotation) {
  std::vector<std::string> texts;
  for (Eigen::Index i = 0; i < v.size(); ++i) texts.push_back(MatrixNumberText(v(i), fixedNotation));
  const std::size_t w = LongestOf(texts);
  std::string out = title + kEnd;
  for (const std::string& t : texts) out += PadRight(t, w) + " ";
  return out + kEnd;
}

// A mean or standard error in fixed notation up to twenty whole places;
// beyond, where the fixed form would run to hundreds of digits of which the
// double holds sixteen, with an exponent.
std::string TableNumberText(double value) {
  if (std::fabs(value) >= 1e20) return MatrixNumberText(value, false);
  return Trimmed(FormatNum(value, "#############0.0000000"));
}

std::string MeansTable(const std::vector<std::string>& names, const MomentMatrices& m) {
  const std::size_t k = names.size();
  std::vector<std::string> labels, means, errors;
  for (std::size_t i = 0; i < k; ++i) {
    labels.push_back("X(" + Whole(static_cast<double>(i + 1)) + ")");
    means.push_back(TableNumberText(m.mean(static_cast<Eigen::Index>(i))));
    errors.push_back(TableNumberText(m.stdError(static_cast<Eigen::Index>(i))));
  }
  // The minimum widths 8, 11 and 21 are the lengths of the three headings; the added 1 keeps
  // neighbouring columns apart when a text fills its column.
  const std::size_t f = 1 + std::max<std::size_t>(8, LongestOf(labels));
  const std::size_t d = 1 + std::max<std::size_t>(11, LongestOf(means));
  const std::size_t e = 1 + std::max<std::size_t>(21, LongestOf(errors));
  std::string out = kEnd;
  out += PadRight("Variable", f) + PadLeft("Sample mean", d) + PadLeft("Sample standard error", e) + kEnd;
  for (std::size_t i = 0; i < k; ++i)
    out += PadRight(labels[i], f) + PadLeft(means[i], d) + PadLeft(errors[i], e) + kEnd;
  return out + kEnd;
}

// A standard error that shows as 0 in the table has no correlations either.
bool ShowsZeroStandardError(const MomentMatrices& m) {
  for (Eigen::Index i = 0; i < m.stdError.size(); ++i) {
    // Reading back the text applies the same rounding as the table: 0.00000003 is written with
    // seven decimals as 0.0000000 and so counts as zero although the double is not.
    const NumberReading r = ReadNumber(FormatNum(m.stdError(i), "#############0.0000000"));
    if (r.valid && r.value == 0) return true;
  }
  return false;
}

// A matrix whose elements the doubles cannot hold: the title and why the
// numbers are left out, in place of infinities and empty eigenvalues.
std::string BeyondRangeText(int kind) {
  std::string out = kEnd;
  out += std::string(kTitles[kind]) + kEnd;
  out += std::string("The values are too large: elements of this matrix exceed 1.7E+308,") + kEnd;
  out += std::string("the largest number that can be computed with.") + kEnd;
  return out + kEnd;
}

}  // namespace

std::string MatrixNumberText(double value, bool fixedNotation) {
  std::string t =
      Trimmed(FormatNum(value, fixedNotation ? "##########################0.##########" : "0.00000000E+00"));
  // The optional decimals leave a bare point behind a whole number, so 5 arrives as "5." and
  // leaves as "5". The exponent form ends in a digit and is not affected.
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

std::string MatrixWithEigenText(int kind, const Eigen::Ref<const Eigen::MatrixXd>& matrix,
                                const SymmetricEigenResult& eigen, bool fixedNotation) {
  std::string out = kEnd;
  out += MatrixLayout(kTitles[kind], matrix, fixedNotation);
  out += VectorLayout("Eigenvalues:", eigen.d, fixedNotation);
  out += MatrixLayout("Orthogonal matrix of eigenvectors:", eigen.V, fixedNotation);
  out += MatrixLayout("Standardized eigenvectors:", StandardizedEigenvectors(eigen.V), fixedNotation);
  return out;
}

std::string AssociationText(const AssociationInput& in) {
  std::string out = std::string("Variables:") + kEnd;
  for (std::size_t i = 0; i < in.names.size(); ++i)
    out += "X(" + Whole(static_cast<double>(i + 1)) + ")=" + in.names[i] + kEnd;
  out += in.rangeLines[0] + kEnd + in.rangeLines[1] + kEnd;
  const MomentMatrices& m = in.matrices;
  // The means table and the matrix blocks below read the computed results, so a failure has to
  // leave here.
  if (m.status != NumericStatus::Success) {
    out += kEnd;
    out += "Fewer than two complete observations (n = " + Whole(m.n) + "): the matrices cannot be computed." + kEnd;
    return out;
  }
  out += MeansTable(in.names, m);
  out +=
      m.momentsInRange ? MatrixWithEigenText(0, m.moments, in.eigen[0], in.fixedNotation) + kEnd : BeyondRangeText(0);
  out +=
      m.varianceInRange ? MatrixWithEigenText(1, m.variance, in.eigen[1], in.fixedNotation) + kEnd : BeyondRangeText(1);
  // The second test keeps the text consistent with the means table: no correlations are printed
  // beside a standard error shown as zero, even when they were computed.
  if (m.correlationComputable && !ShowsZeroStandardError(m)) {
    out += MatrixWithEigenText(2, m.correlation, in.eigen[2], in.fixedNotation) + kEnd;
  } else {
    out += kEnd;
    out += std::string("Correlation matrix can not be computed ") + kEnd;
    out += std::string("due to presence of a constant variable!") + kEnd;
  }
  // Fixed notation needs no remark, since its ten decimals already show such numbers as zero.
  if (!in.fixedNotation) {
    out += kEnd;
    out += std::string("Remark: Numbers with exponent E-15 or more negative should be") + kEnd;
    out += std::string("interpreted as zero.") + kEnd;
  }
  return out;
}

}  // namespace tav
